/*
 * Builds the settings window's content: seven toggle tabs in one radio group, in a column on the
 * left, and seven pages beside them, with one page visible at a time. Each page is made once in
 * the constructor and added hidden. showPage is the one place that changes which page is visible,
 * and it sets the matching tab's toggle without a notification, so tab clicks and calls from
 * outside stay in step. pages() returns the pages in tab order, so showPage, shownPage and resized
 * index it with the same index as the tabs array and captions().
 */
#include "settings/SettingView.h"

#include "constants/ConstVar.h"
#include "settings/GlobalEQ.h"
#include "widgets/ContentFrame.h"

std::unique_ptr<juce::Component> makeGlobalEQPage (SettingServices services)
{
    return std::make_unique<GlobalEQ> (services.engine, services.globals, services.dialogs);
}

const std::array<const char*, SettingView::numTabs>& SettingView::captions()
{
    // These are the untranslated captions. The constructor translates its own copy of the same
    // literals, so a caption that changes has to change in both places.
    static const std::array<const char*, numTabs> texts{"General Settings", "MIDI", "Global EQ",    "About",
                                                        "Update Firmware",  "Help", "Release Notes"};
    return texts;
}

SettingView::SettingView (SettingServices services)
{
    tabLookAndFeel.setButtonFontHeight (12);
    const juce::String translatedCaptions[] = {juce::translate ("General Settings"), juce::translate ("MIDI"),
                                               juce::translate ("Global EQ"),        juce::translate ("About"),
                                               juce::translate ("Update Firmware"),  juce::translate ("Help"),
                                               juce::translate ("Release Notes")};
    // The rate scales only each tab's step down the column. For example, rate 1.5 puts the third
    // tab (i = 2) at y = 20 + 30·2·1.5 = 110.
    const float rate = ConstVar::getInstance()->rate;
    for (int i = 0; i < numTabs; ++i)
    {
        auto button = std::make_unique<juce::TextButton> (translatedCaptions[i]);
        button->setName (translatedCaptions[i]);
        addAndMakeVisible (*button);
        button->setClickingTogglesState (true);
        // All seven tabs share this group id, so switching one tab on switches the others off.
        button->setRadioGroupId (34567);
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00ffffff));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4b262));
        button->setLookAndFeel (&tabLookAndFeel);
        // The radio group tells the tab it switches off too.
        button->onClick = [this, i]
        {
            if (tabs[(size_t)i]->getToggleState())
                showPage (i);
        };
        // The column starts 19 by 20 pixels in at every scale; the tabs grow with it.
        button->setBounds (19, (int)(20 + 30 * i * rate), scaled (139), scaled (30));
        tabs[(size_t)i] = std::move (button);
    }
    // This is set without a notification, so no onClick runs before the pages exist. showPage(0)
    // below sets the toggle again once the pages are built.
    tabs[0]->setToggleState (true, juce::dontSendNotification);

    generalPage = std::make_unique<GeneralSettings> (services);
    midiPage = std::make_unique<MIDISettings> (services);
    globalEQPage = makeGlobalEQPage (services);
    aboutPage = std::make_unique<AboutSettingScrollView> (services.links);
    updateFirmwarePage = std::make_unique<UpdateFirmware> (services.dialogs, services.links,
                                                           services.engine.getManager().getScheduler());
    helpPage = std::make_unique<HelpSettings> (services.links, services.clipboard, services.dialogs);
    releaseNotesPage = std::make_unique<ReleaseNotesView>();
    // The pages are added hidden. Only showPage makes one of them visible.
    for (auto* p : pages())
        addChildComponent (*p);
    showPage (0);
}

SettingView::~SettingView()
{
    // Each tab is detached from the shared look before the members are destroyed.
    for (auto& t : tabs)
        t->setLookAndFeel (nullptr);
}

std::array<juce::Component*, SettingView::numTabs> SettingView::pages()
{
    return {generalPage.get(),        midiPage.get(), globalEQPage.get(),    aboutPage.get(),
            updateFirmwarePage.get(), helpPage.get(), releaseNotesPage.get()};
}

void SettingView::showPage (int index)
{
    // An index outside 0..6 is ignored, and the current page and tab stay as they are.
    if (index < 0 || index >= numTabs)
        return;
    auto all = pages();
    for (int i = 0; i < numTabs; ++i)
        all[(size_t)i]->setVisible (i == index);
    tabs[(size_t)index]->setToggleState (true, juce::dontSendNotification);
}

// Returns the first visible page in tab order. It gives -1 only when every page has been hidden,
// for example by a caller hiding the shown page directly.
int SettingView::shownPage()
{
    auto all = pages();
    for (int i = 0; i < numTabs; ++i)
        if (all[(size_t)i]->isVisible())
            return i;
    return -1;
}

void SettingView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff181817));
    g.setColour (juce::Colour (0xff262829));
    // The divider is drawn at the same scaled x of 172 where resized places every page.
    g.drawLine (scaledf (172), 0.0f, scaledf (172), scaledf (420), 1.0f);
    drawContentFrame (g, *this);
}

void SettingView::resized()
{
    auto all = pages();
    for (int i = 0; i < numTabs; ++i)
    {
        // The General and Global EQ pages run further down.
        const int bottom = (i == 0 || i == 2) ? scaled (20) : scaled (40);
        // At scale 1 in a 460-pixel-high view, pages 0 and 2 get a height of 440 and the other
        // pages get 420.
        all[(size_t)i]->setBounds (scaled (172), scaled (20), scaled (597), getHeight() - bottom);
    }
}
