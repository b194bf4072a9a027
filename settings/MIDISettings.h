#pragma once

#include "settings/SettingServices.h"
#include "settings/model/GlobalSettingEdits.h"
#include "widgets/NoBordsLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"
#include "widgets/ZDSwitch.h"

// The MIDI input source's list: it remembers the choice last committed on
// the page, which a cancelled "Din Only" goes back to.
class ZDComboBox_MIDI : public juce::ComboBox
{
public:
    int getLastSelectedId() const noexcept { return lastSelectedId; }
    void setLastSelectedId (int id) noexcept { lastSelectedId = id; }

private:
    int lastSelectedId = -1;
};

// The MIDI page: sync source, input source, four channels and two switches,
// each stored and sent at once; "Din Only" as input source is asked about
// first. The know-more button opens the MIDI document. Reports of the unit
// are shown without being sent back. Message thread only.
class MIDISettings : public juce::Component, public MIDIListener
{
public:
    explicit MIDISettings (SettingServices services);
    ~MIDISettings() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // MIDIListener: shown later, posted, and not at all once the page is gone.
    void MIDIListener_MIDIValueChanged (int code, short value) override;
    void applyDeviceMIDISetting (int code, int value);

    void onMidiInSourceChanged();
    void setMidiInSource (int id);

private:
    friend struct MIDISettingsTestAccess;

    NoBordsLookAndFeel listLookAndFeel;
    juce::ComboBox syncSourceBox;
    ZDComboBox_MIDI inSourceBox;
    std::array<juce::ComboBox, 4> channelBoxes;
    std::unique_ptr<ZDSwitch> switchButton1, switchButton2;
    juce::ImageButton knowMoreButton;
    ZDAlertWindowLookAndFeel alertLookAndFeel;

    void setUpList (juce::ComboBox& box, const juce::StringArray& items, GlobalSetting setting);

    SettingServices services;
    GlobalSettingEdits edits;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDISettings)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDISettings)
};
