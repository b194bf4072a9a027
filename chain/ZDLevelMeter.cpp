/*
 * Draws the strip frame that the current level selects and keeps the repaint timer alive only
 * while that frame differs from the last one painted. paint records the frame it drew, and
 * setLevel and timerCallback both compare against it.
 */
#include "chain/ZDLevelMeter.h"

#include "chain/LevelMeterStrip.h"
#include "chain/model/LevelMeterFrames.h"

ZDLevelMeter::ZDLevelMeter() = default;

ZDLevelMeter::~ZDLevelMeter() { stopTimer(); }

void ZDLevelMeter::paint (juce::Graphics& g)
{
    const auto strip = levelMeterStrip();
    if (!strip.isValid())
        return;
    // Frames sit stacked in the strip, each a sixteenth of its height. A 320-pixel strip gives
    // 20-pixel frames, so frame 3 is read from y 60.
    const int frameHeight = (int)(strip.getHeight() * 0.0625);
    const int frame = LevelMeterFrames::frameFor (level);
    paintedFrame = frame;
    drawn.draw (g, strip, getLocalBounds(), {0, frame * frameHeight, strip.getWidth(), frameHeight});
}

void ZDLevelMeter::setLevel (float l)
{
    level = l;
    // A running timer already catches up on its next tick, so only an idle meter whose frame is
    // stale starts one.
    if (!isTimerRunning() && LevelMeterFrames::frameFor (level) != paintedFrame)
        startTimer (repaintIntervalMs);
}

void ZDLevelMeter::timerCallback()
{
    // A hidden meter paints its frame when it is shown again.
    if (!isShowing() || LevelMeterFrames::frameFor (level) == paintedFrame)
        stopTimer();
    else
        repaint();
}
