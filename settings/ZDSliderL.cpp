/*
 * Gives the slider box's text from GlobalEQParams::sliderText, with the slider's interval and
 * kind.
 */
#include "settings/ZDSliderL.h"

#include "settings/model/GlobalEQParams.h"

ZDSliderL::ZDSliderL() = default;
ZDSliderL::~ZDSliderL() = default;

juce::String ZDSliderL::getTextFromValue (double value)
{
    return GlobalEQParams::sliderText (value, getInterval(), kind);
}
