#pragma once

#include <juce_core/juce_core.h>

// A slider's value as its box shows it: written as a stream writes a double
// (six significant digits, no trailing zeros), padded to as many decimals as
// the step has, then " Hz" for kind mod 3 = 0 and " dB" for kind mod 3 = 2.
juce::String sliderText (double value, double step, int kind);
