#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The application-wide look: every font, whatever family or style it asks
// for, is drawn with the program's one face; alert fonts follow the UI scale.
class DefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DefaultLookAndFeel();
    ~DefaultLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Creates one, makes it the default look-and-feel and sets the program's
    // six default colours on it. The caller owns the result.
    static std::unique_ptr<DefaultLookAndFeel> install();

    bool hasInterfaceFace() const { return regularTypeface != nullptr; }

private:
    juce::Typeface::Ptr boldTypeface, italicTypeface, regularTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};
