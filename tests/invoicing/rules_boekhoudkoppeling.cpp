// The bookkeeping link: the folder rule, the conditions under which the link
// is active, and the reason it gives when the folder's tables cannot be
// used.

#include "invoicing/boekhoudkoppeling.h"
#include "invoicing/invoicetables.h"

#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using invoicing::BoekhoudKoppeling;
using invoicing::KoppelingsKonstanten;
using Toestand = BoekhoudKoppeling::Toestand;

// Checks how the bookkeeping link finds its folder, when it switches itself on and what it reports
// when it stays off. The fixture keeps the alias in memory and builds company folders in a
// temporary directory; a test prepares a folder with MaakMap and then constructs a
// BoekhoudKoppeling, whose state, reason and table pointers are examined. The link needs the
// alias, the folder, five constants and two transfer tables, and must also be able to make its
// ledger DoorbFkt. Gevuld is the complete set of constants, from which the failing cases take one
// away.
const KoppelingsKonstanten Gevuld{1000, 1510, 1520, 21.0, 9.0};

// The root is the alias path without its last 13 characters, the length of "/Data/Default"; what
// those characters say is not looked at. From "/opt/lum/xxxx/yyyyyyy" that leaves "/opt/lum", and
// company 5 gives "/opt/lum/Data/5". The data folder takes the spelling found on disk, with "Data"
// as the fallback.
TEST(BoekhoudMap, IsTheCompanyFolderUnderTheAliasProgramRoot)
{
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    const QString root = map.path();
    // "Beide" holds both spellings, to show that "Data" wins over "data" where the file system
    // tells them apart. "Geen" and "Bestand" get no data folder at all.
    for (const char *sub : {"Klein/data", "Groot/DATA", "Beide/Data", "Beide/data", "Geen", "Bestand"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile(root + QStringLiteral("/Bestand/data")).open(QIODevice::WriteOnly); // a file, no folder
    const struct {
        const char *naam;
        QString aliasPad;
        int nummer;
        // Empty where no root is left: "/Data/Default" is exactly 13 characters long, so cutting
        // them leaves nothing. A trailing separator does not count towards the 13, and backslashes
        // come back as forward slashes.
        QString verwacht;
    } gevallen[] = {
        {"Data as written", root + "/Beide/Data/Default", 3, root + "/Beide/Data/3"},
        {"data in lower case on disk", root + "/Klein/data/default", 3, root + "/Klein/data/3"},
        {"DATA in capitals on disk", root + "/Groot/Data/Default", 12, root + "/Groot/DATA/12"},
        {"no data folder: Data", root + "/Geen/Data/Default", 3, root + "/Geen/Data/3"},
        {"a file of that name is no folder", root + "/Bestand/Data/Default", 3, root + "/Bestand/Data/3"},
        {"a trailing separator", root + "/Beide/Data/Default/", 7, root + "/Beide/Data/7"},
        {"a path of the old system", QStringLiteral("C:\\Lum\\data\\default"), 5, QStringLiteral("C:/Lum/Data/5")},
        {"whatever the last 13 characters", QStringLiteral("/opt/lum/xxxx/yyyyyyy"), 5, QStringLiteral("/opt/lum/Data/5")},
        {"too short for a root", QStringLiteral("/Data/Default"), 3, QString()},
        {"empty", QString(), 3, QString()},
    };
    for (const auto &g : gevallen) {
        // Adds the name of the case to a failure, as the line number is the same for the whole
        // table.
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(invoicing::BoekhoudMap(g.aliasPad, g.nummer), g.verwacht);
    }
}

TEST(KoppelingsKonstanten, AreReadFromTheCompanyRecordEmptyWhenNotFilled)
{
    QTemporaryDir map;
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&sessie, QStringLiteral("Lijst"));
    d.setPath(map.path());
    d.open();
    using namespace db::fields;
    d.createTable(table("bdrksn", {integer("Nummer"), integer("GBNummerKas"), integer("GBNummerBTWHoog"),
                                   integer("GBNummerBTWLaag"), real("BTWHoog"), real("BTWLaag")},
                        "Nummer"));
    // GBNummerBTWHoog is left out and so stays NULL, which must be read as nullopt. BTWLaag is
    // given as 0 to show that zero is a value and not an empty field.
    d.execSql(QStringLiteral("INSERT INTO bdrksn (Nummer, GBNummerKas, GBNummerBTWLaag, BTWHoog, BTWLaag) "
                             "VALUES (1, 1000, 1520, 21, 0)"));
    db::Table t(&d, QStringLiteral("bdrksn.DB"));
    t.open();
    // Reads from the record the table stands on; with a single row that is the one just inserted.
    const KoppelingsKonstanten k = invoicing::LeesKoppelingsKonstanten(t);
    EXPECT_EQ(k.GBNummerKas, 1000);
    EXPECT_EQ(k.GBNummerBTWHoog, std::nullopt);
    EXPECT_EQ(k.GBNummerBTWLaag, 1520);
    EXPECT_EQ(k.BTWHoog, 21.0);
    // A rate of 0 is filled in.
    EXPECT_EQ(k.BTWLaag, 0.0);
}

class BoekhoudKoppelingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // invalid directory.
        ASSERT_TRUE(map.isValid());
        QDir(map.path()).mkpath(QStringLiteral("Lum/data/default"));
        // The session takes ownership in the next line. The plain pointer is kept so that tests
        // can still change the aliases, and is valid only as long as sessie lives.
        aliasen = new db::MemoryAliasConfig;
        sessie = std::make_unique<db::Session>(std::unique_ptr<db::AliasConfig>(aliasen));
        aliasen->setPath(QStringLiteral("Lum"), map.filePath(QStringLiteral("Lum/data/default")));
        invoicing::registerInvoiceTables(catalogus);
    }

    // The company folders lie beside data/default, where the alias points: Lum(3) ends in
    // "Lum/data/3".
    QString Lum(int nummer) const { return map.filePath(QStringLiteral("Lum/data/%1").arg(nummer)); }

    // A company folder of the bookkeeping program holding these tables.
    void MaakMap(int nummer, const QStringList &tabellen)
    {
        QDir().mkpath(Lum(nummer));
        // Returns before a database is opened, so the folder stays without a database file. The
        // case "no database at all" depends on that.
        if (tabellen.isEmpty())
            return;
        // A separate session that ends with this method, so the link later opens the folder by
        // itself.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Maken"));
        d.setPath(Lum(nummer));
        d.open();
        for (const QString &t : tabellen)
            d.createTable(*catalogus.table(t));
    }

    // Declared before sessie and therefore destroyed after it: the session is gone before the
    // directory is removed.
    QTemporaryDir map;
    db::MemoryAliasConfig *aliasen = nullptr;
    std::unique_ptr<db::Session> sessie;
    core::TableCatalog catalogus;
};

