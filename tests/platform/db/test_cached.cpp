// Cached updates: changes held by their table until applied in a
// transaction; a failed apply changes nothing and keeps the cache.

#include "platform/db/fields.h"
#include "peer.h"

#include "fixtures.h"
#include "platform/db/cachedupdates.h"
#include "platform/db/readwatch.h"
#include "platform/db/registrylocks.h"
#include "statementlog.h"

#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace db;

namespace {

class Cached : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.session->setLockManager(&RegistryLockManager::instance());
        TableDef h;
        h.name = QStringLiteral("ordhg");
        h.fields = {db::fields::field("OrderNummer", FieldType::Integer, 0, true), db::fields::field("Naam", FieldType::String, 20)};
        h.primaryKey = {QStringLiteral("OrderNummer")};
        db().createTable(h);
        TableDef r;
        r.name = QStringLiteral("ordrg");
        r.fields = {db::fields::field("OrderNummer", FieldType::Integer, 0, true), db::fields::field("RegelNummer", FieldType::Integer, 0, true),
                    db::fields::field("ArtikelKode", FieldType::String, 10, true), db::fields::field("Aantal", FieldType::Float)};
        r.primaryKey = {QStringLiteral("OrderNummer"), QStringLiteral("RegelNummer"), QStringLiteral("ArtikelKode")};
        db().createTable(r);
        TableDef b;
        b.name = QStringLiteral("bulk");
        b.fields = {db::fields::field("Nr", FieldType::Integer, 0, true), db::fields::field("Tekst", FieldType::String, 20)};
        b.primaryKey = {QStringLiteral("Nr")};
        db().createTable(b);
        db().execSql(QStringLiteral("INSERT INTO ordhg VALUES (1, 'Bakker'), (2, 'Slager')"));
        db().execSql(QStringLiteral("INSERT INTO ordrg VALUES (1, 1, 'A', 1), (1, 2, 'B', 2), (2, 1, 'A', 3)"));
    }
    Database &db() { return *env.database; }
    // The stored lines, read past every dataset.
    QStringList stored()
    {
        QStringList out;
        auto st = db().connection().prepare(QStringLiteral(
            "SELECT OrderNummer, RegelNummer, ArtikelKode, Aantal FROM ordrg ORDER BY OrderNummer, RegelNummer, ArtikelKode"));
        while (st->step())
            out << QStringLiteral("%1/%2/%3=%4")
                       .arg(st->columnInt64(0))
                       .arg(st->columnInt64(1))
                       .arg(st->columnText(2))
                       .arg(st->columnDouble(3));
        return out;
    }
    static QStringList rows(Table &t)
    {
        QStringList out;
        t.first();
        while (!t.eof()) {
            out << QStringLiteral("%1/%2/%3=%4")
                       .arg(t.fieldByName("OrderNummer").asInteger())
                       .arg(t.fieldByName("RegelNummer").asInteger())
                       .arg(t.fieldByName("ArtikelKode").asString())
                       .arg(t.fieldByName("Aantal").asFloat());
            t.next();
        }
        return out;
    }
    static void addLine(Table &t, int order, int line, const QString &art, double n)
    {
        t.append();
        t.fieldByName("OrderNummer").setAsInteger(order);
        t.fieldByName("RegelNummer").setAsInteger(line);
        t.fieldByName("ArtikelKode").setAsString(art);
        t.fieldByName("Aantal").setAsFloat(n);
        t.post();
    }
    // Applies in a transaction as the windows do; false when it failed.
    bool applyInTransaction(Table &t)
    {
        db().startTransaction();
        try {
            t.applyUpdates();
            db().commit();
        } catch (const DbError &) {
            db().rollback();
            return false;
        }
        t.commitUpdates();
        return true;
    }
    // The stored lines of an order as "row id:line=quantity", by row id.
    static QStringList storedLinesById(Database &d, int order)
    {
        auto st = d.connection().prepare(
            QStringLiteral("SELECT rowid, RegelNummer, Aantal FROM ordrg WHERE OrderNummer = ? ORDER BY rowid"));
        st->bind(1, order);
        QStringList out;
        while (st->step())
            out << QStringLiteral("%1:%2=%3").arg(st->columnInt64(0)).arg(st->columnInt64(1)).arg(st->columnDouble(2));
        return out;
    }
    // The lines cached on a database of its own, opened now: a
    // StatementLog made before sees its statements.
    struct LoggedLines
    {
        Database d;
        Table t;
        explicit LoggedLines(Session *s)
            : d(s, QStringLiteral("ZarnDatabase"), QStringLiteral("ZarnDatabase")), t(&d, QStringLiteral("ordrg"))
        {
            d.open();
            t.setCachedUpdates(true);
            t.open();
        }
    };
    std::unique_ptr<Table> cachedLines()
    {
        auto t = std::make_unique<Table>(&db(), QStringLiteral("ordrg.DB"));
        t->setCachedUpdates(true);
        t->open();
        return t;
    }

    dbtest::Env env{QStringLiteral("cached")};
};

const QStringList kStored = {"1/1/A=1", "1/2/B=2", "2/1/A=3"};

