/*
 * Draws each picture of the editor's skin into an image, picking a painter from the picture's
 * source text of the form "family:args". The public paintPicture makes one ARGB image per picture
 * and, for each filmstrip frame, scales and shifts the graphics so every painter draws in design
 * units of one frame, clipped to it. The painters share a palette, a table of category hues,
 * symbols and bodies, a set of symbols on a 24-unit grid and a hash of names that picks stable
 * details, so a name always gives the same picture. Painter::text draws nothing without the
 * interface face, and words switch to the Chinese table for pictures marked chinese. contactSheet
 * lays finished images on a grid for review.
 */
#include "SkinArt.h"

#include "constants/SupportLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace skin
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Rectangle;
using juce::String;

// The code's own colours, and the pictures' ground tones between them.
namespace palette
{
// All opaque ARGB values; painters fade them with withAlpha where they need transparency.
const Colour window (0xff5a4e37);
const Colour panel (0xff292724);
const Colour panelDark (0xff232120);
const Colour deep (0xff151413);
const Colour field (0xff1e1d1b);
const Colour field2 (0xff181817);
// gold and brightGold mark lit, selected, pressed and primary states throughout, while muted and
// line carry the dim ones.
const Colour gold (0xffd9b776);
const Colour brightGold (0xffe4b262);
const Colour muted (0xff96897d);
const Colour line (0xff554b3b);
const Colour line2 (0xff42403d);
const Colour text (0xffffffff);
const Colour text2 (0xffd3d3d3);
const Colour warning (0xffe04949);
// The cyan of the unit's screen, of the "screen" ground and of fills whose args start with "cyan".
const Colour signal (0xff26dfdd);
} // namespace palette

// One hue and one symbol per module category, used alike on every picture
// of the category.
struct CategoryLook
{
    // Matched exactly, case included, against the picture's "category" variable.
    const char* name;
    // Values in 0..1, passed straight to Colour::fromHSL, where hue 0 is red.
    float hue, saturation, lightness;
    // An id understood by symbolFor.
    const char* symbol;
    // paintModule draws pedal, wah, amp, cab and ir bodies; any other value, rack here, falls
    // through to its rack unit.
    const char* body; // module picture template
};

// Order matters: drawComputer takes entries 1, 3, 5, 7, 9 and 11 (FREQ, DRV, PRE AMP, IR, MOD,
// RVB) for the tiny chain on its screen.
const CategoryLook categoryLooks[] = {
    {"DYN", 0.13f, 0.62f, 0.56f, "dyn", "pedal"},     {"FREQ", 0.30f, 0.50f, 0.52f, "freq", "pedal"},
    {"WAH", 0.21f, 0.55f, 0.52f, "wah", "wah"},       {"DRV", 0.07f, 0.68f, 0.56f, "drv", "pedal"},
    {"AMP", 0.00f, 0.58f, 0.54f, "amp", "amp"},       {"PRE AMP", 0.93f, 0.48f, 0.60f, "tube", "amp"},
    {"CAB", 0.07f, 0.34f, 0.42f, "cab", "cab"},       {"IR", 0.78f, 0.45f, 0.62f, "ir", "ir"},
    {"EQ", 0.47f, 0.52f, 0.48f, "eq", "rack"},        {"MOD", 0.61f, 0.55f, 0.60f, "mod", "pedal"},
    {"DLY", 0.54f, 0.60f, 0.55f, "dly", "pedal"},     {"RVB", 0.70f, 0.45f, 0.64f, "rvb", "pedal"},
    {"FX SND", 0.57f, 0.22f, 0.62f, "send", "rack"},  {"FX RTN", 0.57f, 0.22f, 0.52f, "return", "rack"},
    {"FX LOOP", 0.57f, 0.28f, 0.44f, "loop", "rack"}, {"VOL", 0.10f, 0.06f, 0.72f, "vol", "pedal"},
};

// Linear search by exact name. An unknown or empty name gets a grey look, saturation 0 and
// lightness 0.55, with the none symbol and a pedal body, so every picture still draws.
const CategoryLook& categoryLook (const String& name)
{
    for (const auto& look : categoryLooks)
        if (name == juce::String (look.name))
            return look;
    // A function-local static, so the returned reference stays valid for the program's life like
    // the table entries.
    static const CategoryLook unknown{"", 0.0f, 0.0f, 0.55f, "none", "pedal"};
    return unknown;
}

// Full alpha; callers fade it where needed.
Colour hueOf (const CategoryLook& look) { return Colour::fromHSL (look.hue, look.saturation, look.lightness, 1.0f); }

// The band colours the global EQ page draws its curves in.
const juce::uint32 bandColours[8] = {0xffd63f3f, 0xffd6783e, 0xffa4d63e, 0xff3ed657,
                                     0xff3ed6ca, 0xff3e57d6, 0xff943ed6, 0xffd640d6};

// A stable number from a text, for per-name details.
// A cabinet shows as many speakers as its name says ("4x12": four), else
// two or four by the name's hash.
int speakerCount (const String& name, juce::uint32 seed)
{
    // Takes the text before the first 'x': "4x12" gives "4", so four speakers, clamped to 1..8.
    const auto count = name.upToFirstOccurrenceOf ("x", false, false);
    // containsChar is needed because upToFirstOccurrenceOf returns the whole name when it holds no
    // 'x', and a name made only of digits would otherwise pass.
    if (count.isNotEmpty() && count.containsOnly ("0123456789") && name.containsChar ('x'))
        return juce::jlimit (1, 8, count.getIntValue());
    // Otherwise the lowest bit of the hash picks four or two, so a name always draws the same
    // count.
    return (seed % 2) ? 4 : 2;
}

// FNV-1a over the string's characters: each code point is XORed in and the result multiplied by
// the 32-bit FNV prime, wrapping modulo 2^32. The offset basis makes an empty text hash to that
// constant.
juce::uint32 hashOf (const String& text)
{
    juce::uint32 h = 2166136261u;
    for (auto c : text)
        h = (h ^ (juce::uint32)c) * 16777619u;
    return h;
}

// Words in Chinese for the twins.
const std::map<String, String>& chineseWords()
{
    // Built once on first use. Keys are exact English texts, so a text that differs in case or
    // spacing finds nothing and stays English.
    static const std::map<String, String> words = {
        {"Update", juce::CharPointer_UTF8 ("\xe5\x8d\x87\xe7\xba\xa7")},
        {"How to connect", juce::CharPointer_UTF8 ("\xe5\xa6\x82\xe4\xbd\x95\xe8\xbf\x9e\xe6\x8e\xa5")},
        {"OK", juce::CharPointer_UTF8 ("\xe7\xa1\xae\xe5\xae\x9a")},
        {"Reset", juce::CharPointer_UTF8 ("\xe9\x87\x8d\xe7\xbd\xae")},
        {"Import IR", juce::CharPointer_UTF8 ("\xe5\xaf\xbc\xe5\x85\xa5 IR")},
        {"Cancel", juce::CharPointer_UTF8 ("\xe5\x8f\x96\xe6\xb6\x88")},
        {"Import", juce::CharPointer_UTF8 ("\xe5\xaf\xbc\xe5\x85\xa5")},
        {"Save", juce::CharPointer_UTF8 ("\xe4\xbf\x9d\xe5\xad\x98")},
        {"Load", juce::CharPointer_UTF8 ("\xe5\x8a\xa0\xe8\xbd\xbd")},
        {"Know more", juce::CharPointer_UTF8 ("\xe4\xba\x86\xe8\xa7\xa3\xe6\x9b\xb4\xe5\xa4\x9a")},
        {"User manual", juce::CharPointer_UTF8 ("\xe7\x94\xa8\xe6\x88\xb7\xe6\x89\x8b\xe5\x86\x8c")},
        {"Firmware", juce::CharPointer_UTF8 ("\xe5\x9b\xba\xe4\xbb\xb6")},
        {"Software", juce::CharPointer_UTF8 ("\xe8\xbd\xaf\xe4\xbb\xb6")},
        {"Copy", juce::CharPointer_UTF8 ("\xe5\xa4\x8d\xe5\x88\xb6")},
    };
    return words;
}

struct Painter
{
    // The graphics of the picture being drawn, already scaled and clipped to one frame by
    // paintPicture.
    Graphics& g;
    const Picture& picture;
    const ArtContext& context;
    // Design units of one frame, not pixels: the row's scale is already in the transform.
    float w, h; // design size

    // English unless the picture is marked chinese; then an explicit UTF-8 text wins, else the
    // shared table, else the English text unchanged.
    String words (const String& english, const char* chineseUtf8 = nullptr) const
    {
        if (!picture.chinese)
            return english;
        if (chineseUtf8 != nullptr)
            return juce::CharPointer_UTF8 (chineseUtf8);
        const auto& map = chineseWords();
        const auto found = map.find (english);
        return found != map.end() ? found->second : english;
    }

    // Falls back to JUCE's default font of that height. text never gets here without the face, but
    // the main ground's mark draws through this directly and so uses the fallback there.
    juce::Font font (float height) const
    {
        if (context.face != nullptr)
            return juce::Font (context.face).withHeight (height);
        return juce::Font (height);
    }

    // Draws nothing without the face, so pictures still render their shapes. drawFittedText keeps
    // one line and may squeeze it to 0.7 of its width before cutting it short.
    void text (const String& s, Rectangle<float> r, float height, Colour c,
               juce::Justification j = juce::Justification::centred) const
    {
        if (context.face == nullptr)
            return;
        g.setColour (c);
        g.setFont (font (height));
        g.drawFittedText (s, r.toNearestInt(), j, 1, 0.7f);
    }
};

// ---------------------------------------------------------------- symbols
// Drawn on a 24-unit grid; stroked 2 units wide with round caps unless filled.
struct Symbol
{
    Path path;
    // Filled symbols are painted solid; all the others are stroked by drawSymbol.
    bool filled = false;
};

// Takes x, y pairs: the first pair starts the path and each further pair adds a line to it. The
// path is left open; a shape closes only by repeating its first point or by closeSubPath. The list
// must hold at least one pair.
Path polyline (std::initializer_list<float> xy)
{
    Path p;
    auto it = xy.begin();
    p.startNewSubPath (it[0], it[1]);
    // i + 1 < size stops before a last value that has no partner.
    for (size_t i = 2; i + 1 < xy.size(); i += 2)
        p.lineTo (it[i], it[i + 1]);
    return p;
}

