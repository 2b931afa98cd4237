// Record locks and exclusive opens between real processes: the peer program
// is a second user on the same folder.

#include "peer.h"

#include "platform/db/lockregistry.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using db::LockHolder;
using db::LockRegistry;

namespace {

// Checks that two users of one folder refuse and free each other as the registry promises. A test
// holds its own registry in this process and drives a peer by text commands, whose replies are
// "ok" or "refused " followed by the message the user would see. Tests take something on one side,
// try it on the other, then release it, by unlock, close, quit or kill, and try again. The
// fixture's registry is itself a session on the folder, so it counts in the session totals.
class Locks : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testenv::freshDir(QStringLiteral("locks"));
        db::setConfiguredUserName(QStringLiteral("Kees"));
        reg = LockRegistry::forFolder(folder);
    }
    // A peer on the same folder under the given user name.
    std::unique_ptr<Peer> peer(const QString &user) { return startPeer(user, QStringLiteral("registry ") + folder); }
    // Size of a lock file in units of 128 bytes, rounded down: 256 bytes give 2, 300 bytes also 2.
    // A file that does not exist has size 0 and so gives 0. The QFileInfo is made anew per call,
    // so no earlier size is reused.
    qint64 blocks(const char *file) const
    {
        return QFileInfo(QDir(reg->lockDir()).filePath(QString::fromLatin1(file))).size() / 128;
    }

    QString folder;
    std::shared_ptr<LockRegistry> reg;
    // Holder id of this test's own cursor. Locks and opens belong to a holder, not just to the
    // process, so the same id must be passed to take, repeat and release them.
    const std::uint64_t me = LockRegistry::newHolderId();
};

TEST_F(Locks, RecordHeldByAnotherProcessIsRefusedWithTheHoldersName)
{
    auto jan = peer(QStringLiteral("Jan de Vries"));
    ASSERT_EQ(jan->ask(QStringLiteral("lock art 12")), QStringLiteral("ok"));

    LockHolder who;
    EXPECT_FALSE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("12"), me, &who));
    EXPECT_EQ(who.user, QStringLiteral("Jan de Vries"));
    EXPECT_EQ(who.pid, jan->pid());
    // The table is asked for as "ART.DB" but was locked as "art": case and extension must not make
    // it another table.
    EXPECT_TRUE(reg->recordLockedByOther(QStringLiteral("ART.DB"), QStringLiteral("12"), me));
    EXPECT_TRUE(LockRegistry::recordLockedMessage(QStringLiteral("art"), who.user)
                    .endsWith(QStringLiteral("User: Jan de Vries")));

    // Another record of the same table and the same key of another table are free.
    EXPECT_TRUE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("13"), me));
    // Key 12 is still held by the peer in art, so this succeeds only if the table is part of what
    // is locked.
    EXPECT_TRUE(reg->lockRecord(QStringLiteral("debavl"), QStringLiteral("12"), me));

    // And the other way round: the peer is refused with our name.
    EXPECT_EQ(jan->ask(QStringLiteral("lock art 13")),
              QStringLiteral("refused ") + LockRegistry::recordLockedMessage(QStringLiteral("art"), QStringLiteral("Kees")));

    ASSERT_EQ(jan->ask(QStringLiteral("unlock art 12")), QStringLiteral("ok"));
    EXPECT_FALSE(reg->recordLockedByOther(QStringLiteral("art"), QStringLiteral("12"), me));
    EXPECT_TRUE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("12"), me));
}

TEST_F(Locks, LockOfAKilledProcessIsFreed)
{
    auto jan = peer(QStringLiteral("Jan"));
    ASSERT_EQ(jan->ask(QStringLiteral("lock ordhg 1001")), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("open ftrrgr excl")), QStringLiteral("ok"));
    // Two sessions: the fixture's own and the peer's.
    EXPECT_EQ(reg->sessions().size(), 2);
    EXPECT_FALSE(reg->lockRecord(QStringLiteral("ordhg"), QStringLiteral("1001"), me));

    // The peer gets no chance to unlock or close, so its lock, its exclusive open and its session
    // file must be cleared by the calls that follow here.
    jan->kill();

    EXPECT_TRUE(reg->lockRecord(QStringLiteral("ordhg"), QStringLiteral("1001"), me));
    EXPECT_TRUE(reg->openTable(QStringLiteral("ftrrgr"), true, me));
    const QList<LockHolder> live = reg->sessions();
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live[0].sessionId, reg->sessionId());
    // Nothing of the dead session is left behind.
    EXPECT_EQ(reg->recordLockCount(), 1);
    // The one lock and the one open counted are those just taken by this process; leftovers of the
    // peer would raise the numbers.
    EXPECT_EQ(reg->openCount(), 1);
    EXPECT_EQ(QDir(reg->lockDir()).entryList({QStringLiteral("*.ses")}, QDir::Files).size(), 1);
}

