#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Draws pictures stored at another size than the one they are drawn at.
// JUCE's software renderer resamples such a picture on every paint; this
// keeps it resampled to the size it is drawn at in physical pixels (the
// graphics context's scale included) and draws that copy unscaled, which is
// a plain copy of pixels. The copy is made by the same renderer at its
// default quality, so it looks as the picture drawn directly does, and made
// again when the picture, the part drawn, the size or the scale changes.
//
// A holder keeps the copies of the last few pictures it drew. A picture
// drawn at the same size by several holders has one copy between them,
// freed when no holder keeps it. Message thread only; a picture is taken
// not to change its pixels while it is drawn from (the skin's never do).
class ScaledPictures
{
public:
    explicit ScaledPictures (int kept = 4);
    ~ScaledPictures();

    // What g.drawImage (picture, target.x, target.y, target.w, target.h,
    // area.x, area.y, area.w, area.h) draws: `area` of the picture
    // stretched over `target`.
    void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> target, juce::Rectangle<int> area);
    // The whole picture stretched over `target`.
    void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> target);
    // What g.drawImage (picture, target, placement) draws.
    void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> target,
               juce::RectanglePlacement placement);

    // The copies alive over all holders, and their pixels in bytes.
    static int copiesAlive();
    static size_t bytesAlive();

    struct Copy;

private:
    void drawPart (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> target,
                   juce::Rectangle<int> area);

    int kept;
    std::vector<std::shared_ptr<Copy>> held; // the most recently drawn first
};
