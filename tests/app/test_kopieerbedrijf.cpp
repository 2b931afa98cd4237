// The command-line tool that copies a company between a company folder and a
// database server, run as an office would run it: a company with two rows in
// every table (every kind of field) goes to the server and back, compared
// table by table with its structure, its rows and its record in the company
// list (the counters); what does not fit, a company that is not there or is
// there already, and a wrong call are refused in Dutch with nothing copied;
// a copy killed at any moment leaves the company on the server whole or
// absent.

#include "bedrijfalstekst.h"
#include "serverfixture.h"

#include "app/alltables.h"
#include "core/bedrijven/bedrijfsmap.h"
#include "core/beheer/backupopserver.h"
#include "core/beheer/tabelupdatestappen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/tableops.h"

#include <QDateTime>
#include <algorithm>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace bedrijfalstekst;

namespace {

const QString kTool = QStringLiteral(KOPIEER_BEDRIJF);

struct Uitkomst {
    int code = -1;
    QString uit;
    QString fout;
};

Uitkomst kopieer(const QStringList &args)
{
    QProcess p;
    p.start(kTool, args);
    Uitkomst u;
    if (!p.waitForFinished(120000))
        return u;
    u.code = p.exitCode();
    u.uit = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    u.fout = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return u;
}

class KopieerBedrijf : public ::testing::Test {
protected:
    QString folder; // the folder installation's alias: <root>/Data/Default
    QString server;
    QString dbName;

    void SetUp() override
    {
        SERVERFIXTURE_SKIP_WITHOUT_SERVER();
        folder = nieuweMapInstallatie(QStringLiteral("map"));
        server = serverfixture::freshDatabase(serverfixture::testName(), &dbName);
        maakBedrijf(folder, 3);
    }
    void TearDown() override { serverfixture::dropDatabase(dbName); }

    static QString nieuweMapInstallatie(const QString &naam)
    {
        db::MemoryAliasConfig aliases;
        return core::templateFolder(core::prepareProgramRoot(aliases, app::allTables(), testenv::freshDir(naam)).root);
    }

    // Company `nummer` in a folder installation, two rows in every table, a
    // table of its own with an auto-increment key, and its counters.
    static void maakBedrijf(const QString &installatie, int nummer)
    {
        serverfixture::Place lijst(core::companyListPlace(installatie));
        db::Table record(&lijst.database, QStringLiteral("bdrksn"));
        record.open();
        ASSERT_EQ(bedrijfsmap::MaakBedrijfsMap(installatie, core::companyPlace(installatie, QString::number(nummer)), {},
                                              [&] {
                                                  record.append();
                                                  record.fieldByName(QStringLiteral("Nummer")).setAsInteger(nummer);
                                                  record.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij Drie"));
                                                  record.fieldByName(QStringLiteral("LaatsteFaktuurNummer")).setAsInteger(41);
                                                  record.fieldByName(QStringLiteral("LaatsteOrderNummer")).setAsInteger(1200);
                                                  record.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(21);
                                                  record.post();
                                              }),
                  bedrijfsmap::Aanmaak::Gelukt);
        serverfixture::Place bedrijf(core::companyPlace(installatie, QString::number(nummer)));
        for (const QString &t : bedrijf.tables())
            vul(bedrijf.database, t, 2);
        bedrijf.database.createTable(db::fields::table(
            QStringLiteral("eigen"),
            {db::fields::field(QStringLiteral("Volgnummer"), db::FieldType::AutoInc),
             db::fields::field(QStringLiteral("Plaatje"), db::FieldType::Bytes), db::fields::memo(QStringLiteral("Notitie")),
             db::fields::boolean(QStringLiteral("Klaar")), db::fields::date(QStringLiteral("Datum")),
             db::fields::integer(QStringLiteral("Aantal")), db::fields::text(QStringLiteral("Code"), 10)},
            QStringLiteral("Volgnummer")));
        vul(bedrijf.database, QStringLiteral("eigen"), 3);
    }

