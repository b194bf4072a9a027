/*
 * Makes every font resolve to the single interface face it is given, falling back to
 * LookAndFeel_V4's faces when that face is null, and sizes the three alert fonts through scaledf.
 * install registers the new look as JUCE's default before setting colours on it, so the colours
 * land on the object it returns, and clears the typeface cache last.
 */
#include "widgets/DefaultLookAndFeel.h"

#include "constants/ConstVar.h"

DefaultLookAndFeel::DefaultLookAndFeel (juce::Typeface::Ptr interfaceFace) : face (std::move (interfaceFace)) {}

juce::Typeface::Ptr DefaultLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // A null face defers to the base, so text still draws with JUCE's own faces.
    if (face == nullptr)
        return LookAndFeel_V4::getTypefaceForFont (font);
    return face;
}

juce::Font DefaultLookAndFeel::getAlertWindowTitleFont() { return juce::Font (scaledf (16)); }
juce::Font DefaultLookAndFeel::getAlertWindowMessageFont() { return juce::Font (scaledf (14)); }
juce::Font DefaultLookAndFeel::getAlertWindowFont() { return juce::Font (scaledf (14)); }

std::unique_ptr<DefaultLookAndFeel> DefaultLookAndFeel::install (juce::Typeface::Ptr interfaceFace)
{
    auto look = std::make_unique<DefaultLookAndFeel> (std::move (interfaceFace));
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    auto& installed = juce::LookAndFeel::getDefaultLookAndFeel();
    installed.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff433a2d));
    installed.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff000000));
    installed.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff1e1d1b));
    installed.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffe4b262));
    installed.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffd9b776));
    installed.setColour (juce::AlertWindow::textColourId, juce::Colour (0xffffffff));
    // Faces resolved before the install would otherwise stay cached.
    juce::Typeface::clearTypefaceCache();
    return look;
}
