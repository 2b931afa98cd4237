/*
 * Catches exceptions that escape from event handlers and turns them into messages.
 * TApplication::notify sends each event through guard, which passes an exception with the
 * receiving object to the installed handler. TExceptionHandler::AppException then picks the
 * message by exception type: a refused field value and an unknown article code return the focus to
 * the control, and anything else gets a general report naming the object and its owner.
 */
#include "core/start/foutafhandeling.h"

#include "platform/controls/fielderror.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"

#include <QWidget>

// The text is kept as UTF-8 in the standard exception, and message() decodes it as UTF-8, so
// accented characters survive the round trip.
UnknownArtKode::UnknownArtKode(const QString &message) : std::runtime_error(message.toStdString()) {}

QString UnknownArtKode::message() const { return QString::fromUtf8(what()); }

QString TExceptionHandler::ownerName(const QObject *obj)
{
    if (!obj)
        return QString();
    const QObject *owner = nullptr;
    if (auto w = qobject_cast<const QWidget *>(obj)) {
        // A control belongs to the window around it. A window itself is owned by its parent's
        // window, and one without a parent gives empty text.
        if (!w->isWindow())
            owner = w->window();
        else if (w->parentWidget())
            owner = w->parentWidget()->window();
    } else {
        // A component that is no control belongs to the window it lies in,
        // or else to the object at the top of its parents (the data module).
        const QObject *top = nullptr;
        for (const QObject *p = obj->parent(); p; p = p->parent()) {
            if (auto pw = qobject_cast<const QWidget *>(p)) {
                owner = pw->window();
                break;
            }
            // Remembers the highest parent so far; it is used only when the climb meets no widget
            // at all.
            top = p;
        }
        if (!owner)
            owner = top;
    }
    return owner ? owner->objectName() : QString();
}

QString TExceptionHandler::componentName(const QObject *obj) { return obj ? obj->objectName() : QString(); }

void TExceptionHandler::focusBack(QObject *Sender)
{
    if (auto w = qobject_cast<QWidget *>(Sender)) {
        // Whatever comes out of setting the focus is dropped, so that handling one error does not
        // raise a second one. A sender that is no widget is skipped.
        try {
            w->setFocus();
        } catch (...) {
        }
    }
}

void TExceptionHandler::AppException(QObject *Sender, std::exception_ptr E)
{
    try {
        // Rethrowing is the way to get at the object inside an exception_ptr. Something thrown
        // that is no std::exception goes on as a runtime_error with empty text, and so ends in the
        // general report.
        std::rethrow_exception(E);
    } catch (const std::exception &e) {
        AppException(Sender, e);
    } catch (...) {
        AppException(Sender, std::runtime_error(std::string()));
    }
}

void TExceptionHandler::AppException(QObject *Sender, const std::exception &E)
{
    if (auto invalid = dynamic_cast<const controls::FieldValidationError *>(&E)) {
        dlg::messageDlg(QStringLiteral("Ongeldige waarde voor dit veld."), dlg::MsgType::Error, dlg::mbOK);
        // The control named by the exception goes before Sender, since the event may have been
        // delivered to another object than the refused field.
        focusBack(invalid->control() ? invalid->control() : Sender);
        return;
    }
    if (auto unknown = dynamic_cast<const UnknownArtKode *>(&E)) {
        // Only a text that begins with a capital "A" shows the message; with any other text the
        // focus goes back without a word.
        if (unknown->message().startsWith(QLatin1Char('A')))
            dlg::messageDlg(QStringLiteral("Onbekende artikelkode!\rGeef een geldige artikelkode op!"),
                            dlg::MsgType::Error, dlg::mbOK);
        focusBack(Sender);
        return;
    }
    dlg::messageDlg(QStringLiteral("Een niet afgehandelde fout is opgetreden met de melding:\r\r") +
                        exceptionMessage(E) + QStringLiteral("\r") + QStringLiteral("Module: ") +
                        ownerName(Sender) + QStringLiteral("\r") + QStringLiteral("Caused by: ") +
                        componentName(Sender) + QStringLiteral("\r\r") +
                        QStringLiteral("Neem contact op met uw softwareleverancier als het probleem zich "
                                       "blijft voordoen."),
                    dlg::MsgType::Error, dlg::mbOK);
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The one name the platform's folders go by: settings and aliases in
    // <XDG config>/facturering, a first start's program root in
    // <XDG data>/facturering.
    setApplicationName(QStringLiteral("facturering"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    return guard(receiver, [&] { return QApplication::notify(receiver, event); }, m_onException);
}

bool TApplication::guard(QObject *receiver, const std::function<bool()> &deliver, const ExceptionEvent &handler)
{
    // Without a handler nothing is caught here, and the exception travels on to the caller.
    if (!handler)
        return deliver();
    try {
        return deliver();
    } catch (const SilentAbort &) {
        // SilentAbort ends the action without a message, so it must be caught before the catch-all
        // below. False tells Qt that the event was not handled.
        return false;
    } catch (...) {
        handler(receiver, std::current_exception());
        return false;
    }
}
