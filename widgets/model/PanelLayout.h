#pragma once

// Where the parameter widgets of one algorithm sit on the module panel. The
// panel is designed as 410 x 240 pixels; every result is in pixels at the
// given UI scale. Plain arithmetic, no GUI.
namespace PanelLayout
{
constexpr int panelWidth = 410, panelHeight = 240;

struct Cell
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator== (const Cell& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The cell of widget `index` among `count` children of an algorithm: one row
// for up to four, then three, five or six columns. Empty for a count below 1.
Cell widgetCell (int count, int index, float scale);

// A square widget in its cell: the cell's smaller side wide, full height.
Cell squareInCell (const Cell& cell);

// A slider at child position `index` with `columns` columns (the child count,
// less one when the panel has a volume slider). The volume slider ("Volume"
// or "Level") lies along the panel's foot.
Cell sliderCell (bool isVolume, int index, int columns, float scale);

// A text editor centred on (centreX, centreY), all in design pixels.
Cell textEditorCell (int centreX, int centreY, int width, int height, float scale);
} // namespace PanelLayout
