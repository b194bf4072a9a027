#pragma once

#include "effects/model/CatalogueXml.h"

namespace catalogue
{
// The option labels of a "Combobox" element: the value formatter's text of
// every whole value from trunc(DisplayMin) while below DisplayMax + 1. The
// option box shows the picture "MIC/" + label + ".png" for each.
juce::StringArray comboboxLabels (const WidgetSpec& spec);
} // namespace catalogue
