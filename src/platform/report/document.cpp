/*
 * Reads printed bands as plain text, paints pages on a QPainter, and packs pages into bytes and
 * back. For reading, a band's items are regrouped into rows by their place on the paper. For
 * painting, millimetres are scaled by the device's logical DPI, and each text first gets its box
 * from textBox, which uses font measurements that the PagePainter keeps from page to page.
 * packPage and unpackPage mirror each other: the stream carries no field names, so a field added,
 * moved or retyped in one must change in the other too.
 */
#include "platform/report/document.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <cmath>

namespace report {

namespace {

// Text items grouped in rows: items whose tops lie within half a millimetre
// form one row.
QList<QList<const Item *>> rows(const PrintedBand &band)
{
    // Pointers into band.items, so the rows are valid only while the band lives and its list stays
    // unchanged.
    QList<const Item *> texts;
    for (const Item &it : band.items)
        if (it.kind == Item::Text || (it.kind == Item::Chart && !it.text.isEmpty()))
            texts << &it;
    std::stable_sort(texts.begin(), texts.end(), [](const Item *a, const Item *b) {
        if (std::fabs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QList<QList<const Item *>> out;
    for (const Item *it : texts) {
        // A row is measured from its first item: with tops at 10.0, 10.3 and 11.0 mm the first two
        // share a row, and 11.0 opens a new one.
        if (out.isEmpty() || std::fabs(out.last().first()->rect.top() - it->rect.top()) > 0.5)
            out.append(QList<const Item *>());
        out.last() << it;
    }
    // Within a finished row only the left edge counts, so small differences in top do not disturb
    // the reading order; items with the same left edge keep their order.
    for (auto &row : out)
        std::stable_sort(row.begin(), row.end(),
                         [](const Item *a, const Item *b) { return a->rect.left() < b->rect.left(); });
    return out;
}

} // namespace

QStringList PrintedBand::texts() const
{
    QStringList out;
    for (const auto &row : rows(*this))
        for (const Item *it : row)
            out << it->text;
    return out;
}

QString PrintedBand::text() const
{
    QStringList lines;
    for (const auto &row : rows(*this)) {
        QStringList cells;
        for (const Item *it : row)
            cells << it->text;
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

QString Page::text() const
{
    QStringList out;
    for (const PrintedBand &b : bands) {
        const QString t = b.text();
        // A band of only lines, frames or images has no text and leaves no blank line.
        if (!t.isEmpty())
            out << t;
    }
    return out.join(u'\n');
}

// The pointers lead into this page's own list, so they must not outlive the page or a change to
// its bands. An unknown name gives an empty list.
QList<const PrintedBand *> Page::bandsNamed(const QString &name) const
{
    QList<const PrintedBand *> out;
    for (const PrintedBand &b : bands)
        if (b.name == name)
            out << &b;
    return out;
}

// What painting needs of one font at one resolution.
struct PagePainter::Measures {
    Measures(const QFont &f, const QPaintDevice *device)
        : font(f), dpiX(device->logicalDpiX()), dpiY(device->logicalDpiY()), fm(f, device), height(fm.height())
    {
        // Capitals, small capitals and spacing change a text's characters or
        // their advances: such a font's texts are always measured whole.
        plain = f.capitalization() == QFont::MixedCase && f.wordSpacing() == 0
            && (f.letterSpacing() == 0   // none set
                || (f.letterSpacingType() == QFont::PercentageSpacing && f.letterSpacing() == 100));
        std::fill(std::begin(latin1), std::end(latin1), kUnmeasured);
    }

    // About the width of a one-line text (each character's advance; pairs
    // are kerned closer, not wider), or -1 when a character is not a plain
    // printable one of the font.
    double widthBound(const QString &text)
    {
        double w = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // All surrogates share key 0 of the map. That key is free, because codes below 256 go
            // to the array, and its entry becomes kNotPlain.
            float &a = u < 256 ? latin1[u] : other.try_emplace(c.isSurrogate() ? 0 : u, kUnmeasured).first->second;
            if (a == kUnmeasured)
                a = plain && c.isPrint() && !c.isSurrogate() && fm.inFont(c) ? float(fm.horizontalAdvance(c))
                                                                              : kNotPlain;
            // One such character sends the whole text to a full measurement. A line break is not
            // printable, so a text of several lines ends here too.
            if (a < 0)
                return -1;
            w += a;
        }
        return w;
    }

    // Both marks are negative, so they cannot be mistaken for the advance of a plain character,
    // not even one of width 0.
    static constexpr float kUnmeasured = -2;
    static constexpr float kNotPlain = -1;
    QFont font;
    int dpiX;
    int dpiY;
    QFontMetricsF fm;
    double height;
    bool plain = true;
    float latin1[256];
    std::unordered_map<char16_t, float> other;   // the few beyond Latin-1 a report uses (the euro sign)
};

PagePainter::PagePainter() = default;
PagePainter::~PagePainter() = default;

PagePainter::Measures &PagePainter::measures(const QFont &font, const QPaintDevice *device)
{
    // Items of a row share their element's font: most look-ups hit the last.
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    // The resolution belongs to the key: the same font has other widths in dots at 96 dpi than at
    // 300.
    auto same = [&](const Measures &m) { return m.dpiX == dpiX && m.dpiY == dpiY && m.font == font; };
    if (m_last && same(*m_last))
        return *m_last;
    for (const auto &m : m_fonts)
        if (same(*m))
            return *(m_last = m.get());
    // A report has a handful of fonts; a job with ever new ones does not grow.
    if (m_fonts.size() >= 64)
        m_fonts.clear();
    // Each entry is allocated by itself, so m_last stays valid when the vector grows. After the
    // clear above, m_last points to a freed entry until the next line sets it: nothing may read it
    // in between. A returned reference likewise lasts only until a later call empties the list.
    m_fonts.push_back(std::make_unique<Measures>(font, device));
    return *(m_last = m_fonts.back().get());
}

TextBox PagePainter::textBox(const Item &it, const QPaintDevice *device)
{
    // 25.4 mm to the inch: at 300 dpi a millimetre is about 11.8 dots. Both directions are scaled
    // apart, as their resolutions may differ.
    const double dpmm = device->logicalDpiX() / 25.4;
    const double dpmmY = device->logicalDpiY() / 25.4;
    TextBox box;
    box.rect = QRectF(it.rect.left() * dpmm, it.rect.top() * dpmmY, it.rect.width() * dpmm, it.rect.height() * dpmmY);
    box.flags = it.alignment ? it.alignment : int(Qt::AlignLeft | Qt::AlignTop);
    if (it.wordWrap)
        box.flags |= Qt::TextWordWrap;
    if (it.text.isEmpty())
        return box;
    Measures &m = measures(it.font, device);
    // A text well within its width is one line of the font's height (a
    // wrapped one too: it does not wrap); only one near or over its width,
    // or broken over lines, is laid out to be measured.
    QSizeF need;
    const double bound = m.widthBound(it.text);
    // The margin of 2 % and 2 dots covers rounding in the summed advances. A bound of 100 dots
    // needs a box of 104: one of 110 skips the layout, one of 103 is measured exactly below.
    if (bound >= 0 && bound * 1.02 + 2 <= box.rect.width())
        need = QSizeF(bound, m.height);
    else if (!it.wordWrap && !it.text.contains(u'\n'))
        need = QSizeF(m.fm.horizontalAdvance(it.text), m.height);
    else
        need = m.fm.boundingRect(box.rect, box.flags, it.text).size();
    const double missing = need.height() - box.rect.height();
    // The box grows only, and away from the aligned side. For a box 40 dots high and a text of 50,
    // bottom alignment moves the top up 10, centring moves both edges 5, and otherwise the bottom
    // goes down 10.
    if (missing > 0) {
        if (box.flags & Qt::AlignBottom)
            box.rect.setTop(box.rect.top() - missing);
        else if (box.flags & Qt::AlignVCenter)
            box.rect.adjust(0, -missing / 2, 0, missing / 2);
        else
            box.rect.setBottom(box.rect.bottom() + missing);
    }
    // Half a dot of slack for rounding.
    box.clipped = need.width() > box.rect.width() + 0.5;
    if (!box.clipped)
        box.flags |= Qt::TextDontClip;
    return box;
}

TextBox textBox(const Item &item, const QPaintDevice *device) { return PagePainter().textBox(item, device); }

void PagePainter::paint(QPainter &painter, const Page &page)
{
    const QPaintDevice *device = painter.device();
    const double dpmm = device->logicalDpiX() / 25.4;
    const double dpmmY = device->logicalDpiY() / 25.4;
    auto toDev = [&](const QRectF &r) {
        return QRectF(r.left() * dpmm, r.top() * dpmmY, r.width() * dpmm, r.height() * dpmmY);
    };
    // Font and pen are set when they change, not for every text.
    const QFont *font = nullptr;
    // The pen the painter arrives with is unknown, so the first text sets its own, whatever its
    // colour.
    bool textPen = false;
    QColor penColour;
    painter.save();
    for (const PrintedBand &band : page.bands) {
        for (const Item &it : band.items) {
            switch (it.kind) {
            case Item::Text: {
                // Compared by value, so equal fonts held by different items cause no new setFont.
                // The pointer leads into the page, which outlives the loop.
                if (!font || !(*font == it.font)) {
                    painter.setFont(it.font);
                    font = &it.font;
                }
                if (!textPen || penColour != it.color) {
                    painter.setPen(it.color);
                    penColour = it.color;
                    textPen = true;
                }
                const TextBox box = textBox(it, device);
                if (box.clipped) {
                    // Too wide for its column: cut at the column's sides only.
                    painter.save();
                    // The clip spans the full height of the device, so a text taller than its box
                    // keeps its ascenders and descenders; intersecting respects a clip already set
                    // by the caller.
                    painter.setClipRect(QRectF(box.rect.left(), 0, box.rect.width(), device->height()),
                                        Qt::IntersectClip);
                    // Without TextDontClip, drawText would also cut at the box's top and bottom.
                    painter.drawText(box.rect, box.flags | Qt::TextDontClip, it.text);
                    painter.restore();
                } else {
                    painter.drawText(box.rect, box.flags, it.text);
                }
                break;
            }
            case Item::Line: {
                const QRectF r = toDev(it.rect);
                QPen pen(it.color);
                // At least one dot, so thin lines stay visible: 0.2 mm at 96 dpi is about 0.76
                // dots and is drawn as 1.
                pen.setWidthF(std::max(1.0, it.penWidth * dpmm));
                painter.setPen(pen);
                // The line's pen has replaced the text pen, so the next text must set its own
                // again even if its colour is the same as before.
                textPen = false;
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case Item::Frame: {
                if (it.penWidth > 0) {
                    QPen pen(it.color);
                    pen.setWidthF(std::max(1.0, it.penWidth * dpmm));
                    painter.setPen(pen);
                } else {
                    painter.setPen(Qt::NoPen);
                }
                textPen = false;
                painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(toDev(it.rect));
                // The fill must not carry over to what is drawn next.
                painter.setBrush(Qt::NoBrush);
                break;
            }
            case Item::Image:
                if (!it.image.isNull())
                    painter.drawImage(toDev(it.rect), it.image);
                break;
            case Item::Chart:
                if (it.chart) {
                    paintChart(painter, toDev(it.rect), *it.chart);
                    // A chart sets its own fonts and pens.
                    font = nullptr;
                    textPen = false;
                }
                break;
            }
        }
    }
    painter.restore();
}

void paintPage(QPainter &painter, const Page &page) { PagePainter().paint(painter, page); }

QImage pageImage(const Page &page, const QPageLayout &layout, double dpi)
{
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    // A4 (210 x 297 mm) at 96 dpi becomes 794 x 1123 pixels. The minimum of 1 avoids a null image,
    // on which no painter could start.
    const QSize px(std::max(1, int(std::lround(mm.width() * dpi / 25.4))),
                   std::max(1, int(std::lround(mm.height() * dpi / 25.4))));
    QImage img(px, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    // Must come before painting: paint scales by the image's logical DPI, which follows from these
    // values. Otherwise the page would not match the pixel size computed above.
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage holds uninitialised pixels, and items paint only their own areas.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, page);
    return img;
}

QByteArray packPage(const Page &page)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    // Fonts and colours repeat on every row: each is written once, items
    // refer to it by number.
    QList<QFont> fonts;
    QList<QImage> images;
    auto fontNo = [&](const QFont &f) {
        qsizetype i = fonts.indexOf(f);
        if (i < 0) {
            fonts << f;
            i = fonts.size() - 1;
        }
        return quint16(i);
    };
    // Items go into a buffer of their own, because the font and image tables are complete only
    // after the last item, yet must come first in the result for unpackPage to look numbers up in
    // them.
    QByteArray body;
    QDataStream bs(&body, QIODevice::WriteOnly);
    bs << qint32(page.number) << qint32(page.bands.size());
    for (const PrintedBand &b : page.bands) {
        bs << b.name << qint8(b.type) << b.top << b.height << qint32(b.items.size());
        for (const Item &it : b.items) {
            bs << qint8(it.kind) << float(it.rect.left()) << float(it.rect.top()) << float(it.rect.width())
               << float(it.rect.height()) << it.text << fontNo(it.font) << qint32(it.alignment) << it.wordWrap
               << it.color.rgba() << it.fill.isValid() << it.fill.rgba() << float(it.penWidth);
            if (it.kind == Item::Image) {
                // Unlike fonts, images are not compared: each image item adds its own entry, even
                // for a repeated picture.
                images << it.image;
                bs << quint16(images.size() - 1);
            }
            // unpackPage reads a Chart for each item of this kind, so an item without one is
            // written with an empty Chart and comes back with a pointer that is set.
            if (it.kind == Item::Chart)
                bs << (it.chart ? *it.chart : Chart());
        }
    }
    ds << fonts << images << body;
    return out;
}

Page unpackPage(const QByteArray &packed)
{
    QDataStream ds(packed);
    QList<QFont> fonts;
    QList<QImage> images;
    QByteArray body;
    ds >> fonts >> images >> body;
    QDataStream bs(body);
    Page page;
    qint32 number = 0, bands = 0;
    bs >> number >> bands;
    page.number = number;
    // The status check ends the loop at the first failed read, so a count larger than the data
    // does not keep adding bands. Empty input leaves the count at 0 and gives a page without
    // bands.
    for (int i = 0; i < bands && bs.status() == QDataStream::Ok; ++i) {
        PrintedBand b;
        qint8 type = 0;
        qint32 items = 0;
        bs >> b.name >> type >> b.top >> b.height >> items;
        b.type = BandType(type);
        for (int j = 0; j < items && bs.status() == QDataStream::Ok; ++j) {
            Item it;
            qint8 kind = 0;
            float l = 0, t = 0, w = 0, h = 0, pen = 0;
            quint16 font = 0;
            qint32 align = 0;
            QRgb colour = 0, fill = 0;
            bool hasFill = false;
            bs >> kind >> l >> t >> w >> h >> it.text >> font >> align >> it.wordWrap >> colour >> hasFill >> fill
                >> pen;
            it.kind = Item::Kind(kind);
            it.rect = QRectF(l, t, w, h);
            // A number outside the table gives the default font instead of an access past its end.
            it.font = font < fonts.size() ? fonts[font] : QFont();
            it.alignment = align;
            it.color = QColor::fromRgba(colour);
            // The colour value alone cannot tell "no fill" from a real colour. Left unset, fill
            // stays invalid, which paint takes as no fill.
            if (hasFill)
                it.fill = QColor::fromRgba(fill);
            it.penWidth = pen;
            if (it.kind == Item::Image) {
                quint16 img = 0;
                bs >> img;
                if (img < images.size())
                    it.image = images[img];
            }
            if (it.kind == Item::Chart) {
                Chart chart;
                bs >> chart;
                it.chart = std::make_shared<const Chart>(std::move(chart));
            }
            b.items << it;
        }
        page.bands << b;
    }
    return page;
}

} // namespace report
