/*
 * Forwards the host's edits of user IR names. The store is updated first, and only when it accepts
 * the slot is the command sent to the unit and irNamesUpdated raised for that slot.
 */
#include "device/reports/UserIRNames.h"

#include "device/reports/LibraryCommands.h"
#include "device/reports/ReadOutReports.h"

UserIRNames::UserIRNames (MIDIMSGProcess& e, ZDIRManager& i) : engine (e), irs (i) {}

bool UserIRNames::rename (int slot, const juce::String& name)
{
    if (!irs.rename (slot, name))
        return false;
    // The unit keeps 32 bytes; a longer name is clipped so unit and store agree.
    engine.send (ReadOutCommands::irName (slot, name));
    engine.raise<&MIDIListener::irNamesUpdated> ((short)slot, false);
    return true;
}

bool UserIRNames::remove (int slot)
{
    // Fails for any slot outside the user range, so nothing is sent for such a slot.
    if (!irs.resetToDefault (slot))
        return false;
    engine.send (LibraryCommands::deleteIR (slot));
    engine.raise<&MIDIListener::irNamesUpdated> ((short)slot, false);
    return true;
}
