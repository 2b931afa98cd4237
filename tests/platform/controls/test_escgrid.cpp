/*
 * Checks a grid that frames the current row and the current column with rulers and lets a handler
 * choose cell colours. The ruler tests compare computed rectangles with positions derived from
 * header sizes, column widths and row height; the colour test paints the grid and samples pixels.
 * EscGrid supplies a shown, focused grid whose fixed column widths those sums rely on.
 */
#include "platform/controls/escgrid.h"

#include "fixture.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using namespace ctltest;

namespace {

struct EscGrid {
    TDBGridESC grid;
    explicit EscGrid(db::DataSource *src)
    {
        grid.setObjectName(QStringLiteral("GegevensDBGridESC"));
        grid.setDataSource(src);
        // The widths 50, 120 and 60 return in the expected rectangles of the ruler test, so change
        // both together.
        grid.setColumns({controls::GridColumn(QStringLiteral("Kode"), QStringLiteral("Kode"), 50),
                         controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 120),
                         controls::GridColumn(QStringLiteral("Verkoopprijs"), QStringLiteral("Prijs"), 60)});
        grid.resize(300, 150);
        showActive(&grid);
        grid.setFocus();
    }
};

TEST(DBGridESC, Defaults)
{
    TDBGridESC g;
    EXPECT_TRUE(g.HRuler());
    EXPECT_TRUE(g.VRuler());
    EXPECT_EQ(g.HRulerWidth(), 3);
    EXPECT_EQ(g.VRulerWidth(), 3);
    EXPECT_EQ(g.HRulerColor(), QColor(0, 128, 0));
    EXPECT_EQ(g.HRulerBkColor(), QColor(255, 255, 0));
    EXPECT_EQ(g.HRulerBkStyle(), Qt::NoBrush);
}

TEST(DBGridESC, RulerRectanglesForPenWidthsTwoAndThree)
{
    Env env(QStringLiteral("rulers"), 20);
    EscGrid w(env.source.get());
    env.table->next();  // second row, first column
    TDBGridESC &g = w.grid;
    // Ruler rectangles count from the corner of the whole grid, so the title height and the
    // indicator width are part of each position.
    const int titles = g.horizontalHeader()->height();
    const int indicator = g.verticalHeader()->width();
    const int pitch = g.rowHeight(1);  // height + grid line
    const int h = pitch - 1;
    // Top of the second row, index 1: one full row lies between it and the titles.
    const int y = titles + pitch;
    const int xEnd = indicator + 50 + 120 + 60;
    // Bottom of the last row in view, even if it is partly cut off. With titles of 20, a pitch of
    // 18 and index 6 at the bottom edge, this gives 20 + 7 x 18 = 146.
    const int yEnd = titles + (g.verticalHeader()->logicalIndexAt(g.viewport()->height() - 1) + 1) * pitch;

    // Corners are given as left, top, right, bottom. A thicker pen pulls the right and bottom
    // edges in: the column frame ends at indicator + 48 for pen 3 and at indicator + 49 for pen 2.
    const struct {
        int pen;
        controls::RulerRect row, column;
    } cases[] = {
        // Pen 3: x from 1 to xEnd - 2, y from y + 1 to y + h - 1.
        {3, {1, y + 1, xEnd - 2, y + h - 1}, {indicator + 1, 1, indicator + 50 - 1 - 1 - 1 + 1, yEnd - 2}},
        // Pen 2: x from 1 to xEnd - 1, y from y + 1 to y + h.
        {2, {1, y + 1, xEnd - 1, y + h}, {indicator + 1, 1, indicator + 50 - 1 - 1 + 1, yEnd - 1}},
    };
    for (const auto &c : cases) {
        g.setHRulerWidth(c.pen);
        g.setVRulerWidth(c.pen);
        // The rectangles are optional, so they are checked before being dereferenced.
        ASSERT_TRUE(g.horizontalRulerRect());
        ASSERT_TRUE(g.verticalRulerRect());
        EXPECT_EQ(*g.horizontalRulerRect(), c.row) << c.pen;
        EXPECT_EQ(*g.verticalRulerRect(), c.column) << c.pen;
    }
}

TEST(DBGridESC, NoRowFrameWhenTheCurrentRowIsAboveTheTop)
{
    Env env(QStringLiteral("scrolled"), 40);
    EscGrid w(env.source.get());
    // Scrolls only the view. The table stays on its first record, which is now above the visible
    // rows.
    w.grid.scrollToBottom();
    ASSERT_GT(w.grid.verticalHeader()->logicalIndexAt(0), 0);
    EXPECT_FALSE(w.grid.horizontalRulerRect());
    // The column frame does not depend on the current row being in view, so only the row frame is
    // gone.
    EXPECT_TRUE(w.grid.verticalRulerRect());
    w.grid.setVRuler(false);
    EXPECT_FALSE(w.grid.verticalRulerRect());
}

TEST(DBGridESC, DrawFieldCellColoursEveryCellButTheSelectedOne)
{
    Env env(QStringLiteral("colours"));
    EscGrid w(env.source.get());
    // Both rulers are off so that no frame covers the sampled pixels.
    w.grid.setHRuler(false);
    w.grid.setVRuler(false);
    QStringList fields;
    w.grid.OnDrawFieldCellEvent = [&](QObject *sender, const controls::GridCell &cell, QColor &color, QFont &,
                                      QColor &) {
        EXPECT_EQ(sender, &w.grid);
        fields << cell.fieldName;
        color = QColor(0xC5, 0xDE, 0xC5);
    };
    w.grid.setCurrentIndex(w.grid.model()->index(0, 1));
    const QImage img = w.grid.viewport()->grab().toImage();
    // A list, not a set, so nine entries mean one call for each of the 3 x 3 cells, the selected
    // one included.
    EXPECT_EQ(fields.size(), 9);
    const QRect selected = w.grid.visualRect(w.grid.model()->index(0, 1));
    const QRect other = w.grid.visualRect(w.grid.model()->index(1, 1));
    // One pixel in from the corner, to sample the background and not the cell's text.
    EXPECT_EQ(img.pixelColor(other.left() + 1, other.top() + 1), QColor(0xC5, 0xDE, 0xC5));
    // The selected cell keeps the highlight colour although the handler set another for it.
    EXPECT_EQ(img.pixelColor(selected.left() + 1, selected.top() + 1), w.grid.palette().color(QPalette::Highlight));
}

} // namespace
