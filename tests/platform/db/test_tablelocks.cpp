// Record locks and exclusive opens through the engine's tables, between
// this process and peer processes on the same folder.

#include "platform/db/fields.h"
#include "peer.h"

#include "fixtures.h"
#include "platform/db/registrylocks.h"
#include "shimvfs.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Articles: a number and a description.
TableDef articles(const QString &name)
{
    // The same structure serves both art and ftrrgr; only the name differs. Kode is required and
    // is the whole primary key.
    TableDef art;
    art.name = name;
    art.fields = {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30)};
    art.primaryKey = {QStringLiteral("Kode")};
    return art;
}

// Gives each test the user Kees, a table art with the records 1 to 3 and an empty table ftrrgr.
// Peers are started on env.location, so their locks and ours meet in one folder.
class TableLocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The peers name this user when they are refused, so the expected messages below are built
        // with "Kees".
        setConfiguredUserName(QStringLiteral("Kees"));
        env.session->setLockManager(&RegistryLockManager::instance());
        env.database->createTable(articles(QStringLiteral("art")));
        env.database->createTable(articles(QStringLiteral("ftrrgr")));
        // The table was created as "art"; with the extension it is still the same table.
        Table t(env.database.get(), QStringLiteral("art.DB"));
        t.open();
        for (int i = 1; i <= 3; ++i) {
            t.append();
            t.fieldByName("Kode").setAsInteger(i);
            t.fieldByName("Omschrijving").setAsString(QStringLiteral("Brood %1").arg(i));
            t.post();
        }
    }
    std::unique_ptr<Peer> peer(const QString &user) { return startPeer(user, QStringLiteral("db ") + env.location); }
    // The qualification is needed: a plain errorOf here would find this member itself and recurse.
    template <typename F>
    static DbError errorOf(F &&f) { return dbtest::errorOf(std::forward<F>(f)); }

    // Built anew for each test, because gtest makes a fresh fixture object for every TEST_F.
    dbtest::Env env{QStringLiteral("tablelocks")};
};

TEST(TableLocksDisk, AnEditOnAFullDiskSaysSoAndGoesOnceThereIsRoom)
{
    DBTEST_SQLITE_ONLY("the lock registry's files on a full disk");
    // The registry's own writes meet the full disk first: the error keeps
    // its kind, so the user is told that the disk is full.
    const ShimVfsScope shim;
    {
        setConfiguredUserName(QStringLiteral("Kees"));
        // The environment and its table live in this inner block, so they are destroyed before
        // shim is.
        dbtest::Env env(QStringLiteral("tablelocks-vol"));
        env.session->setLockManager(&RegistryLockManager::instance());
        env.database->createTable(articles(QStringLiteral("art")));
        Table t(env.database.get(), QStringLiteral("art"));
        t.open();
        t.append();
        t.fieldByName("Kode").setAsInteger(1);
        t.post();
        // Set only after the table is made and record 1 is posted, so that the failure falls on
        // the edit and not on the preparation.
        ShimVfs::fullUnder = "/locks/";
        const DbError e = dbtest::errorOf([&] { t.edit(); });
        EXPECT_EQ(e.kind(), ErrorKind::DiskFull) << e.message().toStdString();
        // The message has two parts: our own opening words about the locks, and SQLite's text for
        // a full disk.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Vergrendelingen in "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("database or disk is full"))) << e.message().toStdString();
        // The refused edit leaves the table browsing, so the same object can try again below
        // without a cancel first.
        EXPECT_EQ(t.state(), DatasetState::Browse);
        ShimVfs::fullUnder.clear();
        t.edit();
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Brood"));
        t.post();
        ASSERT_TRUE(t.findKey({1}));
        EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Brood"));
    }
}

TEST_F(TableLocks, EditAndDeleteOfARecordAnotherProcessEditsAreRefused)
{
    auto jan = peer(QStringLiteral("Jan Bakker"));
    // An ASSERT, because without the peer's lock on record 2 the refusals below would mean
    // nothing.
    ASSERT_EQ(jan->ask(QStringLiteral("edit art 2")), QStringLiteral("ok"));

    Table t(env.database.get(), QStringLiteral("art"));
    t.open();
    ASSERT_TRUE(t.findKey({2}));
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have two types,
    // and the braced list needs one.
    for (auto op : {+[](Table &x) { x.edit(); }, +[](Table &x) { x.deleteRecord(); }}) {
        const DbError e = errorOf([&] { op(t); });
        EXPECT_EQ(e.kind(), ErrorKind::RecordLocked);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan Bakker"))) << e.message().toStdString();
        EXPECT_EQ(t.state(), DatasetState::Browse);
    }
    // The refused delete has removed nothing: the three records of SetUp are still there.
    EXPECT_EQ(t.recordCount(), 3);

    // Another order of the same table locks by the same primary key.
    Table byName(env.database.get(), QStringLiteral("art"));
    byName.setIndexFieldNames(QStringLiteral("Omschrijving"));
    byName.open();
    ASSERT_TRUE(byName.locate(QStringLiteral("Kode"), 2));
    EXPECT_EQ(errorOf([&] { byName.edit(); }).kind(), ErrorKind::RecordLocked);

    // Other records are free.
    ASSERT_TRUE(t.findKey({3}));
    // Shows that the peer's lock covers record 2 and not the whole table; the cancel then leaves
    // record 3 as it was.
    t.edit();
    t.cancel();

    // The peer posts: the lock goes, and our edit reads its change.
    ASSERT_EQ(jan->ask(QStringLiteral("set art Omschrijving Krentenbrood")), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("post art")), QStringLiteral("ok"));
    ASSERT_TRUE(t.findKey({2}));
    // t has been open since before the peer's change, so the new text can only come from reading
    // the record again.
    t.edit();
    EXPECT_EQ(t.fieldByName("Omschrijving").asString(), QStringLiteral("Krentenbrood"));
    t.cancel();
}

