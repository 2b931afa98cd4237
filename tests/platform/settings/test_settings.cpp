/*
 * Checks the registry and ini stores from inside one process and against other processes that use
 * the same files. A separate writer program, told by its first argument what to do, plays the
 * other side: it writes values, holds a lock or reads as a program does at its start. Registry
 * tests work in a fresh config folder set for the whole process, ini tests on files in a fresh
 * folder of their own. Results are checked through the reading calls and, in several ini tests,
 * byte by byte on disk, so a changed layout fails as well as a lost value.
 */
#include "platform/settings/settings.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace settings;

namespace {

// Gives an empty array for a file that cannot be opened, the same as for an empty file, so a
// comparison with expected bytes fails on both.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what was there. The file closes on return, so another program started next reads the
// full bytes. ASSERT needs a function returning void, which is why there is no result to check.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The second writer program (settings_writer.cpp).
QString writerProgram() { return testenv::binaryDir() + "/tests/platform/settings/settings_writer"; }

// Runs two writers at once; both must end well.
void runTwoWriters(const QStringList &first, const QStringList &second)
{
    // Both are started before either is waited for, so that their writes can overlap.
    QProcess a, b;
    a.start(writerProgram(), first);
    b.start(writerProgram(), second);
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
}

// Every test gets a registry of its own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { setConfigFolder(testenv::freshDir("registry")); }
    // An empty folder name brings back the default location, which the test of configFolder()
    // below expects.
    void TearDown() override { setConfigFolder(QString()); }
};

const QString Zarn = QStringLiteral("Software\\velquist\\zarn5");
// The leading backslash makes the path start at the hive's root instead of the open key.
const QString Init = QStringLiteral("\\Software\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT");

} // namespace

TEST(RegistryLocation, LiesUnderTheXdgConfigFolder)
{
    EXPECT_EQ(configFolder(), QDir(testenv::home()).filePath("config/facturering"));
}

TEST_F(RegistryTest, SectionsAndNamesMatchWithoutRegardToCase)
{
    RegIniFile window(Zarn);
    ASSERT_TRUE(window.writeString("Printer", "FactuurPrinter", "HP LaserJet"));
    ASSERT_TRUE(window.writeInteger("Printer", "FactuurPrinterBak", 7));

    // A second object on the same key in another spelling, so what is read here was stored by the
    // first and not remembered by this one.
    RegIniFile report("software\\VELQUIST\\Zarn5");
    EXPECT_EQ(report.readString("printer", "factuurprinter", "Standaard printer"), "HP LaserJet");
    EXPECT_EQ(report.readInteger("PRINTER", "FactuurPrinterBAK", 0), 7);
    EXPECT_TRUE(report.sectionExists("pRiNtEr"));
    EXPECT_TRUE(report.valueExists("printer", "FACTUURPRINTER"));

    // Writing in another case changes the same value and keeps the first spelling.
    ASSERT_TRUE(report.writeString("printer", "factuurprinter", "Kyocera"));
    EXPECT_EQ(window.readString("Printer", "FactuurPrinter", ""), "Kyocera");
    EXPECT_EQ(window.sections(), QStringList{"Printer"});
    EXPECT_EQ(window.valueNames("printer"), (QStringList{"FactuurPrinter", "FactuurPrinterBak"}));
}

