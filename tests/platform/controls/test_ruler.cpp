#include "platform/controls/ruler.h"

#include <gtest/gtest.h>

namespace {

TEST(Ruler, FramesForPenWidthsTwoAndThree)
{
    // A row at y = 40, 18 high, in a grid whose columns end at x = 300; a
    // column at x = 100, 64 wide, in a grid whose rows end at y = 200.
    const struct {
        int pen;
        controls::RulerRect row;
        controls::RulerRect column;
    } cases[] = {
        {3, {1, 41, 298, 57}, {101, 1, 163, 198}},
        {2, {1, 41, 299, 58}, {101, 1, 164, 199}},
        {1, {0, 40, 299, 58}, {100, 0, 164, 199}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(controls::horizontalRuler(c.pen, 40, 18, 300), c.row) << c.pen;
        EXPECT_EQ(controls::verticalRuler(c.pen, 100, 64, 200), c.column) << c.pen;
    }
}

TEST(Ruler, PitchesCountTheGridLine)
{
    EXPECT_EQ(controls::pitchSum({18, 18, 20}, 1), 59);
    EXPECT_EQ(controls::pitchSum({}, 1), 0);
}

} // namespace
