#include "chain/ZDLevelMeter.h"

#include "chain/LevelMeterStrip.h"
#include "chain/model/LevelMeterFrames.h"

ZDLevelMeter::ZDLevelMeter() { startTimer (repaintIntervalMs); }

ZDLevelMeter::~ZDLevelMeter() { stopTimer(); }

void ZDLevelMeter::paint (juce::Graphics& g)
{
    const auto strip = levelMeterStrip();
    if (!strip.isValid())
        return;
    const int frameHeight = (int)(strip.getHeight() * 0.0625);
    const int frame = LevelMeterFrames::frameFor (level);
    paintedFrame = frame;
    drawn.draw (g, strip, getLocalBounds(), {0, frame * frameHeight, strip.getWidth(), frameHeight});
}

void ZDLevelMeter::timerCallback()
{
    // Only a changed frame is worth a paint: an idle editor costs nothing.
    if (isShowing() && LevelMeterFrames::frameFor (level) != paintedFrame)
        repaint();
}