TEST_F(Locks, ExclusiveOpenIsRefusedAndFreed)
{
    auto jan = peer(QStringLiteral("Jan"));
    ASSERT_EQ(jan->ask(QStringLiteral("open ftrrgr excl")), QStringLiteral("ok"));

    LockHolder who;
    // The second argument asks for exclusive use. Even a shared open, with false, must fail while
    // the peer holds the table exclusively.
    EXPECT_FALSE(reg->openTable(QStringLiteral("ftrrgr"), false, me, &who));
    EXPECT_EQ(who.user, QStringLiteral("Jan"));
    EXPECT_FALSE(reg->openTable(QStringLiteral("FTRRGR.DB"), true, me));
    const QString msg = LockRegistry::tableBusyMessage(QStringLiteral("ftrrgr"), who.user);
    EXPECT_TRUE(msg.contains(QStringLiteral("ftrrgr")));
    EXPECT_TRUE(msg.endsWith(QStringLiteral("User: Jan")));
    EXPECT_TRUE(reg->openTable(QStringLiteral("fkrwk"), false, me));

    ASSERT_EQ(jan->ask(QStringLiteral("close ftrrgr")), QStringLiteral("ok"));
    EXPECT_TRUE(reg->openTable(QStringLiteral("ftrrgr"), false, me));

    // Our shared open keeps the peer from opening it exclusively, not from
    // opening it as we do.
    EXPECT_EQ(jan->ask(QStringLiteral("open ftrrgr excl")),
              QStringLiteral("refused ") + LockRegistry::tableBusyMessage(QStringLiteral("ftrrgr"), QStringLiteral("Kees")));
    EXPECT_EQ(jan->ask(QStringLiteral("open ftrrgr shared")), QStringLiteral("ok"));
    // Both sides have the table open shared here. Ours goes first and then the peer's own, so
    // nothing stands in the way of its exclusive open.
    reg->closeTable(QStringLiteral("ftrrgr"), me);
    EXPECT_EQ(jan->ask(QStringLiteral("close ftrrgr")), QStringLiteral("ok"));
    EXPECT_EQ(jan->ask(QStringLiteral("open ftrrgr excl")), QStringLiteral("ok"));
}

TEST_F(Locks, AFolderIsKeptToOneSessionOnlyWhenNobodyElseIsOnIt)
{
    auto jan = peer(QStringLiteral("Jan"));
    QList<LockHolder> others;
    EXPECT_FALSE(reg->shutOthersOut(&others));
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0].user, QStringLiteral("Jan"));
    EXPECT_EQ(others[0].pid, jan->pid());
    jan->kill();

    // The list still holds Jan from the refused attempt, so success must also empty it.
    ASSERT_TRUE(reg->shutOthersOut(&others));
    EXPECT_TRUE(others.isEmpty());
    EXPECT_TRUE(reg->openTable(QStringLiteral("art"), false, me)) << "the gate keeps out others only";
    auto piet = peer(QStringLiteral("Piet"));
    // Our open of art is shared and would not clash with another shared one; the refusal comes
    // from the gate.
    EXPECT_EQ(piet->ask(QStringLiteral("open art shared")),
              QStringLiteral("refused ") + LockRegistry::tableBusyMessage(QStringLiteral("art"), QStringLiteral("Kees")));
    // Nobody has debavl open, so again only the gate can refuse. Just the first 8 characters,
    // "refused ", are compared.
    EXPECT_EQ(piet->ask(QStringLiteral("open debavl excl")).left(8), QStringLiteral("refused "));
    reg->letOthersIn();
    EXPECT_EQ(piet->ask(QStringLiteral("open debavl shared")), QStringLiteral("ok"));
}

TEST_F(Locks, TheGateOfAKilledProcessIsOpen)
{
    // A second folder is needed because the fixture already has a session on the first, and a
    // folder cannot be shut while another session is on it. Our registry for this one is made only
    // after the peer has shut it.
    const QString other = testenv::freshDir(QStringLiteral("locks-gate"));
    auto jan = std::make_unique<Peer>();
    ASSERT_TRUE(jan->started());
    ASSERT_EQ(jan->ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("registry ") + other), QStringLiteral("ok"));
    ASSERT_EQ(jan->ask(QStringLiteral("shut")), QStringLiteral("ok"));
    auto mine = LockRegistry::forFolder(other);
    LockHolder who;
    EXPECT_FALSE(mine->openTable(QStringLiteral("art"), false, me, &who));
    EXPECT_EQ(who.user, QStringLiteral("Jan"));
    jan->kill();
    EXPECT_TRUE(mine->openTable(QStringLiteral("art"), false, me));
}