    bool opServer(int nummer)
    {
        serverfixture::Place p(core::schemaPlace(server, QStringLiteral("pg_catalog")));
        return bedrijfsschema::Bestaat(p.database, core::companySchema(QString::number(nummer)));
    }
    bool inLijstVan(const QString &installatie, int nummer)
    {
        serverfixture::Place lijst(core::companyListPlace(installatie));
        db::Table r(&lijst.database, QStringLiteral("bdrksn"));
        r.open();
        return r.findKey({nummer});
    }
};

TEST_F(KopieerBedrijf, AFolderCompanyGoesToTheServerAndBackWithEveryTableRecordAndCounter)
{
    const QMap<QString, QStringList> origineel = bedrijfAlsTekst(folder, 3);
    ASSERT_GT(origineel.size(), 40);
    ASSERT_EQ(origineel.value(QStringLiteral("eigen")).size(), 2 + 3); // structure, key, 3 records

    const Uitkomst heen = kopieer({QStringLiteral("3"), folder, server});
    ASSERT_EQ(heen.code, 0) << heen.fout.toStdString();
    EXPECT_EQ(heen.uit, QStringLiteral("Bedrijf 3 is gekopieerd: %1 tabellen, %2 records.")
                            .arg(origineel.size() - 1)
                            .arg((origineel.size() - 2) * 2 + 3));
    const QMap<QString, QStringList> opServer = bedrijfAlsTekst(server, 3);
    EXPECT_EQ(opServer.keys(), origineel.keys());
    for (auto it = origineel.begin(); it != origineel.end(); ++it)
        EXPECT_EQ(opServer.value(it.key()), it.value()) << it.key().toStdString();
    // The auto-increment key goes on after the copied ones there.
    {
        serverfixture::Place bedrijf(core::companyPlace(server, QStringLiteral("3")));
        db::Table eigen(&bedrijf.database, QStringLiteral("eigen"));
        eigen.open();
        eigen.append();
        eigen.post();
        eigen.last();
        EXPECT_EQ(eigen.fieldByName(QStringLiteral("Volgnummer")).asInteger(), 4);
        eigen.deleteRecord();
    }

    const QString terugMap = nieuweMapInstallatie(QStringLiteral("terug"));
    const Uitkomst terug = kopieer({QStringLiteral("3"), server, terugMap});
    ASSERT_EQ(terug.code, 0) << terug.fout.toStdString();
    const QMap<QString, QStringList> weerInMap = bedrijfAlsTekst(terugMap, 3);
    EXPECT_EQ(weerInMap.keys(), origineel.keys());
    for (auto it = origineel.begin(); it != origineel.end(); ++it)
        EXPECT_EQ(weerInMap.value(it.key()), it.value()) << it.key().toStdString();
    // The folder the record names is that of its side.
    for (const auto &[installatie, map] : {std::pair{server, QStringLiteral("c3")},
                                           std::pair{terugMap, QDir::toNativeSeparators(core::companyPlace(terugMap, "3"))}}) {
        serverfixture::Place lijst(core::companyListPlace(installatie));
        db::Table r(&lijst.database, QStringLiteral("bdrksn"));
        r.open();
        EXPECT_EQ(r.lookup(QStringLiteral("Nummer"), 3, QStringLiteral("ZarnDirectory")).toString(), map);
    }
}

// Each refusal says why and leaves the server as it was.
TEST_F(KopieerBedrijf, WhatDoesNotFitOrIsNotThereOrIsThereAlreadyIsRefusedAndNothingIsCopied)
{
    const QString mapNaam = QDir::toNativeSeparators(folder);
    const QString serverNaam = server.mid(QStringLiteral("postgresql:").size());
    const auto zet = [&](const QString &sql) {
        serverfixture::Place bedrijf(core::companyPlace(folder, QStringLiteral("3")));
        bedrijf.database.connection().exec(sql);
    };
    const struct {
        const char *geval;
        std::function<void()> voor;
        std::function<void()> na;
        QStringList args;
        int code;
        QString melding;
    } gevallen[] = {
        {"text in a whole number", [&] { zet(QStringLiteral("UPDATE eigen SET Aantal = 'veel' WHERE Volgnummer = 1")); },
         [&] { zet(QStringLiteral("UPDATE eigen SET Aantal = 7 WHERE Volgnummer = 1")); }, {"3", folder, server}, 1,
         QStringLiteral("Bedrijf 3 is niet gekopieerd: record 1 van tabel eigen heeft in veld Aantal de waarde 'veel', die "
                        "daar niet in past (het is geen geheel getal). Er is niets gekopieerd.")},
        {"a fraction in a whole number", [&] { zet(QStringLiteral("UPDATE eigen SET Aantal = 2.5 WHERE Volgnummer = 3")); },
         [&] { zet(QStringLiteral("UPDATE eigen SET Aantal = 21 WHERE Volgnummer = 3")); }, {"3", folder, server}, 1,
         QStringLiteral("Bedrijf 3 is niet gekopieerd: record 3 van tabel eigen heeft in veld Aantal de waarde '2.5', die "
                        "daar niet in past (het is geen geheel getal). Er is niets gekopieerd.")},
        {"text longer than its field",
         [&] { zet(QStringLiteral("UPDATE eigen SET Code = '%1' WHERE Volgnummer = 2").arg(QString(20, QLatin1Char('x')))); },
         [&] { zet(QStringLiteral("UPDATE eigen SET Code = '2-Code' WHERE Volgnummer = 2")); }, {"3", folder, server}, 1,
         QStringLiteral("Bedrijf 3 is niet gekopieerd: record 2 van tabel eigen heeft in veld Code de waarde '%1', "
                        "die daar niet in past (het is langer dan 10 tekens). Er is niets gekopieerd.")
             .arg(QString(20, QLatin1Char('x')))},
        {"no date", [&] { zet(QStringLiteral("UPDATE eigen SET Datum = 'gisteren' WHERE Volgnummer = 2")); },
         [&] { zet(QStringLiteral("UPDATE eigen SET Datum = '2026-03-02' WHERE Volgnummer = 2")); }, {"3", folder, server},
         1,
         QStringLiteral("Bedrijf 3 is niet gekopieerd: record 2 van tabel eigen heeft in veld Datum de waarde 'gisteren', "
                        "die daar niet in past (het is geen datum). Er is niets gekopieerd.")},
        {"copied", [] {}, [] {}, {"3", folder, server}, 0, {}},
        {"not in the list", [] {}, [] {}, {"7", folder, server}, 1,
         QStringLiteral("Bedrijf 7 staat niet in de bedrijvenlijst van %1. Er is niets gekopieerd.").arg(mapNaam)},
        {"there already", [] {}, [] {}, {"3", folder, server}, 1,
         QStringLiteral("Bedrijf 3 staat al in de bedrijvenlijst van %1. Er is niets gekopieerd.").arg(serverNaam)},
        {"no company number", [] {}, [] {}, {"0", folder, server}, 1,
         QStringLiteral("Een bedrijfsnummer ligt tussen 1 en 32767. Type een ander bedrijfsnummer in.")},
        {"a wrong call", [] {}, [] {}, {"drie", folder, server}, 2, {}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.geval);
        const bool wasOpServer = opServer(3);
        g.voor();
        const Uitkomst u = kopieer(g.args);
        g.na();
        EXPECT_EQ(u.code, g.code) << u.fout.toStdString();
        if (g.code == 1) {
            EXPECT_EQ(u.fout, g.melding);
            EXPECT_EQ(opServer(3), wasOpServer);
            EXPECT_EQ(inLijstVan(server, 3), wasOpServer);
        }
        if (g.code == 2) {
            EXPECT_TRUE(u.fout.startsWith(QStringLiteral("Gebruik: facturering-kopieer-bedrijf NUMMER VAN NAAR")));
        }
    }
    EXPECT_TRUE(opServer(3)) << "the copy in between went";
}

// Two PCs at once on a fresh server (two copies of the same company, each
// making the company list and the template first, as a first start does):
// the list and the template are made once, the company once, and the other
// copy is refused.
TEST_F(KopieerBedrijf, TwoCopiesAtOnceOnAFreshServerMakeTheListAndTheCompanyOnce)
{
    QProcess een, twee;
    een.start(kTool, {QStringLiteral("3"), folder, server});
    twee.start(kTool, {QStringLiteral("3"), folder, server});
    ASSERT_TRUE(een.waitForFinished(120000));
    ASSERT_TRUE(twee.waitForFinished(120000));
    QList<int> codes = {een.exitCode(), twee.exitCode()};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{0, 1}));
    const QString fout = QString::fromUtf8(een.exitCode() ? een.readAllStandardError() : twee.readAllStandardError());
    EXPECT_TRUE(fout.startsWith(QStringLiteral("Bedrijf 3 staat al in de bedrijvenlijst van")) ||
                fout.startsWith(QStringLiteral("Bedrijf 3 heeft al een schema c3 in")))
        << fout.toStdString();
    EXPECT_EQ(bedrijfAlsTekst(server, 3), bedrijfAlsTekst(folder, 3));
    serverfixture::Place sjabloon(core::templatePlace(server));
    EXPECT_EQ(sjabloon.tables().size(), app::allTables().tables(core::TableFolder::Company).size());
}

