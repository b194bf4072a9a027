#include "widgets/DefaultLookAndFeel.h"

#include "constants/ConstVar.h"
#include "widgets/InterfaceFont.h"

namespace
{
juce::Typeface::Ptr makeFace()
{
    const auto& data = InterfaceFont::getFontData();
    if (data.isEmpty())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Font plainFont (float designHeight)
{
    juce::Font font;
    font.setHeight (designHeight * ConstVar::getInstance()->rate);
    return font;
}
} // namespace

DefaultLookAndFeel::DefaultLookAndFeel()
{
    regularTypeface = makeFace();
    italicTypeface = makeFace();
    boldTypeface = makeFace();
}

DefaultLookAndFeel::~DefaultLookAndFeel()
{
    regularTypeface = nullptr;
    italicTypeface = nullptr;
    boldTypeface = nullptr;
}

juce::Typeface::Ptr DefaultLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (regularTypeface == nullptr)
        return LookAndFeel_V4::getTypefaceForFont (font);

    const auto style = font.getTypefaceStyle();
    if (style == "Bold")
        return boldTypeface;
    if (style == "Italic" || style == "Oblique")
        return italicTypeface;
    return regularTypeface;
}

juce::Font DefaultLookAndFeel::getAlertWindowTitleFont() { return plainFont (16.0f); }
juce::Font DefaultLookAndFeel::getAlertWindowMessageFont() { return plainFont (14.0f); }
juce::Font DefaultLookAndFeel::getAlertWindowFont() { return plainFont (14.0f); }

std::unique_ptr<DefaultLookAndFeel> DefaultLookAndFeel::install()
{
    auto look = std::make_unique<DefaultLookAndFeel>();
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
