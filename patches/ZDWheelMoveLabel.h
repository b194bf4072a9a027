#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The patch bar's tempo field: every wheel event over it steps the current
// patch's tempo by one (up for a positive vertical delta, down otherwise,
// whatever the size) and hands it to storeTempo, which stores it, sends it
// and tells the views. The event goes no further.
class ZDWheelMoveLabel : public juce::Label
{
public:
    // storeTempo: takes a tempo and returns the one stored.
    explicit ZDWheelMoveLabel (std::function<int (int)> storeTempo);
    ~ZDWheelMoveLabel() override;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;

    // One step from the shown tempo; returns the tempo stored.
    int step (bool up);

private:
    std::function<int (int)> storeTempo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDWheelMoveLabel)
};