// An unknown id returns an empty, unfilled path, so drawSymbol draws nothing for it.
Symbol symbolFor (const String& id)
{
    Symbol s;
    auto& p = s.path;
    if (id == "close")
    {
        // Two crossed diagonals from corner 6 to corner 18.
        p.addPath (polyline ({6, 6, 18, 18}));
        p.addPath (polyline ({18, 6, 6, 18}));
    }
    else if (id == "menu")
    {
        // Three bars 5 units apart across the grid.
        p.addPath (polyline ({5, 7, 19, 7}));
        p.addPath (polyline ({5, 12, 19, 12}));
        p.addPath (polyline ({5, 17, 19, 17}));
    }
    else if (id == "prev")
        p = polyline ({15, 5, 8, 12, 15, 19});
    else if (id == "next")
        p = polyline ({9, 5, 16, 12, 9, 19});
    else if (id == "up")
        p = polyline ({5, 15, 12, 8, 19, 15});
    else if (id == "down" || id == "drop")
        p = polyline ({5, 9, 12, 16, 19, 9});
    else if (id == "search")
    {
        // A circle of diameter 11 centred at 9.5, 9.5, with a handle running to 20, 20.
        p.addEllipse (4, 4, 11, 11);
        p.addPath (polyline ({13.5f, 13.5f, 20, 20}));
    }
    else if (id == "folder")
    {
        // Body and tab in one outline that returns to its start at 3, 7; the line at y 12 marks
        // the front flap.
        p = polyline ({3, 7, 3, 19, 21, 19, 21, 9, 11, 9, 9, 6, 3, 6, 3, 7});
        p.addPath (polyline ({3, 12, 21, 12}));
    }
    else if (id == "rename")
    {
        // A pencil whose outline returns to its tip at 5, 19; the short line marks the end of the
        // eraser.
        p = polyline ({5, 19, 5, 15, 15, 5, 19, 9, 9, 19, 5, 19});
        p.addPath (polyline ({12.5f, 7.5f, 16.5f, 11.5f}));
    }
    else if (id == "save")
    {
        // A disk outline with a cut corner, the shutter at the top and a label below.
        p = polyline ({4, 4, 17, 4, 20, 7, 20, 20, 4, 20, 4, 4});
        p.addPath (polyline ({8, 4, 8, 9, 15, 9, 15, 4}));
        p.addRoundedRectangle (8, 13, 8, 5, 1);
    }
    else if (id == "import")
    {
        // import and export share the tray at the bottom; only the arrow's direction differs.
        p = polyline ({12, 3, 12, 14});
        p.addPath (polyline ({7, 9, 12, 14, 17, 9}));
        p.addPath (polyline ({4, 15, 4, 20, 20, 20, 20, 15}));
    }
    else if (id == "export")
    {
        p = polyline ({12, 14, 12, 3});
        p.addPath (polyline ({7, 8, 12, 3, 17, 8}));
        p.addPath (polyline ({4, 15, 4, 20, 20, 20, 20, 15}));
    }
    else if (id == "template")
    {
        // Four 7-unit tiles, 2 units apart.
        p.addRoundedRectangle (4, 4, 7, 7, 1.5f);
        p.addRoundedRectangle (13, 4, 7, 7, 1.5f);
        p.addRoundedRectangle (4, 13, 7, 7, 1.5f);
        p.addRoundedRectangle (13, 13, 7, 7, 1.5f);
    }
    else if (id == "savetemplate")
    {
        // The fourth tile is replaced by a plus centred at 16.5, 16.5, the centre of that tile's
        // slot.
        p.addRoundedRectangle (4, 4, 7, 7, 1.5f);
        p.addRoundedRectangle (13, 4, 7, 7, 1.5f);
        p.addRoundedRectangle (4, 13, 7, 7, 1.5f);
        p.addPath (polyline ({16.5f, 13, 16.5f, 20}));
        p.addPath (polyline ({13, 16.5f, 20, 16.5f}));
    }
    else if (id == "gear")
    {
        // A hub of diameter 8 with eight spokes from radius 6.5 to 9.5 at 45-degree steps.
        p.addEllipse (8, 8, 8, 8);
        for (int i = 0; i < 8; ++i)
        {
            // x uses sine and y subtracts cosine, so angle 0 points straight up and angles grow
            // clockwise.
            const auto a = juce::MathConstants<float>::twoPi * (float)i / 8.0f;
            p.addPath (polyline ({12 + 6.5f * std::sin (a), 12 - 6.5f * std::cos (a), 12 + 9.5f * std::sin (a),
                                  12 - 9.5f * std::cos (a)}));
        }
    }
    else if (id == "play")
    {
        // The only filled symbols are play and pause.
        p.addTriangle (8, 5, 8, 19, 19, 12);
        s.filled = true;
    }
    else if (id == "pause")
    {
        p.addRoundedRectangle (6.5f, 5, 4, 14, 1);
        p.addRoundedRectangle (13.5f, 5, 4, 14, 1);
        s.filled = true;
    }
    else if (id == "node")
    {
        // A ring with a small dot at its centre.
        p.addEllipse (5, 5, 14, 14);
        p.addEllipse (10, 10, 4, 4);
    }
    else if (id == "level")
    {
        // A closed speaker outline, with two arcs for sound.
        p = polyline ({3, 9, 7, 9, 12, 5, 12, 19, 7, 15, 3, 15, 3, 9});
        // JUCE arc angles run clockwise from twelve o'clock, so 0.6 to 2.54 radians is an arc on
        // the right, facing away from the speaker.
        p.addCentredArc (12, 12, 4, 4, 0, 0.6f, 2.54f, true);
        p.addCentredArc (12, 12, 8, 8, 0, 0.6f, 2.54f, true);
    }
    // Category symbols.
    else if (id == "dyn")
    {
        // A curve rising from the bottom left, drawn over a pair of axes.
        p = polyline ({4, 20, 11, 13, 20, 9});
        p.addPath (polyline ({4, 4, 4, 20, 20, 20}));
    }
    else if (id == "freq")
    {
        // Two cubic halves form a bell peaking at 12, 5.
        p.startNewSubPath (3, 19);
        p.cubicTo (9, 19, 9, 5, 12, 5);
        p.cubicTo (15, 5, 15, 19, 21, 19);
    }
    else if (id == "wah")
    {
        // A base line with a rocker tilted up to the right and its pivot.
        p = polyline ({3, 18, 21, 18});
        p.addPath (polyline ({5, 18, 19, 8}));
        p.addEllipse (10, 11.5f, 4, 4);
    }
    else if (id == "drv")
    {
        // A bolt: a wave of any kind reads as modulation at icon size.
        p = polyline ({14, 3, 6, 13, 11.5f, 13, 9, 21, 18, 10, 12.5f, 10, 14, 3});
        // Closed so that the round-joined stroke meets itself at the top point instead of ending
        // in two caps.
        p.closeSubPath();
    }
    else if (id == "amp")
    {
        // An amp head with a top rule and three dots of controls.
        p.addRoundedRectangle (3, 6, 18, 12, 2);
        p.addPath (polyline ({7, 14, 7, 14.1f}));
        p.addPath (polyline ({12, 14, 12, 14.1f}));
        p.addPath (polyline ({17, 14, 17, 14.1f}));
        p.addPath (polyline ({5, 10, 19, 10}));
    }
    else if (id == "tube")
    {
        p = polyline ({7, 20, 7, 9});
        // Starts at angle minus half pi, which is 7, 9, the end of the line before, and sweeps
        // over the top to 17, 9; lineTo and closeSubPath then finish the right side and the base.
        p.addCentredArc (12, 9, 5, 5, 0, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi,
                         false);
        p.lineTo (17, 20);
        p.closeSubPath();
        // The electrode inside the bulb.
        p.addPath (polyline ({10, 17, 10, 12, 14, 12, 14, 17}));
    }
    else if (id == "cab")
    {
        // A cabinet with a speaker and its dust cap.
        p.addRoundedRectangle (4, 3, 16, 18, 2);
        p.addEllipse (7.5f, 8.5f, 9, 9);
        p.addEllipse (11, 12, 2, 2);
    }
    else if (id == "ir")
    {
        // Bars of height 15, 8, 4 and 2 on a base line, falling like a decay.
        p = polyline ({3, 19, 21, 19});
        p.addPath (polyline ({6, 19, 6, 4}));
        p.addPath (polyline ({10, 19, 10, 11}));
        p.addPath (polyline ({14, 19, 14, 15}));
        p.addPath (polyline ({18, 19, 18, 17}));
    }
    else if (id == "eq")
    {
        for (int i = 0; i < 3; ++i)
        {
            // Three faders at x 6, 12 and 18, with their caps at y 14, 8 and 11.
            const float x = 6.0f + 6.0f * (float)i, k = i == 1 ? 8.0f : (i == 0 ? 14.0f : 11.0f);
            p.addPath (polyline ({x, 4, x, 20}));
            p.addPath (polyline ({x - 2.5f, k, x + 2.5f, k}));
        }
    }
    else if (id == "mod")
    {
        // One full wave from left to right edge through the centre.
        p.startNewSubPath (2, 12);
        p.cubicTo (5, 3, 8, 3, 12, 12);
        p.cubicTo (16, 21, 19, 21, 22, 12);
    }
    else if (id == "dly")
    {
        // Three dots of diameter 6, 4 and 2, like fading echoes.
        p.addEllipse (3, 9, 6, 6);
        p.addEllipse (11, 10, 4, 4);
        p.addEllipse (17.5f, 11, 2, 2);
    }
    else if (id == "rvb")
    {
        // Three arcs of radius 4, 9 and 14 around a point at the left edge, each a little narrower
        // in angle so their ends stagger.
        p.addCentredArc (5, 12, 4, 4, 0, 0.5f, 2.64f, true);
        p.addCentredArc (5, 12, 9, 9, 0, 0.6f, 2.54f, true);
        p.addCentredArc (5, 12, 14, 14, 0, 0.7f, 2.44f, true);
    }
    else if (id == "send")
    {
        // send and return mirror each other: a box with an arrow leaving it or one entering it.
        p.addRoundedRectangle (3, 6, 9, 12, 1.5f);
        p.addPath (polyline ({12, 12, 21, 12}));
        p.addPath (polyline ({17, 8, 21, 12, 17, 16}));
    }
    else if (id == "return")
    {
        p.addRoundedRectangle (12, 6, 9, 12, 1.5f);
        p.addPath (polyline ({3, 12, 12, 12}));
        p.addPath (polyline ({8, 8, 12, 12, 8, 16}));
    }
    else if (id == "loop")
    {
        // A circle of radius 7 left open around twelve o'clock, between minus 0.3 and 0.5 radians.
        p.addCentredArc (12, 12, 7, 7, 0, 0.5f, juce::MathConstants<float>::twoPi - 0.3f, true);
        // The arrowhead sits in that gap, at the top of the circle.
        p.addPath (polyline ({12.5f, 1.5f, 15.5f, 5, 12, 7.5f}));
    }
    else if (id == "vol")
    {
        // A closed wedge rising from left to right.
        p = polyline ({3, 19, 21, 19, 21, 5, 3, 19});
    }
    else if (id == "none")
    {
        // A slashed circle, also drawn for an unknown category.
        p.addEllipse (5, 5, 14, 14);
        p.addPath (polyline ({7, 17, 17, 7}));
    }
    return s;
}

// Scales the 24-unit grid to the shorter side of box and centres it there: a 48 by 32 box draws
// the symbol 32 units square with k = 32/24, about 1.33. strokeUnits counts grid units, so the
// default 2 becomes about 2.67 pixels in that box.
void drawSymbol (Graphics& g, const String& id, Rectangle<float> box, Colour colour, float strokeUnits = 2.0f)
{
    auto s = symbolFor (id);
    const auto side = juce::jmin (box.getWidth(), box.getHeight());
    const auto k = side / 24.0f;
    // Scaled about the origin first, then moved so the grid's centre, 12 k from its corner, lands
    // on the box's centre.
    s.path.applyTransform (
        juce::AffineTransform::scale (k).translated (box.getCentreX() - 12 * k, box.getCentreY() - 12 * k));
    g.setColour (colour);
    if (s.filled)
        g.fillPath (s.path);
    else
        g.strokePath (s.path, juce::PathStrokeType (strokeUnits * k, juce::PathStrokeType::curved,
                                                    juce::PathStrokeType::rounded));
}

// ---------------------------------------------------------------- buttons
enum class ButtonState
{
    // The state text of a picture is read into one of these by stateOf.
    normal,
    hovering,
    click
};

// Any state text other than hovering or click, including empty, on or off, reads as normal.
ButtonState stateOf (const Picture& p)
{
    return p.state == "hovering" ? ButtonState::hovering
           : p.state == "click"  ? ButtonState::click
                                 : ButtonState::normal;
}

// A rounded panel-tone button; returns the content area (moved in when pressed).
Rectangle<float> buttonBase (Graphics& g, Rectangle<float> r, ButtonState state, bool primary)
{
    // At most 4 and never above 30% of the height: a 10-pixel-high button gets 3.
    const float radius = juce::jmin (4.0f, r.getHeight() * 0.3f);
    // Inset by half a pixel so the 1-pixel rim drawn on the body's edge stays inside the picture
    // instead of being half clipped.
    auto body = r.reduced (0.5f);
    Colour top, bottom, rim;
    // Primary buttons use the gold family and the others the panel tones; each state picks its own
    // top, bottom and rim.
    if (primary)
    {
        top = state == ButtonState::hovering ? Colour (0xfff0cf8c)
              : state == ButtonState::click  ? Colour (0xffa88a50)
                                             : palette::gold;
        bottom = state == ButtonState::hovering ? palette::brightGold
                 : state == ButtonState::click  ? Colour (0xffb89a5e)
                                                : Colour (0xffc19f5c);
        rim = state == ButtonState::hovering ? Colour (0xfffff0c8) : Colour (0xff8c7443);
    }
    else
    {
        top = state == ButtonState::hovering ? Colour (0xff4d4740)
              : state == ButtonState::click  ? Colour (0xff1a1917)
                                             : Colour (0xff3a3631);
        bottom = state == ButtonState::hovering ? Colour (0xff3b3631)
                 : state == ButtonState::click  ? Colour (0xff242220)
                                                : Colour (0xff2a2724);
        rim = state == ButtonState::hovering ? palette::gold
              : state == ButtonState::click  ? Colour (0xff8c7443)
                                             : Colour (0xff5c554c);
    }
    // The gradient runs from the body's top to its bottom edge, whatever the button's height.
    g.setGradientFill (juce::ColourGradient (top, 0, body.getY(), bottom, 0, body.getBottom(), false));
    g.fillRoundedRectangle (body, radius);
    // Pressed buttons get an inner shadow instead of the highlight.
    if (state == ButtonState::click)
    {
        // Inner shadow along the top and left: pressed in.
        juce::Graphics::ScopedSaveState save (g);
        Path clip;
        clip.addRoundedRectangle (body, radius);
        g.reduceClipRegion (clip);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // Moved 0.8 right and down and grown, so inside the clip only its top and left edges show,
        // as a shadow cast into the pressed face.
        g.drawRoundedRectangle (body.translated (0.8f, 0.8f).expanded (0.6f), radius, 2.0f);
    }
    else
    {
        // A fine highlight along the top edge.
        g.setColour (juce::Colours::white.withAlpha (primary ? 0.35f : 0.08f));
        // Stops short of the corners by the radius so the line does not cross the rounded edge.
        g.drawLine (body.getX() + radius, body.getY() + 1.0f, body.getRight() - radius, body.getY() + 1.0f, 0.8f);
    }
    g.setColour (rim);
    g.drawRoundedRectangle (body, radius, 1.0f);
    // Pressed content moves one pixel right and down with the face; callers draw their text or
    // symbol in the returned area.
    return state == ButtonState::click ? r.translated (1.0f, 1.0f) : r;
}

// Dark ink on gold for primary buttons; on panel buttons white when hovered, gold when pressed and
// light grey otherwise.
Colour contentColour (ButtonState state, bool primary)
{
    if (primary)
        return state == ButtonState::click ? Colour (0xff2a2113) : Colour (0xff1c1710);
    return state == ButtonState::hovering ? palette::text
           : state == ButtonState::click  ? palette::gold
                                          : palette::text2;
}

// A value box's step button is drawn about 10 x 6 pixels: a framed button
// would leave no room for its glyph, so the arrow itself is the button, a
// solid triangle on a faint ground, lit when hovered and gold when pressed.
void paintStepArrow (Painter& p, bool up)
{
    // Drawn without buttonBase, so no rim or highlight takes pixels from the arrow.
    const auto state = stateOf (p.picture);
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    p.g.setColour (state == ButtonState::click ? Colour (0xff1a1917) : Colour (0xff3a3631));
    p.g.fillRoundedRectangle (r, 2.0f);
    // Leaves 8% of the width and 10% of the height as margin.
    auto arrow = r.reduced (p.w * 0.08f, p.h * 0.1f);
    // Pressing nudges the arrow half a pixel in the direction it points.
    if (state == ButtonState::click)
        arrow = arrow.translated (0.0f, up ? -0.5f : 0.5f);
    Path triangle;
    if (up)
        triangle.addTriangle (arrow.getX(), arrow.getBottom(), arrow.getCentreX(), arrow.getY(), arrow.getRight(),
                              arrow.getBottom());
    else
        triangle.addTriangle (arrow.getX(), arrow.getY(), arrow.getRight(), arrow.getY(), arrow.getCentreX(),
                              arrow.getBottom());
    p.g.setColour (state == ButtonState::hovering ? palette::text
                   : state == ButtonState::click  ? palette::gold
                                                  : palette::text2);
    p.g.fillPath (triangle);
}

void paintButton (Painter& p, const String& args)
{
    // Only step buttons under 16 units high take the bare arrow; taller "up" and "down" buttons
    // get a framed button with the chevron symbol instead.
    if ((args == "up" || args == "down") && p.h < 16)
    {
        paintStepArrow (p, args == "up");
        return;
    }
    const auto state = stateOf (p.picture);
    // args ending in "!gold" asks for the primary style. The text before the first '!' is the
    // content: "text=OK!gold" draws OK, or its table entry, on gold, while "close" draws the close
    // symbol on a panel button.
    const bool primary = args.endsWith ("!gold");
    const auto body = args.upToFirstOccurrenceOf ("!", false, false);
    const auto content = buttonBase (p.g, {0, 0, p.w, p.h}, state, primary);
    const auto colour = contentColour (state, primary);
    if (body.startsWith ("text="))
    {
        // Half the button height, clamped to 11..15: a 24-unit button uses 12 and a 40-unit one
        // 15.
        const auto height = juce::jlimit (11.0f, 15.0f, p.h * 0.5f);
        p.text (p.words (body.fromFirstOccurrenceOf ("=", false, false)), content.reduced (4, 0), height, colour);
    }
    else
    {
        // Symbols take two thirds of the shorter side and are stroked 2.4 units below 24 units so
        // thin lines survive the scaling down.
        const auto side = juce::jmin (p.w, p.h);
        drawSymbol (p.g, body, content.withSizeKeepingCentre (side * 0.66f, side * 0.66f), colour,
                    side < 24 ? 2.4f : 2.0f);
    }
}

