#pragma once
// The application's exception handler: every exception that no window caught
// while an event was delivered ends up here, is answered with a message and
// the program goes on.

#include "core/start/fouttekst.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

class QObject;

// Raised by the article-code columns of the price-agreement and
// standard-order grids for an article code that does not exist; its message
// is "A".
class UnknownArtKode : public std::runtime_error {
public:
    explicit UnknownArtKode(const QString &message = QStringLiteral("A"));
    QString message() const;
};

// Stops an operation without a word: a handler throws it when the user has
// already been told why (or needs no telling). It never reaches the
// exception handler.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

class TExceptionHandler {
public:
    // Answers one exception that arose in Sender (the object that was handling
    // an event; may be null).
    void AppException(QObject *Sender, std::exception_ptr E);
    void AppException(QObject *Sender, const std::exception &E);

    // Name of the component that owns obj (the window of a control, the data
    // module of a table), empty when it has no owner.
    static QString ownerName(const QObject *obj);
    static QString componentName(const QObject *obj);

private:
    static void focusBack(QObject *Sender);
};

// The application object. Every event is delivered inside guard(), so an
// exception that escapes a handler goes to the exception event instead of
// tearing down the event loop.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionEvent = std::function<void(QObject *, std::exception_ptr)>;

    TApplication(int &argc, char **argv);

    void setOnException(ExceptionEvent handler) { m_onException = std::move(handler); }
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs deliver; an exception from it goes to handler with receiver as the
    // sender and false is returned (a SilentAbort is only swallowed). Without
    // a handler it passes on.
    static bool guard(QObject *receiver, const std::function<bool()> &deliver, const ExceptionEvent &handler);

private:
    ExceptionEvent m_onException;
};
