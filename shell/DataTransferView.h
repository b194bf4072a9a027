#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The waiting view of the lock screen and the factory-reset window: the unit
// and a computer joined by circuit lines, a row of chevrons running from one
// to the other every 500 ms, and an optional hint below. Its pictures are
// carried in the program.
class DataTransferView : public juce::Component, public juce::MultiTimer
{
public:
    static constexpr int frameIntervalMs = 500;
    static constexpr int numFrames = 5;

    explicit DataTransferView (bool showReturnHint);
    ~DataTransferView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    // The chevron frame and the hint shown now.
    juce::Image getShownFrame() const { return animation.getImage(); }
    juce::String getHintText() const { return hintLabel.getText(); }

    static juce::Image frame (int index);
    static juce::Image background();

private:
    juce::ImageComponent animation;
    juce::Label hintLabel;
    int frameIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataTransferView)
};