// ---------------------------------------------------------------- small parts
void paintTick (Painter& p, bool on)
{
    const auto state = stateOf (p.picture);
    // Inset 1.5 so the 1.2-wide outline stays inside the picture.
    auto r = Rectangle<float> (0, 0, p.w, p.h).reduced (1.5f);
    if (state == ButtonState::click)
        r = r.translated (0.5f, 0.5f);
    p.g.setColour (on ? (state == ButtonState::hovering ? palette::brightGold : palette::gold) : palette::deep);
    p.g.fillRoundedRectangle (r, 3);
    // The outline brightens when hovered whatever the tick's value, so hovering shows on an
    // unticked box too.
    p.g.setColour (state == ButtonState::hovering ? palette::brightGold : on ? Colour (0xff8c7443) : palette::muted);
    p.g.drawRoundedRectangle (r, 3, 1.2f);
    if (on)
    {
        // The three points of the check are fractions of the box, so the tick scales with the
        // picture.
        Path tick = polyline ({r.getX() + r.getWidth() * 0.22f, r.getCentreY(), r.getX() + r.getWidth() * 0.43f,
                               r.getBottom() - r.getHeight() * 0.25f, r.getRight() - r.getWidth() * 0.2f,
                               r.getY() + r.getHeight() * 0.27f});
        // Drawn in the ground tone so the tick reads as cut out of the gold.
        p.g.setColour (palette::deep);
        p.g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void paintLamp (Painter& p, bool on)
{
    const auto c = Rectangle<float> (0, 0, p.w, p.h).getCentre();
    // The glow and the disc take their radius from the width alone, so the picture is meant to be
    // square.
    const auto r = p.w * 0.5f;
    if (on)
    {
        p.g.setGradientFill (juce::ColourGradient (palette::brightGold.withAlpha (0.55f), c.x, c.y,
                                                   palette::brightGold.withAlpha (0.0f), c.x + r, c.y, true));
        p.g.fillEllipse (0, 0, p.w, p.h);
    }
    // The disc is inset by 38% of the radius on each side, leaving a ring for the glow.
    const auto disc = Rectangle<float> (0, 0, p.w, p.h).reduced (r * 0.38f);
    p.g.setGradientFill (
        juce::ColourGradient (on ? Colour (0xfffff1c4) : Colour (0xff6e6354), disc.getX() + disc.getWidth() * 0.35f,
                              disc.getY() + disc.getHeight() * 0.3f, on ? palette::gold : palette::line,
                              disc.getRight(), disc.getBottom(), true));
    p.g.fillEllipse (disc);
    p.g.setColour (on ? Colour (0xff8c7443) : palette::deep);
    p.g.drawEllipse (disc, 0.8f);
}

void paintRadio (Painter& p, bool on)
{
    // Inset 0.8 so the 1-unit ring stays inside the picture.
    auto r = Rectangle<float> (0, 0, p.w, p.h).reduced (0.8f);
    p.g.setColour (palette::deep);
    p.g.fillEllipse (r);
    p.g.setColour (on ? palette::gold : palette::muted);
    p.g.drawEllipse (r, 1.0f);
    // The dot is 46% of the ring's width, the ring reduced by 27% on each side.
    if (on)
        p.g.fillEllipse (r.reduced (r.getWidth() * 0.27f));
}

void paintTrack (Painter& p, bool vertical)
{
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    // The groove is at most 5 units thick, centred across the picture, and runs its full length
    // less 1 unit at each end.
    auto groove = vertical ? r.withSizeKeepingCentre (juce::jmin (5.0f, p.w), p.h).reduced (0, 1)
                           : r.withSizeKeepingCentre (p.w, juce::jmin (5.0f, p.h)).reduced (1, 0);
    // Half the groove's thickness, so both ends are fully round.
    const auto radius = juce::jmin (groove.getWidth(), groove.getHeight()) * 0.5f;
    p.g.setColour (palette::deep);
    p.g.fillRoundedRectangle (groove, radius);
    p.g.setColour (juce::Colours::black.withAlpha (0.6f));
    p.g.drawRoundedRectangle (groove, radius, 0.6f);
    // A faint light line just outside the groove, below it or to its right, makes it read as
    // recessed.
    p.g.setColour (palette::line2);
    if (vertical)
        p.g.drawLine (groove.getRight() + 0.3f, groove.getY() + radius, groove.getRight() + 0.3f,
                      groove.getBottom() - radius, 0.6f);
    else
        p.g.drawLine (groove.getX() + radius, groove.getBottom() + 0.3f, groove.getRight() - radius,
                      groove.getBottom() + 0.3f, 0.6f);
}

void paintFill (Painter& p, Colour c, bool vertical)
{
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    // The gradient runs across the fill, not along it: left to right for vertical fills, top to
    // bottom for horizontal ones, so the shading matches at any fill length.
    if (vertical)
        p.g.setGradientFill (
            juce::ColourGradient (c.brighter (0.35f), r.getX(), 0, c.darker (0.25f), r.getRight(), 0, false));
    else
        p.g.setGradientFill (
            juce::ColourGradient (c.brighter (0.35f), 0, r.getY(), c.darker (0.25f), 0, r.getBottom(), false));
    // Half the shorter side gives fully round ends.
    p.g.fillRoundedRectangle (r, juce::jmin (p.w, p.h) * 0.5f);
}

void paintThumb (Painter& p, const String& kind)
{
    // The kind text carries shape, orientation and state: "round" draws a disc, a kind starting
    // with "v" a vertical cap, any other a horizontal cap, and a "-click" ending the pressed look.
    const bool pressed = kind.endsWith ("-click");
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    if (kind.startsWith ("round"))
    {
        auto disc = r.reduced (1.0f);
        p.g.setGradientFill (juce::ColourGradient (pressed ? Colour (0xfff0d9a8) : Colour (0xff6b645b), disc.getX(),
                                                   disc.getY(), pressed ? palette::gold : Colour (0xff2f2c28),
                                                   disc.getRight(), disc.getBottom(), false));
        p.g.fillEllipse (disc);
        p.g.setColour (pressed ? palette::brightGold : palette::muted);
        p.g.drawEllipse (disc, 1.0f);
        p.g.setColour (pressed ? palette::deep : palette::gold);
        // The centre dot covers 30% of the disc.
        p.g.fillEllipse (disc.withSizeKeepingCentre (disc.getWidth() * 0.3f, disc.getHeight() * 0.3f));
        return;
    }
    const bool vertical = kind.startsWith ("v");
    // Vertical caps take 62% by 72% of the picture; horizontal ones nearly all of it.
    auto cap = vertical ? r.withSizeKeepingCentre (p.w * 0.62f, p.h * 0.72f) : r.reduced (0.5f);
    p.g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The shadow sits 0.6 right and 1 down, drawn before the cap that covers most of it.
    p.g.fillRoundedRectangle (cap.translated (0.6f, 1.0f), 2.5f);
    p.g.setGradientFill (juce::ColourGradient (pressed ? Colour (0xff5e5136) : Colour (0xff55504a), 0, cap.getY(),
                                               pressed ? Colour (0xff3a3120) : Colour (0xff252321), 0, cap.getBottom(),
                                               false));
    p.g.fillRoundedRectangle (cap, 2.5f);
    p.g.setColour (pressed ? palette::brightGold : Colour (0xff77706a));
    p.g.drawRoundedRectangle (cap, 2.5f, 0.8f);
    p.g.setColour (pressed ? palette::brightGold : palette::gold);
    if (vertical)
    {
        // Vertical caps get a centre line and four grip lines at 3.5 and 6 units above and below
        // it; horizontal caps a single upright line.
        p.g.fillRect (cap.withSizeKeepingCentre (cap.getWidth() - 6.0f, 1.6f));
        p.g.setColour (juce::Colours::black.withAlpha (0.5f));
        for (float dy : {-6.0f, -3.5f, 3.5f, 6.0f})
            p.g.fillRect (cap.withSizeKeepingCentre (cap.getWidth() - 10.0f, 0.8f).translated (0, dy));
    }
    else
        p.g.fillRect (cap.withSizeKeepingCentre (1.4f, cap.getHeight() - 5.0f));
}

void paintSwitch (Painter& p, const String& kind)
{
    // On only when the picture's state text is exactly "on".
    const bool on = p.picture.state == "on";
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    // "para" draws a round power button that glows when on; any other kind draws the pill toggle.
    if (kind == "para")
    {
        auto disc = r.reduced (p.w * 0.1f);
        if (on)
        {
            p.g.setGradientFill (juce::ColourGradient (palette::brightGold.withAlpha (0.45f), r.getCentreX(),
                                                       r.getCentreY(), palette::brightGold.withAlpha (0.0f),
                                                       r.getRight(), r.getCentreY(), true));
            p.g.fillEllipse (r);
        }
        p.g.setGradientFill (juce::ColourGradient (Colour (0xff45403a), disc.getX(), disc.getY(), Colour (0xff1a1917),
                                                   disc.getRight(), disc.getBottom(), false));
        p.g.fillEllipse (disc);
        p.g.setColour (on ? palette::gold : palette::line);
        p.g.drawEllipse (disc, 2.0f);
        Path power;
        const auto c = disc.getCentre();
        const auto k = disc.getWidth() * 0.22f;
        // The ring opens by 0.6 radians each side of twelve o'clock, where the stem stands from
        // 1.25 k to 0.2 k above the centre.
        power.addCentredArc (c.x, c.y, k, k, 0, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
        power.startNewSubPath (c.x, c.y - k * 1.25f);
        power.lineTo (c.x, c.y - k * 0.2f);
        p.g.setColour (on ? palette::brightGold : palette::muted);
        p.g.strokePath (power,
                        juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }
    // A pill toggle: gold and knob right when on, dim and knob left when off.
    auto pill = r.withSizeKeepingCentre (juce::jmin (p.w, p.h * 2.4f), p.h * 0.8f);
    // Half the pill's height, so its ends are round.
    const auto radius = pill.getHeight() * 0.5f;
    p.g.setColour (on ? palette::gold.withAlpha (0.9f) : palette::deep);
    p.g.fillRoundedRectangle (pill, radius);
    p.g.setColour (on ? palette::brightGold : palette::line);
    p.g.drawRoundedRectangle (pill, radius, 1.0f);
    // The knob is a circle as tall as the pill less 2 units each side.
    auto knob = pill.reduced (2.0f);
    knob = on ? knob.removeFromRight (knob.getHeight()) : knob.removeFromLeft (knob.getHeight());
    p.g.setGradientFill (juce::ColourGradient (on ? Colour (0xfffff6e0) : Colour (0xff77706a), knob.getX(), knob.getY(),
                                               on ? Colour (0xffd8ccb0) : Colour (0xff45403a), knob.getRight(),
                                               knob.getBottom(), false));
    p.g.fillEllipse (knob);
}

// ---------------------------------------------------------------- categories
void paintCategorySwitch (Painter& p)
{
    // The category comes from the picture variable; an unknown one draws in the grey of
    // categoryLook's default.
    const auto& look = categoryLook (p.picture.vars["category"]);
    const bool on = p.picture.state == "on";
    const auto hue = hueOf (look);
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    auto disc = r.reduced (1.5f);
    if (on)
    {
        // On fills the disc with the category hue, lighter at the top left; off leaves it dark.
        p.g.setGradientFill (juce::ColourGradient (hue.brighter (0.4f), disc.getX(), disc.getY(), hue.darker (0.3f),
                                                   disc.getRight(), disc.getBottom(), false));
        p.g.fillEllipse (disc);
        p.g.setColour (hue.brighter (0.8f));
    }
    else
    {
        p.g.setColour (palette::deep);
        p.g.fillEllipse (disc);
        p.g.setColour (palette::line);
    }
    p.g.drawEllipse (disc, 1.0f);
    Path power;
    const auto c = disc.getCentre();
    const auto k = disc.getWidth() * 0.24f;
    // The same power symbol as the "para" switch, with a gap of 0.65 radians each side.
    power.addCentredArc (c.x, c.y, k, k, 0, 0.65f, juce::MathConstants<float>::twoPi - 0.65f, true);
    power.startNewSubPath (c.x, c.y - k * 1.3f);
    power.lineTo (c.x, c.y - k * 0.15f);
    // Dark strokes on the lit hue, muted ones on the dark ground.
    p.g.setColour (on ? palette::deep : palette::muted);
    p.g.strokePath (power, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintCategoryIcon (Painter& p, const String& kind)
{
    // A kind of "none" ignores the category and draws the muted none symbol.
    const bool none = kind == "none";
    const auto& look = categoryLook (none ? String() : p.picture.vars["category"]);
    const auto hue = none ? palette::muted : hueOf (look);
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    // Chain tiles are filled with the hue and carry a dark symbol; every other kind is a dark tile
    // outlined and marked in the hue.
    if (kind == "chain")
    {
        auto tile = r.reduced (1.0f);
        p.g.setGradientFill (juce::ColourGradient (hue.brighter (0.15f), 0, tile.getY(), hue.darker (0.45f), 0,
                                                   tile.getBottom(), false));
        p.g.fillRoundedRectangle (tile, 4);
        p.g.setColour (hue.brighter (0.6f).withAlpha (0.8f));
        p.g.drawRoundedRectangle (tile, 4, 1.0f);
        drawSymbol (p.g, look.symbol, tile.reduced (3), Colour (0xff17130d), 2.2f);
        return;
    }
    auto tile = r.reduced (0.75f);
    p.g.setColour (palette::deep);
    p.g.fillRoundedRectangle (tile, 3);
    p.g.setColour (hue.withAlpha (0.75f));
    p.g.drawRoundedRectangle (tile, 3, 1.0f);
    drawSymbol (p.g, none ? "none" : look.symbol, tile.reduced (1.5f), hue, 2.2f);
}

void paintPlaceholder (Painter& p)
{
    auto tile = Rectangle<float> (0, 0, p.w, p.h).reduced (1.5f);
    Path outline;
    outline.addRoundedRectangle (tile, 4);
    Path dashed;
    const float dashes[] = {4.0f, 3.0f};
    // createDashedStroke turns the outline into dashes 4 on and 3 off, 1 unit wide, which are then
    // filled as shapes.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    p.g.setColour (palette::muted.withAlpha (0.8f));
    p.g.fillPath (dashed);
    const auto c = tile.getCentre();
    // A plus 10 units across marks the empty slot.
    p.g.drawLine (c.x - 5, c.y, c.x + 5, c.y, 1.6f);
    p.g.drawLine (c.x, c.y - 5, c.x, c.y + 5, 1.6f);
}

void paintSource (Painter& p, const String& letter)
{
    auto disc = Rectangle<float> (0, 0, p.w, p.h).reduced (1.0f);
    p.g.setColour (palette::deep);
    p.g.fillEllipse (disc);
    p.g.setColour (palette::gold);
    p.g.drawEllipse (disc, 1.2f);
    // The letter is 62% of the height, nudged half a unit down to sit optically centred in the
    // ring.
    p.text (letter, disc.translated (0, 0.5f), p.h * 0.62f, palette::gold);
}

// ---------------------------------------------------------------- module pictures
void knobAt (Graphics& g, float cx, float cy, float r, float value, Colour pointer)
{
    // The shadow is offset 0.8 right and 1.5 down and drawn before the knob.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (cx - r + 0.8f, cy - r + 1.5f, 2 * r, 2 * r);
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff4a4641), cx - r, cy - r, Colour (0xff141312), cx + r, cy + r, false));
    g.fillEllipse (cx - r, cy - r, 2 * r, 2 * r);
    g.setColour (Colour (0xff6b655d));
    g.drawEllipse (cx - r, cy - r, 2 * r, 2 * r, 0.6f);
    // value 0..1 maps to -150..+150 degrees from twelve o'clock: 0.5 points straight up and 0 to
    // the lower left.
    const auto a = juce::degreesToRadians (-150.0f + 300.0f * value);
    g.setColour (pointer);
    // The pointer runs from 25% to 85% of the radius and is never thinner than 1 unit.
    g.drawLine (cx + std::sin (a) * r * 0.25f, cy - std::cos (a) * r * 0.25f, cx + std::sin (a) * r * 0.85f,
                cy - std::cos (a) * r * 0.85f, juce::jmax (1.0f, r * 0.16f));
}

void paintModule (Painter& p, const String& kind)
{
    // "userir" ignores the picture's variables and draws an IR screen named User IR.
    const bool userIr = kind == "userir";
    const auto category = userIr ? String ("IR") : p.picture.vars["category"];
    const auto name = userIr ? String ("User IR") : p.picture.vars["algorithm"];
    const auto& look = categoryLook (category);
    const auto hue = hueOf (look);
    // Every variation below comes from this hash of the algorithm name, so one name always gets
    // the same knob count, positions and colours.
    const auto seed = hashOf (name);
    auto& g = p.g;
    auto r = Rectangle<float> (0, 0, p.w, p.h);

    // Ground: the browser pane's tone with a soft pool of the hue.
    g.setGradientFill (juce::ColourGradient (hue.withAlpha (0.22f), r.getCentreX(), r.getCentreY(),
                                             palette::field.withAlpha (0.0f), r.getRight(), r.getBottom(), true));
    // A soft pool of the hue, clear at the corners, behind the module.
    g.fillRect (r);

    const String body = look.body;
    // A 50% black copy offset 2 right and 3 down, drawn before the body it shadows.
    auto shadow = [&g] (Rectangle<float> b, float radius)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (b.translated (2, 3), radius);
    };
    // Names are drawn at 75% of the area's height, clamped to 11..14.
    auto label = [&] (Rectangle<float> area, Colour c)
    { p.text (name, area, juce::jlimit (11.0f, 14.0f, area.getHeight() * 0.75f), c); };

    if (body == "pedal" || body == "wah")
    {
        // Pedals are 86 by 112 units nudged 1 down; wah bodies are 76 wide and centred.
        const float pw = 86, ph = 112;
        auto box = r.withSizeKeepingCentre (pw, ph).translated (0, 1);
        if (body == "wah")
            box = r.withSizeKeepingCentre (76, 112);
        shadow (box, 7);
        g.setGradientFill (juce::ColourGradient (hue.brighter (0.2f), box.getX(), box.getY(), hue.darker (0.55f),
                                                 box.getRight(), box.getBottom(), false));
        g.fillRoundedRectangle (box, 7);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (box, 7, 1.0f);
        if (body == "wah")
        {
            // The rocker plate with its grip lines.
            auto plate = box.reduced (8).withTrimmedBottom (14);
            g.setColour (Colour (0xff1b1a18));
            g.fillRoundedRectangle (plate, 4);
            g.setColour (Colour (0xff35322e));
            // Grip lines every 6 units, from 8 below the plate's top to 4 above its bottom.
            for (float y = plate.getY() + 8; y < plate.getBottom() - 4; y += 6)
                g.drawLine (plate.getX() + 6, y, plate.getRight() - 6, y, 1.2f);
            // The name goes in the 14-unit strip the plate left at the bottom.
            label (box.removeFromBottom (14).translated (0, -1), Colour (0xff17130d));
            return;
        }
        // Two, three or four knobs from the hash modulo 3. Four knobs shrink to radius 7 and every
        // odd one drops 5 units, so they fit the 74-unit row.
        const int knobs = 2 + (int)(seed % 3);
        const float kr = knobs == 4 ? 7.0f : 8.5f;
        auto knobRow = Rectangle<float> (box.getX() + 6, box.getY() + 8, box.getWidth() - 12, 2 * kr + 4);
        for (int i = 0; i < knobs; ++i)
        {
            const auto cx = knobRow.getX() + knobRow.getWidth() * ((float)i + 0.5f) / (float)knobs;
            // Each knob reads its own 3 bits of the hash from bit 4 up, giving one of eight
            // positions from 0 to 1 in sevenths.
            const auto v = (float)((seed >> (4 + 3 * i)) % 8) / 7.0f;
            knobAt (g, cx, knobRow.getCentreY() + (knobs == 4 && (i % 2) ? 5.0f : 0.0f), kr, v, palette::text);
        }
        // LED, the name plate and the footswitch.
        const auto led = Rectangle<float> (box.getCentreX() - 3, box.getY() + 40, 6, 6);
        g.setColour (Colour (0xffff5a4a).withAlpha (0.35f));
        g.fillEllipse (led.expanded (3));
        g.setColour (Colour (0xffff6a5a));
        g.fillEllipse (led);
        auto plate = Rectangle<float> (box.getX() + 6, box.getY() + 50, box.getWidth() - 12, 22);
        g.setColour (Colour (0xff15120e).withAlpha (0.85f));
        g.fillRoundedRectangle (plate, 3);
        label (plate.reduced (2, 1), palette::text);
        // The category symbol sits at the bottom left, level with the footswitch.
        drawSymbol (g, look.symbol, Rectangle<float> (box.getX() + 6, box.getBottom() - 34, 14, 14),
                    Colour (0xff17130d), 2.4f);
        // A 22-unit footswitch centred 34 units above the bottom.
        const auto fs = Rectangle<float> (box.getCentreX() - 11, box.getBottom() - 34, 22, 22);
        g.setGradientFill (juce::ColourGradient (Colour (0xffe8e4dc), fs.getX(), fs.getY(), Colour (0xff6d6961),
                                                 fs.getRight(), fs.getBottom(), false));
        g.fillEllipse (fs);
        g.setColour (Colour (0xff2b2926));
        g.drawEllipse (fs, 1.0f);
        // The darker centre of the switch uses the colour of its rim.
        g.fillEllipse (fs.reduced (6));
        return;
    }
    if (body == "amp")
    {
        // Amp heads are 164 by 80, raised 4 units to leave room for the shadow.
        auto head = r.withSizeKeepingCentre (164, 80).translated (0, -4);
        shadow (head, 6);
        // The hash's lowest bit chooses between two covering colours.
        const bool tolex = (seed & 1) != 0;
        g.setColour (tolex ? Colour (0xff1d1b19) : Colour (0xff2a231b));
        g.fillRoundedRectangle (head, 6);
        g.setColour (Colour (0xff4a443c));
        g.drawRoundedRectangle (head, 6, 1.0f);
        // Handle.
        g.setColour (Colour (0xff111010));
        // The handle sits on top of the head, outside its rectangle.
        g.fillRoundedRectangle (head.getCentreX() - 22, head.getY() - 7, 44, 7, 3);
        // Grille cloth above the control panel.
        auto grille = head.reduced (8).removeFromTop (36);
        // The grille is the top 36 units of the head's inner area.
        g.setColour (hue.darker (0.75f));
        g.fillRoundedRectangle (grille, 3);
        g.setColour (hue.withAlpha (0.35f));
        // Vertical threads every 4 units in the hue at 35%.
        for (float x = grille.getX() + 3; x < grille.getRight(); x += 4)
            g.drawLine (x, grille.getY() + 1, x, grille.getBottom() - 1, 0.6f);
        // At most 120 wide, and 5 units short of each grille edge on narrow grilles.
        auto badge = grille.withSizeKeepingCentre (juce::jmin (grille.getWidth() - 10, 120.0f), 18);
        g.setColour (Colour (0xff15120e).withAlpha (0.9f));
        g.fillRoundedRectangle (badge, 3);
        label (badge.reduced (3, 1), hue.brighter (0.5f));
        // The control strip is the bottom 24 units of the head's inner area.
        auto panelStrip = head.reduced (8).removeFromBottom (24);
        g.setGradientFill (juce::ColourGradient (hue.brighter (0.1f), 0, panelStrip.getY(), hue.darker (0.3f), 0,
                                                 panelStrip.getBottom(), false));
        g.fillRoundedRectangle (panelStrip, 2);
        // Five to seven knobs, each from 3 bits of the hash starting at bit 0.
        const int knobs = 5 + (int)(seed % 3);
        for (int i = 0; i < knobs; ++i)
        {
            // The first 18 units of the strip are kept free for the pilot light drawn at its left.
            const auto cx = panelStrip.getX() + 18 + (panelStrip.getWidth() - 26) * ((float)i + 0.5f) / (float)knobs;
            knobAt (g, cx, panelStrip.getCentreY(), 7, (float)((seed >> (3 * i)) % 8) / 7.0f, palette::text);
        }
        g.setColour (Colour (0xffff6a5a));
        g.fillEllipse (panelStrip.getX() + 5, panelStrip.getCentreY() - 2.5f, 5, 5);
        return;
    }
    if (body == "cab")
    {
        // Cabinets are 120 by 110; the front leaves a 12-unit strip at the bottom for the name.
        auto cab = r.withSizeKeepingCentre (120, 110);
        shadow (cab, 5);
        g.setColour (Colour (0xff1d1b19));
        g.fillRoundedRectangle (cab, 5);
        g.setColour (Colour (0xff4a443c));
        g.drawRoundedRectangle (cab, 5, 1.0f);
        auto front = cab.reduced (7).withTrimmedBottom (12);
        g.setColour (hue.darker (0.6f));
        g.fillRoundedRectangle (front, 3);
        // Four or more speakers take 2 rows, fewer take one: a 4x12 gives 2 rows of 2, three give
        // one row of 3, five give 2 rows of 3 with the last cell empty.
        const int speakers = speakerCount (name, seed);
        const int rows = speakers >= 4 ? 2 : 1;
        const int cols = (speakers + rows - 1) / rows;
        for (int i = 0; i < speakers; ++i)
        {
            const auto cw = front.getWidth() / (float)cols, ch = front.getHeight() / (float)rows;
            const auto cx = front.getX() + cw * ((float)(i % cols) + 0.5f),
                       cy = front.getY() + ch * ((float)(i / cols) + 0.5f);
            // 40% of the smaller cell side, so neighbouring speakers never touch.
            const auto sr = juce::jmin (cw, ch) * 0.4f;
            g.setGradientFill (juce::ColourGradient (Colour (0xff3a3632), cx - sr, cy - sr, Colour (0xff0d0c0b),
                                                     cx + sr, cy + sr, false));
            g.fillEllipse (cx - sr, cy - sr, 2 * sr, 2 * sr);
            g.setColour (hue.withAlpha (0.6f));
            g.drawEllipse (cx - sr, cy - sr, 2 * sr, 2 * sr, 1.0f);
            g.setColour (Colour (0xff2c2925));
            g.fillEllipse (cx - sr * 0.3f, cy - sr * 0.3f, sr * 0.6f, sr * 0.6f);
        }
        // The name goes in the bottom 13 units, raised 2.
        label (cab.removeFromBottom (13).translated (0, -2), hue.brighter (0.6f));
        return;
    }
    if (body == "ir")
    {
        // The screen fills the picture less 14 units at each side and 12 at top and bottom.
        auto screen = r.reduced (14, 12);
        shadow (screen, 5);
        g.setColour (Colour (0xff121110));
        g.fillRoundedRectangle (screen, 5);
        g.setColour (hue.withAlpha (0.7f));
        g.drawRoundedRectangle (screen, 5, 1.0f);
        // The plot keeps 18 units free at the bottom for the name.
        auto plot = screen.reduced (10, 10).withTrimmedBottom (18);
        g.setColour (palette::line2);
        g.drawLine (plot.getX(), plot.getCentreY(), plot.getRight(), plot.getCentreY(), 0.6f);
        Path wave;
        wave.startNewSubPath (plot.getX(), plot.getCentreY());
        // Decay rate 4 to 8 from the hash, so the envelope falls across the plot from 1 to between
        // about 0.018 and 0.0003.
        const auto decay = 4.0f + (float)(seed % 5);
        // Sampled every half unit across the plot's width.
        for (float x = 0; x <= plot.getWidth(); x += 0.5f)
        {
            const auto t = x / plot.getWidth();
            const auto env = std::exp (-t * decay);
            // The wobble multiplies two waves whose rate and phase come from different bits of the
            // hash, so each IR rings in its own pattern.
            const auto wobble =
                std::sin (x * (0.9f + (float)((seed >> 3) % 5) * 0.15f)) * std::cos (x * 0.23f + (float)(seed % 7));
            // The swing reaches at most 48% of the plot height on either side of the centre line.
            wave.lineTo (plot.getX() + x, plot.getCentreY() - env * wobble * plot.getHeight() * 0.48f);
        }
        // User IRs trace in gold, the library's IRs in their hue.
        g.setColour (userIr ? palette::gold : hue.brighter (0.3f));
        g.strokePath (wave, juce::PathStrokeType (1.1f));
        label (screen.removeFromBottom (20).translated (0, -3), palette::text);
        return;
    }
    // Rack unit: EQ and the effects loop.
    auto rack = r.withSizeKeepingCentre (170, 64);
    // Racks are 170 by 64 with a smaller shadow than the other bodies.
    shadow (rack, 3);
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff3a3733), 0, rack.getY(), Colour (0xff1c1b19), 0, rack.getBottom(), false));
    g.fillRoundedRectangle (rack, 3);
    g.setColour (Colour (0xff5a544c));
    g.drawRoundedRectangle (rack, 3, 1.0f);
    // Mounting ears: a slot near the top and one near the bottom at each end.
    for (float x : {rack.getX() + 4, rack.getRight() - 8})
    {
        g.setColour (Colour (0xff111010));
        g.fillRoundedRectangle (x, rack.getY() + 6, 4, 8, 2);
        g.fillRoundedRectangle (x, rack.getBottom() - 14, 4, 8, 2);
    }
    // The face is inset 14 by 6; a 3-unit hue stripe runs across its top and the name plate fills
    // its bottom 17 units, leaving the controls between.
    auto face = rack.reduced (14, 6);
    g.setColour (hue);
    g.fillRect (face.removeFromTop (3));
    auto plate = face.removeFromBottom (17);
    label (plate, hue.brighter (0.5f));
    // EQ racks show slider bands; every other rack, here the effects loop entries, shows four
    // jacks.
    if (String (look.symbol) == "eq")
    {
        // Five to eight bands from the hash modulo 4.
        const int bands = 5 + (int)(seed % 4);
        for (int i = 0; i < bands; ++i)
        {
            const auto x = face.getX() + face.getWidth() * ((float)i + 0.5f) / (float)bands;
            g.setColour (palette::deep);
            g.fillRoundedRectangle (x - 1.5f, face.getY() + 4, 3, face.getHeight() - 6, 1.5f);
            // One of seven slider heights, from the hash shifted 2 bits further for each band.
            const auto y = face.getY() + 5 + (face.getHeight() - 12) * (float)((seed >> (2 * i)) % 7) / 6.0f;
            g.setColour (hue.brighter (0.4f));
            g.fillRoundedRectangle (x - 5, y, 10, 4, 1);
        }
    }
    else
    {
        // Four jacks spread evenly across the face.
        for (int i = 0; i < 4; ++i)
        {
            const auto cx = face.getX() + face.getWidth() * ((float)i + 0.5f) / 4.0f;
            g.setColour (Colour (0xff0c0b0a));
            g.fillEllipse (cx - 7, face.getCentreY() - 7, 14, 14);
            g.setColour (Colour (0xffa7a29a));
            g.drawEllipse (cx - 7, face.getCentreY() - 7, 14, 14, 1.4f);
            g.fillEllipse (cx - 2.5f, face.getCentreY() - 2.5f, 5, 5);
        }
    }
}

