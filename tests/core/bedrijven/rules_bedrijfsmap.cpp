// The company-folder rule on its own: built and run without Qt Widgets
// (this program links the rules library and Qt Core only). A new company's
// folder is made whole or not at all, its record saved only for a whole
// folder, and what a killed making left is cleared at the next try.

#include "core/bedrijven/bedrijfsmap.h"
#include "platform/db/fields.h"

#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include "core/algemeen/bestandslot.h"
#include "platform/db/tableops.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

// A table with a text key Kode, holding these codes.
void maakTabel(const QString &map, const QString &naam, const QStringList &kodes)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Maker"));
    d.setPath(map);
    d.open();
    const db::TableDef def = db::fields::table(naam, {db::fields::text(QStringLiteral("Kode"), 20)}, QStringLiteral("Kode"));
    d.createTable(def);
    db::Table t(&d, naam);
    t.open();
    d.startTransaction();
    for (const QString &k : kodes) {
        t.append();
        t.fieldByName(QStringLiteral("Kode")).setAsString(k);
        t.post();
    }
    d.commit();
}

int aantalRecords(const QString &map, const QString &naam)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Lezer"));
    d.setPath(map);
    d.open();
    db::Table t(&d, naam);
    t.open();
    return t.recordCount();
}

void schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
}

void maakLijst(const QString &map)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Maker"));
    d.setPath(map);
    d.open();
    const db::TableDef def = db::fields::table(QStringLiteral("lijst"), {db::fields::integer(QStringLiteral("Nummer"), true)}, QStringLiteral("Nummer"));
    d.createTable(def);
}

// A program root with a template of two tables and a few letters, and a
// company list ("lijst" in Data).
struct Installatie {
    QTemporaryDir root;
    QString data = root.filePath(QStringLiteral("Data"));
    QString sjabloon = root.filePath(QStringLiteral("Data/Default"));

    explicit Installatie(int artikelen = 3, int brieven = 2)
    {
        QDir().mkpath(sjabloon);
        QStringList kodes;
        for (int i = 0; i < artikelen; ++i)
            kodes << QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
        maakTabel(sjabloon, QStringLiteral("art"), kodes);
        maakTabel(sjabloon, QStringLiteral("rts"), {});
        for (int i = 1; i <= brieven; ++i)
            schrijf(QDir(sjabloon).filePath(QStringLiteral("Brief%1.DOC").arg(i)), QByteArray(4096, 'b'));
        maakLijst(data);
    }
    QString map(int nummer) const { return QDir(data).filePath(QString::number(nummer)); }
    QString sjabloonDatabase() const { return QDir(sjabloon).filePath(QStringLiteral("data.sqlite")); }

