// Companies on a database server, driven through the windows as a user
// would: "Nieuw bedrijf" makes a schema from the template with the same
// refusals and messages as in a folder, in one transaction with its record
// (also when a second program is killed half way), deleting a company drops
// its schema, choosing one points the company database at its schema, and a
// second PC works in the same company at the same time, and the company
// another PC changes is refused, naming it.

#include "serverfixture.h"

#include "core/bedrijven/bedrijfselectie.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "peer.h"
#include "platform/db/lockregistry.h"
#include "platform/controls/dbcontrols.h"

#include <QProcess>
#include <QThread>
#include <QRandomGenerator>
#include <QTabWidget>

namespace {

const QString kToevoegen =
    QStringLiteral("Dit bedrijf komt nog niet voor in de Bedrijfskonstanten.\r\rWilt u deze nu toevoegen?");
const QString kInGebruik = QStringLiteral("Huidige nummer is al in gebruik, probeer een ander nummer!");

// The template holds two company tables, one of them with a row.
class OpServer : public ServerBedrijfFixture {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        using namespace db::fields;
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company,
                           db::fields::table(QStringLiteral("rts"), {integer(QStringLiteral("Kode")),
                                                                     text(QStringLiteral("Omschrijving"), 30)},
                                             QStringLiteral("Kode")));
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company,
                           db::fields::table(QStringLiteral("debavl"), {integer(QStringLiteral("DebiteurNummer")),
                                                                        text(QStringLiteral("DebiteurNaam"), 30)},
                                             QStringLiteral("DebiteurNummer")));
    }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        if (IsSkipped())
            return;
        serverfixture::Place sjabloon(templatePlace());
        db::Table routes(&sjabloon.database, QStringLiteral("rts"));
        routes.open();
        routes.append();
        routes.fieldByName(QStringLiteral("Kode")).setAsInteger(1);
        routes.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("NOORD"));
        routes.post();
    }
    QStringList tablesOf(const QString &place) { return serverfixture::Place(place).tables(); }
    QString firstRoute(const QString &place)
    {
        serverfixture::Place p(place);
        db::Table t(&p.database, QStringLiteral("rts"));
        t.open();
        t.first();
        return t.eof() ? QString() : t.fieldByName(QStringLiteral("Omschrijving")).asString();
    }
};

class NieuwOpServer : public VensterFixture<TOnderhoudBedrijfsKonstantenForm, OpServer> {
protected:
    void zoek(const QString &nummer)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, nummer);
    }
    bool browsing() const { return !form->InvoegModus && !form->WijzigModus && form->NieuwBitBtn->isEnabled(); }
    // "12" typed, the question answered yes, a name and a town, saved.
    void nieuwBedrijf(const QString &nummer)
    {
        zoek(nummer);
        testenv::script().answer(dlg::IDYES);
        click(form, "WijzigenBitBtn");
        ASSERT_TRUE(form->InvoegModus);
        type(form, "NaamDBEdit", QStringLiteral("Banketbakkerij Twaalf"));
        type(form, "WoonplaatsDBEdit", QStringLiteral("Gouda"));
        click(form, "OpslaanBitBtn");
    }
};

TEST_F(NieuwOpServer, ANewCompanyIsASchemaWithTheTemplatesTablesAndRows)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    nieuwBedrijf(QStringLiteral("0012"));
    EXPECT_TRUE(browsing());
    EXPECT_EQ(texts(), QStringList{kToevoegen}); // nothing went wrong
    ASSERT_TRUE(schemaExists(QStringLiteral("c12")));
    EXPECT_EQ(tablesOf(companyPlace(12)), tablesOf(templatePlace()));
    EXPECT_TRUE(tablesOf(companyPlace(12)).contains(QStringLiteral("debavl")));
    EXPECT_EQ(firstRoute(companyPlace(12)), QStringLiteral("NOORD"));
    EXPECT_EQ(veld(12, "Naam").toString(), QStringLiteral("Banketbakkerij Twaalf"));
    EXPECT_EQ(veld(12, "ZarnDirectory").toString(), QStringLiteral("c12"));
    // The new company's tables take rows of their own.
    serverfixture::Place twaalf(companyPlace(12));
    db::Table routes(&twaalf.database, QStringLiteral("rts"));
    routes.open();
    routes.append();
    routes.fieldByName(QStringLiteral("Kode")).setAsInteger(2);
    routes.post();
    EXPECT_EQ(routes.recordCount(), 2);
    EXPECT_EQ(firstRoute(templatePlace()), QStringLiteral("NOORD"));
    serverfixture::Place sjabloon(templatePlace());
    db::Table sjabloonRoutes(&sjabloon.database, QStringLiteral("rts"));
    sjabloonRoutes.open();
    EXPECT_EQ(sjabloonRoutes.recordCount(), 1);
}

