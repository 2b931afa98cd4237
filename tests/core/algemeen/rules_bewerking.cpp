// The editing unit without a window: modes, the record lock, the reserved
// number, the cached tables written in one transaction and the close
// refusal. Built without Qt Widgets (this program links the rules library
// and Qt Core only). A second cursor of this process stands in for another
// user's: the lock registry refuses both alike.

#include "core/algemeen/bewerking.h"
#include "core/start/fouttekst.h"
#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/fields.h"
#include "platform/db/registrylocks.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using bewerking::Bewerking;
using bewerking::Modus;

// Drives the editing unit on small order tables, without a window, through its modes, record
// locks, cached saves, number reservation and close refusal. The cursor hoofd or a cached table is
// the user's own side, and anderen plays the other user. A normal course is Nieuw or Wijzig, then
// a post or PasToe, and then Opgeslagen to end the mode, or Annuleer to give everything up. The
// server variant runs on the same set-up and replaces only the place of the tables.
const QString InGebruikKees = QStringLiteral("Scherm is in gebruik door: Kees.\rProbeer het later nog eens");

// Each test starts from the same two tables: ordhg with orders 1 and 2, and ordrg with a single
// line of order 1. The counts expected in the tests build on these 2 headers and 1 line.
class BewerkingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        // This name goes with the locks of both cursors, which is why a refusal caused by anderen
        // also names Kees.
        db::setConfiguredUserName(QStringLiteral("Kees"));
        session.setLockManager(&db::RegistryLockManager::instance());
        // An empty place means that there is no server to test on; the test is then skipped
        // instead of failing.
        const QString plaats = Plaats();
        if (plaats.isEmpty())
            GTEST_SKIP() << "No PostgreSQL server for the tests (FACT_TEST_PG is not set; scripts/test.sh starts one)";
        database.setPath(plaats);
        database.open();
        db::TableDef h;
        h.name = QStringLiteral("ordhg");
        h.fields = {db::fields::integer("OrderNummer"), db::fields::text("Naam", 20)};
        h.primaryKey = {QStringLiteral("OrderNummer")};
        database.createTable(h);
        db::TableDef r;
        r.name = QStringLiteral("ordrg");
        r.fields = {db::fields::integer("OrderNummer"), db::fields::integer("RegelNummer"), db::fields::text("Kode", 10)};
        r.primaryKey = {QStringLiteral("OrderNummer"), QStringLiteral("RegelNummer")};
        database.createTable(r);
        database.execSql(QStringLiteral("INSERT INTO ordhg VALUES (1, 'Bakker'), (2, 'Slager')"));
        database.execSql(QStringLiteral("INSERT INTO ordrg VALUES (1, 1, 'A')"));
        // Only anderen is opened here. The tests open hoofd themselves, or use cached cursors of
        // their own instead.
        hoofd.setTableName(QStringLiteral("ordhg"));
        regels.setTableName(QStringLiteral("ordrg"));
        anderen.setTableName(QStringLiteral("ordhg"));
        anderen.open();
    }
    // The lock manager is one instance for the whole process, so the session only borrows it and
    // is detached from it after each test.
    void TearDown() override { session.setLockManager(nullptr); }
    // Where the tables are: a folder, or (BewerkingOpServer) a server.
    virtual QString Plaats() { return map.path(); }

    std::unique_ptr<db::Table> cache(const QString &naam)
    {
        auto t = std::make_unique<db::Table>(&database, naam);
        // Set before the opening: posts on this cursor stay in its cache until the unit applies
        // them.
        t->setCachedUpdates(true);
        t->open();
        return t;
    }
    // A new order typed into the header's cache: the unit in insert mode
    // over both caches.
    void NieuweOrder(Bewerking &b, db::Table &h, db::Table &r, int nummer)
    {
        // The unit learns its cached tables before the mode starts. Nieuw then puts the header in
        // insert state, which the field below needs, and the post brings the row no further than
        // the cache.
        b.ZetCache(&database, {&h, &r});
        b.Nieuw();
        h.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(nummer);
        h.post();
    }
    static void Regel(db::Table &r, int order, int regel)
    {
        r.append();
        r.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(order);
        r.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(regel);
        r.post();
    }
    int opgeslagen(const QString &tabel)
    {
        // Counts through a new cursor without a cache, so an order that is typed but not applied
        // is not included.
        db::Table t(&database, tabel);
        t.open();
        return t.recordCount();
    }
    // Another user's attempt at order 1.
    bool anderKrijgt(int nummer)
    {
        // A missing record also gives false, so the answer says something about a lock only for an
        // order that exists.
        if (!anderen.findKey({nummer}))
            return false;
        try {
            anderen.edit();
        } catch (const db::DbError &) {
            return false;
        }
        // Gives the record up at once, so that asking does not itself leave a lock behind.
        anderen.cancel();
        return true;
    }

    // The members depend on each other in this order: the database uses the folder and the
    // session, the tables use the database. C++ destroys them in reverse, so the tables go first
    // and the folder last.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("ZarnDatabase")};
    db::Table hoofd{&database};
    db::Table regels{&database};
    db::Table anderen{&database};
};

