#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/reports/HostEdits.h"
#include "device/reports/PatchRequests.h"
#include "device/stores/PresetManager.h"
#include "device/stores/ZDGlobalManager.h"

#include <optional>

// The edits of the current patch that the patch operation bar and the name
// dialogs make: each writes the mirrored records, sends its one command and
// tells the views, in that order. Names arrive already checked by NameRules.
// Message thread only.
class PatchEdits
{
public:
    static constexpr int minTempo = 40, maxTempo = 300;
    static constexpr int numFactoryTemplates = 5;

    PatchEdits (MIDIMSGProcess& engine, PresetManager& presets, ZDGlobalManager& globals, PatchRequests& requests);

    static int clampTempo (int bpm) noexcept { return juce::jlimit (minTempo, maxTempo, bpm); }
    // The leading decimal number of a text ("90BPM" 90); 0 without one.
    static int leadingNumber (const juce::String& text);
    // "120BPM".
    static juce::String tempoText (int bpm) { return juce::String (bpm) + "BPM"; }
    // The tempo a typed text says ("90BPM" 90, "500" 300), clamped; nothing
    // for a text that says no number ("abc"): the tempo then stays.
    static std::optional<int> typedTempo (const juce::String& text);

    // The edit buffer's tempo, clamped into 40..300.
    int currentTempo() const;
    // Clamps, stores in the edit buffer (the stored patches stay), sends
    // the tempo and tells every view presetEdited (true). Returns the
    // tempo stored.
    int setTempo (int bpm);

    static constexpr int maxVolume = 100;
    // The edit buffer's volume as the unit keeps it (signed 16 bits).
    int currentVolume() const;
    // Clamps into 0..100, sends the volume, stores it in the edit
    // buffer and tells every view presetEdited (true). Returns the volume.
    int setVolume (int volume);

    // Copies patch `source` over patch `target` on the unit and makes the
    // target current there. False, nothing sent, unless both are patches and
    // they differ.
    bool copyPatch (int source, int target);

    // Reads the current patch's settings (CTRL/EXP assignments and the rest a
    // save needs), repeated until the unit answers; no progress text.
    void requestPatchSettings();

    enum class Notice
    {
        now,
        posted
    };
    // Renames the current patch: the name to the unit, then the edit buffer and
    // the stored patch, then presetListItemChanged (onePatch, patch), now or posted.
    // No presetEdited: a name is not an edit of the patch's sound.
    void renameCurrent (const juce::String& name, Notice notice);

    // Saves the edit buffer to `target` under `name`: the save command and the
    // views' presetSaved and currentPresetUpdated (the editor screen makes
    // the target current there), then the name as a rename of the target,
    // presetListItemChanged (onePatch, target) and presetEdited (false).
    bool saveCurrentAs (int target, const juce::String& name);

    // Loads template 0..9 into the current patch: the template command and
    // presetEdited (true), then the pending mark for the download that follows.
    bool loadTemplate (int index);

    // Saves the current effect chain as user template `place` 0..4 (entry
    // place + 5) under `name`: the template name command, then the table entry.
    bool saveUserTemplate (int place, const juce::String& name);

private:
    MIDIMSGProcess& engine;
    PresetManager& presets;
    ZDGlobalManager& globals;
    PatchRequests& requests;
    HostEdits edits;
};
