#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the settings pages show for the unit's values, without a view.
namespace SettingRules
{
// The footswitch functions in the unit's order; the value is the position.
constexpr int numFootswitchFunctions = 28;
const std::array<const char*, numFootswitchFunctions>& FS_FUNCTION();

// The level sliders: -61 is "Mute", the top is +20 dB (+6 for the fifth).
constexpr int levelMute = -61;
int levelMaximum (int slider);
// "Mute" (translated) at -61, else the whole number and " dB".
juce::String levelText (double value);

// The control-jack modes and what each shows: the footswitch boxes that
// are enabled, the picture that labels them and the footswitch entries the
// boxes show (-1: the box keeps its item).
enum CONTROL_JACK_MODE
{
    CONTROL_JACK_EXP = 0,
    CONTROL_JACK_SINGLE_FS = 1,
    CONTROL_JACK_DUAL_FS = 2
};
struct ControlJackView
{
    bool fs1Enabled, fs2Enabled;
    const char* picture; // in "Background/"
    int fs1Entry, fs2Entry;
};
// False for a value that is no mode.
bool controlJackView (int mode, ControlJackView& view);

// The MIDI page's lists: the channel items ("1".."16", "OMNI"), the two
// source lists (untranslated texts).
juce::StringArray midiChannelItems();
const juce::StringArray& syncSourceItems();
const juce::StringArray& inSourceItems();
// The input source that cuts the unit off from the computer.
constexpr int dinOnly = 0;

// Each text in the editor's language, for a list the page shows.
juce::StringArray translated (const juce::StringArray& texts);
} // namespace SettingRules
