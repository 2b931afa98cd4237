/*
 * Runs the archive functions in shell against the real archiver program and holds them to what
 * they must return: file contents, member names, marks and messages. Most tests work in fresh
 * folders: they write files, build an archive with createArchive, the vijandig helpers or a direct
 * run, then read it back with listArchive. Names from the listing go on to isSafeMemberName or
 * memberFault, which judge the text alone. The archiver's program and time limit and the current
 * folder are shared by the whole process, so a test that changes one puts it back before its next
 * checks.
 */
#include "platform/shell/archiver.h"
#include "testenv.h"
#include "vijandigarchief.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Makes the folders on the way to the file first, so a test can name a deep path such as 3/Brieven
// map/brief 1.doc at once. An existing file is emptied before the write.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this helper only, which is why it must be void. The calling
    // test is marked as failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so comparing the result with text that isn't empty
// also fails when the file is missing.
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
    // The blank in this folder name is part of the test: the archive's own path must reach the
    // archiver as one argument.
    const QString out = testenv::freshDir(QStringLiteral("arc out"));
    writeFile(src + QStringLiteral("/data.sqlite"), "company list");
    writeFile(src + QStringLiteral("/3/data.sqlite"), "company three");
    writeFile(src + QStringLiteral("/3/Brieven map/brief 1.doc"), "letter");

    const QString archive = out + QStringLiteral("/zarnback.arj");
    const shell::ArchiveRun made = shell::createArchive(archive, src);
    ASSERT_TRUE(made.ok()) << made.output.toStdString();
    EXPECT_TRUE(QFile::exists(archive));
    // The new archive is written under this second name beside the old one. After a good run only
    // the final name may be left.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/zarnback-nieuw.arj")));

    QStringList members;
    ASSERT_TRUE(shell::listArchive(archive, &members).ok());
    // The order of members in an archive is not promised here, so both sides are compared sorted.
    // Capitals sort before small letters, which puts 3/Brieven map before 3/data.sqlite.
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
    // The list still held three names from the first listing. Two here means that the removed
    // letter is gone from the archive, and also that listArchive replaces the list: adding to it
    // would give five.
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
        // The second name only resolves when its odd folder exists. From work, a\nb/.. is work
        // again and the next .. is the folder above, where outside.txt lies. The first case has no
        // folder of its own and just gets work.
        QDir().mkpath(dir + QStringLiteral("/work/") + QString::fromLatin1(c.folder));
        const QString name = QString::fromLatin1(c.name);
        QProcess p;
        p.setWorkingDirectory(dir + QStringLiteral("/work"));
        p.start(shell::archiverProgram(), {QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-jf"),
                                           QStringLiteral("../evil.arj"), name});
        // Closing the input gives the archiver an end of file if it asks something, so it can't
        // sit waiting for an answer.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        QStringList members;
        ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/evil.arj"), &members).ok());
        // The whole name must come back as one member. A listing read line by line would give two
        // entries for the second case, and the part with the .. would be judged apart from its
        // start.
        ASSERT_EQ(members, QStringList{name});
        EXPECT_FALSE(shell::isSafeMemberName(members.first())) << c.name;
    }
}

// Names whose parts are dots and blanks, or that hold a control character:
// the archiver stores them as given and the listing shows them whole, and
// none passes the check (on ".. /x" and the like the archiver loops for
// ever).
TEST(Archiver, DotsAndBlanksAndControlCharactersAreListedAndRefused)
{
    // The first four have a part made of dots and blanks, the last three a control character
    // inside an otherwise plain name. Both kinds must survive the listing unchanged, because the
    // check can only judge what it is shown.
    const char *namen[] = {".. /x", ". /x", "..\t/x", "a/ . /x", "tab\tin.txt", "esc\x1b[2J.txt", "cr\r.txt"};
    for (const char *n : namen) {
        const QString dir = testenv::freshDir(QStringLiteral("arc-blanks"));
        const QString naam = QString::fromLatin1(n);
        ASSERT_EQ(vijandig::MaakArchief(dir + QStringLiteral("/work"), dir + QStringLiteral("/h.arj"), {naam}), 0) << n;
        QStringList members;
        ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/h.arj"), &members).ok()) << n;
        ASSERT_EQ(members, QStringList{naam}) << n;
        EXPECT_FALSE(shell::isSafeMemberName(members.first())) << n;
    }
}