// What a schema of that number holds (here made by hand) is not saved onto:
// the refusal of a folder that exists, and another number is saved as usual.
TEST_F(NieuwOpServer, ANumberWhoseSchemaExistsIsRefusedAndAnotherIsSaved)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    serverfixture::Place(core::schemaPlace(server, QStringLiteral("pg_catalog")))
        .database.execSql(QStringLiteral("CREATE SCHEMA c12"));
    open();
    nieuwBedrijf(QStringLiteral("12"));
    EXPECT_EQ(texts(), (QStringList{kToevoegen, kInGebruik}));
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_FALSE(veld(12, "Naam").isValid());
    EXPECT_TRUE(tablesOf(companyPlace(12)).isEmpty());

    testenv::script().clear();
    form->ZoekEdit->selectAll();
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("13"));
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(browsing());
    EXPECT_EQ(veld(13, "Naam").toString(), QStringLiteral("Banketbakkerij Twaalf"));
    EXPECT_EQ(tablesOf(companyPlace(13)), tablesOf(templatePlace()));
}

// A template without tables (or without its schema) is named as the
// template folder is, and nothing is saved.
TEST_F(NieuwOpServer, ATemplateWithoutTablesIsNamedAndNothingIsSaved)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    for (const bool zonderSchema : {false, true}) {
        SCOPED_TRACE(zonderSchema ? "no schema" : "no tables");
        serverfixture::Place beheer(core::schemaPlace(server, QStringLiteral("pg_catalog")));
        beheer.database.execSql(QStringLiteral("DROP SCHEMA dflt CASCADE"));
        if (!zonderSchema)
            beheer.database.execSql(QStringLiteral("CREATE SCHEMA dflt"));
        testenv::script().clear();
        open();
        nieuwBedrijf(QStringLiteral("12"));
        EXPECT_EQ(texts(), (QStringList{kToevoegen,
                                        QStringLiteral("Het nieuwe bedrijf kan niet worden aangemaakt: de sjabloonmap dflt "
                                                       "ontbreekt of bevat geen database.\rEr is niets opgeslagen.")}));
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_FALSE(schemaExists(QStringLiteral("c12")));
        EXPECT_FALSE(veld(12, "Naam").isValid());
        form->Bewerking().ZetModus(bewerking::Modus::Bladeren);
        dlg::done(form, dlg::mrCancel);
        settle();
    }
}

// The record's save fails inside the transaction: the schema goes with it.
TEST_F(OpServer, ARecordThatCannotBeSavedLeavesNoSchema)
{
    db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
    t.open();
    const auto r = [&] {
        return bedrijfsschema::MaakBedrijfsSchema(*HoofdDataModule->ZarnBedrijfDatabase, templatePlace(),
                                                  QStringLiteral("c12"), {}, [] {
                                                      throw db::DbError(db::ErrorKind::KeyViolation,
                                                                        QStringLiteral("Key violation."));
                                                  });
    };
    EXPECT_THROW(r(), db::DbError);
    EXPECT_FALSE(schemaExists(QStringLiteral("c12")));
    EXPECT_FALSE(HoofdDataModule->ZarnBedrijfDatabase->inTransaction());
    // The list's connection stands on its own schema again.
    EXPECT_EQ(t.recordCount(), 0);
    addCompany(12, QStringLiteral("Twaalf"), QStringLiteral("Gouda"));
    EXPECT_TRUE(schemaExists(QStringLiteral("c12")));
    t.refresh();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(NieuwOpServer, DeletingACompanyDropsItsSchemaAndRecord)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"));
    HuidigBedrijfsNummer = 1;
    open();
    zoek(QStringLiteral("2"));
    testenv::script().answer(dlg::IDYES);
    click(form, "VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Wilt U het bedrijf verwijderen ? (Alle informatie van dit bedrijf wordt verwijderd!)")});
    EXPECT_EQ(tabel().recordCount(), 1);
    EXPECT_FALSE(schemaExists(QStringLiteral("c2")));
    EXPECT_TRUE(schemaExists(QStringLiteral("c1")));
    EXPECT_TRUE(schemaExists(QStringLiteral("dflt")));
}