TEST_F(RegistryTest, AbsentAndMalformedValuesGiveTheDefault)
{
    RegIniFile r(Zarn);
    EXPECT_EQ(r.readString("Printer", "AfleverbonPrinter", "Standaard printer"), "Standaard printer");
    EXPECT_EQ(r.readInteger("Printer", "AfleverbonPrinterBak", 0), 0);
    EXPECT_FALSE(r.sectionExists("Printer"));
    EXPECT_FALSE(r.valueExists("Printer", "AfleverbonPrinter"));
    EXPECT_FALSE(QFile::exists(QDir(configFolder()).filePath("registry-current-user.json")))
        << "reading creates nothing";

    ASSERT_TRUE(r.writeString("Printer", "AfleverbonPrinterBak", "twee"));
    EXPECT_EQ(r.readInteger("Printer", "AfleverbonPrinterBak", 3), 3);
    EXPECT_TRUE(r.readBool("Printer", "Onbekend", true));
    ASSERT_TRUE(r.writeBool("Printer", "Vlag", false));
    // The default is the opposite of the stored value, so the answer shows which of the two was
    // used.
    EXPECT_FALSE(r.readBool("Printer", "Vlag", true));
    ASSERT_TRUE(r.writeString("Printer", "Leeg", ""));
    EXPECT_TRUE(r.valueExists("Printer", "Leeg"));
    // A stored empty text counts as present, so the default must not take its place.
    EXPECT_EQ(r.readString("Printer", "Leeg", "standaard"), "");
}

TEST_F(RegistryTest, EraseSectionRemovesItsValues)
{
    RegIniFile r(Zarn);
    ASSERT_TRUE(r.writeString("Printer", "FactuurPrinter", "HP"));
    ASSERT_TRUE(r.writeString("Anders", "X", "1"));
    ASSERT_TRUE(r.eraseSection("PRINTER"));
    EXPECT_FALSE(r.sectionExists("Printer"));
    EXPECT_EQ(r.readString("Printer", "FactuurPrinter", "weg"), "weg");
    EXPECT_EQ(r.readString("Anders", "X", ""), "1");
    ASSERT_TRUE(r.deleteValue("anders", "x"));
    EXPECT_FALSE(r.valueExists("Anders", "X"));
}

TEST_F(RegistryTest, PlainKeysOfTheLocalMachine)
{
    Registry lm(Hive::LocalMachine);
    EXPECT_FALSE(lm.keyExists(Init));
    EXPECT_FALSE(lm.openKey(Init, false));
    EXPECT_FALSE(lm.keyExists(Init)) << "opening without create makes nothing";

    ASSERT_TRUE(lm.openKey(Init, true));
    ASSERT_TRUE(lm.writeString("LOCAL SHARE", "FALSE"));
    lm.closeKey();

    Registry again(Hive::LocalMachine);
    EXPECT_TRUE(again.keyExists("\\software\\borland\\database engine\\settings\\system\\init"));
    // The test created just the full path, yet the keys on the way to it exist too.
    EXPECT_TRUE(again.keyExists("\\Software\\Borland"));
    ASSERT_TRUE(again.openKey("\\SOFTWARE\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT", false));
    // Opened as SOFTWARE but reported in the spelling it was created with, and without the leading
    // backslash.
    EXPECT_EQ(again.currentPath(), "Software\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT");
    EXPECT_TRUE(again.valueExists("Local Share"));
    EXPECT_EQ(again.readString("local share"), "FALSE");
    EXPECT_FALSE(again.valueExists("LANGDRIVER"));
    EXPECT_EQ(again.readString("LANGDRIVER"), "");

    // The two sides are apart.
    Registry cu(Hive::CurrentUser);
    EXPECT_FALSE(cu.keyExists(Init));
}

TEST_F(RegistryTest, RelativeKeysAndKeyLists)
{
    Registry r;
    ASSERT_TRUE(r.openKey("Software", true));
    ASSERT_TRUE(r.openKey("velquist\\zarn5", true));
    EXPECT_EQ(r.currentPath(), Zarn);
    ASSERT_TRUE(r.createKey("Printer"));
    ASSERT_TRUE(r.createKey("Zoeken"));
    // createKey() makes a key below the open one without opening it, so Printer and Zoeken stand
    // side by side.
    EXPECT_EQ(r.keyNames(), (QStringList{"Printer", "Zoeken"}));
    ASSERT_TRUE(r.deleteKey("zoeken"));
    EXPECT_EQ(r.keyNames(), QStringList{"Printer"});
    EXPECT_TRUE(r.keyExists("\\Software\\velquist\\zarn5\\printer"));
    r.closeKey();
    EXPECT_FALSE(r.writeString("x", "y")) << "no key open";
    EXPECT_EQ(r.readInteger("x"), 0);
}

