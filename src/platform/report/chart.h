#pragma once
// A chart in a band: one series of points, each with its label, value and
// colour, in one of seven kinds. Printer, PDF and preview draw it with Qt
// Charts as vectors; the text of a page (and so the capture) holds one line
// per point, so that a chart is checked like any other report.
//
//   report::Chart c;
//   c.kind = report::Chart::Kind::Bar;
//   c.points << report::ChartPoint{"Brood", 1234, QColor(0x000080)};
//   band->addChart("Grafiek", [c] { return c; }, QRectF(0, 0, 270, 150));

#include <QColor>
#include <QList>
#include <QString>

class QDataStream;
class QPainter;
class QRectF;

namespace report {

struct ChartPoint {
    QString label;
    double value = 0;
    QColor color;
};

struct Chart {
    enum class Kind { Bar, Line, HorizontalBar, Area, Point, Pie, FastLine };
    Kind kind = Kind::Bar;
    QList<ChartPoint> points;
    bool marks = true;        // the value at each point
    bool axisLabels = true;   // the category axis with the points' labels
    bool legend = true;

    // One line per point: label, value and colour (#rrggbb), joined by tabs;
    // empty without points.
    QString text() const;
};

// Draws the chart into the rectangle (the painter's own coordinates). It is
// laid out at screen resolution and scaled to the rectangle, so that a
// printer draws what the preview shows.
void paintChart(QPainter &painter, const QRectF &rect, const Chart &chart);

QDataStream &operator<<(QDataStream &out, const Chart &chart);
QDataStream &operator>>(QDataStream &in, Chart &chart);

} // namespace report
