#pragma once

#include "widgets/PaletteLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The title bar of every secondary window: a gold line along its left, top
// and right edges, the window's name in white at the left and one image
// close button at the right end. Minimise and maximise buttons are never made.
class DocumentWindowLook : public PaletteLookAndFeel
{
public:
    DocumentWindowLook() = default;
    ~DocumentWindowLook() override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocumentWindowLook)
};

// The rest of that gold frame, painted by a window's content: down both
// sides and along the bottom.
void paintFrameBelowTitleBar (juce::Graphics&, int width, int height);

// Sets only the font of text buttons: 12 x the UI scale.
class ButtonLookAndFeel : public PaletteLookAndFeel
{
public:
    ButtonLookAndFeel() = default;
    ~ButtonLookAndFeel() override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLookAndFeel)
};
