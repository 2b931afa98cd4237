// Start-up checks: engine version, another running family program, the
// screen width, and the program root taken from the template's alias path.

#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/lopendeprogrammas.h"
#include "core/start/programmamap.h"
#include "core/start/opstarten.h"

#include "platform/db/aliases.h"
#include "platform/settings/settings.h"

#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

namespace {

// Ends just before the version, which the tests append exactly as it was given. The \r is the line
// break inside the message box, and the text is compared in full, so a change of wording must be
// made here as well.
const QString kVersieMelding =
    QStringLiteral("De Factureringd-module kan alleen werken met BDE versie 500 of hoger nodig!\rUw BDE-versie is ");

// A check that passes shows nothing; one that fails shows exactly this text
// in a plain message box (no icon, OK).
void expectPlainMessageUnless(bool passes, const QString &text)
{
    // Silence is checked over everything the script has recorded, so callers must clear the script
    // before each case. An earlier message would otherwise count against this one.
    if (passes) {
        EXPECT_TRUE(testenv::script().shown().isEmpty());
        return;
    }
    // Must come before first(), which needs a filled list. In this helper the ASSERT leaves only
    // the helper; the calling test goes on with its next case.
    ASSERT_EQ(testenv::script().shown().size(), 1);
    const dlg::Shown &s = testenv::script().shown().first();
    EXPECT_EQ(s.text, text);
    EXPECT_EQ(s.icon, dlg::Icon::None);
    EXPECT_EQ(s.buttons, QList<int>{dlg::IDOK});
}

// Every test gets its own folder of family registrations.
class FamilyFolder {
public:
    // Sends this process's registrations to the new folder, so programs of the family that really
    // run on the machine cannot influence a test.
    FamilyFolder() : m_path(testenv::freshDir(QStringLiteral("family"))) { family::setRegistryFolder(m_path); }
    // An empty text returns the choice to the default lookup; the test on the planted folder uses
    // the same call to get there.
    ~FamilyFolder() { family::setRegistryFolder(QString()); }
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Another family program: this test program started again in helper mode.
class FamilyProgram {
public:
    // Starts the helper and returns at once. The settings travel as environment variables, which
    // DISABLED_Run reads back. A test must call waitFor with a "ready" marker before it may count
    // on the registration.
    FamilyProgram(const QString &folder, const QString &title, bool minimised)
    {
        // Extends a copy of the present environment, so the child keeps what it needs to run, such
        // as the display settings, while this process's own environment stays unchanged.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FACT_FAMILY_FOLDER"), folder);
        env.insert(QStringLiteral("FACT_FAMILY_TITLE"), title);
        env.insert(QStringLiteral("FACT_FAMILY_MINIMISED"), minimised ? QStringLiteral("1") : QStringLiteral("0"));
        m_proc.setProcessEnvironment(env);
        // DISABLED_ in the test's name keeps it out of ordinary runs, so the first option is
        // needed to allow it and the filter to run nothing else.
        m_proc.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=FamilyHelper.DISABLED_Run")});
    }
    ~FamilyProgram()
    {
        // Ends a helper that is still waiting to be asked, so that it does not live on into the
        // next test or the next round of a loop.
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    // Gathers output until the marker appears, the time is up or the helper ends. What was read
    // stays in m_out, so a marker that arrived together with an earlier one is still found. The
    // test framework's own output is in there too, hence contains and not a comparison.
    bool waitFor(const QByteArray &marker, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_out.contains(marker) && t.elapsed() < ms) {
            m_proc.waitForReadyRead(100);
            m_out += m_proc.readAllStandardOutput();
            // A helper that has ended writes nothing more. Its last output is collected and the
            // loop stops, instead of waiting out the full time.
            if (m_proc.state() == QProcess::NotRunning) {
                m_out += m_proc.readAllStandardOutput();
                break;
            }
        }
        return m_out.contains(marker);
    }
    // SIGKILL gives the helper no chance to clean up, so it ends without withdrawing its
    // registration. Waiting for the end makes sure the process is gone before the test looks at
    // the registrations.
    void kill()
    {
        ::kill(pid_t(m_proc.processId()), SIGKILL);
        m_proc.waitForFinished(5000);
    }

private:
    QProcess m_proc;
    QByteArray m_out;
};

} // namespace

// Helper mode: registers under the given title, waits to be asked to come
// forward, then says whether its window was restored.
TEST(FamilyHelper, DISABLED_Run)
{
    const QString folder = qEnvironmentVariable("FACT_FAMILY_FOLDER");
    // Without the variable nobody started this as a helper. Running all disabled tests by hand
    // then skips it instead of registering in the real folder.
    if (folder.isEmpty())
        GTEST_SKIP();
    family::setRegistryFolder(folder);
    QWidget window;
    window.setWindowTitle(qEnvironmentVariable("FACT_FAMILY_TITLE"));
    if (qEnvironmentVariable("FACT_FAMILY_MINIMISED") == QLatin1String("1"))
        window.showMinimized();
    else
        window.show();
    family::Registration reg(qEnvironmentVariable("FACT_FAMILY_TITLE"));
    reg.setWindow(&window);
    bool asked = false;
    QObject::connect(&reg, &family::Registration::activateRequested, [&] { asked = true; });
    // Lets the window reach its shown or minimised state before that state is reported.
    QApplication::processEvents();
    // Printed after the registration was made, so a parent that has read "ready-" can look for the
    // title straight away.
    std::printf(window.isMinimized() ? "ready-minimised\n" : "ready-normal\n");
    // Output to a pipe is buffered. Without the flush the parent would wait for a line that is
    // still held in this process.
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    // qWait runs the event loop, without which the request could not reach the lambda. After 30
    // seconds the helper gives up and prints "never", so it does not stay behind when its parent
    // is gone.
    while (!asked && t.elapsed() < 30000)
        QTest::qWait(20);
    // Reads the window's state after the request, so "activated-normal" after "ready-minimised"
    // means that the window was restored.
    std::printf(asked ? (window.isMinimized() ? "activated-minimised\n" : "activated-normal\n") : "never\n");
    std::fflush(stdout);
}

// Without a usable runtime folder the registrations go to the temporary
// folder. A "zarn-family" there that another can write in (or that belongs
// to another) is not used, so a registration planted in it never ends this
// program's start; ours go to a folder of this user's alone.
TEST(FamilyRegistry, AFolderPlantedInTheTemporaryFolderIsNotUsed)
{
    // The values alone cannot tell an unset variable from an empty one, so whether each was set is
    // kept separately for putting them back.
    const QByteArray oudTmp = qgetenv("TMPDIR"), oudRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR"), hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const struct {
        const char *wat;
        mode_t mode;
        bool vanAnder; // owned by another user (only where the test may give it away)
    } gevallen[] = {{"writable by all", 0777, false}, {"writable by the group", 0770, false},
                    {"of another user", 0755, true}};
    for (const auto &g : gevallen) {
        const QString tmp = testenv::freshDir(QStringLiteral("tmp"));
        // Qt's own fallback for the runtime folder is unusable: a file there.
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QFile bezet(QDir(tmp).filePath(QStringLiteral("runtime-") + user));
        ASSERT_TRUE(bezet.open(QIODevice::WriteOnly));
        bezet.close();
        const QString geplant = QDir(tmp).filePath(QStringLiteral("zarn-family"));
        ASSERT_TRUE(QDir().mkdir(geplant));
        // The mode given to a new folder is narrowed by the umask. A separate chmod gives exactly
        // the bits of this case.
        ASSERT_EQ(::chmod(QFile::encodeName(geplant).constData(), g.mode), 0);
        // Leaves the round before any variable has been changed or a helper started, so there is
        // nothing to undo.
        if (g.vanAnder && ::chown(QFile::encodeName(geplant).constData(), 65534, 65534) != 0)
            continue; // not root: nothing can be given away
        // From here Qt finds no usable runtime folder: the variable is gone, and its fallback name
        // below this temporary folder is taken by a plain file.
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qunsetenv("XDG_RUNTIME_DIR");
        // A live program with a title that would normally end this one's start. Since it registers
        // in the planted folder, a start that goes on shows that this folder was not read.
        FamilyProgram ander(geplant, QStringLiteral("ZARN Boekhouding"), false);
        ASSERT_TRUE(ander.waitFor("ready-")) << g.wat;

        // Drops any folder set earlier, so that the default lookup runs with the changed
        // environment.
        family::setRegistryFolder(QString());
        EXPECT_TRUE(ControleerFamilieProgramma()) << g.wat;
        EXPECT_TRUE(family::runningTitles().isEmpty()) << g.wat;
        const QString map = family::registryFolder();
        EXPECT_NE(map, geplant) << g.wat;
        // Still below the temporary folder, but under a different name than the planted one.
        EXPECT_TRUE(map.startsWith(tmp)) << map.toStdString();
        struct stat st;
        // lstat does not follow a link, so a link in this place would be judged by its own owner
        // and mode and not by those of its target.
        ASSERT_EQ(::lstat(QFile::encodeName(map).constData(), &st), 0) << g.wat;
        EXPECT_EQ(st.st_uid, ::geteuid()) << g.wat;
        // The mask keeps the permission bits and drops the file type. 0700 leaves the folder to
        // its owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << g.wat;
        {
            // Ours are found there by the next program.
            family::Registration wij(QStringLiteral("ZARN Kassa"));
            EXPECT_TRUE(wij.isRegistered());
            // Exactly one title: the helper is still running in the planted folder at this moment
            // and must not show up beside ours.
            EXPECT_EQ(family::runningTitles(), QStringList{QStringLiteral("ZARN Kassa")}) << g.wat;
        }
        ander.kill();
        if (hadTmp)
            qputenv("TMPDIR", oudTmp);
        else
            qunsetenv("TMPDIR");
        // When it was not set before, the qunsetenv above has already left it as it was.
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", oudRuntime);
    }
}

