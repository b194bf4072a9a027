#pragma once

#include "device/MIDIMSGProcess.h"
#include "simunit/SimulatedUnit.h"

namespace simunit
{
// Stands in for the application shell's part of the connection: answers a
// normal-mode handshake with the readiness query and opens the send gate when
// the unit is ready.
struct ShellStandIn : public MIDIListener
{
    explicit ShellStandIn (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~ShellStandIn() override { engine.removeListener (this); }

    void deviceStateChanged (int mode) override
    {
        if (mode == 1)
            engine.getManager().sendRawSysEx (CMD_QUERY_READY, {}, 0);
    }
    void deviceReady (bool) override { engine.getManager().isCanSendUserMsg = true; }

    MIDIMSGProcess& engine;
};

// A fresh device link on a test clock with the simulated unit behind it; the
// tick is started and the shell's part is played as the program does.
// Declared in dependency order, so it is torn down in reverse.
struct DeviceLinkRig
{
    DeviceLinkRig() { manager.startTimer (MIDIManager::tickIntervalMs); }

    // Advances the clock by whole ticks.
    void ticks (int count) { clock.advance (count * MIDIManager::tickIntervalMs); }
    int state() const { return manager.fsm.getCurrentState(); }
    // Plugs the unit in and runs until it has answered the readiness query.
    void connect()
    {
        unit.plugIn();
        for (int i = 0; i < 40 && !manager.isCanSendUserMsg; ++i)
            ticks (1);
    }

    ManualScheduler clock;
    SimulatedUnit unit{clock};
    MIDIManager manager{unit, clock};
    MIDIMSGProcess engine{manager};
    ShellStandIn shell{engine};
};
} // namespace simunit
