#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"

namespace patchestest
{
// The editor screen's part in a save, until the editor screen exists: the
// saved place becomes the current patch and takes a copy of the edit buffer.
struct EditorStandIn : MIDIListener
{
    EditorStandIn (MIDIMSGProcess& e, PresetManager& p) : engine (e), presets (p) { engine.addListener (this); }
    ~EditorStandIn() override { engine.removeListener (this); }
    void presetSaved (short index) override { presets.saveEditBufferAs (index); }

    MIDIMSGProcess& engine;
    PresetManager& presets;
};
} // namespace patchestest
