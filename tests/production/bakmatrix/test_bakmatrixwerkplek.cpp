// A second workstation printing the bake matrix of the same company, on a
// company folder and on a database server: the work table is defined anew
// only when nobody else has it open, and a refusal leaves the other's table
// as it was.

#include "bakmatrixfixture.h"
#include "peer.h"
#include "werkplekfixture.h"

#include "platform/db/registrylocks.h"

namespace {

class BakmatrixWerkplek : public OpMapEnServer<bakmatrixfixture::Bedrijf>
{
protected:
    void SetUp() override
    {
        session.setLockManager(&db::RegistryLockManager::instance());
        OpMapEnServer::SetUp();
        if (IsSkipped())
            return;
        Klant(1);
        Order(1, 1);
        Regel(1, 1, 1, 2);
    }
};

TEST_P(BakmatrixWerkplek, TheMatrixIsRefusedWhileAnotherHasItsTableOpen)
{
    bakmatrix::BouwBakmatrix(zarn, selectie);
    Peer jan;
    ASSERT_TRUE(jan.started());
    ASSERT_EQ(jan.ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("db ") + Plaats()), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("openx bakmtrx")), QStringLiteral("ok"));
    Klant(2);
    Order(2, 2);
    Regel(2, 1, 1, 3);
    try {
        bakmatrix::BouwBakmatrix(zarn, selectie);
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableInUse);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan"))) << e.message().toStdString();
    }
    EXPECT_FALSE(zarn.inTransaction());
    ASSERT_EQ(jan.ask(QStringLiteral("close bakmtrx")), QStringLiteral("ok"));
    EXPECT_EQ(zarn.tableDef(bakmatrix::TabelNaam).fields.size(), 8);
    EXPECT_EQ(Matrix(), (QStringList{"BROOD BR 1 | 2 | 2"}));
    bakmatrix::BouwBakmatrix(zarn, selectie);
    EXPECT_EQ(Matrix(), (QStringList{"BROOD BR 1 | 5 | 2,3"}));
}

INSTANTIATE_TEST_SUITE_P(MapEnServer, BakmatrixWerkplek, ::testing::Bool());

} // namespace
