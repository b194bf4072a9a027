/*
 * Builds the General settings page: rows of radio options, five level sliders, USB and footswitch
 * boxes, a switch and a language box, each seeded once from the global record through `edits` and
 * writing back through it when the user acts. Reports from the unit arrive in
 * globalGeneralSettingValueChanged, are posted to the engine and shown by
 * applyDeviceGeneralSetting with dontSendNotification, so showing a report never fires an edit.
 * The control-jack mode decides which footswitch boxes are enabled, which picture is shown and
 * which stored footswitch entry each box shows. GeneralSettings puts the content, taller than the
 * page, in a scrolling viewport and owns it by raw pointer.
 */
#include "settings/GeneralSettings.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "effects/model/ValueText.h"
#include "settings/model/SettingRules.h"
#include "widgets/PictureLoader.h"

namespace
{
using S = GlobalSetting;
// Language box ids: the id is isEnglish + 1, so isEnglish 1 gives id 2 (English) and 0 gives id 1
// (Chinese).
constexpr int englishId = 2, chineseId = 1;

// The page's setting of a reported code, if it shows one.
const GlobalSettingRow* rowOfCode (int code)
{
    // Linear scan that returns the first row with this command whose listener is this page; codes
    // of other pages give nullptr and are then ignored.
    for (const auto& row : GlobalSettingTable::rows())
        if ((int)row.command == code && row.listener == GlobalSettingRow::Listener::general)
            return &row;
    return nullptr;
}
} // namespace

//==============================================================================
ZDTextButton::ZDTextButton (const juce::String& text) : juce::TextButton (text) { setName (text); }

// The highlight and press flags are ignored and passed on as false, so an option shows no hover or
// press look; only the toggle state changes its colours and picture.
void ZDTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto& look = getLookAndFeel();
    const bool on = getToggleState();
    look.drawButtonBackground (g, *this, findColour (on ? buttonOnColourId : buttonColourId), false, false);
    // The caption takes the button's whole height beside the radio picture:
    // the look's own text layout keeps 4 pixels free above and below, which
    // on a 15-pixel row squeezes the font to 7 pixels.
    g.setFont (look.getTextButtonFont (*this, getHeight()));
    g.setColour (findColour (on ? textColourOnId : textColourOffId));
    // The text is fitted to one line right of the 12 scaled pixels kept for the radio picture, and
    // may be squeezed horizontally to 80 percent before it is cut.
    g.drawFittedText (getButtonText(), getLocalBounds().withTrimmedLeft (scaled (12)), juce::Justification::centred, 1,
                      0.8f);
    // When the picture cannot be loaded, only the background and text are drawn.
    const auto radio = loadPicture (on ? "ButtonImage/settings_btn_radio_selected_hover.png"
                                       : "ButtonImage/settings_btn_radio_nor.png");
    if (radio.isValid())
        g.drawImage (radio, 0, scaled (3), scaled (10), scaled (10), 0, 0, radio.getWidth(), radio.getHeight());
}

juce::String ZDSetting_Slider::getTextFromValue (double value) { return SettingRules::levelText (value); }
double ZDSetting_Slider::getValueFromText (const juce::String& text)
{
    return typedValue ({}, text).value_or (getValue());
}

