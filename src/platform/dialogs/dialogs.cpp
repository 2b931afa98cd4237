/*
 * Shows message boxes, input, file, font and printer dialogs and modal windows, or, while a Script
 * object exists, answers them from queues filled beforehand. Each dialog function fills a Shown
 * record; under a script it takes the next queued answer of its kind, records what was shown and
 * returns without opening the real dialog. Modal windows are the exception: a script shows them
 * for real and lets a queued handler work on them. Their result travels in a dynamic property on
 * the window, which done() writes and modalResultOf() reads. Answers must be queued before the
 * code that opens the dialog runs.
 */
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalloop.h"
#include "platform/dialogs/qttranslations.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QQueue>
#include <QRegularExpression>
#include <QTranslator>

namespace dlg {

// One first-in, first-out queue for each kind of dialog. Order counts within a kind but not
// between kinds: a file answer queued before a button answer does not hold that button answer
// back.
struct Script::Queues {
    QQueue<int> buttons;
    // The text and whether the input was confirmed; with false the text is ignored.
    QQueue<std::pair<QString, bool>> inputs;
    QQueue<QString> files;
    QQueue<std::pair<QFont, bool>> fonts;
    QQueue<bool> printers;
    // Each handler gets the shown window and returns its modal result. An empty function is a
    // marker that execModal tests for before it calls anything.
    QQueue<std::function<int(QWidget *)>> modals;
};

namespace {
// The current script, not owned. Null means that real dialogs are shown.
Script *g_script = nullptr;
// Dynamic property that holds a window's modal result, so any QWidget can carry one without a
// common base class.
const char *kResultProperty = "_dlgModalResult";

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The role steers where Qt places a button and which one Escape presses: without a Cancel standard
// button, Qt takes a sole RejectRole button, or else a sole NoRole button. Retry, ignore and help
// fall to ActionRole.
QMessageBox::ButtonRole roleOf(int id)
{
    switch (id) {
    case IDOK:
    case IDYES:
    case IDALL:
        return QMessageBox::AcceptRole;
    case IDNO:
        return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

// What a title bar needs for the caption as the window system shows it (with
// the program's name after it) and for its icon and buttons.
int captionWidth(const QString &caption)
{
    QString shown = caption;
    const QString name = QGuiApplication::applicationDisplayName();
    // A caption that already contains the program's name is measured as it is, so the name is not
    // counted twice.
    if (!name.isEmpty() && !shown.contains(name))
        shown += QStringLiteral(" \u2014 ") + name;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The text is measured in bold, and six line heights are added for the icon and buttons. A 200
    // pixel caption in a font 20 pixels high gives 320.
    return fm.horizontalAdvance(shown) + 6 * fm.height();
}

// While a box is up the window under it has lost the focus, and it gets it
// back when the box closes. A scripted box does the same to the focused
// control, so that what a window does on leaving a field happens under a
// script as it does in use.
class FocusAway {
public:
    FocusAway() : m_widget(QApplication::focusWidget())
    {
        send(QEvent::FocusOut);
    }
    ~FocusAway()
    {
        // The FocusOut was only sent as an event, so Qt's focus widget is still the same unless a
        // handler moved the focus. In that case, or when the control is gone, no FocusIn may be
        // sent.
        if (m_widget && QApplication::focusWidget() == m_widget)
            send(QEvent::FocusIn);
    }
    FocusAway(const FocusAway &) = delete;
    FocusAway &operator=(const FocusAway &) = delete;

private:
    void send(QEvent::Type type)
    {
        if (!m_widget)
            return;
        QFocusEvent e(type, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(m_widget, &e);
    }
    // Guarded, because a handler of the FocusOut may delete the control.
    QPointer<QWidget> m_widget;
};

// Common path of messageBox, messageDlg and showMessage. Returns the id of the chosen button, from
// the script or from a real QMessageBox.
int showBox(QWidget *parent, const QString &caption, const QString &text, Icon icon,
            const QList<int> &buttons, int defaultButton)
{
    Shown s;
    s.kind = Kind::MessageBox;
    s.caption = caption;
    s.text = text;
    s.icon = icon;
    s.buttons = buttons;
    // A default of 0 means none was given: the first button then takes its place, or IDOK for an
    // empty list.
    s.defaultButton = defaultButton ? defaultButton : (buttons.isEmpty() ? IDOK : buttons.first());
    if (Script *sc = g_script) {
        // Must come before the queue is read. Focus handlers run inside this constructor, and a
        // box they open takes the first queued answer, ahead of this one.
        const FocusAway away;
        auto &q = sc->queues();
        // A box nobody scripted gets its default button.
        bool answered = false;
        int result = s.defaultButton;
        if (!q.buttons.isEmpty()) {
            result = q.buttons.dequeue();
            answered = true;
        }
        s.result = result;
        sc->record(s, answered);
        return result;
    }
    QMessageBox box(qtIcon(icon), caption, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::NoButton, parent);
    // A box is as narrow as its text; its title would be cut.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Maps each button back to its id, since QMessageBox reports a custom button as a pointer.
    QMap<QAbstractButton *, int> ids;
    for (int id : buttons) {
        QPushButton *b = box.addButton(buttonText(id), roleOf(id));
        ids.insert(b, id);
        if (id == s.defaultButton)
            box.setDefaultButton(b);
    }
    box.exec();
    // Gives 0 when the box closed without a known button, so 0 cannot serve as a button id. The
    // fallback is Cancel, then No, then the default: a box with Yes and No gives IDNO.
    int result = ids.value(box.clickedButton(), 0);
    if (!result)
        result = buttons.contains(IDCANCEL) ? IDCANCEL : (buttons.contains(IDNO) ? IDNO : s.defaultButton);
    return result;
}
} // namespace

// The script made last becomes the current one.
Script::Script() : m_q(std::make_unique<Queues>()) { g_script = this; }
Script::~Script()
{
    // An older script that is destroyed must not switch off a newer one that has taken its place.
    if (g_script == this)
        g_script = nullptr;
}
Script *Script::current() { return g_script; }
void Script::answer(int buttonId) { m_q->buttons.enqueue(buttonId); }
void Script::answerInput(const QString &text, bool ok) { m_q->inputs.enqueue({text, ok}); }
void Script::answerFile(const QString &path) { m_q->files.enqueue(path); }
void Script::answerFont(const QFont &font, bool ok) { m_q->fonts.enqueue({font, ok}); }
void Script::answerPrinterSetup(bool ok) { m_q->printers.enqueue(ok); }
// An empty function passed here acts as the marker that runNextModal queues.
void Script::onModal(std::function<int(QWidget *)> handler) { m_q->modals.enqueue(std::move(handler)); }
// An empty handler in the queue stands for a window that runs its own loop.
void runNextModal(Script &script) { script.queues().modals.enqueue({}); }

QStringList Script::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        if (s.kind == Kind::MessageBox)
            out << s.text;
    return out;
}

// Counts answers not yet used, over all kinds. Above zero after a run, it means that fewer dialogs
// opened than were scripted.
int Script::pendingAnswers() const
{
    return int(m_q->buttons.size() + m_q->inputs.size() + m_q->files.size() + m_q->fonts.size() +
               m_q->printers.size() + m_q->modals.size());
}

// Drops the records, the unanswered count and the queued answers; the script stays current.
void Script::clear()
{
    m_shown.clear();
    m_unanswered = 0;
    *m_q = Queues();
}

void Script::record(const Shown &s, bool answered)
{
    m_shown.append(s);
    if (!answered)
        ++m_unanswered;
}

QString buttonText(int id)
{
    switch (id) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Annuleren");
    case IDABORT: return QStringLiteral("&Afbreken");
    case IDRETRY: return QStringLiteral("&Opnieuw");
    case IDIGNORE: return QStringLiteral("&Negeren");
    case IDYES: return QStringLiteral("&Ja");
    case IDNO: return QStringLiteral("&Nee");
    case IDALL: return QStringLiteral("&Alles");
    default: return QStringLiteral("&Help");
    }
}

QList<int> buttonsOfFlags(unsigned flags)
{
    // The lowest four bits select the button set. An unlisted value gives a lone OK, so the list
    // is never empty, which messageBox relies on when it calls first().
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

Icon iconOfFlags(unsigned flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return Icon::Error;
    case MB_ICONQUESTION: return Icon::Question;
    case MB_ICONWARNING: return Icon::Warning;
    case MB_ICONINFORMATION: return Icon::Information;
    default: return Icon::None;
    }
}

// The order of these tests is the order of the list, and showBox takes the first entry when no
// default is given: mbNo with mbCancel gives IDNO as default.
QList<int> buttonsOfSet(Buttons buttons)
{
    QList<int> out;
    if (buttons & mbYes) out << IDYES;
    if (buttons & mbNo) out << IDNO;
    if (buttons & mbOK) out << IDOK;
    if (buttons & mbCancel) out << IDCANCEL;
    if (buttons & mbAbort) out << IDABORT;
    if (buttons & mbRetry) out << IDRETRY;
    if (buttons & mbIgnore) out << IDIGNORE;
    if (buttons & mbAll) out << IDALL;
    // Id 9 has no case in buttonText or roleOf, so it gets the label "&Help" and ActionRole from
    // their defaults.
    if (buttons & mbHelp) out << 9;
    return out;
}

QString captionOfType(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QStringLiteral("Waarschuwing");
    case MsgType::Error: return QStringLiteral("Fout");
    case MsgType::Information: return QStringLiteral("Informatie");
    case MsgType::Confirmation: return QStringLiteral("Bevestigen");
    case MsgType::Custom: break;
    }
    return applicationTitle();
}

Icon iconOfType(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return Icon::Warning;
    case MsgType::Error: return Icon::Error;
    case MsgType::Information: return Icon::Information;
    case MsgType::Confirmation: return Icon::Question;
    case MsgType::Custom: break;
    }
    return Icon::None;
}

