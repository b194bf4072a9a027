#pragma once

#include "device/ConnectionRoad.h"

namespace simunit
{
// The program's side of a connection, built afresh: the manager and engine
// on the given port and clock, empty stores with every report handler and
// bulk transfer wired in, and the connection road with its shell.
struct RoadHost
{
    RoadHost (MidiTransport& transport, Scheduler& clock, ConnectionRoad::Shell& shell)
        : manager (transport, clock), road (engine, link, shell)
    {
        manager.startTimer (MIDIManager::tickIntervalMs);
    }

    MIDIManager manager;
    MIDIMSGProcess engine{manager};
    PresetManager presets;
    ZDGlobalManager globals;
    ZDIRManager irs;
    DeviceDataLink link{engine, {presets, globals, irs}};
    ConnectionRoad road;
};
} // namespace simunit
