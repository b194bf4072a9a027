/*
 * Computes panel cell rectangles in unscaled panel units and then scales them: widget cells in a
 * row or grid, squares inside cells, fader columns and centred text editors. Each coordinate is
 * multiplied by the scale and truncated to int.
 */
#include "widgets/model/PanelLayout.h"

#include <cmath>

namespace PanelLayout
{
namespace
{
int scaledInt (double v, float scale) { return (int)((float)v * scale); }
} // namespace

Cell widgetCell (int count, int index, float scale)
{
    // A count below one gives an empty cell.
    if (count < 1)
        return {};

    double x = 0, y = 0, w = 0, h = 0;
    if (count <= 4)
    {
        // One centred row: 410 / 3 wide for one or two widgets, 102.5 for three or four.
        const double pitch = count <= 2 ? panelWidth / 3.0 : 102.5;
        w = h = count <= 2 ? 136 : 102;
        // For three widgets count*pitch is 307.5, truncated to 307, so index 0 starts at
        // (panelWidth - 307) / 2.
        x = index * pitch + (panelWidth - (int)(count * pitch)) * 0.5;
        y = (panelHeight - h) * 0.5;
    }
    else
    {
        // Five, six or nine widgets take three columns, up to twenty take five, and more take six.
        // Example: count 12 gives 5 columns and (12+4)/5 = 3 rows, and index 7 lands in column 2
        // of row 1.
        const int columns = (count == 5 || count == 6 || count == 9) ? 3 : count <= 20 ? 5 : 6;
        const int rows = (count + columns - 1) / columns;
        const int k = index % columns, r = index / columns;
        const double rowPitch = (double)panelHeight / rows;
        if (columns == 3)
        {
            w = 136;
            x = k * (panelWidth / 3.0) + 7;
        }
        else if (columns == 5)
        {
            w = 82;
            x = k * 82 + 7;
        }
        else
        {
            w = 68;
            x = k * (panelWidth / 6.0) + 7;
        }
        // Six-column cells are 5 units shorter and start 1 unit lower, which leaves a gap between
        // rows.
        h = (int)(columns == 6 ? rowPitch - 5 : rowPitch);
        y = r * rowPitch + (columns == 6 ? 1 : 0);
    }
    return {scaledInt ((int)x, scale), scaledInt ((int)y, scale), scaledInt (w, scale), scaledInt (h, scale)};
}

Cell squareInCell (const Cell& cell) { return {cell.x, cell.y, cell.w < cell.h ? cell.w : cell.h, cell.h}; }

Cell sliderCell (bool isVolume, int index, int columns, float scale)
{
    if (isVolume)
        return {scaledInt (67, scale), scaledInt (216, scale), scaledInt (270, scale), scaledInt (13, scale)};
    // A column count below one is treated as one. Example: 4 columns gives 90, and index 1 gets x
    // = 90 + 24 + 33 = 147.
    const int column = 360 / (columns < 1 ? 1 : columns);
    const int x = (int)(column * index + 24 + (column - 24) * 0.5);
    return {scaledInt (x, scale), scaledInt (12, scale), scaledInt (24, scale), scaledInt (192, scale)};
}

Cell textEditorCell (int centreX, int centreY, int width, int height, float scale)
{
    const int w = scaledInt (width, scale), h = scaledInt (height, scale);
    // The centre is scaled first, then half the scaled size is taken off, using integer halving.
    return {(int)((float)centreX * scale - (float)(w / 2)), (int)((float)centreY * scale - (float)(h / 2)), w, h};
}
} // namespace PanelLayout
