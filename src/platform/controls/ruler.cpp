#include "platform/controls/ruler.h"

namespace controls {

int pitchSum(const QList<int> &sizes, int lineWidth)
{
    int sum = 0;
    for (int s : sizes)
        sum += s + lineWidth;
    return sum;
}

// The pen is centred on the rectangle's outline, so the rectangle is pulled
// in by half the pen width to keep the whole pen inside the cells.
RulerRect horizontalRuler(int penWidth, int y, int rowHeight, int xEnd)
{
    const int b = penWidth / 2, o = penWidth % 2;
    return {b, y + b, xEnd - b - o, y + rowHeight - b - o + 1};
}

RulerRect verticalRuler(int penWidth, int x, int columnWidth, int yEnd)
{
    const int b = penWidth / 2, o = penWidth % 2;
    return {x + b, b, x + columnWidth - b - o + 1, yEnd - b - o};
}

} // namespace controls
