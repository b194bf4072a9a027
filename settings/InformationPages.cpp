/*
 * Builds the settings window's About, Help and Release Notes pages. The About and Help pages share
 * two helpers that load a translated background picture and draw it at its own proportions, then
 * place image buttons over it. Their clicks open support pages through the link launcher, or put
 * the support address on the clipboard and confirm with an alert. The About content sits in a
 * viewport that sizes it to the picture. The release notes view reads the notes file once into a
 * read-only editor under a drawn title.
 */
#include "settings/InformationPages.h"

#include "constants/ConstVar.h"
#include "constants/SupportLinks.h"
#include "settings/model/ReleaseNotes.h"
#include "widgets/PictureLoader.h"
#include "widgets/WindowButtons.h"

namespace
{
// The file name passes through juce::translate before the folder is added, so a translation can
// name a language's own picture.
juce::Image pagePicture (const juce::String& name) { return loadPicture ("Background/" + juce::translate (name)); }

// A page picture at x 30, 537 design units wide, its proportions kept.
void drawPagePicture (juce::Graphics& g, const juce::Image& picture)
{
    // A picture that failed to load draws nothing, which also keeps its zero width out of the
    // division below.
    if (!picture.isValid())
        return;
    // Only the width is scaled; x stays at 30 pixels at every scale. At scale 1 a 1074 x 600
    // picture is drawn 537 wide and 537 * 600 / 1074 = 300 high.
    const float width = scaledf (537);
    g.drawImage (picture, 30, 0, (int)width, (int)(width * (float)picture.getHeight() / (float)picture.getWidth()), 0,
                 0, picture.getWidth(), picture.getHeight());
}
} // namespace

//==============================================================================
AboutSettings::AboutSettings (LinkLauncher& l) : links (l)
{
    addAndMakeVisible (knowMoreButton);
    knowMoreButton.setName ("konw_more");
    setButtonImages (knowMoreButton, juce::translate ("know_more"));
    knowMoreButton.onClick = [this] { links.open (SupportLinks::aboutPage); };
    leaveTheKeyboardOnClick (knowMoreButton);
}

void AboutSettings::paint (juce::Graphics& g) { drawPagePicture (g, pagePicture ("settings_bg_about.png")); }

void AboutSettings::resized()
{
    // The page's own width is the measure here, not the UI scale.
    const auto k = (float)((double)getWidth() / 487.0);
    // With the page 974 wide, k is 2 and the button lands at (690, 646), 200 by 48.
    knowMoreButton.setBounds ((int)(345 * k), (int)(323 * k), (int)(100 * k), (int)(24 * k));
}

AboutSettingScrollView::AboutSettingScrollView (LinkLauncher& links)
{
    content = new AboutSettings (links);
    // Passing true hands the content to the viewport, which deletes it on replacement or on its
    // own destruction.
    viewport.setViewedComponent (content, true);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    addAndMakeVisible (viewport);
}

AboutSettingScrollView::~AboutSettingScrollView()
{
    // The content goes first; the viewport then finds nothing to delete.
    delete content;
}

void AboutSettingScrollView::resized()
{
    viewport.setBounds (getLocalBounds());
    // Subtracting 10 and the scroll bar's thickness keeps the content narrow enough that only
    // vertical scrolling is needed.
    const int width = getWidth() - 10 - viewport.getScrollBarThickness();
    const auto picture = pagePicture ("settings_bg_about.png");
    // Integer arithmetic: a width of 500 and a 1074 x 1600 picture give 500 * 1600 / 1074 = 744; a
    // missing picture gives a height of 0.
    const int height = picture.isValid() ? width * picture.getHeight() / picture.getWidth() : 0;
    // This width is what AboutSettings::resized divides by 487, so its button scales with the
    // viewport.
    content->setBounds (0, 0, width, height);
}

//==============================================================================
HelpSettings::HelpSettings (LinkLauncher& l, TextClipboard& c, DialogService& d) : links (l), clipboard (c), dialogs (d)
{
    // Each button's translated image name also becomes its component name.
    const std::pair<juce::ImageButton*, juce::String> buttons[] = {
        {&manualButton, juce::translate ("manual")},
        {&firmwareButton, juce::translate ("settings_btn_firmware")},
        {&softwareButton, juce::translate ("settings_btn_software")},
        {&copyButton, juce::translate ("settings_btn_copy")},
    };
    for (const auto& [button, image] : buttons)
    {
        addAndMakeVisible (*button);
        button->setName (image);
        setButtonImages (*button, image);
    }
    manualButton.onClick = [this] { links.open (SupportLinks::manualPage); };
    firmwareButton.onClick = [this] { links.open (SupportLinks::firmwarePage); };
    softwareButton.onClick = [this] { links.open (SupportLinks::softwarePage); };
    copyButton.onClick = [this] { copyAddress(); };
    for (auto* button : {&manualButton, &firmwareButton, &softwareButton, &copyButton})
        leaveTheKeyboardOnClick (*button);
}

void HelpSettings::copyAddress()
{
    clipboard.copy (SupportLinks::supportEmail);
    // One "OK" button and no callback, so the answer is ignored.
    dialogs.showAlert ("Copy", "Copy success!", {{"OK", 1}}, alertLookAndFeel, nullptr);
}

void HelpSettings::paint (juce::Graphics& g) { drawPagePicture (g, pagePicture ("settings_bg_help_en.png")); }

void HelpSettings::resized()
{
    // Fixed design units through scaled, unlike the About page, which scales by its own width.
    manualButton.setBounds (scaled (60), scaled (70), scaled (125), scaled (24));
    firmwareButton.setBounds (scaled (60), scaled (104), scaled (125), scaled (24));
    softwareButton.setBounds (scaled (60), scaled (138), scaled (125), scaled (24));
    copyButton.setBounds (scaled (260), scaled (278), scaled (54), scaled (24));
}

//==============================================================================
ReleaseNotesView::ReleaseNotesView()
{
    // The thumb colour is set on the look-and-feel, and the editor's scroll bar picks it up once
    // the editor uses it.
    editorLookAndFeel.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    addAndMakeVisible (notesEditor);
    notesEditor.setMultiLine (true, true);
    notesEditor.setFont (juce::Font (scaledf (12)));
    notesEditor.setReadOnly (true);
    // A fully transparent outline hides the editor's border.
    notesEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    notesEditor.setLookAndFeel (&editorLookAndFeel);
    notesEditor.setText (ReleaseNotes::readText (ReleaseNotes::file()), false);
}

// Clears the editor's pointer to the look-and-feel before the members are destroyed.
ReleaseNotesView::~ReleaseNotesView() { notesEditor.setLookAndFeel (nullptr); }

void ReleaseNotesView::paint (juce::Graphics& g)
{
    g.setFont (scaledf (16));
    g.setColour (juce::Colour (0xffe8e8e8));
    // The title fills the 50-unit band above the editor, which starts at 51.
    g.drawText (juce::translate ("Release Note"), scaled (45), scaled (1), getWidth() - scaled (45), scaled (50),
                juce::Justification::centredLeft, true);
}

void ReleaseNotesView::resized()
{
    // The editor keeps a 45-unit margin on each side and stops one unit above the bottom.
    notesEditor.setBounds (scaled (45), scaled (51), getWidth() - scaled (90), getHeight() - scaled (52));
}
