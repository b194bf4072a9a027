#pragma once

#include "device/context/ConnectionRoad.h"

#include <optional>

// Values the device layer needs from the application, held by the context so
// that no core class reads the interface's own state.
struct DeviceSettings
{
    int productId = BulkTransferLink::servedProductId;
};

// The device layer's one composition root: builds and owns the manager on a
// port and a clock, the engine, the three stores, the data link with every
// report group and bulk transfer, and the connection road with its shell.
// The application builds one in its main component and hands it, or its
// parts, to the views it builds; tests, benchmarks and fuzz targets build
// theirs the same way on the simulated unit and a test clock. There is no
// global way to it. Message thread only.
class DeviceContext
{
public:
    using Settings = DeviceSettings;

    // A context on a port and clock owned elsewhere (tests, benchmarks, fuzz
    // targets). Without a shell there is no connection road: the report
    // groups' tests play its part themselves.
    DeviceContext (MidiTransport& transport, Scheduler& clock, ConnectionRoad::Shell* shell, Settings settings = {});
    // The application's: the system's MIDI ports and JUCE timers.
    DeviceContext (std::unique_ptr<MidiTransport> transport, std::unique_ptr<Scheduler> clock,
                   ConnectionRoad::Shell& shell, Settings settings = {});
    ~DeviceContext();

    // Back to the state just after construction, in place: the manager,
    // engine, link, road and stores are cleared, nothing is reallocated. The
    // port, clock and listeners stay; calls posted before are dropped.
    void reset();

    MIDIManager& getManager() noexcept { return graph->manager; }
    MIDIMSGProcess& getEngine() noexcept { return graph->engine; }
    DeviceDataLink& getLink() noexcept { return graph->link; }
    bool hasRoad() const noexcept { return graph->road.has_value(); }
    // Only when built with a shell.
    ConnectionRoad& getRoad() noexcept
    {
        jassert (hasRoad());
        return *graph->road;
    }
    DeviceStores getStores() noexcept { return {presets, globals, irs}; }
    PresetManager& getPresets() noexcept { return presets; }
    ZDGlobalManager& getGlobals() noexcept { return globals; }
    ZDIRManager& getIRs() noexcept { return irs; }
    const Settings& getSettings() const noexcept { return settings; }

private:
    // Everything that is built again on a reset, in dependency order.
    struct Graph
    {
        Graph (DeviceContext& owner);
        ~Graph();

        MIDIManager manager;
        MIDIMSGProcess engine;
        DeviceDataLink link;
        std::optional<ConnectionRoad> road;
    };

    std::unique_ptr<MidiTransport> ownedTransport;
    std::unique_ptr<Scheduler> ownedClock;
    MidiTransport& transport;
    Scheduler& clock;
    ConnectionRoad::Shell* shell;
    const Settings settings;

    PresetManager presets;
    ZDGlobalManager globals;
    ZDIRManager irs;
    std::optional<Graph> graph;

    JUCE_DECLARE_NON_COPYABLE (DeviceContext)
};
