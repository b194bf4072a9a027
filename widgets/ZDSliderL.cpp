/*
 * Turns values into text by step and kind, and keeps the current value when typed text yields no
 * number.
 */
#include "widgets/ZDSliderL.h"

#include "effects/model/ValueText.h"
#include "widgets/model/SliderText.h"

ZDSliderL::ZDSliderL() = default;
ZDSliderL::~ZDSliderL() = default;

juce::String ZDSliderL::getTextFromValue (double value) { return sliderText (value, getInterval(), kind); }
double ZDSliderL::getValueFromText (const juce::String& text) { return typedValue ({}, text).value_or (getValue()); }
