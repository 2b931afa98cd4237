// The recipe window of production groups driven as a user drives it: codes
// as exact texts, the empty code, a group that has a recipe, "&Opslaan" with
// an unknown group staying in the mode, the rows kept after saving, an
// emptied ratio in the first row, the ratio message, the "&Nieuw" count,
// deleting, and the search writing its choice back.

#include "onderhoudkit.h"
#include "opdrachtkit.h"
#include "receptfixture.h"

#include "recipes/recepten/produktiegroeprecepten.h"
#include "recipes/recepten/receptzoeken.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using onderhoudkit::browsing;

// Drives the production group recipe window with clicks and keys and then checks the window, the
// messages shown and the stored rows. The fixture fills the tables first, the tests open the
// window with openEnFocus or through its command, and the helpers here read the results back from
// the database rather than from the window. Messages and answers run through testenv::script(): an
// answer or a handler for a search window has to be set before the click that needs it, and old
// messages are cleared before the next ones are checked.
class GroepRecepten : public ReceptEditorFixture<TOnderhoudProduktiegroepReceptenForm> {
protected:
    // Four groups, of which BR and GB get a recipe. BR and br differ in case only, so a comparison
    // that ignores case would mix up a group that has a recipe with one that has none.
    void SetUp() override
    {
        ReceptEditorFixture::SetUp();
        for (const auto &[kode, oms] : {std::pair{"BR", "Brood"}, {"br", "broodjes"}, {"GB", "Gebak"}, {"KO", "Koek"}})
            voegToe(*HoofdDataModule->ProduktieGroepenTabel, {{"Kode", kode}, {"Omschrijving", oms}});
        grondstof("MEEL", "Tarwebloem");
        grondstof("SUI", "Suiker");
        recept("BR", {{1, "MEEL", 40.0}, {2, "SUI", 2.0}});
        recept("GB", {{1, "SUI", 10.0}});
    }
    // Stores the header first and then its lines. The total is simply put at 0, so a total other
    // than that in a test comes from the window's own counting and saving.
    static void recept(const char *kode, const QList<ReceptLijn> &lijnen)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("recp"));
        t.open();
        tablefixture::addRow(t, {{"ProduktiegroepKode", kode}, {"Totaal", 0.0}});
        VoegLijnenToe("recpign", "ProduktiegroepKode", kode, lijnen);
    }
    static QStringList opgeslagen(const char *kode) { return OpgeslagenLijnen("recpign", "ProduktiegroepKode", kode); }
    static bool heeftKop(const char *kode)
    {
        // Asks for the key field of the header itself: the answer is null when no such header is
        // found.
        return !KopVeld("recp", "ProduktiegroepKode", kode, "ProduktiegroepKode").isNull();
    }
    static int aantalKoppen()
    {
        // Counts through a table object of its own, so the window's table is not moved by it.
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("recp"));
        t.open();
        return t.recordCount();
    }
};

TEST_F(GroepRecepten, OpensFromItsCommandAndFits800x600)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Receptenproduktiegroep1Click"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud recepten per produktiegroep"));
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("BR"));
    EXPECT_EQ(form->ProduktiegroepOmschrijvingEdit->text(), QStringLiteral("Brood"));
    // Rows are given as code=ratio, in the order in which the window shows them.
    EXPECT_EQ(rijen(), QStringList({"MEEL=40", "SUI=2"}));
    EXPECT_TRUE(Past800x600(form));
}

// The head reads "Recept:" over the group's code, the rows "Ingredienten:"
// (not the article recipe's caption, which has the percent remark).
TEST_F(GroepRecepten, TheHeadReadsReceptOverTheCodeAndTheRowsIngredienten)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Receptenproduktiegroep1Click"));
    // The longer caption is in the list of texts to look for but not in the expected result, so
    // the test also fails when that caption appears.
    EXPECT_EQ(VanBovenNaarOnder(form, {"Recept:", "Ingredienten:", "Ingredienten (in % of gewicht in grammen) :"},
                                {form->ZoekEdit, form->GrondstofEdit[0]}),
              (QStringList{"Recept:", "ZoekEdit", "Ingredienten:", "GrondstofEdit1"}));
    EXPECT_TRUE(Past800x600(form));
}

