// Backup and restore while the companies are on a database server, through
// the windows as a user would and with real second programs: a backup of a
// server company restores into a folder company, a folder backup restores
// into a server company (compared table by table both ways), a restore is
// refused while another PC works in the company (naming who), a value that
// does not fit the server is refused, and a restore killed at random moments
// leaves the company whole, old or new.

#include "bedrijfalstekst.h"
#include "serverfixture.h"

#include "core/bedrijven/bedrijfsmap.h"
#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "peer.h"
#include "platform/shell/archiver.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <unistd.h>

using namespace bedrijfalstekst;

namespace {

QString helper() { return testenv::binaryDir() + QStringLiteral("/tests/core/herstel_helper"); }

// The company tables of the template: every kind of field the archive must
// carry, and a second table.
void bedrijfsTabellen(core::TableCatalog &catalogus)
{
    using namespace db::fields;
    core::registerCoreTables(catalogus);
    catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company,
                       table(QStringLiteral("art"),
                             {text(QStringLiteral("Kode"), 20), text(QStringLiteral("Omschrijving"), 30),
                              field(QStringLiteral("Prijs"), db::FieldType::Float), date(QStringLiteral("Datum")),
                              boolean(QStringLiteral("Actief")), memo(QStringLiteral("Notitie"))},
                             QStringLiteral("Kode")));
    catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company,
                       table(QStringLiteral("rts"), {integer(QStringLiteral("Kode")), text(QStringLiteral("Omschrijving"), 30)},
                             QStringLiteral("Kode")));
}

// Every row of a table's keys, in key order.
QStringList sleutels(const QString &plaats, const QString &tabel)
{
    serverfixture::Place p(plaats);
    db::Table t(&p.database, tabel);
    t.open();
    QStringList uit;
    for (t.first(); !t.eof(); t.next())
        uit << t.fieldByName(QStringLiteral("Kode")).asString();
    return uit;
}

// An archive of company 1 alone, its table "art" (Kode, Prijs) filled by
// the statements.
void archiefVanBedrijfEen(const QString &archief, const QStringList &sql)
{
    const QString bron = testenv::freshDir(QStringLiteral("bron"));
    const QString map = QDir(bron).filePath(QStringLiteral("1"));
    QDir().mkpath(map);
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Bron"));
        d.setPath(map);
        d.open();
        d.createTable(db::fields::table(QStringLiteral("art"),
                                        {db::fields::text(QStringLiteral("Kode"), 20),
                                         db::fields::field(QStringLiteral("Prijs"), db::FieldType::Float)},
                                        QStringLiteral("Kode")));
        for (const QString &q : sql)
            d.execSql(q);
    }
    ASSERT_TRUE(shell::createArchive(archief, bron).ok());
}

class BackupOpServer : public ServerBedrijfFixture {
protected:
    QString plaats; // the drive "C" of the backup windows
    QString archief;

