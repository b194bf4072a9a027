/*
 * Builds the manager on the context's port and clock, the engine, the data link over the context's
 * stores and, only when a shell was given, the connection road, and clears them in place; both
 * constructors emplace the graph last because it reads those fields.
 */
#include "device/context/DeviceContext.h"

DeviceContext::Graph::Graph (DeviceContext& owner)
    : manager (owner.transport, owner.clock), engine (manager),
      link (engine, owner.getStores(), owner.settings.productId)
{
    if (owner.shell != nullptr)
        road.emplace (engine, link, *owner.shell);
    manager.startTimer (MIDIManager::tickIntervalMs);
}

DeviceContext::Graph::~Graph()
{
    // The road leaves the engine before the link and engine go.
    road.reset();
}

DeviceContext::DeviceContext (MidiTransport& t, Scheduler& c, ConnectionRoad::Shell* s, Settings values)
    : transport (t), clock (c), shell (s), settings (values)
{
    graph.emplace (*this);
}

DeviceContext::DeviceContext (std::unique_ptr<MidiTransport> t, std::unique_ptr<Scheduler> c, ConnectionRoad::Shell& s,
                              Settings values)
    : ownedTransport (std::move (t)), ownedClock (std::move (c)), transport (*ownedTransport), clock (*ownedClock),
      shell (&s), settings (values)
{
    graph.emplace (*this);
}

DeviceContext::~DeviceContext() { graph.reset(); }

void DeviceContext::reset()
{
    auto& g = *graph;
    g.manager.reset();
    g.engine.reset();
    g.link.reset();
    if (g.road.has_value())
        g.road->reset();
    presets.reset();
    globals.reset();
    irs.reset();
    // The manager ticks again at the interval it was given at construction.
    g.manager.startTimer (MIDIManager::tickIntervalMs);
}
