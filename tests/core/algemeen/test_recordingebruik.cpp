// The record-lock probe against a record that another process edits.

#include "platform/db/fields.h"
#include "../../platform/db/fixtures.h"
#include "peer.h"

#include "core/algemeen/recordingebruik.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a table rts with records 1 and 2. A peer process is pointed at the same folder,
// so its edit of a record can be seen from the table here.
class RecordLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::setConfiguredUserName(QStringLiteral("Kees"));
        session.setLockManager(&db::RegistryLockManager::instance());
        folder = testenv::freshDir(QStringLiteral("recordlock"));
        database.setPath(folder);
        database.open();
        db::TableDef rts;
        rts.name = QStringLiteral("rts");
        rts.fields = {db::fields::integer("Kode"), db::fields::text("Omschrijving", 30)};
        rts.primaryKey = {QStringLiteral("Kode")};
        database.createTable(rts);
        database.execSql(QStringLiteral("INSERT INTO rts VALUES (1, 'Noord'), (2, 'Zuid')"));
        table.setTableName(QStringLiteral("rts.db"));
        table.open();
    }
    // Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function with a result cannot do. A refused edit therefore marks the test as failed but
    // still hands back the peer.
    std::unique_ptr<Peer> peerEditing(const QString &user, int kode)
    {
        auto p = startPeer(user, QStringLiteral("db ") + folder);
        EXPECT_EQ(p->ask(QStringLiteral("edit rts %1").arg(kode)), QStringLiteral("ok"));
        return p;
    }

    QString folder;
    // The order of these members matters: database holds a pointer to session and table one to
    // database. They are destroyed in reverse, so each goes before the one it points to.
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("ZarnDatabase")};
    db::Table table{&database};
};

TEST_F(RecordLock, RecordHeldOnAnotherPcIsReportedWithItsUser)
{
    auto jan = peerEditing(QStringLiteral("Jan de Bakker"), 2);
    // RecordInGebruik gets no key; it judges the record the table stands on, so the test must find
    // that record first.
    ASSERT_TRUE(table.findKey({2}));

    EXPECT_TRUE(RecordInGebruik(table));
    const dlg::Shown *s = testenv::script().last();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text, QStringLiteral("Scherm is in gebruik door: Jan de Bakker.\rProbeer het later nog eens"));
    EXPECT_EQ(s->icon, dlg::Icon::Information);
    EXPECT_EQ(s->buttons, QList<int>({dlg::IDOK}));
    // The failed attempt must not leave the table in another state than it had before the probe.
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
}

TEST_F(RecordLock, FreeRecordLeavesTheTableBrowsingAndUnlocked)
{
    // Jan holds record 2 while the probe tries record 1, so a lock on the whole table would make
    // this test fail.
    auto jan = peerEditing(QStringLiteral("Jan"), 2);
    ASSERT_TRUE(table.findKey({1}));
    EXPECT_FALSE(RecordInGebruik(table));
    EXPECT_TRUE(testenv::script().shown().isEmpty());
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
    // The probe's lock is gone: the other PC can take the record.
    EXPECT_EQ(jan->ask(QStringLiteral("cancel rts")), QStringLiteral("ok"));
    EXPECT_EQ(jan->ask(QStringLiteral("edit rts 1")), QStringLiteral("ok"));
}

TEST_F(RecordLock, AnyFailureToEditCountsAsHeld)
{
    ASSERT_TRUE(table.findKey({1}));
    // Makes the edit fail without another user being involved. The answer is still true, with the
    // same message.
    table.setReadOnly(true);
    EXPECT_TRUE(RecordInGebruik(table));
    ASSERT_EQ(testenv::script().shown().size(), 1);
    // Only the fixed start is compared, since no other user holds the record here.
    EXPECT_TRUE(testenv::script().last()->text.startsWith(QStringLiteral("Scherm is in gebruik door: ")));
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
}

TEST_F(RecordLock, AnEditInProgressIsLeftAlone)
{
    ASSERT_TRUE(table.findKey({1}));
    table.edit();
    // An unsaved change makes a careless probe visible: one that ended by cancelling the edit
    // would put back Noord and return the table to Browse.
    table.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Oost"));
    EXPECT_FALSE(RecordInGebruik(table));
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
    EXPECT_EQ(table.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Oost"));
    table.cancel();
}

} // namespace
