// The interface face keeps its glyphs' edge tables: what it hands out again
// must cover the pixels a fresh flattening covers, glyph by glyph and size by
// size, without one size's table standing in for another's.
#include "widgets/InterfaceFont.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// Every run of coverage an edge table holds, as (x, y, width, level).
struct Coverage
{
    std::vector<std::array<int, 4>> runs;
    int y = 0;

    void setEdgeTableYPos (int row) { y = row; }
    void handleEdgeTablePixel (int x, int level) { runs.push_back ({x, y, 1, level}); }
    void handleEdgeTablePixelFull (int x) { runs.push_back ({x, y, 1, 255}); }
    void handleEdgeTableLine (int x, int width, int level) { runs.push_back ({x, y, width, level}); }
    void handleEdgeTableLineFull (int x, int width) { runs.push_back ({x, y, width, 255}); }
    void handleEdgeTableRectangle (int x, int top, int width, int height, int level)
    {
        for (int row = top; row < top + height; ++row)
            runs.push_back ({x, row, width, level});
    }
    void handleEdgeTableRectangleFull (int x, int top, int width, int height)
    {
        handleEdgeTableRectangle (x, top, width, height, 255);
    }
};

std::vector<std::array<int, 4>> coverageOf (juce::EdgeTable* made)
{
    std::unique_ptr<juce::EdgeTable> table (made);
    Coverage c;
    if (table != nullptr)
        table->iterate (c);
    return c.runs;
}

// What the face hands out, from its cache once it holds the table.
std::vector<std::array<int, 4>> coverageOf (juce::Typeface& face, int glyph, const juce::AffineTransform& t)
{
    return coverageOf (face.getEdgeTableForGlyph (glyph, t, t.mat11));
}

// The glyph flattened afresh from its outline, past the face's cache.
std::vector<std::array<int, 4>> uncachedCoverageOf (juce::Typeface& face, int glyph, const juce::AffineTransform& t)
{
    auto* outlines = dynamic_cast<juce::CustomTypeface*> (&face);
    if (outlines == nullptr)
    {
        ADD_FAILURE() << "the face keeps no outlines of its own";
        return {};
    }
    return coverageOf (outlines->juce::CustomTypeface::getEdgeTableForGlyph (glyph, t, t.mat11));
}
} // namespace

TEST (InterfaceFont, GlyphEdgeTablesHandedOutAgainCoverWhatAFreshOneCovers)
{
    const auto face = InterfaceFont::open();
    if (face == nullptr)
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    struct Size
    {
        const char* name;
        juce::AffineTransform transform;
    };
    // Each plain size beside a squashed one of the same width or height (a
    // font at a horizontal scale): a table kept for one must not stand in
    // for the other.
    const Size sizes[] = {
        {"10 px", juce::AffineTransform::scale (10.0f)},
        {"12 px", juce::AffineTransform::scale (12.0f)},
        {"15 px", juce::AffineTransform::scale (15.0f)},
        {"15 px at 0.8 of its width", juce::AffineTransform::scale (12.0f, 15.0f)},
        {"12.5 px wide, 12 px high", juce::AffineTransform::scale (12.5f, 12.0f)},
        {"16 px off the pixel grid", juce::AffineTransform::scale (16.0f).translated (0.5f, 0.25f)},
    };
    // Latin, a space (no outline), CJK.
    const int glyphs[] = {'A', 'g', ' ', 0x6548};
    // The first pass makes each table, the second hands each out again.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& size : sizes)
            for (const int glyph : glyphs)
            {
                SCOPED_TRACE (juce::String (glyph) + " at " + size.name + ", pass " + juce::String (pass));
                const auto expected = uncachedCoverageOf (*face, glyph, size.transform);
                EXPECT_EQ (coverageOf (*face, glyph, size.transform), expected);
                EXPECT_EQ (expected.empty(), glyph == ' ');
            }
}
