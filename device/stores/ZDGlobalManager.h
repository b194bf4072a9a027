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

    // The process-wide store: getInstance, getInstanceWithoutCreating.
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ZDGlobalManager)

    GlobalRecord globalRecord;
    TemplateNameTable templateNames;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDGlobalManager)
};
