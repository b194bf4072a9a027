#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/ZDIRManager.h"

// The host's edits of the user IR names: each tells the unit, updates the
// store and tells the listeners of that slot.
class UserIRNames
{
public:
    UserIRNames (MIDIMSGProcess& engine, ZDIRManager& irs);

    // CMD_IR_NAME with the slot and the name in 32 bytes (zeros after a
    // shorter name, a longer one clipped), stored the same. False, nothing
    // sent, for a slot that is not a user slot.
    bool rename (int slot, const juce::String& name);
    // CMD_IR_DELETE; the slot gets its default name back.
    bool remove (int slot);

private:
    MIDIMSGProcess& engine;
    ZDIRManager& irs;

    JUCE_DECLARE_NON_COPYABLE (UserIRNames)
};