TEST(BewerkingMelding, TheLockHoldersNameComesFromTheEngineMessage)
{
    // The name is what follows the colon, without a leading blank. The word before it does not
    // matter, as "Fout:Kees" shows.
    struct Geval {
        const char *melding;
        const char *gebruiker;
    } gevallen[] = {
        {"Record locked by another user. User: Jan de Bakker", "Jan de Bakker"},
        {"User: Piet", "Piet"},
        {"Fout:Kees", "Kees"},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.melding);
        EXPECT_EQ(bewerking::GebruikerUitFoutmelding(QString::fromUtf8(g.melding)), QString::fromUtf8(g.gebruiker));
        EXPECT_EQ(bewerking::InGebruikMelding(QString::fromUtf8(g.melding)),
                  QStringLiteral("Scherm is in gebruik door: ") + QString::fromUtf8(g.gebruiker)
                      + QStringLiteral(".\rProbeer het later nog eens"));
    }
}

TEST_F(BewerkingTest, ANewUnitBrowsesAndMayClose)
{
    Bewerking b(&hoofd);
    EXPECT_EQ(b.Huidig(), Modus::Bladeren);
    EXPECT_FALSE(b.InModus());
    EXPECT_FALSE(b.SluitWeigering());
    EXPECT_FALSE(b.AnnuleerVraag());
    EXPECT_FALSE(b.GereserveerdNummer());
}

TEST_F(BewerkingTest, EachModeHasItsFlagAndTheWindowsStepsRunInsideIt)
{
    hoofd.open();
    ASSERT_TRUE(hoofd.findKey({1}));
    Bewerking b(&hoofd);
    Modus gezien = Modus::Bladeren;
    // Notes the mode the unit is in at the moment it runs the window's step, which the checks
    // after each call compare.
    auto stap = [&] { gezien = b.Huidig(); };

    b.Nieuw(stap);
    EXPECT_EQ(gezien, Modus::Invoegen);
    EXPECT_TRUE(b.InvoegModus());
    EXPECT_FALSE(b.WijzigModus());
    EXPECT_EQ(hoofd.state(), db::DatasetState::Insert);
    b.Annuleer(stap);
    EXPECT_EQ(gezien, Modus::Bladeren) << "the window's controls are set back before the tables";
    EXPECT_EQ(hoofd.state(), db::DatasetState::Browse);

    // Changing works on the current record, so order 1 is looked up again after the cancelled
    // insert.
    ASSERT_TRUE(hoofd.findKey({1}));
    // The result is the text of a refusal; no value means that the mode has started.
    EXPECT_FALSE(b.Wijzig(stap));
    EXPECT_EQ(gezien, Modus::Wijzigen);
    EXPECT_TRUE(b.WijzigModus());
    EXPECT_EQ(hoofd.state(), db::DatasetState::Edit);
    hoofd.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakker Jansen"));
    // Without cached tables the test posts the record itself, and Opgeslagen only brings the unit
    // back to browsing.
    hoofd.post();
    b.Opgeslagen();
    EXPECT_EQ(b.Huidig(), Modus::Bladeren);
    EXPECT_TRUE(anderKrijgt(1)) << "the lock ended with the post";
}

TEST_F(BewerkingTest, ANewRecordCanWaitForTheHeaderToBeTyped)
{
    hoofd.open();
    Bewerking b(&hoofd);
    // With false as second argument the unit enters its mode, but the table gets no new record
    // yet.
    b.Nieuw({}, false);
    EXPECT_TRUE(b.InvoegModus());
    EXPECT_EQ(hoofd.state(), db::DatasetState::Browse);
}

TEST_F(BewerkingTest, ChangingHoldsTheRecordUntilCancelled)
{
    hoofd.open();
    ASSERT_TRUE(hoofd.findKey({1}));
    Bewerking b(&hoofd);
    ASSERT_FALSE(b.Wijzig());
    EXPECT_TRUE(b.HeeftSlot());
    EXPECT_FALSE(anderKrijgt(1));
    EXPECT_TRUE(anderKrijgt(2)) << "only the record being changed is held";
    b.Annuleer();
    EXPECT_FALSE(b.HeeftSlot());
    EXPECT_TRUE(anderKrijgt(1));
}