TEST_F(RegistryTest, ChangesByAnotherProgramAreSeenAndKept)
{
    RegIniFile mine(Zarn);
    ASSERT_TRUE(mine.writeString("Printer", "FactuurPrinter", "HP"));
    // Read once before the other program writes, so a copy kept by this object would be out of
    // date below.
    EXPECT_EQ(mine.readString("Printer", "FactuurPrinter", ""), "HP");

    // Writes Ander0 to Ander2 with the values 0 to 2.
    ASSERT_EQ(QProcess::execute(writerProgram(), {"reg", configFolder(), "Printer", "Ander", "3"}), 0);
    EXPECT_EQ(mine.readInteger("printer", "ander2", -1), 2) << "read again after the other wrote";

    // The write has to start from the file as it is now; saving an older copy would drop the Ander
    // values.
    ASSERT_TRUE(mine.writeString("Printer", "BestelbonPrinter", "Epson"));
    EXPECT_EQ(mine.readInteger("Printer", "Ander0", -1), 0) << "our write kept the other's values";
    EXPECT_EQ(mine.readString("Printer", "FactuurPrinter", ""), "HP");
}

TEST_F(RegistryTest, TwoProgramsWritingAtOnceLoseNothing)
{
    ASSERT_NO_FATAL_FAILURE(runTwoWriters({"reg", configFolder(), "Printer", "A", "25"},
                                          {"reg", configFolder(), "Printer", "B", "25"}));
    RegIniFile r(Zarn);
    // The default of -1 is not among the written values, so a lost key cannot pass for one.
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(r.readInteger("Printer", QString("A%1").arg(i), -1), i);
        EXPECT_EQ(r.readInteger("Printer", QString("B%1").arg(i), -1), i);
    }
}

