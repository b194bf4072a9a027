#include "widgets/ZDSliderL.h"

#include "widgets/model/SliderText.h"

ZDSliderL::ZDSliderL() = default;
ZDSliderL::~ZDSliderL() = default;

juce::String ZDSliderL::getTextFromValue (double value) { return sliderText (value, getInterval(), kind); }
