#include "effects/model/ComboboxLabels.h"

#include "effects/model/ValueText.h"

#include <cmath>

namespace catalogue
{
juce::StringArray comboboxLabels (const WidgetSpec& spec)
{
    juce::StringArray labels;
    // A hostile range must not make a list of millions of labels.
    constexpr int maxLabels = 1024;
    if (!std::isfinite (spec.displayMin) || !std::isfinite (spec.displayMax) || std::abs (spec.displayMin) > 1.0e9)
        return labels;
    for (double v = std::trunc (spec.displayMin); v < spec.displayMax + 1 && labels.size() < maxLabels; v += 1)
        labels.add (valToStr (spec.valueCode, -1, v));
    return labels;
}
} // namespace catalogue