TEST_F(BewerkingTest, ARecordHeldByAnotherUserIsRefusedWithItsNameAndTheModeStays)
{
    hoofd.open();
    ASSERT_TRUE(hoofd.findKey({1}));
    ASSERT_TRUE(anderen.findKey({1}));
    anderen.edit();
    Bewerking b(&hoofd);
    bool stapGelopen = false;
    EXPECT_EQ(b.Wijzig([&] { stapGelopen = true; }), InGebruikKees);
    // The window's step is skipped on a refusal, so its controls do not change to editing for a
    // record the user did not get.
    EXPECT_FALSE(stapGelopen);
    EXPECT_EQ(b.Huidig(), Modus::Bladeren);
    EXPECT_EQ(hoofd.state(), db::DatasetState::Browse);
    EXPECT_EQ(bewerking::ProbeerSlot(hoofd), InGebruikKees);
    anderen.cancel();
}

TEST_F(BewerkingTest, TheProbeLeavesAFreeRecordBrowsingAndFree)
{
    hoofd.open();
    ASSERT_TRUE(hoofd.findKey({1}));
    EXPECT_FALSE(bewerking::ProbeerSlot(hoofd));
    EXPECT_EQ(hoofd.state(), db::DatasetState::Browse);
    // The probe has to take the lock to learn that the record is free, and must give it back;
    // otherwise the other user would be refused here.
    EXPECT_TRUE(anderKrijgt(1));
    // A record this user is editing is his: the probe leaves the edit alone.
    hoofd.edit();
    hoofd.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Nieuw"));
    EXPECT_FALSE(bewerking::ProbeerSlot(hoofd));
    EXPECT_EQ(hoofd.state(), db::DatasetState::Edit);
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("Naam")).asString(), QStringLiteral("Nieuw"));
    hoofd.cancel();
}

TEST_F(BewerkingTest, AnyFailureToEditCountsAsHeld)
{
    hoofd.open();
    ASSERT_TRUE(hoofd.findKey({1}));
    // Makes the edit fail without any lock. The unit still answers with the in-use text, and only
    // its start is compared because no holder's name is involved.
    hoofd.setReadOnly(true);
    Bewerking b(&hoofd);
    const auto weigering = b.Wijzig();
    ASSERT_TRUE(weigering);
    EXPECT_TRUE(weigering->startsWith(QStringLiteral("Scherm is in gebruik door: ")));
    EXPECT_FALSE(b.InModus());
}

TEST_F(BewerkingTest, ACachedRecordIsHeldByItsLockWithoutEditing)
{
    auto h = cache(QStringLiteral("ordhg"));
    ASSERT_TRUE(h->findKey({1}));
    Bewerking b(h.get());
    b.ZetCache(&database, {h.get()});
    ASSERT_FALSE(b.Wijzig());
    EXPECT_TRUE(b.WijzigModus());
    // With cached tables the lock is taken apart from the edit, so the table stays in browse state
    // while the unit is in its change mode.
    EXPECT_EQ(h->state(), db::DatasetState::Browse);
    EXPECT_FALSE(anderKrijgt(1));
    b.Annuleer();
    EXPECT_TRUE(anderKrijgt(1));

    // Held while browsing (an order being deleted), and given up by Annuleer.
    ASSERT_TRUE(h->findKey({2}));
    // Takes only the lock and no mode. Annuleer must still release it, although there is no mode
    // to leave.
    ASSERT_FALSE(b.NeemSlot());
    EXPECT_FALSE(b.InModus());
    EXPECT_FALSE(anderKrijgt(2));
    b.Annuleer();
    EXPECT_TRUE(anderKrijgt(2));

    // Held by another user: refused with the name.
    ASSERT_TRUE(anderen.findKey({1}));
    anderen.edit();
    ASSERT_TRUE(h->findKey({1}));
    EXPECT_EQ(b.NeemSlot(), InGebruikKees);
    EXPECT_EQ(b.Wijzig(), InGebruikKees);
    EXPECT_FALSE(b.InModus());
    anderen.cancel();
}

