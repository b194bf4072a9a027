#pragma once

#include <juce_core/juce_core.h>

// The module categories as a patch numbers its module slots. Operations that
// take a "category number" (algorithm states, descriptions, the catalogue's
// "index" attribute) use MODULE_TYPE + 1, from 1 (DYN) to 16 (VOL).
enum MODULE_TYPE
{
    MODULE_DYN = 0,
    MODULE_FREQ = 1,
    MODULE_WAH = 2,
    MODULE_DRV = 3,
    MODULE_AMP = 4,
    MODULE_PRE_AMP = 5,
    MODULE_CAB = 6,
    MODULE_IR = 7,
    MODULE_EQ = 8,
    MODULE_MOD = 9,
    MODULE_DLY = 10,
    MODULE_RVB = 11,
    MODULE_FX_SND = 12,
    MODULE_FX_RTN = 13,
    MODULE_FX_LOOP = 14,
    MODULE_VOL = 15
};

constexpr int moduleTypeCount = 16;

// The category's name in the data files ("DYN", "PRE AMP", ...); empty for
// a number outside 0..15.
juce::String moduleTypeName (int moduleType);

// The category whose name equals the text exactly (letter case and spaces
// count), or -1.
int moduleTypeFromName (const juce::String& name);

// Category number (1..16) to MODULE_TYPE, or -1 outside that range.
inline int moduleTypeFromCategory (int category)
{
    return category >= 1 && category <= moduleTypeCount ? category - 1 : -1;
}