TEST_F(BoekhoudKoppelingTest, IsActiveWithAliasFolderAndConstantsAndOpensTheFolder)
{
    // DoorbFkt is left out on purpose; the link must make it itself and be active all the same.
    MaakMap(3, {QStringLiteral("DoorbDeb"), QStringLiteral("DoorbGbr")});
    BoekhoudKoppeling lum(*sessie, 3, Gevuld);
    EXPECT_TRUE(lum.Actief());
    EXPECT_EQ(lum.toestand(), Toestand::Actief);
    EXPECT_EQ(lum.Reden(), QString());
    EXPECT_EQ(lum.Map(), Lum(3));
    ASSERT_NE(lum.LumDataBase(), nullptr);
    EXPECT_EQ(lum.LumDataBase()->databaseName(), "Lum");
    // The link sets its database to the company folder and does not use the alias path, which ends
    // in default.
    EXPECT_EQ(lum.LumDataBase()->params(), QStringList{"PATH=" + Lum(3)});
    EXPECT_TRUE(lum.LumDataBase()->connected());
    ASSERT_NE(lum.LumDoorbDebTabel(), nullptr);
    EXPECT_TRUE(lum.LumDoorbDebTabel()->active());
    EXPECT_TRUE(lum.LumDoorbGbrTabel()->active());
    // The ledger of transferred orders is made when missing.
    EXPECT_TRUE(lum.LumDataBase()->tableExists(QStringLiteral("DoorbFkt")));
    // The key is the pair, so an invoice can have a row for several orders, but the same order
    // only once per invoice.
    EXPECT_EQ(lum.LumDataBase()->tableDef(QStringLiteral("DoorbFkt")).primaryKey,
              (QStringList{"Faktnr", "OrderNummer"}));
}

