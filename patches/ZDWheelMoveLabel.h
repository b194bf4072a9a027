#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The patch bar's tempo field: every wheel event over it steps the current
// patch's tempo by one (up for a positive vertical delta, down otherwise,
// whatever the size), stores it, sends it and tells the views. The event
// goes no further.
class ZDWheelMoveLabel : public juce::Label
{
public:
    ZDWheelMoveLabel() = default;
    ~ZDWheelMoveLabel() override;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;

    // One step from the shown tempo; returns the tempo stored.
    int step (bool up);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDWheelMoveLabel)
};
