// What a read sees while a walk keeps the connection's read open: look-ups
// and queries see every commit of another process made before they began,
// whatever goes through the connection (a journal mode changed by hand, a
// WAL index that cannot be mapped).

#include "peer.h"

#include "fixtures.h"
#include "platform/db/readwatch.h"
#include "platform/db/registrylocks.h"
#include "shimvfs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace db;

namespace {

class ReadWatch : public ::testing::Test {
protected:
    static constexpr int N = 600;
    static constexpr int Klanten = 20;
    void SetUp() override
    {
        setConfiguredUserName(QStringLiteral("Kees"));
        env.session->setLockManager(&RegistryLockManager::instance());
        make(QStringLiteral("art"), QStringLiteral("Kode"), QStringLiteral("Omschrijving"));
        make(QStringLiteral("klant"), QStringLiteral("Nr"), QStringLiteral("Naam"));
        Table a(&db(), QStringLiteral("art"));
        Table k(&db(), QStringLiteral("klant"));
        a.open();
        k.open();
        db().startTransaction();
        for (int i = 1; i <= N; ++i)
            put(a, i, QStringLiteral("Brood"));
        for (int i = 0; i < Klanten; ++i) {
            names.push_back(QStringLiteral("Klant %1").arg(i));
            put(k, i, names.back());
        }
        db().commit();
    }
    Database &db() { return *env.database; }
    void make(const QString &name, const QString &key, const QString &text)
    {
        TableDef d;
        d.name = name;
        d.fields = {fields::field(key, FieldType::Integer, 0, true), fields::field(text, FieldType::String, 30)};
        d.primaryKey = {key};
        db().createTable(d);
    }
    static void put(Table &t, int key, const QString &text)
    {
        t.append();
        t.field(0).setAsInteger(key);
        t.field(1).setAsString(text);
        t.post();
    }
    std::unique_ptr<Peer> peer()
    {
        auto p = startPeer(QStringLiteral("Jan"), QStringLiteral("db ") + env.folder);
        return p;
    }
    // Walks art in blocks of 10 (past its first block at once) with a
    // find-key on klant per record; every 37 records the peer renames a
    // customer, and the next look-up must show the new name.
    void walkWithLookUps(Database &on, Peer &jan)
    {
        Table t(&on, QStringLiteral("art"));
        t.setBlockSize(10);
        Table k(&on, QStringLiteral("klant"));
        t.open();
        k.open();
        std::vector<int> seen;
        const int before = changes;
        for (t.first(); !t.eof(); t.next()) {
            const int key = t.fieldByName("Kode").asInteger();
            seen.push_back(key);
            const int nr = key % Klanten;
            ASSERT_TRUE(k.findKey({nr}));
            ASSERT_EQ(k.fieldByName("Naam").asString(), names[size_t(nr)]) << "at " << key;
            if (key % 37 != 0)
                continue;
            const int renamed = (nr + 3) % Klanten;
            names[size_t(renamed)] = QStringLiteral("Jan %1").arg(++changes);
            ASSERT_EQ(jan.ask(QStringLiteral("edit klant %1").arg(renamed)), QStringLiteral("ok"));
            ASSERT_EQ(jan.ask(QStringLiteral("set klant Naam ") + names[size_t(renamed)]), QStringLiteral("ok"));
            ASSERT_EQ(jan.ask(QStringLiteral("post klant")), QStringLiteral("ok"));
            ASSERT_TRUE(k.findKey({renamed}));
            ASSERT_EQ(k.fieldByName("Naam").asString(), names[size_t(renamed)]) << "after a commit at " << key;
        }
        std::vector<int> all;
        for (int i = 1; i <= N; ++i)
            all.push_back(i);
        EXPECT_EQ(seen, all);
        EXPECT_GT(changes - before, 10);
    }
    // The customers' names as the peer left them.
    std::vector<QString> names;
    int changes = 0;

