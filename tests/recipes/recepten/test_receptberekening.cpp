// The recipe window's four calculation buttons: the weighing sheet and the
// price sheet of the current recipe for 100 pieces, printed or shown, with
// the lines as the window holds them; one warning for whatever fails, and
// the window goes on as before.

#include "calculatiefixture.h"

#include "recipes/recepten/recepten.h"

#include <QPushButton>

namespace {

// Presses the four calculation buttons of the recipe window and compares the sheets that come out,
// or the warning that comes instead. The fixture supplies articles, raw materials, prices and
// recipes, some of them incomplete on purpose, and collects the printed sheets, which afdrukken
// and laatste give back as text with tabs. The text below is the single warning shared by the
// failing calculations, so the tests compare with it exactly.
const QString kWaarschuwing = QStringLiteral(
    "Drogestof-berekening kan niet uitgevoerd worden omdat artikelgegevens of grondstofgegevens niet compleet zijn.");

class ReceptBerekening : public ReceptEditorFixture<TOnderhoudReceptenForm, CalculatieFixture> {
protected:
    // Clears the messages first, so what texts() holds afterwards comes from this button alone,
    // and lets the window finish its work before returning.
    void klik(const char *knop)
    {
        testenv::script().clear();
        druk(knop);
        settle();
    }
    ::testing::AssertionResult Gewaarschuwd()
    {
        // Exactly one message is accepted. This check also has to come first: it makes sure there
        // is a last message whose icon can be looked at.
        if (texts() != QStringList{kWaarschuwing})
            return ::testing::AssertionFailure() << "shown: " << texts().join(" | ").toStdString();
        if (testenv::script().last()->icon != dlg::Icon::Warning)
            return ::testing::AssertionFailure() << "not a warning";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ReceptBerekening, TheButtonsFitAndRunInEveryState)
{
    openEnFocus();
    const struct {
        const char *knop, *tekst;
    } knoppen[] = {{"BitBtn1", "Productielijst"}, {"BitBtn2", "Productielijst"}, {"BitBtn3", "Calculatie"},
                   {"BitBtn4", "Calculatie"}};
    for (const auto &k : knoppen) {
        EXPECT_EQ(control<QPushButton>(k.knop)->text(), QString::fromLatin1(k.tekst));
        EXPECT_TRUE(control<QPushButton>(k.knop)->isEnabled());
    }
    EXPECT_TRUE(Past800x600(form));
    wijzig(QStringLiteral("1"));
    ASSERT_TRUE(form->WijzigModus);
    // Change mode must leave the buttons usable, as the sheets are also made from lines not yet
    // saved.
    for (const auto &k : knoppen)
        EXPECT_TRUE(control<QPushButton>(k.knop)->isEnabled()) << k.knop;
}

TEST_F(ReceptBerekening, EachButtonPrintsOrShowsItsSheetFor100Pieces)
{
    openEnFocus();
    ASSERT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    for (const char *knop : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"}) {
        klik(knop);
        EXPECT_TRUE(texts().isEmpty()) << knop << ": " << texts().join(" | ").toStdString();
    }
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 4);
    // The first two buttons give the same weighing sheet and the last two the same price sheet;
    // printing or showing makes no difference to the text.
    EXPECT_EQ(a[0], a[1]);
    EXPECT_EQ(a[2], a[3]);
    EXPECT_TRUE(a[0].startsWith(Kop("Productielijst") + "\nWit brood\n"));
    // The last number follows from the others: 87,00 percent of 4.692 is 4.082.
    EXPECT_TRUE(a[0].contains("Tarwebloem\t100,00\t4.692\t87,00\t4.082\n")) << a[0].toStdString();
    // 4000 divided by 40 gives the 100 pieces.
    EXPECT_TRUE(a[0].contains("Aantal\t4000\t/\t40\t=\t100,00\n")) << a[0].toStdString();
    EXPECT_TRUE(a[2].startsWith(Kop("Calculatie") + "\nWit brood\n"));
    EXPECT_TRUE(a[2].contains("Verkoopprijs\t100\tStuks\t")) << a[2].toStdString();
}

TEST_F(ReceptBerekening, TheLinesAreThoseTheWindowHoldsUnsaved)
{
    openEnFocus();
    wijzig(QStringLiteral("1"));
    // Changes the stored 60 of WATER to 50 and then adds a third line. Both changes are only in
    // the window when the button is pressed.
    typIn(form->VerhoudingEdit[1], QStringLiteral("50"));
    regel(2, QStringLiteral("BOTER"), QStringLiteral("10"));
    klik("BitBtn2");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    const QString blad = laatste();
    EXPECT_TRUE(blad.contains("\nWater\t50,00\t")) << blad.toStdString();
    EXPECT_TRUE(blad.contains("\nRoomboter\t10,00\t")) << blad.toStdString();
    druk("AnnulerenBitBtn");
    settle();
    // Cancelling brings back the stored recipe: making the sheet saved neither the 50 nor the
    // BOTER line.
    EXPECT_EQ(OpgeslagenLijnen("recign", "ArtikelKode", 1), (QStringList{"1:MEEL=100", "2:WATER=60"}));
}

TEST_F(ReceptBerekening, EveryFailureGivesTheOneWarningAndTheWindowGoesOn)
{
    openEnFocus();
    // The cases spread the causes over the four buttons, so each button is seen to fail once.
    const struct {
        const char *code, *knop;
    } gevallen[] = {
        {"3", "BitBtn1"},   // the article has no dry matter
        {"3", "BitBtn4"},
        {"6", "BitBtn2"},   // a raw material that does not exist
        {"5", "BitBtn3"},   // a price without grams per unit
    };
    for (const auto &g : gevallen) {
        wijzig(QString::fromLatin1(g.code));
        ASSERT_TRUE(form->WijzigModus) << g.code;
        klik(g.knop);
        EXPECT_TRUE(Gewaarschuwd()) << g.code << " " << g.knop;
        // The warning must not end change mode, otherwise the user would lose the lines typed so
        // far.
        EXPECT_TRUE(form->WijzigModus);
        druk("AnnulerenBitBtn");
        settle();
    }
    // Four failures and not one sheet: nothing is printed before the calculation has succeeded.
    EXPECT_TRUE(afdrukken().isEmpty());
    // The weighing sheet of 5 stores no cost and prints.
    wijzig(QStringLiteral("5"));
    klik("BitBtn1");
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(laatste().contains("\nRoomboter\t20,00\t")) << laatste().toStdString();
    druk("AnnulerenBitBtn");
    settle();
    zoek(QStringLiteral("1"));
    EXPECT_EQ(rijen(), (QStringList{"MEEL=100", "WATER=60"}));
}

TEST_F(ReceptBerekening, WithoutARecipeTheWarningComes)
{
    // The lines go before the headers, and both before the window opens, so it starts without a
    // current recipe.
    HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("DELETE FROM recign"));
    HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("DELETE FROM rec"));
    openEnFocus();
    // One button of each kind of sheet.
    for (const char *knop : {"BitBtn1", "BitBtn3"}) {
        klik(knop);
        EXPECT_TRUE(Gewaarschuwd()) << knop;
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