TEST_F(RegistryTest, ADamagedFileIsKeptAside)
{
    QDir().mkpath(configFolder());
    const QString file = QDir(configFolder()).filePath("registry-current-user.json");
    writeFile(file, "{ dit is geen json");
    RegIniFile r(Zarn);
    EXPECT_EQ(r.readString("Printer", "FactuurPrinter", "standaard"), "standaard");
    ASSERT_TRUE(r.writeString("Printer", "FactuurPrinter", "HP"));
    EXPECT_EQ(r.readString("Printer", "FactuurPrinter", ""), "HP");
    // The end of the name is left open; what counts is that there is one such file with the bytes
    // unchanged.
    const QStringList kept = QDir(configFolder()).entryList({"registry-current-user.json.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(QDir(configFolder()).filePath(kept.first())), "{ dit is geen json");
}

TEST_F(RegistryTest, AFileOfTheWrongShapeIsKeptAsideToo)
{
    // These parse as JSON but break the expected shape one way each: the outermost value, the type
    // of "keys", its name, the type of a key, of a value, or of an entry.
    const QByteArray cases[] = {
        "[1, 2, 3]",
        "{\"keys\": 5}",
        "{\"sleutels\": []}",
        "{\"keys\": [{\"key\": 1, \"values\": []}]}",
        "{\"keys\": [{\"key\": \"Software\", \"values\": [{\"name\": \"a\", \"value\": 3}]}]}",
        "{\"keys\": [\"Software\"]}",
    };
    for (const QByteArray &inhoud : cases) {
        SCOPED_TRACE(inhoud.toStdString());
        // A new folder each round, or the count of one kept file would include those of earlier
        // shapes.
        setConfigFolder(testenv::freshDir("registry"));
        QDir().mkpath(configFolder());
        writeFile(QDir(configFolder()).filePath("registry-current-user.json"), inhoud);
        RegIniFile r(Zarn);
        EXPECT_EQ(r.readString("Printer", "FactuurPrinter", "standaard"), "standaard");
        ASSERT_TRUE(r.writeString("Printer", "FactuurPrinter", "HP"));
        EXPECT_EQ(r.readString("Printer", "FactuurPrinter", ""), "HP");
        const QStringList kept = QDir(configFolder()).entryList({"registry-current-user.json.damaged-*"});
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readFile(QDir(configFolder()).filePath(kept.first())), inhoud);
    }
}

namespace {

// A writer program that holds the registry's write lock until it is killed.
struct LockHolder {
    QProcess p;
    explicit LockHolder(const QString &folder)
    {
        // The program prints "held" after it has the lock, so output arriving means the lock is
        // taken. If nothing comes within 10 seconds, holds() returns false.
        p.start(writerProgram(), {"hold", folder, "-", "-", "-"});
        p.waitForReadyRead(10000);
    }
    bool holds() { return p.readAll().startsWith("held"); }
    void kill()
    {
        p.kill();
        p.waitForFinished(10000);
    }
    ~LockHolder() { kill(); }
};

} // namespace

TEST_F(RegistryTest, NoWriteWithoutTheLockAndNoStaleLockAfterAKill)
{
    // A short wait lets the refused write come back soon. The setting holds for the whole process,
    // so the test sets a long one again at its end.
    setWriteLockWait(200);
    RegIniFile r(Zarn);
    ASSERT_TRUE(r.writeString("Printer", "FactuurPrinter", "HP"));
    {
        LockHolder other(configFolder());
        ASSERT_TRUE(other.holds());
        EXPECT_FALSE(r.writeString("Printer", "FactuurPrinter", "Epson")) << "a write it could not make is reported";
        // Reading goes on while another program holds the write lock, and shows the value from
        // before the refused write.
        EXPECT_EQ(r.readString("Printer", "FactuurPrinter", ""), "HP");
        // The system drops an flock() when the process holding it ends, so a lock file left behind
        // does not block the next write.
        other.kill();
        // The lock went with the killed program.
        EXPECT_TRUE(r.writeString("Printer", "FactuurPrinter", "Epson"));
    }
    EXPECT_EQ(r.readString("Printer", "FactuurPrinter", ""), "Epson");
    setWriteLockWait(10000);
}

TEST_F(RegistryTest, WritersKilledAtRandomLoseNoAcknowledgedValue)
{
    std::srand(18);
    QStringList acknowledged;
    for (int round = 0; round < 8; ++round) {
        QProcess writers[3];
        for (int w = 0; w < 3; ++w)
            writers[w].start(writerProgram(),
                             {"ack", configFolder(), "Printer", QString("R%1W%2K").arg(round).arg(w), "400"});
        for (QProcess &w : writers)
            ASSERT_TRUE(w.waitForStarted(10000));
        // The delay lies between 30 and 179 ms, so the kills can fall at different points of the
        // writing.
        QThread::msleep(30 + std::rand() % 150);
        for (QProcess &w : writers) {
            ::kill(pid_t(w.processId()), SIGKILL);
            w.waitForFinished(10000);
            // A key is printed after its write returned true, so each line here is a promise that
            // must hold. A value written but not yet printed may be there or not and is not
            // checked.
            for (const QByteArray &l : w.readAllStandardOutput().split('\n'))
                if (!l.isEmpty())
                    acknowledged << QString::fromLatin1(l);
        }
    }
    // Without this the loop below would pass with nothing to check.
    ASSERT_FALSE(acknowledged.isEmpty());
    RegIniFile r(Zarn);
    // The value is the number behind the K: R2W1K37 must hold 37.
    for (const QString &key : std::as_const(acknowledged))
        EXPECT_EQ(r.readInteger("Printer", key, -1), key.section('K', 1).toInt()) << qPrintable(key);
    setWriteLockWait(200);
    EXPECT_TRUE(r.writeString("Printer", "NaDeKills", "J")) << "no kill left a lock behind";
    setWriteLockWait(10000);
}

// ---- Ini files ---------------------------------------------------------------

namespace {

// Holds what the tests below must read and keep: a comment, blank lines, blanks around a name and
// value, quotes, backslashes and mixed case, all with Windows line ends.
const QByteArray Sample =
    "; instellingen\r\n"
    "[BAKLIJST]\r\n"
    "DrogeStof=J\r\n"
    "\r\n"
    "[Layout]\r\n"
    "LetterType = Arial \r\n"
    "Locatie_Logo=\"C:\\logo.bmp\"\r\n"
    "KortingBedrag=1\r\n"
    "\r\n"
    "[VBA]\r\n"
    "MAPVBA=C:\\Program files\\QelReken\\VBA\r\n";

} // namespace

TEST(IniFile, SectionsAndKeysMatchWithoutRegardToCase)
{
    const QString dir = testenv::freshDir("ini");
    writeFile(dir + "/VizAved.ini", Sample);
    IniFile ini(dir + "/VizAved.ini");
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"BAKLIJST", "DrogeStof", "J"},
        {"baklijst", "DROGESTOF", "J"},
        {"LAYOUT", "lettertype", "Arial"},          // blanks around name and value dropped
        {"Layout", "Locatie_Logo", "C:\\logo.bmp"}, // quotes removed
        {"vba", "mapvba", "C:\\Program files\\QelReken\\VBA"},
        {"Layout", "Tekstregel", "standaard"},
        {"Onbekend", "DrogeStof", "standaard"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "standaard"), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    EXPECT_TRUE(ini.sectionExists("layout"));
    EXPECT_TRUE(ini.valueExists("LAYOUT", "kortingbedrag"));
    EXPECT_FALSE(ini.valueExists("Layout", "Tekstregel"));
    EXPECT_EQ(ini.readSection("layout"), (QStringList{"LetterType", "Locatie_Logo", "KortingBedrag"}));
    EXPECT_EQ(ini.readSections(), (QStringList{"BAKLIJST", "Layout", "VBA"}));
    EXPECT_TRUE(ini.readBool("Layout", "KortingBedrag", false));
    EXPECT_EQ(ini.readInteger("Layout", "LetterType", 5), 5);
}

TEST(IniFile, WritingKeepsTheFilesOwnOrderCaseAndComments)
{
    const QString dir = testenv::freshDir("ini");
    writeFile(dir + "/VizAved.ini", Sample);
    IniFile ini(dir + "/VizAved.ini");
    ASSERT_TRUE(ini.writeString("layout", "KORTINGBEDRAG", "0"));     // existing key, other case
    // Goes behind the section's last key, before the blank line that parts it from [VBA].
    ASSERT_TRUE(ini.writeString("LAYOUT", "Tekstregel", "1"));        // new key in a section
    ASSERT_TRUE(ini.writeString("ALGEMEEN", "VUILAFVOERKOSTEN", "2,75")); // new section
    // Lines that were not written to stay byte for byte, including the blanks around Arial and the
    // quotes that reading drops.
    EXPECT_EQ(readFile(dir + "/VizAved.ini"),
              "; instellingen\r\n"
              "[BAKLIJST]\r\n"
              "DrogeStof=J\r\n"
              "\r\n"
              "[Layout]\r\n"
              "LetterType = Arial \r\n"
              "Locatie_Logo=\"C:\\logo.bmp\"\r\n"
              "KortingBedrag=0\r\n"
              "Tekstregel=1\r\n"
              "\r\n"
              "[VBA]\r\n"
              "MAPVBA=C:\\Program files\\QelReken\\VBA\r\n"
              "[ALGEMEEN]\r\n"
              "VUILAFVOERKOSTEN=2,75\r\n");
    EXPECT_EQ(IniFile(dir + "/VizAved.ini").readString("Algemeen", "vuilafvoerkosten", ""), "2,75");
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"VizAved.ini"}) << "no temporary or lock file stays behind";
}