    // Everything in Data that belongs to company `nummer` or its making.
    QStringList vanBedrijf(int nummer) const
    {
        return QDir(data).entryList({QString::number(nummer) + QLatin1Char('*')},
                                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    bool inLijst(int nummer) const
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Lezer"));
        d.setPath(data);
        d.open();
        db::Table t(&d, QStringLiteral("lijst"));
        t.open();
        return t.lookup(QStringLiteral("Nummer"), nummer, QStringLiteral("Nummer")).isValid();
    }
    void zetInLijst(int nummer, bool erin) const
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Schrijver"));
        d.setPath(data);
        d.open();
        db::Table t(&d, QStringLiteral("lijst"));
        t.open();
        if (erin) {
            t.append();
            t.fieldByName(QStringLiteral("Nummer")).setAsInteger(nummer);
            t.post();
        } else if (t.locate(QStringLiteral("Nummer"), nummer)) {
            t.deleteRecord();
        }
    }
    // The company's folder holds what the template holds, its database whole.
    ::testing::AssertionResult heel(int nummer) const
    {
        const QStringList verwacht = QDir(sjabloon).entryList(QDir::Files, QDir::Name);
        const QStringList echt = QDir(map(nummer)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (echt != verwacht)
            return ::testing::AssertionFailure() << echt.join(QLatin1Char(' ')).toStdString();
        const QString fout = db::databaseFileFault(QDir(map(nummer)).filePath(QStringLiteral("data.sqlite")));
        if (!fout.isEmpty())
            return ::testing::AssertionFailure() << fout.toStdString();
        if (aantalRecords(map(nummer), QStringLiteral("art")) != aantalRecords(sjabloon, QStringLiteral("art")))
            return ::testing::AssertionFailure() << "art differs";
        return ::testing::AssertionSuccess();
    }
};

TEST(BedrijfsMap, TheFolderIsTheNumberAsAnInteger)
{
    EXPECT_EQ(bedrijfsmap::MapNaam(QStringLiteral("0012")), QStringLiteral("12"));
    EXPECT_EQ(bedrijfsmap::MapNaam(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(bedrijfsmap::MapNaam(QStringLiteral("")), QString());
    EXPECT_EQ(bedrijfsmap::BedrijfsMap(QStringLiteral("/r"), QStringLiteral("0012")), QStringLiteral("/r/Data/12"));
}

TEST(BedrijfsMap, TheTemplateCopyTakesEveryPlainFileButNoFolderOrHiddenFile)
{
    QTemporaryDir root;
    const QString templ = root.filePath(QStringLiteral("Data/Default"));
    ASSERT_TRUE(QDir().mkpath(templ));
    maakTabel(templ, QStringLiteral("art"), {});
    maakTabel(templ, QStringLiteral("titaan"), {QStringLiteral("HR")});
    schrijf(QDir(templ).filePath(QStringLiteral("Brief1.DOC")), "brief");
    schrijf(QDir(templ).filePath(QStringLiteral(".verborgen")), "");
    QDir().mkpath(QDir(templ).filePath(QStringLiteral("sub")));
    int stappen = 0;
    const QString map = root.filePath(QStringLiteral("Data/30"));
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(templ, map, [&stappen] { ++stappen; }), bedrijfsmap::Aanmaak::Gelukt);
    EXPECT_EQ(stappen, 2); // the database and the letter
    EXPECT_TRUE(QFileInfo::exists(QDir(map).filePath(QStringLiteral("Brief1.DOC"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(map).filePath(QStringLiteral(".verborgen"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(map).filePath(QStringLiteral("sub"))));
    EXPECT_EQ(aantalRecords(map, QStringLiteral("titaan")), 1);
    EXPECT_EQ(aantalRecords(map, QStringLiteral("art")), 0);
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(templ, map), bedrijfsmap::Aanmaak::MapBestaat);
}

TEST(BedrijfsMap, TheRecordIsSavedOnceTheFolderIsWholeInPlace)
{
    Installatie i;
    bool bewaard = false;
    const auto r = bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12), {}, [&] {
        EXPECT_TRUE(i.heel(12));
        EXPECT_EQ(i.vanBedrijf(12).size(), 2) << "the folder and the lock that says its record is being saved";
        bewaard = true;
    });
    EXPECT_EQ(r, bedrijfsmap::Aanmaak::Gelukt);
    EXPECT_TRUE(bewaard);
    EXPECT_TRUE(i.heel(12));
    EXPECT_EQ(i.vanBedrijf(12), QStringList{QStringLiteral("12")});
}

// A template that cannot give a company its tables: nothing is made, the
// record is not saved and the template stays as it was.
struct SjabloonGeval {
    const char *naam;
    void (*bederf)(const Installatie &);
    bedrijfsmap::Aanmaak uitkomst;
    const char *fout; // the start of the engine's complaint
};

void zonderMap(const Installatie &i) { QDir(i.sjabloon).removeRecursively(); }
void zonderDatabase(const Installatie &i) { QFile::remove(i.sjabloonDatabase()); }
void geenDatabase(const Installatie &i)
{
    QFile::remove(i.sjabloonDatabase());
    schrijf(i.sjabloonDatabase(), QByteArray("Dit is geen database, maar een brief.").repeated(200));
}
// The pages after the first overwritten: the file opens, its tables are gone.
void beschadigd(const Installatie &i)
{
    QFile f(i.sjabloonDatabase());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8192);
    f.seek(4096);
    f.write(QByteArray(int(f.size()) - 4096, '\xA5'));
}

class KapotSjabloon : public ::testing::TestWithParam<SjabloonGeval> {};

TEST_P(KapotSjabloon, MakesNothingAndSavesNothing)
{
    Installatie i(400);
    GetParam().bederf(i);
    // The engine's own files beside a database it read may come and go.
    const auto bestanden = [&i] {
        QStringList l = QDir(i.sjabloon).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &bij : db::Database::databaseSideFileNames())
            l.removeAll(bij);
        return l;
    };
    const QStringList ervoor = bestanden();
    bool bewaard = false;
    int stappen = 0;
    QString fout;
    const auto r = bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12), [&] { ++stappen; }, [&] { bewaard = true; }, &fout);
    EXPECT_EQ(r, GetParam().uitkomst);
    if (*GetParam().fout) {
        EXPECT_TRUE(fout.startsWith(QString::fromLatin1(GetParam().fout))) << fout.toStdString();
    }
    EXPECT_FALSE(bewaard);
    EXPECT_TRUE(i.vanBedrijf(12).isEmpty()) << i.vanBedrijf(12).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(bestanden(), ervoor);
    EXPECT_EQ(QFileInfo::exists(i.sjabloon), GetParam().bederf != zonderMap);
}

