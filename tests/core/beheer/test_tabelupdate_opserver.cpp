// The table update with the companies on a database server: the template's
// and every company's schema brought to the new structure with their data,
// each company in one transaction; a company another PC works in is refused,
// naming its user, and a PC cannot choose a company while it is shut; a PC
// killed while in the company holds nothing up; a table that cannot be put in
// place leaves every table of that company as it was.

#include "core/beheer/tabelupdate.h"
#include "core/beheer/mapkeuze.h"

#include "peer.h"
#include "serverfixture.h"
#include "toolsfixture.h"

#include "core/bedrijven/bedrijfsgebruik.h"
#include "core/start/programmamap.h"
#include "platform/db/lockregistry.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tools;

namespace {

db::TableDef artOud()
{
    return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 30)}, "Kode");
}

db::TableDef artNieuw()
{
    return db::fields::table(
        "art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 30), db::fields::real("Prijs")}, "Kode");
}

db::TableDef rtsOud()
{
    return db::fields::table("rts", {db::fields::integer("Kode"), db::fields::text("Omschrijving", 30)}, "Kode");
}

// Only the length of Omschrijving differs from rtsOud, 40 instead of 30, so the size alone tells
// which of the two structures a company has.
db::TableDef rtsNieuw()
{
    return db::fields::table("rts", {db::fields::integer("Kode"), db::fields::text("Omschrijving", 40)}, "Kode");
}

// Prijs is left out on purpose, so the same list reads a table before and after its conversion.
const QStringList kArtVelden = {QStringLiteral("Kode"), QStringLiteral("Omschrijving")};

// Runs the update against companies on a server. SetUp makes two companies with one art record
// each and stages the new art structure, run converts them in this process, and pc starts a second
// process that plays another PC. The tests then compare the log, the messages and the tables of
// each company.
class UpdateOpServer : public ServerBedrijfFixture {
protected:
    QString staging;
    // log receives the lines of the update log and meldingen the messages meant for the user; run
    // empties both first.
    QStringList log, meldingen;

    // Puts the old art and rts structures in the catalogue beside the core tables. No test builds
    // rts itself, so the one that uses it relies on this registration.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, artOud());
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, rtsOud());
    }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // anything uses the server.
        if (IsSkipped())
            return;
        // This is the name under which this program appears to other PCs; the refusals that
        // mention jan below come from it.
        db::setConfiguredUserName(QStringLiteral("jan"));
        addCompany(1, QStringLiteral("Bakkerij Een"), QStringLiteral("Delft"));
        addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"));
        maakTabel(companyPlace(1), artOud(), {{QStringLiteral("A1"), QStringLiteral("Brood")}});
        maakTabel(companyPlace(2), artOud(), {{QStringLiteral("B2"), QStringLiteral("Taart")}});
        staging = testenv::freshDir(QStringLiteral("ZarnTemp"));
        maakTabelBestand(QDir(staging).filePath(QStringLiteral("art.DB")), artNieuw());
    }
    void TearDown() override
    {
        // The name is set only when the test was not skipped, so only then is it cleared. The base
        // class cleans up last.
        if (!IsSkipped())
            db::setConfiguredUserName(QString());
        ServerBedrijfFixture::TearDown();
    }
    // Returns true when something failed, as FoutOpgetreden tells after Start. Each call starts
    // with empty lists, so after a second run only its own lines and messages are seen.
    bool run(const QList<int> &bedrijven, const QStringList &bestanden = {QStringLiteral("art.DB")})
    {
        log.clear();
        meldingen.clear();
        TabelUpdate u(HoofdDataModule->ZarnSession, server, staging);
        // Blank lines and separators are dropped as they arrive, so the tests can compare log
        // directly.
        u.log = [this](const QString &l) {
            if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('*')) && !l.startsWith(QLatin1Char('=')))
                log << l;
        };
        u.meld = [this](const QString &m) { meldingen << m; };
        // Loading has to succeed in all these tests, so a failure that run reports comes from the
        // companies and not from the staged files.
        EXPECT_TRUE(u.LaadTabellen(bestanden));
        u.Start(bedrijven);
        return u.FoutOpgetreden();
    }
    // field gives a pointer, null when the field does not exist, which turns into the bool.
    bool heeftPrijs(const QString &plaats) { return structuur(plaats, QStringLiteral("art")).field(QStringLiteral("Prijs")); }
    // Starts a separate process and gives it a user name before any other command. Commands and
    // answers are single texts, and a command that succeeds is answered with ok. The process
    // belongs to the returned pointer.
    std::unique_ptr<Peer> pc(const QString &gebruiker)
    {
        auto p = std::make_unique<Peer>(QStringLiteral("/tests/core/bedrijf_peer"));
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(p->started());
        EXPECT_EQ(p->ask(QStringLiteral("user ") + gebruiker), QStringLiteral("ok"));
        return p;
    }
};

