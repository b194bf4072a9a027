/*
 * Formats a slider value as text, padding its decimals to match the step and adding a unit suffix
 * chosen by kind.
 */
#include "widgets/model/SliderText.h"

#include <sstream>

namespace
{
std::string streamed (double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}
} // namespace

juce::String sliderText (double value, double step, int kind)
{
    auto text = streamed (value);
    const auto stepText = streamed (step);
    const auto point = stepText.find ('.');
    if (point != std::string::npos)
    {
        const auto decimals = stepText.size() - point - 1;
        auto at = text.find ('.');
        // A whole value gets a point first: value 2 with step 0.25 (two decimals) becomes "2." and
        // then "2.00".
        if (at == std::string::npos)
        {
            text += '.';
            at = text.size() - 1;
        }
        while (text.size() - at - 1 < decimals)
            text += '0';
    }
    // Wraps negative kinds too: kind -1 gives ((-1 % 3) + 3) % 3 = 2, so " dB".
    const int suffix = ((kind % 3) + 3) % 3;
    return juce::String (text) + (suffix == 0 ? " Hz" : suffix == 2 ? " dB" : "");
}
