// A second workstation running the list per route of the same company, on a
// company folder and on a database server: the table is made anew only
// when nobody else has it open, and a refusal names the holder before
// anything is deleted.

#include "werkplekfixture.h"
#include "peer.h"

#include "platform/db/registrylocks.h"
#include "production/baklijst/produktielijst.h"

namespace {

class TweedeWerkplek : public OpMapEnServer<produktiefixture::Bedrijf>
{
protected:
    void SetUp() override
    {
        session.setLockManager(&db::RegistryLockManager::instance());
        OpMapEnServer::SetUp();
        if (IsSkipped())
            return;
        BroodEnBanket();
        Artikel(1, "Wit", "BR");
        Voeg("rts", {1, "Noord"});
        Voeg("ordhg", {1, "2026-12-17", 1, 1, 1});
        Voeg("ordrg", {1, 1, 1, "N", "B", 2, "Wit", "BR", QVariant()});
    }
    const baklijst::Selectie selectie{QDate(2026, 12, 17), QDate(2026, 12, 17), QStringLiteral("1"),
                                      {QStringLiteral("   "), QStringLiteral("zzzzzzzz")}};
};

TEST_P(TweedeWerkplek, TheListPerRouteIsRefusedWhileAnotherHasItsTableOpen)
{
    baklijst::BouwProductielijstPerRoute(zarn, selectie, {});
    Peer jan;
    ASSERT_TRUE(jan.started());
    ASSERT_EQ(jan.ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("db ") + Plaats()), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("openx TempTab")), QStringLiteral("ok"));
    Voeg("ordrg", {1, 2, 1, "N", "B", 3, "Wit", "BR", "gesneden"});
    try {
        baklijst::BouwProductielijstPerRoute(zarn, selectie, {});
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableInUse);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan"))) << e.message().toStdString();
    }
    EXPECT_FALSE(zarn.inTransaction());
    ASSERT_EQ(jan.ask(QStringLiteral("close TempTab")), QStringLiteral("ok"));
    {
        // The other's list stood as it was.
        db::Table t(&zarn, QStringLiteral("TempTab"));
        t.open();
        EXPECT_EQ(t.recordCount(), 1);
    }
    baklijst::BouwProductielijstPerRoute(zarn, selectie, {});
    db::Table t(&zarn, QStringLiteral("TempTab"));
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(MapEnServer, TweedeWerkplek, ::testing::Bool());

} // namespace