TEST(StartupChecks, EngineVersion)
{
    // The comparison must be made on numbers: as text "3045001" would come before "500" and fail.
    // 500 itself passes, and a text that is no number fails like a version that is too low.
    const struct {
        QString version;
        bool passes;
    } cases[] = {
        {QStringLiteral("499"), false},
        {QStringLiteral("500"), true},
        {QStringLiteral("3045001"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("vijfhonderd"), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        testenv::script().clear();
        SCOPED_TRACE(c.version.toStdString());
        EXPECT_EQ(ControleerBDEVersie(c.version), c.passes);
        // The refused version stands in the message as it was given, even when it is no number, as
        // in "vijfhonderd".
        expectPlainMessageUnless(c.passes, kVersieMelding + c.version);
    }
}

TEST(StartupChecks, OurEngineIsRecentEnough)
{
    // Ties the limit to what the program reports for itself: if BDEVersie fell below 500, no start
    // could pass the first check.
    EXPECT_TRUE(ControleerBDEVersie(BDEVersie()));
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST(StartupChecks, ScreenWidth)
{
    // The width alone decides: 799x1200 fails in spite of its height, while 800x480 passes. 800 is
    // the first width accepted.
    const struct {
        QSize screen;
        bool passes;
    } cases[] = {
        {QSize(799, 600), false},
        {QSize(640, 480), false},
        {QSize(799, 1200), false},
        {QSize(800, 600), true},
        {QSize(800, 480), true},
        {QSize(1920, 1080), true},
    };
    for (const auto &c : cases) {
        testenv::script().clear();
        SCOPED_TRACE(c.screen.width());
        EXPECT_EQ(ControleerSchermResolutie(c.screen), c.passes);
        // The message shows both measures, so a screen of 640 by 480 reads "640x480", although the
        // width is what was refused.
        expectPlainMessageUnless(c.passes,
                                 QStringLiteral("Schermresolutie is: %1x%2\rSchermresolutie moet minstens 800x600 zijn.\r"
                                                "De facturerings-module kan niet opgestart worden")
                                     .arg(c.screen.width())
                                     .arg(c.screen.height()));
    }
}

TEST(StartupChecks, ProgramRootFromTheTemplateAliasPath)
{
    // The root is the folder two levels above the template. Letter case, doubled slashes, "."
    // parts, a trailing slash and backslashes make no difference: "/srv/zarn//DATA/DEFAULT//"
    // gives "/srv/zarn", and "C:\Zarn\Data\Default\" gives "C:/Zarn" with forward slashes.
    const struct {
        QString aliasPath;
        QString root;
    } cases[] = {
        {QStringLiteral("/srv/zarn/Data/Default"), QStringLiteral("/srv/zarn")},
        {QStringLiteral("/srv/zarn/Data/Default/"), QStringLiteral("/srv/zarn")},
        {QStringLiteral("/srv/zarn/data/default"), QStringLiteral("/srv/zarn")},
        {QStringLiteral("/srv/zarn//DATA/DEFAULT//"), QStringLiteral("/srv/zarn")},
        {QStringLiteral("/srv/zarn/./Data/Default"), QStringLiteral("/srv/zarn")},
        {QStringLiteral("C:\\Zarn\\Data\\Default\\"), QStringLiteral("C:/Zarn")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::programRootOfTemplate(c.aliasPath), c.root) << c.aliasPath.toStdString();
}

TEST(FamilyProgram, NoneRunningLetsStartUpGoOn)
{
    FamilyFolder folder;
    EXPECT_EQ(ZoekZarnVenster(), QString());
    EXPECT_TRUE(ControleerFamilieProgramma());
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST(FamilyProgram, OnlyTitlesBeginningWithCapitalZarnCount)
{
    FamilyFolder folder;
    // Three titles that must not count: the right word in small letters, a title without it, and
    // one that has it further on. They are registered from this same process, which the lookup
    // does not leave out.
    family::Registration lower(QStringLiteral("zarn boekhouding"));
    family::Registration other(QStringLiteral("Facturering"));
    family::Registration inside(QStringLiteral("Mijn ZARN"));
    ASSERT_TRUE(lower.isRegistered());
    EXPECT_EQ(ZoekZarnVenster(), QString());
    EXPECT_TRUE(ControleerFamilieProgramma());

    QSignalSpy asked(&lower, &family::Registration::activateRequested);
    family::Registration zarn(QStringLiteral("ZARN Kassa"));
    EXPECT_EQ(ZoekZarnVenster(), QStringLiteral("ZARN Kassa"));
    QSignalSpy zarnAsked(&zarn, &family::Registration::activateRequested);
    // False means that this start must stop. The call only sends the request; it arrives later
    // through the event loop, which is why the spy has to wait.
    EXPECT_FALSE(ControleerFamilieProgramma());
    EXPECT_TRUE(zarnAsked.wait(5000));
    // Checked after the wait, so a request sent to the wrong program has had time to arrive as
    // well.
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST(FamilyProgram, ARunningProgramIsRestoredAndThisOneEndsSilently)
{
    FamilyFolder folder;
    // The helper belongs to the loop body and is killed at the end of each round. The second round
    // therefore finds one running program, although both use the same title.
    for (bool minimised : {true, false}) {
        FamilyProgram other(folder.path(), QStringLiteral("ZARN Boekhouding"), minimised);
        ASSERT_TRUE(other.waitFor(minimised ? "ready-minimised" : "ready-normal"));
        EXPECT_EQ(ZoekZarnVenster(), QStringLiteral("ZARN Boekhouding"));
        EXPECT_FALSE(ControleerFamilieProgramma());
        // Both rounds must end with a normal window: a minimised one is restored, and a normal one
        // is not disturbed.
        EXPECT_TRUE(other.waitFor("activated-normal")) << "minimised: " << minimised;
        EXPECT_TRUE(testenv::script().shown().isEmpty());
    }
}

TEST(FamilyProgram, AKilledProgramDoesNotCount)
{
    FamilyFolder folder;
    FamilyProgram other(folder.path(), QStringLiteral("ZARN Boekhouding"), false);
    ASSERT_TRUE(other.waitFor("ready"));
    // Shows that the program did count while it ran. Without this the empty result after the kill
    // would prove nothing.
    EXPECT_EQ(family::runningTitles(), QStringList{QStringLiteral("ZARN Boekhouding")});
    other.kill();
    EXPECT_EQ(ZoekZarnVenster(), QString());
    EXPECT_TRUE(ControleerFamilieProgramma());
    // Looking for running programs also clears away what the killed one left behind, so old
    // registrations do not pile up.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

namespace {

const QString kEngineKey = QStringLiteral("\\Software\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT");
const QString kLocalShareWarning =
    QStringLiteral("Database configuratie is niet goed ingesteld.\rUw systeem moet opnieuw worden opgestart.");
const QString kDatabaseMessage = QStringLiteral("De database kan niet worden geopend. Controleer uw instellingen.");

// How the engine's settings key stands before start-up.
enum class Share { NoKey, NoValue, Value };

// The default values describe a machine on which the start succeeds, so a test names just what
// differs. The case table fills the fields by position, so their order must not change without
// changing the table.
struct Machine {
    QString version = QStringLiteral("500");
    Share share = Share::NoKey;
    QString shareValue;
    QSize screen = QSize(1024, 768);
    bool aliases = true;
};

// Replaces the two answers that depend on the real machine. The other steps of start() run as they
// are, with the engine's settings and the aliases prepared by StartFixture.
class TestStart : public TQelFact {
public:
    explicit TestStart(const Machine &m) : m_machine(m) {}

protected:
    QString engineVersion() override { return m_machine.version; }
    QSize screenSize() override { return m_machine.screen; }

private:
    Machine m_machine;
};

// Surroundings for one start: its own settings, program root and family folder. Tests declare it
// before their TestStart, so the start object is destroyed first and the fixture clears up after
// it.
struct StartFixture {
    QString configFolder = testenv::freshDir(QStringLiteral("config"));
    QString root = testenv::freshDir(QStringLiteral("root"));
    FamilyFolder family;

    // Must come before the first use of the settings, or prepare() would write to the user's own
    // configuration.
    StartFixture() { settings::setConfigFolder(configFolder); }
    ~StartFixture()
    {
        settings::setConfigFolder(QString());
        // Frees a module that a test left in the global; deleting null does nothing. Clearing the
        // pointer keeps the next test from meeting a freed module.
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
    }

    void prepare(const Machine &m)
    {
        settings::Registry reg(settings::Hive::LocalMachine);
        // Begins by removing the key, so one fixture can serve many cases in a row. NoKey stops
        // here, NoValue makes the empty key, and Value also writes the text.
        reg.deleteKey(kEngineKey);
        if (m.share != Share::NoKey) {
            ASSERT_TRUE(reg.openKey(kEngineKey, true));
            if (m.share == Share::Value)
                reg.writeString(QStringLiteral("LOCAL SHARE"), m.shareValue);
        }
    }
    // Gives the function that start() runs as its FirstStart. The root is copied into it, so the
    // function does not depend on the fixture staying alive.
    std::function<void()> firstStart(bool withAliases) const
    {
        const QString r = root;
        return [r, withAliases] {
            db::IniAliasConfig aliases;
            if (!withAliases) {
                // Removes the aliases instead of merely not setting them, since an earlier start
                // in the same test may have left them there.
                aliases.remove(QStringLiteral("ZarnDatabase"));
                aliases.remove(QStringLiteral("ZarnBedrijven"));
                return;
            }
            QDir().mkpath(r + QStringLiteral("/Data/Default"));
            aliases.setPath(QStringLiteral("ZarnDatabase"), r + QStringLiteral("/Data/Default"));
            aliases.setPath(QStringLiteral("ZarnBedrijven"), r + QStringLiteral("/Data"));
        };
    }
    QString localShare() const
    {
        settings::Registry reg(settings::Hive::LocalMachine);
        // Opened without creating it: looking at the value must not turn "<no key>" into an empty
        // key.
        if (!reg.openKey(kEngineKey, false))
            return QStringLiteral("<no key>");
        return reg.valueExists(QStringLiteral("LOCAL SHARE")) ? reg.readString(QStringLiteral("LOCAL SHARE"))
                                                              : QStringLiteral("<no value>");
    }
};

} // namespace

TEST(StartUp, ChecksInTheirOrderWithTheirMessages)
{
    const QString screenMessage = QStringLiteral(
        "Schermresolutie is: 799x1024\rSchermresolutie moet minstens 800x600 zijn.\r"
        "De facturerings-module kan niet opgestart worden");
    // Several cases have more than one thing wrong, and the single message tells which check comes
    // first. The old engine also has FALSE and a narrow screen, yet only the version is reported
    // and FALSE stays. The share comes before the screen, and so does the database: without
    // aliases a width of 799 goes unmentioned.
    const struct Case {
        const char *what;
        Machine machine;
        bool starts;
        QStringList messages;
        QString shareAfter;
    } cases[] = {
        {"everything fine", {}, true, {}, QStringLiteral("<no key>")},
        {"old engine", {QStringLiteral("499"), Share::Value, QStringLiteral("FALSE"), QSize(640, 480), true}, false,
         {kVersieMelding + QStringLiteral("499")}, QStringLiteral("FALSE")},
        {"share true in lower case", {QStringLiteral("500"), Share::Value, QStringLiteral("true"), QSize(800, 600), true},
         true, {}, QStringLiteral("true")},
        {"share FALSE", {QStringLiteral("500"), Share::Value, QStringLiteral("FALSE"), QSize(799, 1024), true}, false,
         {kLocalShareWarning}, QStringLiteral("TRUE")},
        {"share key without the value", {QStringLiteral("500"), Share::NoValue, QString(), QSize(800, 600), true}, false,
         {kLocalShareWarning}, QStringLiteral("TRUE")},
        {"narrow screen", {QStringLiteral("500"), Share::Value, QStringLiteral("TRUE"), QSize(799, 1024), true}, false,
         {screenMessage}, QStringLiteral("TRUE")},
        {"no database", {QStringLiteral("500"), Share::NoKey, QString(), QSize(799, 1024), false}, false,
         {kDatabaseMessage}, QStringLiteral("<no key>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StartFixture fx;
        fx.prepare(c.machine);
        testenv::script().clear();
        // Any number other than 0 will do; it makes the 0 expected below proof that start() did
        // the resetting.
        HuidigBedrijfsNummer = 7;
        {
            // Lives in an inner block, so that its destruction comes before the last check, which
            // expects the module to be gone.
            TestStart start(c.machine);
            start.FirstStart = fx.firstStart(c.machine.aliases);
            EXPECT_EQ(start.start(nullptr), c.starts);
            EXPECT_EQ(testenv::script().texts(), c.messages);
            EXPECT_EQ(fx.localShare(), c.shareAfter);
            // A refused start leaves neither window nor module behind, whichever check refused it.
            EXPECT_EQ(start.mainWindow() != nullptr, c.starts);
            EXPECT_EQ(HoofdDataModule != nullptr, c.starts);
            // The case with the old engine is left out: the number is checked where the start got
            // past the version.
            if (c.machine.version == QLatin1String("500")) {
                EXPECT_EQ(HuidigBedrijfsNummer, 0);
            }
            if (c.starts) {
                // The root is not handed over anywhere: it is worked out from the alias path
                // <root>/Data/Default.
                EXPECT_EQ(start.programmaMap(), QDir::cleanPath(fx.root));
                EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Facturering"));
                EXPECT_TRUE(HoofdDataModule->ZarnDatabase->connected());
                // Goes further than creating the module, which leaves this database closed: after
                // a full start it is open as well, while the datasets still are not.
                EXPECT_TRUE(HoofdDataModule->ZarnBedrijfDatabase->connected());
                for (db::Dataset *ds : HoofdDataModule->findChildren<db::Dataset *>())
                    EXPECT_FALSE(ds->active()) << ds->objectName().toStdString();
            }
        }
        EXPECT_EQ(HoofdDataModule, nullptr);
    }
}

TEST(StartUp, WarningsAndIconsOfTheEndingChecks)
{
    StartFixture fx;
    Machine m;
    // FALSE makes start() write TRUE and stop with a warning, so this first start ends before
    // there is a window.
    m.share = Share::Value;
    m.shareValue = QStringLiteral("FALSE");
    fx.prepare(m);
    TestStart start(m);
    start.FirstStart = fx.firstStart(true);
    EXPECT_FALSE(start.start(nullptr));
    ASSERT_EQ(testenv::script().shown().size(), 1);
    // These two messages carry a warning icon, unlike those about the version and the screen
    // width, which have none.
    EXPECT_EQ(testenv::script().shown().first().icon, dlg::Icon::Warning);
    EXPECT_EQ(testenv::script().shown().first().buttons, QList<int>{dlg::IDOK});

    testenv::script().clear();
    // Not prepared again: the first start has already set the share to TRUE. The second one
    // therefore gets past that check and stops at the missing aliases.
    Machine noDb;
    TestStart second(noDb);
    second.FirstStart = fx.firstStart(false);
    EXPECT_FALSE(second.start(nullptr));
    ASSERT_EQ(testenv::script().shown().size(), 1);
    EXPECT_EQ(testenv::script().shown().first().text, kDatabaseMessage);
    EXPECT_EQ(testenv::script().shown().first().icon, dlg::Icon::Warning);
}

// Aliases that name a server that does not answer: the start says so,
// naming the alias and the server, and stops; a first start there makes
// nothing anywhere.
TEST(StartUp, AServerThatDoesNotAnswerIsNamed)
{
    StartFixture fx;
    Machine m;
    fx.prepare(m);
    // A host that begins with a slash is taken as a folder holding the server's socket. This one
    // is new and empty, so the connection fails without using the network.
    const QString socket = testenv::freshDir(QStringLiteral("geenserver"));
    // The last part is not created here, so its absence at the end shows that the first start made
    // nothing.
    const QString root = testenv::freshDir(QStringLiteral("serverwortel")) + QStringLiteral("/facturering");
    testenv::script().clear();
    TestStart start(m);
    start.FirstStart = [&] {
        db::IniAliasConfig aliases;
        aliases.setPath(QStringLiteral("ZarnDatabase"),
                        QStringLiteral("postgresql:host=%1 user=kantoor dbname=facturering").arg(socket));
        core::prepareProgramRoot(aliases, core::TableCatalog(), root);
    };
    EXPECT_FALSE(start.start(nullptr));
    // The usual message comes first, followed after the line break by the alias and the host as
    // they stand in the configuration.
    EXPECT_EQ(testenv::script().texts(),
              QStringList{kDatabaseMessage + QStringLiteral("\rDatabase ZarnDatabase: de server %1 is niet bereikbaar.").arg(socket)});
    EXPECT_EQ(HoofdDataModule, nullptr);
    // The test set ZarnDatabase alone. A second alias would mean that preparing the root had gone
    // on after the server failed to answer.
    EXPECT_FALSE(db::IniAliasConfig().contains(QStringLiteral("ZarnBedrijven")));
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST(StartUp, ARunningFamilyProgramEndsThisOneBeforeAnythingIsCreated)
{
    StartFixture fx;
    Machine m;
    fx.prepare(m);
    family::Registration other(QStringLiteral("ZARN Boekhouding"));
    QSignalSpy asked(&other, &family::Registration::activateRequested);
    TestStart start(m);
    bool firstStartRan = false;
    // Records whether the first start was reached. The family check has to come before it, so that
    // a second program makes no folders or aliases.
    start.FirstStart = [&] { firstStartRan = true; };
    EXPECT_FALSE(start.start(nullptr));
    EXPECT_TRUE(asked.wait(5000));
    EXPECT_TRUE(testenv::script().shown().isEmpty());
    EXPECT_FALSE(firstStartRan);
    EXPECT_EQ(HoofdDataModule, nullptr);
}

TEST(StartUp, TheStartedProgramIsSeenByTheFamilyUnderItsTitle)
{
    StartFixture fx;
    Machine m;
    fx.prepare(m);
    TestStart start(m);
    start.FirstStart = fx.firstStart(true);
    ASSERT_TRUE(start.start(nullptr));
    // The main window's program is registered under its full title. "Facturering" does not begin
    // with "ZARN", so it is listed as running but is not what ZoekZarnVenster looks for.
    EXPECT_EQ(family::runningTitles(), QStringList{QStringLiteral("Facturering")});
    auto *main = qobject_cast<THoofdForm *>(start.mainWindow());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(HoofdForm, main);
    EXPECT_EQ(main->ProgrammaMap, fx.root);
    // start() prepares the window but leaves it hidden.
    EXPECT_FALSE(main->isVisible());
}

TEST(StartUp, ClosingTheMainWindowEndsTheLoopAndFreesEverything)
{
    StartFixture fx;
    Machine m;
    fx.prepare(m);
    TestStart start(m);
    start.FirstStart = fx.firstStart(true);
    ASSERT_TRUE(start.start(nullptr));
    // These pointers turn null when the objects are destroyed, so the checks after exec() do not
    // touch freed memory.
    QPointer<QWidget> main = start.mainWindow();
    QPointer<THoofddatamodule> module = HoofdDataModule;
    // The delay lets exec() get its loop running first. With the window as context, the timer is
    // dropped if the window is gone before it fires.
    QTimer::singleShot(200, main, [main] { main->close(); });
    EXPECT_EQ(start.exec(), 0);
    EXPECT_TRUE(main.isNull());
    // The module is freed by the time exec() returns, while the start object itself still exists;
    // its destructor is not what does it here.
    EXPECT_TRUE(module.isNull());
    EXPECT_EQ(HoofdForm, nullptr);
    EXPECT_EQ(HoofdDataModule, nullptr);
    EXPECT_TRUE(family::runningTitles().isEmpty());
}

TEST(StartUp, LocalShareIsForcedToTheAskedText)
{
    StartFixture fx;
    // The result tells whether something was written. Letter case is ignored: "True" counts as
    // TRUE and stays as it is spelled. A missing or empty value is filled in, but a missing key is
    // left missing and reported as no change.
    const struct {
        Share share;
        QString before;
        bool aan;
        bool changed;
        QString after;
    } cases[] = {
        {Share::NoKey, QString(), true, false, QStringLiteral("<no key>")},
        {Share::NoValue, QString(), true, true, QStringLiteral("TRUE")},
        {Share::Value, QStringLiteral("TRUE"), true, false, QStringLiteral("TRUE")},
        {Share::Value, QStringLiteral("True"), true, false, QStringLiteral("True")},
        {Share::Value, QStringLiteral("FALSE"), true, true, QStringLiteral("TRUE")},
        {Share::Value, QString(), true, true, QStringLiteral("TRUE")},
        {Share::Value, QStringLiteral("TRUE"), false, true, QStringLiteral("FALSE")},
        {Share::Value, QStringLiteral("false"), false, false, QStringLiteral("false")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before.toStdString() + (c.aan ? " aan" : " uit"));
        Machine m;
        m.share = c.share;
        m.shareValue = c.before;
        fx.prepare(m);
        EXPECT_EQ(ControleerLocalShare(c.aan), c.changed);
        // Compared exactly, so a value that was already right must also have kept its own
        // spelling.
        EXPECT_EQ(fx.localShare(), c.after);
    }
    // The check changes the setting in silence; the warning about it comes from start().
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}