TEST_F(TableLocks, OurEditHoldsTheRecordUntilPostCancelOrClose)
{
    auto jan = peer(QStringLiteral("Jan"));
    // Built with the registry's own message function, with Kees as the holder; only the "refused "
    // in front belongs to the peer's answers.
    const QString refused = QStringLiteral("refused ") + LockRegistry::recordLockedMessage(QStringLiteral("art"), QStringLiteral("Kees"));
    struct Case { const char *what; std::function<void(Table &)> end; };
    const Case cases[] = {
        {"post", [](Table &t) { t.fieldByName("Omschrijving").setAsString(QStringLiteral("Volkoren")); t.post(); }},
        {"cancel", [](Table &t) { t.cancel(); }},
        {"close", [](Table &t) { t.close(); }},
    };
    // Each round opens its own Table, since the last case closes it. The rounds share record 1:
    // the post changes its text but not its key, so the later rounds still find it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Table t(env.database.get(), QStringLiteral("art"));
        t.open();
        ASSERT_TRUE(t.findKey({1}));
        t.edit();
        EXPECT_EQ(jan->ask(QStringLiteral("edit art 1")), refused);
        EXPECT_EQ(jan->ask(QStringLiteral("delete art 1")), refused);
        c.end(t);
        // The peer's edit proves that the lock is gone. It must be cancelled again, or the edit of
        // the next round would be refused.
        EXPECT_EQ(jan->ask(QStringLiteral("edit art 1")), QStringLiteral("ok"));
        EXPECT_EQ(jan->ask(QStringLiteral("cancel art")), QStringLiteral("ok"));
    }
}

TEST_F(TableLocks, LockOfAKilledEditorIsFreed)
{
    auto jan = peer(QStringLiteral("Jan"));
    ASSERT_EQ(jan->ask(QStringLiteral("edit art 1")), QStringLiteral("ok"));
    Table t(env.database.get(), QStringLiteral("art"));
    t.open();
    ASSERT_TRUE(t.findKey({1}));
    // Shows that the lock is really held before the peer dies; otherwise the edit after the kill
    // would prove nothing.
    EXPECT_EQ(errorOf([&] { t.edit(); }).kind(), ErrorKind::RecordLocked);
    // The peer gets no chance to cancel or close, so its lock has to be recognised as left behind.
    jan->kill();
    t.edit();
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.cancel();
}

TEST_F(TableLocks, ExclusiveOpenIsRefusedAndFreed)
{
    auto jan = peer(QStringLiteral("Jan"));
    ASSERT_EQ(jan->ask(QStringLiteral("openx ftrrgr")), QStringLiteral("ok"));

    Table t(env.database.get(), QStringLiteral("ftrrgr.DB"));
    const DbError e = errorOf([&] { t.open(); });
    EXPECT_EQ(e.kind(), ErrorKind::TableInUse);
    EXPECT_TRUE(e.message().contains(QStringLiteral("ftrrgr")));
    EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan")));
    // A refused open leaves the table closed, so the same object can be opened once the peer has
    // let go.
    EXPECT_FALSE(t.active());

    ASSERT_EQ(jan->ask(QStringLiteral("close ftrrgr")), QStringLiteral("ok"));
    t.open();
    // Now we have it open: the peer cannot have it exclusively.
    EXPECT_EQ(jan->ask(QStringLiteral("openx ftrrgr")),
              QStringLiteral("refused ") + LockRegistry::tableBusyMessage(QStringLiteral("ftrrgr"), QStringLiteral("Kees")));
    // Our own open is what refused the peer above, so it has to end before the peer can open
    // exclusively.
    t.close();

    // Freed when the holder dies.
    ASSERT_EQ(jan->ask(QStringLiteral("openx ftrrgr")), QStringLiteral("ok"));
    EXPECT_EQ(errorOf([&] { t.open(); }).kind(), ErrorKind::TableInUse);
    jan->kill();
    Table x(env.database.get(), QStringLiteral("ftrrgr"));
    // An exclusive open asks for more than a shared one: it succeeds only if nothing of the dead
    // peer's hold still counts.
    x.setExclusive(true);
    x.open();
    EXPECT_TRUE(x.active());
}

TEST_F(TableLocks, TwoProcessesInsertingTheSameKeyOneWins)
{
    auto a = peer(QStringLiteral("A"));
    auto b = peer(QStringLiteral("B"));
    for (int key = 100; key < 110; ++key) {
        // Both commands go out before either answer is read, so the two inserts can overlap.
        // Asking one peer after the other would always let the first one win.
        a->send(QStringLiteral("insert art %1 Omschrijving van A").arg(key));
        b->send(QStringLiteral("insert art %1 Omschrijving van B").arg(key));
        const QString ra = a->reply();
        const QString rb = b->reply();
        const QString violation = QStringLiteral("error Key violation.");
        // Either peer may win, but exactly one must: two times "ok" would mean a lost record, two
        // violations a key that nobody got.
        EXPECT_TRUE((ra == QLatin1String("ok") && rb == violation) || (rb == QLatin1String("ok") && ra == violation))
            << ra.toStdString() << " / " << rb.toStdString();
    }
    Table t(env.database.get(), QStringLiteral("art"));
    t.open();
    // Three records from SetUp and one for each of the ten keys 100 to 109.
    EXPECT_EQ(t.recordCount(), 13);
}

} // namespace
