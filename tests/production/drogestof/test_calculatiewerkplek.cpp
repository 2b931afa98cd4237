// Calculations made one after another on one set of tables while another
// workstation changes a raw material's price and the recipe's lines: each
// calculation reads them as they are stored then.

#include "calculatiesfixture.h"
#include "peer.h"

#include "platform/db/registrylocks.h"

namespace {

using drogestof::Calculatie;

class CalculatieWerkplek : public calculatiesfixture::Calculaties
{
protected:
    void SetUp() override
    {
        session.setLockManager(&db::RegistryLockManager::instance());
        Calculaties::SetUp();
        Voeg("rec", {1, 160});
        Voeg("recign", {1, 1, 100, "MEEL"});
        Voeg("recign", {1, 2, 60, "WATER"});
    }
    // Another workstation stores one field of one record.
    void Jan(Peer &jan, const QString &tabel, const QString &sleutel, const QString &veld, const QString &waarde)
    {
        ASSERT_EQ(jan.ask(QStringLiteral("edit %1 %2").arg(tabel, sleutel)), QStringLiteral("ok"));
        ASSERT_EQ(jan.ask(QStringLiteral("set %1 %2 %3").arg(tabel, veld, waarde)), QStringLiteral("ok"));
        ASSERT_EQ(jan.ask(QStringLiteral("post ") + tabel), QStringLiteral("ok"));
    }
};

TEST_F(CalculatieWerkplek, TheNextCalculationSeesWhatAnotherWorkstationStored)
{
    Peer jan;
    ASSERT_TRUE(jan.started());
    ASSERT_EQ(jan.ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("db ") + map.path()), QStringLiteral("ok"));

    drogestof::CalculatieTabellen tabellen(zarn, drgstf);
    auto u = tabellen.BerekenRecept(Calculatie::Prijs, 1, 10);
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 100 469 87 408 1.1725", "2 Water 60 281 0 0 0"}));
    EXPECT_DOUBLE_EQ(u.totalen.grondstofKosten, 1.17);

    // 2,50 becomes 5,00 a kg.
    Jan(jan, QStringLiteral("gsn"), QStringLiteral("MEEL"), QStringLiteral("Prijs"), QStringLiteral("5"));
    u = tabellen.BerekenRecept(Calculatie::Prijs, 1, 10);
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 100 469 87 408 2.345", "2 Water 60 281 0 0 0"}));
    EXPECT_DOUBLE_EQ(u.totalen.grondstofKosten, 2.35);
    // The same with the lines as a recipe window holds them.
    tabellen.Bereken(Calculatie::Prijs, 1, brood, 10);
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 100 469 87 408 2.345", "2 Water 60 281 0 0 0"}));

    // The recipe's first line: 100 parts become 50, so more water.
    Jan(jan, QStringLiteral("recign"), QStringLiteral("1"), QStringLiteral("Verhouding"), QStringLiteral("50"));
    tabellen.BerekenRecept(Calculatie::DrogeStof, 1, 10);
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 50 469 87 408 2.345", "2 Water 60 563 0 0 0"}));

    // Without its flour the recipe holds no dry matter.
    ASSERT_EQ(jan.ask(QStringLiteral("delete recign 1")), QStringLiteral("ok"));
    try {
        tabellen.BerekenRecept(Calculatie::DrogeStof, 1, 10);
        ADD_FAILURE() << "not refused";
    } catch (const drogestof::CalculatieFout &f) {
        EXPECT_EQ(f.melding, drogestof::ReceptZonderDrogeStof(1));
    }
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 50 469 87 408 2.345", "2 Water 60 563 0 0 0"}));
}

} // namespace