    dbtest::Env env{QStringLiteral("readwatch")};
};

TEST_F(ReadWatch, AnotherProcessCommitIsSeenByTheNextLookUpDuringAWalk)
{
    EXPECT_TRUE(backend::readWatchOn(db().connection()));
    auto jan = peer();
    walkWithLookUps(db(), *jan);
    EXPECT_TRUE(backend::readWatchOn(db().connection()));
}

TEST_F(ReadWatch, AJournalModeChangedThroughTheConnectionSwitchesTheWatchOff)
{
    // The WAL index the watch read is unmapped by the change; the peer's
    // open then takes the file back into WAL, mapped anew elsewhere.
    db().connection().exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    EXPECT_FALSE(backend::readWatchOn(db().connection()));
    Table t(&db(), QStringLiteral("art"));
    t.open();
    EXPECT_TRUE(t.findKey({5}));
    auto jan = peer();
    walkWithLookUps(db(), *jan);
    db().connection().exec(QStringLiteral("PRAGMA locking_mode=NORMAL"));
    EXPECT_FALSE(backend::readWatchOn(db().connection()));
    // A reopen maps the index afresh and switches the watch on again.
    db().close();
    db().open();
    EXPECT_TRUE(backend::readWatchOn(db().connection()));
    walkWithLookUps(db(), *jan);
}

TEST_F(ReadWatch, AWatchThatCannotMapStaysOffAndTheWalkGivesEveryRecordOnce)
{
    const ShimVfsScope shim;
    ShimVfs::refuseRemap = true;
    ShimVfs::refused = 0;
    {
        Database other(env.session.get(), QStringLiteral("Ander"));
        other.setPath(env.folder);
        other.open();
        EXPECT_GT(ShimVfs::refused, 0);
        EXPECT_FALSE(backend::readWatchOn(other.connection()));
        auto jan = peer();
        walkWithLookUps(other, *jan);
    }
}

TEST_F(ReadWatch, AQueryOpenedDuringALongWalkSeesEveryCommitMadeBeforeIt)
{
    // A walk past its first block keeps the connection's read open; a query
    // opened or refreshed per record (and one left half-walked beside it)
    // must still read what the other process committed before.
    auto jan = peer();
    Table t(&db(), QStringLiteral("art"));
    t.setBlockSize(10);
    t.open();
    Query half(&db(), QStringLiteral("SELECT Kode FROM art ORDER BY Kode"));
    half.open();
    for (int i = 0; i < 5; ++i)
        half.next();
    Query count(&db(), QStringLiteral("SELECT COUNT(*) AS n, MAX(Nr) AS hoogste FROM klant"));
    count.open();
    Query refreshed(&db(), QStringLiteral("SELECT Naam FROM klant WHERE Nr = 0"));
    refreshed.open();
    int added = 0;
    std::vector<int> seen;
    for (t.first(); !t.eof(); t.next()) {
        seen.push_back(t.fieldByName("Kode").asInteger());
        if (seen.size() % 50 != 0)
            continue;
        ++added;
        ASSERT_EQ(jan->ask(QStringLiteral("insert klant %1 Naam Nieuw").arg(1000 + added)), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("edit klant 0")), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("set klant Naam Jan %1").arg(added)), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("post klant")), QStringLiteral("ok"));
        count.close();
        count.open();
        EXPECT_EQ(count.fieldByName("n").asInteger(), Klanten + added) << "at " << seen.back();
        EXPECT_EQ(count.fieldByName("hoogste").asInteger(), 1000 + added);
        refreshed.refresh();
        EXPECT_EQ(refreshed.fieldByName("Naam").asString(), QStringLiteral("Jan %1").arg(added));
    }
    EXPECT_EQ(int(seen.size()), N);
    // The half-walked query kept its own rows.
    std::vector<int> rest;
    for (; !half.eof(); half.next())
        rest.push_back(half.fieldByName("Kode").asInteger());
    ASSERT_EQ(int(rest.size()), N - 5);
    EXPECT_EQ(rest.front(), 6);
}

} // namespace

