/*
 * Paints popup menus on a flat dark ground. Each item is painted in one pass: a separator is a
 * single faint line; any other item gets an optional highlight bar, an icon or tick in a square
 * column at the left and an optional submenu arrow at the right, then its label and shortcut in
 * the width left between them. The label font is this look's small font, shrunk to the row height
 * when it is taller.
 */
#include "widgets/PopupMenuLookAndFeel.h"

#include "constants/ConstVar.h"

namespace
{
// Packed ARGB values, each turned into a juce::Colour where it is drawn.
constexpr juce::uint32 menuGround = 0xff232120, menuHighlight = 0xffe4b262, shortcutColour = 0xffff0000;
} // namespace

PopupMenuLookAndFeel::PopupMenuLookAndFeel() = default;
PopupMenuLookAndFeel::~PopupMenuLookAndFeel() = default;

void PopupMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (juce::Colour (menuGround));
}

// Gold highlight with dark text, half alpha when inactive, a thin separator
// line, red shortcut text; fonts, colours and the tick come from the look.
void PopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (isSeparator)
    {
        // A negative height is clamped to zero. For h = 9, t = 4 and the line is one pixel high at
        // y + 4, inset one pixel at each side.
        const int hh = juce::jmax (0, h);
        const int t = juce::jmin (hh, juce::roundToInt (hh * 0.5 - 0.5));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8)0x4c));
        g.fillRect (x + 1, y + t, juce::jmax (0, w - 2), juce::jmin (1, hh - t));
        return;
    }

    // An item's own colour, when given, replaces the look's text colour.
    const auto base = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    // An inactive item is never lit, even when highlighted: it gets no bar and is drawn dimmed.
    const bool lit = isHighlighted && isActive;
    const auto dimmed = base.withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    if (lit)
    {
        g.setColour (juce::Colour (menuHighlight));
        g.fillRect (area);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (dimmed);
    }

    auto font = getPopupMenuFont();
    // Shrinks the font to the row height, so a short row still fits its text.
    if (font.getHeight() > (float)h)
        font.setHeight ((float)h);
    g.setFont (font);

    // The icon column is a square of the row's smaller side: a 120 x 20 row gets a 20-pixel
    // column, and its text starts at x + 20.
    const int side = juce::jmin (w, h);
    const juce::Rectangle<float> iconArea ((float)x, (float)y, (float)side, (float)h);
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        // Inset on every side, so the tick stays inside its row and clear of
        // the text that starts right after the icon column.
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (
                              iconArea.reduced (iconArea.getWidth() * 0.25f, iconArea.getHeight() * 0.2f), true));
    }

    int r = w - side;
    if (hasSubMenu)
    {
        // The arrow is sized from the look's font before shrinking, and its width is capped at the
        // width left for text. It is stroked in whatever colour is already set: the highlighted
        // text colour when lit, or the dimmed colour.
        const float a = 0.6f * getPopupMenuFont().getAscent();
        const int aw = juce::jmin ((int)a, r);
        const auto ax = (float)(0.9 * (x + w - aw));
        const auto cy = (float)(y + h / 2);
        juce::Path arrow;
        arrow.startNewSubPath (ax, cy - a * 0.5f);
        arrow.lineTo (ax + 0.6f * a, cy);
        arrow.lineTo (ax, cy + a * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
        r -= aw;
    }
    // Leaves a gap of up to 3 pixels without going negative: r = 2 becomes 0.
    r -= juce::jmin (3, r);

    // Lit text uses the ground colour on the highlight bar, so the highlighted text colour set
    // above reaches only the arrow.
    g.setColour (lit ? juce::Colour (menuGround) : dimmed);
    const juce::Rectangle<int> textArea (x + side, y, r, h);
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.setColour (juce::Colour (shortcutColour));
        // The shortcut is drawn into the same area as the label, left-justified, in a slightly
        // narrowed font.
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredLeft, true);
    }
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont() { return juce::Font (scaledf (10)); }