//==============================================================================
GeneralSettingContent::GeneralSettingContent (SettingServices s)
    : services (s), edits (s.engine, s.globals.getGlobalRecord())
{
    // These looks are set up before makeBox and makeOptions attach them; only the ordinary box
    // look gets the rounded background, the footswitch look does not.
    boxLookAndFeel.useRoundedBackground();
    boxLookAndFeel.useEditorLabelHeight();
    footswitchBoxLookAndFeel.useEditorLabelHeight();

    generalSwitchButton = std::make_unique<ZDSwitch> ("Switch/" + juce::translate ("settings_eq_btn_on"),
                                                      "Switch/" + juce::translate ("settings_eq_btn_off"));
    addAndMakeVisible (*generalSwitchButton);
    // Any non-zero stored value shows the switch on; a click stores 1 or 0.
    generalSwitchButton->setToggleState (edits.value (S::generalSwitch) != 0, juce::dontSendNotification);
    generalSwitchButton->onClick = [this]
    { edits.set (S::generalSwitch, generalSwitchButton->getToggleState() ? 1 : 0); };

    // Each row gets its own radio group id (1 to 9) so choosing in one row never clears another;
    // the button index is the stored value, so "A.GT" stands for 1.
    inputAButtons = makeOptions (S::inputAType, 1, {"E.GT", "A.GT", "Line"});
    inputBButtons = makeOptions (S::inputBType, 9, {"E.GT", "A.GT", "Line"});
    outputLevelButtons = makeOptions (S::outputLevel, 2, {"OUTInst", "OUTLine"});
    out1Buttons = makeOptions (S::out1Mode, 3, {"Normal", "USB Only", "Dry"});
    out2Buttons = makeOptions (S::out2Mode, 4, {"Normal", "USB Only", "Dry"});
    bypassButtons = makeOptions (S::bypassMode, 5, {"True Bypass", "DSP Bypass"});

    sliderLookAndFeel.setTrackImage (loadPicture ("Background/volume_background.png"));
    sliderLookAndFeel.setTransparentTextBox (false);
    // Slider i edits setting level1 + i, which needs the five level settings to be consecutive in
    // GlobalSetting; each slider has its own maximum from levelMaximum (i).
    for (int i = 0; i < 5; ++i)
    {
        auto slider = std::make_unique<ZDSetting_Slider>();
        addAndMakeVisible (*slider);
        slider->setRange (SettingRules::levelMute, SettingRules::levelMaximum (i), 1);
        slider->addListener (this);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        // The page scrolls under the wheel; a level changes by drag, click or typing.
        slider->setScrollWheelEnabled (false);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, scaled (40), scaled (16));
        slider->setLookAndFeel (&sliderLookAndFeel);
        // Seeded without notification so building the page sends no edit back to the unit.
        slider->setValue (edits.value ((S)((int)S::level1 + i)), juce::dontSendNotification);
        levelSliders[(size_t)i] = std::move (slider);
    }

    // Box ids start at 1 (see makeBox), so a stored value v shows as id v + 1: stored 0 is
    // "Setting Off" and stored 3 is "Setting USB Out 5/6"; a change stores id - 1.
    const juce::StringArray usbItems{"Setting Off", "Setting USB Out 1/2", "Setting USB Out 3/4", "Setting USB Out 5/6",
                                     "Setting USB Out 7/8"};
    usbOut1Box = makeBox (usbItems, boxLookAndFeel);
    usbOut2Box = makeBox (usbItems, boxLookAndFeel);
    usbOut1Box->setSelectedId (edits.value (S::usbOut1) + 1, juce::dontSendNotification);
    usbOut2Box->setSelectedId (edits.value (S::usbOut2) + 1, juce::dontSendNotification);
    usbOut1Box->onChange = [this] { edits.set (S::usbOut1, usbOut1Box->getSelectedId() - 1); };
    usbOut2Box->onChange = [this] { edits.set (S::usbOut2, usbOut2Box->getSelectedId() - 1); };

    playModeButtons = makeOptions (S::playMode, 6, {"Patch Mode", "Stomp Mode"});

    addAndMakeVisible (controlJackPicture);

    juce::StringArray functions;
    for (auto* name : SettingRules::FS_FUNCTION())
        functions.add (name);
    fs1Box = makeBox (functions, footswitchBoxLookAndFeel);
    fs2Box = makeBox (functions, footswitchBoxLookAndFeel);
    // Both boxes start disabled; applyControlJackMode enables them as the mode allows.
    fs1Box->setEnabled (false);
    fs2Box->setEnabled (false);
    const int mode = edits.value (S::controlJackMode);
    // A negative entry means the stored mode has no first footswitch, and that box is left with no
    // selection; the second box always reads entry 1.
    if (const int entry = GlobalSettingEdits::footswitchEntry (mode); entry >= 0)
        fs1Box->setSelectedId (edits.value (S::fs1Function, entry) + 1, juce::dontSendNotification);
    fs2Box->setSelectedId (edits.value (S::fs2Function, 1) + 1, juce::dontSendNotification);
    // Footswitch edits go through their own setters with the box's id - 1 as the function index,
    // not through edits.set.
    fs1Box->onChange = [this] { edits.setFootswitch1 (fs1Box->getSelectedId() - 1); };
    fs2Box->onChange = [this] { edits.setFootswitch2 (fs2Box->getSelectedId() - 1); };

    controlJackButtons = makeOptions (S::controlJackMode, 7, {"EXP", "Single FS", "Dual FS"});
    // These handlers replace the ones makeOptions installed, so a control-jack click also stores
    // the mode and then updates the boxes and picture with the mode's stored entries.
    for (int m = 0; m < (int)controlJackButtons.size(); ++m)
        controlJackButtons[(size_t)m]->onClick = [this, m]
        {
            // Only the click that turns a button on changes the mode.
            if (!controlJackButtons[(size_t)m]->getToggleState())
                return;
            edits.set (S::controlJackMode, m);
            applyControlJackMode (m, true);
        };
    // A mode the unit has no option for leaves the boxes off under the EXP picture.
    SettingRules::ControlJackView exp{};
    SettingRules::controlJackView (SettingRules::CONTROL_JACK_EXP, exp);
    // The translated name is remembered so applyControlJackMode reloads the picture only when a
    // mode needs a different one.
    controlJackPictureName = juce::translate (exp.picture);
    controlJackPicture.setImage (loadPicture ("Background/" + controlJackPictureName));
    // showEntries is false because the footswitch boxes were seeded above from the stored mode.
    applyControlJackMode (mode, false);

    initialWaitButtons = makeOptions (S::initialWaitMode, 8, {"Initial", "Wait"});

    addAndMakeVisible (languageBox);
    languageBox.addItem (juce::translate ("English"), englishId);
    languageBox.addItem (juce::translate ("Chinese"), chineseId);
    // Shows the program's own language setting, not a value of the unit's global record.
    languageBox.setSelectedId (services.language.isEnglish + 1, juce::dontSendNotification);
    languageBox.onChange = [this] { languageChanged(); };
    languageBox.setLookAndFeel (&boxLookAndFeel);

    // Registered last, after every control exists, since applying a report dereferences the boxes
    // and sliders.
    services.engine.addListener (this);
}