TEST_F(UpdateOpServer, EveryCompanyAndTheTemplateGetTheNewStructureWithTheirRecords)
{
    EXPECT_FALSE(run({1, 2}));
    EXPECT_EQ(log, QStringList({QStringLiteral("Start met update van bedrijfnummer 1"),
                                QStringLiteral("Update van tabel art.DB met bedrijfnummer 1 is succesvol!"),
                                QStringLiteral("Einde update van bedrijf 1"),
                                QStringLiteral("Start met update van bedrijfnummer 2"),
                                QStringLiteral("Update van tabel art.DB met bedrijfnummer 2 is succesvol!"),
                                QStringLiteral("Einde update van bedrijf 2")}));
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(heeftPrijs(companyPlace(1)));
    EXPECT_TRUE(heeftPrijs(companyPlace(2)));
    // The template is converted too, without being in the list given to run.
    EXPECT_TRUE(heeftPrijs(templatePlace()));
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("art"), kArtVelden), Rows({{QStringLiteral("A1"), QStringLiteral("Brood")}}));
    EXPECT_EQ(lees(companyPlace(2), QStringLiteral("art"), kArtVelden), Rows({{QStringLiteral("B2"), QStringLiteral("Taart")}}));
    // A second run finds nothing to do.
    EXPECT_FALSE(run({1}));
    EXPECT_TRUE(log.contains(QStringLiteral("Update art.DB is niet nodig")));
}

TEST_F(UpdateOpServer, ACompanyAnotherPcWorksInIsRefusedNamingItsUserUntilItLeaves)
{
    auto piet = pc(QStringLiteral("piet"));
    // The other process chooses company 2 and stays in it until it is told to quit.
    ASSERT_EQ(piet->ask(QStringLiteral("kies 2 ") + server), QStringLiteral("ok"));

    // The refusal of company 2 makes the result true, while company 1 is still converted.
    EXPECT_TRUE(run({1, 2}));
    EXPECT_EQ(meldingen,
              QStringList{QStringLiteral("Bedrijf 2 kan niet worden bijgewerkt: piet werkt nog in het bedrijf.")});
    EXPECT_TRUE(heeftPrijs(companyPlace(1)));
    EXPECT_FALSE(heeftPrijs(companyPlace(2)));
    EXPECT_EQ(lees(companyPlace(2), QStringLiteral("art"), kArtVelden), Rows({{QStringLiteral("B2"), QStringLiteral("Taart")}}));

    // This program's own company database does not count.
    HuidigBedrijfsNummer = 1;
    // This process now has company 1 open itself. If its own use counted, the run below would
    // refuse company 1.
    HoofdDataModule->ZetZarnDatabaseMap(companyPlace(1));
    EXPECT_EQ(piet->ask(QStringLiteral("quit")), QStringLiteral("ok"));
    // Company 1 already has the new structure from the first run, so only company 2 still has to
    // be converted.
    EXPECT_FALSE(run({1, 2}));
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(heeftPrijs(companyPlace(2)));
}

TEST_F(UpdateOpServer, APcKilledWhileInTheCompanyHoldsNothingUp)
{
    auto piet = pc(QStringLiteral("piet"));
    ASSERT_EQ(piet->ask(QStringLiteral("kies 2 ") + server), QStringLiteral("ok"));
    // The process ends without getting a chance to leave the company. The run follows at once, so
    // whatever it held must no longer count by then.
    piet->kill();
    EXPECT_FALSE(run({2}));
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(heeftPrijs(companyPlace(2)));
}

TEST_F(UpdateOpServer, APcCannotChooseACompanyWhileItIsShutAndCanAfterwards)
{
    // Declared before slot, which uses its database, so that the connection is destroyed after it.
    serverfixture::Place verbinding(companyPlace(2));
    // An optional, so that the slot can be given up halfway through the test with reset.
    std::optional<bedrijfsgebruik::Slot> slot;
    slot.emplace(verbinding.database, QStringLiteral("c2"));
    QStringList anderen;
    // Taking the slot shuts company 2 for others, as a running update does; anderen is there to
    // receive the users that stand in the way.
    ASSERT_TRUE(slot->neem(&anderen));

    auto piet = pc(QStringLiteral("piet"));
    EXPECT_EQ(piet->ask(QStringLiteral("kies 2 ") + server),
              QStringLiteral("refused Bedrijf 2 wordt bijgewerkt door jan. Probeer het later nog eens."));
    // Another company is free.
    EXPECT_EQ(piet->ask(QStringLiteral("kies 1 ") + server), QStringLiteral("ok"));
    // A second program shutting the company is refused too.
    auto klaas = pc(QStringLiteral("klaas"));
    // sluit asks for the same shut state from another process and is refused with the name of its
    // present holder, jan.
    EXPECT_EQ(klaas->ask(QStringLiteral("sluit 2 ") + server), QStringLiteral("refused jan"));
    slot.reset();
    // Destroying the slot has opened company 2 again, so piet can choose it now.
    EXPECT_EQ(piet->ask(QStringLiteral("kies 2 ") + server), QStringLiteral("ok"));
    // The reverse case: piet is working in the company, so it cannot be shut, and the refusal
    // names him.
    EXPECT_EQ(klaas->ask(QStringLiteral("sluit 2 ") + server), QStringLiteral("refused piet"));
}

