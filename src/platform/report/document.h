#pragma once
// A prepared report: its pages as lists of printed bands, each band a list of
// drawn items in millimetres on the paper. Printer, PDF and preview all paint
// the same pages; tests read them as text.

#include "platform/report/chart.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>


class QPainter;
class QPaintDevice;

namespace report {

enum class BandType {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    Child,
    GroupFooter,
    Summary,
    PageFooter,
};

struct Item {
    // A chart's text is one line per point; it is read with the page's
    // text but not drawn.
    enum Kind { Text, Line, Frame, Image, Chart };
    Kind kind = Text;
    QRectF rect;            // mm on the paper
    QString text;
    QFont font;
    int alignment = 0;      // Qt::Alignment flags
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor fill;            // frames: invalid = no fill
    double penWidth = 0.2;  // mm; frames: 0 = no outline
    QImage image;
    std::shared_ptr<const report::Chart> chart;
};

struct PrintedBand {
    QString name;
    BandType type = BandType::Detail;
    double top = 0;         // mm from the top of the paper
    double height = 0;
    QList<Item> items;

    // Texts of the band's text items in reading order (top to bottom, then
    // left to right).
    QStringList texts() const;
    // The band as text: one line per row of items, items of a row joined by a
    // tab.
    QString text() const;
};

struct Page {
    int number = 0;         // 1-based
    QList<PrintedBand> bands;

    QString text() const;   // every band's text, one band per line block
    // The bands of a name, in print order.
    QList<const PrintedBand *> bandsNamed(const QString &name) const;
};

// A page packed small (its fonts once, its texts and boxes in a byte
// string) and unpacked again; a preview keeps its pages so.
QByteArray packPage(const Page &page);
Page unpackPage(const QByteArray &packed);

// Where a text item is drawn on a device: its rectangle in device units,
// made at least as high as the text's lines in its font at the device's
// resolution (ascent and descent, growing away from the side it is aligned
// to, so the text stays where it was), and the flags to draw it with. A text
// that fits its box is drawn without a clip; only one wider than its box is
// cut at its box's sides, as a column cuts what does not fit.
struct TextBox {
    QRectF rect;
    int flags = 0;
    bool clipped = false;
};
TextBox textBox(const Item &item, const QPaintDevice *device);

// Paints pages on a painter whose device is the paper (origin at the
// paper's top left corner, its logical DPI the device's resolution). It
// keeps what it measured of each font (line height, widths of the Latin-1
// characters) from page to page, so that most texts are known to fit their
// box without being laid out twice; a job keeps one for all its pages. Its
// memory is bounded by the number of fonts, not of pages.
class PagePainter {
public:
    PagePainter();
    ~PagePainter();
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    void paint(QPainter &painter, const Page &page);
    TextBox textBox(const Item &item, const QPaintDevice *device);

private:
    struct Measures;
    Measures &measures(const QFont &font, const QPaintDevice *device);
    std::vector<std::unique_ptr<Measures>> m_fonts;
    Measures *m_last = nullptr;
};

// One page, on its own (a PagePainter for that page alone).
void paintPage(QPainter &painter, const Page &page);
// A page as a picture at a resolution in dots per inch.
QImage pageImage(const Page &page, const QPageLayout &layout, double dpi);

} // namespace report
