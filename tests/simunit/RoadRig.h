#pragma once

#include "device/context/DeviceContext.h"
#include "simunit/FaultTransport.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"
#include "support/ShellStandIn.h"

#include <gtest/gtest.h>

namespace simunit
{
// Passes everything between the host and another transport through, and
// shows each message on its way: what the host sends, what reaches its input.
class TapTransport : public MidiTransport
{
public:
    explicit TapTransport (MidiTransport& inner) : inner (&inner) {}

    // Another transport behind the tap from now on; ports opened before stay
    // with the old one.
    void setInner (MidiTransport& newInner) { inner = &newInner; }

    std::function<void (const juce::MidiMessage&)> onHostSent, onUnitSent;

    juce::Array<Port> getInputPorts() override { return inner->getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return inner->getOutputPorts(); }

    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override
    {
        return inner->openInput (identifier,
                                 [this, callback] (const juce::String& source, const juce::MidiMessage& m)
                                 {
                                     if (onUnitSent)
                                         onUnitSent (m);
                                     callback (source, m);
                                 });
    }

    std::unique_ptr<Output> openOutput (const juce::String& identifier) override
    {
        auto output = inner->openOutput (identifier);
        return output == nullptr ? nullptr : std::make_unique<TapOutput> (*this, std::move (output));
    }

private:
    struct TapOutput : Output
    {
        TapOutput (TapTransport& t, std::unique_ptr<Output> o) : tap (t), inner (std::move (o)) {}
        juce::String getName() const override { return inner->getName(); }
        void sendMessageNow (const juce::MidiMessage& m) override
        {
            if (tap.onHostSent)
                tap.onHostSent (m);
            inner->sendMessageNow (m);
        }
        TapTransport& tap;
        std::unique_ptr<Output> inner;
    };

    MidiTransport* inner;
};

// The whole road on a test clock: the program's device link with fresh
// stores and its connection road, the simulated unit behind it with varied
// data of its own, serving every download from its model.
struct RoadRig
{
    RoadRig()
    {
        model.fillVaried();
        shell.road = &road;
        serveDownloadsFromModel (unitBulk, model);
    }

    void ticks (int count) { clock.advance (count * MIDIManager::tickIntervalMs); }

    // Runs the clock until the shell has been told that the current patch is
    // loaded `loads` times in all; false when that did not happen in time.
    bool runUntilPresetsLoaded (int loads = 1, int maxTicks = 100)
    {
        for (int i = 0; i < maxTicks && shell.presetsLoaded < loads; ++i)
            ticks (1);
        return shell.presetsLoaded >= loads;
    }

    // Plugs the unit in and runs the road to its end.
    bool connect()
    {
        unit.plugIn();
        return runUntilPresetsLoaded (shell.presetsLoaded + 1);
    }

    ManualScheduler clock;
    SimulatedUnit unit{clock};
    // Passes everything through until a test sets faults.
    FaultTransport faults{unit, clock};
    TapTransport tap{faults};
    UnitModel model;
    ModelUnit modelUnit{unit, model};
    SimBulkTransfers unitBulk{unit};
    testsupport::ShellStandIn shell{clock};
    // The program's side, built as the application builds it.
    DeviceContext device{tap, clock, &shell};

    // The members stay where they are through a reset of the context.
    MIDIManager& manager = device.getManager();
    MIDIMSGProcess& engine = device.getEngine();
    PresetManager& presets = device.getPresets();
    ZDGlobalManager& globals = device.getGlobals();
    ZDIRManager& irs = device.getIRs();
    DeviceDataLink& link = device.getLink();
    ConnectionRoad& road = device.getRoad();
};
} // namespace simunit