TEST_F(UpdateOpServer, ATableThatCannotBePutInPlaceLeavesEveryTableOfTheCompanyAsItWas)
{
    // art.DB is already staged by SetUp; this adds a second table, whose new structure differs
    // only in a length.
    maakTabelBestand(QDir(staging).filePath(QStringLiteral("rts.DB")), rtsNieuw());
    // A program outside the company's use (the engine alone) holds the
    // routes open: the new routes cannot replace them.
    Peer ander;
    ASSERT_TRUE(ander.started());
    ASSERT_EQ(ander.ask(QStringLiteral("user klaas")), QStringLiteral("ok"));
    // Opens the database with db and not with kies, so this process does not register as a user of
    // the company and the update is not refused beforehand.
    ASSERT_EQ(ander.ask(QStringLiteral("db ") + companyPlace(1)), QStringLiteral("ok"));
    ASSERT_EQ(ander.ask(QStringLiteral("insert rts 7 Omschrijving WEST")), QStringLiteral("ok"));

    // art comes first in the list, so its conversion is already done when rts fails and has to be
    // undone with it.
    EXPECT_TRUE(run({1}, {QStringLiteral("art.DB"), QStringLiteral("rts.DB")}));
    // This line was written before rts failed and stays in the log; the line that no table was
    // changed comes on top of it.
    EXPECT_TRUE(log.contains(QStringLiteral("Update van tabel art.DB met bedrijfnummer 1 is succesvol!")));
    // One log entry with a carriage return in it, so it is compared as a single text.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Hellaas er is iets mis gegegaan! \rHet maken van een update van tabel rts.DB met bedrijfnummer 1 is mislukt!!!")));
    EXPECT_TRUE(log.contains(QStringLiteral("Geen enkele tabel van bedrijf 1 is gewijzigd.")));
    // The art table converted before is as it was too.
    EXPECT_FALSE(heeftPrijs(companyPlace(1)));
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("art"), kArtVelden), Rows({{QStringLiteral("A1"), QStringLiteral("Brood")}}));
    // 30 is the old length; the staged table has 40.
    EXPECT_EQ(structuur(companyPlace(1), QStringLiteral("rts")).field(QStringLiteral("Omschrijving"))->size, 30);
}

// The whole command through its window, every company chosen: the company
// another PC works in is named in an error box, the run ends with the error
// message, and the company before it is done.
TEST_F(UpdateOpServer, TheWindowNamesTheUserOfACompanyItCannotUpdate)
{
    auto piet = pc(QStringLiteral("piet"));
    ASSERT_EQ(piet->ask(QStringLiteral("kies 2 ") + server), QStringLiteral("ok"));
    const QString update = testenv::freshDir(QStringLiteral("update"));
    maakTabelBestand(QDir(update).filePath(QStringLiteral("art.DB")), artNieuw());
    UpdateDirectory = update;
    // Company 1 is the open one, but the answer IDYES below makes the command go through company 2
    // as well.
    HuidigBedrijfsNummer = 1;

    QStringList memo;
    auto &s = testenv::script();
    s.clear();
    s.onModal([](QWidget *) { return int(dlg::mrOk); }); // the picker
    // The answers are used in the order in which the boxes appear, so the refusal of company 2
    // falls between the question about the companies and the closing message.
    s.answer(dlg::IDOK);                                   // make a backup first
    s.answer(dlg::IDYES);                                  // every company
    s.answer(dlg::IDOK);                                   // company 2 refused
    s.answer(dlg::IDOK);                                   // closing message
    s.onModal([&](QWidget *w) {
        auto *f = qobject_cast<TUpdataTabelForm *>(w);
        EXPECT_EQ(f->FileListBox->count(), 1);
        // The click runs the whole update, the error box included, before the memo is read on the
        // next line.
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        memo = f->Memo->toPlainText().split(QLatin1Char('\n'));
        return int(dlg::mrCancel);
    });
    StartUpdateTabellen();
    // The exact list shows that the refusal is reported once, in its place, and that the run ends
    // with the error message.
    EXPECT_EQ(s.texts(), QStringList({MaakBackupMelding, AlleBedrijvenVraag,
                                      QStringLiteral("Bedrijf 2 kan niet worden bijgewerkt: piet werkt nog in het bedrijf."),
                                      UpdateFoutMelding}));
    EXPECT_TRUE(memo.contains(QStringLiteral("Update van tabel art.DB met bedrijfnummer 1 is succesvol!")));
    EXPECT_TRUE(heeftPrijs(companyPlace(1)));
    EXPECT_FALSE(heeftPrijs(companyPlace(2)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // There is no Root here, so the staging folder is looked for under the program folder.
    EXPECT_FALSE(QDir(UpdateTijdelijkeMap(BepaalProgrammaMap())).exists());
    UpdateDirectory.clear();
}

} // namespace
