#pragma once

#include "widgets/PaletteLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The look of every alert and progress window: a gold outline, a brown title
// band, dark rounded buttons, fonts sized by the UI scale and a dark progress
// track with a gold fill. Not installed globally: each view that raises
// alerts holds one and sets it on its windows.
class ZDAlertWindowLookAndFeel : public PaletteLookAndFeel
{
public:
    ZDAlertWindowLookAndFeel() = default;
    ~ZDAlertWindowLookAndFeel() override;

    static constexpr juce::uint32 buttonColour = 0xff42403d;
    static constexpr juce::uint32 outlineColour = 0xffd9b776;
    static constexpr juce::uint32 titleBandColour = 0xff5a4e37;
    static constexpr juce::uint32 trackColour = 0xff1e1d1b;
    static constexpr juce::uint32 fillColour = 0xffe4b262;
    // Set on every alert and progress window of the program.
    static constexpr juce::uint32 alertBackground = 0xff292724;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    // The button colour for a state, before it is drawn.
    static juce::Colour buttonFill (bool focused, bool enabled, bool highlighted, bool down);

private:
    void drawBar (juce::Graphics&, int width, int height, double progress, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDAlertWindowLookAndFeel)
};