// How many reads a range walk begins: each read that begins costs a few
// microseconds of file locking, as much as reading dozens of records.
class RangeReads : public ::testing::Test {
protected:
    static constexpr int PerGroup = 300;
    void SetUp() override
    {
        TableDef d;
        d.name = QStringLiteral("regel");
        d.fields = {fields::field("Nr", FieldType::Integer, 0, true), fields::field("Groep", FieldType::Integer),
                    fields::field("Naam", FieldType::String, 20)};
        d.primaryKey = {QStringLiteral("Nr")};
        IndexDef ix;
        ix.name = QStringLiteral("OpGroep");
        ix.fields = {QStringLiteral("Groep"), QStringLiteral("Naam")};
        d.indexes = {ix};
        env.database->createTable(d);
        Table t(env.database.get(), QStringLiteral("regel"));
        t.open();
        env.database->startTransaction();
        for (int i = 0; i < 3 * PerGroup; ++i) {
            t.append();
            t.field(0).setAsInteger(i);
            t.field(1).setAsInteger(i % 3);
            t.field(2).setAsString(QStringLiteral("Naam %1").arg((i * 7) % 1000, 4, 10, QLatin1Char('0')));
            t.post();
        }
        env.database->commit();
        env.database->close();
    }
    // The names of group 1 in index order, as the walk must give them.
    static QStringList groupOne()
    {
        QStringList names;
        for (int i = 0; i < 3 * PerGroup; ++i)
            if (i % 3 == 1)
                names << QStringLiteral("Naam %1").arg((i * 7) % 1000, 4, 10, QLatin1Char('0'));
        names.sort();
        return names;
    }
    // The table in the order of OpGroep, on a database of its own opened
    // through the shim (which serves the files opened after it).
    struct Shimmed
    {
        explicit Shimmed(dbtest::Env &env)
            : d(env.session.get(), QStringLiteral("ZarnDatabase"), QStringLiteral("ZarnDatabase")), t(&d, QStringLiteral("regel"))
        {
            d.open();
            t.setIndexName(QStringLiteral("OpGroep"));
            t.open();
        }
        const ShimVfsScope shim;
        Database d;
        Table t;
    };
    dbtest::Env env{QStringLiteral("rangereads")};
};

TEST_F(RangeReads, AGroupIsWalkedInItsFirstBlockAndOneReadOfTheRest)
{
    // The first block (a grid page), then the rest of the group from its
    // last record: the record's own key after it (nothing there) and the
    // names after it; nothing past the group, and at its end no read
    // again.
    Shimmed on(env);
    Table &t = on.t;
    t.fieldByName(QStringLiteral("Groep"));
    t.fieldByName(QStringLiteral("Naam"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ShimVfs::readsBegun = 0;
        t.setRange({1}, {1});
        QStringList names;
        for (; !t.eof(); t.next()) {
            ASSERT_EQ(t.fieldByName(QStringLiteral("Groep")).asInteger(), 1);
            names << t.fieldByName(QStringLiteral("Naam")).asString();
        }
        EXPECT_EQ(names, groupOne());
        EXPECT_EQ(ShimVfs::readsBegun, 3);
    }
}

TEST_F(RangeReads, AWalkGoingOnFromItsLastRecordReadsNothingPastItsGroup)
{
    // A write between two moves makes the walk read on from its record: at
    // the last record of the group, that is the rest of its key within the
    // group (two index ranges, read twice: the record itself again, then
    // after it), and nothing of the groups after it; one read more asks
    // whether others committed.
    Shimmed on(env);
    Table &t = on.t;
    Table other(&on.d, QStringLiteral("regel"));
    other.open();
    t.setRange({1}, {1});
    QStringList names{t.fieldByName(QStringLiteral("Naam")).asString()};
    while (names.size() < PerGroup) {
        t.next();
        ASSERT_FALSE(t.eof());
        names << t.fieldByName(QStringLiteral("Naam")).asString();
    }
    ASSERT_EQ(names, groupOne());
    ASSERT_TRUE(other.findKey({2}));
    other.edit();
    other.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Anders"));
    other.post();
    ShimVfs::readsBegun = 0;
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldByName(QStringLiteral("Naam")).asString(), groupOne().back());
    EXPECT_LE(ShimVfs::readsBegun, 5);
}
