#pragma once

#include "device/records/GlobalRecord.h"

#include <juce_events/juce_events.h>

// The mirror of the unit's global data: the global settings record and the
// template names. Both live as long as the manager, zero until the unit
// reports, and are never reset, so a view may keep a reference to them.
class ZDGlobalManager
{
public:
    ZDGlobalManager() = default;
    ~ZDGlobalManager();

    // Back to the state just after construction, in place.
    void reset();

    GlobalRecord& getGlobalRecord() noexcept { return globalRecord; }
    const GlobalRecord& getGlobalRecord() const noexcept { return globalRecord; }
    TemplateNameTable& getTemplateNames() noexcept { return templateNames; }
    const TemplateNameTable& getTemplateNames() const noexcept { return templateNames; }

private:
    GlobalRecord globalRecord;
    TemplateNameTable templateNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDGlobalManager)
};