int messageBox(QWidget *parent, const QString &caption, const QString &text, unsigned flags)
{
    const QList<int> buttons = buttonsOfFlags(flags);
    // Bits 8 to 11 hold the zero-based index of the default button. 0x100 with MB_YESNO gives
    // index 1, so IDNO; an index past the end falls back to the first button.
    const int index = int((flags & 0xF00) >> 8);
    const int def = index < buttons.size() ? buttons.at(index) : buttons.first();
    return showBox(parent, caption, text, iconOfFlags(flags), buttons, def);
}

int messageDlg(const QString &text, MsgType type, Buttons buttons, int defaultButton, const QString &caption)
{
    QList<int> ids = buttonsOfSet(buttons);
    if (ids.isEmpty())
        ids << IDOK;
    return showBox(QApplication::activeWindow(), caption.isEmpty() ? captionOfType(type) : caption, text,
                   iconOfType(type), ids, defaultButton);
}

void showMessage(const QString &text)
{
    showBox(QApplication::activeWindow(), applicationTitle(), text, Icon::None, {IDOK}, IDOK);
}

// `value` is both the starting text and the output, and stays untouched on cancel. A script
// without a queued input counts as a cancel, unlike a message box, which then gets its default
// button.
bool inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    Shown s;
    s.kind = Kind::Input;
    s.caption = caption;
    s.text = prompt;
    if (Script *sc = g_script) {
        auto &q = sc->queues();
        const bool answered = !q.inputs.isEmpty();
        bool ok = false;
        if (answered) {
            auto a = q.inputs.dequeue();
            ok = a.second;
            if (ok)
                value = a.first;
        }
        s.result = ok ? IDOK : IDCANCEL;
        sc->record(s, answered);
        return ok;
    }
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

