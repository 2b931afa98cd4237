/*
 * Checks open, runAndWait and startProgram, first against a RecordingLauncher that notes what
 * would be launched, then with real processes. Constructing a RecordingLauncher puts it in place
 * of the current launcher and leaving its scope puts the former one back, so the tests that
 * declare none start real programs. Tests that need files take a directory from testenv::freshDir
 * and pass it as the working folder.
 */
#include "platform/shell/shell.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace shell;

namespace {

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    // ASSERT_TRUE returns from this helper alone: after a failed open the calling test still runs
    // on.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, so missing output shows up as a failed
    // comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Shell, DocumentsGoToTheDefaultHandlerAndProgramsAreStarted)
{
    const QString dir = testenv::freshDir("shell");
    writeFile(dir + "/Brief1.DOC", "geen programma", true);   // executable bit from a Windows disk
    writeFile(dir + "/backup.sh", "#!/bin/sh\nexit 0\n", true);
    RecordingLauncher rec;

    // Relative names are looked up in dir; "sh" is not there and comes from the search path.
    // "Nieuwe brief.doc" does not exist and still goes out as a document.
    struct Case {
        QString file;
        QStringList args;
        Launch::Kind kind;
        QString target;
    } cases[] = {
        {"Brief1.DOC", {}, Launch::OpenDocument, dir + "/Brief1.DOC"},
        {dir + "/Brief1.DOC", {}, Launch::OpenDocument, dir + "/Brief1.DOC"},
        {"backup.sh", {"a", "-va", "/mnt/usb/zarnback.arj"}, Launch::StartProgram, dir + "/backup.sh"},
        {"sh", {"-c", "true"}, Launch::StartProgram, QStandardPaths::findExecutable("sh")},
        {"Nieuwe brief.doc", {}, Launch::OpenDocument, dir + "/Nieuwe brief.doc"},
        {"https://example.org/handleiding", {}, Launch::OpenDocument, "https://example.org/handleiding"},
    };
    for (const Case &c : cases) {
        rec.clear();
        EXPECT_TRUE(open(c.file, c.args, dir, SW_SHOWNORMAL)) << c.file.toStdString();
        // Fatal, because first() below needs a launch to be there.
        ASSERT_EQ(rec.launches().size(), 1) << c.file.toStdString();
        const Launch &l = rec.launches().first();
        EXPECT_EQ(l.kind, c.kind) << c.file.toStdString();
        EXPECT_EQ(l.target, c.target);
        EXPECT_EQ(l.workingFolder, dir);
        EXPECT_EQ(l.show, SW_SHOWNORMAL);
        if (c.kind == Launch::StartProgram) {
            EXPECT_EQ(l.arguments, c.args);
        }
    }
    rec.clear();
    EXPECT_FALSE(open("", {}, dir));
    EXPECT_TRUE(rec.launches().isEmpty());
}

TEST(Shell, RecordingLauncherAnswersAndRestoresTheOneBefore)
{
    {
        RecordingLauncher outer;
        {
            RecordingLauncher inner;
            inner.queueExitCode(3);
            EXPECT_EQ(runAndWait("arj", {"x"}, "/tmp"), 3);
            // The queued 3 served one run; with the queue empty the answer is 0.
            EXPECT_EQ(runAndWait("arj", {"x"}, "/tmp"), 0);
            inner.setFailing(true);
            EXPECT_EQ(runAndWait("arj", {}, "/tmp"), -1);
            EXPECT_FALSE(startProgram("arj", {}, "/tmp"));
            // The two failed attempts are recorded as well: 2 + 2 = 4.
            EXPECT_EQ(inner.launches().size(), 4);
        }
        EXPECT_TRUE(startProgram("arj", {}, "/tmp"));
        EXPECT_EQ(outer.launches().size(), 1);
    }
    EXPECT_EQ(dynamic_cast<RecordingLauncher *>(&launcher()), nullptr);
}

// The real launcher, with programs that surely exist.
TEST(Shell, ArgumentsReachTheProgramUntouched)
{
    const QString dir = testenv::freshDir("shell");
    const QString tricky = "a b;c\"d' $HOME `x` *";
    // With sh -c the word after the script becomes $0, so tricky arrives as $1. The relative file
    // names land in dir.
    const int code = runAndWait("/bin/sh", {"-c", "printf %s \"$1\" > uit.txt; pwd > map.txt; exit 4", "sh", tricky},
                                dir);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(QString::fromUtf8(readFile(dir + "/uit.txt")), tricky);
    EXPECT_EQ(QString::fromUtf8(readFile(dir + "/map.txt")).trimmed(), QDir(dir).canonicalPath());
}

TEST(Shell, AProgramThatCannotStartIsReported)
{
    const QString dir = testenv::freshDir("shell");
    EXPECT_EQ(runAndWait(dir + "/bestaat-niet", {}, dir), -1);
    EXPECT_FALSE(startProgram(dir + "/bestaat-niet", {}, dir));
    // The program exists here; the missing working folder alone makes the start fail.
    EXPECT_FALSE(startProgram("/bin/true", {}, dir + "/geen-map"));
    EXPECT_TRUE(startProgram("/bin/true", {}, dir));
}
