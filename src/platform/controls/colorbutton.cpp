/*
 * Paints a push button by hand in layers, each of which shrinks the rectangle left for the next:
 * an outline when the button is default or focused, a raised or sunken frame, then the fill in the
 * stored colour. The caption and the focus rectangle are placed from the full widget instead. The
 * setters store a value and call update(), so a change shows at the next paint event.
 */
#include "platform/controls/colorbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

TColorBtn::TColorBtn(QWidget *parent) : QPushButton(parent)
{
    m_color = palette().color(QPalette::Button);
}

TColorBtn::TColorBtn(const QString &caption, QWidget *parent) : TColorBtn(parent) { setText(caption); }

void TColorBtn::setButtonColor(const QColor &c)
{
    m_color = c;
    update();
}

void TColorBtn::setFrame3D(bool on)
{
    m_frame3D = on;
    update();
}

void TColorBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    const bool pressed = isDown() || isChecked();
    const bool focused = hasFocus();
    const bool active = isDefault() || focused;
    const QPalette &pal = palette();

    if (active) {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Each ring drawn is taken off r. A focused, raised button of 80 by 24 is filled over 74
        // by 18: one pixel a side for this outline, two for the panel.
        r.adjust(1, 1, -1, -1);
    }
    if (!pressed) {
        // A raised frame: light top-left, dark bottom-right.
        qDrawShadePanel(&p, r, pal, false, 2);
        r.adjust(2, 2, -2, -2);
    } else {
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
        if (m_frame3D) {
            qDrawShadePanel(&p, r, pal, true, 1);
            r.adjust(1, 1, -1, -1);
        }
    }
    p.fillRect(r, m_color);

    QRect textRect = rect();
    if (pressed)
        textRect.translate(1, 1);
    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!isEnabled()) {
        p.setPen(pal.color(QPalette::Light));
        // The light copy goes first, one pixel down and right, so the dark text over it looks
        // engraved.
        p.drawText(textRect.translated(1, 1), flags, text());
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(textRect, flags, text());
    } else {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(textRect, flags, text());
    }
    if (isDefault() && focused) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

void TColorBtn::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        click();
        event->accept();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}
