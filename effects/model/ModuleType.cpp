/*
 * Translates between MODULE_TYPE numbers and the data files' category names through one table in
 * enum order.
 */
#include "effects/model/ModuleType.h"

namespace
{
const char* const names[moduleTypeCount] = {"DYN", "FREQ", "WAH", "DRV", "AMP",    "PRE AMP", "CAB",     "IR",
                                            "EQ",  "MOD",  "DLY", "RVB", "FX SND", "FX RTN",  "FX LOOP", "VOL"};
}

juce::String moduleTypeName (int moduleType)
{
    // 16 or -1 give an empty name.
    return moduleType >= 0 && moduleType < moduleTypeCount ? juce::String (names[moduleType]) : juce::String();
}

int moduleTypeFromName (const juce::String& name)
{
    // Exact comparison: "pre amp" or "PREAMP" gives -1.
    for (int i = 0; i < moduleTypeCount; ++i)
        if (name == names[i])
            return i;
    return -1;
}
