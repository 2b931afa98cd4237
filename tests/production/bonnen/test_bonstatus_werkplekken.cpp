// The status step with another workstation on the same folder: a line it
// holds stops the step at that order, which stays wholly at 1; a step
// killed halfway an order leaves that order as it was.

#include "bonfixture.h"
#include "peer.h"

#include "core/start/fouttekst.h"
#include "platform/db/registrylocks.h"
#include "production/bonnen/bonstatus.h"

namespace {

using namespace bonfixture;

class BonStatusWerkplekken : public OrderMap {
protected:
    void SetUp() override
    {
        session.setLockManager(&db::RegistryLockManager::instance());
        OrderMap::SetUp();
        for (int n = 1; n <= 4; ++n) {
            Voeg(zarn, Order{n});
            for (int r = 1; r <= 3; ++r)
                Voeg(zarn, Regel{n, r, 10 + r});
        }
    }
    std::unique_ptr<Peer> Ander(const char *gebruiker)
    {
        auto p = std::make_unique<Peer>(QStringLiteral("/tests/production/bon_peer"));
        EXPECT_TRUE(p->started());
        EXPECT_EQ(p->ask(QStringLiteral("user ") + QString::fromLatin1(gebruiker)), QStringLiteral("ok"));
        EXPECT_EQ(p->ask(QStringLiteral("db ") + map.path()), QStringLiteral("ok"));
        return p;
    }
};

TEST_F(BonStatusWerkplekken, ALineHeldByAnotherLeavesThatOrderWhollyAtOneTheFirstTwoMoved)
{
    auto jan = Ander("Jan");
    ASSERT_EQ(jan->ask(QStringLiteral("holdline 3 2 12")), QStringLiteral("ok"));
    try {
        bonnen::ZetStatusNaBonAfdruk(zarn, {1, 2, 3, 4});
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::RecordLocked);
        EXPECT_TRUE(DatabaseFoutTekst(e).contains(QStringLiteral("Jan"))) << DatabaseFoutTekst(e).toStdString();
    }
    EXPECT_FALSE(zarn.inTransaction());
    for (int n : {1, 2}) {
        EXPECT_EQ(HoofdStatus(zarn, n), 2) << n;
        EXPECT_EQ(RegelStatussen(zarn, n), QList<int>(3, 2)) << n;
    }
    for (int n : {3, 4}) {
        EXPECT_EQ(HoofdStatus(zarn, n), 1) << n;
        EXPECT_EQ(RegelStatussen(zarn, n), QList<int>(3, 1)) << n;
    }
    jan->kill();
    // Once the line is free, the next run moves the rest.
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, {1, 2, 3, 4}), 2);
    EXPECT_EQ(RegelStatussen(zarn, 3), QList<int>(3, 2));
}

TEST_F(BonStatusWerkplekken, AStepKilledHalfwayAnOrderLeavesAllAsItWas)
{
    auto piet = Ander("Piet");
    piet->send(QStringLiteral("step 1,2,3,4 1 2"));
    ASSERT_EQ(piet->reply(), QStringLiteral("halfway"));   // header and two lines of order 1 written
    piet->kill();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(HoofdStatus(zarn, n), 1) << n;
        EXPECT_EQ(RegelStatussen(zarn, n), QList<int>(3, 1)) << n;
    }
    // Nothing of the dead workstation stands in the way.
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, {1, 2, 3, 4}), 4);
}

TEST_F(BonStatusWerkplekken, AStepKilledInALaterOrderKeepsTheOrdersBeforeItMoved)
{
    auto piet = Ander("Piet");
    piet->send(QStringLiteral("step 1,2,3,4 3 1"));
    ASSERT_EQ(piet->reply(), QStringLiteral("halfway"));
    piet->kill();
    EXPECT_EQ(RegelStatussen(zarn, 1), QList<int>(3, 2));
    EXPECT_EQ(RegelStatussen(zarn, 2), QList<int>(3, 2));
    EXPECT_EQ(HoofdStatus(zarn, 3), 1);
    EXPECT_EQ(RegelStatussen(zarn, 3), QList<int>(3, 1));
    EXPECT_EQ(HoofdStatus(zarn, 4), 1);
}

} // namespace
