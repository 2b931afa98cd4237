#pragma once
// The base of every window of the program: a top-level widget that
//  - can see every key before its controls do (key preview),
//  - frees itself when it closes (after the closing event has finished),
//  - asks a close query before it closes,
//  - ends a modal showing with a result (setModalResult),
//  - presses its default button on Enter,
//  - types no letter with Alt or Ctrl into a field (one that no button or
//    key of the window took),
//  - leaves a memo on Tab and Shift+Tab, as any field,
// and helpers for the window's global variable and its hourglass creation.

#include <QPointer>
#include <QWidget>

#include <utility>

#include "platform/dialogs/dialogs.h"

class QKeyEvent;

namespace controls {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *owner = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Form() override;

    // With key preview on, formKeyDown sees every key press of a control of
    // this window first; returning true swallows the key.
    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }

    // Ends a modal showing with this result (mrOk, mrCancel ...) and closes.
    void setModalResult(int result);
    int modalResult() const;

    // The window frees itself when closed (on by default).
    void setFreeOnClose(bool on);

    // Moves the window, at its present size, to the middle of the screen's
    // free area.
    void centreOnScreen();

    // The window's component of that object name, or null.
    template<class T = QWidget>
    T *component(const QString &name) const { return findChild<T *>(name); }

protected:
    // Key preview: true swallows the key (the handler set Key to 0).
    virtual bool formKeyDown(QKeyEvent *event);
    // Asked before the window closes; false keeps it open.
    virtual bool formCloseQuery() { return true; }
    // Runs when the window closes (after a positive close query).
    virtual void formClose() {}

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter that no control used presses the focused push button, or else
    // the window's default button (setDefault), as in a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_keyPreview = false;
    const QEvent *m_lastKey = nullptr;
    int m_lastKeyCode = 0;
    QPointer<QObject> m_lastReceiver;
};

// Moves a window, at its present size, to the middle of the screen's free
// area (Form::centreOnScreen for the program's own windows).
void centreOnScreen(QWidget *window);

// A window's global variable: it forgets the window when the window is freed.
template<class T>
using FormVariable = QPointer<T>;

// The one global variable of each window class: the window of class T that
// exists now, or null. A window needs no variable of its own.
template<class T>
inline FormVariable<T> formVariable;

// Creates a window under the hourglass cursor, stores it in its global
// variable and returns it. An exception only resets the cursor and passes on.
template<class T, class... Args>
T *createForm(FormVariable<T> &variable, Args &&...args)
{
    dlg::WaitCursor wait;
    T *form = new T(std::forward<Args>(args)...);
    variable = form;
    return form;
}

// Gives a new component (a child widget, a table, a data source) its
// component name.
template<class W, class... Args>
W *named(const char *name, Args &&...args)
{
    W *w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace controls
