#pragma once

#include "device/context/DeviceContext.h"
#include "simunit/DeviceLinkRig.h"
#include "simunit/ModelUnit.h"
#include "support/EventRecorder.h"

namespace simunit
{
// The shell's start of the read-out: in normal mode, once the unit is ready.
struct ReadOutStarter : public MIDIListener
{
    ReadOutStarter (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) { engine.addListener (this); }
    ~ReadOutStarter() override { engine.removeListener (this); }
    void deviceReady (bool) override
    {
        if (enabled && engine.deviceMode() == 1)
            link.readOut.start();
    }
    MIDIMSGProcess& engine;
    DeviceDataLink& link;
    bool enabled = true;
};

// A device context without a connection road (the report groups' tests play
// its part and start the read-out themselves), a simulated unit with varied
// data of its own behind it, on a test clock.
struct DataLinkRig
{
    DataLinkRig() { model.fillVaried(); }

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

    // Connects without starting the read-out.
    void connectQuietly()
    {
        starter.enabled = false;
        connect();
        starter.enabled = true;
    }
    // Sends what the unit has to say and lets the host handle it.
    void deliver() { clock.runPending(); }

    ManualScheduler clock;
    SimulatedUnit unit{clock};
    DeviceContext device{unit, clock, nullptr};
    MIDIManager& manager = device.getManager();
    MIDIMSGProcess& engine = device.getEngine();
    PresetManager& presets = device.getPresets();
    ZDGlobalManager& globals = device.getGlobals();
    ZDIRManager& irs = device.getIRs();
    DeviceDataLink& link = device.getLink();
    RoadStandIn shell{engine};
    UnitModel model;
    ModelUnit modelUnit{unit, model};
    ReadOutStarter starter{engine, link};
};
} // namespace simunit
