#pragma once

#include "device/engine/MIDIMSGProcess.h"

// Only the device layer raises the engine's events; a test that plays the
// device's part raises them through here:
//     EngineTestAccess::raise<&MIDIListener::presetWillChange> (rig.engine);
struct EngineTestAccess
{
    template <auto event, typename... Args>
    static void raise (MIDIMSGProcess& engine, Args&&... args)
    {
        engine.raise<event> (std::forward<Args> (args)...);
    }
    template <auto event, typename... Args>
    static void raiseRepeatedly (MIDIMSGProcess& engine, int times, Args&&... args)
    {
        engine.raiseRepeatedly<event> (times, std::forward<Args> (args)...);
    }
    template <auto event, typename... Args>
    static void broadcast (MIDIMSGProcess& engine, Args&&... args)
    {
        engine.broadcast<event> (std::forward<Args> (args)...);
    }
};
