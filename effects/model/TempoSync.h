#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Shared by the effect browser's parameter panel and the CTRL/EXP page: both
// give a synced knob the range below.
namespace TempoSync
{
// A rate knob that shows note divisions while the algorithm's sync switch is
// on: the algorithm's name, the switch's and the knob's parameter ids.
struct Rule
{
    const char* algorithm;
    int switchId;
    int knobId;
};

// The table searched for a category ("FREQ", "DLY", "MOD", letter case
// ignored); empty for any other.
const std::vector<Rule>& table (const juce::String& category);
// The rows of that table for the algorithm (letter case ignored) and switch.
std::vector<Rule> rules (const juce::String& category, const juce::String& algorithm, int switchId);
// A synced knob's range and value: divisions 0..10 in steps of 1; 4 (1/4)
// after the switch is turned on.
constexpr double minimum = 0, maximum = 10, step = 1, start = 4;
} // namespace TempoSync