// The listing shows 511 bytes of a name: a longer one (the archiver itself
// writes none, a hand-made header can hold one) is refused, whatever lies
// past the cut.
TEST(Archiver, ANameLongerThanTheListingIsRefused)
{
    const QString dir = testenv::freshDir(QStringLiteral("arc-long"));
    const QString archief = dir + QStringLiteral("/lang.arj");
    ASSERT_EQ(vijandig::MaakArchief(dir + QStringLiteral("/work"), archief, {QStringLiteral("f.txt")}), 0);
    // The new name is 600 + 12 = 612 bytes, with its .. parts after byte 600. The listing stops at
    // 511, so nothing but d's is seen and the length is the only ground left to refuse it.
    ASSERT_TRUE(vijandig::HernoemEersteLid(archief, QByteArray(600, 'd') + "/../../x.txt"));
    QStringList members;
    ASSERT_TRUE(shell::listArchive(archief, &members).ok());
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.first(), QString(shell::kListedNameBytes, u'd'));
    EXPECT_EQ(shell::memberFault(members.first()), shell::MemberFault::TooLong);
    // The longest name the archiver writes itself passes when it is whole.
    const QString dir2 = testenv::freshDir(QStringLiteral("arc-long2"));
    QString lang;
    // Each round adds 21 characters, so 24 rounds give 504, the first length not under 490. With
    // f.txt the name is 509 bytes, just under the 511 at which a name counts as cut.
    while (lang.size() < 490)
        lang += QStringLiteral("dddddddddddddddddddd/");
    lang += QStringLiteral("f.txt");
    ASSERT_EQ(vijandig::MaakArchief(dir2 + QStringLiteral("/work"), dir2 + QStringLiteral("/l.arj"), {lang}), 0);
    ASSERT_TRUE(shell::listArchive(dir2 + QStringLiteral("/l.arj"), &members).ok());
    EXPECT_EQ(members, QStringList{lang});
    EXPECT_TRUE(shell::isSafeMemberName(lang));
}

// A name that holds lines looking like the archiver's own (figures, the
// closing rule, another member), and a member with a comment: what is not
// where the archiver writes it stays with the member, which is refused.
TEST(Archiver, LinesThatAreNotTheArchiversStayWithTheirMember)
{
    const QString figuren =
        QStringLiteral(" 11 UNIX              2          2 1.000 26-12-17 05:53:25 -rw-r--r-- ---  +0  ");
    // The first name imitates a line of figures, the second adds a closing rule and a numbered
    // member after it, and the third has only the numbered member. The real second member,
    // gewoon.txt, shows whether reading goes on properly afterwards.
    const QString namen[] = {
        QStringLiteral("a\n") + figuren + QStringLiteral("\nb"),
        QStringLiteral("a\n") + figuren + QStringLiteral("\n------------ ---------- ---------- -----\n002) b"),
        QStringLiteral("a\n002) b"),
    };
    for (const QString &naam : namen) {
        const QString dir = testenv::freshDir(QStringLiteral("arc-fake"));
        ASSERT_EQ(vijandig::MaakArchief(dir + QStringLiteral("/work"), dir + QStringLiteral("/f.arj"),
                                        {naam, QStringLiteral("gewoon.txt")}),
                  0);
        QStringList members;
        ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/f.arj"), &members).ok());
        // The member that holds them is refused (and with it what the
        // listing shows after a false closing rule).
        ASSERT_FALSE(members.isEmpty());
        // The text after the line break must still hang on the first member. If the name were cut
        // at the break, a harmless looking "a" would be left and would pass the check.
        EXPECT_TRUE(members.first().startsWith(QStringLiteral("a\n"))) << members.first().toStdString();
        EXPECT_FALSE(shell::isSafeMemberName(members.first())) << members.first().toStdString();
        // Two real members went in, so a third entry would be one made up from the lines inside
        // the name. One entry is allowed, since a false closing rule can draw the rest into the
        // first member.
        EXPECT_LE(members.size(), 2);
    }
    const QString dir = testenv::freshDir(QStringLiteral("arc-comment"));
    ASSERT_EQ(vijandig::MaakArchief(dir + QStringLiteral("/work"), dir + QStringLiteral("/c.arj"), {QStringLiteral("x.txt")}),
              0);
    QFile c(dir + QStringLiteral("/c.txt"));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write("../../eruit\n");
    c.close();
    // This puts the text of c.txt into the archive as a comment. The listing prints it under the
    // name x.txt, where it could be taken for a further line of that name.
    ASSERT_EQ(vijandig::Arj(dir, {QStringLiteral("c"), QStringLiteral("-y"), dir + QStringLiteral("/c.arj"),
                                  QStringLiteral("-jz") + dir + QStringLiteral("/c.txt")}),
              0);
    QStringList members;
    ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/c.arj"), &members).ok());
    ASSERT_EQ(members.size(), 1);
    EXPECT_TRUE(members.first().startsWith(QStringLiteral("x.txt\n../../eruit"))) << members.first().toStdString();
    EXPECT_FALSE(shell::isSafeMemberName(members.first()));
}

