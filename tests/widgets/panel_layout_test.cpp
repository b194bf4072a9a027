/*
 * Checks PanelLayout's cell arithmetic as plain numbers. It covers where each of a count of
 * widgets sits, where the slider columns and the level slider go, where a text editor is placed,
 * and how a square fits a cell. Some cases are repeated at 1.2; there each number is the scale-one
 * value times 1.2 with the fraction dropped.
 */
#include "widgets/model/PanelLayout.h"

#include <gtest/gtest.h>

#include <vector>

using PanelLayout::Cell;

namespace
{
struct CellCase
{
    int count, index;
    Cell expected;
};

void expectCells (const std::vector<CellCase>& cases, float scale)
{
    for (const auto& c : cases)
    {
        const auto got = PanelLayout::widgetCell (c.count, c.index, scale);
        EXPECT_EQ (got, c.expected) << "count " << c.count << " index " << c.index << " scale " << scale << ": got "
                                    << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}
} // namespace

TEST (PanelLayout, WidgetCellsAtScaleOne)
{
    // Up to four widgets share one centred row: 136 squares at y 52 for one or two, 102 squares at
    // y 69 for three or four. From five on they fill rows from x 7, splitting 240 of height
    // between the rows: 120 for two rows and 80 for three. Five, six and nine take three columns
    // of 136, seven and twelve take five of 82, and twenty-five takes six of 68. Counts of zero or
    // below give an empty cell.
    expectCells ({{1, 0, {137, 52, 136, 136}},
                  {2, 0, {68, 52, 136, 136}},
                  {2, 1, {205, 52, 136, 136}},
                  {3, 0, {51, 69, 102, 102}},
                  {3, 1, {154, 69, 102, 102}},
                  {3, 2, {256, 69, 102, 102}},
                  {4, 0, {0, 69, 102, 102}},
                  {4, 1, {102, 69, 102, 102}},
                  {4, 2, {205, 69, 102, 102}},
                  {4, 3, {307, 69, 102, 102}},
                  {6, 0, {7, 0, 136, 120}},
                  {6, 1, {143, 0, 136, 120}},
                  {6, 2, {280, 0, 136, 120}},
                  {6, 3, {7, 120, 136, 120}},
                  {5, 4, {143, 120, 136, 120}},
                  {9, 8, {280, 160, 136, 80}},
                  {12, 0, {7, 0, 82, 80}},
                  {12, 1, {89, 0, 82, 80}},
                  {12, 2, {171, 0, 82, 80}},
                  {12, 3, {253, 0, 82, 80}},
                  {12, 4, {335, 0, 82, 80}},
                  {12, 11, {89, 160, 82, 80}},
                  {7, 5, {7, 120, 82, 120}},
                  {25, 0, {7, 1, 68, 43}},
                  {25, 6, {7, 49, 68, 43}},
                  {25, 12, {7, 97, 68, 43}},
                  {25, 18, {7, 145, 68, 43}},
                  {25, 24, {7, 193, 68, 43}},
                  {25, 5, {348, 1, 68, 43}},
                  {0, 0, {}},
                  {-3, 0, {}}},
                 1.0f);
}

TEST (PanelLayout, WidgetCellsAtScaleOnePointTwoAreTruncated)
{
    // For instance 193 × 1.2 = 231.6 gives 231, not 232, and 69 × 1.2 = 82.8 gives 82.
    expectCells ({{1, 0, {164, 62, 163, 163}},
                  {2, 1, {246, 62, 163, 163}},
                  {4, 3, {368, 82, 122, 122}},
                  {6, 2, {336, 0, 163, 144}},
                  {12, 4, {402, 0, 98, 96}},
                  {25, 24, {8, 231, 81, 51}}},
                 1.2f);
}

TEST (PanelLayout, SliderColumnsFollowTheChildPosition)
{
    // Six sliders, the last a "Level": five columns of 72.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (PanelLayout::sliderCell (false, i, 5, 1.0f), (Cell{48 + 72 * i, 12, 24, 192})) << i;
    EXPECT_EQ (PanelLayout::sliderCell (true, 5, 5, 1.0f), (Cell{67, 216, 270, 13}));
    // A knob first: the sliders keep columns 1 to 4.
    EXPECT_EQ (PanelLayout::sliderCell (false, 1, 5, 1.0f).x, 120);
    EXPECT_EQ (PanelLayout::sliderCell (false, 4, 5, 1.0f).x, 336);
    // Columns below one never divide by zero.
    EXPECT_EQ (PanelLayout::sliderCell (false, 0, 0, 1.0f), (Cell{192, 12, 24, 192}));
    EXPECT_EQ (PanelLayout::sliderCell (true, 0, 1, 1.2f), (Cell{80, 259, 324, 15}));
}

TEST (PanelLayout, TextEditorIsCentredAndSquareWidgetsTakeTheSmallerSide)
{
    EXPECT_EQ (PanelLayout::textEditorCell (100, 50, 41, 20, 1.0f), (Cell{80, 40, 41, 20}));
    EXPECT_EQ (PanelLayout::textEditorCell (100, 50, 41, 20, 1.2f), (Cell{96, 48, 49, 24}));
    // The cell's corner is kept and the smaller side becomes the square's: 136 by 120 gives 120,
    // and 68 by 43 gives 43.
    EXPECT_EQ (PanelLayout::squareInCell ({7, 0, 136, 120}), (Cell{7, 0, 120, 120}));
    EXPECT_EQ (PanelLayout::squareInCell ({7, 1, 68, 43}), (Cell{7, 1, 43, 43}));
    EXPECT_EQ (PanelLayout::squareInCell ({51, 69, 102, 102}), (Cell{51, 69, 102, 102}));
}