TEST(IniFile, AMissingFileReadsEmptyAndTheFirstWriteCreatesIt)
{
    const QString dir = testenv::freshDir("ini");
    IniFile ini(dir + "/Zarn.ini");
    EXPECT_EQ(ini.readString("BEDRIJF", "BEDRIJFSNAAM", ""), "");
    EXPECT_FALSE(QFile::exists(dir + "/Zarn.ini"));
    ASSERT_TRUE(ini.writeString("BEDRIJF", "BEDRIJFSNAAM", "Bakkerij De Korenaar"));
    ASSERT_TRUE(ini.writeString("Zoeken Orders", "idx1", "2"));
    EXPECT_EQ(readFile(dir + "/Zarn.ini"),
              "[BEDRIJF]\r\nBEDRIJFSNAAM=Bakkerij De Korenaar\r\n[Zoeken Orders]\r\nidx1=2\r\n");
    EXPECT_EQ(ini.readInteger("zoeken orders", "IDX1", 0), 2);
}

TEST(IniFile, AFileNameInAnotherCaseIsFound)
{
    const QString dir = testenv::freshDir("ini");
    writeFile(dir + "/vizaved.INI", "[VBA]\nMAPVBA=/data/vba\n");
    IniFile ini(dir + "/VizAved.ini");
    EXPECT_EQ(ini.readString("VBA", "MAPVBA", ""), "/data/vba");
    // The write goes to the file found under the other spelling; a second file would split the
    // settings in two.
    ASSERT_TRUE(ini.writeString("VBA", "MAPVBA", "/data/vba2"));
    EXPECT_EQ(readFile(dir + "/vizaved.INI"), "[VBA]\nMAPVBA=/data/vba2\n") << "Unix line ends kept";
    EXPECT_FALSE(QFile::exists(dir + "/VizAved.ini"));
}

