#include "platform/shell/archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

namespace {

QString g_program;

int g_timeLimitMs = 30 * 60 * 1000;

// A part made of dots only (".", "..", "...") between separators ("/" or
// "\\"), at either end too: ".." climbs out of the folder, and the archiver
// loops for ever on extracting a member named "." or "...".
bool hasDotsPart(const QString &path)
{
    static const QRegularExpression sep(QStringLiteral("[/\\\\]"));
    static const QRegularExpression dots(QStringLiteral("^\\.+$"));
    for (const QString &part : path.split(sep))
        if (dots.match(part).hasMatch())
            return true;
    return false;
}

// The archiver reads an argument that starts with "-" as a switch and one
// that starts with "!" as a list of names; an absolute path is neither.
QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

ArchiveRun run(const QStringList &arguments, const QString &workingFolder)
{
    ArchiveRun r;
    const QString program = archiverProgram();
    if (program.isEmpty()) {
        r.output = QStringLiteral("The archiver \"arj\" is not installed.");
        return r;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    // Switches from the user's environment would change what the commands do.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ARJ_SW"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted()) {
        r.output = p.errorString();
        return r;
    }
    // Nothing may wait for an answer from a keyboard.
    p.closeWriteChannel();
    // A damaged or hostile archive can keep the archiver busy for ever.
    if (!p.waitForFinished(g_timeLimitMs)) {
        p.kill();
        p.waitForFinished(-1);
        r.output = QString::fromLocal8Bit(p.readAll()) +
                   QStringLiteral("\nThe archiver did not finish within %1 seconds and was stopped.")
                       .arg(g_timeLimitMs / 1000.0);
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    return r;
}

} // namespace

QString archiverProgram()
{
    if (!g_program.isEmpty())
        return g_program;
    return QStandardPaths::findExecutable(QStringLiteral("arj"));
}

void setArchiverProgram(const QString &program) { g_program = program; }

void setArchiverTimeLimit(int milliseconds) { g_timeLimitMs = milliseconds; }

QString ArchiveRun::message() const
{
    // The archiver draws its progress with backspaces over one line; replay
    // them as a terminal would, so that a progress line is short text.
    QString last;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        QString shown;
        qsizetype at = 0;
        for (const QChar c : line) {
            if (c == QLatin1Char('\b')) {
                at = std::max<qsizetype>(0, at - 1);
            } else if (c == QLatin1Char('\r')) {
                at = 0;
            } else {
                if (at < shown.size())
                    shown[at] = c;
                else
                    shown += c;
                ++at;
            }
        }
        shown = shown.simplified();
        // The closing count of errors says nothing the line before does not.
        static const QRegularExpression count(QStringLiteral("^Found +\\d+ error\\(s\\)!$"));
        if (!shown.isEmpty() && !count.match(shown).hasMatch())
            last = shown;
    }
    return last;
}

QString unarchivableEntry(const QString &folder)
{
    const QStringList hidden = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : hidden)
        if (name.startsWith(QLatin1Char('.')))
            return QDir(folder).filePath(name);
    return QString();
}

ArchiveRun createArchive(const QString &archive, const QString &folder)
{
    if (const QString entry = unarchivableEntry(folder); !entry.isEmpty()) {
        ArchiveRun refused;
        refused.exitCode = -1;
        refused.output = QStringLiteral("Cannot archive ") + entry +
                         QStringLiteral(": the archiver cannot store a name starting with a dot at the top of the folder.");
        return refused;
    }
    const QFileInfo target(archive);
    const QDir place = target.absoluteDir();
    const QString temp = place.filePath(target.completeBaseName() + QStringLiteral("-nieuw.arj"));
    // What a run that was killed left here: its unfinished archive and the
    // archiver's own temporary files.
    QFile::remove(temp);
    for (const QString &left : place.entryList({QStringLiteral("ARJTEMP.$*")}, QDir::Files | QDir::Hidden))
        QFile::remove(place.filePath(left));
    // -r: subfolders too; -y: no questions; -jm: best compression.
    ArchiveRun r = run({QStringLiteral("a"), QStringLiteral("-r"), QStringLiteral("-y"), QStringLiteral("-jm"), temp,
                        QStringLiteral("*")},
                       folder);
    if (!r.ok()) {
        QFile::remove(temp);
        return r;
    }
    // One rename replaces the old archive: at any moment there is either the
    // old or the new one under its name.
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    bool placed = false;
    if (const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        placed = ::fsync(fd) == 0;
        ::close(fd);
    }
    placed = placed && ::rename(from.constData(), to.constData()) == 0;
    if (!placed) {
        r.exitCode = -1;
        r.output += QStringLiteral("\nCannot write ") + target.absoluteFilePath();
        QFile::remove(temp);
        return r;
    }
    if (const int dir = ::open(QFile::encodeName(place.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return r;
}

ArchiveRun listArchive(const QString &archive, QStringList *members)
{
    ArchiveRun r = run({QStringLiteral("v"), QStringLiteral("-y"), absolute(archive)}, QString());
    if (members) {
        members->clear();
        // The verbose listing gives each member's whole path as "001) name".
        // A name with a line break goes on over the lines after it, and the
        // archiver follows a ".." part there just the same: a later line that
        // holds one is kept with its member's name, so that the name's check
        // sees it.
        static const QRegularExpression line(QStringLiteral("^\\d{3,}\\) (.*)$"));
        bool body = false;
        for (const QString &l : r.output.split(QLatin1Char('\n'))) {
            QString t = l;
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            const auto m = line.match(t);
            if (m.hasMatch()) {
                members->append(m.captured(1));
                body = true;
            } else if (body && hasDotsPart(t)) {
                members->last() += QLatin1Char('\n') + t;
            }
        }
    }
    return r;
}

ArchiveRun extractArchive(const QString &archive, const QString &folder)
{
    QDir().mkpath(folder);
    QString into = QDir(folder).absolutePath();
    if (!into.endsWith(QLatin1Char('/')))
        into += QLatin1Char('/');
    return run({QStringLiteral("x"), QStringLiteral("-y"), absolute(archive), into}, folder);
}

bool isSafeMemberName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return false;
    return !hasDotsPart(name);
}

} // namespace shell