INSTANTIATE_TEST_SUITE_P(
    Sjablonen, KapotSjabloon,
    ::testing::Values(SjabloonGeval{"ZonderMap", zonderMap, bedrijfsmap::Aanmaak::GeenSjabloon, ""},
                      SjabloonGeval{"ZonderDatabase", zonderDatabase, bedrijfsmap::Aanmaak::GeenSjabloon, ""},
                      SjabloonGeval{"GeenDatabase", geenDatabase, bedrijfsmap::Aanmaak::SjabloonBeschadigd,
                                    "file is not a database"},
                      SjabloonGeval{"Beschadigd", beschadigd, bedrijfsmap::Aanmaak::SjabloonBeschadigd, ""}),
    [](const auto &info) { return std::string(info.param.naam); });

TEST(BedrijfsMap, AFailedSaveTakesTheFolderAwayAgain)
{
    Installatie i;
    EXPECT_THROW(bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12), {},
                                              [] { throw std::runtime_error("opslaan mislukt"); }),
                 std::runtime_error);
    EXPECT_TRUE(i.vanBedrijf(12).isEmpty()) << i.vanBedrijf(12).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12)), bedrijfsmap::Aanmaak::Gelukt);
}

TEST(BedrijfsMap, AFileThatCannotBeCopiedMakesNothing)
{
    Installatie i;
    const QString brief = QDir(i.sjabloon).filePath(QStringLiteral("Brief1.DOC"));
    ASSERT_TRUE(QFile::setPermissions(brief, QFileDevice::WriteOwner));
    if (QFile(brief).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as root: a file without read rights is read all the same";
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12)), bedrijfsmap::Aanmaak::KopieMislukt);
    EXPECT_TRUE(i.vanBedrijf(12).isEmpty()) << i.vanBedrijf(12).join(QLatin1Char(' ')).toStdString();
}

// What a killed making leaves, and what the next try does with it: a
// folder being filled is removed once its program has gone, never while it
// lives; a folder that was put in place before its program died goes only
// when the list does not hold its number.
struct RestGeval {
    const char *naam;
    bool geplaatst;   // the folder was renamed into place
    bool levend;      // its program still holds the lock
    bool inLijst;
    bool mapVrij;     // MapVrij's answer
    const char *over; // what is left of the company afterwards
};

class Resten : public ::testing::TestWithParam<RestGeval> {};

TEST_P(Resten, AreClearedOnlyWhenTheirProgramHasGone)
{
    const RestGeval &g = GetParam();
    Installatie i;
    const QString werk = i.map(12) + QStringLiteral(".nieuw-abc123");
    const QString slotPad = werk + QStringLiteral(".lock");
    ASSERT_TRUE(QDir().mkdir(werk));
    schrijf(QDir(werk).filePath(QStringLiteral("data.sqlite")), "half");
    std::unique_ptr<BestandSlot> slot;
    if (g.levend)
        slot = std::make_unique<BestandSlot>(slotPad);
    else
        schrijf(slotPad, {});
    if (g.geplaatst) {
        ASSERT_TRUE(QDir().rename(werk, i.map(12)));
    }
    i.zetInLijst(12, g.inLijst);
    EXPECT_EQ(bedrijfsmap::MapVrij(i.map(12), [&] { return i.inLijst(12); }), g.mapVrij);
    EXPECT_EQ(i.vanBedrijf(12).join(QLatin1Char(' ')), QString::fromLatin1(g.over));
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, Resten,
    ::testing::Values(RestGeval{"HalfGevuldDood", false, false, false, true, ""},
                      RestGeval{"HalfGevuldLevend", false, true, false, true, "12.nieuw-abc123 12.nieuw-abc123.lock"},
                      RestGeval{"GeplaatstZonderRecord", true, false, false, true, ""},
                      RestGeval{"GeplaatstMetRecord", true, false, true, false, "12"},
                      RestGeval{"GeplaatstTerwijlHetRecordWordtBewaard", true, true, false, false,
                                "12 12.nieuw-abc123.lock"}),
    [](const auto &info) { return std::string(info.param.naam); });

