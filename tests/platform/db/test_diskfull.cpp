// A full disk told as one: SQLite's "disk I/O error" on a disk with no room
// left is a DiskFull error, on a disk with room it stays what it is.

#include "fixtures.h"
#include "shimvfs.h"

#include "platform/db/diskspace.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace db;

namespace {

// One case: a name for the failure message, the answer the free space probe gives, and the kind of
// error expected.
struct Geval {
    const char *naam;
    FreeSpaceProbe vrij;
    ErrorKind soort;
};

TEST(DiskFull, AnIoErrorIsAFullDiskWhenTheFileSystemHasNoRoomLeft)
{
    // The limit itself counts as room: one byte less is a full disk, exactly kDiskFullBelowBytes
    // is not. A probe without an answer leaves the error General.
    const Geval gevallen[] = {
        {"no room", [](const QString &) { return std::optional<qint64>(0); }, ErrorKind::DiskFull},
        {"a few bytes", [](const QString &) { return std::optional<qint64>(kDiskFullBelowBytes - 1); },
         ErrorKind::DiskFull},
        {"room", [](const QString &) { return std::optional<qint64>(kDiskFullBelowBytes); }, ErrorKind::General},
        {"not to be asked", [](const QString &) { return std::optional<qint64>(); }, ErrorKind::General},
    };
    for (const Geval &g : gevallen) {
        // In place before Env opens its database, and destroyed after it.
        const ShimVfsScope shim;
        setFreeSpaceProbe(g.vrij);
        // The probe is global, so it is put back however the case ends.
        const auto terug = qScopeGuard([] { setFreeSpaceProbe(nullptr); });
        dbtest::Env env(QStringLiteral("diskfull"));
        env.database->createTable(dbtest::customers());
        Table t(env.database.get(), QStringLiteral("debavl"));
        t.open();
        // Set after the table is made and opened, so that the errors begin with the transaction
        // below.
        ShimVfs::ioErrorUnder = env.folder.toUtf8();
        // The whole transaction is inside, so the error is caught whichever step raises it.
        const DbError e = dbtest::errorOf([&] {
            env.database->startTransaction();
            dbtest::addCustomer(t, 1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Jansen"));
            env.database->commit();
        });
        EXPECT_EQ(e.kind(), g.soort) << g.naam << ": " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("disk I/O error"))) << e.message().toStdString();
        if (env.database->inTransaction())
            env.database->rollback();
        // This setting is static and would otherwise make the next case fail while it creates its
        // table.
        ShimVfs::ioErrorUnder.clear();
    }
}

TEST(DiskFull, TheRealFileSystemOfATestFolderHasRoom)
{
    // No probe is set here, so the answer comes from the file system itself.
    EXPECT_FALSE(diskFull(testenv::freshDir(QStringLiteral("diskfull-echt"))));
}

} // namespace