// Symbolic and hard links are stored as links; the archiver makes no file
// of them, so they are marked.
TEST(Archiver, LinksAreMarked)
{
    const QString dir = testenv::freshDir(QStringLiteral("arc-links"));
    const QString werk = dir + QStringLiteral("/work");
    // This archive is never listed. The call is there for its side effect: it leaves the folder
    // werk with a.txt in it, and the links made below need both.
    ASSERT_EQ(vijandig::MaakArchief(werk, dir + QStringLiteral("/leeg.arj"), {QStringLiteral("a.txt")}), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), werk + QStringLiteral("/l1")));
    // A symbolic link only holds the text of its target, so ../../x need not exist.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../x"), werk + QStringLiteral("/l2")));
    // The plain file stands between the two links, so a mark that slipped to the member before or
    // after would show up in the lists below.
    ASSERT_EQ(vijandig::MaakArchief(werk, dir + QStringLiteral("/s.arj"),
                                    {QStringLiteral("l1"), QStringLiteral("a.txt"), QStringLiteral("l2")},
                                    {QStringLiteral("-a")}),
              0);
    QList<shell::ArchiveMember> members;
    ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/s.arj"), &members).ok());
    QStringList speciaal, gewoon;
    for (const shell::ArchiveMember &m : members)
        (m.special ? speciaal : gewoon) << m.name;
    speciaal.sort();
    EXPECT_EQ(speciaal, (QStringList{QStringLiteral("l1"), QStringLiteral("l2")}));
    EXPECT_EQ(gewoon, QStringList{QStringLiteral("a.txt")});
    // A hard link to a file stored before it.
    ASSERT_EQ(::link(QFile::encodeName(werk + QStringLiteral("/a.txt")).constData(),
                     QFile::encodeName(werk + QStringLiteral("/b.txt")).constData()),
              0);
    // The order of the names matters: a.txt comes first and is stored with its contents, and
    // b.txt, a second name for the same file, then becomes a link to it. Hence only the second is
    // marked, and the list is checked unsorted.
    ASSERT_EQ(vijandig::MaakArchief(werk, dir + QStringLiteral("/h.arj"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")}),
              0);
    ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/h.arj"), &members).ok());
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].name, QStringLiteral("a.txt"));
    EXPECT_FALSE(members[0].special);
    EXPECT_EQ(members[1].name, QStringLiteral("b.txt"));
    EXPECT_TRUE(members[1].special);
}

TEST(Archiver, ArchiveNamesAreNeverReadAsSwitches)
{
    // A relative archive name that looks like a switch is still a file.
    const QString dir = testenv::freshDir(QStringLiteral("arc-dash"));
    writeFile(dir + QStringLiteral("/src/a.txt"), "a");
    const QString old = QDir::currentPath();
    // The current folder belongs to the whole process. The three results are therefore kept and
    // checked only after it is put back: an ASSERT that failed in between would leave the test at
    // once and the later tests in the wrong folder.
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
    // The archiver's own text has to reach the caller through output, and a failed listing must
    // leave no names behind that could be taken for members.
    const shell::ArchiveRun r = shell::listArchive(dir + QStringLiteral("/bad.arj"), &members);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.output.contains(QStringLiteral("not an ARJ archive"))) << r.output.toStdString();
    EXPECT_TRUE(members.isEmpty());
    EXPECT_FALSE(shell::extractArchive(dir + QStringLiteral("/missing.arj"), dir + QStringLiteral("/x")).ok());

    // The program name is shared by all tests, so it is reset right after the one run that needs
    // it. A program that can't be started gives exit code -1, and output must still hold words to
    // show the user.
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
        {"", false},                    {"a/..", false},           {".", false},
        {"...", false},                 {"3/./data.sqlite", false}, {"3/..../x", false},
        {".profile", true},             {"3/data.sqlite.", true},
        // Dots and blanks: the archiver drops the blanks, and loops on what is left.
        {".. /x", false},               {". /x", false},           {"..\t/x", false},
        {"a/ . /x", false},             {" /x", false},            {"a/.. ", false},
        {"a b/c d.txt", true},          {"a/.x /b", true},
        // Control characters anywhere.
        {"a\tb.txt", false},            {"a\rb", false},           {"x\x1b[2J", false},
        {"x\x7f", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::isSafeMemberName(QString::fromLatin1(c.name)), c.safe) << c.name;
    // A name the listing cannot show whole is refused, whatever it holds.
    EXPECT_TRUE(shell::isSafeMemberName(QString(shell::kListedNameBytes - 1, u'a')));
    // A name of exactly 511 bytes looks the same as a longer one cut at 511, so the limit itself
    // is refused and 510 is the longest that passes.
    EXPECT_FALSE(shell::isSafeMemberName(QString(shell::kListedNameBytes, u'a')));
    // Bytes count here, not characters: counted as 300 characters this name would pass.
    EXPECT_FALSE(shell::isSafeMemberName(QString(300, u'\u00e9')));   // 600 bytes
    // One name can have several faults, and the order in which they are reported is fixed here.
    // This one also holds a tab, but a part that comes down to .. goes first.
    EXPECT_EQ(shell::memberFault(QStringLiteral("..\t/x")), shell::MemberFault::Outside);
    EXPECT_EQ(shell::memberFault(QStringLiteral(". /x")), shell::MemberFault::DotsAndBlanks);
    EXPECT_EQ(shell::memberFault(QStringLiteral("a\tb")), shell::MemberFault::ControlCharacter);
    EXPECT_EQ(shell::memberFault(QString(600, u'd')), shell::MemberFault::TooLong);
}

