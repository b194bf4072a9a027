/*
 * Checks the level meter's picture strip and the frame a meter paints for a reported value.
 * frameShown paints the meter into a transparent image and matches it pixel for pixel against each
 * 16-pixel-high band of the strip. litSegmentsOf counts the lit runs along a band's middle row.
 * The strip test shows that count rising frame by frame, and the value table maps reported numbers
 * through LevelMeterFrames::levelFor to the frame that is painted.
 */
#include "chain/LevelMeterStrip.h"
#include "chain/ZDLevelMeter.h"
#include "chain/model/LevelMeterFrames.h"
#include "widgets/WidgetFixtures.h"

namespace
{
// Height of one frame band in the strip; 256 / 16 gives the 16 bands the strip test expects.
constexpr int frameHeight = 16;

bool sameFrame (const juce::Image& painted, const juce::Image& strip, int frame)
{
    // Frame f occupies rows f*16 to f*16+15, so frame 3 starts at row 48. The painted image must
    // be no taller than one band, or rows of the next frame get compared too.
    const int top = frame * frameHeight;
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            if (painted.getPixelAt (x, y) != strip.getPixelAt (x, top + y))
                return false;
    return true;
}

// The frame a painted meter (at the strip's own size) shows, or -1.
int frameShown (ZDLevelMeter& meter)
{
    const auto strip = levelMeterStrip();
    juce::Image painted (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
    {
        juce::Graphics g (painted);
        meter.paintEntireComponent (g, true);
    }
    // Compare with the strip drawn over the same transparent ground.
    juce::Image frames (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    {
        juce::Graphics g (frames);
        g.drawImageAt (strip, 0, 0);
    }
    // The first matching band wins; -1 means the painting matches no frame at all.
    for (int f = 0; f < LevelMeterFrames::numFrames; ++f)
        if (sameFrame (painted, frames, f))
            return f;
    return -1;
}

// Lit segments of a frame: saturated pixels along the frame's middle row,
// counted as runs.
int litSegmentsOf (const juce::Image& strip, int frame, juce::Colour* lastLit = nullptr)
{
    int runs = 0;
    bool inRun = false;
    // Middle row of the band: for frame 8 this is 8*16+8 = 136.
    const int y = frame * frameHeight + frameHeight / 2;
    for (int x = 0; x < strip.getWidth(); ++x)
    {
        const auto pixel = strip.getPixelAt (x, y);
        // Only pixels above half in both saturation and brightness count, so dark or grey unlit
        // segments are skipped; a new run starts at each unlit-to-lit step.
        const bool lit = pixel.getSaturation() > 0.5f && pixel.getBrightness() > 0.5f;
        if (lit && !inRun)
            ++runs;
        if (lit && lastLit != nullptr)
            *lastLit = pixel;
        inRun = lit;
    }
    return runs;
}
} // namespace

TEST (LevelMeter, TheStripHasSixteenFramesLightingFromTheLeft)
{
    const auto strip = levelMeterStrip();
    // 198 by 256 is 16 bands of 198 by 16, the size the meter is given below.
    ASSERT_EQ (strip.getWidth(), 198);
    ASSERT_EQ (strip.getHeight(), 256);
    EXPECT_EQ (litSegmentsOf (strip, 0), 0);
    int previous = 0;
    for (int f = 1; f < LevelMeterFrames::numFrames; ++f)
    {
        const int lit = litSegmentsOf (strip, f);
        EXPECT_GT (lit, previous) << f;
        previous = lit;
    }
    juce::Colour last14, last15;
    litSegmentsOf (strip, 14, &last14);
    litSegmentsOf (strip, 15, &last15);
    EXPECT_GT (last15.getRed(), 200); // red only when all is lit
    EXPECT_LT (last15.getGreen(), 100);
    // Frame 14 still ends in a green segment, so the red end appears only in frame 15.
    EXPECT_GT (last14.getGreen(), 150);
}

TEST (LevelMeter, ReportedValuesPaintTheirFrame)
{
    ZDLevelMeter meter;
    meter.setSize (198, 16);
    // Values up to 3, and negative ones, show frame 0; 4 already lights frame 1; 100 and above
    // stay at frame 15.
    const struct
    {
        int value, frame;
    } rows[] = {{0, 0}, {3, 0}, {4, 1}, {30, 4}, {50, 8}, {100, 15}, {150, 15}, {-20, 0}};
    for (const auto& row : rows)
    {
        meter.setLevel (LevelMeterFrames::levelFor (row.value));
        EXPECT_EQ (frameShown (meter), row.frame) << row.value;
    }
}
