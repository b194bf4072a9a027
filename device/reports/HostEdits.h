#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"

#include <vector>

// The host's own changes to the current patch and the patch list, each told
// to the listeners by the call that makes it, after the frames it sends: the
// views and models edit through here, never by raising events themselves.
// Holds only references; build one wherever an engine and the patch store
// are at hand. Message thread only.
class HostEdits
{
public:
    HostEdits (MIDIMSGProcess& engine, PresetManager& presets);

    // An edit of the current patch: its requests go to the unit in order,
    // then every listener hears presetEdited (true).
    void send (const Request& request);
    void send (const std::vector<Request>& requests);
    // An edit whose requests went out before (a chain drag, a routing choice
    // the chain view answered with requests of its own), or the CTRL/EXP page
    // opening: presetEdited (true).
    void edited();
    // The current patch's settings read has ended: presetEdited (false), then
    // the unit's screen is held for the page that opens.
    void settingsReadEnded();
    // The unit starts a factory reset: presetEdited (false), then the store
    // notes the reset and drops the current patch's edit mark.
    void factoryResetBegun();

    enum class Notice
    {
        now,
        posted
    };
    // Renames the current patch with a name in its stored form: the name to
    // the unit, then the edit buffer and the stored patch, then
    // presetListItemChanged (onePatch, patch), now or posted.
    void renameCurrent (const std::vector<std::uint8_t>& storedName, Notice notice);
    // Saves the edit buffer to `target` (a patch): the save command, the
    // listeners' presetSaved and currentPresetUpdated (the editor screen
    // makes the target current there), then the name as a rename of the
    // current patch, presetListItemChanged (onePatch, target) and presetEdited (false).
    void saveCurrentAs (int target, const std::vector<std::uint8_t>& storedName);

    // A batch over many patches begins: the listeners hear
    // dataRequestStateChanged (true, title, message), then the unit's screen
    // is held.
    void holdScreenForBatch (const juce::String& title, const juce::String& message);
    // Patches were moved on the unit: currentPresetUpdated; with `waitFor`,
    // dataRequestStateChanged (true, title, message) and the current patch
    // asked for, whose report closes the window again.
    void patchesMoved (bool waitFor, const juce::String& title, const juce::String& message);
    // The patch list was laid out again: presetListItemChanged (patchesMoved, 0), now.
    void patchListRebuilt();
    // The views show the current patch anew: currentPresetUpdated, now or
    // posted.
    void currentPatchShown (Notice notice);

private:
    void writeName (int patch, const std::vector<std::uint8_t>& storedName);

    MIDIMSGProcess& engine;
    PresetManager& presets;
};