// ---------------------------------------------------------------- microphones
void paintMic (Painter& p)
{
    const auto label = p.picture.vars["label"];
    auto& g = p.g;
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    g.setGradientFill (juce::ColourGradient (Colour (0xff2a2724), r.getCentreX(), r.getY() + 20, palette::field,
                                             r.getRight(), r.getBottom(), true));
    g.fillRoundedRectangle (r, 6);
    g.setColour (palette::line);
    g.drawRoundedRectangle (r.reduced (0.5f), 6, 1.0f);
    // Labels are matched by their start, case ignored.
    const auto lower = label.toLowerCase();
    // The label's hash picks the mixed pair's left microphone and the number of distance marks.
    const auto seed = hashOf (label);
    // A rounded head shaded light at top left to dark at bottom right, with a 2.5-unit mesh
    // clipped to the head.
    auto capsule = [&g] (Rectangle<float> head, Colour metal, bool mesh)
    {
        g.setGradientFill (juce::ColourGradient (metal.brighter (0.5f), head.getX(), head.getY(), metal.darker (0.6f),
                                                 head.getRight(), head.getBottom(), false));
        g.fillRoundedRectangle (head, head.getWidth() * 0.45f);
        if (mesh)
        {
            juce::Graphics::ScopedSaveState save (g);
            Path clip;
            clip.addRoundedRectangle (head, head.getWidth() * 0.45f);
            g.reduceClipRegion (clip);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            for (float x = head.getX(); x < head.getRight(); x += 2.5f)
                g.drawLine (x, head.getY(), x, head.getBottom(), 0.6f);
            for (float y = head.getY(); y < head.getBottom(); y += 2.5f)
                g.drawLine (head.getX(), y, head.getRight(), y, 0.6f);
        }
    };
    // Draws one microphone centred on cx. Heads start at a fixed y between 14 and 18, so scale
    // grows them downward only.
    auto drawOne = [&] (float cx, float scale, const String& type)
    {
        // "con" draws a large capsule with a band and a tapered body, "rib" a dark ribbon box with
        // gold slats, and anything else a dynamic microphone.
        if (type == "con")
        {
            auto head = Rectangle<float> (cx - 13 * scale, 14, 26 * scale, 40 * scale);
            capsule (head, Colour (0xffb9b2a6), true);
            g.setColour (Colour (0xff2a2724));
            g.fillRect (head.getX(), head.getCentreY() - 1.5f * scale, head.getWidth(), 3 * scale);
            g.setGradientFill (juce::ColourGradient (Colour (0xff8d877d), cx - 8 * scale, 0, Colour (0xff3d3a35),
                                                     cx + 8 * scale, 0, false));
            g.fillRoundedRectangle (cx - 8 * scale, head.getBottom() - 2, 16 * scale, 26 * scale, 3);
        }
        else if (type == "rib")
        {
            auto head = Rectangle<float> (cx - 15 * scale, 16, 30 * scale, 42 * scale);
            g.setColour (Colour (0xff1e1c1a));
            g.fillRoundedRectangle (head, 6 * scale);
            g.setColour (palette::gold);
            g.drawRoundedRectangle (head, 6 * scale, 1.4f);
            g.setColour (palette::gold.withAlpha (0.6f));
            for (float y = head.getY() + 6; y < head.getBottom() - 4; y += 4)
                g.drawLine (head.getX() + 5, y, head.getRight() - 5, y, 0.8f);
            g.setColour (Colour (0xff5f5a52));
            g.drawLine (cx, head.getBottom(), cx, head.getBottom() + 14 * scale, 3 * scale);
        }
        else
        {
            auto head = Rectangle<float> (cx - 10 * scale, 18, 20 * scale, 24 * scale);
            capsule (head, Colour (0xff9c978f), true);
            g.setGradientFill (juce::ColourGradient (Colour (0xff4a4641), cx - 7 * scale, 0, Colour (0xff151413),
                                                     cx + 7 * scale, 0, false));
            Path body;
            body.addRoundedRectangle (cx - 7 * scale, head.getBottom() - 1, 14 * scale, 36 * scale, 3);
            g.fillPath (body);
            g.setColour (palette::gold.withAlpha (0.8f));
            g.fillRect (cx - 7 * scale, head.getBottom() + 4, 14 * scale, 1.5f);
        }
    };
    // "off" draws a dynamic crossed out in red; "mix" pairs two at 80% size 16 units each side of
    // centre; "con" and "rib" draw those types; any other label a dynamic.
    if (lower.startsWith ("off"))
    {
        drawOne (r.getCentreX(), 1.0f, "dyn");
        g.setColour (palette::warning.withAlpha (0.85f));
        g.drawLine (r.getX() + 22, r.getBottom() - 20, r.getRight() - 22, r.getY() + 18, 3.0f);
    }
    else if (lower.startsWith ("mix"))
    {
        drawOne (r.getCentreX() - 16, 0.8f, (seed & 1) ? "con" : "rib");
        drawOne (r.getCentreX() + 16, 0.8f, "dyn");
    }
    else if (lower.startsWith ("con"))
        drawOne (r.getCentreX(), 1.0f, "con");
    else if (lower.startsWith ("rib"))
        drawOne (r.getCentreX(), 1.0f, "rib");
    else
        drawOne (r.getCentreX(), 1.0f, "dyn");
    // Distance marks from the label's number give each its own look.
    const auto marks = 1 + (int)(seed % 4);
    // One to four gold dots stack up from the bottom left, 6 units apart.
    g.setColour (palette::gold.withAlpha (0.7f));
    for (int i = 0; i < marks; ++i)
        g.fillEllipse (r.getX() + 8, r.getBottom() - 12 - 6.0f * (float)i, 3, 3);
}

