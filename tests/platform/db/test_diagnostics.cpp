// What the diagnostics window reads of the engine.

#include "peer.h"

#include "fixtures.h"
#include "platform/db/diagnostics.h"
#include "platform/db/registrylocks.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace db;

TEST(Diagnostics, DatabasesWithTheirOpenDatasets)
{
    dbtest::Env env(QStringLiteral("diag"));
    env.session->setLockManager(&RegistryLockManager::instance());
    env.database->createTable(dbtest::customers());
    // A second database in the same session without datasets, to show that it is still listed,
    // with an empty list.
    Database second(env.session.get(), QStringLiteral("ZarnBedrijven"), QStringLiteral("ZarnBedrijven"));
    second.setPath(testenv::freshDir(QStringLiteral("diag2")));
    second.open();

    // Declared before the tables and so destroyed after them. A QObject deletes the children it
    // still has, and these live on the stack.
    QObject module;
    module.setObjectName(QStringLiteral("HoofdDataModule"));
    Table a(env.database.get(), QStringLiteral("debavl"), &module);
    a.setObjectName(QStringLiteral("DebiteurenTabel"));
    Table b(env.database.get(), QStringLiteral("debavl"), &module);
    b.setObjectName(QStringLiteral("TweedeTabel"));
    a.open();
    b.open();
    // Puts b in another state than a, so that the two entries can be told apart by state as well
    // as by name.
    b.insert();

    const QList<DatabaseInfo> info = sessionInfo(*env.session);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info[0].aliasName, QStringLiteral("ZarnDatabase"));
    ASSERT_EQ(info[0].datasets.size(), 2);
    EXPECT_EQ(info[0].datasets[0].name, QStringLiteral("DebiteurenTabel"));
    EXPECT_TRUE(info[0].datasets[0].active);
    EXPECT_EQ(stateName(info[0].datasets[0].state), QStringLiteral("dsBrowse"));
    EXPECT_EQ(info[0].datasets[0].owner, QStringLiteral("HoofdDataModule"));
    EXPECT_EQ(stateName(info[0].datasets[1].state), QStringLiteral("dsInsert"));
    EXPECT_EQ(info[1].aliasName, QStringLiteral("ZarnBedrijven"));
    EXPECT_TRUE(info[1].datasets.isEmpty());

    // The lock files sit in the registry's folder and count its entries.
    const QString dir = lockFileDir(*env.database);
    // Two open tables make two entries of 128 bytes, 256 in all, while Pdoxusrs.net holds a single
    // one.
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/Paradox.lck")).size(), 2 * 128);
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/Pdoxusrs.net")).size(), 128);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Pdoxusrs.lck")));
    b.cancel();
    a.close();
    // Closing a leaves the entry of b: 128 bytes, and one dataset in the list, since a closed one
    // is dropped from it.
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/Paradox.lck")).size(), 128);
    EXPECT_EQ(sessionInfo(*env.session)[0].datasets.size(), 1);
}
