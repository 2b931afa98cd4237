#pragma once
// Start-up of the program: the environment checks in their order, the
// formats, the exception handler, the data module and the main window, then
// the event loop. Each check is a function of its own so that it can be
// called with any value.

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TApplication;
class TExceptionHandler;

namespace family { class Registration; }

// The table engine's version as decimal text.
QString BDEVersie();
// Step 1: false (after the message) when the version is below 500 or no number.
bool ControleerBDEVersie(const QString &versie);

// Steps 2 and 5. The format layer always reads and writes dates as
// dd-mm-yyyy and numbers with a decimal comma and a thousands point; these
// make Qt's own controls follow the same rules.
void ZetDatumFormaat();
void ZetGetalFormaat();

// Step 4: the title of the newest running family program whose title
// begins with "ZARN" (case-sensitive), or empty text.
QString ZoekZarnVenster();
// Step 4: true when start-up may go on; false when another family program
// was found and brought forward (this one then ends without a message).
bool ControleerFamilieProgramma();

// The engine's shared-access setting "LOCAL SHARE" under the local machine's
// key "Software\Borland\Database Engine\Settings\SYSTEM\INIT": when the key
// exists and the value differs from "TRUE" (flag true) or "FALSE" (flag
// false), without regard to case (an absent value counts as empty), it is
// written; returns true when it had to change it. A missing key changes
// nothing.
bool ControleerLocalShare(bool aan);
// Step 6: true when start-up may go on. A value that was not "TRUE" is
// rewritten, the warning is shown and the program ends (the machine is not
// restarted).
bool ControleerDatabaseConfiguratie();

// Step 10: false (after the message) when the screen is narrower than 800.
bool ControleerSchermResolutie(const QSize &scherm);

// The whole start-up. Steps that ask the machine (engine version, screen)
// and the creation of the main window are virtual, so a test can feed them.
class TQelFact {
public:
    TQelFact();
    virtual ~TQelFact();
    TQelFact(const TQelFact &) = delete;
    TQelFact &operator=(const TQelFact &) = delete;

    // Run right before the data module is created: on a first start it makes
    // the program root and sets the aliases. A failure counts as a database
    // that cannot be opened.
    std::function<void()> FirstStart;

    // Steps 1 to 10. Returns false when the program is to end; no main
    // window exists then and the data module has been freed.
    bool start(TApplication *app);
    // Step 11: the event loop until the main window closes; the exit code.
    int exec();

    QWidget *mainWindow() const { return m_mainWindow; }
    const QString &programmaMap() const { return m_programmaMap; }
    TExceptionHandler *exceptionHandler() const { return m_handler.get(); }

protected:
    virtual QString engineVersion();
    virtual QSize screenSize();
    // The main window, created once the checks passed, with the program root.
    virtual QWidget *createMainWindow(const QString &programmaMap);

private:
    bool openDataModule();
    void freeDataModule();

    std::unique_ptr<TExceptionHandler> m_handler;
    std::unique_ptr<family::Registration> m_registration;
    QPointer<QWidget> m_mainWindow;
    QString m_programmaMap;
};

// The entry point: start-up, event loop, exit code. firstStart as above.
int QelFact(TApplication &app, std::function<void()> firstStart = {});