TEST_F(BoekhoudKoppelingTest, AnExistingLedgerIsKept)
{
    // All three tables exist this time, and the ledger gets a row before the link is made.
    MaakMap(3, {QStringLiteral("DoorbDeb"), QStringLiteral("DoorbGbr"), QStringLiteral("DoorbFkt")});
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Vullen"));
        d.setPath(Lum(3));
        d.open();
        d.execSql(QStringLiteral("INSERT INTO DoorbFkt (Faktnr, OrderNummer) VALUES (12, 34)"));
    }
    BoekhoudKoppeling lum(*sessie, 3, Gevuld);
    ASSERT_TRUE(lum.Actief()) << lum.Reden().toStdString();
    db::Table grootboek(lum.LumDataBase(), QStringLiteral("DoorbFkt"));
    grootboek.open();
    // The row 12/34 is still there, so an existing ledger was neither emptied nor made anew.
    EXPECT_EQ(grootboek.recordCount(), 1);
}

TEST_F(BoekhoudKoppelingTest, StaysOffWithoutAliasFolderOrConstants)
{
    MaakMap(3, {QStringLiteral("DoorbDeb"), QStringLiteral("DoorbGbr")});
    // Returns a copy of Gevuld with one field emptied. The field is passed as a pointer to member,
    // so one lambda serves the three account numbers.
    auto zonder = [](std::optional<int> KoppelingsKonstanten::*veld) {
        KoppelingsKonstanten k = Gevuld;
        k.*veld = std::nullopt;
        return k;
    };
    // The same for the rates: a pointer to an optional double is another type than one to an
    // optional int.
    auto zonderTarief = [](std::optional<double> KoppelingsKonstanten::*veld) {
        KoppelingsKonstanten k = Gevuld;
        k.*veld = std::nullopt;
        return k;
    };
    // Each case breaks one condition and leaves the others met, so the state and reason can only
    // come from that one. Company 4 has no folder; the others use the folder of company 3, which
    // is complete.
    const struct {
        const char *naam;
        int nummer;
        KoppelingsKonstanten konstanten;
        Toestand toestand;
        QString reden;
    } gevallen[] = {
        {"no folder for the company", 4, Gevuld, Toestand::GeenMap, "de map " + Lum(4) + " bestaat niet"},
        {"no cash account", 3, zonder(&KoppelingsKonstanten::GBNummerKas), Toestand::KonstanteOntbreekt,
         "de bedrijfskonstante GBNummerKas is niet ingevuld"},
        {"no high-rate account", 3, zonder(&KoppelingsKonstanten::GBNummerBTWHoog), Toestand::KonstanteOntbreekt,
         "de bedrijfskonstante GBNummerBTWHoog is niet ingevuld"},
        {"no low-rate account", 3, zonder(&KoppelingsKonstanten::GBNummerBTWLaag), Toestand::KonstanteOntbreekt,
         "de bedrijfskonstante GBNummerBTWLaag is niet ingevuld"},
        {"no high rate", 3, zonderTarief(&KoppelingsKonstanten::BTWHoog), Toestand::KonstanteOntbreekt,
         "de bedrijfskonstante BTWHoog is niet ingevuld"},
        {"no low rate", 3, zonderTarief(&KoppelingsKonstanten::BTWLaag), Toestand::KonstanteOntbreekt,
         "de bedrijfskonstante BTWLaag is niet ingevuld"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        BoekhoudKoppeling lum(*sessie, g.nummer, g.konstanten);
        EXPECT_FALSE(lum.Actief());
        EXPECT_EQ(lum.toestand(), g.toestand);
        EXPECT_EQ(lum.Reden(), g.reden);
        // A link that is off offers no database or tables, so callers must check Actief() before
        // they use these pointers.
        EXPECT_EQ(lum.LumDataBase(), nullptr);
        EXPECT_EQ(lum.LumDoorbDebTabel(), nullptr);
    }
    // Comes last because the cases above need the alias.
    aliasen->remove(QStringLiteral("Lum"));
    BoekhoudKoppeling zonderAlias(*sessie, 3, Gevuld);
    EXPECT_EQ(zonderAlias.toestand(), Toestand::GeenAlias);
    EXPECT_EQ(zonderAlias.Reden(), "de alias \"Lum\" bestaat niet");
    // Without the alias there is no path to derive a folder from, so Map() is empty as well.
    EXPECT_EQ(zonderAlias.Map(), QString());
}

TEST_F(BoekhoudKoppelingTest, AFolderWithoutTheTransferTablesStaysOffAndSaysWhy)
{
    const struct {
        const char *naam;
        QStringList tabellen;
        // DoorbDeb is the one named when both transfer tables are missing, as the first two cases
        // show. DoorbGbr is named only when DoorbDeb is present.
        QString ontbreekt;
    } gevallen[] = {
        {"no database at all", {}, QStringLiteral("DoorbDeb")},
        {"only the customers", {QStringLiteral("Debprs")}, QStringLiteral("DoorbDeb")},
        {"no journal table", {QStringLiteral("DoorbDeb")}, QStringLiteral("DoorbGbr")},
        {"no invoice table", {QStringLiteral("DoorbGbr")}, QStringLiteral("DoorbDeb")},
    };
    int nummer = 10;
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Gives each case a folder of its own, 11 to 14, so that tables of an earlier case cannot
        // satisfy a later one.
        ++nummer;
        MaakMap(nummer, g.tabellen);
        {
            // The block ends the link before the folder is inspected, so what is seen afterwards
            // is what it leaves behind.
            BoekhoudKoppeling lum(*sessie, nummer, Gevuld);
            EXPECT_FALSE(lum.Actief());
            EXPECT_EQ(lum.toestand(), Toestand::NietTeOpenen);
            EXPECT_EQ(lum.Reden(), "de tabel " + g.ontbreekt + " ontbreekt in " + Lum(nummer));
            EXPECT_EQ(lum.LumDataBase(), nullptr);
        }
        // Nothing of ours is left in the other program's folder.
        EXPECT_EQ(QFileInfo::exists(QDir(Lum(nummer)).filePath(db::Database::databaseFileName())),
                  !g.tabellen.isEmpty());
        // The case without tables has no database file to look into, and opening one here could
        // create it.
        if (!g.tabellen.isEmpty()) {
            db::Session s(std::make_unique<db::MemoryAliasConfig>());
            db::Database d(&s, QStringLiteral("Kijken"));
            d.setPath(Lum(nummer));
            d.open();
            // The ledger may be made only after both transfer tables have been found; otherwise a
            // refused folder would keep a DoorbFkt.
            EXPECT_FALSE(d.tableExists(QStringLiteral("DoorbFkt")));
        }
    }
}