TEST(Archiver, AMemberOfDotsOnlyIsRefusedAndARunThatHangsIsStopped)
{
    // Minutes, not half an hour: a window waits for the archiver.
    EXPECT_EQ(shell::archiverTimeLimit(), 5 * 60 * 1000);
    // The archiver loops for ever extracting a member named "...".
    const QString dir = testenv::freshDir(QStringLiteral("arc-dots"));
    writeFile(dir + QStringLiteral("/work/..."), "x");
    QProcess p;
    p.setWorkingDirectory(dir + QStringLiteral("/work"));
    // The archiver is run directly because createArchive turns down a name that starts with a dot
    // at the top of the folder.
    p.start(shell::archiverProgram(), {QStringLiteral("a"), QStringLiteral("-y"), QStringLiteral("-jf"),
                                       dir + QStringLiteral("/dots.arj"), QStringLiteral("...")});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    QStringList members;
    ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/dots.arj"), &members).ok());
    ASSERT_EQ(members, QStringList{QStringLiteral("...")});
    EXPECT_FALSE(shell::isSafeMemberName(members.first()));

    const int limiet = shell::archiverTimeLimit();
    // With 300 milliseconds the endless run ends quickly. The limit is shared, so the old value
    // goes back before the checks.
    shell::setArchiverTimeLimit(300);
    // This run does reach the limit: extractArchive does not look at the member names itself. A
    // caller has to list the archive and check the names before extracting.
    const shell::ArchiveRun r = shell::extractArchive(dir + QStringLiteral("/dots.arj"), dir + QStringLiteral("/out"));
    shell::setArchiverTimeLimit(limiet);
    EXPECT_FALSE(r.ok());
    // The limit is shown in seconds with a decimal comma, so 300 milliseconds reads as 0,3.
    EXPECT_EQ(r.message(), QStringLiteral("Het archiefprogramma was na 0,3 seconden nog niet klaar en is gestopt."));
}

TEST(Archiver, ANameStartingWithADotAtTheTopFailsAtOnceNamingIt)
{
    // The archiver loops for ever storing ".x" at the top of the folder; in a
    // subfolder it stores it.
    const QString dir = testenv::freshDir(QStringLiteral("arc-dotfile"));
    writeFile(dir + QStringLiteral("/work/a.txt"), "a");
    writeFile(dir + QStringLiteral("/work/sub/.binnen"), "b");
    // An empty answer means that everything can be stored. The file .binnen must not be reported,
    // because only names directly in the folder count.
    ASSERT_TRUE(shell::unarchivableEntry(dir + QStringLiteral("/work")).isEmpty());
    ASSERT_TRUE(shell::createArchive(dir + QStringLiteral("/goed.arj"), dir + QStringLiteral("/work")).ok());
    QStringList members;
    ASSERT_TRUE(shell::listArchive(dir + QStringLiteral("/goed.arj"), &members).ok());
    EXPECT_TRUE(members.contains(QStringLiteral("sub/.binnen"))) << members.join(QLatin1Char(' ')).toStdString();

    for (const char *name : {".x", ".verborgen-map/y"}) {
        const QString work = dir + QStringLiteral("/w-") + QString::number(qHash(QLatin1String(name)));
        writeFile(work + QStringLiteral("/a.txt"), "a");
        writeFile(work + QLatin1Char('/') + QLatin1String(name), "x");
        // The entry to be named is the one directly in the folder: for .verborgen-map/y that is
        // the folder .verborgen-map, not the file y.
        const QString top = work + QLatin1Char('/') + QString::fromLatin1(name).section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(shell::unarchivableEntry(work), top) << name;
        const int limiet = shell::archiverTimeLimit();
        // If createArchive ever started the archiver on such a folder, this test would end after
        // 20 seconds instead of five minutes, and the message would be the one about time, which
        // the comparison below rejects.
        shell::setArchiverTimeLimit(20000);
        const shell::ArchiveRun r = shell::createArchive(dir + QStringLiteral("/fout.arj"), work);
        shell::setArchiverTimeLimit(limiet);
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_EQ(r.message(), QStringLiteral("Het bestand ") + top +
                                   QStringLiteral(" kan niet in een archief worden opgenomen: een naam die met een punt "
                                                  "begint, direct in de map, kan het archiefprogramma niet opslaan."))
            << name;
        EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/fout.arj"))) << name;
    }
}

