#pragma once

#include "device/Transmission.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The program-wide event interface of the device link. Every operation has an
// empty default, so a listener overrides what it needs. Listeners register
// with MIDIMSGProcess::addListener and leave with removeListener; every call
// reaches them on the message thread, from the last registered to the first.
class MIDIListener
{
public:
    virtual ~MIDIListener() = default;

    virtual void deviceConnected() {}
    virtual void deviceDisconnected() {}
    virtual void connectionClosing() {}
    virtual void deviceStateChanged (int mode) {}
    virtual void deviceReady (bool ready) {}
    virtual void firmwareMessageReceived (const juce::MidiMessage& message) {}
    virtual void deviceStatusReceived (const juce::MidiMessage& message) {}
    virtual void deviceStatusShortReceived (const juce::MidiMessage& message) {}
    virtual void deviceTextReceived (juce::String text, int index) {}
    virtual void globalSettingsRequested() {}
    virtual void bigData_transmission_complete (TRANSMISSION_TYPE type, TRANSMISSION_STATE state) {}
    virtual void progressTextChanged (int kind, juce::String text) {}
    virtual void bigData_transmission_next() {}
    virtual void globalSettingsLoaded() {}
    virtual void globalGeneralSettingValueChanged (int code, short value) {}
    virtual void MIDIListener_MIDIValueChanged (int code, short value) {}
    virtual void MIDIListener_globalEQValueChanged (short index, float value) {}
    virtual void MIDIListener_globalEQSwitchChanged (int code, short value) {}
    virtual void moduleAlgorithmChanged (short moduleSlot) {}
    virtual void chainRoutingChanged() {}
    virtual void presetListItemChanged (int mode, short index) {}
    virtual void presetSelectRequested (short index) {}
    virtual void presetStyleFilterChanged (short style) {}
    virtual void presetSaved (short index) {}
    virtual void currentPresetUpdated() {}
    virtual void irNamesUpdated (short irSlot, bool all) {}
    virtual void presetWillChange() {}
    virtual void updateExpViewDataListener (int code, short index) {}
    virtual void currentPresetNumberChanged (short index) {}
    virtual void lockScreenListener() {}
    virtual void reloadDeviceData() {}
    virtual void resetFactoryListener (bool done) {}
    virtual void reloadAfterReset() {}
    virtual void chainNodeValueChanged (int which, short value) {}
    virtual void transferProgress (short current, short total) {}
    virtual void transferFinished() {}
    virtual void irRenameRequested (int choice, short irSlot, juce::String name) {}
    virtual void presetFilesDropped (int startIndex, juce::Array<juce::File> files) {}
    virtual void dspUsageChanged (int value) {}
    virtual void algorithmStateChanged (int category, int code, int value) {}
    virtual void chainLayoutChanged() {}
    virtual void moduleParameterChanged (short moduleSlot, short index) {}
    virtual void patchVolumeChanged() {}
    virtual void patchTempoChanged() {}
    virtual void presetEdited (bool modified) {}
    virtual void styleNamesChanged() {}
    virtual void dspOverloadListener (bool overloaded) {}
    virtual void dataRequestStateChanged (bool show, juce::String title, juce::String message) {}

    // The engine stopped repeating an unanswered request (the command it
    // repeated) after its retry limit: nothing more will come of it.
    virtual void requestGivenUp (int command) {}
};
