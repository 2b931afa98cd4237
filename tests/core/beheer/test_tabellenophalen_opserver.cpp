// The fetch of tables into a company on a database server, through the
// window: from a folder or from another company on the server, every table
// replaced in one transaction while the other PCs are kept out; a company
// another PC works in is refused naming its user; a source that is no
// company's database is refused; a failure half way leaves the company as it
// was.

#include "core/beheer/tabellenophalen.h"

#include "peer.h"
#include "serverfixture.h"
#include "toolsfixture.h"

#include "platform/db/lockregistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tools;

namespace {

// Both tables go into the catalogue and are made again as sources, so source and company have the
// same fields. art is the table a source must have; rts shows what happens to a table beside it.
db::TableDef art() { return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"); }
db::TableDef rts() { return db::fields::table("rts", {db::fields::integer("Kode"), db::fields::text("Omschrijving", 30)}, "Kode"); }

// Company 1 is the target and starts with the article OUD and one route; company 2 has no articles
// and serves as a bystander or as a source.
class OphalenOpServer : public ServerBedrijfFixture {
protected:
    QString bron;

    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, art());
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, rts());
    }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        // The skip in the base class returns from its own SetUp only. Nothing below can work
        // without a server, and TearDown looks at the same condition.
        if (IsSkipped())
            return;
        // The name under which this program is known to the other PCs; a peer that is refused gets
        // it back in its answer.
        db::setConfiguredUserName(QStringLiteral("jan"));
        addCompany(1, QStringLiteral("Bakkerij Een"), QStringLiteral("Delft"));
        addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"));
        maakTabel(companyPlace(1), art(), {{QStringLiteral("OUD"), QStringLiteral("van bedrijf 1")}});
        maakTabel(companyPlace(1), rts(), {{1, QStringLiteral("NOORD")}});
        bron = testenv::freshDir(QStringLiteral("zarn5"));
        HuidigBedrijfsNummer = 1;
        // Puts the program to work in company 1 itself, so each fetch replaces tables of a company
        // in use by its own program.
        HoofdDataModule->ZetZarnDatabaseMap(companyPlace(1));
    }
    void TearDown() override
    {
        // The name is a setting outside the fixture and would reach later tests. After a skip it
        // was not set, so there is nothing to undo.
        if (!IsSkipped())
            db::setConfiguredUserName(QString());
        ServerBedrijfFixture::TearDown();
    }
    // The window, the source typed in, OK clicked; the messages shown.
    QStringList haalOp(const QString &van)
    {
        auto *w = new TOphalenZarn5TabellenForm;
        w->show();
        // The edit starts with a folder already filled in; without selecting it the typed source
        // would be added to that text.
        w->BronDirEdit->selectAll();
        QTest::keyClicks(w->BronDirEdit, van);
        // Cleared just before the click, so the list returned holds only what OK led to, and a
        // test can call haalOp more than once.
        testenv::script().clear();
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
        // Handles the deferred deletion of the window now, so that a closed window is gone before
        // the next fetch starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return testenv::script().texts();
    }
    // Reads the company's place directly and not through the program's own open table, so it shows
    // what is stored on the server.
    Rows artikelen(int nummer) { return lees(companyPlace(nummer), QStringLiteral("art"), {QStringLiteral("Kode")}); }
};

TEST_F(OphalenOpServer, AFolderOfTablesReplacesTheCompanysTablesAndTheProgramWorksInItAgain)
{
    maakTabel(bron, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}, {QStringLiteral("TWEE"), QString()}});
    maakTabel(bron, db::fields::table("debavl", {db::fields::integer("DebiteurNummer")}, "DebiteurNummer"), {{7}});
    // Left open on purpose: the fetch must cope with the program's own open table and is not
    // refused because of it.
    HoofdDataModule->ArtikelTabel->open();

    EXPECT_EQ(haalOp(bron), QStringList{OphalenGeluktMelding});
    // OUD is gone: a table that the source has is replaced with all its records, not added to.
    EXPECT_EQ(artikelen(1), Rows({{QStringLiteral("NIEUW")}, {QStringLiteral("TWEE")}}));
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("debavl"), {QStringLiteral("DebiteurNummer")}), Rows({{7}}));
    // A table the source lacks stays; company 2 is not touched.
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("rts"), {QStringLiteral("Omschrijving")}), Rows({{QStringLiteral("NOORD")}}));
    EXPECT_EQ(artikelen(2), Rows{});
    // The company database stands on the company again, working in it.
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->connected());
    HoofdDataModule->ArtikelTabel->open();
    HoofdDataModule->ArtikelTabel->first();
    EXPECT_EQ(HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("NIEUW"));
    HoofdDataModule->ArtikelTabel->close();
    Peer piet(QStringLiteral("/tests/core/bedrijf_peer"));
    ASSERT_EQ(piet.ask(QStringLiteral("user piet")), QStringLiteral("ok"));
    // The peer asks to close the company for others and is refused with the name set in SetUp. The
    // fetch kept the others out while it ran, and this shows that afterwards the program is again
    // known as a user of the company.
    EXPECT_EQ(piet.ask(QStringLiteral("sluit 1 ") + server), QStringLiteral("refused jan"));
}

