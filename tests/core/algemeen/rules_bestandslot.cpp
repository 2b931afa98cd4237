// The file lock with real programs: one holder at a time while holders come
// and go, its file gone when it is let go, and a killed holder's lock free.

#include "core/algemeen/bestandslot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString helper() { return QStringLiteral(BESTANDSLOT_HELPER); }

} // namespace

TEST(BestandSlot, ItsFileGoesWhenItIsLetGo)
{
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("Werk.lock"));
    {
        BestandSlot slot(pad);
        ASSERT_TRUE(slot.vast());
        EXPECT_TRUE(QFile::exists(pad));
        BestandSlot tweede(pad);
        EXPECT_FALSE(tweede.vast());
    }
    EXPECT_FALSE(QFile::exists(pad));
    {
        BestandSlot slot(pad);
        ASSERT_TRUE(slot.vast());
        slot.laatStaan();
    }
    EXPECT_TRUE(QFile::exists(pad));
}

// Four programs that take the lock 300 times each and count under it: a
// count is lost only when two held it at once.
TEST(BestandSlot, ProgramsThatComeAndGoNeverHoldItTogether)
{
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("Werk.lock"));
    const QString teller = map.filePath(QStringLiteral("teller"));
    std::vector<std::unique_ptr<QProcess>> programmas;
    for (int i = 0; i < 4; ++i) {
        programmas.push_back(std::make_unique<QProcess>());
        programmas.back()->start(helper(), {QStringLiteral("tel"), pad, teller, QStringLiteral("300")});
    }
    for (auto &p : programmas) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    QFile f(teller);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1200"));
    EXPECT_FALSE(QFile::exists(pad));
}

// A holder that is killed leaves its file, but not its lock: the next one
// takes it and removes the file when done.
TEST(BestandSlot, AKilledHoldersLockIsFreeAndTheNextHolderRemovesItsFile)
{
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("ZarnHerstel.lock"));
    QProcess p;
    p.start(helper(), {QStringLiteral("houd"), pad});
    ASSERT_TRUE(p.waitForReadyRead(20000));
    EXPECT_EQ(p.readLine().trimmed(), QByteArray("vast"));
    EXPECT_FALSE(BestandSlot(pad).vast());
    p.kill();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QFile::exists(pad));
    {
        BestandSlot slot(pad);
        EXPECT_TRUE(slot.vast());
    }
    EXPECT_FALSE(QFile::exists(pad));
}