// The listener goes first so no report is posted for a page being torn down; then every control is
// detached from the look-and-feel objects it used.
GeneralSettingContent::~GeneralSettingContent()
{
    services.engine.removeListener (this);
    for (auto& s : levelSliders)
        if (s != nullptr)
            s->setLookAndFeel (nullptr);
    // languageBox is a member and never null; the null checks serve the owned boxes.
    for (auto* box : {usbOut1Box.get(), usbOut2Box.get(), fs1Box.get(), fs2Box.get(), &languageBox})
        if (box != nullptr)
            box->setLookAndFeel (nullptr);
    for (auto* row : {&inputAButtons, &inputBButtons, &outputLevelButtons, &out1Buttons, &out2Buttons, &bypassButtons,
                      &playModeButtons, &controlJackButtons, &initialWaitButtons})
        for (auto& b : *row)
            b->setLookAndFeel (nullptr);
}

// Button v of the row stands for stored value v; a stored value outside 0..texts.size()-1 leaves
// every button of the row off.
GeneralSettingContent::Options GeneralSettingContent::makeOptions (GlobalSetting setting, int radioGroup,
                                                                   const juce::StringArray& texts)
{
    Options row;
    const int stored = edits.value (setting);
    for (int v = 0; v < texts.size(); ++v)
    {
        auto button = std::make_unique<ZDTextButton> (juce::translate (texts[v]));
        addAndMakeVisible (*button);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroup);
        // Text is white when off and gold when on; both background colours are fully transparent,
        // so only the text and the radio picture show.
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd9b776));
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00ffffff));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
        button->setLookAndFeel (&boxLookAndFeel);
        // The button owns the handler, so the raw pointer it captures lives exactly as long as the
        // handler.
        auto* raw = button.get();
        button->onClick = [this, raw, setting, v]
        {
            // Only the button turning on stores its index; the one its radio group turns off
            // stores nothing.
            if (raw->getToggleState())
                edits.set (setting, v);
        };
        if (v == stored)
            button->setToggleState (true, juce::dontSendNotification);
        row.push_back (std::move (button));
    }
    return row;
}

std::unique_ptr<juce::ComboBox> GeneralSettingContent::makeBox (const juce::StringArray& items, juce::LookAndFeel& look)
{
    auto box = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (*box);
    // Items are translated and numbered from id 1, which every caller offsets by one against the
    // stored value.
    box->addItemList (SettingRules::translated (items), 1);
    box->setLookAndFeel (&look);
    return box;
}

// Out-of-range values are ignored and the row keeps its choice; turning one button on lets the
// radio group turn the others off, and no edit is sent.
void GeneralSettingContent::selectOption (Options& row, int value)
{
    if (value >= 0 && value < (int)row.size())
        row[(size_t)value]->setToggleState (true, juce::dontSendNotification);
}

