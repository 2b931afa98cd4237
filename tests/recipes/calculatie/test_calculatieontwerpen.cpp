// The two calculations without a window, as the recipe window runs them:
// the weighing sheet and the price sheet as printed, the refusals, and
// drgstf held by one workstation at a time.

#include "calculatiefixture.h"
#include "onderhoudkit.h"

#include "recipes/calculatie/calculatieontwerpen.h"

namespace {

// Each test first calls OpRecept with the article number, then runs a calculation with that same
// number and compares the printed text, the exception or the table contents. The tables belong to
// the shared data module, not to the fixture, so TearDown has to close them again.
class Calculatierapporten : public CalculatieFixture {
protected:
    // The data module's recipe tables on the article's recipe, as the
    // recipe window leaves them.
    void OpRecept(int kode)
    {
        // Only closed tables are opened, because the tests that loop over several articles call
        // this again while the tables are still open from the previous case.
        THoofddatamodule *dm = HoofdDataModule;
        for (db::Table *t : {dm->ArtikelTabel, dm->GrondstoffenTabel, dm->ReceptenTabel, dm->ReceptenIngredientenTabel})
            if (!t->active())
                t->open();
        // An ASSERT in a helper leaves only the helper: a missing recipe fails the test, but the
        // caller still goes on to its calculation.
        ASSERT_TRUE(dm->ReceptenTabel->findKey({kode}));
    }
    // Closes in the reverse of the opening order, and before the base class takes down its own
    // part.
    void TearDown() override
    {
        THoofddatamodule *dm = HoofdDataModule;
        for (db::Table *t : {dm->ReceptenIngredientenTabel, dm->ReceptenTabel, dm->GrondstoffenTabel, dm->ArtikelTabel})
            t->close();
        CalculatieFixture::TearDown();
    }
};

// The sheet's head over the article's rows.
QString Blad(const QString &titel, const QString &artikel, const QString &rijen, bool prijs = false)
{
    // The brackets around the choice of column heads are needed: + binds tighter than ?:, so
    // without them the whole text so far would become the condition.
    return Kop(titel) + "\n" + artikel + "\n" +
           (prijs ? "Bruto gewicht\tNetto gewicht\nGrondstof\t%\tGRAM\t%\tGRAM\tPRIJS\n"
                  : "Brutogewicht\tNettogewicht\nGrondstof\t%\tGRAM\t%\tGRAM\n") +
           rijen;
}

// The grams are worked back from the dry matter: 10 pieces of 40 g need 400 g, and 2% loss makes
// that 400 / 0.98 = 408. At 87% dry matter that takes 408.16 / 0.87 = 469 g of flour, and 60% of
// the unrounded flour gives 281 g of water. The total of 750 adds the rounded rows; the unrounded
// sum would give 751.
TEST_F(Calculatierapporten, TheWeighingSheetOfTheWorkedExample)
{
    OpRecept(1);
    UitvoerenDrogeStofBerekening(nullptr, 1, 10, QStringLiteral("Printen"));
    EXPECT_EQ(laatste(), Blad("Productielijst", "Wit brood",
                              "Tarwebloem\t100,00\t469\t87,00\t408\n"
                              "Water\t60,00\t281\t0,00\t0\n"
                              "750\t408\n"
                              "Siw / Derving %\t2,00\t15\t8\n"
                              "735\t400\n"
                              "Afweegspeling %\t\t\n"
                              "400\n"
                              "Aantal\t400\t/\t40\t=\t10,00\n"
                              "Afweeggewicht (gram)\t735\t/\t10,00\t=\t73,50\n"
                              "Bereidingswijze :\tKneden en rijzen\n"
                              "Pagina 1"));
    EXPECT_TRUE(texts().isEmpty());
    // The calculation has to close its table itself, also after a run that succeeds.
    EXPECT_FALSE(HoofdDataModule->DrogeStofBerekeningTabel->active());
}

// Article 5 also shows two ingredients sharing the dry matter: 100 parts flour at 87% and 20 parts
// butter at 82% give 103.4 per 100 flour, so 400 g needs 400 / 1.034 = 387 g of flour.
TEST_F(Calculatierapporten, LossesShownBlankWhenEmptyAndZeroWhenZero)
{
    const struct {
        int artikel;
        QString totalen;
    } gevallen[] = {
        // 2% loss and 1% allowance: the dough grows by 1 / (0.98 x 0.99).
        {2, "Tarwebloem\t100,00\t474\t87,00\t412\nWater\t60,00\t284\t0,00\t0\n758\t412\n"
            "Siw / Derving %\t2,00\t15\t8\n743\t404\nAfweegspeling %\t1,00\t4\n400\n"
            "Aantal\t400\t/\t40\t=\t10,00\nAfweeggewicht (gram)\t743\t/\t10,00\t=\t74,30\n"},
        {7, "Tarwebloem\t100,00\t460\t87,00\t400\nWater\t60,00\t276\t0,00\t0\n736\t400\n"
            "Siw / Derving %\t0,00\t0\t0\n736\t400\nAfweegspeling %\t0,00\t0\n400\n"
            "Aantal\t400\t/\t40\t=\t10,00\nAfweeggewicht (gram)\t736\t/\t10,00\t=\t73,60\n"},
        // No loss and no allowance: the lines blank, subtotal and total equal.
        {5, "Tarwebloem\t100,00\t387\t87,00\t337\nRoomboter\t20,00\t77\t82,00\t63\n464\t400\n"
            "Siw / Derving %\t\t\t\n464\t400\nAfweegspeling %\t\t\n400\n"
            "Aantal\t400\t/\t40\t=\t10,00\nAfweeggewicht (gram)\t464\t/\t10,00\t=\t46,40\n"},
    };
    for (const auto &g : gevallen) {
        OpRecept(g.artikel);
        UitvoerenDrogeStofBerekening(nullptr, g.artikel, 10, QStringLiteral("Printen"));
        const QString tekst = laatste();
        // Only the part from the first ingredient to the page foot is compared, so the head is
        // left to the full comparison in the worked example. The empty Bereidingswijze line
        // directly after the totals shows that nothing is printed between them.
        EXPECT_TRUE(tekst.contains(g.totalen + "Bereidingswijze :\t\nPagina 1")) << tekst.toStdString();
    }
}

// Each step uses the rounded amount before it: 1,17 + 3,68 = 4,85, of which 5% is 0,24. Packaging
// is 0,40 x 0,735 kg = 0,29, which brings the cost to 5,38. Adding 25% gives 6,73, 6% tax gives
// 7,13, and divided by 10 pieces that is 0,71.
TEST_F(Calculatierapporten, ThePriceSheetBuildsUpToThePricePerPiece)
{
    OpRecept(1);
    UitvoerenPrijsCalculatie(nullptr, 1, 10, QStringLiteral("Preview"));
    EXPECT_EQ(laatste(), Blad("Calculatie", "Wit brood",
                              "Tarwebloem\t100,00\t469\t87,00\t408\t1,17\n"
                              "Water\t60,00\t281\t0,00\t0\t0,00\n"
                              "750\t408\t1,17\n"
                              "Siw / Derving %\t2,00\t15\t8\n"
                              "735\t400\n"
                              "Afweegspeling %\t\t\n"
                              "400\n"
                              "Totaal grondstof\t1,17\n"
                              // 735 g of dough after the loss at 10 minutes per kg.
                              "Produktieloon\t7,35\tMin.\t0,50\t3,68\n"
                              "4,85\n"
                              "Diverse kosten\t5\t%\t0,24\n"
                              "Verpakkingskosten\t0,40\tPer KG\t0,29\n"
                              "Kostprijs\t5,38\n"
                              "Winstopslag\t25\t%\t1,35\n"
                              "6,73\n"
                              "Omzetbelasting\t6\t%\t0,40\n"
                              "Verkoopprijs\t10\tStuks\t7,13\n"
                              "Verkoopprijs incl. Btw\tPer stuk\t0,71\n"
                              "Pagina 1",
                              true));
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(Calculatierapporten, AnyOtherActionOnlyFillsTheTable)
{
    OpRecept(1);
    UitvoerenPrijsCalculatie(nullptr, 1, 100, QStringLiteral("Berekenen"));
    EXPECT_TRUE(afdrukken().isEmpty());
    // The rows stay in drgstf after the run, so the test reads them through a table object of its
    // own.
    db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("drgstf"));
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
    // 4000 / 0.98 / 0.87 = 4691.5, rounded to 4692. Ten times the 469 of the small batch would
    // give 4690, so the batch is calculated afresh and not scaled up from rounded grams.
    EXPECT_EQ(t.fieldByName(QStringLiteral("GrammenDeeg")).asInteger(), 4692);
}

TEST_F(Calculatierapporten, RefusalsPassToTheCallerAndPrintNothing)
{
    // Article 3 is refused by both calculations, each with its own message. Article 5 gets a
    // weighing sheet in the test above, but the price also needs the butter's weight per unit.
    const struct {
        int artikel;
        bool prijs;
        QString melding;
    } gevallen[] = {
        {3, false, "Het verpakkingsgewicht van dit product is nul.\r\rKan de productielijst niet maken"},
        {3, true, "De hoeveelheid droge stof voor dit artikel is nul.\r\rKan de Prijscalculatie niet uitvoeren"},
        {6, false, "Kan Grondstofkode ZOUT niet vinden!\rDe Droge stof berekening kan niet worden uitgevoerd"},
        {5, true, "Grondstofkode BOTER heeft geen gewicht per eenheid!\rDe Prijscalculatie kan niet worden uitgevoerd"},
    };
    for (const auto &g : gevallen) {
        OpRecept(g.artikel);
        try {
            if (g.prijs)
                UitvoerenPrijsCalculatie(nullptr, g.artikel, 100, QStringLiteral("Printen"));
            else
                UitvoerenDrogeStofBerekening(nullptr, g.artikel, 100, QStringLiteral("Printen"));
            // Reached only when nothing was thrown. It doesn't stop the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "not refused: " << g.melding.toStdString();
        } catch (const drogestof::CalculatieFout &f) {
            EXPECT_EQ(f.melding, g.melding);
        }
        // A refusal must not leave the table open, or the next case would start with it still
        // active.
        EXPECT_FALSE(HoofdDataModule->DrogeStofBerekeningTabel->active());
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Calculatierapporten, AnotherWorkstationsCalculationIsRefusedNamingItsUser)
{
    onderhoudkit::OtherPc jan(HoofdDataModule->ZarnSession, QStringLiteral("Jan"), BedrijfsMap());
    ASSERT_TRUE(jan.ready());
    OpRecept(1);
    // Fatal on purpose: if Jan doesn't hold the table, the calculation below would simply succeed
    // and the test would prove nothing.
    ASSERT_EQ(jan.peer().ask(QStringLiteral("openx drgstf")), QStringLiteral("ok"));
    try {
        UitvoerenDrogeStofBerekening(nullptr, 1, 10, QStringLiteral("Printen"));
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError &e) {
        // A table in use arrives as a database error, not as the CalculatieFout of a refused
        // recipe, so a caller has to handle both types.
        EXPECT_EQ(e.kind(), db::ErrorKind::TableInUse);
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan"))) << e.message().toStdString();
    }
    EXPECT_TRUE(afdrukken().isEmpty());
    ASSERT_EQ(jan.peer().ask(QStringLiteral("close drgstf")), QStringLiteral("ok"));
    UitvoerenDrogeStofBerekening(nullptr, 1, 10, QStringLiteral("Printen"));
    // Exactly one print, from the second run: the failed attempt left nothing behind that blocks a
    // retry once Jan has let go of the table.
    EXPECT_EQ(afdrukken().size(), 1);
}

} // namespace
