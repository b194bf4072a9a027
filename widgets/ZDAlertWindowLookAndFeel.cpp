/*
 * Draws the program's alert and progress windows. buttonFill turns a button's focus, enabled,
 * hover and pressed state into one colour for drawButtonBackground. drawAlertBox draws the
 * outline, then clips to the inside and draws the fill, the title band and the message.
 * drawProgressBar leaves square bars to the base look and sends all others to drawBar, which draws
 * either a fill for the known fraction or moving stripes when the progress is outside 0 to 1.
 */
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include "constants/ConstVar.h"

ZDAlertWindowLookAndFeel::~ZDAlertWindowLookAndFeel() = default;

juce::Colour ZDAlertWindowLookAndFeel::buttonFill (bool focused, bool enabled, bool highlighted, bool down)
{
    // Focus raises the saturation by a factor of 1.3 and its absence lowers it by 0.9. Disabled
    // halves the alpha before any contrast step. Pressed (0.2) takes precedence over hover (0.05).
    auto colour = juce::Colour (buttonColour).withMultipliedSaturation (focused ? 1.3f : 0.9f);
    if (!enabled)
        colour = colour.withMultipliedAlpha (0.5f);
    if (down)
        colour = colour.contrasting (0.2f);
    else if (highlighted)
        colour = colour.contrasting (0.05f);
    return colour;
}

void ZDAlertWindowLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool highlighted, bool down)
{
    // One pixel is taken off each size. A button 1 pixel wide or tall gets zero and draws nothing.
    const auto w = (float)button.getWidth() - 1.0f;
    const auto h = (float)button.getHeight() - 1.0f;
    if (w <= 0.0f || h <= 0.0f)
        return;
    g.setColour (buttonFill (button.hasKeyboardFocus (true), button.isEnabled(), highlighted, down));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
}

juce::Font ZDAlertWindowLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return juce::Font (scaledf (14)); }

void ZDAlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                             const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    const auto W = (float)alert.getWidth();
    const auto H = (float)alert.getHeight();
    // The title band is as tall as the alert's button height.
    const float band = (float)getAlertWindowButtonHeight();

    g.setColour (juce::Colour (outlineColour));
    g.drawRoundedRectangle (0.0f, 0.0f, W, H, 4.0f, 2.0f);

    const juce::Rectangle<float> inner (1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.0f));
    // An alert too small for an inside shows its outline only.
    if (inner.isEmpty())
        return;
    // The clip is never restored in this method, so the band and the text below are also kept
    // inside the 1-pixel inset.
    g.reduceClipRegion (inner.toNearestInt());
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (inner, 4.0f);

    g.setColour (juce::Colour (titleBandColour));
    // The band starts at the origin, but the clip trims it to the inside.
    g.fillRect (0.0f, 0.0f, W - 2.0f, band);

    float textLeft = 1.0f;
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The program's alerts carry no icon; leave room for one all the same.
        textLeft = 81.0f;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text box starts 10 pixels down, and its height leaves out the band and a further 20
    // pixels.
    layout.draw (g, {textLeft, 10.0f, W - 2.0f, (H - 2.0f) - band - 20.0f});
}

juce::Font ZDAlertWindowLookAndFeel::getAlertWindowTitleFont() { return juce::Font (scaledf (16)); }
juce::Font ZDAlertWindowLookAndFeel::getAlertWindowMessageFont() { return juce::Font (scaledf (14)); }
juce::Font ZDAlertWindowLookAndFeel::getAlertWindowFont() { return juce::Font (scaledf (14)); }

void ZDAlertWindowLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                                double progress, const juce::String& text)
{
    // A square bar takes the base look's circular form.
    if (width == height)
        LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, text);
    else
        drawBar (g, width, height, progress, text);
}

void ZDAlertWindowLookAndFeel::drawBar (juce::Graphics& g, int width, int height, double progress,
                                        const juce::String& text)
{
    // JUCE refuses an empty image, and there is nothing to see anyway.
    if (width <= 0 || height <= 0)
        return;

    const juce::Rectangle<float> whole (0.0f, 0.0f, (float)width, (float)height);
    const float corner = (float)height * 0.5f;
    g.setColour (juce::Colour (trackColour));
    g.fillRoundedRectangle (whole, corner);

    // A known fraction fills from the left. For example, width 200 at 0.25 gives a fill 50 wide,
    // clipped to the track's rounded shape so a short fill keeps the track's ends.
    if (progress >= 0.0 && progress <= 1.0)
    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path shape;
        shape.addRoundedRectangle (whole, corner);
        g.reduceClipRegion (shape);
        g.setColour (juce::Colour (fillColour));
        g.fillRoundedRectangle (0.0f, 0.0f, (float)(width * progress), (float)height, corner);
    }
    else
    {
        // Stripes repeat every twice the height and shift one pixel every 15 ms. For example,
        // height 10 gives a period of 20 and a cycle of 300 ms. Starting at -offset moves them
        // left as the counter grows.
        const int stripe = 2 * height;
        const int offset = (int)((juce::Time::getMillisecondCounter() / 15) % (juce::uint32)stripe);
        juce::Path stripes;
        for (float x = (float)-offset; x < (float)(width + stripe); x += (float)stripe)
            stripes.addQuadrilateral (x, 0.0f, x + (float)stripe * 0.5f, 0.0f, x, (float)height,
                                      x - (float)stripe * 0.5f, (float)height);

        // The rounded fill is first drawn into a cleared image and used as a tiled fill at 0.85
        // opacity, so the slanted stripes show only inside the rounded track shape.
        juce::Image fill (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics ig (fill);
            ig.setColour (juce::Colour (fillColour));
            ig.fillRoundedRectangle (whole, corner);
        }
        juce::Graphics::ScopedSaveState state (g);
        g.setTiledImageFill (fill, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    if (text.isNotEmpty())
    {
        // The text colour is chosen to contrast with both the track and the fill, since it can sit
        // on either.
        g.setColour (juce::Colour::contrasting (juce::Colour (trackColour), juce::Colour (fillColour)));
        g.setFont (g.getCurrentFont().withHeight ((float)height * 0.8f));
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}
