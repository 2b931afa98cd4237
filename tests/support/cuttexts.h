#pragma once
// Whether a printed page shows every text whole. The page's texts are
// painted as the report layer paints them for the printer and the PDF
// (paintPage, at the PDF's 300 dpi) and again each drawn whole, without any
// clip, at the same place; a text whose pixels differ between the two is cut.
//
//   rapport.prepare();
//   for (const report::Page &p : rapport.pages())
//       EXPECT_EQ(testenv::cutTexts(p, rapport.pageLayout()), QStringList());

#include "platform/report/document.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace testenv {

inline QStringList cutTexts(const report::Page &page, const QPageLayout &layout, double dpi = 300)
{
    report::Page texts;
    texts.number = page.number;
    QList<report::Item> items;
    for (const report::PrintedBand &b : page.bands) {
        report::PrintedBand band = b;
        band.items.clear();
        for (const report::Item &it : b.items)
            if (it.kind == report::Item::Text && !it.text.isEmpty()) {
                band.items << it;
                items << it;
            }
        texts.bands << band;
    }
    const QImage painted = report::pageImage(texts, layout, dpi);

    QImage whole(painted.size(), painted.format());
    whole.setDotsPerMeterX(painted.dotsPerMeterX());
    whole.setDotsPerMeterY(painted.dotsPerMeterY());
    whole.fill(Qt::white);
    const double dpmm = dpi / 25.4;
    QList<QRect> areas;
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (const report::Item &it : items) {
            const QRectF r(it.rect.left() * dpmm, it.rect.top() * dpmm, it.rect.width() * dpmm,
                           it.rect.height() * dpmm);
            int flags = it.alignment ? it.alignment : int(Qt::AlignLeft | Qt::AlignTop);
            if (it.wordWrap)
                flags |= Qt::TextWordWrap;
            p.setFont(it.font);
            p.setPen(it.color);
            p.drawText(r, flags | Qt::TextDontClip, it.text);
            const QRectF drawn = QFontMetricsF(it.font, &whole).boundingRect(r, flags, it.text);
            areas << drawn.united(r).toAlignedRect().adjusted(-4, -4, 4, 4).intersected(whole.rect());
        }
    }
    QStringList cut;
    if (painted == whole)
        return cut;
    for (int i = 0; i < items.size(); ++i) {
        const QRect &a = areas[i];
        bool same = true;
        for (int y = a.top(); same && y <= a.bottom(); ++y) {
            const auto *pa = reinterpret_cast<const QRgb *>(painted.constScanLine(y));
            const auto *wh = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
            for (int x = a.left(); x <= a.right(); ++x)
                if (pa[x] != wh[x]) {
                    same = false;
                    break;
                }
        }
        if (!same)
            cut << items[i].text;
    }
    return cut;
}

} // namespace testenv
