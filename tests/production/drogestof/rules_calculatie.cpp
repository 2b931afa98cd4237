// The dry-matter and price calculations of one article's recipe: the rows of
// drgstf, the totals, the build-up from cost to price per piece, and every
// refusal with its message before anything is written.

#include "calculatiesfixture.h"

#include <cmath>

namespace {

using calculatiesfixture::Calculaties;
using drogestof::Calculatie;
using drogestof::CalculatieRegel;
using drogestof::MeldingSoort;

// Ten pieces of 40 g need 400 g of dry matter, and with 2% yeast loss 400 / 0,98 = 408. The recipe
// gives 87 per 100 of flour and nothing from the water, so flour is 408 / 0,87 = 469 g and water
// 60% of that, 281 g. Together 750 g of dough, less 15 g of loss is 735 g, or 73,5 g a piece. The
// flour costs 469 x 2,50 / 1000 = 1,1725.
TEST_F(Calculaties, TheWorkedExampleGivesItsRowsAndTotals)
{
    const auto u = drogestof::Bereken(zarn, drgstf, Calculatie::DrogeStof, 1, brood, 10);
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 100 469 87 408 1.1725", "2 Water 60 281 0 0 0"}));
    EXPECT_EQ(u.omschrijving, "Wit brood");
    EXPECT_EQ(u.totalen.deeg, 750);
    EXPECT_EQ(u.totalen.drogeStof, 408);
    EXPECT_EQ(u.totalen.verliesDeeg, 15);
    EXPECT_EQ(u.totalen.totaalDeeg, 735);
    EXPECT_EQ(u.totalen.verliesDrogeStof, 8);
    EXPECT_EQ(u.totalen.tweedeDrogeStof, 400);
    // Article 1 has no weighing allowance stored, so the second dry-matter figure of 400 passes
    // unchanged into the total below.
    EXPECT_FALSE(u.totalen.afweegspeling);
    EXPECT_EQ(u.totalen.totaalDrogeStof, 400);
    EXPECT_EQ(u.totalen.controleStuks, 10);
    EXPECT_EQ(u.totalen.afweeggewicht, 73.5);
    EXPECT_FALSE(u.opbouw);
    // The row keeps 1,1725, but the total of the costs is rounded to cents.
    EXPECT_DOUBLE_EQ(u.totalen.grondstofKosten, 1.17);
}

TEST_F(Calculaties, ThePriceCalculationBuildsUpFromTheRawMaterials)
{
    const auto u = drogestof::Bereken(zarn, drgstf, Calculatie::Prijs, 1, brood, 10, 0.5);
    // Fatal, since the build-up is dereferenced on the next line; a dry-matter calculation leaves
    // it empty.
    ASSERT_TRUE(u.opbouw);
    const drogestof::PrijsOpbouw &p = *u.opbouw;
    // 735 g of dough after the loss: 7,35 minutes at 0,50.
    EXPECT_DOUBLE_EQ(p.grondstof, 1.17);
    EXPECT_DOUBLE_EQ(p.minuten, 7.35);
    EXPECT_DOUBLE_EQ(p.produktieLoon, 3.675);
    // 1,17 of raw materials plus 3,675 of wages. The build-up starts from the rounded total, not
    // from the 1,1725 in the row.
    EXPECT_DOUBLE_EQ(p.subtotaal1, 4.845);
    // 5% of subtotal 1, whereas the packaging below goes by weight: 0,40 per kg over 0,735 kg is
    // 0,294.
    EXPECT_DOUBLE_EQ(p.diverseKosten, 0.24225);
    EXPECT_DOUBLE_EQ(p.verpakkingskosten, 0.294);
    EXPECT_DOUBLE_EQ(p.kostprijs, 5.38125);
    // 25% on the cost price, which is subtotal 1 with miscellaneous costs and packaging added:
    // 4,845 + 0,24225 + 0,294.
    EXPECT_DOUBLE_EQ(p.winstOpslag, 1.3453125);
    EXPECT_DOUBLE_EQ(p.verkoopprijs, 6.7265625);
    // 6% of the selling price, added after the profit; the sum is then divided by the ten pieces.
    EXPECT_DOUBLE_EQ(p.omzetBelasting, 0.40359375);
    EXPECT_DOUBLE_EQ(p.stuks, 10);
    EXPECT_DOUBLE_EQ(p.verkoopprijsInclBtw, 7.13015625);
    EXPECT_DOUBLE_EQ(p.perStuk, 0.713015625);
}

TEST_F(Calculaties, TheBuildUpCarriesItsValuesUnrounded)
{
    // The four figures in kosten are, in order, minutes per kg, miscellaneous percentage,
    // packaging per kg and profit percentage. In the last row 50% of 4 is 2 and one kg of
    // packaging is 1, so the cost price is 4 + 2 + 1 = 7. Its price per piece, 7,42 / 3, would
    // fail if it were rounded to cents.
    const struct {
        double grondstof;
        qint64 deeg;
        drogestof::Kosten kosten;
        double loon, aantal;
        double minuten, kostprijs, verkoopprijs, btw, incl, perStuk;
    } gevallen[] = {
        // A cost price of 10 with 25% profit: 12,50, VAT 0,75, 13,25.
        {10, 2500, {0, 0, 0, 25}, 0, 5, 0, 10, 12.5, 0.75, 13.25, 2.65},
        // 10 minutes per kg of 2500 g: 25 minutes.
        {0, 2500, {10, 0, 0, 0}, 0.2, 1, 25, 5, 5, 0.3, 5.3, 5.3},
        // Miscellaneous on subtotal 1, packaging per kg.
        {4, 1000, {0, 50, 1, 0}, 0, 3, 0, 7, 7, 0.42, 7.42, 7.42 / 3},
    };
    for (const auto &g : gevallen) {
        const auto p = drogestof::BouwPrijsOp(g.grondstof, g.deeg, g.kosten, g.loon, g.aantal);
        EXPECT_DOUBLE_EQ(p.minuten, g.minuten);
        EXPECT_DOUBLE_EQ(p.kostprijs, g.kostprijs);
        EXPECT_DOUBLE_EQ(p.verkoopprijs, g.verkoopprijs);
        EXPECT_DOUBLE_EQ(p.omzetBelasting, g.btw);
        EXPECT_DOUBLE_EQ(p.verkoopprijsInclBtw, g.incl);
        EXPECT_DOUBLE_EQ(p.perStuk, g.perStuk);
    }
}

TEST_F(Calculaties, ALossOfZeroIsShownWhereAnEmptyOneIsNot)
{
    // Article 2 stores 0 for both the loss and the allowance, where article 1 has no allowance at
    // all. With nothing lost, the total dough equals the dough weighed out.
    const auto u = drogestof::Bereken(zarn, drgstf, Calculatie::DrogeStof, 2, brood, 10);
    EXPECT_EQ(u.totalen.verliesDeeg, 0);
    EXPECT_EQ(u.totalen.verliesDrogeStof, 0);
    EXPECT_EQ(u.totalen.afweegspeling, 0);
    EXPECT_EQ(u.totalen.totaalDeeg, u.totalen.deeg);
}

TEST_F(Calculaties, RefusalsComeInOrderBeforeAnythingIsWritten)
{
    // A sheet is written first, so that a refusal which had already emptied or changed drgstf
    // would show up against these rows.
    drogestof::Bereken(zarn, drgstf, Calculatie::DrogeStof, 1, brood, 10);
    const QStringList voor = Rijen();
    const std::vector<CalculatieRegel> onbekend{{1, QStringLiteral("MEEL"), 100}, {2, QStringLiteral("ZOUT"), 2}};
    // Water has no dry matter, so the recipe offers nothing to divide the needed grams by. A
    // recipe without lines gets the same refusal.
    const std::vector<CalculatieRegel> water{{1, QStringLiteral("WATER"), 100}};
    // Butter has a price but no grams per unit. Only the price calculation refuses that; the
    // dry-matter sheet accepts the same materials and stores a cost of 0.
    const std::vector<CalculatieRegel> boter{{1, QStringLiteral("MEEL"), 100}, {2, QStringLiteral("BOTER"), 20}};
    const QString dNul = QStringLiteral("De droge stof van het recept van artikelkode 1 is nul!\rDe Droge stof "
                                        "berekening kan niet worden uitgevoerd");
    // The texts depend on the kind of calculation as well: article 3, with no dry matter, is
    // refused in different words for each kind.
    const struct {
        Calculatie soort;
        int artikel;
        std::vector<CalculatieRegel> regels;
        double aantal;
        MeldingSoort melding;
        QString tekst;
    } gevallen[] = {
        {Calculatie::DrogeStof, 1, brood, 0, MeldingSoort::Fout, "U moet een geldig aantal opgeven."},
        {Calculatie::Prijs, 1, brood, -1, MeldingSoort::Fout, "U moet een geldig aantal opgeven."},
        {Calculatie::DrogeStof, 9, brood, 10, MeldingSoort::Informatie,
         "Artikelkode 9 bestaat niet!\rDe Droge stof berekening kan niet worden uitgevoerd"},
        {Calculatie::DrogeStof, 3, brood, 10, MeldingSoort::Fout,
         "Het verpakkingsgewicht van dit product is nul.\r\rKan de productielijst niet maken"},
        {Calculatie::Prijs, 3, brood, 10, MeldingSoort::Fout,
         "De hoeveelheid droge stof voor dit artikel is nul.\r\rKan de Prijscalculatie niet uitvoeren"},
        {Calculatie::Prijs, 1, onbekend, 10, MeldingSoort::Informatie,
         "Kan Grondstofkode ZOUT niet vinden!\rDe Droge stof berekening kan niet worden uitgevoerd"},
        {Calculatie::DrogeStof, 1, water, 10, MeldingSoort::Informatie, dNul},
        {Calculatie::Prijs, 1, {}, 10, MeldingSoort::Informatie, dNul},
        {Calculatie::Prijs, 1, boter, 10, MeldingSoort::Informatie,
         "Grondstofkode BOTER heeft geen gewicht per eenheid!\rDe Prijscalculatie kan niet worden uitgevoerd"},
    };
    for (const auto &g : gevallen) {
        try {
            drogestof::Bereken(zarn, drgstf, g.soort, g.artikel, g.regels, g.aantal);
            ADD_FAILURE() << "not refused: " << g.tekst.toStdString();
        } catch (const drogestof::CalculatieFout &f) {
            EXPECT_EQ(f.melding, g.tekst);
            EXPECT_EQ(f.soort, g.melding) << g.tekst.toStdString();
        }
        EXPECT_EQ(Rijen(), voor) << g.tekst.toStdString();
        // An open transaction left behind by a refusal would carry over into the next case, as all
        // of them share one session.
        EXPECT_FALSE(zarn.inTransaction());
    }
}

TEST_F(Calculaties, TheDryMatterSheetStoresNoCostForAPriceWithoutGrams)
{
    const std::vector<CalculatieRegel> boter{{1, QStringLiteral("MEEL"), 100}, {3, QStringLiteral("BOTER"), 20}};
    const auto u = drogestof::Bereken(zarn, drgstf, Calculatie::DrogeStof, 1, boter, 10);
    // Flour and butter give 87 + 16,4 = 103,4 of dry matter per 100 of flour, so flour is 408 /
    // 1,034 = 395 g and butter 20% of that, 79 g. The line numbers 1 and 3 are kept as given, not
    // renumbered.
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 100 395 87 343 0.9875", "3 Roomboter 20 79 82 65 0"}));
    // 408 g of dry matter less 2%.
    EXPECT_EQ(u.totalen.totaalDrogeStof, 400);
}

TEST_F(Calculaties, ACalculationReplacesTheRowsOfTheLastOne)
{
    drogestof::Bereken(zarn, drgstf, Calculatie::DrogeStof, 1, brood, 10);
    const std::vector<CalculatieRegel> suiker{{4, QStringLiteral("SUI"), 10}};
    drogestof::Bereken(zarn, drgstf, Calculatie::Prijs, 2, suiker, 1);
    // One piece of 40 g with no loss takes 40 g of pure sugar, whatever percentage the line has. A
    // price of 0 is accepted, as the grams are filled in, and both rows of the bread are gone.
    EXPECT_EQ(Rijen(), (QStringList{"4 Suiker 10 40 100 40 0"}));
}

TEST_F(Calculaties, OneSetOfTablesServesOneCalculationAfterAnother)
{
    // The stored recipes hold the same lines as brood and the sugar recipe above, so the same rows
    // are expected from them.
    Voeg("rec", {1, 160});
    Voeg("recign", {1, 1, 100, "MEEL"});
    Voeg("recign", {1, 2, 60, "WATER"});
    Voeg("rec", {2, 10});
    Voeg("recign", {2, 4, 10, "SUI"});
    const QStringList wit{"1 Tarwebloem 100 469 87 408 1.1725", "2 Water 60 281 0 0 0"};
    const QStringList suiker{"4 Suiker 10 40 100 40 0"};
    drogestof::CalculatieTabellen tabellen(zarn, drgstf);
    // The cases switch between articles and kinds on one set of tables, and the first comes back
    // at the end. Rows, totals or a build-up left over from the calculation before would show.
    const struct {
        Calculatie soort;
        int artikel;
        double aantal;
        QStringList rijen;
        qint64 totaalDeeg;
    } gevallen[] = {
        {Calculatie::DrogeStof, 1, 10, wit, 735},
        {Calculatie::Prijs, 2, 1, suiker, 40},
        {Calculatie::Prijs, 1, 10, wit, 735},
        {Calculatie::DrogeStof, 1, 10, wit, 735},
    };
    for (const auto &g : gevallen) {
        const auto u = tabellen.BerekenRecept(g.soort, g.artikel, g.aantal);
        EXPECT_EQ(Rijen(), g.rijen) << g.artikel;
        EXPECT_EQ(u.totalen.totaalDeeg, g.totaalDeeg) << g.artikel;
        EXPECT_EQ(bool(u.opbouw), g.soort == Calculatie::Prijs) << g.artikel;
    }
    // The lines given, as the recipe window holds them, and the stored ones
    // give the same sheet.
    tabellen.Bereken(Calculatie::DrogeStof, 1, brood, 10);
    EXPECT_EQ(Rijen(), wit);

    // A refusal in between leaves the tables as they were and usable.
    EXPECT_THROW(tabellen.BerekenRecept(Calculatie::DrogeStof, 9, 10), drogestof::CalculatieFout);
    // Both ways of refusing are tried, an unknown article and a number of zero, and after them the
    // last good sheet must still stand.
    EXPECT_THROW(tabellen.BerekenRecept(Calculatie::DrogeStof, 1, 0), drogestof::CalculatieFout);
    EXPECT_FALSE(zarn.inTransaction());
    EXPECT_EQ(Rijen(), wit);

    // What was stored since, by another cursor, is what the next one reads.
    db::Table regels(&zarn, QStringLiteral("recign"));
    // These cursors are separate from the ones tabellen holds, so the calculation below passes
    // only if it reads the stored records afresh.
    regels.open();
    ASSERT_TRUE(regels.findKey({1, 2}));
    regels.edit();
    regels.fieldByName(QStringLiteral("GrondstofKode")).setAsString(QStringLiteral("SUI"));
    regels.post();
    db::Table grondstoffen(&zarn, QStringLiteral("gsn"));
    grondstoffen.open();
    ASSERT_TRUE(grondstoffen.findKey({QStringLiteral("MEEL")}));
    grondstoffen.edit();
    grondstoffen.fieldByName(QStringLiteral("Prijs")).setAsFloat(5);
    grondstoffen.post();
    tabellen.BerekenRecept(Calculatie::Prijs, 1, 10);
    // With sugar in place of water the dry matter is 87 + 60 = 147 per 100 of flour: 408 / 1,47 =
    // 278 g of flour and 167 g of sugar. The new price shows in 278 x 5 / 1000 = 1,39.
    EXPECT_EQ(Rijen(), (QStringList{"1 Tarwebloem 100 278 87 242 1.39", "2 Suiker 60 167 100 167 0"}));
}

} // namespace