namespace {
// Shared by the three file dialogs. `real` opens the actual dialog and is called only without a
// script; it captures the caller's arguments by reference, so it must not be kept after the
// return.
QString fileRequest(Kind kind, const QString &caption, const QString &filter, const std::function<QString()> &real)
{
    Shown s;
    s.kind = kind;
    s.caption = caption;
    s.filter = filter;
    if (Script *sc = g_script) {
        auto &q = sc->queues();
        const bool answered = !q.files.isEmpty();
        const QString path = answered ? q.files.dequeue() : QString();
        s.text = path;
        // An empty path means cancelled, whether it was queued that way or no answer was left.
        s.result = path.isEmpty() ? IDCANCEL : IDOK;
        sc->record(s, answered);
        return path;
    }
    return real();
}
} // namespace

QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return fileRequest(Kind::OpenFile, caption, filter,
                       [&] { return QFileDialog::getOpenFileName(parent, caption, dir, filter); });
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return fileRequest(Kind::SaveFile, caption, filter,
                       [&] { return QFileDialog::getSaveFileName(parent, caption, dir, filter); });
}

QString existingFolder(QWidget *parent, const QString &caption, const QString &dir)
{
    return fileRequest(Kind::Folder, caption, QString(),
                       [&] { return QFileDialog::getExistingDirectory(parent, caption, dir); });
}