TEST(IniFile, WindowsCodePageIsReadAndKept)
{
    const QString dir = testenv::freshDir("ini");
    // E9 and F6 are single bytes in Windows-1252 and not valid UTF-8 in this place, so decoding as
    // UTF-8 would lose the name.
    writeFile(dir + "/Zarn.ini", "[BEDRIJF]\r\nBEDRIJFSNAAM=Caf\xE9 R\xF6ssli\r\n");
    IniFile ini(dir + "/Zarn.ini");
    EXPECT_EQ(ini.readString("BEDRIJF", "BEDRIJFSNAAM", ""), QString::fromUtf8("Café Rössli"));
    ASSERT_TRUE(ini.writeString("BEDRIJF", "Plaats", QString::fromUtf8("Hélène")));
    // The new value goes out in the file's own code page: é as E9 and è as E8, one byte each.
    EXPECT_EQ(readFile(dir + "/Zarn.ini"), "[BEDRIJF]\r\nBEDRIJFSNAAM=Caf\xE9 R\xF6ssli\r\nPlaats=H\xE9l\xE8ne\r\n");
}

TEST(IniFile, EraseAndDelete)
{
    const QString dir = testenv::freshDir("ini");
    writeFile(dir + "/VizAved.ini", Sample);
    IniFile ini(dir + "/VizAved.ini");
    ASSERT_TRUE(ini.deleteKey("layout", "lettertype"));
    // Takes the header, its keys and the blank line after them, but leaves the comment above the
    // section.
    ASSERT_TRUE(ini.eraseSection("baklijst"));
    EXPECT_FALSE(ini.sectionExists("BAKLIJST"));
    EXPECT_EQ(ini.readString("Layout", "LetterType", "weg"), "weg");
    EXPECT_EQ(ini.readString("Layout", "KortingBedrag", ""), "1");
    EXPECT_EQ(readFile(dir + "/VizAved.ini"),
              "; instellingen\r\n"
              "[Layout]\r\n"
              "Locatie_Logo=\"C:\\logo.bmp\"\r\n"
              "KortingBedrag=1\r\n"
              "\r\n"
              "[VBA]\r\n"
              "MAPVBA=C:\\Program files\\QelReken\\VBA\r\n");
}

TEST(IniFile, TwoProgramsWritingAtOnceLoseNothing)
{
    const QString dir = testenv::freshDir("ini");
    const QString file = dir + "/VizAved.ini";
    writeFile(file, Sample);
    // The writers use different sections of one file, so each save must carry over the other's
    // lines.
    ASSERT_NO_FATAL_FAILURE(runTwoWriters({"ini", file, "VBA", "A", "25"}, {"ini", file, "Layout", "B", "25"}));
    IniFile ini(file);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(ini.readInteger("VBA", QString("A%1").arg(i), -1), i);
        EXPECT_EQ(ini.readInteger("Layout", QString("B%1").arg(i), -1), i);
    }
    EXPECT_EQ(ini.readString("BAKLIJST", "DrogeStof", ""), "J");
}