void GeneralSettingContent::applyControlJackMode (int mode, bool showEntries)
{
    SettingRules::ControlJackView view{};
    // An unknown mode changes nothing: buttons, boxes and picture all stay as they were.
    if (!SettingRules::controlJackView (mode, view))
        return;
    selectOption (controlJackButtons, mode);
    fs1Box->setEnabled (view.fs1Enabled);
    fs2Box->setEnabled (view.fs2Enabled);
    const auto picture = juce::translate (view.picture);
    if (picture != controlJackPictureName)
    {
        controlJackPictureName = picture;
        controlJackPicture.setImage (loadPicture ("Background/" + picture));
    }
    if (!showEntries)
        return;
    // A negative entry means this mode has no such footswitch, and the box keeps whatever it
    // showed.
    if (view.fs1Entry >= 0)
        fs1Box->setSelectedId (edits.value (S::fs1Function, view.fs1Entry) + 1, juce::dontSendNotification);
    if (view.fs2Entry >= 0)
        fs2Box->setSelectedId (edits.value (S::fs2Function, view.fs2Entry) + 1, juce::dontSendNotification);
}

// The slider's index in levelSliders picks the setting, so slider 2 stores level3; the value is
// truncated to int, which loses nothing with the step of 1.
void GeneralSettingContent::sliderValueChanged (juce::Slider* slider)
{
    for (int i = 0; i < (int)levelSliders.size(); ++i)
        if (slider == levelSliders[(size_t)i].get())
            edits.set ((S)((int)S::level1 + i), (int)slider->getValue());
}

void GeneralSettingContent::languageChanged()
{
    // Id 0 (nothing selected) gives -1 and is ignored, as is choosing the language already in use.
    const int language = languageBox.getSelectedId() - 1;
    if (language < 0 || language == services.language.isEnglish)
        return;
    services.dialogs.showAlert (" Settings", "Please restart this app to change language.", {{"OK", 1}},
                                alertLookAndFeel, nullptr);
    // The new language is only stored; the page keeps its current texts until the program
    // restarts.
    services.language.isEnglish = language;
    writeAppSetting (AppConstants::Language,
                     language != 0 ? AppConstants::languageEnglish : AppConstants::languageChinese);
}

// May be called away from the message thread, so the work is posted; the weak reference lets the
// posted call find the page gone and do nothing.
void GeneralSettingContent::globalGeneralSettingValueChanged (int code, short value)
{
    services.engine.post (
        [self = juce::WeakReference<GeneralSettingContent> (this), code, value]
        {
            if (self != nullptr)
                self->applyDeviceGeneralSetting (code, value);
        });
}

void GeneralSettingContent::applyDeviceGeneralSetting (int code, int value)
{
    const auto* row = rowOfCode (code);
    if (row == nullptr)
        return;
    // Box ids are the value + 1, as everywhere on this page.
    const auto box = [value] (juce::ComboBox& b) { b.setSelectedId (value + 1, juce::dontSendNotification); };
    // Every branch shows the value without notification, so a report is never sent back to the
    // unit.
    switch (row->setting)
    {
    case S::inputAType:
        return selectOption (inputAButtons, value);
    case S::inputBType:
        return selectOption (inputBButtons, value);
    case S::outputLevel:
        return selectOption (outputLevelButtons, value);
    case S::out1Mode:
        return selectOption (out1Buttons, value);
    case S::out2Mode:
        return selectOption (out2Buttons, value);
    case S::bypassMode:
        return selectOption (bypassButtons, value);
    case S::level1:
    case S::level2:
    case S::level3:
    case S::level4:
    case S::level5:
        // The level's offset from level1 picks the slider: level4 updates levelSliders[3].
        levelSliders[(size_t)((int)row->setting - (int)S::level1)]->setValue (value, juce::dontSendNotification);
        return;
    case S::usbOut1:
        return box (*usbOut1Box);
    case S::usbOut2:
        return box (*usbOut2Box);
    case S::playMode:
        return selectOption (playModeButtons, value);
    case S::controlJackMode:
        // showEntries is true so the boxes switch to the stored functions of the reported mode.
        return applyControlJackMode (value, true);
    case S::fs1Function:
        return box (*fs1Box);
    case S::fs2Function:
        return box (*fs2Box);
    case S::initialWaitMode:
        return selectOption (initialWaitButtons, value);
    case S::generalSwitch:
        generalSwitchButton->setToggleState (value != 0, juce::dontSendNotification);
        return;
    default:
        return;
    }
}

