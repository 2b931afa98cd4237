#include "platform/shell/archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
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

int g_timeLimitMs = 5 * 60 * 1000;

const QRegularExpression &separators()
{
    static const QRegularExpression sep(QStringLiteral("[/\\\\]"));
    return sep;
}

// A part of dots and blanks only: the archiver takes blanks at the end of
// a part away, so ".. " climbs out as ".." does, and it loops for ever on
// extracting a member whose part is "." or "...".
bool dotsAndBlanks(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part)
        if (c != QLatin1Char('.') && !c.isSpace())
            return false;
    return true;
}

// "1 minuut", "5 minuten", "0,3 seconden".
QString duration(int milliseconds)
{
    if (milliseconds % 60000 == 0)
        return milliseconds == 60000 ? QStringLiteral("1 minuut")
                                     : QString::number(milliseconds / 60000) + QStringLiteral(" minuten");
    return QLocale(QLocale::Dutch).toString(milliseconds / 1000.0, 'g', 6) + QStringLiteral(" seconden");
}

// The archiver reads an argument that starts with "-" as a switch and one
// that starts with "!" as a list of names; an absolute path is neither.
QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

ArchiveRun run(const QStringList &arguments, const QString &workingFolder)
{
    ArchiveRun r;
    const QString program = archiverProgram();
    if (program.isEmpty()) {
        r.output = QStringLiteral("Het archiefprogramma arj is niet ge\u00efnstalleerd.");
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
        r.output = QStringLiteral("Het archiefprogramma ") + program + QStringLiteral(" kan niet worden gestart.");
        return r;
    }
    // Nothing may wait for an answer from a keyboard.
    p.closeWriteChannel();
    // A damaged or hostile archive can keep the archiver busy for ever.
    if (!p.waitForFinished(g_timeLimitMs)) {
        p.kill();
        p.waitForFinished(-1);
        r.output = QString::fromLocal8Bit(p.readAll()) + QStringLiteral("\nHet archiefprogramma was na ") +
                   duration(g_timeLimitMs) + QStringLiteral(" nog niet klaar en is gestopt.");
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

int archiverTimeLimit() { return g_timeLimitMs; }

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
        refused.output = QStringLiteral("Het bestand ") + entry +
                         QStringLiteral(" kan niet in een archief worden opgenomen: een naam die met een punt begint, "
                                        "direct in de map, kan het archiefprogramma niet opslaan.");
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
        r.output += QStringLiteral("\nHet archief ") + target.absoluteFilePath() +
                    QStringLiteral(" kan niet worden geschreven.");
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

ArchiveRun listArchive(const QString &archive, QList<ArchiveMember> *members)
{
    ArchiveRun r = run({QStringLiteral("v"), QStringLiteral("-y"), absolute(archive)}, QString());
    if (!members)
        return r;
    members->clear();
    // The verbose listing gives each member as "001) name", then a line of
    // figures (" 11 UNIX   2   2 1.000 26-12-17 05:53:25 ..."), then
    // dated lines and, for a link, "    SymLink -> target". A name with a
    // line break goes on over the lines before its figures (so does a
    // comment); a name can also hold lines that look like the archiver's
    // own. Whatever is not where the archiver writes it is kept with the
    // member, so that the name check refuses it.
    static const QRegularExpression member(QStringLiteral("^\\d{3,}\\) (.*)$"));
    static const QRegularExpression figures(QStringLiteral(
        "^ *\\d+ [A-Z0-9 /-]+? +\\d+ +\\d+ +\\d+\\.\\d{3} \\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));
    static const QRegularExpression dated(QStringLiteral("^ {20,}[A-Z]{3} +\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d *$"));
    static const QRegularExpression special(QStringLiteral("^ {4}[A-Za-z]+ -> "));
    static const QRegularExpression rule(QStringLiteral("^-{12} -{10} -{10} -{5}"));
    enum { Before, Name, Details, After } at = Before;
    const QStringList lines = r.output.split(QLatin1Char('\n'));
    for (const QString &l : lines) {
        const auto m = member.match(l);
        switch (at) {
        case Before:
            if (m.hasMatch()) {
                members->append({m.captured(1), false});
                at = Name;
            }
            break;
        case Name:
            if (figures.match(l).hasMatch())
                at = Details;
            else
                members->last().name += QLatin1Char('\n') + l;
            break;
        case Details:
            if (m.hasMatch()) {
                members->append({m.captured(1), false});
                at = Name;
            } else if (rule.match(l).hasMatch()) {
                at = After;
            } else if (special.match(l).hasMatch()) {
                members->last().special = true;
            } else if (!dated.match(l).hasMatch()) {
                members->last().name += QLatin1Char('\n') + l;
            }
            break;
        case After:
            // Only the totals follow the closing rule.
            if (m.hasMatch())
                members->last().name += QLatin1Char('\n') + l;
            break;
        }
    }
    return r;
}

ArchiveRun listArchive(const QString &archive, QStringList *members)
{
    QList<ArchiveMember> all;
    ArchiveRun r = listArchive(archive, members ? &all : nullptr);
    if (members) {
        members->clear();
        for (const ArchiveMember &m : std::as_const(all))
            members->append(m.name);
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

MemberFault memberFault(const QString &name)
{
    if (name.trimmed().isEmpty())
        return MemberFault::Empty;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return MemberFault::Outside;
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return MemberFault::Outside;
    const QStringList parts = name.split(separators());
    for (const QString &part : parts)
        if (part.trimmed() == QLatin1String(".."))
            return MemberFault::Outside;
    for (const QString &part : parts)
        if (dotsAndBlanks(part))
            return MemberFault::DotsAndBlanks;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return MemberFault::ControlCharacter;
    if (name.toLocal8Bit().size() >= kListedNameBytes)
        return MemberFault::TooLong;
    return MemberFault::None;
}

bool isSafeMemberName(const QString &name) { return memberFault(name) == MemberFault::None; }

} // namespace shell
