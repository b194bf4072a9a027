#pragma once

#include <juce_core/juce_core.h>

class EffectModel;

// Which algorithms the unit can run at its DSP value, and which list the
// browser shows for a sub-category.

// What the algorithm list shows.
enum LIST_KIND
{
    LIST_KIND_ALL = 0,
    LIST_KIND_ACOUSTIC_IR = 1,
    LIST_KIND_SUB_CATEGORY = 2,
    LIST_KIND_USER_IR = 3
};

namespace AlgorithmAvailability
{
// Marks each algorithm of the category unavailable when its reported state
// is above the DSP value, and the category unavailable when none is left.
// True when a mark changed.
bool update (EffectModel& category, int dspValue);
// A sub-category text ("All" included) counts as unavailable when no
// available algorithm of the category carries it; "All" when the category
// has no available algorithm at all. Texts compare ignoring case.
bool isSubCategoryUnavailable (const EffectModel& category, const juce::String& subCategory);
} // namespace AlgorithmAvailability

// The list kind a sub-category text selects, ignoring case.
LIST_KIND listKindFor (const juce::String& subCategory);
