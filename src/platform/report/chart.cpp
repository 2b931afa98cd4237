#include "platform/report/chart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDataStream>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalStackedBarSeries>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace report {

namespace {

QString valueText(double v) { return QString::number(v, 'g', 15); }

// The value axis from 0 (or the lowest value) to the highest value.
QValueAxis *valueAxis(const Chart &c)
{
    double lo = 0, hi = 0;
    for (const ChartPoint &p : c.points) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    if (lo == hi)
        hi = lo + 1;
    auto *axis = new QValueAxis;
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QBarCategoryAxis *categoryAxis(const Chart &c)
{
    auto *axis = new QBarCategoryAxis;
    QStringList labels;
    for (int i = 0; i < c.points.size(); ++i)
        // Categories must differ: a second "ONBEKEND" gets blanks after it.
        labels << c.points[i].label + QString(int(labels.count(c.points[i].label)), u' ');
    axis->append(labels);
    axis->setVisible(c.axisLabels);
    return axis;
}

// Bars: one set per point, holding its value in its own category only, so
// that every bar takes its point's colour and the legend names each point.
template<class Series>
void addBars(QChart *chart, const Chart &c, bool horizontal)
{
    auto *series = new Series;
    const int n = int(c.points.size());
    for (int i = 0; i < n; ++i) {
        auto *set = new QBarSet(c.points[i].label);
        for (int j = 0; j < n; ++j)
            *set << (j == i ? c.points[i].value : 0.0);
        set->setColor(c.points[i].color);
        set->setBorderColor(Qt::black);
        series->append(set);
    }
    chart->addSeries(series);
    QBarCategoryAxis *categories = categoryAxis(c);
    QValueAxis *values = valueAxis(c);
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    // Marks as texts of their own (the series' labels would mark the empty
    // bars as well), placed once the plot area is laid out.
    chart->layout()->activate();
    if (c.marks) {
        for (int i = 0; i < n; ++i) {
            const QPointF at = horizontal ? QPointF(c.points[i].value, i) : QPointF(i, c.points[i].value);
            auto *mark = new QGraphicsSimpleTextItem(valueText(c.points[i].value), chart);
            const QPointF p = chart->mapToPosition(at, series);
            const QRectF b = mark->boundingRect();
            mark->setPos(horizontal ? QPointF(p.x() + 2, p.y() - b.height() / 2)
                                    : QPointF(p.x() - b.width() / 2, p.y() - b.height() - 1));
        }
    }
}

// Lines, areas and points: the values over the categories in order; the
// legend names each point through an empty series of its colour.
void addXY(QChart *chart, const Chart &c)
{
    QXYSeries *xy = nullptr;
    QAbstractSeries *series = nullptr;
    auto *line = new QLineSeries;
    switch (c.kind) {
    case Chart::Kind::Point: {
        delete line;
        line = nullptr;
        auto *scatter = new QScatterSeries;
        scatter->setMarkerSize(10);
        xy = scatter;
        series = scatter;
        break;
    }
    case Chart::Kind::Area: {
        auto *area = new QAreaSeries(line);
        if (!c.points.isEmpty())
            area->setColor(c.points.first().color);
        area->setBorderColor(Qt::black);
        xy = line;
        series = area;
        break;
    }
    default:
        xy = line;
        series = line;
        xy->setPointsVisible(c.kind == Chart::Kind::Line);
        break;
    }
    for (int i = 0; i < c.points.size(); ++i)
        xy->append(i, c.points[i].value);
    for (int i = 0; i < c.points.size(); ++i)
        xy->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, c.points[i].color);
    if (c.kind != Chart::Kind::Area && !c.points.isEmpty())
        xy->setColor(c.points.first().color);
    if (c.kind == Chart::Kind::Area) {
        static_cast<QAreaSeries *>(series)->setPointLabelsVisible(c.marks);
        static_cast<QAreaSeries *>(series)->setPointLabelsFormat(QStringLiteral("@yPoint"));
    } else {
        xy->setPointLabelsVisible(c.marks);
        xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
        xy->setPointLabelsClipping(false);
    }
    chart->addSeries(series);
    QBarCategoryAxis *categories = categoryAxis(c);
    QValueAxis *values = valueAxis(c);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    for (QLegendMarker *m : chart->legend()->markers(series))
        m->setVisible(false);
    for (const ChartPoint &p : c.points) {
        auto *entry = new QScatterSeries;
        entry->setName(p.label);
        entry->setColor(p.color);
        chart->addSeries(entry);
    }
}

void addPie(QChart *chart, const Chart &c)
{
    auto *pie = new QPieSeries;
    for (const ChartPoint &p : c.points) {
        QPieSlice *slice = pie->append(p.label, std::abs(p.value));
        slice->setColor(p.color);
        slice->setBorderColor(Qt::black);
        slice->setLabel(p.label + QStringLiteral(" ") + valueText(p.value));
        slice->setLabelVisible(c.marks);
    }
    chart->addSeries(pie);
    // The legend names the points, without their values.
    const auto markers = chart->legend()->markers(pie);
    for (int i = 0; i < markers.size() && i < c.points.size(); ++i)
        markers[i]->setLabel(c.points[i].label);
}

} // namespace

QString Chart::text() const
{
    QStringList lines;
    for (const ChartPoint &p : points)
        lines << p.label + u'\t' + valueText(p.value) + u'\t' + p.color.name();
    return lines.join(u'\n');
}

void paintChart(QPainter &painter, const QRectF &rect, const Chart &c)
{
    if (rect.isEmpty())
        return;
    // The chart is laid out in the picture's units (screen pixels), recorded
    // as drawing commands and played back scaled into the rectangle: vectors
    // on every device, and text that keeps its size relative to the chart.
    QPicture picture;
    const double scale = double(painter.device()->logicalDpiX()) / picture.logicalDpiX();
    const QSizeF size(rect.width() / scale, rect.height() * picture.logicalDpiY() / painter.device()->logicalDpiY());
    QGraphicsScene scene;
    auto *chart = new QChart;
    scene.addItem(chart);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(c.legend);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    switch (c.kind) {
    case Chart::Kind::Bar:
        addBars<QStackedBarSeries>(chart, c, false);
        break;
    case Chart::Kind::HorizontalBar:
        addBars<QHorizontalStackedBarSeries>(chart, c, true);
        break;
    case Chart::Kind::Pie:
        addPie(chart, c);
        break;
    default:
        addXY(chart, c);
        break;
    }
    chart->layout()->invalidate();
    chart->layout()->activate();
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        scene.render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    }
    // Playing a picture back scales it from its resolution to the device's.
    painter.save();
    painter.translate(rect.topLeft());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

QDataStream &operator<<(QDataStream &out, const Chart &c)
{
    out << qint8(c.kind) << c.marks << c.axisLabels << c.legend << qint32(c.points.size());
    for (const ChartPoint &p : c.points)
        out << p.label << p.value << p.color;
    return out;
}

QDataStream &operator>>(QDataStream &in, Chart &c)
{
    qint8 kind = 0;
    qint32 n = 0;
    in >> kind >> c.marks >> c.axisLabels >> c.legend >> n;
    c.kind = Chart::Kind(kind);
    c.points.clear();
    for (int i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        ChartPoint p;
        in >> p.label >> p.value >> p.color;
        c.points << p;
    }
    return in;
}

} // namespace report