// Another PC changes company 1's constants (its record in the company list
// on the server): this PC can neither change nor delete that company, names
// the other, and may change another company meanwhile; once the other PC is
// done, and once another is killed while it holds the record, it can.
TEST_F(NieuwOpServer, ACompanyThatAnotherPcEditsCannotBeChangedOrDeletedAndAKilledOneLeavesNoLock)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"));
    open();
    const QString bezet = QStringLiteral("Scherm is in gebruik door: piet.\rProbeer het later nog eens");
    for (const bool doden : {false, true}) {
        Peer ander;
        ASSERT_TRUE(ander.started());
        ASSERT_EQ(ander.ask(QStringLiteral("user piet")), QStringLiteral("ok"));
        ASSERT_EQ(ander.ask(QStringLiteral("db ") + core::companyListPlace(server)), QStringLiteral("ok"));
        ASSERT_EQ(ander.ask(QStringLiteral("edit bdrksn 1")), QStringLiteral("ok"));
        testenv::script().clear();
        zoek(QStringLiteral("1"));
        click(form, "WijzigenBitBtn");
        EXPECT_EQ(texts(), QStringList{bezet});
        EXPECT_TRUE(browsing());
        testenv::script().answer(dlg::IDYES);
        click(form, "VerwijderenBitBtn");
        EXPECT_EQ(texts().last(), bezet);
        EXPECT_EQ(tabel().recordCount(), 2);
        EXPECT_TRUE(schemaExists(QStringLiteral("c1")));

        zoek(QStringLiteral("2"));
        click(form, "WijzigenBitBtn");
        EXPECT_TRUE(form->WijzigModus);
        click(form, "AnnulerenBitBtn");
        if (doden)
            ander.kill();
        else
            ASSERT_EQ(ander.ask(QStringLiteral("cancel bdrksn")), QStringLiteral("ok"));
        testenv::script().clear();
        zoek(QStringLiteral("1"));
        click(form, "WijzigenBitBtn");
        EXPECT_TRUE(form->WijzigModus) << texts().join(u'|').toStdString();
        click(form, "AnnulerenBitBtn");
    }
}