TEST_F(Locks, OneOfTwoRacingProcessesGetsTheLock)
{
    auto a = peer(QStringLiteral("A"));
    auto b = peer(QStringLiteral("B"));
    for (int round = 0; round < 20; ++round) {
        // A new key per round, since the winner never unlocks: with one key, the rounds after the
        // first would no longer be a race.
        const QString key = QString::number(round);
        // Both requests are sent before either reply is read, so the processes can work on them at
        // the same time; ask would make one wait for the other.
        a->send(QStringLiteral("lock art ") + key);
        b->send(QStringLiteral("lock art ") + key);
        const QString ra = a->reply();
        const QString rb = b->reply();
        // Exactly one reply must be ok: two locks granted and two refusals both make the sides
        // equal and fail.
        EXPECT_NE(ra.startsWith(QLatin1String("ok")), rb.startsWith(QLatin1String("ok"))) << ra.toStdString() << rb.toStdString();
    }
}

TEST_F(Locks, CursorsOfOneProcessExcludeEachOther)
{
    // A second holder id in the same process stands for another cursor of the same user.
    const std::uint64_t other = LockRegistry::newHolderId();
    ASSERT_TRUE(reg->openTable(QStringLiteral("art"), false, me));
    ASSERT_TRUE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("5"), me));
    EXPECT_TRUE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("5"), me)); // again: still ours
    LockHolder who;
    EXPECT_FALSE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("5"), other, &who));
    // The holder named is our own user, as the other cursor belongs to this process.
    EXPECT_EQ(who.user, QStringLiteral("Kees"));

    // Closing the table ends its cursor's locks.
    reg->closeTable(QStringLiteral("art"), me);
    // Record 5 was never unlocked by itself, so this works only because closing the table for that
    // holder dropped its lock.
    EXPECT_TRUE(reg->lockRecord(QStringLiteral("art"), QStringLiteral("5"), other));
    // Opens of one process do not exclude each other.
    EXPECT_TRUE(reg->openTable(QStringLiteral("ftrrgr"), true, me));
    // Both opens are exclusive, yet the second succeeds, unlike an open from another process.
    EXPECT_TRUE(reg->openTable(QStringLiteral("ftrrgr"), true, other));
}

TEST_F(Locks, LockFilesCountSessionsOpensAndLocks)
{
    // The one block is the fixture's session; nothing is open or locked yet.
    EXPECT_EQ(blocks("Pdoxusrs.net"), 1);
    EXPECT_EQ(blocks("Paradox.lck"), 0);
    EXPECT_EQ(blocks("Pdoxusrs.lck"), 0);
    {
        auto jan = peer(QStringLiteral("Jan"));
        ASSERT_EQ(jan->ask(QStringLiteral("open art shared")), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("lock art 1")), QStringLiteral("ok"));
        ASSERT_EQ(jan->ask(QStringLiteral("lock art 2")), QStringLiteral("ok"));
        ASSERT_TRUE(reg->openTable(QStringLiteral("rts"), false, me));
        EXPECT_EQ(blocks("Pdoxusrs.net"), 2);
        // Two opens: art by the peer and rts by us. The two blocks in the next file are the peer's
        // locks on records 1 and 2.
        EXPECT_EQ(blocks("Paradox.lck"), 2);
        EXPECT_EQ(blocks("Pdoxusrs.lck"), 2);
        // The peer leaves by itself here instead of being killed. What remains is our session and
        // our open of rts, so the files must go back to 1, 1 and 0 blocks.
        ASSERT_EQ(jan->ask(QStringLiteral("quit")), QStringLiteral("ok"));
    }
    EXPECT_EQ(blocks("Pdoxusrs.net"), 1);
    EXPECT_EQ(blocks("Paradox.lck"), 1);
    EXPECT_EQ(blocks("Pdoxusrs.lck"), 0);
}

TEST(LockKeys, SameKeyWhateverTheTypeItCameAs)
{
    // Two lists of key values and whether their texts must be equal. 12 and 12.0 must match, while
    // 12.5 must not be cut to 12, a difference in the second value of a key must count, and a null
    // variant equals a null string.
    struct Case { QVariantList a, b; bool same; };
    const Case cases[] = {
        {{12}, {12.0}, true},
        {{qint64(12)}, {QVariant(12)}, true},
        {{12.5}, {12.5}, true},
        {{12.5}, {12}, false},
        {{QStringLiteral("ab"), 3}, {QStringLiteral("ab"), 3}, true},
        {{QStringLiteral("ab"), 3}, {QStringLiteral("ab"), 4}, false},
        {{QDate(2024, 1, 2)}, {QDate(2024, 1, 2)}, true},
        {{QVariant()}, {QString()}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LockRegistry::keyText(c.a) == LockRegistry::keyText(c.b), c.same)
            << LockRegistry::keyText(c.a).toStdString() << " / " << LockRegistry::keyText(c.b).toStdString();
}

} // namespace
