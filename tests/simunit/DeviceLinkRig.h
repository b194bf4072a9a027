#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "simunit/FaultTransport.h"
#include "simunit/SimulatedUnit.h"

namespace simunit
{
// Plays the connection road's part where a rig has no road: answers a
// normal-mode handshake with the readiness query and opens the send gate when
// the unit is ready.
struct RoadStandIn : public MIDIListener
{
    explicit RoadStandIn (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~RoadStandIn() override { engine.removeListener (this); }

    void deviceStateChanged (int mode) override
    {
        if (mode == 1)
            engine.send (Request::raw (CMD_QUERY_READY));
    }
    void deviceReady (bool) override { engine.getManager().openSendGate(); }

    MIDIMSGProcess& engine;
};

// The engine on its port alone: a fresh manager and engine on a test clock
// with the simulated unit behind it, for the tests of the frame road itself;
// the tick is started and the road's part is played as the program does.
// Declared in dependency order, so it is torn down in reverse.
struct DeviceLinkRig
{
    DeviceLinkRig() { manager.startTimer (MIDIManager::tickIntervalMs); }

    // Advances the clock by whole ticks.
    void ticks (int count) { clock.advance (count * MIDIManager::tickIntervalMs); }
    int state() const { return manager.fsm().getCurrentState(); }
    // Plugs the unit in and runs until it has answered the readiness query.
    void connect()
    {
        unit.plugIn();
        for (int i = 0; i < 40 && !manager.isCanSendUserMsg(); ++i)
            ticks (1);
    }

    ManualScheduler clock;
    SimulatedUnit unit{clock};
    // Passes everything through until a test sets faults or holds messages.
    FaultTransport faults{unit, clock};
    MIDIManager manager{faults, clock};
    MIDIMSGProcess engine{manager};
    RoadStandIn shell{engine};
};
} // namespace simunit