TEST_F(GroepRecepten, CodesAreExactTexts)
{
    openEnFocus();
    // Moves away from BR first, so that the empty rows after typing br cannot be mistaken for a
    // window that never reacted.
    zoek(QStringLiteral("GB"));
    EXPECT_EQ(rijen(), QStringList{"SUI=10"});
    zoek(QStringLiteral("br"));
    EXPECT_TRUE(rijen().isEmpty()) << "br is a group without a recipe, not BR";
    EXPECT_EQ(form->ProduktiegroepOmschrijvingEdit->text(), QStringLiteral("broodjes"));
}

TEST_F(GroepRecepten, AnEmptyOrUnknownCodeOrOneWithARecipeIsRefusedOnLeavingIt)
{
    // Br matches neither BR nor br and so counts as unknown. GB does exist but has a recipe, which
    // gives the other message.
    const struct {
        const char *code;
        const char *melding;
    } gevallen[] = {
        {"", "Deze produktiegroep bestaat niet"},
        {"XX", "Deze produktiegroep bestaat niet"},
        {"Br", "Deze produktiegroep bestaat niet"},
        {"GB", "Er is reeds een recept van deze produktiegroep ingevoerd!"},
    };
    openEnFocus();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        // Cleared in each round, otherwise a message of the previous code could satisfy the check.
        testenv::script().clear();
        druk("InvoegenBitBtn");
        typIn(form->ZoekEdit, QString::fromLatin1(g.code));
        QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
        settle();
        EXPECT_TRUE(FoutGemeld(QString::fromLatin1(g.melding)));
        // A refusal on leaving the code ends the insert mode, which is why the button is pressed
        // again for the next code.
        EXPECT_TRUE(browsing(form));
    }
    // Two headers, BR and GB, are the ones the fixture stored; no refused code may have added a
    // third.
    EXPECT_EQ(aantalKoppen(), 2) << "no header under an empty code";
}

TEST_F(GroepRecepten, OpslaanWithAnUnknownGroupStaysInTheModeUntilTheCodeIsMended)
{
    openEnFocus();
    druk("InvoegenBitBtn");
    // Typed without leaving the field, so the code has not been checked yet when the save button
    // is pressed.
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("XX"));
    // A click on a button leaves the code where it is.
    druk("OpslaanBitBtn");
    EXPECT_TRUE(FoutGemeld(QStringLiteral("De opgegeven produktiegroep bestaat niet!")));
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
    testenv::script().clear();
    // KO is a group without a recipe. Saving accepts the code and stores the header in one go,
    // without a step through the rows.
    typIn(form->ZoekEdit, QStringLiteral("KO"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(heeftKop("KO"));
}

TEST_F(GroepRecepten, AnEmptiedRatioClearsTheLinesRatioAndSavingKeepsThePage)
{
    openEnFocus();
    wijzig(QStringLiteral("BR"));
    ASSERT_TRUE(form->WijzigModus);
    // With the 40 of the first row gone, only the 2 of SUI is left in the total.
    typIn(form->VerhoudingEdit[0], QString());
    EXPECT_EQ(form->ReceptenTotaalDBEdit->text(), QStringLiteral("2"));
    typIn(form->VerhoudingEdit[1], QStringLiteral("1,,"));
    typIn(form->VerhoudingEdit[1], QStringLiteral("1,,5"));
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Ongeldige waarde voor dit veld")));
    // A valid number after the refused text replaces it, so the save below goes through with 3.
    typIn(form->VerhoudingEdit[1], QStringLiteral("3"));
    // Scrolls one row down, so the page starts at 2 and a jump back to the first page after saving
    // would show.
    druk("LineDownSpeedButton");
    druk("OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->EersteRegelNummer, 2) << "the first row keeps its VolgNr";
    // An emptied ratio keeps its line: MEEL is stored without a ratio and does not count, which
    // makes the total 3.
    EXPECT_EQ(opgeslagen("BR"), QStringList({"1:MEEL=-", "2:SUI=3"}));
    EXPECT_EQ(KopVeld("recp", "ProduktiegroepKode", "BR", "Totaal").toDouble(), 3.0);
}

TEST_F(GroepRecepten, ANewRecipeIsStoredAndNieuwIsRefusedOnceEveryGroupHasOne)
{
    openEnFocus();
    druk("InvoegenBitBtn");
    // br gets its own recipe next to that of BR. Leaving the field accepts the code and turns
    // insert mode into change mode, in which the rows can be filled.
    typIn(form->ZoekEdit, QStringLiteral("br"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(form->WijzigModus);
    regel(0, QStringLiteral("SUI"), QStringLiteral("4"));
    druk("OpslaanBitBtn");
    EXPECT_EQ(opgeslagen("br"), QStringList{"1:SUI=4"});
    EXPECT_EQ(opgeslagen("BR"), QStringList({"1:MEEL=40", "2:SUI=2"}));
    druk("InvoegenBitBtn");
    // The fourth and last group. It is saved straight from the code field and without lines, which
    // still gives it a header.
    typIn(form->ZoekEdit, QStringLiteral("KO"));
    druk("OpslaanBitBtn");
    ASSERT_EQ(aantalKoppen(), 4);
    testenv::script().clear();
    // Four groups and four headers: there is no group left to make a recipe for, so the window
    // does not leave browsing.
    druk("InvoegenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Van elke produktiegroep is reeds een recept gemaakt.")});
    EXPECT_TRUE(browsing(form));
}

TEST_F(GroepRecepten, DeletingAsksAndKeepsTheOtherRecipesLines)
{
    openEnFocus();
    zoek(QStringLiteral("BR"));
    // Set before the click, because the question is asked while the click is being handled.
    testenv::script().answer(dlg::IDYES);
    druk("VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U dit Recept verwijderen ?")});
    EXPECT_FALSE(heeftKop("BR"));
    EXPECT_TRUE(opgeslagen("BR").isEmpty());
    // GB's line is in the same table recpign, so this shows that the deletion is limited to the
    // code of the recipe.
    EXPECT_EQ(opgeslagen("GB"), QStringList{"1:SUI=10"});
    EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
}