    void Tabellen(core::TableCatalog &catalogus) override { bedrijfsTabellen(catalogus); }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        if (IsSkipped())
            return;
        plaats = testenv::freshDir(QStringLiteral("backup-c"));
        archief = QDir(plaats).filePath(BackupArchiefNaam);
        ZetBackupLocaties({{QChar(u'C'), plaats, QStringLiteral("C:  ") + plaats}});
        addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
        zetTeller(41);
    }
    void TearDown() override
    {
        ZetBackupLocaties({});
        ServerBedrijfFixture::TearDown();
    }

    void zetTeller(int laatsteFactuur)
    {
        serverfixture::Place lijst(core::companyListPlace(server));
        lijst.database.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteFaktuurNummer = ? WHERE Nummer = 1"),
                               {laatsteFactuur});
    }

    // Company 1 in version "OUD" (one article, one route) or "NIEUW" (two
    // of each), all on the server.
    void zetVersie(const QString &versie)
    {
        serverfixture::Place p(companyPlace(1));
        p.database.startTransaction();
        p.database.execSql(QStringLiteral("DELETE FROM art"));
        p.database.execSql(QStringLiteral("DELETE FROM rts"));
        const int n = versie == QLatin1String("NIEUW") ? 2 : 1;
        for (int i = 1; i <= n; ++i) {
            p.database.execSql(QStringLiteral("INSERT INTO art (Kode, Omschrijving, Prijs) VALUES (?, ?, ?)"),
                               {versie + QString::number(i), QStringLiteral("brood"), 1.5 * i});
            p.database.execSql(QStringLiteral("INSERT INTO rts (Kode, Omschrijving) VALUES (?, ?)"), {i, versie});
        }
        p.database.commit();
    }
    // "OUD" or "NIEUW" when company 1 holds that version whole.
    QString versie()
    {
        const QStringList art = sleutels(companyPlace(1), QStringLiteral("art"));
        serverfixture::Place p(companyPlace(1));
        db::Table r(&p.database, QStringLiteral("rts"));
        r.open();
        QStringList routes;
        for (r.first(); !r.eof(); r.next())
            routes << r.fieldByName(QStringLiteral("Omschrijving")).asString();
        if (art == QStringList{QStringLiteral("OUD1")} && routes == QStringList{QStringLiteral("OUD")})
            return QStringLiteral("OUD");
        if (art == QStringList({QStringLiteral("NIEUW1"), QStringLiteral("NIEUW2")}) &&
            routes == QStringList({QStringLiteral("NIEUW"), QStringLiteral("NIEUW")}))
            return QStringLiteral("NIEUW");
        return art.join(QLatin1Char(',')) + QLatin1Char('/') + routes.join(QLatin1Char(','));
    }

    // A folder installation with company 1 (rows in every table, a counter),
    // made by the program's first start in a fresh folder: its template.
    static QString mapInstallatie(const QString &naam, bool metBedrijf)
    {
        db::MemoryAliasConfig aliases;
        core::TableCatalog catalogus;
        bedrijfsTabellen(catalogus);
        const QString sjabloon =
            core::templateFolder(core::prepareProgramRoot(aliases, catalogus, testenv::freshDir(naam)).root);
        if (!metBedrijf)
            return sjabloon;
        serverfixture::Place lijst(core::companyListPlace(sjabloon));
        db::Table record(&lijst.database, QStringLiteral("bdrksn"));
        record.open();
        EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(sjabloon, core::companyPlace(sjabloon, QStringLiteral("1")), {},
                                               [&] {
                                                   record.append();
                                                   record.fieldByName(QStringLiteral("Nummer")).setAsInteger(1);
                                                   record.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij Map"));
                                                   record.fieldByName(QStringLiteral("LaatsteFaktuurNummer")).setAsInteger(77);
                                                   record.post();
                                               }),
                  bedrijfsmap::Aanmaak::Gelukt);
        serverfixture::Place bedrijf(core::companyPlace(sjabloon, QStringLiteral("1")));
        for (const QString &t : bedrijf.tables())
            vul(bedrijf.database, t, 3);
        return sjabloon;
    }

    // The restore through the window, its question answered yes: what the
    // user was told.
    QStringList zetTerugMetJa()
    {
        testenv::script().clear();
        TBackupOphalenForm ophalen;
        ophalen.show();
        testenv::script().answer(dlg::IDYES);
        QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
        return testenv::script().texts();
    }
    QString zarnDirectory(const QString &installatie)
    {
        serverfixture::Place lijst(core::companyListPlace(installatie));
        db::Table t(&lijst.database, QStringLiteral("bdrksn"));
        t.open();
        return t.lookup(QStringLiteral("Nummer"), 1, QStringLiteral("ZarnDirectory")).toString();
    }
    bool backupDoorHetVenster()
    {
        testenv::script().clear();
        TBackupMakenForm maken;
        maken.show();
        QTest::mouseClick(maken.BackupBitBtn, Qt::LeftButton);
        return testenv::script().texts() == QStringList{QStringLiteral("De backup is gemaakt: ") + archief};
    }
};

