/*
 * Holds the fixed lists and small rules the settings pages show: footswitch function names, level
 * limits and text, the control-jack layouts, and the MIDI channel and source items. The lists are
 * returned untranslated. translated maps a list through juce::translate item by item and keeps the
 * order, so indices still match.
 */
#include "settings/model/SettingRules.h"

namespace SettingRules
{
const std::array<const char*, numFootswitchFunctions>& FS_FUNCTION()
{
    // A function-local static, built on the first call and valid for the program's life, so
    // callers may keep the reference.
    static const std::array<const char*, numFootswitchFunctions> names{
        "Looper Rec/Play", "Looper Stop", "Looper Undo/Redo", "Looper 1/2 SPD",
        "Looper Rev",      "Looper",      "Looper Exit",      "Tuner",
        "Bank+",           "Bank-",       "Tap Tempo",        "Patch+",
        "Patch-",          "CTRL",        "EXP On/Off",       "Uint Mode",
        "A1 ON/OFF",       "A2 ON/OFF",   "A3 ON/OFF",        "A4 ON/OFF",
        "A5 ON/OFF",       "A6 ON/OFF",   "B1 ON/OFF",        "B2 ON/OFF",
        "B3 ON/OFF",       "B4 ON/OFF",   "B5 ON/OFF",        "B6 ON/OFF"};
    return names;
}

// Slider 4 tops out at 6; every other slider tops out at 20.
int levelMaximum (int slider) { return slider == 4 ? 6 : 20; }

juce::String levelText (double value)
{
    if (value == (double)levelMute)
        return juce::translate ("Mute");
    // The cast truncates toward zero, so −3.7 shows as "-3 dB".
    return juce::String ((int)value) + " dB";
}

bool controlJackView (int mode, ControlJackView& view)
{
    switch (mode)
    {
    case CONTROL_JACK_EXP:
        view = {false, false, "settings_bg_general_Controls_exp.png", -1, -1};
        return true;
    case CONTROL_JACK_SINGLE_FS:
        view = {true, false, "settings_bg_general_Controls_single.png", 0, -1};
        return true;
    case CONTROL_JACK_DUAL_FS:
        view = {true, true, "settings_bg_general_Controls_dual.png", 1, 1};
        return true;
    // An unknown mode returns false and leaves view as it was.
    default:
        return false;
    }
}

juce::StringArray midiChannelItems()
{
    juce::StringArray items;
    for (int c = 1; c <= 16; ++c)
        items.add (juce::String (c));
    // Channel c sits at index c − 1, and OMNI comes last at index 16.
    items.add ("OMNI");
    return items;
}

const juce::StringArray& syncSourceItems()
{
    static const juce::StringArray items{"Internal", "Din Only", "USB Only", "Mixed"};
    return items;
}

const juce::StringArray& inSourceItems()
{
    static const juce::StringArray items{"Din Only", "USB Only", "Mixed"};
    return items;
}

juce::StringArray translated (const juce::StringArray& texts)
{
    juce::StringArray out;
    for (const auto& t : texts)
        out.add (juce::translate (t));
    return out;
}
} // namespace SettingRules
