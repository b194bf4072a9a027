#pragma once

#include "settings/SettingServices.h"
#include "settings/model/GlobalSettingEdits.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/VolumnLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDSwitch.h"

// One option of a row of the General page: its text, centred, and a radio
// picture at its left edge, on while the option is chosen.
class ZDTextButton : public juce::TextButton
{
public:
    explicit ZDTextButton (const juce::String& text);
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
};

// A level slider: "Mute" at -61, else the level in dB.
class ZDSetting_Slider : public juce::Slider
{
public:
    juce::String getTextFromValue (double value) override;
    // A typed text that says no number keeps the value.
    double getValueFromText (const juce::String& text) override;
};

// The controls of the General page, built from the global record once;
// every edit is stored and sent at once, every report of the unit is shown
// without being sent back, and the language box keeps the program's own
// setting. Message thread only.
class GeneralSettingContent : public juce::Component, public juce::Slider::Listener, public MIDIListener
{
public:
    static constexpr int designWidth = 567, designHeight = 1047;
    using Options = std::vector<std::unique_ptr<ZDTextButton>>;

    explicit GeneralSettingContent (SettingServices services);
    ~GeneralSettingContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;

    // MIDIListener: shown later, posted, and not at all once the page is gone.
    void globalGeneralSettingValueChanged (int code, short value) override;
    void applyDeviceGeneralSetting (int code, int value);

private:
    friend struct GeneralSettingContentTestAccess;

    NoBordsLookAndFeel boxLookAndFeel, footswitchBoxLookAndFeel;
    juce::ImageComponent controlJackPicture;
    VolumnLookAndFeel sliderLookAndFeel;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    juce::ComboBox languageBox;

    Options inputAButtons, inputBButtons, outputLevelButtons, out1Buttons, out2Buttons, bypassButtons;
    std::array<std::unique_ptr<ZDSetting_Slider>, 5> levelSliders;
    std::unique_ptr<juce::ComboBox> usbOut1Box, usbOut2Box;
    // "Patch Mode", then "Stomp Mode".
    Options playModeButtons;
    Options controlJackButtons;
    std::unique_ptr<juce::ComboBox> fs1Box, fs2Box;
    // "Initial", then "Wait".
    Options initialWaitButtons;
    std::unique_ptr<ZDSwitch> generalSwitchButton;

    // The control-jack picture shown ("Background/" + name).
    juce::String controlJackPictureName;

    Options makeOptions (GlobalSetting setting, int radioGroup, const juce::StringArray& texts);
    std::unique_ptr<juce::ComboBox> makeBox (const juce::StringArray& items, juce::LookAndFeel& look);
    // Enables the footswitch boxes and shows the picture of a mode; with
    // `showEntries` the boxes show the stored functions of that mode.
    void applyControlJackMode (int mode, bool showEntries);
    void languageChanged();
    static void selectOption (Options& row, int value);
    static void placeRow (Options& row, std::initializer_list<int> xs, int y, int w, int h);

    SettingServices services;
    GlobalSettingEdits edits;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GeneralSettingContent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralSettingContent)
};

// The General page: its content, taller than the page, in a viewport.
class GeneralSettings : public juce::Component
{
public:
    explicit GeneralSettings (SettingServices services);
    ~GeneralSettings() override;
    void resized() override;

    juce::Viewport& getViewport() noexcept { return viewport; }
    GeneralSettingContent& getContent() noexcept { return *content; }

private:
    juce::Viewport viewport;
    GeneralSettingContent* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralSettings)
};
