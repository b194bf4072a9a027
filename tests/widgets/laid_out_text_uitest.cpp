/*
 * Compares LaidOutText with JUCE's own drawText, pixel for pixel. Both go through textPainted with
 * the same grey picture, display scale, colour and font, so only the text routine differs. One
 * LaidOutText object is carried through a list of steps that each change one input, so every step
 * also tests what the object kept from the step before.
 */
#include "widgets/LaidOutText.h"

#include "support/TestSupport.h"

#include <functional>

namespace
{
// What `draw` paints on a grey ground, through a context scaled as a window
// on a display of that scale is.
juce::Image textPainted (float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, 200, 60, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff303030));
    // The ground is filled before the scale is added, so it covers the whole picture at every
    // scale.
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // A single differing pixel fails, so antialiased edges must match exactly as well.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

struct TextStep
{
    const char* what;
    juce::String text;
    juce::Rectangle<int> area;
    juce::Justification justification;
    float fontHeight;
    float scale;
};
} // namespace

// One object draws a row's text paint after paint: every step draws what
// JUCE's drawText draws, so a change since the step before is laid out anew.
TEST (LaidOutTextTest, DrawsWhatDrawTextDrawsAsTheTextFontAreaAndScaleChange)
{
    const auto left = juce::Justification::centredLeft;
    const TextStep steps[] = {
        {"first", "Patch 12", {8, 0, 120, 20}, left, 10.0f, 1.0f},
        {"the same again", "Patch 12", {8, 0, 120, 20}, left, 10.0f, 1.0f},
        {"another text", "Clean Lead", {8, 0, 120, 20}, left, 10.0f, 1.0f},
        {"moved", "Clean Lead", {30, 12, 120, 20}, left, 10.0f, 1.0f},
        {"narrowed: cut short", "Clean Lead", {30, 12, 28, 20}, left, 10.0f, 1.0f},
        {"centred", "Clean Lead", {30, 12, 120, 20}, juce::Justification::centred, 10.0f, 1.0f},
        {"larger font", "Clean Lead", {30, 12, 120, 20}, juce::Justification::centred, 14.0f, 1.0f},
        {"display scale", "Clean Lead", {30, 12, 120, 20}, juce::Justification::centred, 14.0f, 1.5f},
        {"outside the picture", "Clean Lead", {300, 12, 120, 20}, left, 14.0f, 1.0f},
        {"empty", "", {8, 0, 120, 20}, left, 10.0f, 1.0f},
        {"back again", "Patch 12", {8, 0, 120, 20}, left, 10.0f, 1.0f},
    };
    // The object is made once, outside the loop, so each draw follows the previous step's draw on
    // the same object. The last step returns to the first step's inputs after all the others.
    LaidOutText laidOut;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto prepare = [&step] (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xffe8e0d0));
            g.setFont (juce::Font (step.fontHeight));
        };
        const auto byJuce = textPainted (step.scale,
                                         [&] (juce::Graphics& g)
                                         {
                                             prepare (g);
                                             // The final false turns off ellipses, so a text too
                                             // wide for its area, as in the narrowed step, is cut
                                             // short rather than ended with dots.
                                             g.drawText (step.text, step.area, step.justification, false);
                                         });
        const auto byRow = textPainted (step.scale,
                                        [&] (juce::Graphics& g)
                                        {
                                            prepare (g);
                                            laidOut.draw (g, step.text, step.area, step.justification);
                                        });
        EXPECT_TRUE (samePixels (byJuce, byRow));
    }
}
