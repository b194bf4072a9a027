/*
 * Sends the host's edits to the unit and keeps the presets and the listeners in step with them.
 * Each send marks the patch edited; a finished settings read or a factory reset clears that mark.
 * A rename writes the name to the unit, to the edit buffer and to the stored patch. Save-as sends
 * the save, then names whichever patch is current by then. Notice picks how listeners hear:
 * renameCurrent raises for posted and broadcasts otherwise, while currentPatchShown posts a
 * broadcast for posted and raises otherwise.
 */
#include "device/reports/HostEdits.h"

#include "device/reports/PatchReports.h"
#include "device/reports/UnitEventReports.h"

HostEdits::HostEdits (MIDIMSGProcess& e, PresetManager& p) : engine (e), presets (p) {}

void HostEdits::send (const Request& request)
{
    // The edit is sent before the listeners hear presetEdited (true).
    engine.send (request);
    edited();
}

void HostEdits::send (const std::vector<Request>& requests)
{
    for (const auto& r : requests)
        engine.send (r);
    // A batch marks the patch edited once, after all its requests are sent.
    edited();
}

void HostEdits::edited() { engine.raise<&MIDIListener::presetEdited> (true); }

void HostEdits::settingsReadEnded()
{
    engine.raise<&MIDIListener::presetEdited> (false);
    engine.setDeviceScreenLocked (0, true);
}

void HostEdits::factoryResetBegun()
{
    engine.raise<&MIDIListener::presetEdited> (false);
    // The reset is recorded as having happened, and the current patch is no longer counted as
    // edited.
    presets.setFactoryResetOccurred (true);
    presets.setCurrentPatchEdited (false);
}

void HostEdits::writeName (int patch, const std::vector<std::uint8_t>& storedName)
{
    engine.send (PatchCommands::patchName (patch, storedName));
    // The edit buffer always takes the name; the stored patch takes it only if the number finds
    // one.
    presets.getEditBuffer().setTextBytes (PatchRecord::name, storedName.data(), (int)storedName.size());
    if (auto* record = presets.findPatch (patch))
        record->setTextBytes (PatchRecord::name, storedName.data(), (int)storedName.size());
}

void HostEdits::renameCurrent (const std::vector<std::uint8_t>& storedName, Notice notice)
{
    const auto patch = (short)presets.getCurrentPatch();
    writeName (patch, storedName);
    if (notice == Notice::posted)
        engine.raise<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, patch);
    else
        engine.broadcast<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, patch);
}

void HostEdits::saveCurrentAs (int target, const std::vector<std::uint8_t>& storedName)
{
    // The save goes out before any listener hears presetSaved or currentPresetUpdated.
    engine.send (UnitEventCommands::savePatch (target));
    const auto patch = (short)target;
    engine.raise<&MIDIListener::presetSaved> (patch);
    engine.raise<&MIDIListener::currentPresetUpdated>();
    // Now the target, once the editor screen has made it current.
    writeName (presets.getCurrentPatch(), storedName);
    engine.broadcast<&MIDIListener::presetListItemChanged> (PresetListChange::onePatch, patch);
    // The edited mark is cleared last, after the save and the rename have been told.
    engine.raise<&MIDIListener::presetEdited> (false);
}

void HostEdits::holdScreenForBatch (const juce::String& title, const juce::String& message)
{
    engine.raise<&MIDIListener::dataRequestStateChanged> (true, title, message);
    engine.setDeviceScreenLocked (true, true);
}

void HostEdits::patchesMoved (bool waitFor, const juce::String& title, const juce::String& message)
{
    engine.raise<&MIDIListener::currentPresetUpdated>();
    // Without waitFor only the current patch is refreshed; with it the wait dialog is shown and
    // the unit is asked for its current patch.
    if (!waitFor)
        return;
    engine.raise<&MIDIListener::dataRequestStateChanged> (true, title, message);
    engine.send (UnitEventCommands::queryCurrentPatch());
}

void HostEdits::patchListRebuilt()
{
    engine.broadcast<&MIDIListener::presetListItemChanged> (PresetListChange::patchesMoved, (short)0);
}

void HostEdits::currentPatchShown (Notice notice)
{
    // The posted broadcast holds the engine by reference and reaches the listeners on a later
    // turn.
    if (notice == Notice::posted)
        engine.post ([&e = engine] { e.broadcast<&MIDIListener::currentPresetUpdated>(); });
    else
        engine.raise<&MIDIListener::currentPresetUpdated>();
}