// ---- What killed writes leave --------------------------------------------------

namespace {

// A program that holds the write lock of one store file until it is killed.
struct FileLockHolder {
    QProcess p;
    explicit FileLockHolder(const QString &file)
    {
        p.start(writerProgram(), {"holdfile", file, "-", "-", "-"});
        p.waitForReadyRead(10000);
    }
    bool holds() { return p.readAll().startsWith("held"); }
    // Ends the lock with the scope. The program is killed without a chance to clean up, so its
    // lock file stays behind.
    ~FileLockHolder()
    {
        p.kill();
        p.waitForFinished(10000);
    }
};

// A program that starts: it reads the registry and the ini file.
QByteArray start(const QString &config, const QString &ini)
{
    QProcess p;
    p.start(writerProgram(), {"start", config, ini, "Printer", "FactuurPrinter0"});
    // "failed" differs from the expected output, so a start that went wrong shows in the caller's
    // comparison.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "failed";
    return p.readAllStandardOutput().trimmed();
}

} // namespace

// A program killed while it wrote a store leaves the save file's temporary
// "<file>.XXXXXX" beside it. The next program to start removes those, but
// not one that another program is writing now, and nothing else.
TEST(StoreFiles, AStartRemovesTheTemporariesOfKilledWritesOnly)
{
    const QString root = testenv::freshDir("leftovers");
    const QString config = QDir(root).filePath("config");
    const QString ini = QDir(root).filePath("Zarn.ini");
    QDir().mkpath(config);
    const QString reg = QDir(config).filePath("registry-current-user.json");
    // The count of 1 writes the single key FactuurPrinter0 with the value 0, hence "0 HP" below.
    ASSERT_EQ(QProcess::execute(writerProgram(), {"reg", config, "Printer", "FactuurPrinter", "1"}), 0);
    writeFile(ini, "[Printer]\r\nFactuurPrinter0=HP\r\n");
    const QStringList dead{"Zarn.ini.AbCdEf", "Zarn.ini.q1W2e3"};
    // Each misses the shape of a temporary, which is the store's name, a dot and six letters or
    // digits: three characters, seven, a dash, another file's name, and a longer ending.
    const QStringList others{"Zarn.ini.bak", "Zarn.ini.AbCdEfG", "Zarn.ini.Ab-dEf", "Ander.ini.AbCdEf",
                             "Zarn.ini.damaged-20260101"};
    for (const QString &f : dead + others)
        writeFile(QDir(root).filePath(f), "half");
    writeFile(reg + ".XyZabc", "half");

    {
        // With the ini file's lock taken, a start cannot tell a dead temporary from one in use and
        // must leave them.
        FileLockHolder writer(ini);
        ASSERT_TRUE(writer.holds());
        EXPECT_EQ(start(config, ini), "0 HP");
        // The registry's is gone; the ini file's may be the writer's own.
        EXPECT_FALSE(QFile::exists(reg + ".XyZabc"));
        for (const QString &f : dead)
            EXPECT_TRUE(QFile::exists(QDir(root).filePath(f))) << qPrintable(f);
    }
    EXPECT_EQ(start(config, ini), "0 HP");
    for (const QString &f : dead)
        EXPECT_FALSE(QFile::exists(QDir(root).filePath(f))) << qPrintable(f);
    for (const QString &f : others)
        EXPECT_EQ(readFile(QDir(root).filePath(f)), "half") << qPrintable(f);
    EXPECT_EQ(readFile(ini), "[Printer]\r\nFactuurPrinter0=HP\r\n");
    // The killed holder left a lock file beside the ini file; that has to be gone as well.
    EXPECT_FALSE(QFile::exists(ini + ".lock"));
    EXPECT_FALSE(QFile::exists(reg + ".lock"));
}