// A folder that exists without any lock beside it is an earlier company's:
// it is never taken away.
TEST(BedrijfsMap, AFolderOfAnEarlierCompanyStays)
{
    Installatie i;
    ASSERT_TRUE(QDir().mkdir(i.map(12)));
    EXPECT_FALSE(bedrijfsmap::MapVrij(i.map(12), [] { return false; }));
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12)), bedrijfsmap::Aanmaak::MapBestaat);
    EXPECT_EQ(i.vanBedrijf(12), QStringList{QStringLiteral("12")});
}

// A second program makes company 12 and is killed (SIGKILL) at a random
// point of it. Its record never stands without a whole folder, and the next
// try clears what it left and makes the company.
TEST(BedrijfsMap, AKillAtAnyPointLeavesNoHalfCompanyAndNothingThatBlocksTheNumber)
{
    Installatie i(1000, 20);
    const QString helper = QStringLiteral(BEDRIJFSMAP_HELPER);
    const QStringList argumenten{i.sjabloon, i.map(12), i.data, QStringLiteral("12"), QStringLiteral("4")};
    const auto start = [&](QProcess &p) {
        p.start(helper, argumenten);
        if (!p.waitForStarted() || !p.waitForReadyRead(20000))
            return false;
        return p.readLine().trimmed() == "begonnen";
    };
    const auto leeg = [&] {
        i.zetInLijst(12, false);
        QDir(i.map(12)).removeRecursively();
    };

    // How long a whole making takes here; the kills fall within it.
    QProcess eerste;
    ASSERT_TRUE(start(eerste));
    QElapsedTimer klok;
    klok.start();
    ASSERT_TRUE(eerste.waitForFinished(60000));
    ASSERT_EQ(eerste.exitCode(), 0);
    const int duur = std::max<int>(10, int(klok.elapsed()));
    ASSERT_TRUE(i.heel(12));
    leeg();

    int halfGevuld = 0, zonderRecord = 0, gemaakt = 0;
    // A load spike while the first making was timed can push the kills
    // past the copying; then more tries, until one lands inside it.
    for (int proef = 0; proef < 24 || (halfGevuld == 0 && proef < 96); ++proef) {
        QProcess p;
        ASSERT_TRUE(start(p)) << proef;
        QThread::msleep(QRandomGenerator::global()->bounded(duur));
        p.kill();
        p.waitForFinished();

        // What the kill left: a record only with a whole folder.
        const QStringList rest = i.vanBedrijf(12);
        const bool opgeslagen = i.inLijst(12);
        if (opgeslagen) {
            ASSERT_TRUE(i.heel(12)) << proef;
        }
        if (rest.size() > 1 && !rest.contains(QStringLiteral("12")))
            ++halfGevuld;
        else if (!opgeslagen && rest.contains(QStringLiteral("12")))
            ++zonderRecord;
        else if (opgeslagen)
            ++gemaakt;

        // The next try.
        const bool vrij = bedrijfsmap::MapVrij(i.map(12), [&] { return i.inLijst(12); });
        ASSERT_EQ(vrij, !opgeslagen) << proef << ": " << rest.join(QLatin1Char(' ')).toStdString();
        if (vrij) {
            ASSERT_TRUE(i.vanBedrijf(12).isEmpty()) << proef << ": " << i.vanBedrijf(12).join(QLatin1Char(' ')).toStdString();
            ASSERT_EQ(bedrijfsmap::MaakBedrijfsMap(i.sjabloon, i.map(12), {}, [&] { i.zetInLijst(12, true); }),
                      bedrijfsmap::Aanmaak::Gelukt)
                << proef;
        }
        ASSERT_TRUE(i.heel(12)) << proef;
        ASSERT_EQ(i.vanBedrijf(12), QStringList{QStringLiteral("12")}) << proef;
        leeg();
    }
    std::cout << "half filled " << halfGevuld << ", placed without record " << zonderRecord << ", made " << gemaakt
              << std::endl;
    EXPECT_GT(halfGevuld, 0);
}

} // namespace