// ---------------------------------------------------------------- knob, meter, chevrons
void paintKnobFrame (Graphics& g, float side, float value)
{
    // Draws one frame of a knob strip, side by side units; value is the frame's position from 0 to
    // 1.
    const auto c = side * 0.5f;
    const auto trackR = side * 0.44f;
    // The track spans 300 degrees, from -150 to +150 from twelve o'clock.
    const auto a0 = juce::degreesToRadians (-150.0f), a1 = juce::degreesToRadians (150.0f);
    Path track;
    track.addCentredArc (c, c, trackR, trackR, 0, a0, a1, true);
    g.setColour (palette::line2);
    g.strokePath (track,
                  juce::PathStrokeType (side * 0.045f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // At 0 the lit arc would have no length, so it is skipped.
    if (value > 0.0f)
    {
        Path lit;
        lit.addCentredArc (c, c, trackR, trackR, 0, a0, a0 + (a1 - a0) * value, true);
        g.setColour (palette::gold);
        g.strokePath (
            lit, juce::PathStrokeType (side * 0.045f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    // The cap is 33% of the side, inside the track at 44%.
    const auto capR = side * 0.33f;
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillEllipse (c - capR + 1, c - capR + 2, 2 * capR, 2 * capR);
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff3b3835), c - capR, c - capR, Colour (0xff0e0d0c), c + capR, c + capR, false));
    g.fillEllipse (c - capR, c - capR, 2 * capR, 2 * capR);
    g.setColour (Colour (0xff5e5850));
    g.drawEllipse (c - capR, c - capR, 2 * capR, 2 * capR, side * 0.012f);
    // The pointer follows the lit arc's end: frame 0 points to the lower left and the last frame
    // to the lower right.
    const auto a = a0 + (a1 - a0) * value;
    g.setColour (palette::brightGold);
    g.drawLine (c + std::sin (a) * capR * 0.3f, c - std::cos (a) * capR * 0.3f, c + std::sin (a) * capR * 0.9f,
                c - std::cos (a) * capR * 0.9f, side * 0.04f);
}

void paintMeterFrame (Graphics& g, float w, float h, int frame)
{
    // frame is the number of lit segments: frame 0 shows none and frame 15 all of them.
    constexpr int segments = 15;
    const float gap = 2.0f;
    // Width less 4 of margin and 14 gaps of 2, shared by 15: at w 300 each segment is (300 - 4 -
    // 28) / 15, about 17.9.
    const float segW = (w - 4 - gap * (segments - 1)) / (float)segments;
    for (int i = 0; i < segments; ++i)
    {
        // Segments 0 to 10 green, 11 to 13 yellow, 14 red.
        const Colour hue = i == segments - 1 ? Colour (0xffe04949)
                           : i >= 11         ? Colour (0xffe4c83a)
                                             : Colour (0xff4fd67a);
        const bool lit = i < frame;
        auto seg = Rectangle<float> (2 + (float)i * (segW + gap), 3, segW, h - 6);
        // Unlit segments keep a dark, washed-out trace of their colour.
        g.setColour (lit ? hue : hue.withSaturation (0.25f).withBrightness (0.22f));
        g.fillRoundedRectangle (seg, 1.5f);
        // Lit segments get a light line along their top edge.
        if (lit)
        {
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.fillRect (seg.withHeight (1.5f));
        }
    }
}

void paintChevrons (Graphics& g, float w, float h, int lit)
{
    // Five chevrons across the width; only the one at index lit is at full strength, the rest at
    // 20%, so an index outside 0..4 lights none.
    for (int i = 0; i < 5; ++i)
    {
        const float cx = w * ((float)i + 0.5f) / 5.0f;
        Path chevron = polyline ({cx - 7, 5, cx + 5, h * 0.5f, cx - 7, h - 5});
        g.setColour (palette::brightGold.withAlpha (i == lit ? 1.0f : 0.2f));
        g.strokePath (chevron,
                      juce::PathStrokeType (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }
}

// ---------------------------------------------------------------- grounds and pages
void panelGround (Graphics& g, Rectangle<float> r, Colour top = Colour (0xff2e2b27),
                  Colour bottom = Colour (0xff1b1a18))
{
    // A vertical gradient from top to bottom of r.
    g.setGradientFill (juce::ColourGradient (top, 0, r.getY(), bottom, 0, r.getBottom(), false));
    g.fillRect (r);
    // Fine brushed grain, fixed by position so it is the same on every run.
    for (int y = (int)r.getY(); y < (int)r.getBottom(); y += 3)
    {
        // Rows every 3 units get one of three faint alphas, 0.012, 0.024 or 0.036, picked from the
        // hash of the row's number, so the grain is the same on every run.
        const auto a = 0.012f + 0.012f * (float)((hashOf (String (y)) >> 5) % 3);
        g.setColour (juce::Colours::white.withAlpha (a));
        g.fillRect (r.getX(), (float)y, r.getWidth(), 1.0f);
    }
}

void recess (Graphics& g, Rectangle<float> r, float radius = 5)
{
    // A dark well with a black edge.
    g.setColour (palette::deep.withAlpha (0.85f));
    g.fillRoundedRectangle (r, radius);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (r, radius, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // A faint light line just below the bottom edge, as if the well's lower lip caught the light.
    g.drawLine (r.getX() + radius, r.getBottom() + 0.5f, r.getRight() - radius, r.getBottom() + 0.5f, 1.0f);
}

void drawUnit (Graphics& g, Rectangle<float> r, bool lit)
{
    // The floor unit: a dark chassis, a small screen and a row of footswitches.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The shadow is offset 4 right and 6 down.
    g.fillRoundedRectangle (r.translated (4, 6), 10);
    g.setGradientFill (
        juce::ColourGradient (Colour (0xff3b3733), 0, r.getY(), Colour (0xff171615), 0, r.getBottom(), false));
    g.fillRoundedRectangle (r, 10);
    g.setColour (Colour (0xff5b554c));
    g.drawRoundedRectangle (r, 10, 1.5f);
    // The screen sits in the top third of the inner area, 30% by 20% of the unit.
    auto top = r.reduced (r.getWidth() * 0.06f, r.getHeight() * 0.1f);
    auto screen =
        top.removeFromTop (top.getHeight() * 0.32f).withSizeKeepingCentre (r.getWidth() * 0.3f, r.getHeight() * 0.2f);
    g.setColour (lit ? Colour (0xff0f2a2a) : Colour (0xff0c0c0b));
    g.fillRoundedRectangle (screen, 3);
    g.setColour (lit ? palette::signal.withAlpha (0.8f) : palette::line2);
    g.drawRoundedRectangle (screen, 3, 1.2f);
    // When lit, three text bars of 60%, 45% and 30% of the screen's width, 6 units apart.
    if (lit)
        for (int i = 0; i < 3; ++i)
            g.fillRect (screen.reduced (6)
                            .withHeight (2.0f)
                            .translated (0, (float)i * 6.0f)
                            .withWidth (screen.getWidth() * (0.6f - 0.15f * (float)i)));
    // Knobs to either side of the screen.
    for (int i = 0; i < 4; ++i)
    {
        // Two knobs at 12% and 23% of the width, two at 66% and 77%, with values 0.3, 0.45, 0.6
        // and 0.75.
        const float x = r.getX() + r.getWidth() * (i < 2 ? 0.12f + 0.11f * (float)i : 0.66f + 0.11f * (float)(i - 2));
        knobAt (g, x, screen.getCentreY(), r.getHeight() * 0.06f, 0.3f + 0.15f * (float)i,
                lit ? palette::gold : palette::muted);
    }
    // Footswitches at 22%, 50% and 78% of the width, each with a lamp 12 units above it.
    for (int i = 0; i < 3; ++i)
    {
        const float cx = r.getX() + r.getWidth() * (0.22f + 0.28f * (float)i);
        const float cy = r.getBottom() - r.getHeight() * 0.24f;
        const float fr = r.getHeight() * 0.1f;
        g.setGradientFill (
            juce::ColourGradient (Colour (0xffd9d4ca), cx - fr, cy - fr, Colour (0xff5d5952), cx + fr, cy + fr, false));
        g.fillEllipse (cx - fr, cy - fr, 2 * fr, 2 * fr);
        g.setColour (lit ? palette::brightGold : palette::line);
        g.fillEllipse (cx - 3, cy - fr - 12, 6, 6);
    }
}

void drawComputer (Graphics& g, Rectangle<float> r, bool lit)
{
    // The screen takes the top 82% of the picture; the rest holds the stand.
    auto screen = r.withTrimmedBottom (r.getHeight() * 0.18f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (screen.translated (4, 6), 8);
    g.setColour (Colour (0xff22201e));
    g.fillRoundedRectangle (screen, 8);
    g.setColour (Colour (0xff5b554c));
    g.drawRoundedRectangle (screen, 8, 1.5f);
    auto view = screen.reduced (10);
    g.setColour (lit ? Colour (0xff2c2822) : Colour (0xff121110));
    g.fillRect (view);
    // When lit, a tiny editor: a list at the left and a chain of coloured blocks.
    if (lit)
    {
        // A tiny editor: a list at the left and a chain of coloured blocks.
        g.setColour (Colour (0xff1b1a18));
        g.fillRect (view.withWidth (view.getWidth() * 0.22f));
        for (int i = 0; i < 6; ++i)
        {
            // Indices 1, 3, 5, 7, 9, 11 pick six different category hues for the chain.
            const auto& look = categoryLooks[(size_t)(i * 2 + 1)];
            g.setColour (hueOf (look));
            g.fillRoundedRectangle (view.getX() + view.getWidth() * (0.27f + 0.12f * (float)i),
                                    view.getY() + view.getHeight() * 0.2f, view.getWidth() * 0.09f,
                                    view.getHeight() * 0.16f, 2);
        }
        g.setColour (palette::gold.withAlpha (0.6f));
        for (int i = 0; i < 7; ++i)
            g.fillRect (view.getX() + 4, view.getY() + 6 + (float)i * 9, view.getWidth() * 0.22f - 8, 3.0f);
    }
    g.setColour (Colour (0xff2c2926));
    // The neck and the foot of the stand under the screen.
    g.fillRect (Rectangle<float> (r.getCentreX() - 14, screen.getBottom(), 28, r.getHeight() * 0.12f));
    g.fillRoundedRectangle (r.getCentreX() - 50, r.getBottom() - 8, 100, 8, 3);
}

void circuitLines (Graphics& g, juce::Point<float> from, juce::Point<float> to, bool lit, int lines)
{
    for (int i = 0; i < lines; ++i)
    {
        // Lines are spread 12 units apart about the centre: three lines use offsets -12, 0 and 12.
        const float dy = ((float)i - (float)(lines - 1) * 0.5f) * 12.0f;
        // Each line bends at a midpoint shifted by 1.5 times its offset, so the bends do not
        // stack, and arrives with half its spread.
        const float midX = (from.x + to.x) * 0.5f + dy * 1.5f;
        Path p =
            polyline ({from.x, from.y + dy, midX - 20, from.y + dy, midX, to.y + dy * 0.5f, to.x, to.y + dy * 0.5f});
        g.setColour ((lit ? palette::gold : palette::line)
                         .withAlpha (lit ? 0.85f - 0.12f * (float)std::abs (i - lines / 2) : 0.6f));
        g.strokePath (p, juce::PathStrokeType (2.0f));
        // Dots at both ends of each line.
        g.fillEllipse (from.x - 4, from.y + dy - 4, 8, 8);
        g.fillEllipse (to.x - 4, to.y + dy * 0.5f - 4, 8, 8);
    }
}

void paintBackground (Painter& p, const String& kind)
{
    auto& g = p.g;
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    // "main" draws the editor's window ground; the other kinds follow below.
    if (kind == "main")
    {
        panelGround (g, r, Colour (0xff34302b), Colour (0xff1f1d1b));
        // Wells behind the editor's views, where the screen lays them out:
        // the settings button, the patch bar, the patch list, the chain with the
        // patch volume, and the effect browser.
        recess (g, {212, 14, 48, 48});
        recess (g, {214, 68, 792, 47});
        recess (g, {6, 74, 206, 494}, 6);
        recess (g, {230, 120, 760, 196});
        recess (g, {213, 321, 797, 244});
        g.setColour (palette::gold.withAlpha (0.7f));
        // A gold rule under the maker's mark.
        g.fillRect (8.0f, 66.0f, 202.0f, 2.0f);
        // The maker's mark above the patch list.
        g.setColour (palette::gold);
        // The mark is drawn straight through the font rather than through words, so it is the same
        // in both languages.
        g.setFont (p.font (22.0f));
        g.drawText ("LUMORA DECK", Rectangle<float> (10, 18, 196, 40), juce::Justification::centred);
        return;
    }
    if (kind == "connected" || kind == "disconnected" || kind == "waiting")
    {
        // "waiting" counts as lit; only "disconnected" draws the dim scene with the broken-link
        // badge.
        const bool lit = kind != "disconnected";
        panelGround (g, r, Colour (0xff2f2b27), Colour (0xff151413));
        g.setGradientFill (juce::ColourGradient ((lit ? palette::gold : palette::muted).withAlpha (0.12f),
                                                 r.getCentreX(), r.getHeight() * 0.4f, juce::Colours::transparentBlack,
                                                 r.getCentreX() + r.getWidth() * 0.45f, r.getHeight() * 0.4f, true));
        g.fillRect (r);
        // Positions are laid out for a 1020-wide picture and scaled by k, so a picture 510 wide
        // halves them.
        const float k = r.getWidth() / 1020.0f;
        auto unit = Rectangle<float> (140 * k, 150 * k, 300 * k, 170 * k);
        auto computer = Rectangle<float> (610 * k, 110 * k, 270 * k, 230 * k);
        if (kind == "waiting")
        {
            // The waiting view is 2.83 times wider than high: unit and screen
            // sit at its ends, joined level with the chevrons that run between
            // them, with the hint's row free below.
            unit = Rectangle<float> (150, 110, 600, 320);
            computer = Rectangle<float> (1150, 40, 480, 420);
            // A fixed y of 238 joins unit and screen at the level of the chevrons.
            circuitLines (g, {unit.getRight(), 238}, {computer.getX(), 238}, lit, 3);
            drawUnit (g, unit, lit);
            drawComputer (g, computer, lit);
            return;
        }
        // Cables leave the unit 10 k above its centre and reach the computer 30 k above its
        // centre.
        circuitLines (g, {unit.getRight(), unit.getCentreY() - 10 * k},
                      {computer.getX(), computer.getCentreY() - 30 * k}, lit, 3);
        if (!lit)
        {
            // The broken link: a dark badge with a red cross over the cables.
            const auto c = juce::Point<float> (r.getCentreX(), unit.getCentreY() - 10 * k);
            // A 34 k badge on the cables, halfway across the picture.
            const auto badge = Rectangle<float> (34 * k, 34 * k).withCentre (c);
            g.setColour (Colour (0xff151413));
            g.fillEllipse (badge);
            g.setColour (palette::warning.withAlpha (0.5f));
            g.drawEllipse (badge, 1.5f * k);
            g.setColour (palette::warning.withAlpha (0.9f));
            g.drawLine (c.x - 10 * k, c.y - 10 * k, c.x + 10 * k, c.y + 10 * k, 3 * k);
            g.drawLine (c.x + 10 * k, c.y - 10 * k, c.x - 10 * k, c.y + 10 * k, 3 * k);
        }
        // Unit and computer are drawn after the cables so they cover the cable ends.
        drawUnit (g, unit, lit);
        drawComputer (g, computer, lit);
        return;
    }
    if (kind == "helpwin" || kind == "tips")
    {
        // Both grounds share a gold top rule and a title; tips lists hints, the other kind steps
        // to connect with a unit picture.
        panelGround (g, r, Colour (0xff2f2b27), Colour (0xff191816));
        g.setColour (palette::gold);
        g.fillRect (0.0f, 0.0f, r.getWidth(), 3.0f);
        const bool tips = kind == "tips";
        // Tips indent 200 and start at 90; the help window indents 40 and starts at 40.
        const float left = tips ? 200 : 40, top = tips ? 90 : 40;
        p.text (tips ? p.words ("Welcome to Lumora Deck Editor", "\xe6\xac\xa2\xe8\xbf\x8e\xe4\xbd\xbf\xe7\x94\xa8 "
                                                                 "Lumora Deck \xe7\xbc\x96\xe8\xbe\x91\xe5\x99\xa8")
                     : p.words ("Connecting your Lumora Deck",
                                "\xe8\xbf\x9e\xe6\x8e\xa5\xe6\x82\xa8\xe7\x9a\x84 Lumora Deck"),
                {left, top, r.getWidth() - 2 * left, 34}, 24, palette::gold, juce::Justification::centredLeft);
        // en and cn must hold the same number of lines, since the loop below reads cn by en's
        // index.
        juce::StringArray en;
        std::vector<const char*> cn;
        if (tips)
        {
            en = {"Click a module in the chain to edit its effect and parameters.",
                  "Drag modules to reorder the chain; drag the nodes to split it.",
                  "Click a patch in the list to load it on the unit.",
                  "Right-click a patch to copy, paste, rename or export it.",
                  "Settings holds the unit's global options, MIDI and global EQ."};
            cn = {"\xe5\x8d\x95\xe5\x87\xbb\xe6\x95\x88\xe6\x9e\x9c\xe9\x93\xbe\xe4\xb8\xad\xe7\x9a\x84\xe6\xa8\xa1\xe5"
                  "\x9d\x97\xef\xbc\x8c\xe7\xbc\x96\xe8\xbe\x91\xe6\x95\x88\xe6\x9e\x9c\xe5\x92\x8c\xe5\x8f\x82\xe6\x95"
                  "\xb0\xe3\x80\x82",
                  "\xe6\x8b\x96\xe5\x8a\xa8\xe6\xa8\xa1\xe5\x9d\x97\xe6\x94\xb9\xe5\x8f\x98\xe9\xa1\xba\xe5\xba\x8f\xef"
                  "\xbc\x9b\xe6\x8b\x96\xe5\x8a\xa8\xe8\x8a\x82\xe7\x82\xb9\xe5\x88\x86\xe6\x94\xaf\xe3\x80\x82",
                  "\xe5\x8d\x95\xe5\x87\xbb\xe5\x88\x97\xe8\xa1\xa8\xe4\xb8\xad\xe7\x9a\x84\xe9\x9f\xb3\xe8\x89\xb2\xef"
                  "\xbc\x8c\xe5\x9c\xa8\xe8\xae\xbe\xe5\xa4\x87\xe4\xb8\x8a\xe8\xb0\x83\xe7\x94\xa8\xe3\x80\x82",
                  "\xe5\x8f\xb3\xe5\x87\xbb\xe9\x9f\xb3\xe8\x89\xb2\xe5\x8f\xaf\xe5\xa4\x8d\xe5\x88\xb6\xe3\x80\x81\xe7"
                  "\xb2\x98\xe8\xb4\xb4\xe3\x80\x81\xe9\x87\x8d\xe5\x91\xbd\xe5\x90\x8d\xe6\x88\x96\xe5\xaf\xbc\xe5\x87"
                  "\xba\xe3\x80\x82",
                  "\xe8\xae\xbe\xe7\xbd\xae\xe4\xb8\xad\xe5\x8f\xaf\xe8\xb0\x83\xe6\x95\xb4\xe5\x85\xa8\xe5\xb1\x80\xe9"
                  "\x80\x89\xe9\xa1\xb9\xe3\x80\x81MIDI \xe5\x92\x8c\xe5\x85\xa8\xe5\xb1\x80 EQ\xe3\x80\x82"};
        }
        else
        {
            en = {"Connect the unit to this computer with a USB cable.",
                  "Switch the unit on and wait for its home screen.",
                  "The editor finds the unit by itself and reads its patches.",
                  "Use a data cable directly on the computer, not a hub.",
                  "If nothing happens, reconnect the cable or restart the unit."};
            cn = {"\xe7\x94\xa8 USB "
                  "\xe7\xba\xbf\xe5\xb0\x86\xe8\xae\xbe\xe5\xa4\x87\xe8\xbf\x9e\xe6\x8e\xa5\xe5\x88\xb0\xe8\xbf\x99\xe5"
                  "\x8f\xb0\xe7\x94\xb5\xe8\x84\x91\xe3\x80\x82",
                  "\xe6\x89\x93\xe5\xbc\x80\xe8\xae\xbe\xe5\xa4\x87\xef\xbc\x8c\xe7\xad\x89\xe5\xbe\x85\xe4\xb8\xbb\xe7"
                  "\x95\x8c\xe9\x9d\xa2\xe5\x87\xba\xe7\x8e\xb0\xe3\x80\x82",
                  "\xe7\xbc\x96\xe8\xbe\x91\xe5\x99\xa8\xe4\xbc\x9a\xe8\x87\xaa\xe5\x8a\xa8\xe6\x89\xbe\xe5\x88\xb0\xe8"
                  "\xae\xbe\xe5\xa4\x87\xe5\xb9\xb6\xe8\xaf\xbb\xe5\x8f\x96\xe9\x9f\xb3\xe8\x89\xb2\xe3\x80\x82",
                  "\xe8\xaf\xb7\xe7\x9b\xb4\xe6\x8e\xa5\xe8\xbf\x9e\xe6\x8e\xa5\xe7\x94\xb5\xe8\x84\x91\xef\xbc\x8c\xe4"
                  "\xb8\x8d\xe8\xa6\x81\xe7\xbb\x8f\xe8\xbf\x87 USB \xe9\x9b\x86\xe7\xba\xbf\xe5\x99\xa8\xe3\x80\x82",
                  "\xe5\xa6\x82\xe6\x97\xa0\xe5\x8f\x8d\xe5\xba\x94\xef\xbc\x8c\xe8\xaf\xb7\xe9\x87\x8d\xe6\x8f\x92\xe6"
                  "\x95\xb0\xe6\x8d\xae\xe7\xba\xbf\xe6\x88\x96\xe9\x87\x8d\xe5\x90\xaf\xe8\xae\xbe\xe5\xa4\x87\xe3\x80"
                  "\x82"};
        }
        for (int i = 0; i < en.size(); ++i)
        {
            // Rows 62 units apart for tips and 54 for help, starting 60 below the title.
            const float y = top + 60 + (float)i * (tips ? 62.0f : 54.0f);
            g.setColour (palette::gold);
            g.drawEllipse (left, y, 26, 26, 1.5f);
            p.text (String (i + 1), {left, y, 26, 26}, 14, palette::gold);
            // The rows choose between the two lists directly instead of going through words.
            p.text (p.picture.chinese ? String (juce::CharPointer_UTF8 (cn[(size_t)i])) : en[i],
                    {left + 40, y - 2, r.getWidth() - 2 * left - 40, 30}, tips ? 17.0f : 14.0f, palette::text2,
                    juce::Justification::centredLeft);
        }
        // Only the help window shows the unit, at its bottom right.
        if (!tips)
            drawUnit (g, {r.getWidth() - 250, r.getHeight() - 200, 200, 110}, true);
        return;
    }
    if (kind == "io")
    {
        // A framed box with a gold bar along its left edge.
        auto box = r.reduced (1);
        g.setGradientFill (
            juce::ColourGradient (Colour (0xff2c2926), 0, 0, Colour (0xff1c1b19), 0, r.getBottom(), false));
        g.fillRoundedRectangle (box, 5);
        g.setColour (palette::line);
        g.drawRoundedRectangle (box, 5, 1.0f);
        g.setColour (palette::gold.withAlpha (0.5f));
        g.fillRoundedRectangle (box.getX() + 4, box.getY() + 3, 3, box.getHeight() - 6, 1.5f);
        return;
    }
    if (kind == "params")
    {
        // Three guide lines at y 30, 100 and 172, with short ticks every 14.2 units between.
        g.setColour (palette::field);
        g.fillRect (r);
        g.setColour (palette::line2.withAlpha (0.7f));
        for (float y : {30.0f, 100.0f, 172.0f})
            g.drawLine (32, y, r.getWidth() - 8, y, 0.6f);
        for (float y = 30; y <= 172; y += 14.2f)
            g.drawLine (30, y, 34, y, 0.6f);
        return;
    }
    if (kind == "tempo" || kind == "screen" || kind == "field")
    {
        auto box = r.reduced (0.5f);
        // The screen kind is a dark teal box with a cyan edge; tempo and field are dark grey with
        // the line colour.
        g.setColour (kind == "screen" ? Colour (0xff0d1614) : palette::field2);
        g.fillRoundedRectangle (box, 4);
        g.setColour (kind == "screen" ? palette::signal.withAlpha (0.35f) : palette::line);
        g.drawRoundedRectangle (box, 4, 1.0f);
        if (kind == "tempo")
        {
            // A metronome at the left; the tempo label draws its own text and unit.
            Path m = polyline ({12, 24, 17, 5, 23, 5, 28, 24, 12, 24});
            g.setColour (palette::muted);
            g.strokePath (m, juce::PathStrokeType (1.4f));
            g.setColour (palette::gold);
            g.drawLine (20, 21, 25, 9, 1.6f);
        }
        if (kind == "screen")
        {
            g.setColour (palette::signal.withAlpha (0.06f));
            // Scan lines every 2 units at 6% of the signal colour.
            for (float y = 2; y < r.getHeight(); y += 2)
                g.fillRect (1.0f, y, r.getWidth() - 2, 0.7f);
        }
        return;
    }
    // Dialog and panel grounds.
    g.setGradientFill (juce::ColourGradient (Colour (0xff312d29), 0, 0, palette::panelDark, 0, r.getBottom(), false));
    // Any other kind, dialog included, gets the panel gradient and a frame.
    g.fillRect (r);
    g.setColour (palette::line.withAlpha (0.8f));
    g.drawRect (r, 1.0f);
    // A dialog adds a gold rule along its top.
    if (kind == "dialog")
    {
        g.setColour (palette::gold.withAlpha (0.8f));
        g.fillRect (0.0f, 0.0f, r.getWidth(), 2.0f);
    }
}

// A page whose own controls stand in its top row (panelTop > 0) gets the
// heading in that row on the window's ground and the panel below it, so
// that no frame line runs under the controls. A picture as wide as its page
// insets its panel, which would otherwise meet the window's frame.
void pageTitles (Painter& p, const String& heading, const char* headingCn, const std::vector<RowTitle>& rows,
                 float left = 20, float panelTop = 0, float panelInset = 0)
{
    auto& g = p.g;
    // panelInset trims the panel at the left, right and bottom; panelTop moves its top down.
    auto r = Rectangle<float> (panelInset, panelTop, p.w - 2 * panelInset, p.h - panelTop - panelInset);
    g.setColour (Colour (0xff201e1c));
    g.fillRoundedRectangle (r, 6);
    g.setColour (palette::line.withAlpha (0.7f));
    g.drawRoundedRectangle (r.reduced (0.5f), 6, 1.0f);
    // With controls in the top row the heading goes at y 0, above the panel; otherwise 8 inside
    // it.
    const float headingTop = panelTop > 0 ? 0.0f : 8.0f;
    p.text (p.words (heading, headingCn), {left, headingTop, p.w - 2 * left, 24}, 16, palette::gold,
            juce::Justification::centredLeft);
    g.setColour (palette::gold.withAlpha (0.6f));
    // A 40-unit gold rule under the heading.
    g.fillRect (left, headingTop + 26.0f, 40.0f, 2.0f);
    for (const auto& row : rows)
    {
        // A leading '-' marks a section title: the dash is skipped, the title drawn in gold and
        // ruled across the page.
        if (row.en[0] == '-')
        {
            // A section rule with its title.
            p.text (p.words (row.en + 1, row.cn), {left, row.y, p.w - 2 * left, 20}, 13, palette::gold,
                    juce::Justification::centredLeft);
            g.setColour (palette::line);
            g.drawLine (left, row.y + 21, p.w - left, row.y + 21, 0.8f);
            continue;
        }
        // Ordinary rows are captions 200 wide and 18 high at the row's y.
        p.text (p.words (row.en, row.cn), {left, row.y, 200, 18}, 12, palette::text2, juce::Justification::centredLeft);
    }
}

void paintPage (Painter& p, const String& kind)
{
    // Page pictures are drawn at x 30 of their page: titles at page x minus 30.
    if (kind == "general")
        pageTitles (p, "General", "\xe5\xb8\xb8\xe8\xa7\x84", generalPageRows());
    else if (kind == "midi")
    {
        // Two columns of settings: each title ends just before its control
        // (the left controls at picture x 153, the right ones at 413).
        pageTitles (p, "MIDI", "MIDI", {});
        // The switches end at y 211 and the document's button starts at 232
        // (picture x 220): a rule between them, the title beside the button.
        p.g.setColour (palette::line);
        // The rule sits at 221.5, halfway between 211 and 232.
        p.g.drawLine (20, 221.5f, p.w - 20, 221.5f, 0.8f);
        p.text (p.words ("MIDI document", "MIDI \xe6\x96\x87\xe6\xa1\xa3"), {20, 232, 190, 24}, 13, palette::gold,
                juce::Justification::centredLeft);
        // Both columns share rows 53, 99, 142 and 187, right-justified to end before their
        // controls.
        const RowTitle left[] = {{53, "Sync source", "\xe5\x90\x8c\xe6\xad\xa5\xe6\xba\x90"},
                                 {99, "PC receive ch.", "\xe6\x8e\xa5\xe6\x94\xb6 PC \xe9\x80\x9a\xe9\x81\x93"},
                                 {142, "PC/CC send ch.", "\xe5\x8f\x91\xe9\x80\x81 PC/CC \xe9\x80\x9a\xe9\x81\x93"},
                                 {187, "MIDI thru", "MIDI \xe7\x9b\xb4\xe9\x80\x9a"}};
        const RowTitle right[] = {
            {53, "MIDI IN source", "MIDI IN \xe6\x9d\xa5\xe6\xba\x90"},
            {99, "CC receive ch.", "\xe6\x8e\xa5\xe6\x94\xb6 CC \xe9\x80\x9a\xe9\x81\x93"},
            {142, "Clock send ch.", "\xe5\x8f\x91\xe9\x80\x81\xe6\x97\xb6\xe9\x92\x9f\xe9\x80\x9a\xe9\x81\x93"},
            {187, "PC send", "\xe5\x8f\x91\xe9\x80\x81 PC"}};
        for (const auto& row : left)
            p.text (p.words (row.en, row.cn), {14, row.y, 132, 24}, 12, palette::text2,
                    juce::Justification::centredRight);
        for (const auto& row : right)
            p.text (p.words (row.en, row.cn), {268, row.y, 138, 24}, 12, palette::text2,
                    juce::Justification::centredRight);
        p.g.setColour (palette::line);
        // A divider between the two columns, 8 units left of the page's centre.
        p.g.drawLine (p.w * 0.5f - 8, 50, p.w * 0.5f - 8, 204, 0.8f);
    }
    else if (kind == "eq")
    {
        // The master switch and Reset stand at the top right (y 0 to 24);
        // the band columns reach x 566 and the level row y 456.
        pageTitles (p, "Global EQ", "\xe5\x85\xa8\xe5\xb1\x80 EQ",
                    {{301, "Freq", "\xe9\xa2\x91\xe7\x8e\x87"},
                     {338, "Q", "Q"},
                     {375, "Gain", "\xe5\xa2\x9e\xe7\x9b\x8a"},
                     {437, "Level", "\xe7\x94\xb5\xe5\xb9\xb3"}},
                    26, 32, 14);
        // One English and one Chinese caption for each of the eight bands, in band order.
        const char* bands[8][2] = {
            {"Low Cut", "\xe4\xbd\x8e\xe5\x88\x87"},    {"Low Shelf", "\xe4\xbd\x8e\xe6\x9e\xb6"},
            {"Band 1", "\xe9\xa2\x91\xe6\xae\xb5 1"},   {"Band 2", "\xe9\xa2\x91\xe6\xae\xb5 2"},
            {"Band 3", "\xe9\xa2\x91\xe6\xae\xb5 3"},   {"Band 4", "\xe9\xa2\x91\xe6\xae\xb5 4"},
            {"High Shelf", "\xe9\xab\x98\xe6\x9e\xb6"}, {"High Cut", "\xe9\xab\x98\xe5\x88\x87"}};
        for (int b = 0; b < 8; ++b)
        {
            // Columns 62 wide from x 70: band 7 starts at 504 and ends at 566.
            const auto x = 70.0f + 62.0f * (float)b;
            // Each column is tinted faintly with its band's colour.
            p.g.setColour (Colour (bandColours[b]).withAlpha (0.10f));
            p.g.fillRoundedRectangle (x + 1, 242, 60, 184, 4);
            p.text (p.words (bands[b][0], bands[b][1]), {x, 244, 62, 16}, 11, Colour (bandColours[b]).brighter (0.3f));
        }
        p.g.setColour (palette::line2);
        // The frame of the plot above the band columns.
        p.g.drawRect (Rectangle<float> (44, 45, 516, 192), 1.0f);
    }
    else if (kind == "update")
        // The download link's row stands alone: the page shows no version
        // of its own there.
        pageTitles (p, "Update Firmware", "\xe5\x9b\xba\xe4\xbb\xb6\xe5\x8d\x87\xe7\xba\xa7",
                    {{62, "Firmware file (.bin)", "\xe5\x9b\xba\xe4\xbb\xb6\xe6\x96\x87\xe4\xbb\xb6 (.bin)"}});
    else if (kind == "about")
    {
        pageTitles (p, "About", "\xe5\x85\xb3\xe4\xba\x8e", {});
        // A unit picture 220 by 124, centred.
        drawUnit (p.g, {p.w * 0.5f - 110, 70, 220, 124}, true);
        // The mark is optional: when the SVG cannot be loaded the page is drawn without it.
        if (auto mark = juce::Drawable::createFromSVGFile (p.context.svgFolder.getChildFile ("lumora_mark.svg")))
            mark->drawWithin (p.g, {p.w * 0.5f - 20, 330, 40, 40}, juce::RectanglePlacement::centred, 1.0f);
        // Drawn without words, so the product name stays the same in both languages.
        p.text ("Lumora Deck Editor", {20, 220, p.w - 40, 28}, 20, palette::text);
        p.text (p.words ("Editor and librarian for the Lumora Deck multi-effects unit.",
                         "Lumora Deck "
                         "\xe5\xa4\x9a\xe6\x95\x88\xe6\x9e\x9c\xe5\x99\xa8\xe7\x9a\x84\xe7\xbc\x96\xe8\xbe\x91\xe4\xb8"
                         "\x8e\xe9\x9f\xb3\xe8\x89\xb2\xe7\xae\xa1\xe7\x90\x86\xe8\xbd\xaf\xe4\xbb\xb6\xe3\x80\x82"),
                {20, 252, p.w - 40, 20}, 13, palette::text2);
        p.text ("Zandor", {20, 296, p.w - 40, 20}, 14, palette::gold);
    }
    else if (kind == "help")
    {
        // The first two rows are section titles; the third names the row of the address below.
        pageTitles (p, "Help", "\xe5\xb8\xae\xe5\x8a\xa9",
                    {{40, "-Documents and downloads", "\xe6\x96\x87\xe6\xa1\xa3\xe4\xb8\x8e\xe4\xb8\x8b\xe8\xbd\xbd"},
                     {230, "-Contact support", "\xe8\x81\x94\xe7\xb3\xbb\xe6\x94\xaf\xe6\x8c\x81"},
                     {256, "Support e-mail", "\xe6\x94\xaf\xe6\x8c\x81\xe9\x82\xae\xe7\xae\xb1"}},
                    20);
        // The address the Copy button (page x 260, picture x 230) puts on
        // the clipboard, on the button's row.
        p.text (SupportLinks::supportEmail, {20, 278, 200, 24}, 13, palette::text, juce::Justification::centredLeft);
    }
    else if (kind == "ctrl" || kind == "ctrlswitches")
    {
        // The captions of the CTRL/EXP page, placed beside the controls the
        // page lays over them (design units of the page and of its panel).
        auto& g = p.g;
        // The CTRL pictures draw their own ground instead of using pageTitles.
        auto r = Rectangle<float> (0, 0, p.w, p.h);
        g.setColour (Colour (0xff1c1b19));
        g.fillRect (r);
        // Captions are right-justified by default so they end against their control.
        const auto label = [&p] (const char* english, const char* chinese, Rectangle<float> area, bool right = true)
        {
            p.text (p.words (english, chinese), area, 11, palette::muted,
                    right ? juce::Justification::centredRight : juce::Justification::centredLeft);
        };
        const char* const module[] = {"Module", "\xe6\xa8\xa1\xe5\x9d\x97"};
        const char* const algorithm[] = {"Algorithm", "\xe7\xae\x97\xe6\xb3\x95"};
        const char* const parameter[] = {"Parameter", "\xe5\x8f\x82\xe6\x95\xb0"};
        if (kind == "ctrl")
        {
            const char* headings[][2] = {{"Footswitches", "\xe8\x84\x9a\xe8\xb8\x8f\xe5\xbc\x80\xe5\x85\xb3"},
                                         {"Control assignments", "\xe6\x8e\xa7\xe5\x88\xb6\xe5\x88\x86\xe9\x85\x8d"},
                                         {"CTRL / EXP targets", "CTRL / EXP \xe7\x9b\xae\xe6\xa0\x87"}};
            // The three headings at y 4, 212 and 376, each ruled across the page.
            const float ys[] = {4, 212, 376};
            for (int i = 0; i < 3; ++i)
            {
                p.text (p.words (headings[i][0], headings[i][1]), {20, ys[i], 400, 20}, 13, palette::gold,
                        juce::Justification::centredLeft);
                g.setColour (palette::line);
                g.drawLine (20, ys[i] + 21, r.getWidth() - 20, ys[i] + 21, 0.8f);
            }
            // Three assignments in columns, their rows named on the left.
            const float columns[] = {111, 296, 479};
            for (int i = 0; i < 3; ++i)
            {
                // A well under each assignment column, starting 6 units before it.
                recess (g, {columns[i] - 6, 277, 90, 83}, 4);
                p.text (p.words ("Assignment ", "\xe5\x88\x86\xe9\x85\x8d ") + String (i + 1),
                        {columns[i] - 20, 252, 118, 20}, 11, palette::text2);
            }
            label (module[0], module[1], {10, 283, 92, 22});
            label (algorithm[0], algorithm[1], {10, 308, 92, 22});
            label (parameter[0], parameter[1], {10, 332, 92, 22});
            // Four targets, two by two, each with its choice and its range.
            for (int j = 0; j < 4; ++j)
            {
                // Targets 1 and 3 stand on the left at x 20, 2 and 4 on the right at 421; 1 and 2
                // take the upper row at 447, 3 and 4 the lower one at 579.
                const float x = j % 2 == 0 ? 20.0f : 421.0f, top = j < 2 ? 447.0f : 579.0f;
                // The range captions end 96 units before the right edge of their target.
                const float right = j % 2 == 0 ? 323.0f : 722.0f;
                recess (g, {x, top - 8, 380, 95}, 4);
                p.text (p.words ("Target ", "\xe7\x9b\xae\xe6\xa0\x87 ") + String (j + 1), {x + 4, top - 32, 200, 20},
                        12, palette::text2, juce::Justification::centredLeft);
                label (module[0], module[1], {x + 4, top, 104, 22});
                label (algorithm[0], algorithm[1], {x + 4, top + 28, 104, 22});
                label (parameter[0], parameter[1], {x + 4, top + 55, 104, 22});
                label ("Minimum", "\xe6\x9c\x80\xe5\xb0\x8f\xe5\x80\xbc", {right - 96, top, 90, 22});
                label ("Maximum", "\xe6\x9c\x80\xe5\xa4\xa7\xe5\x80\xbc", {right - 96, top + 28, 90, 22});
                label ("Curve", "\xe6\x9b\xb2\xe7\xba\xbf", {right - 96, top + 55, 90, 22});
            }
            return;
        }
        // The panel: each assignment's switch in the upper well, the twelve
        // switch targets in two rows (A1..A6, B1..B6) in the lower one.
        recess (g, {4, 34, 517, 40}, 4);
        const float switchX[] = {80, 255, 430};
        // Each caption is 68 wide and ends 6 units before its switch at x 80, 255 or 430.
        for (int i = 0; i < 3; ++i)
            p.text (p.words ("Switch ", "\xe5\xbc\x80\xe5\x85\xb3 ") + String (i + 1), {switchX[i] - 74, 43, 68, 22},
                    11, palette::text2, juce::Justification::centredRight);
        p.text (p.words ("Switch of each assignment", "\xe6\xaf\x8f\xe4\xb8\xaa\xe5\x88\x86\xe9\x85\x8d\xe7\x9a\x84"
                                                      "\xe5\xbc\x80\xe5\x85\xb3"),
                {8, 10, 400, 20}, 11, palette::muted, juce::Justification::centredLeft);
        // The lower well holds the two rows of switch targets.
        recess (g, {4, 106, 517, 52}, 4);
        p.text (p.words ("Switch targets", "\xe5\xbc\x80\xe5\x85\xb3\xe7\x9b\xae\xe6\xa0\x87"), {8, 84, 400, 20}, 11,
                palette::muted, juce::Justification::centredLeft);
        // Row letters for the two rows of targets.
        p.text ("A", {40, 113, 20, 18}, 12, palette::gold);
        p.text ("B", {40, 134, 20, 18}, 12, palette::gold);
    }
}

void paintJack (Painter& p, const String& kind)
{
    auto& g = p.g;
    auto r = Rectangle<float> (0, 0, p.w, p.h);
    // Every jack kind sits in a recess.
    recess (g, r.reduced (1), 5);
    // "exp" draws an expression pedal outline and label instead of jacks.
    if (kind == "exp")
    {
        // An expression pedal: a rocker on a base.
        Path pedal = polyline ({30, 34, 100, 34, 100, 28, 38, 12, 30, 14, 30, 34});
        g.setColour (palette::muted);
        g.strokePath (pedal, juce::PathStrokeType (1.6f));
        p.text ("EXP", {110, 0, 60, r.getHeight()}, 13, palette::gold, juce::Justification::centredLeft);
        return;
    }
    // "dual" draws FS1 and FS2 jacks at x 120 and 360; any other kind draws one.
    const int n = kind == "dual" ? 2 : 1;
    for (int i = 0; i < n; ++i)
    {
        const float x = i == 0 ? 120.0f : 360.0f;
        g.setGradientFill (
            juce::ColourGradient (Colour (0xffd9d4ca), x - 12, 9, Colour (0xff5d5952), x + 12, 33, false));
        g.fillEllipse (x - 12, 9.5f, 24, 24);
        // Each label stands 90 to 30 units to the left of its jack.
        p.text ("FS" + String (i + 1), {x - 90, 0, 60, r.getHeight()}, 13, palette::gold);
    }
}

void paintEqGrid (Painter& p)
{
    // The plot draws this over its curve area: 20 Hz .. 20 kHz across the
    // whole width on a logarithmic axis, +20 .. -20 dB over y 19..171, so
    // every line sits where the plot puts that frequency or level.
    auto& g = p.g;
    g.setColour (Colour (0xff141312));
    g.fillRect (Rectangle<float> (0, 0, p.w, p.h));
    // The plot spans y 19 to 171, 152 units.
    const float top = 19, height = 152, bottom = top + height;
    // Three decades across the width: 20 Hz is at 0, 20 kHz at the right edge, and 1 kHz at
    // log10(50)/3, about 0.566 of the width.
    auto xOf = [&] (float hz) { return p.w * std::log10 (hz / 20.0f) / 3.0f; };
    // +20 dB maps to y 19, -20 dB to 171 and 0 dB to 95.
    auto yOf = [&] (float db) { return top + height * (1.0f - (db + 20.0f) / 40.0f); };
    for (float decade : {10.0f, 100.0f, 1000.0f, 10000.0f})
        for (int m = 1; m < 10; ++m)
        {
            const auto hz = decade * (float)m;
            // Skips 10 Hz and everything above 20 kHz: the first decade draws 20 to 90 Hz and the
            // last 10 kHz and 20 kHz.
            if (hz < 20 || hz > 20000)
                continue;
            // Decade lines at 100 Hz, 1 kHz and 10 kHz are brighter than the lines between.
            g.setColour (m == 1 ? palette::line : palette::line2.withAlpha (0.55f));
            g.drawLine (xOf (hz), top, xOf (hz), bottom, 0.8f);
        }
    for (int db = -20; db <= 20; db += 5)
    {
        // 0 dB is the brightest, ±10 and ±20 medium, ±5 and ±15 faint.
        g.setColour (db == 0        ? palette::muted.withAlpha (0.7f)
                     : db % 10 == 0 ? palette::line
                                    : palette::line2.withAlpha (0.55f));
        g.drawLine (0, yOf ((float)db), p.w, yOf ((float)db), db == 0 ? 1.0f : 0.8f);
        // Labels for -20, -10, 0 and +10 sit just above their lines; +20 gets none, and the top
        // left holds "dB" instead.
        if (db % 10 == 0 && db < 20)
            p.text ((db > 0 ? "+" : "") + String (db), {3, yOf ((float)db) - 13, 30, 12}, 11, palette::muted,
                    juce::Justification::centredLeft);
    }
    p.text ("dB", {3, 2, 30, 14}, 11, palette::muted, juce::Justification::centredLeft);
    const std::pair<float, const char*> marks[] = {{50, "50"},   {100, "100"}, {200, "200"}, {500, "500"},
                                                   {1000, "1k"}, {2000, "2k"}, {5000, "5k"}, {10000, "10k"}};
    for (const auto& [hz, mark] : marks)
        p.text (mark, {xOf (hz) - 16, bottom + 3, 32, 13}, 11, palette::muted);
    // The end labels are aligned inward so they are not cut off at the picture's edges.
    p.text ("20", {1, bottom + 3, 30, 13}, 11, palette::muted, juce::Justification::centredLeft);
    p.text ("20k", {p.w - 31, bottom + 3, 30, 13}, 11, palette::muted, juce::Justification::centredRight);
    p.text ("Hz", {p.w - 31, 2, 30, 14}, 11, palette::muted, juce::Justification::centredRight);
}

const char* bandSymbol (int band)
{
    // Band 0 is a low cut, 1 a low shelf, 2 to 5 peaks, 6 a high shelf and 7 a high cut.
    static const char* symbols[8] = {"lowcut", "lowshelf", "peak", "peak", "peak", "peak", "highshelf", "highcut"};
    // Clamped, so any number draws as a valid band: -1 reads as the low cut and 9 as the high cut.
    return symbols[juce::jlimit (0, 7, band)];
}

Path filterShape (int band, Rectangle<float> r)
{
    const String kind = bandSymbol (band);
    // mid is the flat level: cuts fall to the bottom, shelves and peaks rise to the top.
    const auto x0 = r.getX(), x1 = r.getRight(), top = r.getY(), bottom = r.getBottom(), mid = r.getCentreY();
    Path p;
    if (kind == "lowcut")
    {
        p.startNewSubPath (x0, bottom);
        p.quadraticTo (x0 + r.getWidth() * 0.35f, mid, x0 + r.getWidth() * 0.55f, mid);
        p.lineTo (x1, mid);
    }
    else if (kind == "highcut")
    {
        p.startNewSubPath (x0, mid);
        p.lineTo (x1 - r.getWidth() * 0.55f, mid);
        p.quadraticTo (x1 - r.getWidth() * 0.35f, mid, x1, bottom);
    }
    else if (kind == "lowshelf")
    {
        p.startNewSubPath (x0, top);
        p.lineTo (x0 + r.getWidth() * 0.3f, top);
        p.cubicTo (x0 + r.getWidth() * 0.5f, top, x0 + r.getWidth() * 0.5f, mid, x0 + r.getWidth() * 0.7f, mid);
        p.lineTo (x1, mid);
    }
    else if (kind == "highshelf")
    {
        p.startNewSubPath (x0, mid);
        p.lineTo (x0 + r.getWidth() * 0.3f, mid);
        p.cubicTo (x0 + r.getWidth() * 0.5f, mid, x0 + r.getWidth() * 0.5f, top, x0 + r.getWidth() * 0.7f, top);
        p.lineTo (x1, top);
    }
    else
    {
        // Any band that is neither a cut nor a shelf draws as a peak centred in the box.
        p.startNewSubPath (x0, mid);
        p.cubicTo (r.getCentreX() - r.getWidth() * 0.1f, mid, r.getCentreX() - r.getWidth() * 0.12f, top,
                   r.getCentreX(), top);
        p.cubicTo (r.getCentreX() + r.getWidth() * 0.12f, top, r.getCentreX() + r.getWidth() * 0.1f, mid, x1, mid);
    }
    return p;
}

void paintEqBand (Painter& p, bool on)
{
    // The band comes from the picture variable n, counted from 0.
    const auto band = p.picture.vars["n"].getIntValue();
    // The colour index is clamped to 0..7; filterShape clamps the band the same way.
    const auto colour = Colour (bandColours[juce::jlimit (0, 7, band)]);
    const auto state = stateOf (p.picture);
    const auto content = buttonBase (p.g, {0, 0, p.w, p.h}, state, false);
    // The lamp: the band's colour lit when on.
    auto lamp = Rectangle<float> (content.getX() + 6, content.getCentreY() - 3.5f, 7, 7);
    // A lit lamp gets a halo 2.5 units wider in the band's colour.
    if (on)
    {
        p.g.setColour (colour.withAlpha (0.4f));
        p.g.fillEllipse (lamp.expanded (2.5f));
    }
    p.g.setColour (on ? colour.brighter (0.2f) : palette::line);
    p.g.fillEllipse (lamp);
    // The shape fills the content right of the lamp's 17 units, inset 6 across and 10 up and down.
    const auto shape = filterShape (band, content.withTrimmedLeft (17).reduced (6, 10));
    p.g.setColour (on ? colour.brighter (0.3f) : palette::muted.withAlpha (0.6f));
    p.g.strokePath (shape, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintEqHandle (Painter& p, int band)
{
    const auto colour = Colour (bandColours[juce::jlimit (0, 7, band)]);
    auto disc = Rectangle<float> (0, 0, p.w, p.h).reduced (1.0f);
    p.g.setColour (colour);
    p.g.fillEllipse (disc);
    p.g.setColour (juce::Colours::white);
    p.g.drawEllipse (disc, 1.4f);
    // Handles show the band counting from 1: band 0 reads "1".
    p.text (String (band + 1), disc, p.h * 0.6f, juce::Colours::white);
}

void paintPicture (Painter& p)
{
    const auto& source = p.picture.row->source;
    // Without a colon the whole text is the family and args is empty.
    const auto family = source.upToFirstOccurrenceOf (":", false, false);
    const auto args = source.fromFirstOccurrenceOf (":", false, false);
    if (family == "btn")
        paintButton (p, args);
    else if (family == "tick")
        paintTick (p, args == "on");
    else if (family == "lamp")
        paintLamp (p, args == "on");
    else if (family == "radio")
        paintRadio (p, args == "on");
    else if (family == "track")
        paintTrack (p, args == "v");
    else if (family == "fill")
        paintFill (p, args.startsWith ("cyan") ? palette::signal : palette::gold, args.endsWith ("v"));
    else if (family == "thumb")
        paintThumb (p, args);
    else if (family == "switch")
        paintSwitch (p, args);
    else if (family == "catswitch")
        paintCategorySwitch (p);
    else if (family == "caticon")
        paintCategoryIcon (p, args);
    else if (family == "placeholder")
        paintPlaceholder (p);
    else if (family == "source")
        paintSource (p, args);
    else if (family == "module")
        paintModule (p, args);
    else if (family == "mic")
        paintMic (p);
    else if (family == "bg")
        paintBackground (p, args);
    else if (family == "page")
        paintPage (p, args);
    else if (family == "jack")
        paintJack (p, args);
    else if (family == "eqgrid")
        paintEqGrid (p);
    else if (family == "eqband")
        paintEqBand (p, args == "on");
    else if (family == "eqtrack")
        paintTrack (p, false);
    else if (family == "eqfill")
        paintFill (p, Colour (bandColours[juce::jlimit (0, 7, p.picture.vars["n"].getIntValue())]), false);
    else if (family == "eqhandle")
        paintEqHandle (p, args.getIntValue());
    else if (family == "icon")
        drawSymbol (p.g, args, {0, 0, p.w, p.h}, palette::text2, 2.0f);
    else if (family == "waitbg")
        paintBackground (p, "waiting");
    else if (family == "chevron")
        paintChevrons (p.g, p.w, p.h, p.picture.vars["n"].getIntValue());
    else if (family == "svg")
    {
        // An SVG that cannot be loaded leaves the picture transparent; stretchToFit fills the
        // picture whatever the SVG's aspect.
        if (auto drawable = juce::Drawable::createFromSVGFile (p.context.svgFolder.getChildFile (args)))
            drawable->drawWithin (p.g, {0, 0, p.w, p.h}, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    else
    {
        // An unknown family draws a red cross over the picture so it stands out on the contact
        // sheet.
        p.g.setColour (juce::Colours::red);
        p.g.drawLine (0, 0, p.w, p.h, 2);
        p.g.drawLine (p.w, 0, 0, p.h, 2);
    }
}
} // namespace

// Declared outside the unnamed namespace, so the same rows can serve other code; y is in page
// units and a leading '-' marks a section title as pageTitles reads it.
const std::vector<RowTitle>& generalPageRows()
{
    // The Play section's switch is the unit's general switch (0x5700): while
    // it is on, an amp chosen in the chain has the editor read the cabinets'
    // algorithms again. The EQ's master switch is another setting, on the
    // Global EQ page.
    static const std::vector<RowTitle> rows{{55, "Input A", "\xe8\xbe\x93\xe5\x85\xa5 A"},
                                            {100, "Input B", "\xe8\xbe\x93\xe5\x85\xa5 B"},
                                            {145, "Output level", "\xe8\xbe\x93\xe5\x87\xba\xe7\x94\xb5\xe5\xb9\xb3"},
                                            {190, "Bypass", "\xe6\x97\x81\xe8\xb7\xaf"},
                                            {235, "Output 1", "\xe8\xbe\x93\xe5\x87\xba 1"},
                                            {281, "Output 2", "\xe8\xbe\x93\xe5\x87\xba 2"},
                                            {330, "-Output levels", "\xe8\xbe\x93\xe5\x87\xba\xe7\x94\xb5\xe5\xb9\xb3"},
                                            {389, "Main L/R", "\xe4\xb8\xbb\xe8\xbe\x93\xe5\x87\xba"},
                                            {415, "Phones", "\xe8\x80\xb3\xe6\x9c\xba"},
                                            {441, "USB 1/2", "USB 1/2"},
                                            {467, "USB 3/4", "USB 3/4"},
                                            {509, "USB record", "USB \xe5\xbd\x95\xe9\x9f\xb3"},
                                            {548, "USB outputs", "USB \xe8\xbe\x93\xe5\x87\xba"},
                                            {600, "-Play", "\xe6\xbc\x94\xe5\xa5\x8f"},
                                            {660, "Play mode", "\xe6\xbc\x94\xe5\xa5\x8f\xe6\xa8\xa1\xe5\xbc\x8f"},
                                            {705, "Patch change", "\xe9\x9f\xb3\xe8\x89\xb2\xe5\x88\x87\xe6\x8d\xa2"},
                                            {750, "Amp/Cab link", "AMP/CAB \xe8\x81\x94\xe5\x8a\xa8"},
                                            {795, "Control jack", "\xe6\x8e\xa7\xe5\x88\xb6\xe6\x8f\x92\xe5\xad\x94"},
                                            {900, "-Interface", "\xe7\x95\x8c\xe9\x9d\xa2"},
                                            {954, "Language", "\xe8\xaf\xad\xe8\xa8\x80"}};
    return rows;
}

juce::Image paintPicture (const Picture& picture, const ArtContext& context)
{
    const auto& row = *picture.row;
    // All frames stacked downward at pixel size; the image starts cleared, so anything not painted
    // stays transparent.
    juce::Image image (juce::Image::ARGB, picture.pixelWidth, picture.pixelHeight, true, juce::SoftwareImageType());
    Graphics g (image);
    // High-quality resampling, so scaled SVGs and images stay smooth.
    g.setImageResamplingQuality (Graphics::highResamplingQuality);
    // Each frame restores the state on leaving, so transforms and clips never add up across
    // frames.
    for (int frame = 0; frame < row.frames; ++frame)
    {
        juce::Graphics::ScopedSaveState save (g);
        // Scale first turns design units into pixels, then the frame moves down by frame times
        // height times scale pixels: frame 2 of a 40-high row at scale 2 starts at pixel 160.
        g.addTransform (
            juce::AffineTransform::scale ((float)row.scale).translated (0.0f, (float)(frame * row.height * row.scale)));
        // The clip is in design units under the transform, so each painter stays inside its own
        // frame.
        g.reduceClipRegion (0, 0, row.width, row.height);
        // Knob strips run from 0 to 1 across their frames: with 5 frames the values are 0, 0.25,
        // 0.5, 0.75 and 1, and a single frame shows 0.
        if (row.kind == Kind::filmstrip && row.source == "knob")
            paintKnobFrame (g, (float)row.width, row.frames > 1 ? (float)frame / (float)(row.frames - 1) : 0.0f);
        else if (row.kind == Kind::filmstrip && row.source == "meter")
            paintMeterFrame (g, (float)row.width, (float)row.height, frame);
        else
        {
            // Every other picture is drawn by its family's painter, once per frame.
            Painter painter{g, picture, context, (float)row.width, (float)row.height};
            paintPicture (painter);
        }
    }
    return image;
}

juce::Image contactSheet (const std::vector<std::pair<juce::String, juce::Image>>& pictures, const ArtContext& context)
{
    constexpr int cellW = 200, cellH = 150, thumbH = 112, columns = 12;
    // At least one row, so an empty list still gives a sheet 2400 by 150.
    const int rows = juce::jmax (1, ((int)pictures.size() + columns - 1) / columns);
    // Opaque RGB, filled with the deep tone before anything is drawn.
    juce::Image sheet (juce::Image::RGB, columns * cellW, rows * cellH, true, juce::SoftwareImageType());
    Graphics g (sheet);
    g.fillAll (palette::deep);
    g.setImageResamplingQuality (Graphics::highResamplingQuality);
    // Uses the face when there is one, else the default font.
    juce::Font font = context.face != nullptr ? juce::Font (context.face).withHeight (11.0f) : juce::Font (11.0f);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const auto& [name, image] = pictures[i];
        const auto cell =
            juce::Rectangle<int> ((int)(i % columns) * cellW, (int)(i / columns) * cellH, cellW, cellH).reduced (4);
        g.setColour (Colour (0xff1e1d1b));
        g.fillRect (cell);
        auto thumbArea = cell.withHeight (thumbH).reduced (4);
        // Filmstrips show their first frames only: the strip would be a line.
        auto source = image;
        // A picture more than four times as tall as it is wide counts as a strip and is cut to at
        // most twice its width in height: a 40 by 400 strip shows its top 40 by 80.
        if (image.getHeight() > image.getWidth() * 4)
            source =
                image.getClippedImage ({0, 0, image.getWidth(), juce::jmin (image.getHeight(), image.getWidth() * 2)});
        // onlyReduceInSize keeps small pictures at their own size; larger ones shrink to fit,
        // centred in the thumbnail area.
        const auto fitted =
            juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize)
                .appliedTo (source.getBounds().toFloat(), thumbArea.toFloat());
        g.drawImage (source, fitted);
        g.setColour (palette::line);
        g.drawRect (fitted.expanded (1), 1.0f);
        g.setColour (palette::text2);
        g.setFont (font);
        // The caption gives the name and the full image size in pixels, on up to three lines.
        g.drawFittedText (name + "  " + String (image.getWidth()) + "x" + String (image.getHeight()),
                          cell.withTrimmedTop (thumbH), juce::Justification::centred, 3, 0.8f);
    }
    return sheet;
}
} // namespace skin
