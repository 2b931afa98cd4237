#include "platform/shell/archiver.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Archiver, RoundTripKeepsRelativePathsAndNamesWithSpaces)
{
    ASSERT_FALSE(shell::archiverProgram().isEmpty()) << "arj is not installed";
    const QString src = testenv::freshDir(QStringLiteral("arc-src"));
    const QString out = testenv::freshDir(QStringLiteral("arc out"));
    writeFile(src + QStringLiteral("/data.sqlite"), "company list");
    writeFile(src + QStringLiteral("/3/data.sqlite"), "company three");
    writeFile(src + QStringLiteral("/3/Brieven map/brief 1.doc"), "letter");

    const QString archive = out + QStringLiteral("/zarnback.arj");
    const shell::ArchiveRun made = shell::createArchive(archive, src);
    ASSERT_TRUE(made.ok()) << made.output.toStdString();
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/zarnback-nieuw.arj")));

    QStringList members;
    ASSERT_TRUE(shell::listArchive(archive, &members).ok());
    members.sort();
    EXPECT_EQ(members, QStringList({QStringLiteral("3/Brieven map/brief 1.doc"), QStringLiteral("3/data.sqlite"),
                                    QStringLiteral("data.sqlite")}));

    const QString back = testenv::freshDir(QStringLiteral("arc-back"));
    ASSERT_TRUE(shell::extractArchive(archive, back).ok());
    EXPECT_EQ(readFile(back + QStringLiteral("/3/data.sqlite")), "company three");
    EXPECT_EQ(readFile(back + QStringLiteral("/3/Brieven map/brief 1.doc")), "letter");

    // A second backup replaces the first one: removed files do not linger.
    QFile::remove(src + QStringLiteral("/3/Brieven map/brief 1.doc"));
    ASSERT_TRUE(shell::createArchive(archive, src).ok());
    ASSERT_TRUE(shell::listArchive(archive, &members).ok());
    EXPECT_EQ(members.size(), 2);
}

TEST(Archiver, ListsHostileMembersAsStored)
{
    // -jf keeps the paths as given. The second name has a line break before
    // its ".." parts, so the listing shows them on a line of their own.
    const struct {
        const char *folder; // made in the working folder
        const char *name;   // as stored, from the working folder
    } cases[] = {
        {"", "../outside.txt"},
        {"a\nb", "a\nb/../../outside.txt"},
    };
    for (const auto &c : cases) {
        const QString dir = testenv::freshDir(QStringLiteral("arc-hostile"));
        writeFile(dir + QStringLiteral("/outside.txt"), "x");
        QDir().mkpath(dir + QStringLiteral("/work/") + QString::fromLatin1(c.folder));
        const QString name = QString::fromLatin1(c.name);
        QProcess p;
        p.setWorkingDirectory(dir + QStringLiteral("/work"));
        p.start(shell::archiverProgram(), {QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-jf"),
                                           QStringLiteral("../evil.arj"), name});
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        QStringList members;
        ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/evil.arj"), &members).ok());
        ASSERT_EQ(members, QStringList{name});
        EXPECT_FALSE(shell::isSafeMemberName(members.first())) << c.name;
    }
}

TEST(Archiver, ArchiveNamesAreNeverReadAsSwitches)
{
    // A relative archive name that looks like a switch is still a file.
    const QString dir = testenv::freshDir(QStringLiteral("arc-dash"));
    writeFile(dir + QStringLiteral("/src/a.txt"), "a");
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir);
    const shell::ArchiveRun made = shell::createArchive(QStringLiteral("-va.arj"), dir + QStringLiteral("/src"));
    QStringList members;
    const shell::ArchiveRun listed = shell::listArchive(QStringLiteral("-va.arj"), &members);
    const shell::ArchiveRun back = shell::extractArchive(QStringLiteral("-va.arj"), dir + QStringLiteral("/back"));
    QDir::setCurrent(old);
    ASSERT_TRUE(made.ok()) << made.output.toStdString();
    ASSERT_TRUE(listed.ok()) << listed.output.toStdString();
    EXPECT_EQ(members, QStringList{QStringLiteral("a.txt")});
    ASSERT_TRUE(back.ok()) << back.output.toStdString();
    EXPECT_EQ(readFile(dir + QStringLiteral("/back/a.txt")), "a");
}

TEST(Archiver, FailuresComeBackWithTheArchiversWords)
{
    const QString dir = testenv::freshDir(QStringLiteral("arc-fail"));
    writeFile(dir + QStringLiteral("/bad.arj"), "no archive at all");
    QStringList members;
    const shell::ArchiveRun r = shell::listArchive(dir + QStringLiteral("/bad.arj"), &members);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.output.contains(QStringLiteral("not an ARJ archive"))) << r.output.toStdString();
    EXPECT_TRUE(members.isEmpty());
    EXPECT_FALSE(shell::extractArchive(dir + QStringLiteral("/missing.arj"), dir + QStringLiteral("/x")).ok());

    shell::setArchiverProgram(dir + QStringLiteral("/no-such-program"));
    const shell::ArchiveRun none = shell::createArchive(dir + QStringLiteral("/a.arj"), dir);
    shell::setArchiverProgram(QString());
    EXPECT_EQ(none.exitCode, -1);
    EXPECT_FALSE(none.output.isEmpty());
}

TEST(Archiver, SafeMemberNames)
{
    const struct {
        const char *name;
        bool safe;
    } cases[] = {
        {"data.sqlite", true},          {"3/data.sqlite", true},   {"Default/art..bak", true},
        {"../data.sqlite", false},      {"3/../../etc/x", false},  {"..\\boot.ini", false},
        {"/etc/passwd", false},         {"\\windows\\x", false},   {"C:\\x.db", false},
        {"", false},                    {"a/..", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::isSafeMemberName(QString::fromLatin1(c.name)), c.safe) << c.name;
}