void GeneralSettingContent::paint (juce::Graphics& g)
{
    // A missing background leaves the page blank; otherwise it is drawn 537 design units wide from
    // x 30 with its height keeping the picture's proportions, so a 537 by 1000 picture at scale 1
    // is 1000 pixels high.
    const auto picture = loadPicture ("Background/" + juce::translate ("settings_bg_general.png"));
    if (!picture.isValid())
        return;
    const float width = scaledf (537);
    g.drawImage (picture, juce::Rectangle<float> (scaledf (30), 0.0f, width,
                                                  width * (float)picture.getHeight() / (float)picture.getWidth()));
}

// Positions pair with buttons in order; extra positions are ignored and buttons beyond the
// positions keep their old bounds.
void GeneralSettingContent::placeRow (Options& row, std::initializer_list<int> xs, int y, int w, int h)
{
    size_t i = 0;
    for (int x : xs)
        if (i < row.size())
            row[i++]->setBounds (scaled (x), scaled (y), scaled (w), scaled (h));
}

// All positions are design units scaled to the current size, matching the layout of the background
// picture.
void GeneralSettingContent::resized()
{
    placeRow (inputAButtons, {310, 386, 464}, 57, 70, 15);
    placeRow (inputBButtons, {310, 386, 464}, 102, 70, 15);
    placeRow (outputLevelButtons, {387, 467}, 147, 70, 15);
    placeRow (bypassButtons, {308, 427}, 192, 90, 15);
    placeRow (out1Buttons, {308, 386, 467}, 237, 70, 15);
    // Placed by hand because its first option is 65 wide, not 70.
    out2Buttons[0]->setBounds (scaled (308), scaled (283), scaled (65), scaled (15));
    out2Buttons[1]->setBounds (scaled (386), scaled (283), scaled (70), scaled (15));
    out2Buttons[2]->setBounds (scaled (467), scaled (283), scaled (70), scaled (15));
    // Rows of the five level sliders; the fifth sits further down than the even 26-unit spacing of
    // the first four.
    const int levelY[] = {390, 416, 442, 468, 510};
    for (size_t i = 0; i < levelSliders.size(); ++i)
        levelSliders[i]->setBounds (scaled (153), scaled (levelY[i]), scaled (387), scaled (16));
    usbOut1Box->setBounds (scaled (160), scaled (549), scaled (80), scaled (22));
    usbOut2Box->setBounds (scaled (431), scaled (549), scaled (80), scaled (22));
    // The second option, "Stomp Mode", is placed left of "Patch Mode".
    playModeButtons[1]->setBounds (scaled (310), scaled (662), scaled (90), scaled (15));
    playModeButtons[0]->setBounds (scaled (443), scaled (662), scaled (90), scaled (15));
    placeRow (initialWaitButtons, {387, 464}, 707, 70, 15);
    generalSwitchButton->setBounds (scaled (463), scaled (748), scaled (75), scaled (22));
    placeRow (controlJackButtons, {310, 386, 464}, 797, 70, 15);
    controlJackPicture.setBounds (scaled (50), scaled (826), scaled (497), scaled (43));
    fs1Box->setBounds (scaled (210), scaled (836), scaled (75), scaled (22));
    fs2Box->setBounds (scaled (450), scaled (836), scaled (75), scaled (22));
    languageBox.setBounds (scaled (160), scaled (955), scaled (80), scaled (22));
}

//==============================================================================
GeneralSettings::GeneralSettings (SettingServices services)
{
    // The viewport is told it may delete the content, yet this page deletes it itself in the
    // destructor.
    content = new GeneralSettingContent (services);
    viewport.setViewedComponent (content, true);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    addAndMakeVisible (viewport);
}

GeneralSettings::~GeneralSettings()
{
    // The content goes first; the viewport then finds nothing to delete.
    delete content;
}

void GeneralSettings::resized()
{
    // The viewport width is 567 design units plus 18 unscaled pixels for the scroll bar, so at
    // rate 2 it is 1152; its height leaves 10 pixels free at the bottom.
    viewport.setBounds (0, 0, (int)(567 * ConstVar::getInstance()->rate + 18), getHeight() - 10);
    // The content keeps its design size scaled, 567 by 1047 at rate 1, and the viewport scrolls
    // it.
    content->setBounds (0, 0, scaled (GeneralSettingContent::designWidth),
                        scaled (GeneralSettingContent::designHeight));
}