TEST_F(BackupOpServer, ABackupOfAServerCompanyRestoresIntoAFolderCompanyTableByTable)
{
    {
        serverfixture::Place bedrijf(companyPlace(1));
        for (const QString &t : bedrijf.tables())
            vul(bedrijf.database, t, 3);
    }
    ASSERT_TRUE(backupDoorHetVenster()) << testenv::script().texts().join(QLatin1Char('|')).toStdString();
    QStringList leden;
    ASSERT_TRUE(shell::listArchive(archief, &leden).ok());
    for (const char *lid : {"data.sqlite", "Default/data.sqlite", "1/data.sqlite"})
        EXPECT_TRUE(leden.contains(QString::fromLatin1(lid))) << lid << ": " << leden.join(QLatin1Char(' ')).toStdString();

    // Another installation, in folders, restores it (a program of its own).
    const QString map = mapInstallatie(QStringLiteral("map"), false);
    const QString mapRoot = core::programRootOfTemplate(map);
    QProcess p;
    p.start(helper(), {QStringLiteral("restore"), mapRoot, plaats});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();

    const QMap<QString, QStringList> opServer = bedrijfAlsTekst(server, 1);
    EXPECT_EQ(bedrijfAlsTekst(map, 1), opServer);
    EXPECT_TRUE(opServer.contains(QStringLiteral("art")));
    EXPECT_EQ(opServer.value(QStringLiteral("art")).size(), 2 + 3); // structure, key, three rows
    // The record names the company's folder there.
    EXPECT_EQ(zarnDirectory(map), QDir::toNativeSeparators(core::companyPlace(map, QStringLiteral("1"))));
}

TEST_F(BackupOpServer, AFolderBackupRestoresIntoTheServerCompanyTableByTable)
{
    const QString map = mapInstallatie(QStringLiteral("map"), true);
    QString fout;
    ASSERT_TRUE(MaakBackup(core::programRootOfTemplate(map), plaats, &fout)) << fout.toStdString();
    // The server company holds other rows and a table the backup has not.
    zetVersie(QStringLiteral("OUD"));
    {
        serverfixture::Place p(companyPlace(1));
        p.database.createTable(db::fields::table(QStringLiteral("later"), {db::fields::text(QStringLiteral("Kode"), 5)},
                                                 QStringLiteral("Kode")));
    }

    EXPECT_EQ(zetTerugMetJa(), (QStringList{TerugzettenVraagOpServer(archief, server),
                                            QStringLiteral("De backup is teruggezet.")}));
    EXPECT_EQ(bedrijfAlsTekst(server, 1), bedrijfAlsTekst(map, 1));
    EXPECT_FALSE(serverfixture::Place(companyPlace(1)).tables().contains(QStringLiteral("later")));
    EXPECT_EQ(zarnDirectory(server), QStringLiteral("c1"));
    EXPECT_TRUE(HoofdDataModule->ZarnBedrijfDatabase->connected());
    // The restored company is worked in as before.
    serverfixture::Place p(companyPlace(1));
    db::Table art(&p.database, QStringLiteral("art"));
    art.open();
    art.append();
    art.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("NA"));
    art.post();
    EXPECT_EQ(art.recordCount(), 4);
}

TEST_F(BackupOpServer, ARestoreIsRefusedWhileAnotherPcWorksInTheCompanyNamingWho)
{
    zetVersie(QStringLiteral("NIEUW"));
    ASSERT_TRUE(backupDoorHetVenster());
    zetVersie(QStringLiteral("OUD"));
    {
        Peer jan;
        ASSERT_TRUE(jan.started());
        ASSERT_EQ(jan.ask(QStringLiteral("user jan")), QStringLiteral("ok"));
        ASSERT_EQ(jan.ask(QStringLiteral("db ") + companyPlace(1)), QStringLiteral("ok"));
        ASSERT_EQ(jan.ask(QStringLiteral("edit art OUD1")), QStringLiteral("ok"));
        EXPECT_EQ(zetTerugMetJa(), (QStringList{TerugzettenVraagOpServer(archief, server),
                                                QStringLiteral("De backup kan niet worden teruggezet: jan werkt nog in "
                                                               "het programma.")}));
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_EQ(versie(), QStringLiteral("OUD"));
        EXPECT_EQ(jan.ask(QStringLiteral("set art Omschrijving van jan")), QStringLiteral("ok"));
        EXPECT_EQ(jan.ask(QStringLiteral("post art")), QStringLiteral("ok"));
    }
    // Jan has gone: the restore goes through.
    EXPECT_EQ(zetTerugMetJa().value(1), QStringLiteral("De backup is teruggezet."));
    EXPECT_EQ(versie(), QStringLiteral("NIEUW"));
}

