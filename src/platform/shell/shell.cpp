/*
 * Opens documents and runs programs through one replaceable Launcher. The free functions refuse an
 * empty target, pack their arguments into a Launch and pass it to whatever launcher() returns.
 * open() first sorts its argument into URL, program or document and then calls those same
 * functions, so a RecordingLauncher sees the outcome of that choice too. A RecordingLauncher takes
 * the place in g_launcher while it lives and then puts back the one it found, so nested ones must
 * be destroyed in reverse order of creation.
 */
#include "platform/shell/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace shell {

namespace {

bool looksLikeUrl(const QString &target)
{
    // "C:..." is no URL; "http://", "mailto:" and "file:" are.
    const int colon = target.indexOf(u':');
    // Covers both no colon (-1) and a drive letter (1 in "C:/x").
    if (colon < 2)
        return false;
    const QUrl url(target);
    // The scheme must be everything before the first colon: "dir/a:b" has its colon at 5 but an
    // empty scheme, so it is a file.
    return url.isValid() && !url.scheme().isEmpty() && url.scheme().size() == colon;
}

class DesktopLauncher : public Launcher {
public:
    bool openDocument(const Launch &l) override
    {
        // An absolute path, so that a name beginning with "-" is never an option.
        const QString target = looksLikeUrl(l.target) ? l.target : QFileInfo(QDir(l.workingFolder), l.target).absoluteFilePath();
        const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // True means that xdg-open was started, not that the document was opened.
        if (!xdg.isEmpty())
            return QProcess::startDetached(xdg, {target}, l.workingFolder);
        return QDesktopServices::openUrl(looksLikeUrl(target) ? QUrl(target) : QUrl::fromLocalFile(target));
    }

    bool startProgram(const Launch &l) override
    {
        return QProcess::startDetached(l.target, l.arguments, l.workingFolder);
    }

    int runAndWait(const Launch &l) override
    {
        QProcess p;
        // The child writes where we write; a pipe nobody reads would stall it.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!l.workingFolder.isEmpty())
            p.setWorkingDirectory(l.workingFolder);
        p.start(l.target, l.arguments);
        if (!p.waitForStarted())
            return -1;
        // No time limit: the calling thread blocks until the program ends.
        p.waitForFinished(-1);
        // After a crash exitCode() means nothing, so a crash gives -1, just as a failed start
        // does.
        if (p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }
};

// Not owned; null means the desktop launcher.
Launcher *g_launcher = nullptr;

Launch make(Launch::Kind kind, const QString &target, const QStringList &args, const QString &folder, int show)
{
    Launch l;
    l.kind = kind;
    l.target = target;
    l.arguments = args;
    l.workingFolder = folder;
    l.show = show;
    return l;
}

bool isProgram(const QFileInfo &fi)
{
    // Folders carry the executable bit too, hence the isFile() test.
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    // Files copied from Windows disks often carry the executable bit; only
    // real programs and scripts are started.
    static const QStringList kinds = {
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"), QStringLiteral("application/x-shellscript"),
    };
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fi);
    // inherits() accepts the listed type itself and types derived from it.
    for (const QString &k : kinds)
        if (mime.inherits(k))
            return true;
    return false;
}

} // namespace

Launcher &launcher()
{
    static DesktopLauncher desktop;
    return g_launcher ? *g_launcher : desktop;
}

void setLauncher(Launcher *l) { g_launcher = l; }

bool openDocument(const QString &document, const QString &workingFolder, int show)
{
    if (document.isEmpty())
        return false;
    return launcher().openDocument(make(Launch::OpenDocument, document, {}, workingFolder, show));
}

bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder, int show)
{
    if (program.isEmpty())
        return false;
    return launcher().startProgram(make(Launch::StartProgram, program, arguments, workingFolder, show));
}

int runAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder, int show)
{
    if (program.isEmpty())
        return -1;
    return launcher().runAndWait(make(Launch::RunAndWait, program, arguments, workingFolder, show));
}

bool open(const QString &file, const QStringList &arguments, const QString &workingFolder, int show)
{
    if (file.isEmpty())
        return false;
    if (looksLikeUrl(file))
        return openDocument(file, workingFolder, show);
    QFileInfo fi(file);
    if (fi.isRelative()) {
        const QFileInfo inFolder(QDir(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder), file);
        // The working folder goes before the PATH, and only a bare name is looked up there: "arj"
        // may be found on the PATH, "bin/arj" is not. A name found in neither place goes on as a
        // path in the working folder and ends up in openDocument.
        if (!inFolder.exists() && !file.contains(u'/')) {
            const QString onPath = QStandardPaths::findExecutable(file);
            if (!onPath.isEmpty())
                return startProgram(onPath, arguments, workingFolder, show);
        }
        fi = inFolder;
    }
    if (isProgram(fi))
        return startProgram(fi.absoluteFilePath(), arguments, workingFolder, show);
    // A document takes no arguments, so they are dropped here.
    return openDocument(fi.absoluteFilePath(), workingFolder, show);
}

// ---- RecordingLauncher -----------------------------------------------------

RecordingLauncher::RecordingLauncher() : m_previous(g_launcher) { g_launcher = this; }

RecordingLauncher::~RecordingLauncher() { g_launcher = m_previous; }

bool RecordingLauncher::openDocument(const Launch &launch)
{
    // Recorded before the result is chosen, so launches made to fail are listed as well.
    m_launches.append(launch);
    return !m_failing;
}

bool RecordingLauncher::startProgram(const Launch &launch)
{
    m_launches.append(launch);
    return !m_failing;
}

int RecordingLauncher::runAndWait(const Launch &launch)
{
    m_launches.append(launch);
    if (m_failing)
        return -1;
    // Each successful run uses up one prepared exit code; when none are left the result is 0. A
    // failing run returns earlier and leaves the queue as it was.
    return m_exitCodes.isEmpty() ? 0 : m_exitCodes.takeFirst();
}

} // namespace shell
