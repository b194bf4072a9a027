#include "device/reports/UserIRNames.h"

UserIRNames::UserIRNames (MIDIMSGProcess& e, ZDIRManager& i) : engine (e), irs (i) {}

bool UserIRNames::rename (int slot, const juce::String& name)
{
    if (!irs.rename (slot, name))
        return false;
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, slot);
    // The unit keeps 32 bytes; a longer name is clipped so unit and store agree.
    SysEx::appendText (payload, name, IRNameRecord::text.length);
    engine.send (Request::nibble (CMD_IR_NAME, payload));
    engine.raise<&MIDIListener::irNamesUpdated> ((short)slot, false);
    return true;
}

bool UserIRNames::remove (int slot)
{
    if (!irs.resetToDefault (slot))
        return false;
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, slot);
    engine.send (Request::nibble (CMD_IR_DELETE, payload));
    engine.raise<&MIDIListener::irNamesUpdated> ((short)slot, false);
    return true;
}