TEST_F(BewerkingTest, ApplyWritesEveryCachedTableInOneTransaction)
{
    auto h = cache(QStringLiteral("ordhg"));
    auto r = cache(QStringLiteral("ordrg"));
    Bewerking b(h.get());
    NieuweOrder(b, *h, *r, 3);
    for (int regel : {1, 2})
        Regel(*r, 3, regel);
    EXPECT_EQ(opgeslagen(QStringLiteral("ordhg")), 2) << "nothing is stored before the apply";
    // PasToe only writes; the mode ends with the separate Opgeslagen. The lines then count 3: the
    // one from SetUp and the two new ones.
    b.PasToe();
    b.Opgeslagen();
    EXPECT_EQ(opgeslagen(QStringLiteral("ordhg")), 3);
    EXPECT_EQ(opgeslagen(QStringLiteral("ordrg")), 3);
    EXPECT_FALSE(b.InModus());
}

TEST_F(BewerkingTest, AFailedApplyStoresNothingAndKeepsTheCachesForCancel)
{
    auto h = cache(QStringLiteral("ordhg"));
    auto r = cache(QStringLiteral("ordrg"));
    Bewerking b(h.get());
    NieuweOrder(b, *h, *r, 3);
    // A line another user stored meanwhile under the same key.
    Regel(*r, 3, 1);
    // Goes straight to the database, past the cache of r, so the collision shows up only when the
    // unit applies.
    database.execSql(QStringLiteral("INSERT INTO ordrg VALUES (3, 1, 'X')"));

    EXPECT_THROW(b.PasToe(), db::DbError);
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(opgeslagen(QStringLiteral("ordhg")), 2) << "the header went back with the line";
    EXPECT_TRUE(b.InvoegModus());
    EXPECT_TRUE(h->findKey({3})) << "the cache is kept for another try";

    b.Annuleer();
    // Annuleer throws the cached order away, which the failed apply had kept.
    EXPECT_FALSE(h->findKey({3}));
    EXPECT_EQ(opgeslagen(QStringLiteral("ordhg")), 2);
}

