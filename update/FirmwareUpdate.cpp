/*
 * Registers with the MIDI engine for connection changes and checks a chosen firmware file,
 * reporting the result to the owner component as a posted command message.
 */
#include "update/FirmwareUpdate.h"

FirmwareUpdate::FirmwareUpdate (juce::Component& o, MIDIMSGProcess& e) : owner (&o), engine (e)
{
    engine.addListener (this);
}

FirmwareUpdate::~FirmwareUpdate() { engine.removeListener (this); }

void FirmwareUpdate::resetUpdateState()
{
    stopTimer (0);
    firmware.reset();
}

void FirmwareUpdate::loadFirmwareFile (const juce::File& file)
{
    auto* o = owner.getComponent();
    // The owner is held by a SafePointer, so once it is deleted loading does nothing.
    if (o == nullptr)
        return;
    if (!connected)
    {
        o->postCommandMessage (MSG_DEVICE_NOT_FOUND);
        return;
    }
    // The file is loaded into `firmware` only if it exists and is non-empty.
    if (!file.existsAsFile() || file.getSize() == 0 || !file.loadFileAsData (firmware))
    {
        o->postCommandMessage (MSG_FIRMWARE_FILE_INVALID);
        return;
    }
    o->postCommandMessage (MSG_UPDATE_ERROR);
}
