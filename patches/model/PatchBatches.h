#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/reports/PatchRequests.h"
#include "device/stores/PresetManager.h"

// The patch list's batches over the selected patches: clearing them and
// giving them a style. Each shows the shell's data-request window and holds
// the unit's screen while its commands go out, then asks the unit for its
// current patch, whose answer closes the window and reads that patch again.
// Message thread only.
class PatchBatches
{
public:
    PatchBatches (MIDIMSGProcess& engine, PresetManager& presets, PatchRequests& requests);

    // The patches a batch acts on: each patch once, in the order first
    // listed, numbers that name no patch left out.
    static juce::Array<int> patchesOf (const juce::Array<int>& rows);

    // The question asked before a clear of `count` selected rows.
    static juce::String clearQuestion (int count);
    static const char* const batchMessage;

    // Every style to 0, then every patch cleared ("Empty", not loaded),
    // then the query. The screen
    // stays held: the read of the current patch that follows releases it.
    // False, nothing done, when no patch remains.
    bool clear (const juce::Array<int>& rows);

    // The style sent per patch, the screen released, the next download of
    // the current patch a quiet one, then the query. The edit buffer takes the
    // style in any case. False, nothing done, unless style is 0..59.
    bool catalog (const juce::Array<int>& rows, int style);

private:
    void sendStyle (int patch, int style);
    void announce (const char* title);

    MIDIMSGProcess& engine;
    PresetManager& presets;
    PatchRequests& requests;
};
