/*
 * Draws the title bars of secondary windows, lays out their one button and supplies the matching
 * part of the gold frame for window contents. strokeFrameSides strokes three sides of a rectangle,
 * open at the bottom for the title bar and open at the top for the content below it, so the two
 * strokes join into one outline.
 */
#include "widgets/DocumentWindowLook.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
// Three sides of the window's gold frame: the top's open side is the edge
// `openY` lies on.
void strokeFrameSides (juce::Graphics& g, int width, int height, bool openAtTop)
{
    const auto w = (float)width, h = (float)height;
    // A title bar 30 high has openAtTop false, so the path runs (0,30), (0,0), (w,0), (w,30).
    const float openY = openAtTop ? 0.0f : h, closedY = openAtTop ? h : 0.0f;
    juce::Path edges;
    edges.startNewSubPath (0.0f, openY);
    edges.lineTo (0.0f, closedY);
    edges.lineTo (w, closedY);
    edges.lineTo (w, openY);
    g.setColour (juce::Colour (0xffd9b776));
    g.strokePath (edges, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

void paintFrameBelowTitleBar (juce::Graphics& g, int width, int height) { strokeFrameSides (g, width, height, true); }

DocumentWindowLook::~DocumentWindowLook() = default;

void DocumentWindowLook::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int,
                                                     int, const juce::Image*, bool)
{
    strokeFrameSides (g, w, h, false);

    g.setColour (juce::Colours::white);
    const juce::Font font (scaledf (16));
    g.setFont (font);
    g.drawText (window.getName(), 10, 0, w - 40, h, juce::Justification::left, true);
}

juce::Button* DocumentWindowLook::createDocumentWindowButton (int buttonType)
{
    // Null for the other button types means DocumentWindow shows no minimise or maximise button.
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;
    auto* button = new juce::ImageButton();
    setButtonImages (*button, "close");
    return button;
}

void DocumentWindowLook::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int, int titleBarW,
                                                        int titleBarH, juce::Button*, juce::Button*,
                                                        juce::Button* closeButton, bool)
{
    if (closeButton == nullptr)
        return;
    // With titleBarH 30 and rate 1, d = min(30, 24) = 24: a 24 px button at y = 3, its left edge
    // one bar-height in from the bar's right end.
    const int d = juce::jmin ((int)(30.0f * ConstVar::getInstance()->rate), titleBarH - 6);
    closeButton->setBounds (titleBarX + titleBarW - titleBarH, (titleBarH - d) / 2, d, d);
}

ButtonLookAndFeel::~ButtonLookAndFeel() = default;

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    const juce::Font font (scaledf (12));
    return font;
}
