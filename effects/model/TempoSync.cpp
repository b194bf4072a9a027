/*
 * Keeps per-category tables that pair an algorithm and its sync switch's parameter id with the
 * rate knob that switch governs, and filters them for one algorithm and switch. The tables are
 * function-local statics built on the first call and returned by reference, so a returned table
 * stays valid for the rest of the run.
 */
#include "effects/model/TempoSync.h"

namespace TempoSync
{
const std::vector<Rule>& table (const juce::String& category)
{
    static const std::vector<Rule> freq{
        {"Crier G", 5, 1},       {"Crier B", 5, 1},       {"LFO Filter", 9, 2},     {"Vocal Filter", 7, 2},
        {"Path Filter 4", 5, 4}, {"Path Filter 8", 9, 8}, {"Pattern Filter", 6, 2},
    };
    // An algorithm appears once per sync switch it has; "Infidelay 1", for example, has switches
    // 17 to 20 driving knobs 3, 6, 9 and 12.
    static const std::vector<Rule> dly{
        {"Analog Delay M", 4, 1},  {"Analog Delay S", 6, 1},  {"BBD Delay M", 4, 1},   {"BBD Delay S", 6, 1},
        {"Digital Delay M", 4, 1}, {"Digital Delay S", 6, 1}, {"Tape Delay M", 8, 1},  {"Tape Delay S", 10, 1},
        {"Dual Delay", 10, 1},     {"Dual Delay", 11, 4},     {"Ping-Pong", 6, 1},     {"Sweep Delay", 6, 1},
        {"Sweep Delay", 7, 3},     {"Tremolo Delay", 6, 1},   {"Tremolo Delay", 7, 3}, {"Lo-Fi Delay", 6, 1},
        {"Ring Delay", 6, 1},      {"Reverse Delay", 4, 1},   {"Vintage Rack", 5, 1},  {"Ambience 1", 6, 1},
        {"Ambience 2", 6, 1},      {"Infidelay 1", 17, 3},    {"Infidelay 1", 18, 6},  {"Infidelay 1", 19, 9},
        {"Infidelay 1", 20, 12},   {"Infidelay 2", 17, 3},    {"Infidelay 2", 18, 6},  {"Infidelay 2", 19, 9},
        {"Infidelay 2", 20, 12},   {"Sweetie", 3, 1},         {"Recaller", 3, 1},      {"Ekopress 80", 3, 1},
        {"Ekopress 900", 3, 1},    {"Ekopress 999", 3, 1},    {"2290 Mod", 9, 1},      {"2290 Ducker", 10, 1},
    };
    static const std::vector<Rule> mod{
        {"Aozora Chorus", 3, 1}, {"Grand Choruium", 3, 1}, {"Bass Chorus", 3, 1},  {"Liquid Dream", 2, 1},
        {"3D Chorus", 6, 1},     {"Flanger", 4, 1},        {"Bass Flanger", 4, 1}, {"Neg Flanger", 4, 1},
        {"Trem Flanger", 5, 1},  {"Trem Flanger", 6, 4},   {"Pulser", 2, 1},       {"Grand Vibrato", 3, 1},
        {"Vibrato", 3, 1},       {"Vibrato T", 3, 1},      {"90 Phaser", 1, 0},    {"Green Phaser", 2, 1},
        {"Stone Phaser", 2, 1},  {"Notch Phaser", 6, 1},   {"Pan Phaser", 4, 1},   {"Pan Phaser", 5, 3},
        {"Minivibe", 2, 1},      {"Revolver", 4, 1},       {"Helicopter", 2, 1},   {"Custom Trem", 6, 1},
        {"Rotary", 8, 1},        {"Rotary", 9, 3},
    };
    static const std::vector<Rule> none;
    // Letter case is ignored, so "dly" finds the delay table; a category such as "AMP" gets the
    // shared empty table.
    if (category.equalsIgnoreCase ("FREQ"))
        return freq;
    if (category.equalsIgnoreCase ("DLY"))
        return dly;
    if (category.equalsIgnoreCase ("MOD"))
        return mod;
    return none;
}

std::vector<Rule> rules (const juce::String& category, const juce::String& algorithm, int switchId)
{
    std::vector<Rule> rows;
    // rules ("DLY", "dual delay", 11) yields the single row with knob 4, while switch 12 yields
    // none. In these tables each algorithm and switch pair occurs once, so the result holds at
    // most one row.
    for (const auto& row : table (category))
        if (row.switchId == switchId && algorithm.equalsIgnoreCase (row.algorithm))
            rows.push_back (row);
    return rows;
}
} // namespace TempoSync