// A PC that has chosen a company but opened none of its tables, or works
// in another company than the backup's, is at work in the program too.
TEST_F(BackupOpServer, ARestoreIsRefusedWhileAnotherPcIsConnectedWithoutATableOpen)
{
    zetVersie(QStringLiteral("NIEUW"));
    ASSERT_TRUE(backupDoorHetVenster());
    addCompany(2, QStringLiteral("Bloemen Twee"), QStringLiteral("Gouda"));
    const struct {
        const char *wie;
        QString plaats;
    } gevallen[] = {{"kees", companyPlace(1)}, {"els", companyPlace(2)}, {"bas", core::companyListPlace(server)}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.wie);
        zetVersie(QStringLiteral("OUD"));
        Peer pc;
        ASSERT_TRUE(pc.started());
        ASSERT_EQ(pc.ask(QStringLiteral("user ") + QLatin1String(g.wie)), QStringLiteral("ok"));
        ASSERT_EQ(pc.ask(QStringLiteral("db ") + g.plaats), QStringLiteral("ok"));
        EXPECT_EQ(zetTerugMetJa().value(1), QStringLiteral("De backup kan niet worden teruggezet: ") +
                                                QLatin1String(g.wie) + QStringLiteral(" werkt nog in het programma."));
        EXPECT_EQ(versie(), QStringLiteral("OUD"));
    }
    EXPECT_EQ(zetTerugMetJa().value(1), QStringLiteral("De backup is teruggezet."));
    EXPECT_EQ(versie(), QStringLiteral("NIEUW"));
}

TEST_F(BackupOpServer, AValueThatDoesNotFitTheServerIsNamedAndNothingIsRestored)
{
    // Stored as it is in the folder's database, where a column takes any value.
    ASSERT_NO_FATAL_FAILURE(archiefVanBedrijfEen(archief, {QStringLiteral("INSERT INTO art (Kode, Prijs) VALUES ('A', 2.5)"),
                                                          QStringLiteral("INSERT INTO art (Kode, Prijs) VALUES ('B', 'twee')")}));
    zetVersie(QStringLiteral("OUD"));
    EXPECT_EQ(zetTerugMetJa(),
              (QStringList{TerugzettenVraagOpServer(archief, server),
                           QStringLiteral("De backup kan niet worden teruggezet: in de database van bedrijf 1 past een "
                                          "waarde niet op de server: record 2 van tabel art heeft in veld Prijs de waarde "
                                          "'twee', die daar niet in past (het is geen getal).\rEr is niets teruggezet.")}));
    EXPECT_EQ(versie(), QStringLiteral("OUD"));
}