// The same on a database server, in a schema of its own. There the writes
// of both tables wait and go to the server with the commit: the line the
// server refuses fails the commit, and the user is told in the words of a
// refused write; nothing of the order is stored.
class BewerkingOpServer : public BewerkingTest
{
protected:
    // Gives the database path for a schema that it first creates empty. The process number in the
    // name keeps programs running at the same time apart, and dropping the schema first clears
    // what an earlier test left. The search path in the result makes plain table names such as
    // ordhg refer to this schema. Without a server the empty result makes SetUp skip the test.
    QString Plaats() override
    {
        const QString server = qEnvironmentVariable("FACT_TEST_PG");
        if (server.isEmpty())
            return {};
        const QString schema = QStringLiteral("t_bewerking_%1").arg(QCoreApplication::applicationPid());
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database beheer(&s, QStringLiteral("Beheer"));
        beheer.setPath(QStringLiteral("postgresql:") + server);
        beheer.open();
        beheer.execSql(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        beheer.execSql(QStringLiteral("CREATE SCHEMA %1").arg(schema));
        // Both values are filled in with one call, so a percent sign in the server text is not
        // taken for a place marker.
        return QStringLiteral("postgresql:%1 options='-csearch_path=%2'").arg(server, schema);
    }
};

TEST_F(BewerkingOpServer, ALineRefusedWithTheCommitStoresNothingAndIsToldInDutch)
{
    ASSERT_TRUE(database.isServer());
    auto h = cache(QStringLiteral("ordhg"));
    auto r = cache(QStringLiteral("ordrg"));
    Bewerking b(h.get());
    NieuweOrder(b, *h, *r, 3);
    for (int regel = 1; regel <= 3; ++regel)
        Regel(*r, 3, regel);
    // A line another user stored meanwhile under the key of the second.
    database.execSql(QStringLiteral("INSERT INTO ordrg VALUES (3, 2, 'X')"));

    QString melding;
    try {
        b.PasToe();
        ADD_FAILURE() << "stored";
    } catch (const db::DbError &e) {
        // Keeps the text as the user would read it, since the check below is on the words and not
        // on the kind of error.
        melding = exceptionMessage(e);
    }
    EXPECT_EQ(melding, QStringLiteral("Er bestaat al een record met deze sleutel."));
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(opgeslagen(QStringLiteral("ordhg")), 2) << "the header went back with the line";
    EXPECT_EQ(opgeslagen(QStringLiteral("ordrg")), 2) << "the other user's line and order 1's";
    EXPECT_TRUE(b.InvoegModus());
    EXPECT_TRUE(h->findKey({3})) << "the cache is kept for another try";

    // The other user's line gone, the same save stores the whole order.
    database.execSql(QStringLiteral("DELETE FROM ordrg WHERE Kode = 'X'"));
    // Nothing is typed again; the caches kept after the failure are enough. The lines then count
    // 4: one from SetUp and the three of order 3.
    b.PasToe();
    EXPECT_EQ(opgeslagen(QStringLiteral("ordhg")), 3);
    EXPECT_EQ(opgeslagen(QStringLiteral("ordrg")), 4);
    // An applied cache must be empty, or a next save would write the same rows again.
    EXPECT_FALSE(h->updatesPending());
    EXPECT_FALSE(r->updatesPending());
    EXPECT_EQ(h->fieldByName(QStringLiteral("OrderNummer")).asInteger(), 3);
}

TEST_F(BewerkingTest, AReservedNumberIsDrawnOnceAndGivenBackOnlyWhenTheNewRecordIsCancelled)
{
    int getrokken = 0;
    QList<int> terug;
    // Each real draw gives the next number: 41, then 42. A second 41 therefore proves that no new
    // number was drawn.
    auto reserveer = [&] { return 40 + ++getrokken; };
    auto geefTerug = [&](int n) { terug << n; };
    // Made without a table: the modes and the number reservation work without one.
    Bewerking b;

    b.Nieuw();
    EXPECT_EQ(b.ReserveerNummer(reserveer, geefTerug), 41);
    EXPECT_EQ(b.ReserveerNummer(reserveer, geefTerug), 41) << "a repeated header step keeps its number";
    EXPECT_EQ(b.GereserveerdNummer(), 41);
    b.Annuleer();
    EXPECT_EQ(terug, QList<int>({41}));
    EXPECT_FALSE(b.GereserveerdNummer());

    b.Nieuw();
    EXPECT_EQ(b.ReserveerNummer(reserveer, geefTerug), 42);
    b.Opgeslagen();
    // Opgeslagen has already dropped the reservation, so this cancel finds no number to give back
    // and the list keeps only 41.
    b.Annuleer();
    EXPECT_EQ(terug, QList<int>({41})) << "a saved record keeps its number";

    // An error giving it back comes after the mode and the tables were done.
    b.Nieuw();
    b.ReserveerNummer(reserveer, [](int) { throw db::DbError(db::ErrorKind::General, QStringLiteral("weg")); });
    // The error reaches the caller, but the mode and the reservation are already gone, so a later
    // cancel does not try to return the number again.
    EXPECT_THROW(b.Annuleer(), db::DbError);
    EXPECT_FALSE(b.InModus());
    EXPECT_FALSE(b.GereserveerdNummer());
}

TEST_F(BewerkingTest, ClosingIsRefusedInEveryModeWithTheWindowsText)
{
    // Each case moves a fresh unit into a state through naar and says whether closing must then be
    // refused. ZetModus sets the mode directly, so no table or lock is needed.
    struct Geval {
        const char *wat;
        std::function<void(Bewerking &)> naar;
        bool geweigerd;
    } gevallen[] = {
        {"browsing", [](Bewerking &) {}, false},
        {"adding", [](Bewerking &b) { b.Nieuw({}, false); }, true},
        {"changing", [](Bewerking &b) { b.ZetModus(Modus::Wijzigen); }, true},
        {"saved", [](Bewerking &b) { b.Nieuw({}, false); b.Opgeslagen(); }, false},
        {"cancelled", [](Bewerking &b) { b.ZetModus(Modus::Wijzigen); b.Annuleer(); }, false},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.wat);
        Bewerking b;
        b.ZetSluitWeigering(QStringLiteral("U heeft het Record niet opgeslagen"));
        b.ZetAnnuleerVraag(QStringLiteral("Wilt u de huidige bewerking ongedaan maken?"));
        g.naar(b);
        if (g.geweigerd) {
            EXPECT_EQ(b.SluitWeigering(), QStringLiteral("U heeft het Record niet opgeslagen"));
            EXPECT_EQ(b.AnnuleerVraag(), QStringLiteral("Wilt u de huidige bewerking ongedaan maken?"));
        } else {
            EXPECT_FALSE(b.SluitWeigering());
            EXPECT_FALSE(b.AnnuleerVraag());
        }
    }
    // Without a text the refusal is silent, and there is no question.
    Bewerking stil;
    stil.ZetModus(Modus::Invoegen);
    // An empty text is still a refusal and differs from no value, which means that the window may
    // close.
    EXPECT_EQ(stil.SluitWeigering(), QString());
    EXPECT_FALSE(stil.AnnuleerVraag());
}

} // namespace