TEST_F(BoekhoudKoppelingTest, AFolderThatCannotTakeTheLedgerStaysOffAndSaysWhy)
{
    MaakMap(3, {QStringLiteral("DoorbDeb"), QStringLiteral("DoorbGbr")});
    // The bookkeeping program is writing and does not let go.
    db::Session ander(std::make_unique<db::MemoryAliasConfig>());
    // Plays the other program through its own session, so its open transaction really stands in
    // the way of the link.
    db::Database boekhouding(&ander, QStringLiteral("Boekhouding"));
    boekhouding.setPath(Lum(3));
    boekhouding.open();
    boekhouding.startTransaction();
    // Makes the link give up after 50 ms; the lock is held by this same thread and would not be
    // released while it waits.
    sessie->setBusyTimeoutMs(50);
    {
        BoekhoudKoppeling lum(*sessie, 3, Gevuld);
        EXPECT_EQ(lum.toestand(), Toestand::NietTeOpenen);
        // Only the start is compared, because the database's own error text follows the colon.
        EXPECT_TRUE(lum.Reden().startsWith("de tabel DoorbFkt kan niet worden gemaakt in " + Lum(3) + ": "))
            << lum.Reden().toStdString();
        EXPECT_EQ(lum.LumDataBase(), nullptr);
    }
    boekhouding.rollback();
    // A new link is made after the lock is released. It becomes active, so the failed attempt left
    // nothing behind that blocks a later one.
    BoekhoudKoppeling lum(*sessie, 3, Gevuld);
    EXPECT_TRUE(lum.Actief()) << lum.Reden().toStdString();
}

} // namespace
