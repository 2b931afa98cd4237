#pragma once
// Geometry of the rulers of a data grid: the frame around the current row
// (horizontal ruler) and around the current column (vertical ruler).
// Corners are given as a Windows rectangle gives them: the right and bottom
// edges are the first pixels outside the frame.

#include <QList>

namespace controls {

struct RulerRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RulerRect &) const = default;
};

// The pitch of a run of rows or columns: each size plus the grid line.
int pitchSum(const QList<int> &sizes, int lineWidth);

// The frame around the current row: y is its top, xEnd the right end of
// the last column.
RulerRect horizontalRuler(int penWidth, int y, int rowHeight, int xEnd);
// The frame around the current column: x is its left, yEnd the bottom of
// the last row.
RulerRect verticalRuler(int penWidth, int x, int columnWidth, int yEnd);

} // namespace controls