TEST_F(BackupOpServer, ARestoreKilledAtRandomMomentsLeavesTheCompanyWholeOldOrNew)
{
    // A table of some size, so that the restore's transaction takes a while.
    const auto veel = [&] {
        serverfixture::Place p(companyPlace(1));
        db::Table t(&p.database, QStringLiteral("veel"));
        t.open();
        return t.recordCount();
    };
    {
        serverfixture::Place p(companyPlace(1));
        p.database.createTable(db::fields::table(QStringLiteral("veel"), {db::fields::integer(QStringLiteral("Kode"))},
                                                 QStringLiteral("Kode")));
        p.database.startTransaction();
        for (int i = 1; i <= 3000; ++i)
            p.database.execSql(QStringLiteral("INSERT INTO veel (Kode) VALUES (?)"), {i});
        p.database.commit();
    }
    zetVersie(QStringLiteral("NIEUW"));
    zetTeller(50);
    QString fout;
    ASSERT_TRUE(MaakBackup(start.root, plaats, &fout, server)) << fout.toStdString();
    // This program's own connections are none of the restore's business.
    HoofdDataModule->ZarnDatabase->close();
    HoofdDataModule->ZarnBedrijfDatabase->close();
    const auto teller = [&] {
        serverfixture::Place lijst(core::companyListPlace(server));
        db::Table t(&lijst.database, QStringLiteral("bdrksn"));
        t.open();
        return t.lookup(QStringLiteral("Nummer"), 1, QStringLiteral("LaatsteFaktuurNummer")).toInt();
    };
    const auto zetOud = [&] {
        zetVersie(QStringLiteral("OUD"));
        zetTeller(41);
        serverfixture::Place(companyPlace(1)).database.execSql(QStringLiteral("DELETE FROM veel"));
    };
    const QStringList args = {QStringLiteral("restore"), start.root, plaats, server};

    // How long a whole restore takes here; the kills fall within it.
    zetOud();
    QElapsedTimer klok;
    klok.start();
    ASSERT_EQ(QProcess::execute(helper(), args), 0);
    const int duur = std::max<int>(20, int(klok.elapsed()));
    ASSERT_EQ(versie(), QStringLiteral("NIEUW"));
    ASSERT_EQ(teller(), 50);

    // The tables are replaced at the end of the run: most kills fall there,
    // some after it.
    int oud = 0, nieuw = 0;
    for (int proef = 0; proef < 10; ++proef) {
        SCOPED_TRACE(proef);
        zetOud();
        QProcess p;
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(helper(), args);
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(duur / 2, duur * 6 / 5));
        testenv::killGroup(p);
        const QString v = versie();
        ASSERT_TRUE(v == QLatin1String("OUD") || v == QLatin1String("NIEUW")) << v.toStdString();
        // The list and the company are of one restore.
        ASSERT_EQ(teller(), v == QLatin1String("OUD") ? 41 : 50);
        ASSERT_EQ(veel(), v == QLatin1String("OUD") ? 0 : 3000);
        (v == QLatin1String("OUD") ? oud : nieuw)++;
    }
    RecordProperty("old", oud);
    RecordProperty("new", nieuw);
    // A restore after the kills finds nothing in its way and leaves nothing.
    zetOud();
    ASSERT_EQ(QProcess::execute(helper(), args), 0);
    EXPECT_EQ(versie(), QStringLiteral("NIEUW"));
    EXPECT_TRUE(QDir(start.root).entryList({QStringLiteral("ZarnHerstel-*")}, QDir::Dirs).isEmpty());
}

// A server that does not answer is named, and nothing is made or changed.
TEST(BackupOpEenServerDieNietAntwoordt, IsNamedAndNothingIsMadeOrRestored)
{
    const QString server = QStringLiteral("postgresql:host=/geen/server dbname=kantoor");
    const QString root = testenv::freshDir(QStringLiteral("root"));
    const QString plaats = testenv::freshDir(QStringLiteral("backup-c"));
    const QString archief = QDir(plaats).filePath(BackupArchiefNaam);
    QString fout;
    EXPECT_FALSE(MaakBackup(root, plaats, &fout, server));
    EXPECT_TRUE(fout.startsWith(QStringLiteral("Het maken van de backup ") + archief +
                                QStringLiteral(" is mislukt.\rDe gegevens op de databaseserver (host=/geen/server "
                                               "dbname=kantoor) kunnen niet worden gelezen: Database ZarnDatabase: ")))
        << fout.toStdString();
    EXPECT_TRUE(fout.endsWith(QStringLiteral(".\rEr is geen backup gemaakt."))) << fout.toStdString();
    EXPECT_FALSE(QFile::exists(archief));

    ASSERT_NO_FATAL_FAILURE(archiefVanBedrijfEen(archief, {}));
    EXPECT_FALSE(HaalBackupOp(root, plaats, &fout, {}, server));
    EXPECT_TRUE(fout.startsWith(QStringLiteral("De backup kan niet worden teruggezet: Database ZarnDatabase: ")))
        << fout.toStdString();
    EXPECT_TRUE(fout.endsWith(QStringLiteral(".\rEr is niets teruggezet."))) << fout.toStdString();
    EXPECT_FALSE(fout.contains(QStringLiteral(".."))) << fout.toStdString();
    EXPECT_TRUE(QDir(root).entryList({QStringLiteral("ZarnHerstel-*")}, QDir::Dirs).isEmpty());
}

} // namespace
