#pragma once

#include "device/engine/MIDIMSGProcess.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The firmware-update engine. For now it only checks what it is given: it
// tells its owner when the unit is not connected or the file cannot be an
// update, and otherwise that the update failed; the update issue gives it
// the update protocol.
class FirmwareUpdate : public juce::Component, public juce::MultiTimer, public MIDIListener
{
public:
    enum Message
    {
        MSG_FIRMWARE_FILE_INVALID = 248,
        MSG_UPDATE_ERROR = 260,
        MSG_DEVICE_NOT_FOUND = 262
    };

    FirmwareUpdate (juce::Component& owner, MIDIMSGProcess& engine);
    ~FirmwareUpdate() override;

    void resetUpdateState();
    void loadFirmwareFile (const juce::File& file);

    void timerCallback (int) override {}
    void deviceStateChanged (int mode) override { connected = true; }
    void deviceDisconnected() override { connected = false; }

private:
    juce::Component::SafePointer<juce::Component> owner;
    MIDIMSGProcess& engine;
    bool connected = false;
    juce::MemoryBlock firmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdate)
};
