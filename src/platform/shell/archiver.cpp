#include "platform/shell/archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace shell {

namespace {

QString g_program;

// A ".." between separators ("/" or "\\"), at either end too.
bool hasParentPart(const QString &path)
{
    static const QRegularExpression sep(QStringLiteral("[/\\\\]"));
    for (const QString &part : path.split(sep))
        if (part == QLatin1String(".."))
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
    p.waitForFinished(-1);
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

ArchiveRun createArchive(const QString &archive, const QString &folder)
{
    const QFileInfo target(archive);
    const QString temp = target.absoluteDir().filePath(target.completeBaseName() + QStringLiteral("-nieuw.arj"));
    QFile::remove(temp);
    // -r: subfolders too; -y: no questions; -jm: best compression.
    ArchiveRun r = run({QStringLiteral("a"), QStringLiteral("-r"), QStringLiteral("-y"), QStringLiteral("-jm"), temp,
                        QStringLiteral("*")},
                       folder);
    if (!r.ok()) {
        QFile::remove(temp);
        return r;
    }
    QFile::remove(target.absoluteFilePath());
    if (!QFile::rename(temp, target.absoluteFilePath())) {
        r.exitCode = -1;
        r.output += QStringLiteral("\nCannot write ") + target.absoluteFilePath();
        QFile::remove(temp);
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
            } else if (body && hasParentPart(t)) {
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
    return !hasParentPart(name);
}

} // namespace shell
