#include "platform/controls/form.h"

#include "platform/controls/numberkeys.h"
#include "platform/controls/placement.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QScreen>

namespace controls {

Form::Form(QWidget *owner, Qt::WindowFlags flags) : QWidget(owner, flags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    qApp->installEventFilter(this);
    placeAtFirstShowing(this);
}

Form::~Form() { qApp->removeEventFilter(this); }

void Form::setModalResult(int result) { dlg::done(this, result); }

int Form::modalResult() const { return dlg::modalResultOf(this); }

void Form::setFreeOnClose(bool on) { setAttribute(Qt::WA_DeleteOnClose, on); }

void Form::centreOnScreen()
{
    controls::centreOnScreen(this);
    centredHere(this);
}

namespace {

// Moves the window so that its frame of size `frame` stands in the middle of
// the screen's free area (a top-level window's position is that of its
// frame); gives the position.
QPoint placeFrame(QWidget *window, const QSize &frame)
{
    if (QScreen *s = QGuiApplication::primaryScreen())
        window->move(s->availableGeometry().center() - QRect(QPoint(0, 0), frame).center());
    return window->pos();
}

// The title bar and borders of a window manager are known only once the
// window is shown and framed: a window centred before that stands centred
// by its client area, its frame running off to the right and the bottom.
// Centres it again, once, at the first move or resize that shows a frame,
// unless the program has moved it meanwhile.
class FrameCentring : public QObject {
public:
    FrameCentring(QWidget *window, const QPoint &placed) : QObject(window), m_window(window), m_placed(placed)
    {
        setObjectName(QStringLiteral("frameCentring"));
        window->installEventFilter(this);
    }

    void placedAt(const QPoint &p) { m_placed = p; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched != m_window || (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show))
            return false;
        const QSize frame = m_window->frameGeometry().size();
        if (!m_window->isVisible() || frame == m_window->size())
            return false;
        m_window->removeEventFilter(this);
        if (m_window->pos() == m_placed)
            placeFrame(m_window, frame);
        deleteLater();
        return false;
    }

private:
    QWidget *m_window;
    QPoint m_placed;
};

// Every window is centred at its first showing, at the size it then has
// (its layout's, unless it set one), unless the program placed it: a window
// centred before it knew its size is centred again. The showing has sized
// the window when it sends the show event, and the window system has not
// yet put it anywhere.
class FirstPlacement : public QObject {
public:
    explicit FirstPlacement(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("firstPlacement"));
        window->installEventFilter(this);
    }

    void centredAt(const QPoint &p)
    {
        m_centred = true;
        m_at = p;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Show)
            return false;
        m_window->removeEventFilter(this);
        const bool placed = m_window->testAttribute(Qt::WA_Moved) && !(m_centred && m_window->pos() == m_at);
        const bool fills = m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (m_window->isWindow() && !placed && !fills)
            centreOnScreen(m_window);
        deleteLater();
        return false;
    }

private:
    QWidget *m_window;
    bool m_centred = false;
    QPoint m_at;
};

} // namespace

void placeAtFirstShowing(QWidget *window) { new FirstPlacement(window); }

void centredHere(QWidget *window)
{
    // Only this file names an object so.
    if (QObject *c = window->findChild<QObject *>(QStringLiteral("firstPlacement"), Qt::FindDirectChildrenOnly))
        static_cast<FirstPlacement *>(c)->centredAt(window->pos());
}

void placeAt(QWidget *window, const QPoint &topLeft)
{
    // Kept whole on the screen: below a field low on the screen it goes higher.
    QPoint p = topLeft;
    QScreen *s = QGuiApplication::screenAt(topLeft);
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s) {
        const QRect vrij = s->availableGeometry();
        const QSize frame = window->frameGeometry().size();
        p.setX(qBound(vrij.left(), p.x(), qMax(vrij.left(), vrij.right() + 1 - frame.width())));
        p.setY(qBound(vrij.top(), p.y(), qMax(vrij.top(), vrij.bottom() + 1 - frame.height())));
    }
    window->move(p);
}

void centreOnScreen(QWidget *window)
{
    // A window shown before knows its frame; one never shown has none yet.
    const QSize frame = window->frameGeometry().size();
    const QPoint placed = placeFrame(window, frame);
    if (frame != window->size())
        return;
    // Only this file names an object so.
    if (QObject *c = window->findChild<QObject *>(QStringLiteral("frameCentring"), Qt::FindDirectChildrenOnly))
        static_cast<FrameCentring *>(c)->placedAt(placed);
    else
        new FrameCentring(window, placed);
}

bool Form::formKeyDown(QKeyEvent *) { return false; }

void Form::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        auto pressable = [this](QPushButton *b) { return b && b->window() == this && b->isVisible() && b->isEnabled(); };
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (!pressable(focused)) {
            focused = nullptr;
            for (QPushButton *b : findChildren<QPushButton *>())
                if (b->isDefault() && pressable(b)) {
                    focused = b;
                    break;
                }
        }
        if (focused) {
            focused->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!formCloseQuery()) {
        event->ignore();
        return;
    }
    formClose();
    event->accept();
}

namespace {
bool isAncestor(const QObject *ancestor, const QObject *o)
{
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

// A control the user types text into.
bool takesText(const QObject *o)
{
    if (auto *box = qobject_cast<const QComboBox *>(o))
        return box->isEditable();
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o)
           || qobject_cast<const QTextEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}
} // namespace

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return false;
    if (t == QEvent::KeyRelease) {
        m_lastKey = nullptr;
        return false;
    }
    // Qt hands an unused key on to the parents of its receiver; the window
    // previews it only once, at the first receiver. The next key of a
    // combination (F4 after Alt) may come in an event at the same address,
    // so the key itself tells them apart.
    auto *key = static_cast<QKeyEvent *>(event);
    if (event == m_lastKey && key->key() == m_lastKeyCode && m_lastReceiver && isAncestor(watched, m_lastReceiver))
        return false;
    m_lastKey = event;
    m_lastKeyCode = key->key();
    m_lastReceiver = watched;
    // Alt+F4 asks the window to close, as the window system's own key does
    // where no window manager takes it first.
    if (key->key() == Qt::Key_F4 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
        close();
        event->accept();
        return true;
    }
    if (m_keyPreview && formKeyDown(key)) {
        event->accept();
        return true;
    }
    // Tab and Shift+Tab leave a memo as they leave any field: a memo holds
    // no tab characters.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && (qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QTextEdit *>(watched))) {
        focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        event->accept();
        return true;
    }
    // Alt or Ctrl with a letter that no button or key of the window took
    // does nothing: Qt's edits would type the letter.
    if (takesText(watched) && typesWithCtrlOrAlt(key)) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace controls
