/*
 * Gives tests references to the private controls of the General, MIDI and information settings
 * pages. The General and MIDI structs bind their references once, in the constructor, so each one
 * must not outlive the page it was built from. The information pages are reached through static
 * functions that read the member from the page passed on each call, so nothing is kept between
 * calls. Tests then click, choose or read the controls as a user would.
 */
#pragma once

#include "settings/SettingView.h"

// The settings pages' controls, for tests that click, choose and read them
// as a user would.
struct GeneralSettingContentTestAccess
{
    // Each member is bound directly to the same-named page member, so reads and clicks act on the
    // page's own objects, not on copies.
    explicit GeneralSettingContentTestAccess (GeneralSettingContent& page)
        : inputAButtons (page.inputAButtons), inputBButtons (page.inputBButtons),
          outputLevelButtons (page.outputLevelButtons), out1Buttons (page.out1Buttons), out2Buttons (page.out2Buttons),
          bypassButtons (page.bypassButtons), playModeButtons (page.playModeButtons),
          controlJackButtons (page.controlJackButtons), initialWaitButtons (page.initialWaitButtons),
          levelSliders (page.levelSliders), usbOut1Box (page.usbOut1Box), usbOut2Box (page.usbOut2Box),
          fs1Box (page.fs1Box), fs2Box (page.fs2Box), generalSwitchButton (page.generalSwitchButton),
          languageBox (page.languageBox), controlJackPictureName (page.controlJackPictureName)
    {
    }

    using Options = GeneralSettingContent::Options;
    Options &inputAButtons, &inputBButtons, &outputLevelButtons, &out1Buttons, &out2Buttons, &bypassButtons;
    Options &playModeButtons, &controlJackButtons, &initialWaitButtons;
    std::array<std::unique_ptr<ZDSetting_Slider>, 5>& levelSliders;
    // These are references to the page's owning pointers rather than to the boxes. A test
    // therefore sees whichever box the page holds when it looks, and must dereference only while
    // the pointer is set.
    std::unique_ptr<juce::ComboBox>&usbOut1Box, &usbOut2Box, &fs1Box, &fs2Box;
    std::unique_ptr<ZDSwitch>& generalSwitchButton;
    juce::ComboBox& languageBox;
    // The control-jack picture shown.
    const juce::String& controlJackPictureName;
};

struct MIDISettingsTestAccess
{
    explicit MIDISettingsTestAccess (MIDISettings& page)
        : syncSourceBox (page.syncSourceBox), inSourceBox (page.inSourceBox), channelBoxes (page.channelBoxes),
          switchButton1 (page.switchButton1), switchButton2 (page.switchButton2), knowMoreButton (page.knowMoreButton)
    {
    }

    juce::ComboBox& syncSourceBox;
    ZDComboBox_MIDI& inSourceBox;
    std::array<juce::ComboBox, 4>& channelBoxes;
    // As with the General page's boxes, these refer to the owning pointers, so a switch the page
    // replaces is still the one reached.
    std::unique_ptr<ZDSwitch>&switchButton1, &switchButton2;
    juce::ImageButton& knowMoreButton;
};

struct InformationPagesTestAccess
{
    // No accessor object is needed here; each call takes the page, so one function serves any
    // instance.
    static juce::ImageButton& knowMoreButton (AboutSettings& page) { return page.knowMoreButton; }
    static juce::Viewport& viewport (AboutSettingScrollView& page) { return page.viewport; }
    static juce::ImageButton& manualButton (HelpSettings& page) { return page.manualButton; }
    static juce::ImageButton& firmwareButton (HelpSettings& page) { return page.firmwareButton; }
    static juce::ImageButton& softwareButton (HelpSettings& page) { return page.softwareButton; }
    static juce::ImageButton& copyButton (HelpSettings& page) { return page.copyButton; }
    static juce::TextEditor& notesEditor (ReleaseNotesView& page) { return page.notesEditor; }
};
