#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A value slider whose box pads the value to its step's decimals and adds
// the unit its kind says: kind mod 3 = 0 " Hz", 1 nothing, 2 " dB".
class ZDSliderL : public juce::Slider
{
public:
    ZDSliderL();
    ~ZDSliderL() override;

    juce::String getTextFromValue (double value) override;
    // A typed text that says no number keeps the value.
    double getValueFromText (const juce::String& text) override;

    int getKind() const noexcept { return kind; }
    void setKind (int newKind) noexcept { kind = newKind; }

private:
    int kind = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDSliderL)
};
