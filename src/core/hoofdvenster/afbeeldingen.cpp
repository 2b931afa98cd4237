/*
 * Paints the program's pictures into pixmaps of the requested size, with text scaled to the
 * height. QPixmap needs a running QGuiApplication, so call these after it is created.
 */
#include "core/hoofdvenster/afbeeldingen.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace hfd {

namespace {
const QColor kNavy(0, 0, 128);
}

QPixmap productLogo(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(QColor(216, 216, 216));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0, 0, 160));
    g.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4), 18, 18);
    p.setPen(Qt::white);
    QFont big(QStringLiteral("Arial"));
    // Integer division: a height of 208 gives 69 pixels here and 26 for the product name below; a
    // height of 90 gives 30 and 11.
    big.setPixelSize(size.height() / 3);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, size.height() / 8, size.width(), size.height() / 2), Qt::AlignCenter,
               QStringLiteral("ZARN"));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(size.height() / 8);
    p.setFont(small);
    p.drawText(QRect(0, size.height() / 2, size.width(), size.height() / 3), Qt::AlignCenter,
               QStringLiteral("Facturering"));
    return pm;
}

QPixmap textPicture(const QSize &size, const QString &text)
{
    QPixmap pm(size);
    pm.fill(kNavy);
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    // The floor of 10 keeps low pictures legible: a height of 40 would give 8 and gets 10.
    f.setPixelSize(qMax(10, size.height() / 5));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, text);
    return pm;
}

} // namespace hfd
