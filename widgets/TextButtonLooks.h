#pragma once

#include "widgets/PaletteLookAndFeel.h"
#include "widgets/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Text buttons drawn as the skin's drop-list button (its normal, hovering or
// pressed picture, a light down-arrow at the right, light text) and tick
// boxes drawn as the "selected" or "select" picture.
class TextButtonLook : public PaletteLookAndFeel
{
public:
    ~TextButtonLook() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isHighlighted, bool isDown) override;

private:
    ScaledPictures drawn{16}; // the pictures of every button drawn through it
};

// The twin used by the "All Select" toggles: a taller arrow, plain text over
// a wider box, and toggles laid out as a tick picture at the origin with the
// text beside it.
class SelectIRFileTextButtonLook : public PaletteLookAndFeel
{
public:
    SelectIRFileTextButtonLook();
    ~SelectIRFileTextButtonLook() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isHighlighted, bool isDown) override;

private:
    int fontHeight = 12;
    ScaledPictures drawn{16}; // the pictures of every button drawn through it
};

// The arrow corners of the drop-list button, in button pixels, for tests and
// the two looks.
juce::Path dropListArrow (int width, int height);
juce::Path selectIRFileArrow (int width, int height);
