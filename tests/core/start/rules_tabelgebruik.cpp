// The count of uses of a shared table, without a window: two windows that
// use the same table, one closing while the other still reads it. Built
// without Qt Widgets (this program links the rules library and Qt Core only).

#include "core/start/tabelgebruik.h"
#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/fields.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tabelgebruik::Gebruik;
using tabelgebruik::Gebruiken;
using tabelgebruik::Teller;

// Checks the counted use of a table by several windows, by taking uses from a `Teller` and looking
// at whether the table is open and how many users it counts. A use that finds the table closed
// opens it, and the last one given back closes it again; a table found open is left open. The
// fixture supplies a closed table with two records and a fresh count for each test. Uses end by an
// explicit `GeefTerug`, by leaving scope or by being assigned over, and the tests hold all three
// to the same count.
class TabelGebruik : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        database.setPath(map.path());
        database.open();
        db::TableDef d;
        d.name = QStringLiteral("route");
        d.fields = {db::fields::integer("Kode"), db::fields::text("Omschrijving", 20)};
        d.primaryKey = {QStringLiteral("Kode")};
        database.createTable(d);
        database.execSql(QStringLiteral("INSERT INTO route VALUES (1, 'Noord'), (2, 'Zuid')"));
    }

    // The order of declaration matters: members are destroyed in reverse, so the count goes first,
    // then the table, the database and the session, and the directory is removed last.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("ZarnDatabase")};
    db::Table routes{&database, QStringLiteral("route")};
    Teller teller;
};

TEST_F(TabelGebruik, TheTableStaysOpenUntilTheLastWindowThatOpenedItGivesItBack)
{
    // Window A opens the closed table, window B uses it too; they close in
    // either order.
    for (const bool aEerst : {true, false}) {
        SCOPED_TRACE(aEerst ? "A closes first" : "B closes first");
        ASSERT_FALSE(routes.active());
        Gebruik a = teller.Neem(&routes);
        EXPECT_TRUE(routes.active());
        Gebruik b = teller.Neem(&routes);
        EXPECT_EQ(teller.Gebruikers(&routes), 2);
        (aEerst ? a : b).GeefTerug();
        EXPECT_TRUE(routes.active()) << "closed under the window that still uses it";
        EXPECT_EQ(teller.Gebruikers(&routes), 1);
        (aEerst ? b : a).GeefTerug();
        EXPECT_FALSE(routes.active());
        EXPECT_EQ(teller.Gebruikers(&routes), 0);
    }
}

TEST_F(TabelGebruik, ATableTheProgramHadOpenStaysOpen)
{
    routes.open();
    // Standing on the second record makes a move visible: opening the table anew would lose this
    // position and the check on `Kode` below would fail.
    routes.findKey({2});
    {
        Gebruik a = teller.Neem(&routes);
        Gebruik b = teller.Neem(&routes);
        a.GeefTerug();
        b.GeefTerug();
    }
    EXPECT_TRUE(routes.active());
    // Nor did taking a use move it.
    EXPECT_EQ(routes.fieldByName(QStringLiteral("Kode")).asInteger(), 2);
}

TEST_F(TabelGebruik, GivingBackTwiceCountsOnce)
{
    Gebruik a = teller.Neem(&routes);
    Gebruik b = teller.Neem(&routes);
    a.GeefTerug();
    // `a` holds nothing any more, so this must not take the count from 1 to 0 and close the table
    // under `b`.
    a.GeefTerug();
    EXPECT_FALSE(a.InGebruik());
    EXPECT_TRUE(b.InGebruik());
    EXPECT_TRUE(routes.active());
    EXPECT_EQ(teller.Gebruikers(&routes), 1);
}

TEST_F(TabelGebruik, AUseIsGivenBackWhenItGoesAndMovesWithoutCounting)
{
    {
        Gebruik a = teller.Neem(&routes);
        // The move hands the use over: the count stays 1, and `a` is empty, so its `GeefTerug`
        // below leaves the table open until `verplaatst` goes out of scope.
        Gebruik verplaatst = std::move(a);
        EXPECT_FALSE(a.InGebruik());
        EXPECT_EQ(teller.Gebruikers(&routes), 1);
        a.GeefTerug();
        EXPECT_TRUE(routes.active());
    }
    EXPECT_FALSE(routes.active());

    // Taking another use into a variable gives back what it held.
    db::Table ander(&database, QStringLiteral("route"));
    Gebruik g = teller.Neem(&routes);
    g = teller.Neem(&ander);
    EXPECT_FALSE(routes.active());
    EXPECT_TRUE(ander.active());
}

TEST_F(TabelGebruik, AWindowsUsesAreGivenBackTogether)
{
    // A second `db::Table` on the same stored table is counted apart: the count goes by table
    // object, not by table name.
    db::Table ander(&database, QStringLiteral("route"));
    Gebruik b = teller.Neem(&routes);
    Gebruiken venster;
    venster.Voeg(teller.Neem(&routes));
    venster.Voeg(teller.Neem(&ander));
    venster.GeefTerug();
    EXPECT_TRUE(routes.active());
    EXPECT_FALSE(ander.active());
    EXPECT_EQ(teller.Gebruikers(&routes), 1);
    // The collection was emptied by the first call, so the use that `b` holds still counts.
    venster.GeefTerug();
    EXPECT_EQ(teller.Gebruikers(&routes), 1);
}

TEST_F(TabelGebruik, ATableClosedBehindTheCountIsOpenedAgainByTheNextUse)
{
    routes.open();
    Gebruik a = teller.Neem(&routes);
    // `a` found the table open, but after this close it is `b` that opens it, so the last use
    // given back now closes it.
    routes.close();
    Gebruik b = teller.Neem(&routes);
    EXPECT_TRUE(routes.active());
    a.GeefTerug();
    EXPECT_TRUE(routes.active());
    b.GeefTerug();
    EXPECT_FALSE(routes.active()) << "a use opened it";
}

TEST_F(TabelGebruik, AFailedOpenThrowsAndCountsNothing)
{
    db::Table ontbreekt(&database, QStringLiteral("bestaatniet"));
    EXPECT_THROW(teller.Neem(&ontbreekt), db::DbError);
    EXPECT_EQ(teller.Gebruikers(&ontbreekt), 0);
    EXPECT_FALSE(teller.Neem(nullptr).InGebruik());
}

TEST_F(TabelGebruik, AUseOutlivingItsCountOrItsTableDoesNothing)
{
    Gebruik langer;
    {
        Teller kort;
        // The count dies at the end of this block while the use lives on; nothing closes the table
        // then, which is why the test does so itself.
        langer = kort.Neem(&routes);
    }
    EXPECT_FALSE(langer.InGebruik());
    langer.GeefTerug();
    EXPECT_TRUE(routes.active());
    routes.close();

    auto weg = std::make_unique<db::Table>(&database, QStringLiteral("route"));
    Gebruik g = teller.Neem(weg.get());
    // The table goes before its use, so the use has to notice this and not touch the table when
    // given back.
    weg.reset();
    EXPECT_FALSE(g.InGebruik());
    g.GeefTerug();
    // A new table is counted afresh, whatever address it gets.
    db::Table nieuw(&database, QStringLiteral("route"));
    Gebruik n = teller.Neem(&nieuw);
    EXPECT_EQ(teller.Gebruikers(&nieuw), 1);
    n.GeefTerug();
    EXPECT_FALSE(nieuw.active());
}

} // namespace
