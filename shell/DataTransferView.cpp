/*
 * Draws the built-in waiting picture and steps timer id 1 through five built-in chevron frames
 * every 500 ms. The timer runs from construction until destruction, and the hint text is set once,
 * at construction.
 */
#include "shell/DataTransferView.h"

#include "constants/ConstVar.h"
#include "widgets/DocumentWindowLook.h"

#include <BuiltInPictures.h>

juce::Image DataTransferView::frame (int index)
{
    static const char* const names[numFrames] = {"waiting_chevron_0_png", "waiting_chevron_1_png",
                                                 "waiting_chevron_2_png", "waiting_chevron_3_png",
                                                 "waiting_chevron_4_png"};
    int size = 0;
    // The index is clamped, so 7 gives frame 4 and -1 gives frame 0. A name that is not found
    // gives a null image.
    const auto* data = BuiltInPictures::getNamedResource (names[juce::jlimit (0, numFrames - 1, index)], size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

juce::Image DataTransferView::background()
{
    return juce::ImageCache::getFromMemory (BuiltInPictures::waiting_background_png,
                                            BuiltInPictures::waiting_background_pngSize);
}

DataTransferView::DataTransferView (bool showReturnHint)
{
    addAndMakeVisible (animation);
    hintLabel.setFont (juce::Font (scaledf (15)));
    hintLabel.setJustificationType (juce::Justification::centred);
    hintLabel.setEditable (false, false);
    hintLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (hintLabel);
    if (showReturnHint)
        hintLabel.setText (TRANS ("Click X button to return to main menu"), juce::dontSendNotification);
    // Timer id 1 is the only timer, and the destructor stops that same id.
    startTimer (1, frameIntervalMs);
}

DataTransferView::~DataTransferView() { stopTimer (1); }

void DataTransferView::resized()
{
    animation.setBounds (scaled (360), scaled (90), scaled (65), scaled (15));
    hintLabel.setBounds (scaled (250), scaled (210), scaled (280), scaled (20));
}

void DataTransferView::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    paintFrameBelowTitleBar (g, getWidth(), getHeight());
    // Inset 2 pixels on the left and right, which leaves that much of what paintFrameBelowTitleBar
    // drew.
    g.drawImage (background(), juce::Rectangle<float> (2.0f, 0.0f, w - 4.0f, h),
                 juce::RectanglePlacement::stretchToFit);
}

void DataTransferView::timerCallback (int)
{
    // Six ticks make a cycle. Ticks 1 to 5 show frames 0 to 4; the sixth keeps frame 4 and resets
    // the index. So frame 4 stays for 1 s, and a full cycle takes 3 s.
    const int n = frameIndex++;
    if (n < numFrames)
    {
        auto picture = frame (n);
        // The image is set only when it differs from the one shown.
        if (animation.getImage() != picture)
            animation.setImage (picture);
    }
    else
    {
        frameIndex = 0;
    }
}