// Turns description and pattern pairs split by "|" into Qt's form: "All
// (*.jpg;*.gif)|*.jpg;*.gif|Text|*.txt" becomes "All (*.jpg *.gif);;Text (*.txt)".
QString fileFilterFromWindows(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // "All (*.jpg;*.gif)": the shown patterns give way to the real ones.
        static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        description.remove(shownPatterns);
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << p.trimmed();
        // Without a description the patterns stand in for it: "|*.txt" becomes "*.txt (*.txt)".
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// `font` is the starting choice and is overwritten only on OK.
bool chooseFont(QWidget *parent, QFont &font)
{
    Shown s;
    s.kind = Kind::Font;
    if (Script *sc = g_script) {
        auto &q = sc->queues();
        const bool answered = !q.fonts.isEmpty();
        bool ok = false;
        if (answered) {
            auto a = q.fonts.dequeue();
            ok = a.second;
            if (ok)
                font = a.first;
        }
        s.result = ok ? IDOK : IDCANCEL;
        sc->record(s, answered);
        return ok;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok)
        font = chosen;
    return ok;
}

bool printerSetup(QWidget *parent)
{
    Shown s;
    s.kind = Kind::PrinterSetup;
    if (Script *sc = g_script) {
        auto &q = sc->queues();
        const bool answered = !q.printers.isEmpty();
        const bool ok = answered ? q.printers.dequeue() : false;
        s.result = ok ? IDOK : IDCANCEL;
        sc->record(s, answered);
        return ok;
    }
    QPrinter printer;
    QPrintDialog d(&printer, parent);
    return d.exec() == QDialog::Accepted;
}

namespace {
// Ends the local event loop of a modal window when it closes or hides, and
// keeps its result in case the window deletes itself on close.
class ModalWatcher : public QObject {
public:
    // `loop` may be null: execModal uses the watcher under a script just to keep the result, with
    // no loop to end.
    ModalWatcher(QWidget *w, QEventLoop *loop) : m_window(w), m_loop(loop) { w->installEventFilter(this); }
    int result = mrNone;
    // What the window set through its property, without the fallback to a QDialog result that
    // `result` gets. execModal needs the difference to let a handler's result count when the
    // window set none.
    int ownResult = mrNone;
    bool finished = false;

    // The showing ends when the window is hidden by a close it accepted (or
    // by hide()). The close event itself passes this filter before the
    // window has answered its close query, so a refused close must not end
    // it. A hide from the window system (minimising) does not end it either.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_window && e->type() == QEvent::Hide && !e->spontaneous()) {
            capture();
            if (m_loop && m_loop->isRunning())
                m_loop->quit();
        }
        return false;
    }

    void capture()
    {
        // The first capture stands; a later hide cannot change the result.
        if (finished || !m_window)
            return;
        finished = true;
        ownResult = modalResultOf(m_window);
        result = ownResult;
        // Without a result of its own, a QDialog is judged by its Qt result: accept() gives mrOk,
        // reject() gives mrCancel. Other widgets give mrCancel.
        if (result == mrNone) {
            if (auto *d = qobject_cast<QDialog *>(m_window.data()))
                result = d->result() == QDialog::Accepted ? mrOk : mrCancel;
            else
                result = mrCancel;
        }
    }

private:
    QPointer<QWidget> m_window;
    QEventLoop *m_loop;
};
} // namespace