// A copy to the server killed at a random moment: the company is there
// whole with its record, or neither is.
TEST_F(KopieerBedrijf, ACopyKilledAnywhereLeavesTheCompanyOnTheServerWholeOrAbsent)
{
    const QMap<QString, QStringList> origineel = bedrijfAlsTekst(folder, 3);
    // The list and the template first, as a start there makes them.
    core::prepareServerData(server, app::allTables());
    for (int ronde = 0; ronde < 4; ++ronde) {
        SCOPED_TRACE(ronde);
        QProcess p;
        p.start(kTool, {QStringLiteral("3"), folder, server});
        ASSERT_TRUE(p.waitForStarted(10000));
        QThread::msleep(QRandomGenerator::global()->bounded(1500));
        p.kill();
        p.waitForFinished(10000);
        const bool daar = opServer(3);
        EXPECT_EQ(inLijstVan(server, 3), daar);
        if (!daar)
            continue;
        const QMap<QString, QStringList> opServer = bedrijfAlsTekst(server, 3);
        EXPECT_EQ(opServer, origineel);
        serverfixture::Place p2(core::schemaPlace(server, QStringLiteral("pg_catalog")));
        p2.database.execSql(QStringLiteral("DROP SCHEMA c3 CASCADE"));
        p2.database.execSql(QStringLiteral("DELETE FROM bedrijven.bdrksn WHERE nummer = 3"));
    }
}

