#pragma once
// The dialog layer: every message box, question, input box, file, folder,
// font and printer dialog, and every modal showing of a window goes through
// here. In normal use it shows real Qt dialogs; when a script is installed
// (tests), nothing is shown, every request is recorded and answered from the
// script's queue, so a test never blocks.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QDialog;

namespace dlg {

// Windows message-box flags, as callers pass them to BerichtVenster.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// Button identifiers as the Windows message box returns them. The modal
// results of windows use the same numbers (mrOk = IDOK ... mrNo = IDNO).
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDALL = 8,
};

enum ModalResult : int {
    mrNone = 0,
    mrOk = IDOK,
    mrCancel = IDCANCEL,
    mrAbort = IDABORT,
    mrRetry = IDRETRY,
    mrIgnore = IDIGNORE,
    mrYes = IDYES,
    mrNo = IDNO,
    mrAll = IDALL,
};

enum class Icon { None, Information, Warning, Error, Question };

// Message-dialog kinds and button sets of the application's own message
// dialog (MessageDlg style).
enum class MsgType { Warning, Error, Information, Confirmation, Custom };
enum Button : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbHelp = 1u << 8,
};
using Buttons = unsigned;

// The Dutch caption of a button id ("&Ja", "&Nee", "OK", "Annuleren" ...).
QString buttonText(int id);
// The ids of the buttons of a message-box flag set, in screen order.
QList<int> buttonsOfFlags(unsigned flags);
Icon iconOfFlags(unsigned flags);
// Ids of a MessageDlg button set, in screen order (Yes, No, OK, Cancel,
// Abort, Retry, Ignore, All, Help).
QList<int> buttonsOfSet(Buttons buttons);
QString captionOfType(MsgType type);
Icon iconOfType(MsgType type);

enum class Kind {
    MessageBox,   // message box / MessageDlg / ShowMessage
    Input,        // input box
    OpenFile,
    SaveFile,
    Folder,
    Font,
    PrinterSetup,
    Modal,        // a window shown modally
};

// One request the layer was asked to show, as a script records it.
struct Shown {
    Kind kind = Kind::MessageBox;
    QString caption;
    QString text;
    Icon icon = Icon::None;
    QList<int> buttons;   // message boxes: button ids in screen order
    int defaultButton = 0;
    QString objectName;   // modal windows: the window's object name
    QString className;    // modal windows: the window's class name
    QString filter;       // file dialogs: the filter as the caller gave it
    int result = 0;       // what the layer returned
};

// The test script. While one is installed, every call of the layer is
// recorded and answered from the queues below; a call with no queued answer
// gets a neutral one (the default button of a message box, Cancel for a
// question with Cancel, an empty text / cancel for input and file
// dialogs, mrCancel for a modal window) and is marked in unanswered().
class Script {
public:
    Script();   // installs itself
    ~Script();  // uninstalls
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    static Script *current();

    // Answers, taken in order by the next request of the matching kind.
    void answer(int buttonId);                       // message boxes
    void answerInput(const QString &text, bool ok = true);
    void answerFile(const QString &path);            // open/save file, folder; empty = cancel
    void answerFont(const QFont &font, bool ok = true);
    void answerPrinterSetup(bool ok);
    // A modal window: the handler gets the window, already shown (offscreen),
    // drives it as a user would and returns the modal result. If the window
    // closed itself with a result (see done()), that result wins.
    void onModal(std::function<int(QWidget *)> handler);

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;          // texts of every message box shown, in order
    const Shown *last() const { return m_shown.isEmpty() ? nullptr : &m_shown.last(); }
    int unanswered() const { return m_unanswered; }
    int pendingAnswers() const;
    void clear();

    // Used by the layer itself.
    struct Queues;
    Queues &queues() { return *m_q; }
    void record(const Shown &s, bool answered);

private:
    QList<Shown> m_shown;
    int m_unanswered = 0;
    std::unique_ptr<Queues> m_q;
};

// A message box with the Windows flags; returns the pressed button's id.
int messageBox(QWidget *parent, const QString &caption, const QString &text, unsigned flags);
// The application's message dialog in MessageDlg form; returns a modal result.
int messageDlg(const QString &text, MsgType type, Buttons buttons, int defaultButton = 0,
               const QString &caption = QString());
// An information box with the application title as caption and OK.
void showMessage(const QString &text);
// Input box; returns false when the user cancelled. value holds the default
// on entry and the typed text on return.
bool inputQuery(const QString &caption, const QString &prompt, QString &value);
// File, folder, font and printer dialogs; an empty result means cancelled.
QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString existingFolder(QWidget *parent, const QString &caption, const QString &dir);
bool chooseFont(QWidget *parent, QFont &font);
// A filter in the Windows form ("Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico",
// patterns separated by ";") in the form the file dialogs take ("Bitmaps
// (*.bmp);;Icons (*.ico)"). Each description keeps its text without the
// patterns it shows; the patterns after its "|" are the ones that filter.
QString fileFilterFromWindows(const QString &windowsFilter);
bool printerSetup(QWidget *parent);

// Shows a window modally and returns its modal result. The window may end
// itself with dlg::done(window, result) (or, for a QDialog, done()/accept()/
// reject()); closing it otherwise counts as mrCancel.
int execModal(QWidget *window);
// Ends a modally shown window with a result (the ModalResult := x of a form).
void done(QWidget *window, int result);
// The result set by done() for a window, mrNone when none.
int modalResultOf(const QWidget *window);

// The hourglass cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The application title used as the caption of plain messages: the
// application's display name, else its name.
QString applicationTitle();

} // namespace dlg
