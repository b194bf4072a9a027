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

std::vector<std::array<int, 4>> coverageOf (juce::Typeface& face, int glyph, const juce::AffineTransform& t)
{
    std::unique_ptr<juce::EdgeTable> table (face.getEdgeTableForGlyph (glyph, t, t.mat11));
    Coverage c;
    if (table != nullptr)
        table->iterate (c);
    return c.runs;
}
} // namespace

TEST (InterfaceFont, GlyphEdgeTablesHandedOutAgainCoverWhatAFreshOneCovers)
{
    const auto kept = InterfaceFont::open();
    const auto fresh = InterfaceFont::open();
    if (kept == nullptr || fresh == nullptr)
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    const juce::AffineTransform sizes[] = {juce::AffineTransform::scale (10.0f),
                                           juce::AffineTransform::scale (12.5f, 12.0f),
                                           juce::AffineTransform::scale (16.0f).translated (0.5f, 0.25f)};
    // Latin, a space (no outline), CJK.
    const int glyphs[] = {'A', 'g', ' ', 0x6548};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : sizes)
            for (const int glyph : glyphs)
            {
                SCOPED_TRACE (juce::String (glyph) + " at " + juce::String (t.mat00));
                // The kept face hands out its second copy here; the other
                // face flattens each (glyph, size) once, on the first pass.
                const auto expected = coverageOf (*fresh, glyph, t);
                EXPECT_EQ (coverageOf (*kept, glyph, t), expected);
                EXPECT_EQ (coverageOf (*kept, glyph, t), expected);
                EXPECT_EQ (expected.empty(), glyph == ' ');
            }
}
