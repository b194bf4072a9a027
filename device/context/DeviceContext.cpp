#include "device/context/DeviceContext.h"

namespace
{
DeviceContext* liveContext = nullptr;
}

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

DeviceContext::~DeviceContext()
{
    if (liveContext == this)
        liveContext = nullptr;
    graph.reset();
}

void DeviceContext::makeLive() noexcept { liveContext = this; }
DeviceContext* DeviceContext::getLive() noexcept { return liveContext; }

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
    g.manager.startTimer (MIDIManager::tickIntervalMs);
}

//==============================================================================
// The views' accessors: the live context's members, never a new object.
MIDIManager* MIDIManager::getInstance() { return liveContext != nullptr ? &liveContext->getManager() : nullptr; }
MIDIMSGProcess* MIDIMSGProcess::getInstance() { return liveContext != nullptr ? &liveContext->getEngine() : nullptr; }
DeviceDataLink* DeviceDataLink::getInstance() { return liveContext != nullptr ? &liveContext->getLink() : nullptr; }
PresetManager* PresetManager::getInstance() { return liveContext != nullptr ? &liveContext->getPresets() : nullptr; }
ZDGlobalManager* ZDGlobalManager::getInstance()
{
    return liveContext != nullptr ? &liveContext->getGlobals() : nullptr;
}
ZDIRManager* ZDIRManager::getInstance() { return liveContext != nullptr ? &liveContext->getIRs() : nullptr; }