// The cache knows what it holds of each row without asking, except after
// writes that a rollback can take back: posts and a delete inside a
// transaction rolled back leave the rows as before it, and the next posts,
// edits (a row of the cache taken as it is held) and apply store what was
// posted last.
TEST_F(Cached, PostsInATransactionRolledBackAreUndoneAndTheNextOnesStoreWhatWasPostedLast)
{
    auto t = cachedLines();
    addLine(*t, 3, 1, QStringLiteral("X"), 1);
    addLine(*t, 3, 2, QStringLiteral("X"), 2);
    ASSERT_TRUE(t->findKey({1, 2, QStringLiteral("B")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(20);
    t->post();

    db().startTransaction();
    ASSERT_TRUE(t->findKey({3, 1, QStringLiteral("X")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(5);
    t->post();
    ASSERT_TRUE(t->findKey({1, 1, QStringLiteral("A")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(7);
    t->post();
    ASSERT_TRUE(t->findKey({3, 2, QStringLiteral("X")}));
    t->deleteRecord();
    addLine(*t, 3, 3, QStringLiteral("X"), 3);
    db().rollback();

    const auto aantal = [&](int order, int regel) {
        return t->findKey({order, regel, QStringLiteral("X")}) || t->findKey({order, regel, QStringLiteral("A")}) ||
                       t->findKey({order, regel, QStringLiteral("B")})
                   ? t->fieldByName("Aantal").asFloat()
                   : -1.0;
    };
    EXPECT_EQ(aantal(3, 1), 1);
    EXPECT_EQ(aantal(1, 1), 1);
    EXPECT_EQ(aantal(1, 2), 20);
    EXPECT_EQ(aantal(3, 2), 2);
    EXPECT_EQ(aantal(3, 3), -1);
    // Edited twice each after it: the second edit takes the row as held.
    for (const double n : {8.0, 9.0}) {
        ASSERT_TRUE(t->findKey({3, 1, QStringLiteral("X")}));
        t->edit();
        t->fieldByName("Aantal").setAsFloat(n);
        t->post();
        ASSERT_TRUE(t->findKey({1, 1, QStringLiteral("A")}));
        t->edit();
        t->fieldByName("Aantal").setAsFloat(n + 10);
        t->post();
    }
    ASSERT_TRUE(t->findKey({3, 2, QStringLiteral("X")}));
    t->deleteRecord();
    ASSERT_TRUE(applyInTransaction(*t));
    t->commitUpdates();
    EXPECT_EQ(stored(), (QStringList{"1/1/A=19", "1/2/B=20", "2/1/A=3", "3/1/X=9"}));
}

TEST_F(Cached, ChangesAreSeenOnlyByTheirTableUntilApplied)
{
    auto t = cachedLines();
    ASSERT_TRUE(t->findKey({1, 1, QStringLiteral("A")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(5);
    t->post();
    addLine(*t, 1, 3, QStringLiteral("C"), 1);
    ASSERT_TRUE(t->findKey({2, 1, QStringLiteral("A")}));
    t->deleteRecord();
    addLine(*t, 1, 4, QStringLiteral("D"), 2);

    EXPECT_TRUE(t->updatesPending());
    EXPECT_EQ(rows(*t), QStringList({"1/1/A=5", "1/2/B=2", "1/3/C=1", "1/4/D=2"}));
    EXPECT_EQ(t->recordCount(), 4);
    // Nobody else sees them: not another table of this process, not the file.
    Table other(&db(), QStringLiteral("ordrg"));
    other.open();
    EXPECT_EQ(rows(other), kStored);
    EXPECT_EQ(stored(), kStored);

    ASSERT_TRUE(t->findKey({1, 3, QStringLiteral("C")}));
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_FALSE(t->updatesPending());
    const QStringList expected = {"1/1/A=5", "1/2/B=2", "1/3/C=1", "1/4/D=2"};
    EXPECT_EQ(stored(), expected);
    // The table stays on its record, now the stored one.
    EXPECT_EQ(t->fieldByName("ArtikelKode").asString(), QStringLiteral("C"));
    EXPECT_EQ(rows(*t), expected);
    other.refresh();
    EXPECT_EQ(rows(other), expected);
    // A stored row edited afterwards is an ordinary change again.
    ASSERT_TRUE(t->findKey({1, 4, QStringLiteral("D")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(9);
    t->post();
    EXPECT_EQ(stored(), expected);
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_EQ(stored().last(), QStringLiteral("1/4/D=9"));
}

TEST_F(Cached, FailedApplyLeavesTheTableAsItWasAndTheCacheIntact)
{
    for (const bool ownTransaction : {true, false}) {
        SCOPED_TRACE(ownTransaction ? "in the caller's transaction" : "in its own transaction");
        auto t = cachedLines();
        ASSERT_TRUE(t->findKey({1, 1, QStringLiteral("A")}));
        t->edit();
        t->fieldByName("Aantal").setAsFloat(7);
        t->post();
        ASSERT_TRUE(t->findKey({1, 2, QStringLiteral("B")}));
        t->deleteRecord();
        addLine(*t, 1, 5, QStringLiteral("E"), 4);
        addLine(*t, 2, 1, QStringLiteral("A"), 8); // the key of a stored line
        const QStringList cachedView = {"1/1/A=7", "1/5/E=4", "2/1/A=8", "2/1/A=3"};
        EXPECT_EQ(rows(*t), cachedView);

        if (ownTransaction) {
            EXPECT_FALSE(applyInTransaction(*t));
        } else {
            try {
                t->applyUpdates();
                ADD_FAILURE() << "no error";
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind(), ErrorKind::KeyViolation);
            }
        }
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(stored(), kStored);
        EXPECT_TRUE(t->updatesPending());
        EXPECT_EQ(rows(*t), cachedView);

        // The user mends the line and tries again.
        ASSERT_TRUE(t->locate(QStringLiteral("Aantal"), 8));
        t->edit();
        t->fieldByName("RegelNummer").setAsInteger(2);
        t->post();
        ASSERT_TRUE(applyInTransaction(*t));
        EXPECT_EQ(stored(), QStringList({"1/1/A=7", "1/5/E=4", "2/1/A=3", "2/2/A=8"}));

        db().execSql(QStringLiteral("DELETE FROM ordrg"));
        db().execSql(QStringLiteral("INSERT INTO ordrg VALUES (1, 1, 'A', 1), (1, 2, 'B', 2), (2, 1, 'A', 3)"));
    }
}

// New rows are stored in the order they were posted, each with the row id a
// row inserted on its own would get; on a table whose integer key is the row
// id (bulk) and on one with a key of several fields (ordrg) alike. (On a
// server a row id is the identity's next number, and no key is the row id.)
TEST_F(Cached, NewRowsAreStoredInTheOrderTheyCameWithTheIdsOfInsertsOneByOne)
{
    db().execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = 2"));
    auto t = cachedLines();
    // Posted out of key order; one taken out again and one changed before applying.
    const int regels[] = {7, 3, 9, 1, 5, 4};
    for (const int r : regels)
        addLine(*t, 3, r, QStringLiteral("X"), r);
    ASSERT_TRUE(t->findKey({3, 9, QStringLiteral("X")}));
    t->deleteRecord();
    ASSERT_TRUE(t->findKey({3, 1, QStringLiteral("X")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(10);
    t->post();
    ASSERT_TRUE(applyInTransaction(*t));
    auto st = db().connection().prepare(QStringLiteral("SELECT rowid, RegelNummer, Aantal FROM ordrg ORDER BY rowid"));
    QStringList opgeslagen;
    while (st->step())
        opgeslagen << QStringLiteral("%1:%2=%3").arg(st->columnInt64(0)).arg(st->columnInt64(1)).arg(st->columnDouble(2));
    // Stored lines 1 and 2 of order 1 had ids 1 and 2 (on the server the
    // deleted line's id 3 was handed out and is not given again).
    EXPECT_EQ(opgeslagen, (dbtest::onServer()
                               ? QStringList{"1:1=1", "2:2=2", "4:7=7", "5:3=3", "6:1=10", "7:5=5", "8:4=4"}
                               : QStringList{"1:1=1", "2:2=2", "3:7=7", "4:3=3", "5:1=10", "6:5=5", "7:4=4"}));
    // An insert on its own after them gets the next id.
    db().execSql(QStringLiteral("INSERT INTO ordrg VALUES (6, 1, 'Z', 1)"));
    auto volgende = db().connection().prepare(QStringLiteral("SELECT rowid FROM ordrg WHERE OrderNummer = 6"));
    ASSERT_TRUE(volgende->step());
    EXPECT_EQ(volgende->columnInt64(0), dbtest::onServer() ? 9 : 8);

    Table bulk(&db(), QStringLiteral("bulk"));
    bulk.setCachedUpdates(true);
    bulk.open();
    for (const int nr : {30, 10, 20}) {
        bulk.append();
        bulk.fieldByName("Nr").setAsInteger(nr);
        bulk.fieldByName("Tekst").setAsString(QString::number(nr));
        bulk.post();
    }
    ASSERT_TRUE(applyInTransaction(bulk));
    auto b = db().connection().prepare(QStringLiteral("SELECT rowid, Tekst FROM bulk ORDER BY rowid"));
    QStringList inBulk;
    while (b->step())
        inBulk << QStringLiteral("%1:%2").arg(b->columnInt64(0)).arg(b->columnText(1));
    EXPECT_EQ(inBulk, (dbtest::onServer() ? QStringList{"1:30", "2:10", "3:20"} : QStringList{"10:10", "20:20", "30:30"}));
}

// New rows posted one after another, none taken out again, are numbered
// by their place in the run; with one taken out, by their order among the
// rest. Both give the ids of inserts one by one.
TEST_F(Cached, NewRowsPostedOneAfterAnotherAreNumberedWithoutAWindowOverThem)
{
    DBTEST_SQLITE_ONLY("counts the statements SQLite runs");
    StatementLog log;
    LoggedLines lines(env.session.get());
    Database &d = lines.d;
    Table &t = lines.t;
    const auto storedIds = [&](int order) { return storedLinesById(d, order); };
    const auto save = [&] {
        d.startTransaction();
        t.applyUpdates();
        d.commit();
        t.commitUpdates();
    };
    for (const int r : {7, 3, 9})
        addLine(t, 3, r, QStringLiteral("X"), r);
    ASSERT_TRUE(t.findKey({3, 3, QStringLiteral("X")}));
    t.edit();
    t.fieldByName("Aantal").setAsFloat(30);
    t.post();
    log.clear();
    save();
    EXPECT_EQ(log.count(QStringLiteral("row_number")), 0);
    EXPECT_EQ(storedIds(3), (QStringList{"4:7=7", "5:3=30", "6:9=9"}));

    for (const int r : {2, 1, 8})
        addLine(t, 4, r, QStringLiteral("Y"), r);
    ASSERT_TRUE(t.findKey({4, 1, QStringLiteral("Y")}));
    t.deleteRecord();
    log.clear();
    save();
    EXPECT_EQ(log.count(QStringLiteral("row_number")), 1);
    EXPECT_EQ(storedIds(4), (QStringList{"7:2=2", "8:8=8"}));
}

// Rows all posted new, none changed or taken out again: what the cache
// holds is known, so the apply reads none of it first (no list of changed
// or new rows, no counts); the rows get the ids of inserts one by one, and
// after the save the table stands on its record as stored without reading
// it again. A change among them is read as before.
TEST_F(Cached, RowsAllPostedNewAreAppliedWithoutReadingTheCacheFirst)
{
    DBTEST_SQLITE_ONLY("counts the statements SQLite runs");
    StatementLog log;
    LoggedLines lines(env.session.get());
    Database &d = lines.d;
    Table &t = lines.t;
    const auto reads = [&] {
        return log.count(QStringLiteral("SELECT __rid")) + log.count(QStringLiteral("sum(CASE"));
    };
    for (const int r : {7, 3, 9})
        addLine(t, 3, r, QStringLiteral("X"), r);
    log.clear();
    d.startTransaction(db::Database::WritesBatched, db::Database::BeginWithFirstStatement);
    t.applyUpdates();
    d.commit();
    EXPECT_EQ(reads(), 0);
    // Until the cache is cleared the table shows each row once.
    EXPECT_EQ(t.recordCount(), 6);
    log.clear();
    t.commitUpdates();
    EXPECT_EQ(log.count(QStringLiteral("SELECT")), 0) << log.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.fieldByName("RegelNummer").asInteger(), 9);
    EXPECT_EQ(storedLinesById(d, 3), (QStringList{"4:7=7", "5:3=3", "6:9=9"}));
    t.first();
    EXPECT_EQ(rows(t), (QStringList{"1/1/A=1", "1/2/B=2", "2/1/A=3", "3/3/X=3", "3/7/X=7", "3/9/X=9"}));

    addLine(t, 4, 1, QStringLiteral("Y"), 1);
    addLine(t, 4, 2, QStringLiteral("Y"), 2);
    ASSERT_TRUE(t.findKey({4, 1, QStringLiteral("Y")}));
    t.edit();
    t.fieldByName("Aantal").setAsFloat(10);
    t.post();
    log.clear();
    d.startTransaction();
    t.applyUpdates();
    d.commit();
    t.commitUpdates();
    EXPECT_GT(reads(), 0);
    EXPECT_EQ(storedLinesById(d, 4), (QStringList{"7:1=10", "8:2=2"}));
}

// A write refused half way through the new rows stores none of them, and
// the cache keeps them all; the next apply stores them as the first would
// have. Also after an apply whose transaction was rolled back afterwards
// and after an apply that was committed without clearing the cache.
TEST_F(Cached, ANewRowRefusedHalfWayStoresNoneAndTheNextApplyStoresThemAll)
{
    auto t = cachedLines();
    for (int r = 1; r <= 300; ++r)
        addLine(*t, 4, r, QStringLiteral("Y"), r);
    if (dbtest::onServer()) {
        db().execSql(QStringLiteral("CREATE FUNCTION weiger() RETURNS trigger LANGUAGE plpgsql AS"
                                    " 'BEGIN RAISE EXCEPTION ''geweigerd''; END'"));
        db().execSql(QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON ordrg FOR EACH ROW"
                                    " WHEN (NEW.RegelNummer = 150) EXECUTE FUNCTION weiger()"));
    } else {
        db().execSql(QStringLiteral(
            "CREATE TRIGGER weiger BEFORE INSERT ON ordrg WHEN NEW.RegelNummer = 150 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    }
    EXPECT_FALSE(applyInTransaction(*t));
    EXPECT_EQ(stored(), kStored);
    EXPECT_TRUE(t->updatesPending());
    EXPECT_EQ(t->recordCount(), 303);
    db().execSql(dbtest::onServer() ? QStringLiteral("DROP TRIGGER weiger ON ordrg") : QStringLiteral("DROP TRIGGER weiger"));

    // Applied and rolled back by the caller: nothing stored, all still cached.
    db().startTransaction();
    t->applyUpdates();
    db().rollback();
    EXPECT_EQ(stored(), kStored);
    EXPECT_EQ(t->recordCount(), 303);

    // Applied and committed, the cache not cleared: applying again changes nothing.
    db().startTransaction();
    t->applyUpdates();
    db().commit();
    const QStringList alles = stored();
    EXPECT_EQ(alles.size(), 303);
    EXPECT_EQ(alles.value(3), QStringLiteral("4/1/Y=1"));
    ASSERT_TRUE(t->findKey({4, 300, QStringLiteral("Y")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(0.5);
    t->post();
    ASSERT_TRUE(applyInTransaction(*t));
    QStringList verwacht = alles;
    verwacht.last() = QStringLiteral("4/300/Y=0.5");
    EXPECT_EQ(stored(), verwacht);
    // Stored once, with the ids that follow the stored rows' (on the server
    // those that follow the ids the refused and the rolled back applies took).
    auto st = db().connection().prepare(QStringLiteral("SELECT min(rowid), max(rowid), count(*) FROM ordrg WHERE OrderNummer = 4"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnInt64(0), dbtest::onServer() ? 604 : 4);
    EXPECT_EQ(st->columnInt64(1), dbtest::onServer() ? 903 : 303);
    EXPECT_EQ(st->columnInt64(2), 300);
}

TEST_F(Cached, RenumberedKeysApplyWhenTheyAreUniqueAtTheEnd)
{
    // The lines of order 5 stored as 3, 2, 1 (storage order opposite to the
    // key order), then changed in the cache; the result read back in order.
    struct Case {
        const char *what;
        std::function<void(Table &)> change;
        QStringList expected;
    };
    auto renumber = [](Table &t, int from, int to) {
        ASSERT_TRUE(t.findKey({5, from}));
        t.edit();
        t.fieldByName("RegelNummer").setAsInteger(to);
        t.post();
    };
    const Case cases[] = {
        {"line 1 deleted, the others moved up",
         [&](Table &t) {
             ASSERT_TRUE(t.findKey({5, 1}));
             t.deleteRecord();
             renumber(t, 2, 1);
             renumber(t, 3, 2);
         },
         {"5/1/B=2", "5/2/C=3"}},
        {"a line put before the others",
         [&](Table &t) {
             renumber(t, 3, 4);
             renumber(t, 2, 3);
             renumber(t, 1, 2);
             addLine(t, 5, 1, QStringLiteral("N"), 9);
         },
         {"5/1/N=9", "5/2/A=1", "5/3/B=2", "5/4/C=3"}},
        {"the first and last swapped", [&](Table &t) {
             renumber(t, 1, 9);
             renumber(t, 3, 1);
             renumber(t, 9, 3);
         },
         {"5/1/C=3", "5/2/B=2", "5/3/A=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = 5"));
        db().execSql(QStringLiteral("INSERT INTO ordrg VALUES (5, 3, 'C', 3), (5, 2, 'B', 2), (5, 1, 'A', 1)"));
        auto t = cachedLines();
        t->setRange({5}, {5});
        c.change(*t);
        ASSERT_TRUE(applyInTransaction(*t));
        EXPECT_EQ(stored().mid(3), c.expected);
        EXPECT_EQ(rows(*t), c.expected);
    }
}

TEST_F(Cached, AnIntegerKeyChangedAndAppliedCanBeChangedAgain)
{
    // A single integer key is the row's identity in storage: the record
    // must stay the same record after its number changed.
    auto t = std::make_unique<Table>(&db(), QStringLiteral("ordhg"));
    t->setCachedUpdates(true);
    t->open();
    ASSERT_TRUE(t->findKey({1}));
    t->edit();
    t->fieldByName("OrderNummer").setAsInteger(10);
    t->post();
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_EQ(t->fieldByName("OrderNummer").asInteger(), 10);
    t->edit();
    t->fieldByName("Naam").setAsString(QStringLiteral("Bakker Tien"));
    t->post();
    // A new record under the old number must not take the changes.
    t->append();
    t->fieldByName("OrderNummer").setAsInteger(1);
    t->fieldByName("Naam").setAsString(QStringLiteral("Nieuw"));
    t->post();
    ASSERT_TRUE(applyInTransaction(*t));
    QStringList out;
    auto st = db().connection().prepare(QStringLiteral("SELECT OrderNummer || '=' || Naam FROM ordhg ORDER BY OrderNummer"));
    while (st->step())
        out << st->columnText(0);
    EXPECT_EQ(out, QStringList({"1=Nieuw", "2=Slager", "10=Bakker Tien"}));
}

TEST_F(Cached, ADuplicateKeyAtTheEndFailsTheWholeApply)
{
    auto t = cachedLines();
    ASSERT_TRUE(t->findKey({1, 2, QStringLiteral("B")}));
    t->edit();
    t->fieldByName("Aantal").setAsFloat(6);
    t->post();
    addLine(*t, 1, 7, QStringLiteral("G"), 7);
    ASSERT_TRUE(t->findKey({2, 1, QStringLiteral("A")}));
    t->edit();
    t->fieldByName("OrderNummer").setAsInteger(1); // becomes 1/1/A, which stays
    t->post();
    const QStringList cachedView = rows(*t);
    db().startTransaction();
    try {
        t->applyUpdates();
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::KeyViolation);
        EXPECT_EQ(e.message(), QStringLiteral("Key violation."));
    }
    db().rollback();
    EXPECT_EQ(stored(), kStored);
    EXPECT_TRUE(t->updatesPending());
    EXPECT_EQ(rows(*t), cachedView);
}

// On a server the writes of an apply go out together; one refused among
// them (with writes before and after it) fails the apply with its own
// error, the first in the order written, and stores nothing of it, while
// the caller's transaction goes on. The user mends the line and the next
// apply stores everything.
TEST_F(Cached, AWriteRefusedAmongTheOthersOfAnApplyStoresNoneOfThem)
{
    struct Case {
        const char *what;
        const char *takenKey;  // where line 6/4 moves to: a key in use
        bool deletedMeanwhile; // line 6/6, changed in the cache, deleted by another
        ErrorKind kind;
        const char *message;
        QStringList mended; // order 6 as stored after the mended apply
    };
    const Case cases[] = {
        {"a new key taken by a stored line", "6/6/A", false, ErrorKind::KeyViolation, "Key violation.",
         {"6/1/A=10", "6/6/A=6", "6/7/A=7", "6/8/A=8", "6/9/A=9", "6/30/A=3", "6/40/A=4", "6/50/A=5"}},
        {"a changed line deleted meanwhile, before a key taken", "1/1/A", true, ErrorKind::General, "Record/Key deleted.",
         {"6/1/A=10", "6/7/A=7", "6/8/A=8", "6/9/A=9", "6/30/A=3", "6/40/A=4", "6/50/A=5"}},
    };
    const auto headers = [this] {
        QStringList out;
        auto st = db().connection().prepare(QStringLiteral("SELECT OrderNummer FROM ordhg ORDER BY OrderNummer"));
        while (st->step())
            out << QString::number(st->columnInt64(0));
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = 6"));
        db().execSql(QStringLiteral("DELETE FROM ordhg WHERE OrderNummer > 2"));
        db().execSql(QStringLiteral(
            "INSERT INTO ordrg VALUES (6, 1, 'A', 1), (6, 2, 'A', 2), (6, 3, 'A', 3), (6, 4, 'A', 4), (6, 5, 'A', 5), (6, 6, 'A', 6)"));
        auto t = cachedLines();
        const auto move = [&](int from, int order, int to) {
            ASSERT_TRUE(t->findKey({6, from, QStringLiteral("A")}));
            t->edit();
            t->fieldByName("OrderNummer").setAsInteger(order);
            t->fieldByName("RegelNummer").setAsInteger(to);
            t->post();
        };
        ASSERT_TRUE(t->findKey({6, 1, QStringLiteral("A")}));
        t->edit();
        t->fieldByName("Aantal").setAsFloat(10);
        t->post();
        ASSERT_TRUE(t->findKey({6, 2, QStringLiteral("A")}));
        t->deleteRecord();
        if (c.deletedMeanwhile) {
            ASSERT_TRUE(t->findKey({6, 6, QStringLiteral("A")}));
            t->edit();
            t->fieldByName("Aantal").setAsFloat(60);
            t->post();
        }
        move(3, 6, 30);
        const QStringList taken = QString::fromLatin1(c.takenKey).split(QLatin1Char('/'));
        move(4, taken[0].toInt(), taken[1].toInt());
        move(5, 6, 50);
        for (int r = 7; r <= 9; ++r)
            addLine(*t, 6, r, QStringLiteral("A"), r);
        if (c.deletedMeanwhile)
            db().execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = 6 AND RegelNummer = 6"));
        const QStringList storedBefore = stored();
        const QStringList cachedView = rows(*t);

        db().startTransaction();
        db().execSql(QStringLiteral("INSERT INTO ordhg VALUES (7, 'Voor')"));
        try {
            t->applyUpdates();
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        // The transaction goes on without any of the apply's writes.
        ASSERT_TRUE(db().inTransaction());
        db().execSql(QStringLiteral("INSERT INTO ordhg VALUES (8, 'Na')"));
        db().commit();
        EXPECT_EQ(stored(), storedBefore);
        EXPECT_EQ(headers(), QStringList({"1", "2", "7", "8"}));
        EXPECT_TRUE(t->updatesPending());
        EXPECT_EQ(rows(*t), cachedView);

        // Mended: line 6/4 gets a key of its own, the deleted line is let go.
        ASSERT_TRUE(t->locate(QStringLiteral("Aantal"), 4));
        t->edit();
        t->fieldByName("OrderNummer").setAsInteger(6);
        t->fieldByName("RegelNummer").setAsInteger(40);
        t->post();
        if (c.deletedMeanwhile) {
            ASSERT_TRUE(t->locate(QStringLiteral("Aantal"), 60));
            t->deleteRecord();
        }
        ASSERT_TRUE(applyInTransaction(*t));
        EXPECT_EQ(stored(), kStored + c.mended);
        EXPECT_EQ(rows(*t), kStored + c.mended);
    }
}

TEST_F(Cached, HeaderCommittedBeforeTheLinesWhoseApplyFails)
{
    Table header(&db(), QStringLiteral("ordhg"));
    header.setCachedUpdates(true);
    header.open();
    header.append();
    header.fieldByName("OrderNummer").setAsInteger(3);
    header.fieldByName("Naam").setAsString(QStringLiteral("Visboer"));
    header.post();
    auto lines = cachedLines();
    addLine(*lines, 3, 1, QStringLiteral("A"), 1);
    addLine(*lines, 1, 1, QStringLiteral("A"), 1); // collides with a stored line

    EXPECT_TRUE(applyInTransaction(header));
    EXPECT_FALSE(applyInTransaction(*lines));

    Table plain(&db(), QStringLiteral("ordhg"));
    plain.open();
    EXPECT_TRUE(plain.findKey({3}));
    EXPECT_EQ(stored(), kStored);
    EXPECT_TRUE(lines->updatesPending());
    EXPECT_FALSE(header.updatesPending());
}

// Rows posted new and applied are stored rows until the cache is emptied:
// a read of the table in between (in the apply's transaction, after its
// commit, in a later transaction rolled back) shows each row once, and
// after a rollback of the apply's transaction each row is cached again
// and not stored. On a server the cache's rows are marked as stored only
// when such a read comes.
TEST_F(Cached, RowsAppliedAreReadOnceUntilTheCacheIsEmptied)
{
    auto t = cachedLines();
    const auto order = [](int nr) {
        QStringList out = kStored;
        for (int r = 1; r <= 3; ++r)
            out << QStringLiteral("%1/%2/N=%2").arg(nr).arg(r);
        return out;
    };
    for (int r = 1; r <= 3; ++r)
        addLine(*t, 5, r, QStringLiteral("N"), r);

    // Read inside the apply's transaction, then rolled back.
    db().startTransaction(Database::WritesBatched, Database::BeginWithFirstStatement);
    t->applyUpdates();
    EXPECT_EQ(rows(*t), order(5));
    db().rollback();
    EXPECT_EQ(stored(), kStored);
    EXPECT_EQ(rows(*t), order(5));
    EXPECT_TRUE(t->updatesPending());
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_EQ(stored(), order(5));
    EXPECT_EQ(rows(*t), order(5));

    // Committed, the cache not emptied: read after the commit, and inside a
    // later transaction that is rolled back.
    for (int r = 1; r <= 3; ++r)
        addLine(*t, 6, r, QStringLiteral("N"), r);
    QStringList both = order(5);
    both << order(6).mid(kStored.size());
    db().startTransaction(Database::WritesBatched, Database::BeginWithFirstStatement);
    t->applyUpdates();
    db().commit();
    db().startTransaction(Database::WritesBatched, Database::BeginWithFirstStatement);
    EXPECT_EQ(rows(*t), both);
    db().rollback();
    EXPECT_EQ(rows(*t), both);
    EXPECT_EQ(t->recordCount(), both.size());
    EXPECT_EQ(stored(), both);
    // Applied again before it is emptied: nothing stored twice.
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_EQ(stored(), both);
    EXPECT_EQ(rows(*t), both);
    EXPECT_FALSE(t->updatesPending());
}

TEST_F(Cached, AnOrderSavedOnAServerTakesOneRoundTripPerStep)
{
    // An order entered as the order window saves it: header and lines in
    // cached tables, applied in one transaction, committed, the caches
    // emptied. The transaction's begin and the writer's lock go at once or
    // with its first statement. A cache of rows posted new, one after another, needs
    // no read before its writes: the ids are reserved and the rows numbered
    // and inserted in one round trip, or, in a transaction that any refusal
    // rolls back whole (as the editing unit saves), they wait and go with
    // the commit. The ids come back with the numbering, so that each table
    // stands on its record as stored without reading it again; its delta
    // is cleared in the round trip of the next statement. No lock is asked
    // for rows none of which is stored.
    if (!dbtest::onServer())
        GTEST_SKIP() << "counts the round trips of a server connection";
    struct Case {
        const char *name;
        Database::Writes writes;
        Database::Begin begin;
        quint64 begun, headerApplied, linesApplied, committed;
    };
    const Case cases[] = {
        {"writes one by one, begun at once", Database::WritesOneByOne, Database::BeginNow, 1, 1, 1, 1},
        {"writes one by one, begun with the first", Database::WritesOneByOne, Database::BeginWithFirstStatement, 0, 1, 1, 1},
        {"writes batched, begun with the first", Database::WritesBatched, Database::BeginWithFirstStatement, 0, 0, 0, 1},
    };
    Table header(&db(), QStringLiteral("ordhg"));
    header.setCachedUpdates(true);
    header.open();
    auto lines = cachedLines();
    const backend::Connection &conn = db().connection();
    quint64 at = 0;
    const auto trips = [&] {
        const quint64 n = backend::serverRoundTrips(conn) - at;
        at += n;
        return n;
    };
    QStringList expected = kStored;
    int order = 2;
    for (const Case &c : cases) {
        // The first order prepares the statements, the second counts.
        for (int round = 1; round <= 2; ++round) {
            ++order;
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(order);
            lines->setRange({order}, {order});
            header.append();
            header.fieldByName("OrderNummer").setAsInteger(order);
            header.fieldByName("Naam").setAsString(QStringLiteral("Visboer"));
            header.post();
            for (int r = 1; r <= 5; ++r) {
                addLine(*lines, order, r, QStringLiteral("A"), r);
                expected << QStringLiteral("%1/%2/A=%2").arg(order).arg(r);
            }
            trips();
            db().startTransaction(c.writes, c.begin);
            const quint64 begun = trips();
            header.applyUpdates();
            const quint64 headerApplied = trips();
            lines->applyUpdates();
            const quint64 linesApplied = trips();
            db().commit();
            const quint64 committed = trips();
            header.commitUpdates();
            const quint64 headerRead = trips();
            lines->commitUpdates();
            const quint64 linesRead = trips();
            if (round == 2) {
                EXPECT_EQ(begun, c.begun);
                EXPECT_EQ(headerApplied, c.headerApplied);
                EXPECT_EQ(linesApplied, c.linesApplied);
                EXPECT_EQ(committed, c.committed);
                EXPECT_EQ(headerRead, 0u) << "the record as stored, known from the apply";
                EXPECT_EQ(linesRead, 0u) << "the record as stored, known from the apply";
            }
            EXPECT_EQ(header.fieldByName("OrderNummer").asInteger(), order);
            EXPECT_EQ(lines->fieldByName("RegelNummer").asInteger(), 5);
            EXPECT_FALSE(header.updatesPending());
            EXPECT_FALSE(lines->updatesPending());

        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored(), expected);
    // The emptied delta holds nothing that a next change would find, and
    // each table stands on its record under its stored id: a change of it
    // finds it there.
    header.edit();
    header.fieldByName("Naam").setAsString(QStringLiteral("Slager"));
    header.post();
    EXPECT_TRUE(applyInTransaction(header));
    Table plain(&db(), QStringLiteral("ordhg"));
    plain.open();
    ASSERT_TRUE(plain.findKey({order}));
    EXPECT_EQ(plain.fieldByName("Naam").asString(), QStringLiteral("Slager"));
    lines->edit();
    lines->fieldByName("Aantal").setAsFloat(9);
    lines->post();
    EXPECT_TRUE(applyInTransaction(*lines));
    expected.last() = QStringLiteral("%1/5/A=9").arg(order);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(rows(*lines), QStringList({"%1/1/A=1", "%1/2/A=2", "%1/3/A=3", "%1/4/A=4", "%1/5/A=9"}).replaceInStrings(
                                QStringLiteral("%1"), QString::number(order)));
}

// An order saved in a transaction that any refusal rolls back whole, as
// the editing unit saves: on a server the writes of both tables wait and
// go with the commit. A line the server refuses there (its key taken)
// fails the commit with the refusal's own error, leaves the transaction to
// be rolled back and stores nothing of the order, the header neither;
// both caches keep the order, stored whole once mended. On SQLite the
// lines' apply itself fails, with the same error and the same outcome.
TEST_F(Cached, AnOrderWhoseLineIsRefusedWithTheCommitIsStoredNotAtAll)
{
    Table header(&db(), QStringLiteral("ordhg"));
    header.setCachedUpdates(true);
    header.open();
    auto lines = cachedLines();
    QString failedAt;
    const auto save = [&]() -> std::optional<DbError> {
        db().startTransaction(Database::WritesBatched, Database::BeginWithFirstStatement);
        try {
            failedAt = QStringLiteral("header");
            header.applyUpdates();
            failedAt = QStringLiteral("lines");
            lines->applyUpdates();
            failedAt = QStringLiteral("commit");
            db().commit();
        } catch (const DbError &e) {
            EXPECT_TRUE(db().inTransaction());
            db().rollback();
            return e;
        }
        header.commitUpdates();
        lines->commitUpdates();
        return std::nullopt;
    };
    const auto headers = [&] {
        Table plain(&db(), QStringLiteral("ordhg"));
        plain.open();
        QStringList out;
        for (plain.first(); !plain.eof(); plain.next())
            out << plain.fieldByName("OrderNummer").asString();
        return out;
    };
    header.append();
    header.fieldByName("OrderNummer").setAsInteger(3);
    header.fieldByName("Naam").setAsString(QStringLiteral("Visboer"));
    header.post();
    addLine(*lines, 3, 1, QStringLiteral("A"), 1);
    addLine(*lines, 1, 1, QStringLiteral("A"), 7); // the key of a stored line
    addLine(*lines, 3, 2, QStringLiteral("B"), 2);

    const std::optional<DbError> refused = save();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), ErrorKind::KeyViolation);
    EXPECT_EQ(QString::fromUtf8(refused->what()), QStringLiteral("Key violation."));
    EXPECT_EQ(failedAt, dbtest::onServer() ? QStringLiteral("commit") : QStringLiteral("lines"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(headers(), QStringList({"1", "2"}));
    EXPECT_EQ(stored(), kStored);
    EXPECT_TRUE(header.updatesPending());
    EXPECT_TRUE(lines->updatesPending());
    QStringList shown = rows(*lines);
    shown.sort();
    EXPECT_EQ(shown, QStringList({"1/1/A=1", "1/1/A=7", "1/2/B=2", "2/1/A=3", "3/1/A=1", "3/2/B=2"}));

    // Mended: the line goes to its own order.
    ASSERT_TRUE(lines->locate(QStringLiteral("Aantal"), 7));
    lines->edit();
    lines->fieldByName("OrderNummer").setAsInteger(3);
    lines->fieldByName("RegelNummer").setAsInteger(3);
    lines->post();
    EXPECT_FALSE(save());
    EXPECT_EQ(headers(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(stored(), QStringList({"1/1/A=1", "1/2/B=2", "2/1/A=3", "3/1/A=1", "3/2/B=2", "3/3/A=7"}));
    EXPECT_FALSE(header.updatesPending());
    EXPECT_FALSE(lines->updatesPending());
}

TEST_F(Cached, DetailOfAMasterKeepsItsChangesPerMaster)
{
    Table header(&db(), QStringLiteral("ordhg"));
    header.open();
    DataSource ds(&header);
    Table lines(&db(), QStringLiteral("ordrg"));
    lines.setCachedUpdates(true);
    lines.setMasterSource(&ds);
    lines.setMasterFields(QStringLiteral("OrderNummer"));
    lines.open();

    ASSERT_TRUE(header.findKey({1}));
    EXPECT_EQ(rows(lines), QStringList({"1/1/A=1", "1/2/B=2"}));
    lines.first();
    lines.deleteRecord();
    ASSERT_TRUE(header.findKey({2}));
    EXPECT_EQ(rows(lines), QStringList({"2/1/A=3"}));
    addLine(lines, 2, 2, QStringLiteral("K"), 6);
    EXPECT_EQ(lines.fieldByName("OrderNummer").asInteger(), 2);
    ASSERT_TRUE(header.findKey({1}));
    EXPECT_EQ(rows(lines), QStringList({"1/2/B=2"}));
    ASSERT_TRUE(header.findKey({2}));
    EXPECT_EQ(rows(lines), QStringList({"2/1/A=3", "2/2/K=6"}));

    ASSERT_TRUE(applyInTransaction(lines));
    EXPECT_EQ(stored(), QStringList({"1/2/B=2", "2/1/A=3", "2/2/K=6"}));
    EXPECT_EQ(rows(lines), QStringList({"2/1/A=3", "2/2/K=6"}));
}

// An order's lines as the cursor reads them from the cache: the stored and
// the cached rows each in the key's index and merged, a stored row looked up
// in the delta by its id; no scan or sort that grows with what the cache
// holds.
TEST_F(Cached, TheCursorReadsTheCacheByIndexAndMergesItWithTheStoredRows)
{
    DBTEST_SQLITE_ONLY("SQLite's query plan");
    const TableDef def = db().tableDef(QStringLiteral("ordrg"));
    UpdateCache cache(db(), def);
    for (int i = 0; i < 50; ++i) {
        Row r;
        r.values = {1, 10 + i, QStringLiteral("X"), 1.0};
        cache.post(true, r, {true, true, true, true});
    }
    // As the cursor selects: the row id and every field.
    auto st = db().connection().prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid, OrderNummer, RegelNummer, ArtikelKode, Aantal FROM ") + cache.fromSql() +
                                        QStringLiteral(" WHERE OrderNummer IS ? ORDER BY OrderNummer, RegelNummer, ArtikelKode, rowid"));
    QStringList plan;
    while (st->step())
        plan << st->columnText(3);
    const QString tekst = plan.join(QStringLiteral("; "));
    EXPECT_TRUE(tekst.contains(QLatin1String("MERGE"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QLatin1String("SCAN"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QLatin1String("TEMP B-TREE"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QLatin1String("LIST SUBQUERY"))) << tekst.toStdString();
}

TEST_F(Cached, AnEmptyCacheIsNotReadAndTheFirstChangeKeepsThePlace)
{
    // While nothing is cached the table is read as it is stored (on a
    // server the cache's view made each block sort the whole range); the
    // first change, of any kind, goes on from the record it was made on.
    db().execSql(QStringLiteral("INSERT INTO ordrg VALUES (1, 3, 'C', 4), (1, 4, 'D', 5)"));
    const struct
    {
        const char *what;
        std::function<void(Table &)> change;
        QStringList after;      // the rows the table shows then
        const char *standsOn;   // the record it stands on
    } cases[] = {
        {"an edit",
         [](Table &t) {
             t.edit();
             t.fieldByName("Aantal").setAsFloat(9);
             t.post();
         },
         {"1/1/A=1", "1/2/B=9", "1/3/C=4", "1/4/D=5", "2/1/A=3"}, "1/2/B=9"},
        {"a delete", [](Table &t) { t.deleteRecord(); }, {"1/1/A=1", "1/3/C=4", "1/4/D=5", "2/1/A=3"}, "1/3/C=4"},
        {"an insert", [](Table &t) { addLine(t, 1, 5, QStringLiteral("E"), 6); },
         {"1/1/A=1", "1/2/B=2", "1/3/C=4", "1/4/D=5", "1/5/E=6", "2/1/A=3"}, "1/5/E=6"},
    };
    const auto here = [](Table &t) {
        return QStringLiteral("%1/%2/%3=%4")
            .arg(t.fieldByName("OrderNummer").asInteger())
            .arg(t.fieldByName("RegelNummer").asInteger())
            .arg(t.fieldByName("ArtikelKode").asString())
            .arg(t.fieldByName("Aantal").asFloat());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Table t(&db(), QStringLiteral("ordrg"));
        t.setCachedUpdates(true);
        t.open();
        t.first();
        t.next();
        ASSERT_EQ(here(t), QStringLiteral("1/2/B=2"));
        c.change(t);
        EXPECT_EQ(here(t), QString::fromUtf8(c.standsOn));
        t.next();
        t.prior();
        EXPECT_EQ(here(t), QString::fromUtf8(c.standsOn));
        EXPECT_EQ(rows(t), c.after);
        t.cancelUpdates();
        EXPECT_EQ(rows(t), QStringList({"1/1/A=1", "1/2/B=2", "1/3/C=4", "1/4/D=5", "2/1/A=3"}));
    }
    if (!dbtest::onServer())
        return;
    // On the server: a walk of a table whose cache is empty does not touch
    // the cache's table (its scans counted before and after, as the server
    // counts them for the session).
    Table t(&db(), QStringLiteral("ordrg"));
    t.setCachedUpdates(true);
    t.open();
    const auto scans = [&] {
        Query q(&db(), QStringLiteral("SELECT coalesce(sum(seq_scan + coalesce(idx_scan, 0)), 0) FROM "
                                      "pg_stat_xact_all_tables WHERE relname LIKE 'cached%'"));
        q.open();
        return q.field(0).asInteger();
    };
    db().startTransaction();
    const int before = scans();
    int n = 0;
    for (t.last(); !t.bof(); t.prior(), ++n)
        t.fieldByName("Aantal").asFloat();
    EXPECT_EQ(n, 5);
    EXPECT_EQ(scans(), before);
    db().rollback();
}

TEST_F(Cached, CancelAndCloseDiscardTheChanges)
{
    {
        auto t = cachedLines();
        addLine(*t, 1, 9, QStringLiteral("Z"), 1);
        t->first();
        t->deleteRecord();
        t->cancelUpdates();
        EXPECT_FALSE(t->updatesPending());
        EXPECT_EQ(rows(*t), kStored);
        addLine(*t, 1, 9, QStringLiteral("Z"), 1);
        t->close();
        t->open();
        EXPECT_FALSE(t->updatesPending());
        EXPECT_EQ(rows(*t), kStored);
    }
    EXPECT_EQ(stored(), kStored);
}

// The temporary tables of this connection.
int temporaryTables(Database &d)
{
    auto st = d.connection().prepare(
        dbtest::onServer()
            ? QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema() AND relkind = 'r'")
            : QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'table'"));
    st->step();
    return int(st->columnInt64(0));
}

TEST_F(Cached, ATableOpenedAgainTakesTheCacheItLeftEmptiedWithoutANewTemporaryTable)
{
    auto t = cachedLines();
    addLine(*t, 1, 9, QStringLiteral("Z"), 1);
    t->close();
    const int kept = temporaryTables(db());
    EXPECT_GE(kept, 1);
    t->open();
    EXPECT_EQ(temporaryTables(db()), kept);
    EXPECT_FALSE(t->updatesPending());
    EXPECT_EQ(rows(*t), kStored);
    // A second table of the same structure open beside it has a cache of
    // its own, and neither sees the other's changes.
    auto u = cachedLines();
    EXPECT_EQ(temporaryTables(db()), kept + 1);
    addLine(*t, 1, 7, QStringLiteral("T"), 7);
    addLine(*u, 2, 8, QStringLiteral("U"), 8);
    EXPECT_EQ(rows(*t), (QStringList{"1/1/A=1", "1/2/B=2", "1/7/T=7", "2/1/A=3"}));
    EXPECT_EQ(rows(*u), (QStringList{"1/1/A=1", "1/2/B=2", "2/1/A=3", "2/8/U=8"}));
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_EQ(stored(), (QStringList{"1/1/A=1", "1/2/B=2", "1/7/T=7", "2/1/A=3"}));
    u->close();
    t->close();
    // Both kept; a reopened one shows what is stored, the other's change gone.
    EXPECT_EQ(temporaryTables(db()), kept + 1);
    u->open();
    EXPECT_FALSE(u->updatesPending());
    EXPECT_EQ(rows(*u), (QStringList{"1/1/A=1", "1/2/B=2", "1/7/T=7", "2/1/A=3"}));
    addLine(*u, 2, 8, QStringLiteral("U"), 8);
    ASSERT_TRUE(applyInTransaction(*u));
    EXPECT_EQ(stored(), (QStringList{"1/1/A=1", "1/2/B=2", "1/7/T=7", "2/1/A=3", "2/8/U=8"}));
    // Closing the database lets them go with the connection.
    u.reset();
    t.reset();
    db().close();
    db().open();
    EXPECT_EQ(temporaryTables(db()), 0);
}

TEST_F(Cached, ATableOpenedAgainSeesWhatAnotherConnectionStoredMeanwhile)
{
    auto t = cachedLines();
    EXPECT_EQ(rows(*t), kStored);
    t->close();
    {
        Database other(env.session.get(), QStringLiteral("Ander"));
        other.setPath(db().directory());
        other.open();
        other.execSql(QStringLiteral("INSERT INTO ordrg VALUES (3, 1, 'C', 4)"));
    }
    t->open();
    EXPECT_EQ(rows(*t), (QStringList{"1/1/A=1", "1/2/B=2", "2/1/A=3", "3/1/C=4"}));
}

TEST_F(Cached, ACacheMadeInsideATransactionIsNotKept)
{
    auto t = std::make_unique<Table>(&db(), QStringLiteral("ordrg.DB"));
    t->setCachedUpdates(true);
    db().startTransaction();
    t->open();
    db().rollback(); // which may take the cache's table with it
    t->close();
    t->open();
    addLine(*t, 1, 9, QStringLiteral("Z"), 1);
    ASSERT_TRUE(applyInTransaction(*t));
    EXPECT_EQ(stored(), (QStringList{"1/1/A=1", "1/2/B=2", "1/9/Z=1", "2/1/A=3"}));
}

TEST_F(Cached, ATableWhoseStructureChangedGetsACacheOfItsOwn)
{
    auto t = cachedLines();
    t->close();
    db().dropTable(QStringLiteral("ordrg"));
    TableDef r;
    r.name = QStringLiteral("ordrg");
    r.fields = {db::fields::field("OrderNummer", FieldType::Integer, 0, true),
                db::fields::field("RegelNummer", FieldType::Integer, 0, true),
                db::fields::field("ArtikelKode", FieldType::String, 10, true), db::fields::field("Aantal", FieldType::Float),
                db::fields::field("Prijs", FieldType::Float)};
    r.primaryKey = {QStringLiteral("OrderNummer"), QStringLiteral("RegelNummer"), QStringLiteral("ArtikelKode")};
    db().createTable(r);
    t->open();
    t->append();
    t->fieldByName("OrderNummer").setAsInteger(4);
    t->fieldByName("RegelNummer").setAsInteger(1);
    t->fieldByName("ArtikelKode").setAsString(QStringLiteral("P"));
    t->fieldByName("Prijs").setAsFloat(2.5);
    t->post();
    ASSERT_TRUE(applyInTransaction(*t));
    auto st = db().connection().prepare(QStringLiteral("SELECT Prijs FROM ordrg WHERE OrderNummer = 4"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnDouble(0), 2.5);
}

TEST_F(Cached, FiltersAndOrdersSeeTheCachedRows)
{
    auto t = cachedLines();
    addLine(*t, 1, 3, QStringLiteral("C"), 5);
    addLine(*t, 1, 4, QStringLiteral("D"), 0.5);
    t->setFilter(QStringLiteral("Aantal > 1"));
    t->setFiltered(true);
    EXPECT_EQ(rows(*t), QStringList({"1/2/B=2", "1/3/C=5", "2/1/A=3"}));
    t->setFiltered(false);
    t->setIndexFieldNames(QStringLiteral("Aantal"));
    EXPECT_EQ(rows(*t), QStringList({"1/4/D=0.5", "1/1/A=1", "1/2/B=2", "2/1/A=3", "1/3/C=5"}));
    EXPECT_TRUE(t->locate(QStringLiteral("ArtikelKode"), QStringLiteral("D")));
    EXPECT_EQ(t->fieldByName("Aantal").asFloat(), 0.5);
}

TEST_F(Cached, EditingCachedRowsTakesNoRecordLock)
{
    auto t = cachedLines();
    t->first();
    t->edit();
    Table plain(&db(), QStringLiteral("ordrg"));
    plain.open();
    plain.first();
    // The cached edit holds nothing until it is applied: a plain edit of the
    // same row is not refused as locked.
    EXPECT_NO_THROW(plain.edit());
    EXPECT_EQ(plain.state(), db::DatasetState::Edit);
    plain.cancel();
    t->cancel();
}

TEST_F(Cached, KillDuringApplyLeavesAllOrNothing)
{
    auto count = [&] {
        auto st = db().connection().prepare(QStringLiteral("SELECT COUNT(*) FROM bulk"));
        return st->step() ? int(st->columnInt64(0)) : -1;
    };
    {
        // Killed after applying, before the commit: nothing.
        Peer p;
        ASSERT_EQ(p.ask(QStringLiteral("db ") + env.location), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("cachefill bulk 1 3000")), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("apply bulk")), QStringLiteral("ok"));
        p.kill();
        EXPECT_EQ(count(), 0);
    }
    {
        // Killed after the commit: everything.
        Peer p;
        ASSERT_EQ(p.ask(QStringLiteral("db ") + env.location), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("cachefill bulk 1 3000")), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("applycommit bulk")), QStringLiteral("ok"));
        p.kill();
        EXPECT_EQ(count(), 3000);
    }
    // Killed at some moment of applying and committing: one or the other.
    int total = 3000;
    for (int delayMs : {0, 2, 5, 10, 20, 40}) {
        Peer p;
        ASSERT_EQ(p.ask(QStringLiteral("db ") + env.location), QStringLiteral("ok"));
        ASSERT_EQ(p.ask(QStringLiteral("cachefill bulk %1 20000").arg(total + 1)), QStringLiteral("ok"));
        p.send(QStringLiteral("applycommit bulk"));
        QThread::msleep(delayMs);
        p.kill();
        const int n = count();
        EXPECT_TRUE(n == total || n == total + 20000) << "after " << delayMs << " ms: " << n;
        total = n;
    }
}

// Record locks of cached tables, between this process and a peer on the
// same folder: a cached order header locked by one user is refused to the
// other, and an apply never writes a row that someone else holds.
// The user is named before the fixture's database opens: on a server the
// name goes with the connection, and the other PCs read it from there.
struct NamedKees {
    NamedKees() { setConfiguredUserName(QStringLiteral("Kees")); }
};

class CachedLocks : private NamedKees, public Cached {
protected:
    std::unique_ptr<Peer> peer(const QString &user) { return startPeer(user, QStringLiteral("db ") + env.location); }
    std::unique_ptr<Table> cachedHeaders()
    {
        auto t = std::make_unique<Table>(&db(), QStringLiteral("ordhg"));
        t->setCachedUpdates(true);
        t->open();
        return t;
    }
    QStringList storedHeaders()
    {
        QStringList out;
        auto st = db().connection().prepare(QStringLiteral("SELECT OrderNummer || '=' || coalesce(Naam, '') FROM ordhg ORDER BY OrderNummer"));
        while (st->step())
            out << st->columnText(0);
        return out;
    }
    static void rename(Table &t, int order, const QString &naam)
    {
        ASSERT_TRUE(t.findKey({order}));
        t.edit();
        t.fieldByName("Naam").setAsString(naam);
        t.post();
    }
    static QString lockedBy(const QString &user)
    {
        return LockRegistry::recordLockedMessage(QStringLiteral("ordhg"), user);
    }
};

TEST_F(CachedLocks, ARecordAnotherUserHoldsIsRefusedUntilTheHolderIsDone)
{
    struct Case {
        const char *what;
        const char *take;             // what the peer does to hold order 1
        std::function<void(Peer &)> end;
    };
    const Case cases[] = {
        {"cached, cancelled", "cachelock ordhg 1", [](Peer &p) { ASSERT_EQ(p.ask(QStringLiteral("cachecancel ordhg")), QStringLiteral("ok")); }},
        {"cached, applied", "cachelock ordhg 1", [](Peer &p) { ASSERT_EQ(p.ask(QStringLiteral("applycommit ordhg")), QStringLiteral("ok")); }},
        {"cached, closed", "cachelock ordhg 1", [](Peer &p) { ASSERT_EQ(p.ask(QStringLiteral("close ordhg")), QStringLiteral("ok")); }},
        {"cached, killed", "cachelock ordhg 1", [](Peer &p) { p.kill(); }},
        {"plain edit, cancelled", "edit ordhg 1", [](Peer &p) { ASSERT_EQ(p.ask(QStringLiteral("cancel ordhg")), QStringLiteral("ok")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = cachedHeaders();
        rename(*t, 1, QStringLiteral("Bakker Jansen"));
        rename(*t, 2, QStringLiteral("Slager Pietersen"));
        t->append();
        t->fieldByName("OrderNummer").setAsInteger(3);
        t->post();

        auto jan = peer(QStringLiteral("Jan"));
        ASSERT_EQ(jan->ask(QString::fromLatin1(c.take)), QStringLiteral("ok"));

        // An edit or delete of the held record is refused, naming Jan (what
        // the windows' in-use check shows); the other records are free.
        ASSERT_TRUE(t->findKey({1}));
        for (auto op : {+[](Table &x) { x.edit(); }, +[](Table &x) { x.deleteRecord(); }}) {
            const DbError e = dbtest::errorOf([&] { op(*t); });
            EXPECT_EQ(e.kind(), ErrorKind::RecordLocked);
            EXPECT_EQ(e.message(), lockedBy(QStringLiteral("Jan")));
            EXPECT_EQ(t->state(), DatasetState::Browse);
        }
        Table plain(&db(), QStringLiteral("ordhg"));
        plain.open();
        ASSERT_TRUE(plain.findKey({1}));
        EXPECT_EQ(dbtest::errorOf([&] { plain.edit(); }).message(), lockedBy(QStringLiteral("Jan")));
        ASSERT_TRUE(t->findKey({2}));
        t->edit();
        t->cancel();

        // The apply writes nothing and keeps the cache.
        db().startTransaction();
        const DbError e = dbtest::errorOf([&] { t->applyUpdates(); });
        db().rollback();
        EXPECT_EQ(e.kind(), ErrorKind::RecordLocked);
        EXPECT_EQ(e.message(), lockedBy(QStringLiteral("Jan")));
        EXPECT_EQ(storedHeaders(), QStringList({"1=Bakker", "2=Slager"}));
        EXPECT_TRUE(t->updatesPending());
        EXPECT_EQ(dbtest::column(*t, QStringLiteral("Naam")),
                  QStringList({"Bakker Jansen", "Slager Pietersen", QString()}));

        c.end(*jan);
        ASSERT_TRUE(t->findKey({1}));
        t->edit();
        t->cancel();
        ASSERT_TRUE(applyInTransaction(*t));
        EXPECT_EQ(storedHeaders(), QStringList({"1=Bakker Jansen", "2=Slager Pietersen", "3="}));
        jan.reset();
        db().execSql(QStringLiteral("DELETE FROM ordhg WHERE OrderNummer = 3"));
        db().execSql(QStringLiteral("UPDATE ordhg SET Naam = CASE OrderNummer WHEN 1 THEN 'Bakker' ELSE 'Slager' END"));
    }
}

TEST_F(CachedLocks, OurLockedRecordIsRefusedToOthersUntilCommitCancelOrClose)
{
    auto jan = peer(QStringLiteral("Jan"));   // edits plainly
    auto piet = peer(QStringLiteral("Piet")); // locks for his cache
    const QString refused = QStringLiteral("refused ") + lockedBy(QStringLiteral("Kees"));
    struct Case {
        const char *what;
        bool inTransaction; // the lock is taken inside a transaction
        std::function<void(Table &)> end;
    };
    const Case cases[] = {
        {"applied and committed", false, [this](Table &t) { ASSERT_TRUE(applyInTransaction(t)); }},
        {"cancelled", false, [](Table &t) { t.cancelUpdates(); }},
        {"closed", false, [](Table &t) { t.close(); }},
        {"taken in a transaction, cancelled", true, [](Table &t) { t.cancelUpdates(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = cachedHeaders();
        ASSERT_TRUE(t->findKey({1}));
        if (c.inTransaction)
            db().startTransaction();
        t->lockCurrentRecord();
        if (c.inTransaction)
            db().commit();
        // Our own table edits it, and the in-use check on it finds it free.
        rename(*t, 1, QStringLiteral("Bakker Jansen"));
        t->edit();
        t->cancel();
        EXPECT_EQ(jan->ask(QStringLiteral("edit ordhg 1")), refused);
        EXPECT_EQ(piet->ask(QStringLiteral("cachelock ordhg 1")), refused);
        EXPECT_EQ(jan->ask(QStringLiteral("edit ordhg 2")), QStringLiteral("ok"));
        EXPECT_EQ(jan->ask(QStringLiteral("cancel ordhg")), QStringLiteral("ok"));
        // Another table of this process is refused as well.
        Table plain(&db(), QStringLiteral("ordhg"));
        plain.open();
        ASSERT_TRUE(plain.findKey({1}));
        EXPECT_EQ(dbtest::errorOf([&] { plain.edit(); }).message(), lockedBy(QStringLiteral("Kees")));
        // An apply whose transaction is rolled back keeps the lock.
        db().startTransaction();
        t->applyUpdates();
        db().rollback();
        EXPECT_EQ(jan->ask(QStringLiteral("edit ordhg 1")), refused);

        c.end(*t);
        EXPECT_EQ(jan->ask(QStringLiteral("edit ordhg 1")), QStringLiteral("ok"));
        EXPECT_EQ(jan->ask(QStringLiteral("cancel ordhg")), QStringLiteral("ok"));
        EXPECT_EQ(piet->ask(QStringLiteral("cachelock ordhg 1")), QStringLiteral("ok"));
        EXPECT_EQ(piet->ask(QStringLiteral("cachecancel ordhg")), QStringLiteral("ok"));
        db().execSql(QStringLiteral("UPDATE ordhg SET Naam = CASE OrderNummer WHEN 1 THEN 'Bakker' ELSE 'Slager' END"));
    }
}

TEST_F(CachedLocks, ARecordInsertedIntoTheCacheNeedsNoLockAndAPlainTableCannotHoldOne)
{
    auto t = cachedHeaders();
    t->append();
    t->fieldByName("OrderNummer").setAsInteger(5);
    t->post();
    // Nothing to hold: no other PC can reach a record that only this cache
    // has. Once stored, it is free for others while this cache stays open.
    t->lockCurrentRecord();
    db().startTransaction();
    t->applyUpdates();
    db().commit();
    t->commitUpdates();
    auto jan = peer(QStringLiteral("Jan"));
    EXPECT_EQ(jan->ask(QStringLiteral("edit ordhg 5")), QStringLiteral("ok"));
    EXPECT_EQ(jan->ask(QStringLiteral("cancel ordhg")), QStringLiteral("ok"));
    Table plain(&db(), QStringLiteral("ordhg"));
    plain.open();
    EXPECT_EQ(dbtest::errorOf([&] { plain.lockCurrentRecord(); }).message(),
              QStringLiteral("Cached updates are not enabled"));
}

} // namespace

namespace {
TEST_F(CachedLocks, ATableOpenedBeforeTheLockIsRefusedAsWell)
{
    auto jan = peer(QStringLiteral("Jan"));
    ASSERT_EQ(jan->ask(QStringLiteral("edit ordhg 2")), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("cancel ordhg")), QStringLiteral("ok"));
    auto t = cachedHeaders();
    ASSERT_TRUE(t->findKey({1}));
    t->lockCurrentRecord();
    EXPECT_EQ(jan->ask(QStringLiteral("edit ordhg 1")), QStringLiteral("refused ") + lockedBy(QStringLiteral("Kees")));
    t->cancelUpdates();
}
} // namespace
