#pragma once
// Drives a window that is shown modally with its own event loop (see
// dlg::runNextModal), the way a user's actions reach it: each step runs
// from the event loop on its own, after the one before it has finished, so
// that whatever the window's loop does between two actions happens as in
// normal use. Queue the steps, start them, then make the window show; the
// caller's code goes on when the modal showing ends.
//
//   ModalSteps steps;
//   steps.add([&] { QTest::mouseClick(nieuw(), Qt::LeftButton); });
//   steps.add([&] { venster()->close(); });
//   steps.start();
//   dlg::runNextModal(testenv::script());
//   QTest::mouseClick(openButton, Qt::LeftButton); // returns when it closes
//
// A step that is still queued when the showing ends runs on the next
// settle(); a window that never closes is hidden after a while, so that a
// broken test fails instead of hanging.

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalSteps {
public:
    void add(std::function<void()> step) { m_steps << std::move(step); }

    void start()
    {
        QTimer::singleShot(0, &m_context, [this] { next(); });
        m_guard.setSingleShot(true);
        QObject::connect(&m_guard, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->hide();
        });
        m_guard.start(20000);
    }

    // Runs what is left (after the showing ended too early, for instance).
    void settle()
    {
        for (int i = 0; i < 50 && m_next < m_steps.size(); ++i)
            QApplication::processEvents();
    }

    bool done() const { return m_next >= m_steps.size(); }

    // The visible top-level window of that object name, or null.
    static QWidget *window(const QString &objectName)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == objectName)
                return w;
        return nullptr;
    }

private:
    void next()
    {
        if (m_next >= m_steps.size()) {
            m_guard.stop();
            return;
        }
        const int i = m_next++;
        m_steps[i]();
        QTimer::singleShot(0, &m_context, [this] { next(); });
    }

    // Steps still queued when the test ends are dropped with it.
    QObject m_context;
    QList<std::function<void()>> m_steps;
    int m_next = 0;
    QTimer m_guard;
};
