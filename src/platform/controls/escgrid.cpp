/*
 * Frames the current row and the current column of a data grid with coloured rectangles, painted
 * by a transparent child widget that lies over titles, indicator and cells alike. The rectangles
 * are not stored: every paint of the overlay asks the grid for them, and they follow from the
 * current cell, the scroll position and the section sizes at that moment. So whatever moves a
 * ruler has to schedule a paint of the overlay, as the setters, header resizes, model resets,
 * scrolling and changes of the current cell do here.
 */
#include "platform/controls/escgrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

// Paints the rulers over the whole grid (titles and indicator included).
class RulerOverlay : public QWidget {
public:
    explicit RulerOverlay(TDBGridESC *grid) : QWidget(grid), m_grid(grid)
    {
        // The overlay covers the whole grid, so without this it would take the clicks meant for
        // the cells and headers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        draw(p, m_grid->horizontalRulerRect(), m_grid->m_h);
        draw(p, m_grid->verticalRulerRect(), m_grid->m_v);
    }

private:
    static void draw(QPainter &p, const std::optional<controls::RulerRect> &r, const TDBGridESC::Ruler &ruler)
    {
        if (!r)
            return;
        QPen pen(ruler.color, ruler.width);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(ruler.bkStyle == Qt::NoBrush ? QBrush() : QBrush(ruler.bkColor, ruler.bkStyle));
        // A QRect built from two corners includes both, hence the - 1: left 10 and right 110 give
        // a width of 100, which is right - left.
        p.drawRect(QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)));
    }
    TDBGridESC *m_grid;
};

TDBGridESC::TDBGridESC(QWidget *parent) : controls::DBGrid(parent), m_overlay(new RulerOverlay(this))
{
    // The overlay starts at the inner corner of the frame, so its point (0, 0) matches the
    // coordinates that dataOrigin() counts from, without adding a frame width.
    m_overlay->setGeometry(contentsRect());
    m_overlay->raise();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TDBGridESC::repaintAll);
    connect(datasetModel(), &QAbstractItemModel::modelReset, this, &TDBGridESC::repaintAll);
}

void TDBGridESC::repaintAll()
{
    // Updating the viewport covers the cells only; the rulers also run over the headers, so the
    // overlay needs its own update.
    viewport()->update();
    m_overlay->update();
}

// Each setter stores its value unchecked and repaints even when nothing changed.
#define RULER_SETTER(Name, part, member, Type)                                                                  \
    void TDBGridESC::set##Name(Type v)                                                                          \
    {                                                                                                          \
        part.member = v;                                                                                       \
        repaintAll();                                                                                          \
    }
RULER_SETTER(HRuler, m_h, on, bool)
RULER_SETTER(HRulerWidth, m_h, width, int)
RULER_SETTER(HRulerColor, m_h, color, const QColor &)
RULER_SETTER(HRulerBkColor, m_h, bkColor, const QColor &)
RULER_SETTER(HRulerBkStyle, m_h, bkStyle, Qt::BrushStyle)
RULER_SETTER(VRuler, m_v, on, bool)
RULER_SETTER(VRulerWidth, m_v, width, int)
RULER_SETTER(VRulerColor, m_v, color, const QColor &)
RULER_SETTER(VRulerBkColor, m_v, bkColor, const QColor &)
RULER_SETTER(VRulerBkStyle, m_v, bkStyle, Qt::BrushStyle)
#undef RULER_SETTER

// The grid lines lie inside Qt's sections; a section is a row's (or a
// column's) pitch, its height plus the line.
int TDBGridESC::lineWidth() const { return showGrid() ? 1 : 0; }

// Where the data cells begin: right of the indicator, below the titles.
QPoint TDBGridESC::dataOrigin() const
{
    return {verticalHeader()->isVisible() ? verticalHeader()->width() : 0,
            horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0};
}

std::optional<controls::RulerRect> TDBGridESC::horizontalRulerRect() const
{
    const int row = datasetModel()->currentRow();
    const int cols = model()->columnCount();
    if (!m_h.on || row < 0 || cols == 0)
        return std::nullopt;
    // The first row on screen, or -1 without rows. A current row scrolled out above it gets no
    // ruler, which would otherwise land on the titles.
    const int top = verticalHeader()->logicalIndexAt(0);
    if (top < 0 || row < top)
        return std::nullopt;
    const QPoint origin = dataOrigin();
    const int y = origin.y() + rowViewportPosition(row);
    // The ruler ends with the last column, not with the viewport: an indicator of 12 and a last
    // column at 300, 80 wide, give 392. The test on cols above keeps cols - 1 valid.
    const int xEnd = origin.x() + columnViewportPosition(cols - 1) + columnWidth(cols - 1);
    return controls::horizontalRuler(m_h.width, y, rowHeight(row) - lineWidth(), xEnd);
}

std::optional<controls::RulerRect> TDBGridESC::verticalRulerRect() const
{
    const int col = currentIndex().isValid() ? currentIndex().column() : -1;
    const int rows = model()->rowCount();
    if (!m_v.on || col < 0)
        return std::nullopt;
    const int left = horizontalHeader()->logicalIndexAt(0);
    if (left < 0 || col < left)
        return std::nullopt;
    const QPoint origin = dataOrigin();
    const int x = origin.x() + columnViewportPosition(col);
    int yEnd = origin.y();
    if (rows > 0) {
        // Down to the last row on screen.
        int last = verticalHeader()->logicalIndexAt(viewport()->height() - 1);
        // Nothing lies at the bottom edge when the rows do not fill the viewport: with 4 rows of
        // 20 in a height of 300, last becomes 3 and yEnd lies 80 below the titles. Without rows
        // yEnd stays at the bottom of the titles.
        if (last < 0)
            last = rows - 1;
        yEnd = origin.y() + rowViewportPosition(last) + rowHeight(last);
    }
    return controls::verticalRuler(m_v.width, x, columnWidth(col) - lineWidth(), yEnd);
}

void TDBGridESC::cellLook(const controls::GridCell &cell, QColor &color, QFont &font, QColor &fontColor)
{
    if (OnDrawFieldCellEvent)
        OnDrawFieldCellEvent(this, cell, color, font, fontColor);
}

void TDBGridESC::doCellClick(int column)
{
    // The rulers follow the mouse: all of the grid is drawn again first.
    viewport()->repaint();
    // repaint() paints before it returns, where update() would wait for the event loop, so the
    // rulers are on screen before the base class handles the click.
    m_overlay->repaint();
    controls::DBGrid::doCellClick(column);
}

void TDBGridESC::resizeEvent(QResizeEvent *event)
{
    controls::DBGrid::resizeEvent(event);
    // No layout manages the overlay, so its size has to follow the grid by hand.
    m_overlay->setGeometry(contentsRect());
    m_overlay->raise();
}

void TDBGridESC::scrollContentsBy(int dx, int dy)
{
    controls::DBGrid::scrollContentsBy(dx, dy);
    m_overlay->update();
}

void TDBGridESC::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    controls::DBGrid::currentChanged(current, previous);
    m_overlay->update();
}
