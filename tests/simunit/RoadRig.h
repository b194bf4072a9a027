#pragma once

#include "simunit/ModelBulkStreams.h"
#include "simunit/ModelUnit.h"
#include "simunit/RoadHost.h"

#include <gtest/gtest.h>

namespace simunit
{
// Stands in for the main component's window half: writes down what the road
// asks of it, one line each, and handles the command messages the road posts
// as the main component does, a message-loop turn later.
struct ShellLog : ConnectionRoad::Shell
{
    explicit ShellLog (Scheduler& s) : scheduler (s) {}

    void postCommandMessage (int id) override
    {
        add ("post " + juce::String (id));
        scheduler.post ([this, id] { handleCommandMessage (id); });
    }
    void handleCommandMessage (int id)
    {
        if (road == nullptr)
            return;
        if (id == ConnectionRoad::MSG_REQUEST_GLOBAL_SETTINGS)
            road->requestGlobalSettings();
        else if (id == ConnectionRoad::MSG_QUERY_DEVICE_READY)
            road->queryDeviceReady();
        else if (id == ConnectionRoad::MSG_PRESETS_LOADED)
            ++presetsLoaded;
    }
    void showConnectedScreen() override { add ("showConnectedScreen"); }
    void setUpdateButtonHidden (bool hidden) override { add ("setUpdateButtonHidden " + juce::String ((int)hidden)); }
    void showReadOutScreens() override { add ("showReadOutScreens"); }
    void closeTransferWindow() override { add ("closeTransferWindow"); }
    void closeOpenWindows() override { add ("closeOpenWindows"); }
    void exportPresetChoose() override { add ("exportPresetChoose"); }
    int takePatchSettingsAction() override
    {
        add ("takePatchSettingsAction");
        return std::exchange (patchSettingsAction, 0);
    }
    void openSavePatchWindow() override { add ("openSavePatchWindow"); }
    void openControlSettingsWindow() override { add ("openControlSettingsWindow"); }
    void showDisconnected() override { add ("showDisconnected"); }

    void add (const juce::String& line) { events.add (line); }
    int count (const juce::String& line) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e == line ? 1 : 0;
        return n;
    }

    Scheduler& scheduler;
    ConnectionRoad* road = nullptr;
    juce::StringArray events;
    int presetsLoaded = 0;
    int patchSettingsAction = 0;
};

// Passes everything between the host and another transport through, and
// shows each message on its way: what the host sends, what reaches its input.
class TapTransport : public MidiTransport
{
public:
    explicit TapTransport (MidiTransport& inner) : inner (inner) {}

    std::function<void (const juce::MidiMessage&)> onHostSent, onUnitSent;

    juce::Array<Port> getInputPorts() override { return inner.getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return inner.getOutputPorts(); }

    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override
    {
        return inner.openInput (identifier,
                                [this, callback] (const juce::String& source, const juce::MidiMessage& m)
                                {
                                    if (onUnitSent)
                                        onUnitSent (m);
                                    callback (source, m);
                                });
    }

    std::unique_ptr<Output> openOutput (const juce::String& identifier) override
    {
        auto output = inner.openOutput (identifier);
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

    MidiTransport& inner;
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
    TapTransport tap{unit};
    UnitModel model;
    ModelUnit modelUnit{unit, model};
    SimBulkTransfers unitBulk{unit};
    ShellLog shell{clock};
    RoadHost host{tap, clock, shell};

    MIDIManager& manager = host.manager;
    MIDIMSGProcess& engine = host.engine;
    PresetManager& presets = host.presets;
    ZDGlobalManager& globals = host.globals;
    ZDIRManager& irs = host.irs;
    DeviceDataLink& link = host.link;
    ConnectionRoad& road = host.road;
};
} // namespace simunit