namespace {
int runModalLoop(QWidget *window)
{
    QPointer<QWidget> w(window);
    QEventLoop loop;
    ModalWatcher watcher(window, &loop);
    // Ends the loop as well when the window is destroyed, so that it cannot run on for a window
    // that is gone.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Set before show(), since Qt applies a changed modality only when the window is next shown.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // A window can close or delete itself while it is being shown. Its Hide has then already
    // passed, and a loop started now would wait for one that may never come.
    if (w && w->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!watcher.finished && w)
        watcher.capture();
    return watcher.result == mrNone ? mrCancel : watcher.result;
}
} // namespace

// Shows the window modally and returns its result. Under a script there are two ways: an empty
// function at the head of the queue runs the normal loop, and otherwise a handler, if one is
// queued, acts on the shown window.
int execModal(QWidget *window)
{
    if (!window)
        return mrCancel;
    QPointer<QWidget> w(window);
    // Clears the result of an earlier showing, which would otherwise count as this one's.
    window->setProperty(kResultProperty, int(mrNone));
    Shown s;
    s.kind = Kind::Modal;
    s.caption = window->windowTitle();
    s.objectName = window->objectName();
    s.className = QString::fromLatin1(window->metaObject()->className());

    Script *sc = g_script;
    if (sc && !sc->queues().modals.isEmpty() && !sc->queues().modals.head()) {
        // Taken off before the loop starts, so that modal windows opened inside it find the next
        // entry. Their records also come before this one, which is added after the loop.
        sc->queues().modals.dequeue();
        const int result = runModalLoop(window);
        s.result = result;
        sc->record(s, true);
        return result;
    }
    if (sc) {
        auto &q = sc->queues();
        // Installed before show(), so the result survives even if the window deletes itself while
        // the handler runs.
        ModalWatcher watcher(window, nullptr);
        window->show();
        // Lets posted events from the showing be handled before the handler looks at the window.
        QCoreApplication::processEvents();
        int result = mrCancel;
        const bool answered = !q.modals.isEmpty();
        if (answered) {
            auto handler = q.modals.dequeue();
            // The window may already be gone after the events; the handler is then used up without
            // being called.
            result = w ? handler(w) : mrCancel;
        }
        // A result the window set itself (ModalResult) wins over the handler's.
        const int own = w ? modalResultOf(w) : watcher.ownResult;
        if (own != mrNone)
            result = own;
        // Ended with the handler's result, as a window ends itself.
        if (w && w->isVisible())
            done(w, result);
        s.result = result;
        sc->record(s, answered);
        return result;
    }
    return runModalLoop(window);
}

void done(QWidget *window, int result)
{
    if (!window)
        return;
    // Stored before closing, because the Hide event arrives during the close and ModalWatcher
    // reads the property then. QDialog's own code tells just mrOk from the rest, so other results
    // live in the property alone.
    window->setProperty(kResultProperty, result);
    if (auto *d = qobject_cast<QDialog *>(window))
        d->done(result == mrOk ? QDialog::Accepted : QDialog::Rejected);
    else
        window->close();
}

int modalResultOf(const QWidget *window)
{
    if (!window)
        return mrNone;
    // A window that never got the property reads as 0.
    return window->property(kResultProperty).toInt();
}

// Qt stacks override cursors, so nested WaitCursor objects each undo their own and the wait cursor
// stays until the outermost ends.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

QString applicationTitle()
{
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QCoreApplication::applicationName() : t;
}

bool installDutchQtTranslations()
{
    if (!qApp)
        return false;
    // The translator belongs to qApp, so this pointer turns null when the application object goes,
    // and a new one gets its own translator. Repeated calls return true without installing a
    // second.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto *t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Nothing is remembered on failure, so a later call tries to load again.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

} // namespace dlg