TEST(Archiver, TheMessageIsTheLastLineThatSaysSomething)
{
    // Backspaces move back over the progress figures, so 100% takes the place of 0%, and the ones
    // at the end wipe nothing. Runs of blanks become one. The closing count of errors says nothing
    // useful and is passed over for the line before it.
    const struct {
        const char *output;
        const char *message;
    } cases[] = {
        {"Creating archive  : /media/x/zarnback-nieuw.arj\n"
         "Adding    data.sqlite                      \b\b\b\b\b   0%\b\b\b\b\b   7%\b\b\b\b\b  19%\b\b\b\b\b\n"
         "Error (28): No space left on device\n\nCan't write file. Disk full?\n",
         "Can't write file. Disk full?"},
        {"Adding    a.txt      \b\b\b\b\b   0%\b\b\b\b\b 100%\b\b\b\b\b",
         "Adding a.txt 100%"},
        {"Can't find /x/zarnback.arj\r\n\r\nFound     1 error(s)!\r\n", "Can't find /x/zarnback.arj"},
        {"", ""},
    };
    for (const auto &c : cases) {
        shell::ArchiveRun r;
        r.output = QString::fromLatin1(c.output);
        EXPECT_EQ(r.message(), QString::fromLatin1(c.message)) << c.output;
    }
}

TEST(Archiver, AKilledBackupLeavesTheOldArchiveWholeAndNothingElse)
{
    const QString src = testenv::freshDir(QStringLiteral("arc-kill-src"));
    const QString place = testenv::freshDir(QStringLiteral("arc-kill-place"));
    // Three megabytes of random bytes hardly shrink, which keeps the archiver busy long enough for
    // a kill to land in the middle of its work. The fixed seed gives the same bytes and the same
    // waits in each run.
    QByteArray big(3 * 1024 * 1024, '\0');
    std::srand(7);
    for (char &c : big)
        c = char(std::rand());
    writeFile(src + QStringLiteral("/1/data.sqlite"), big);
    writeFile(src + QStringLiteral("/data.sqlite"), "company list");
    const QString archive = place + QStringLiteral("/zarnback.arj");
    ASSERT_TRUE(shell::createArchive(archive, src).ok());
    // Leftovers of a run killed while it updated an archive.
    writeFile(place + QStringLiteral("/ARJTEMP.$01"), "half");

    const QString maker = testenv::binaryDir() + QStringLiteral("/tests/platform/shell/archive_maker");
    for (int trial = 0; trial < 25; ++trial) {
        QProcess p;
        // Its own process group, so that the archiver it runs dies with it.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(maker, {archive, src});
        ASSERT_TRUE(p.waitForStarted());
        // The wait is 5 to 124 milliseconds, so the kills fall at different stages of making the
        // archive. Nothing is tidied between trials: each maker starts with what the last kill
        // left.
        QThread::msleep(5 + std::rand() % 120);
        testenv::killGroup(p);
        QStringList members;
        const shell::ArchiveRun listed = shell::listArchive(archive, &members);
        // The source never changes, so the archive must list both members whether the kill came
        // before or after a new one took its place. A half-written file under the final name would
        // fail here.
        ASSERT_TRUE(listed.ok()) << "trial " << trial << ": " << listed.output.toStdString();
        members.sort();
        ASSERT_EQ(members, QStringList({QStringLiteral("1/data.sqlite"), QStringLiteral("data.sqlite")})) << trial;
    }
    ASSERT_TRUE(shell::createArchive(archive, src).ok());
    // One undisturbed run has to clear away both the leftover written by hand above and whatever
    // the killed runs left.
    EXPECT_EQ(QDir(place).entryList(QDir::Files), QStringList{QStringLiteral("zarnback.arj")});
}
