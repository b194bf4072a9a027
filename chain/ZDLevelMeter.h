#pragma once

#include "chain/model/LevelMeterFrames.h"
#include "widgets/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One of the chain view's four small level meters: draws the frame of the
// meter strip that its level selects. A level that selects another frame
// than the one painted starts a 50 ms timer, which repaints until the
// painted frame catches up, so the meter paints at most 20 times a second
// and an idle one wakes nothing. The owner sets the level on the message
// thread.
class ZDLevelMeter : public juce::Component, private juce::Timer
{
public:
    static constexpr int repaintIntervalMs = 50;

    ZDLevelMeter();
    ~ZDLevelMeter() override;

    void paint (juce::Graphics&) override;

    // 0 (nothing lit) to 1 (all lit); above 1 shows the last frame.
    float getLevel() const noexcept { return level; }
    void setLevel (float l);

private:
    float level = 0.0f;
    void timerCallback() override;

    int paintedFrame = -1;
    // Every frame of the strip stays at hand once drawn: the level moves on
    // every beat.
    ScaledPictures drawn{LevelMeterFrames::numFrames};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDLevelMeter)
};
