/*
 * Extends QLineEdit with one colour and font for the focused state and another for the unfocused
 * one. The focus events call applyLook to switch between them and then emit enter or exit.
 * keyPressEvent decides from m_exitOnReturn and m_multiLine what Enter, Up and Down do, and the
 * setters keep those two from being on together.
 */
#include "platform/controls/alignedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

TAlignEdit::TAlignEdit(QWidget *parent) : QLineEdit(parent)
{
    const QColor window = palette().color(QPalette::Base);
    m_colorOnFocus = window;
    m_colorOnNoFocus = window;
    m_fontOnFocus = font();
    m_fontOnNoFocus = font();
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TAlignEdit::setAlignment(Qt::Alignment a)
{
    // Vertical bits are dropped and the text stays centred in height: AlignRight | AlignTop is
    // stored as AlignRight.
    m_alignment = a & Qt::AlignHorizontal_Mask;
    QLineEdit::setAlignment(m_alignment | Qt::AlignVCenter);
}

void TAlignEdit::applyLook(bool focused)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, focused ? m_colorOnFocus : m_colorOnNoFocus);
    setPalette(p);
    setFont(focused ? m_fontOnFocus : m_fontOnNoFocus);
}

QColor TAlignEdit::currentColor() const { return palette().color(QPalette::Base); }

void TAlignEdit::setColorOnFocus(const QColor &c) { m_colorOnFocus = c; }

// Setting the unfocused colour or font shows it at once, even while the
// edit has the focus; the focus look returns on the next entry.
void TAlignEdit::setColorOnNoFocus(const QColor &c)
{
    m_colorOnNoFocus = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

void TAlignEdit::setFontOnFocus(const QFont &f) { m_fontOnFocus = f; }

void TAlignEdit::setFontOnNoFocus(const QFont &f)
{
    m_fontOnNoFocus = f;
    setFont(f);
}

void TAlignEdit::setExitOnReturn(bool on)
{
    m_exitOnReturn = on;
    // Enter can either leave the edit or belong to multi-line text, so switching one on switches
    // the other off.
    if (on)
        m_multiLine = false;
}

void TAlignEdit::setMultiLine(bool on)
{
    m_multiLine = on;
    if (on) {
        m_exitOnReturn = false;
    } else {
        // Back to one line: every line break goes, with the character after it.
        QString t = text();
        // The search goes on at i because the text after the break has moved there: in "ab\r\ncd"
        // the break at 2 is removed, giving "abcd".
        for (qsizetype i = t.indexOf(QLatin1Char('\r')); i >= 0; i = t.indexOf(QLatin1Char('\r'), i))
            t.remove(i, 2);
        setText(t);
        m_wordWrap = false;
    }
}

void TAlignEdit::setWordWrap(bool on)
{
    m_wordWrap = on;
    m_multiLine = true;
    m_exitOnReturn = false;
}

void TAlignEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After a mouse click with m_autoSelect on, neither branch runs, so the caret stays where the
    // click puts it.
    if (m_autoSelect && event->reason() != Qt::MouseFocusReason)
        selectAll();
    else if (!m_autoSelect)
        deselect();
    applyLook(true);
    emit enter();
}

void TAlignEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    applyLook(false);
    emit exit();
}

void TAlignEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool enterKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enterKey && m_exitOnReturn) {
        event->accept();
        focusNextChild();
        return;
    }
    if (!m_multiLine) {
        // Enter stops here, so QLineEdit does not emit returnPressed.
        if (enterKey) {
            QApplication::beep();
            event->accept();
            return;
        }
        // One line only: Up and Down move the caret as Left and Right.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            QKeyEvent moved(event->type(), key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                            event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
            QLineEdit::keyPressEvent(&moved);
            // QLineEdit judged the copy, so its verdict is carried back to the real event, from
            // which Qt decides whether the parent gets the key.
            event->setAccepted(moved.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