// A second program makes company 12 on the server and is killed (SIGKILL)
// at a random moment: afterwards there is a record with its schema, or
// neither, and the number can be made again.
TEST_F(OpServer, AMakingKilledAnywhereLeavesTheCompanyWholeOrAbsent)
{
    const QString helper = testenv::binaryDir() + QStringLiteral("/tests/core/bedrijfsmap_helper");
    const QString lijst = core::companyListPlace(server);
    int heel = 0, weg = 0;
    for (int ronde = 0; ronde < 6; ++ronde) {
        SCOPED_TRACE(ronde);
        QProcess p;
        p.start(helper, {templatePlace(), QStringLiteral("c12"), lijst, QStringLiteral("12"), QStringLiteral("20")});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForReadyRead(10000));
        QThread::msleep(QRandomGenerator::global()->bounded(400));
        p.kill();
        p.waitForFinished(10000);
        serverfixture::Place l(lijst);
        db::Table t(&l.database, QStringLiteral("bdrksn"));
        t.open();
        const bool record = t.lookup(QStringLiteral("Nummer"), 12, QStringLiteral("Nummer")).isValid();
        EXPECT_EQ(record, schemaExists(QStringLiteral("c12")));
        if (record) {
            ++heel;
            EXPECT_EQ(tablesOf(companyPlace(12)), tablesOf(templatePlace()));
            t.findKey({12});
            t.deleteRecord();
            l.database.execSql(QStringLiteral("DROP SCHEMA c12 CASCADE"));
        } else {
            ++weg;
        }
    }
    // A whole run, unkilled, makes it.
    QProcess p;
    p.start(helper, {templatePlace(), QStringLiteral("c12"), lijst, QStringLiteral("12"), QStringLiteral("0")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(schemaExists(QStringLiteral("c12")));
    RecordProperty("whole", heel);
    RecordProperty("absent", weg);
}

class KiesOpServer : public VensterFixture<TSelectBedrijfForm, OpServer> {};

// Company 12 chosen on this PC while another PC (a second process with its
// own connection) works in it: each sees what the other saved.
TEST_F(KiesOpServer, ChoosingACompanyReadsItsSchemaWhileAnotherPcWorksInIt)
{
    addCompany(3, QStringLiteral("Bakkerij Drie"), QStringLiteral("Delft"));
    addCompany(12, QStringLiteral("Banketbakkerij Twaalf"), QStringLiteral("Gouda"));
    Peer anderePc;
    ASSERT_TRUE(anderePc.started());
    ASSERT_EQ(anderePc.ask(QStringLiteral("db ") + companyPlace(12)), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("insert rts 7 Omschrijving WEST")), QStringLiteral("ok"));

    open();
    form->BedrijfsnummerEdit->selectAll();
    QTest::keyClicks(form->BedrijfsnummerEdit, QStringLiteral("12"));
    EXPECT_EQ(form->BedrijfsnaamEdit->text(), QStringLiteral("Banketbakkerij Twaalf"));
    click(form, "SelecterenBitBtn");
    settle();
    EXPECT_EQ(HuidigBedrijfsNummer, 12);
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->connected());
    EXPECT_TRUE(HoofdDataModule->ZarnDatabase->isServer());
    db::Table &routes = *HoofdDataModule->RoutesTabel;
    routes.open();
    EXPECT_TRUE(routes.locate(QStringLiteral("Kode"), 7));
    EXPECT_EQ(routes.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("WEST"));
    routes.append();
    routes.fieldByName(QStringLiteral("Kode")).setAsInteger(8);
    routes.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("OOST"));
    routes.post();
    EXPECT_EQ(anderePc.ask(QStringLiteral("edit rts 8")), QStringLiteral("ok")); // found there
    EXPECT_EQ(anderePc.ask(QStringLiteral("cancel rts")), QStringLiteral("ok"));
    routes.close();
    // Company 3 was not touched.
    EXPECT_EQ(firstRoute(companyPlace(3)), QStringLiteral("NOORD"));
    EXPECT_EQ(serverfixture::Place(companyPlace(3)).tables(), tablesOf(templatePlace()));
}

// While another PC has company 12 shut (its tables being replaced), choosing
// it is refused naming that PC's user, and no company is open; afterwards it
// can be chosen.
TEST_F(KiesOpServer, ACompanyAnotherPcHasShutCannotBeChosenUntilItIsFree)
{
    addCompany(12, QStringLiteral("Banketbakkerij Twaalf"), QStringLiteral("Gouda"));
    Peer anderePc(QStringLiteral("/tests/core/bedrijf_peer"));
    ASSERT_TRUE(anderePc.started());
    ASSERT_EQ(anderePc.ask(QStringLiteral("user piet")), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("sluit 12 ") + server), QStringLiteral("ok"));

    const auto kies = [this] {
        open();
        form->BedrijfsnummerEdit->selectAll();
        QTest::keyClicks(form->BedrijfsnummerEdit, QStringLiteral("12"));
        click(form, "SelecterenBitBtn");
        settle();
    };
    testenv::script().clear();
    kies();
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("Bedrijf 12 wordt bijgewerkt door piet. Probeer het later nog eens.")});
    EXPECT_EQ(HuidigBedrijfsNummer, 0);
    EXPECT_FALSE(HoofdDataModule->ZarnDatabase->connected());

    ASSERT_EQ(anderePc.ask(QStringLiteral("vrij")), QStringLiteral("ok"));
    testenv::script().clear();
    kies();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(HuidigBedrijfsNummer, 12);
    EXPECT_TRUE(HoofdDataModule->ZarnDatabase->connected());
    // Now this PC works in it: the other cannot shut it.
    EXPECT_EQ(anderePc.ask(QStringLiteral("sluit 12 ") + server), QStringLiteral("refused ") + db::currentUserName());
}

} // namespace
