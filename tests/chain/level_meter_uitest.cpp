#include "chain/LevelMeterStrip.h"
#include "chain/ZDLevelMeter.h"
#include "chain/model/LevelMeterFrames.h"
#include "widgets/WidgetFixtures.h"

namespace
{
bool sameFrame (const juce::Image& painted, const juce::Image& strip, int frame)
{
    const int top = frame * LevelMeterStripArt::frameHeight;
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
    for (int f = 0; f < LevelMeterStripArt::numFrames; ++f)
        if (sameFrame (painted, frames, f))
            return f;
    return -1;
}

int litSegmentsOf (const juce::Image& strip, int frame)
{
    int lit = 0;
    const int y = frame * LevelMeterStripArt::frameHeight + LevelMeterStripArt::frameHeight / 2;
    for (int s = 0; s < LevelMeterStripArt::numSegments; ++s)
        lit += strip.getPixelAt (s * 9 + 4, y).getSaturation() > 0.4f ? 1 : 0;
    return lit;
}
} // namespace

TEST (LevelMeter, TheStripHasSixteenFramesLightingFromTheLeft)
{
    const auto strip = levelMeterStrip();
    ASSERT_EQ (strip.getWidth(), 198);
    ASSERT_EQ (strip.getHeight(), 256);
    EXPECT_TRUE (strip.hasAlphaChannel());
    int previous = -1;
    for (int f = 0; f < 16; ++f)
    {
        const int lit = litSegmentsOf (strip, f);
        EXPECT_EQ (lit, LevelMeterStripArt::litSegments (f)) << f;
        EXPECT_GT (lit, previous) << f;
        previous = lit;
    }
    EXPECT_EQ (litSegmentsOf (strip, 0), 0);
    EXPECT_EQ (litSegmentsOf (strip, 15), LevelMeterStripArt::numSegments);
    const auto last = [&strip] (int f) { return strip.getPixelAt (21 * 9 + 4, f * 16 + 8); };
    EXPECT_GT (last (15).getRed(), 200);
    EXPECT_LT (last (15).getGreen(), 100);
    EXPECT_LT (last (14).getSaturation(), 0.4f); // red only when all is lit
}

TEST (LevelMeter, ReportedValuesPaintTheirFrame)
{
    ZDLevelMeter meter;
    meter.setSize (198, 16);
    const struct
    {
        int value, frame;
    } rows[] = {{0, 0}, {3, 0}, {4, 1}, {30, 4}, {50, 8}, {100, 15}, {150, 15}, {-20, 0}};
    for (const auto& row : rows)
    {
        meter.level = LevelMeterFrames::levelFor (row.value);
        EXPECT_EQ (frameShown (meter), row.frame) << row.value;
    }
}