// Every way a table comes on the server gives the order lines, which every
// status move updates in place, the program's fill factor: the first start
// there (the template), a company moved there, a new company made from the
// template, a folder backup restored there, and the table update of a
// company whose lines were made without it (their rows kept). The headers
// get none; the folder's tables stay as SQLite makes them.
TEST_F(KopieerBedrijf, EveryWayATableComesOnTheServerGivesTheOrderLinesTheProgramsFillFactor)
{
    const int lijnen = app::allTables().table(QStringLiteral("ordrg"))->fillFactor;
    ASSERT_GT(lijnen, 0);
    ASSERT_EQ(app::allTables().table(QStringLiteral("ordhg"))->fillFactor, 0);
    // As the program's start sets it.
    core::setProgramTables(&app::allTables());
    struct Terug {
        ~Terug() { core::setProgramTables(nullptr); }
    } terug;
    const auto vulling = [&](const QString &schema, const QString &tabel) {
        serverfixture::Place p(core::schemaPlace(server, QStringLiteral("pg_catalog")));
        auto st = p.database.connection().prepare(QStringLiteral(
            "SELECT coalesce(array_to_string(c.reloptions, ','), '') FROM pg_class c JOIN pg_namespace n ON "
            "n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = ?"));
        st->bind(1, schema);
        st->bind(2, tabel);
        return st->step() ? st->columnText(0) : QStringLiteral("<geen tabel>");
    };
    const QString metVulling = QStringLiteral("fillfactor=%1").arg(lijnen);
    const auto regels = [&](const QString &schema) {
        serverfixture::Place p(core::schemaPlace(server, schema));
        db::Table t(&p.database, QStringLiteral("ordrg"));
        t.open();
        return t.recordCount();
    };

    const struct {
        const char *geval;
        std::function<void()> doe;
        QString schema;
        int rijen; // of its lines, as they were in the folder (the template's none)
    } gevallen[] = {
        {"moved there, the template made first",
         [&] { ASSERT_EQ(kopieer({QStringLiteral("3"), folder, server}).code, 0); }, QStringLiteral("c3"), 2},
        {"the template", [] {}, core::templateSchema(), 0},
        {"a new company",
         [&] {
             serverfixture::Place lijst(core::companyListPlace(server));
             ASSERT_EQ(bedrijfsschema::MaakBedrijfsSchema(lijst.database, core::templatePlace(server),
                                                          QStringLiteral("c4")),
                       bedrijfsmap::Aanmaak::Gelukt);
         },
         QStringLiteral("c4"), 0},
        {"a folder backup restored",
         [&] {
             QString fout;
             ASSERT_TRUE(backupopserver::ZetOpServer(server, QFileInfo(folder).path(), [](const QString &m) { return m; },
                                                     &fout))
                 << fout.toStdString();
         },
         QStringLiteral("c3"), 2},
        {"the table update of lines made without it",
         [&] {
             serverfixture::Place p(core::companyPlace(server, QStringLiteral("3")));
             p.database.execSql(QStringLiteral("ALTER TABLE ordrg RESET (fillfactor)"));
             ASSERT_EQ(vulling(QStringLiteral("c3"), QStringLiteral("ordrg")), QString());
             const QString staging = testenv::freshDir(QStringLiteral("ZarnTemp"));
             {
                 const QString map = testenv::freshDir(QStringLiteral("tabelbestand"));
                 serverfixture::Place bestand(map);
                 bestand.database.createTable(*app::allTables().table(QStringLiteral("ordrg")));
                 bestand.database.close();
                 ASSERT_TRUE(QFile::copy(QDir(map).filePath(db::Database::databaseFileName()),
                                         QDir(staging).filePath(QStringLiteral("ordrg.DB"))));
             }
             db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
             TabelUpdate u(&sessie, server, staging);
             QStringList log;
             u.log = [&](const QString &l) { log << l; };
             ASSERT_TRUE(u.LaadTabellen({QStringLiteral("ordrg.DB")}));
             EXPECT_TRUE(u.Start({3}));
             EXPECT_FALSE(u.FoutOpgetreden()) << log.join(QLatin1Char('\n')).toStdString();
             EXPECT_TRUE(log.contains(QStringLiteral("Update van tabel ordrg.DB met bedrijfnummer 3 is succesvol!")))
                 << log.join(QLatin1Char('\n')).toStdString();
             // Once it has it, the table stays as it is.
             log.clear();
             EXPECT_TRUE(u.Start({3}));
             EXPECT_TRUE(log.contains(QStringLiteral("Update ordrg.DB is niet nodig")))
                 << log.join(QLatin1Char('\n')).toStdString();
         },
         QStringLiteral("c3"), 2},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.geval);
        g.doe();
        EXPECT_EQ(vulling(g.schema, QStringLiteral("ordrg")), metVulling);
        EXPECT_EQ(vulling(g.schema, QStringLiteral("ordhg")), QString());
        EXPECT_EQ(regels(g.schema), g.rijen);
    }
    serverfixture::Place map(core::companyPlace(folder, QStringLiteral("3")));
    EXPECT_EQ(map.database.tableDef(QStringLiteral("ordrg")).fillFactor, 0);
}

} // namespace
