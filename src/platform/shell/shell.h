#pragma once
// Starting documents and programs. A document opens with the desktop's
// default handler (xdg-open); a program starts with an argument list and a
// working folder. Nothing goes through a shell command line, so no name or
// argument is ever split or interpreted.
//
// Tests install a RecordingLauncher: launches are then recorded and answered
// instead of started.

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

// Show-window values as callers of the old shell call pass them. The desktop
// decides how a window appears; they are accepted and recorded only.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

struct Launch {
    enum Kind { OpenDocument, StartProgram, RunAndWait };
    Kind kind = OpenDocument;
    QString target;          // the document or program
    QStringList arguments;
    QString workingFolder;
    int show = SW_SHOWNORMAL;
};

// What actually starts things. The default one uses xdg-open (or Qt's
// desktop services) and QProcess.
class Launcher {
public:
    virtual ~Launcher() = default;
    // true when the handler or program could be started.
    virtual bool openDocument(const Launch &launch) = 0;
    virtual bool startProgram(const Launch &launch) = 0;
    // The program's exit code; -1 when it could not be started or crashed.
    virtual int runAndWait(const Launch &launch) = 0;
};

// Opens a document (or folder, or URL) with the desktop's default handler.
bool openDocument(const QString &document, const QString &workingFolder = QString(), int show = SW_SHOWNORMAL);
// Starts a program and does not wait for it.
bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder = QString(),
                  int show = SW_SHOWNORMAL);
// Starts a program, waits until it ends and returns its exit code; -1 when it
// could not be started or did not end normally.
int runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder = QString(),
               int show = SW_SHOWNORMAL);

// Opens `file` the way the desktop's "open" does: a program is started with
// the arguments, anything else (a document, folder or URL) goes to its
// default handler. A relative name is looked up in the working folder first,
// then, for a bare name, on the PATH.
bool open(const QString &file, const QStringList &arguments, const QString &workingFolder, int show = SW_SHOWNORMAL);

// The launcher in use; installing nullptr restores the default one.
Launcher &launcher();
void setLauncher(Launcher *launcher);

// Test hook: installs itself for its lifetime, records every launch and
// starts nothing. runAndWait answers with the queued exit codes (0 when none
// is queued); setFailing makes every launch fail.
class RecordingLauncher : public Launcher {
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    RecordingLauncher(const RecordingLauncher &) = delete;
    RecordingLauncher &operator=(const RecordingLauncher &) = delete;

    const QList<Launch> &launches() const { return m_launches; }
    void queueExitCode(int code) { m_exitCodes.append(code); }
    void setFailing(bool failing) { m_failing = failing; }
    void clear() { m_launches.clear(); }

    bool openDocument(const Launch &launch) override;
    bool startProgram(const Launch &launch) override;
    int runAndWait(const Launch &launch) override;

private:
    QList<Launch> m_launches;
    QList<int> m_exitCodes;
    bool m_failing = false;
    Launcher *m_previous = nullptr;
};

} // namespace shell