TEST_F(GroepRecepten, ClosingInAModeIsRefused)
{
    openEnFocus();
    wijzig(QStringLiteral("GB"));
    form->close();
    settle();
    // form turns null once the window is destroyed, so this must hold before anything else of the
    // window is used.
    ASSERT_TRUE(form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
}

TEST_F(GroepRecepten, TheSearchNarrowsByDescriptionAndWritesItsChoiceBack)
{
    // Gives br a header without lines, so that the search has two descriptions beginning with br
    // to find; Gebak falls outside.
    recept("br", {});
    openEnFocus();
    QStringList gezien;
    // The handler stands in for the user and runs inside the click on the search button below. It
    // may use the local variables by reference because it has finished when that click returns.
    testenv::script().onModal([&](QWidget *w) {
        auto *v = qobject_cast<TZoekenProduktieGroepReceptenForm *>(w);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Een recept per produktiegroep zoeken"));
        QTest::keyClicks(v->ReceptOmschrijvingEdit, QStringLiteral("br"));
        db::Dataset &q = *v->ReceptPerProduktiegroepQuery;
        gezien << tablefixture::kolom(q, QStringLiteral("Omschrijving"));
        // Reading the column moved the query through its rows. It is put back on Brood, so one key
        // down reaches broodjes.
        q.first();
        QTest::keyClick(v->ReceptOmschrijvingEdit, Qt::Key_Down);
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    druk("ZoekenBitBtn");
    EXPECT_EQ(gezien, QStringList({"Brood", "broodjes"}));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("br"));
    EXPECT_TRUE(rijen().isEmpty());
    EXPECT_EQ(form->ProduktiegroepOmschrijvingEdit->text(), QStringLiteral("broodjes"));

    // The list is narrowed to another recipe first, so closing has a different current row that it
    // must not write back.
    testenv::script().onModal([&](QWidget *w) {
        auto *v = qobject_cast<TZoekenProduktieGroepReceptenForm *>(w);
        QTest::keyClicks(v->ReceptOmschrijvingEdit, QStringLiteral("geb"));
        QTest::mouseClick(v->AfsluitenBitBtn, Qt::LeftButton);
        return int(dlg::mrCancel);
    });
    druk("ZoekenBitBtn");
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("br")) << "closing leaves the window as it was";
}

} // namespace
