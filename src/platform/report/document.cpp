#include "platform/report/document.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Text items grouped in rows: items whose tops lie within half a millimetre
// form one row.
QList<QList<const Item *>> rows(const PrintedBand &band)
{
    QList<const Item *> texts;
    for (const Item &it : band.items)
        if (it.kind == Item::Text)
            texts << &it;
    std::stable_sort(texts.begin(), texts.end(), [](const Item *a, const Item *b) {
        if (std::fabs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QList<QList<const Item *>> out;
    for (const Item *it : texts) {
        if (out.isEmpty() || std::fabs(out.last().first()->rect.top() - it->rect.top()) > 0.5)
            out.append(QList<const Item *>());
        out.last() << it;
    }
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
        if (!t.isEmpty())
            out << t;
    }
    return out.join(u'\n');
}

QList<const PrintedBand *> Page::bandsNamed(const QString &name) const
{
    QList<const PrintedBand *> out;
    for (const PrintedBand &b : bands)
        if (b.name == name)
            out << &b;
    return out;
}

void paintPage(QPainter &painter, const Page &page)
{
    const double dpmm = painter.device()->logicalDpiX() / 25.4;
    const double dpmmY = painter.device()->logicalDpiY() / 25.4;
    auto toDev = [&](const QRectF &r) {
        return QRectF(r.left() * dpmm, r.top() * dpmmY, r.width() * dpmm, r.height() * dpmmY);
    };
    painter.save();
    for (const PrintedBand &band : page.bands) {
        for (const Item &it : band.items) {
            const QRectF r = toDev(it.rect);
            switch (it.kind) {
            case Item::Text: {
                painter.setFont(it.font);
                painter.setPen(it.color);
                int flags = it.alignment ? it.alignment : int(Qt::AlignLeft | Qt::AlignTop);
                if (it.wordWrap)
                    flags |= Qt::TextWordWrap;
                painter.drawText(r, flags, it.text);
                break;
            }
            case Item::Line: {
                QPen pen(it.color);
                pen.setWidthF(std::max(1.0, it.penWidth * dpmm));
                painter.setPen(pen);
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
                painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(r);
                painter.setBrush(Qt::NoBrush);
                break;
            }
            case Item::Image:
                if (!it.image.isNull())
                    painter.drawImage(r, it.image);
                break;
            }
        }
    }
    painter.restore();
}

QImage pageImage(const Page &page, const QPageLayout &layout, double dpi)
{
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    const QSize px(std::max(1, int(std::lround(mm.width() * dpi / 25.4))),
                   std::max(1, int(std::lround(mm.height() * dpi / 25.4))));
    QImage img(px, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, page);
    return img;
}

bool writePdf(const QList<Page> &pages, const QPageLayout &layout, const QString &path,
              const QString &title, QString *error, const std::function<void(int)> &onPage)
{
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = probe.errorString();
        return false;
    }
    probe.close();
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Facturering"));
    writer.setResolution(300);
    QPageLayout full = layout;
    full.setMode(QPageLayout::FullPageMode);
    full.setMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(full);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("PDF kan niet worden geschreven: ") + path;
        return false;
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, pages[i]);
        if (onPage)
            onPage(i + 1);
    }
    painter.end();
    return true;
}

} // namespace report