// A place on the server can be typed in where a folder is expected, and the same window then
// fetches from it.
TEST_F(OphalenOpServer, AnotherCompanyOnTheServerIsASource)
{
    maakTabel(companyPlace(2), art(), {{QStringLiteral("VAN2"), QStringLiteral("bedrijf twee")}});
    EXPECT_EQ(haalOp(companyPlace(2)), QStringList{OphalenGeluktMelding});
    EXPECT_EQ(artikelen(1), Rows({{QStringLiteral("VAN2")}}));
    // The source keeps its article: the tables are copied, not moved.
    EXPECT_EQ(artikelen(2), Rows({{QStringLiteral("VAN2")}}));
    // The company itself is no source.
    EXPECT_EQ(haalOp(companyPlace(1)), QStringList{OphalenZelfdeMapMelding});
}

// The peer runs as a separate program and chooses company 1, which makes it a user of the company.
// The refusal must come before any table is replaced, so OUD is still there.
TEST_F(OphalenOpServer, ACompanyAnotherPcWorksInIsRefusedNamingItsUser)
{
    maakTabel(bron, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}});
    Peer piet(QStringLiteral("/tests/core/bedrijf_peer"));
    ASSERT_EQ(piet.ask(QStringLiteral("user piet")), QStringLiteral("ok"));
    ASSERT_EQ(piet.ask(QStringLiteral("kies 1 ") + server), QStringLiteral("ok"));
    EXPECT_EQ(haalOp(bron), QStringList{QStringLiteral("De tabellen kunnen niet worden opgehaald: piet werkt nog in het bedrijf.")});
    EXPECT_EQ(artikelen(1), Rows({{QStringLiteral("OUD")}}));
    ASSERT_EQ(piet.ask(QStringLiteral("quit")), QStringLiteral("ok"));
    // The same source and the same call now succeed, so the other user was the only reason for the
    // refusal.
    EXPECT_EQ(haalOp(bron), QStringList{OphalenGeluktMelding});
    EXPECT_EQ(artikelen(1), Rows({{QStringLiteral("NIEUW")}}));
}

TEST_F(OphalenOpServer, ASourceThatIsNoCompanysDatabaseIsRefusedAndNothingChanges)
{
    // A real database with a table the company knows, but without articles; having some table is
    // not enough to be accepted as a source.
    const QString zonderArt = testenv::freshDir(QStringLiteral("zonderart"));
    maakTabel(zonderArt, rts(), {{9, QStringLiteral("ZUID")}});
    // Holds a file, so it is not simply an empty folder, but no database.
    const QString zonderDatabase = testenv::freshDir(QStringLiteral("zonderdatabase"));
    QFile brief(QDir(zonderDatabase).filePath(QStringLiteral("brief.txt")));
    ASSERT_TRUE(brief.open(QIODevice::WriteOnly));
    brief.close();
    const struct {
        QString bron, waarom;
    } gevallen[] = {
        {zonderArt, QStringLiteral("de tabel art (de artikelen) ontbreekt")},
        {zonderDatabase, QStringLiteral("er is geen database")},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.bron.toStdString());
        EXPECT_EQ(haalOp(g.bron), QStringList{QStringLiteral("De map ") + g.bron +
                                              QStringLiteral(" bevat geen geldige database van een bedrijf: ") + g.waarom +
                                              QStringLiteral(". Er is niets overgezet.")});
        EXPECT_EQ(artikelen(1), Rows({{QStringLiteral("OUD")}}));
        // The first source has route 9. Finding 1 here shows that its one usable table was not
        // taken over either.
        EXPECT_EQ(lees(companyPlace(1), QStringLiteral("rts"), {QStringLiteral("Kode")}), Rows({{1}}));
    }
}

TEST_F(OphalenOpServer, ATableThatCannotBeReplacedLeavesEveryTableOfTheCompanyAsItWas)
{
    maakTabel(bron, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}});
    maakTabel(bron, rts(), {{9, QStringLiteral("ZUID")}});
    // A program outside the company's use (the engine alone) holds the
    // routes open; the articles come first and are undone.
    Peer ander;
    ASSERT_TRUE(ander.started());
    ASSERT_EQ(ander.ask(QStringLiteral("user klaas")), QStringLiteral("ok"));
    // Opens the database without choosing the company, so the check on other users does not see
    // this peer. The fetch starts, and meets the record held in edit only when it comes to the
    // routes.
    ASSERT_EQ(ander.ask(QStringLiteral("db ") + companyPlace(1)), QStringLiteral("ok"));
    ASSERT_EQ(ander.ask(QStringLiteral("edit rts 1")), QStringLiteral("ok"));
    const QStringList m = haalOp(bron);
    ASSERT_EQ(m.size(), 1);
    // The message is the general failure text, then a line break and the cause. The cause names
    // the user that holds the table, so it is clear who has to let go.
    EXPECT_TRUE(m[0].startsWith(OphalenMisluktMelding + QLatin1Char('\r'))) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains(QStringLiteral("klaas"))) << m[0].toStdString();
    // The articles were already replaced when the routes failed. They are back because all tables
    // are replaced in one transaction, so a fetch must not commit table by table.
    EXPECT_EQ(artikelen(1), Rows({{QStringLiteral("OUD")}}));
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("rts"), {QStringLiteral("Omschrijving")}), Rows({{QStringLiteral("NOORD")}}));
}

} // namespace
