#pragma once

#include "device/stores/GlobalRecord.h"

#include <juce_events/juce_events.h>

// The mirror of the unit's global data: the global settings record and the
// template names. Both live as long as the manager, zero until the unit
// reports, and are never reset, so a view may keep a reference to them.
class ZDGlobalManager : public juce::DeletedAtShutdown
{
public:
    ZDGlobalManager() = default;
    ~ZDGlobalManager() override;

    static ZDGlobalManager* getInstance();
    static ZDGlobalManager* getInstanceWithoutCreating() noexcept { return instance; }

    GlobalRecord globalRecord;
    TemplateNameTable templateNames;

private:
    static ZDGlobalManager* instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDGlobalManager)
};
