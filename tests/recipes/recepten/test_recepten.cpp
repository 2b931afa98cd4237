// The recipe window of articles ("Receptuur") driven as a user drives it:
// opening, paging at both ends, the total rounded half to even, a code typed
// letter by letter, the row search keeping the ratio, a ratio without a
// line, a ratio that is no number, a new recipe's code accepted or refused,
// a failed article look-up told as the error it is, cancelling before and
// after acceptance, the "&Nieuw" count, deleting, the
// preparation text's limit, a failed save, another workstation holding the
// lines, and the recipe search.

#include "onderhoudkit.h"
#include "opdrachtkit.h"
#include "receptfixture.h"

#include "catalogue/artikelen/artikelen.h"
#include "catalogue/artikelen/zoekenartikel.h"
#include "core/start/fouttekst.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/errors.h"
#include "recipes/grondstoffen/grondstofzoeken.h"
#include "recipes/recepten/recepten.h"
#include "recipes/recepten/receptzoeken.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using onderhoudkit::browsing;

// Drives the article recipe window through its buttons, keys and fields and compares the window,
// the messages and the stored rows. The window has a browsing state, an insert mode in which the
// code is typed, and a change mode in which the lines are edited; accepting a new code stores the
// header and leads from the second to the third. Line changes are held back until saving, so many
// tests look at both the window and the database. Answers and search handlers are set on
// testenv::script() before the action that needs them, and messages are cleared between steps. The
// text below is the question asked when an article has no recipe yet.
const QString kToevoegen = QStringLiteral(
    "Dit artikel komt nog niet voor in de recepten tabel.\r\rAls u voor dit artikel een recept wilt opgeven \rmoet u "
    "deze toevoegen.\r\rWilt u deze nu toevoegen?");

class Recepten : public ReceptEditorFixture<TOnderhoudReceptenForm> {
protected:
    // Articles 1 to 4 are ordinary ones and 9 is of type S, which does not count for a recipe.
    // Articles 1 and 2 get a recipe; 3 and 4 are left free for the tests that make a new one.
    void SetUp() override
    {
        ReceptEditorFixture::SetUp();
        artikel(1, "BROOD");
        artikel(2, "Broodjes");
        artikel(3, "KRENTENBOL");
        artikel(4, "TAART");
        artikel(9, "MIX", "S");
        grondstof("MEEL", "Tarwebloem");
        grondstof("SUI", "Suiker");
        grondstof("GIST", "Gist");
        grondstof("ZOUT", "Zout");
        recept(1, "kneden", 60, {{1, "MEEL", 50.0}, {2, "GIST", 10.0}});
        recept(2, QString(), 3, {{1, "SUI", 3.0}});
    }
    // The failed save test hangs a throwing handler on the shared recipe table. Removing it here
    // keeps it away from later work even when that test stops halfway, and it has to happen before
    // the fixture takes its tables down.
    void TearDown() override
    {
        HoofdDataModule->ReceptenTabel->beforePost = nullptr;
        ReceptEditorFixture::TearDown();
    }
    // Type N is an ordinary article; S marks a sorting, which is left out when counting the
    // articles that can have a recipe.
    static void artikel(int kode, const char *omschrijving, const char *type = "N")
    {
        voegToe(*HoofdDataModule->ArtikelTabel,
                {{"Kode", kode}, {"Omschrijving", omschrijving}, {"BTW", "L"}, {"Type", type}});
    }
    // Stores the header and then the lines. The total is stored as given and not worked out from
    // the lines, so the caller passes a fitting number. An empty memo is stored as null.
    static void recept(int kode, const QString &memo, double totaal, const QList<ReceptLijn> &lijnen)
    {
        voegToe(*HoofdDataModule->ReceptenTabel,
                {{"ArtikelKode", kode}, {"Totaal", totaal}, {"BereidingsWijze", memo.isEmpty() ? QVariant() : memo}});
        VoegLijnenToe("recign", "ArtikelKode", kode, lijnen);
    }
    static QStringList opgeslagen(int kode) { return OpgeslagenLijnen("recign", "ArtikelKode", kode); }
    static QVariant kopVeld(int kode, const char *veld) { return KopVeld("rec", "ArtikelKode", kode, veld); }
    // Reads the key field of the header itself, which is null when there is no such header.
    static bool heeftKop(int kode) { return !kopVeld(kode, "ArtikelKode").isNull(); }
    // "&Nieuw", the code, and on into the first row (which accepts it).
    void nieuw(const QString &code)
    {
        // Leaving the field with Tab is what has the code checked; settle lets the window deal
        // with that before the test goes on.
        druk("InvoegenBitBtn");
        typIn(form->ZoekEdit, code);
        QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
        settle();
    }
};

TEST_F(Recepten, OpensFromBothCommandsOnTheFirstRecipeAndFits800x600)
{
    // The window is closed at the end of the first round, so the second command has to open it
    // anew.
    for (const char *opdracht : {"AlgemeenOnderhoudReceptenMIClick", "ToolButton1Click"}) {
        SCOPED_TRACE(opdracht);
        ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, opdracht));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Receptuur"));
        EXPECT_TRUE(browsing(form));
        EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
        EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("BROOD"));
        EXPECT_EQ(rijen(), QStringList({"MEEL=50", "GIST=10"}));
        EXPECT_EQ(form->OmschrijvingEdit[0]->text(), QStringLiteral("Tarwebloem"));
        EXPECT_EQ(form->ReceptenTotaalDBEdit->text(), QStringLiteral("60"));
        EXPECT_EQ(form->ReceptenBereidingsWijzeDBMemo->toPlainText(), QStringLiteral("kneden"));
        // While browsing the code field only looks things up, so choosing an article for a new
        // recipe is not possible.
        EXPECT_FALSE(form->ArtikelZoekenSpeedButton->isEnabled());
        EXPECT_TRUE(bovensteUit());
        EXPECT_TRUE(Past800x600(form));
        form->close();
        settle();
        EXPECT_FALSE(HoofdDataModule->ReceptenIngredientenTabel->active()) << "the lines are closed with the window";
    }
}

TEST_F(Recepten, TypingACodeShowsItsRecipeOrItsArticleOverEmptyRows)
{
    openEnFocus();
    zoek(QStringLiteral("2"));
    EXPECT_EQ(rijen(), QStringList{"SUI=3"});
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("Broodjes"));
    // Article 3 exists but has no recipe. Only the description and the empty rows follow the code;
    // the header table stays on recipe 2, which is why the total still shows 3.
    zoek(QStringLiteral("3"));
    EXPECT_TRUE(rijen().isEmpty());
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("KRENTENBOL"));
    EXPECT_EQ(form->ReceptenTotaalDBEdit->text(), QStringLiteral("3")) << "the recipe stays where it was";
    zoek(QStringLiteral("x"));
    EXPECT_EQ(form->ZoekEdit->text(), QString()) << "no number is cleared";
    // The header still stands on recipe 2, so the arrow key moves from there and not from the
    // cleared code.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Down);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(rijen(), QStringList({"MEEL=50", "GIST=10"}));
}

TEST_F(Recepten, PagingAtBothEnds)
{
    recept(3, QString(), 3, {{1, "MEEL", 1.0}, {2, "SUI", 1.0}, {15, "ZOUT", 1.0}});
    recept(4, QString(), 1, {{10, "ZOUT", 1.0}});
    openEnFocus();
    zoek(QStringLiteral("3"));
    EXPECT_EQ(rijen(), QStringList({"MEEL=1", "SUI=1"}));
    druk("LastSpeedButton");
    EXPECT_EQ(form->EersteRegelNummer, 6);
    EXPECT_EQ(form->GrondstofEdit[9]->text(), QStringLiteral("ZOUT"));
    EXPECT_FALSE(bovensteUit());
    druk("PageUpSpeedButton");
    // Ten rows up from 6 would be -4, so paging stops at 1.
    EXPECT_EQ(form->EersteRegelNummer, 1);
    EXPECT_TRUE(bovensteUit());

    // van and naar are the first row before and after the button; boven tells whether there are
    // rows above it, in which case the upward buttons must be enabled. A page is ten rows: from 12
    // one page up ends at 2 with a row above it, from 11 it ends at 1 with none.
    const struct {
        const char *knop;
        int van, naar;
        bool boven;
    } gevallen[] = {
        {"PageUpSpeedButton", 11, 1, false}, {"PageUpSpeedButton", 12, 2, true},
        {"LineUpSpeedButton", 2, 1, false},  {"LineUpSpeedButton", 3, 2, true},
        {"LineDownSpeedButton", 1, 2, true}, {"PageDownSpeedButton", 1, 11, true},
        {"FirstSpeedButton", 7, 1, false},   {"LastSpeedButton", 1, 6, true},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.knop) + " from " + std::to_string(g.van));
        // Starts each case at row 1 and steps down line by line, so the starting row does not
        // depend on the case before.
        druk("FirstSpeedButton");
        for (int i = 1; i < g.van; ++i)
            druk("LineDownSpeedButton");
        ASSERT_EQ(form->EersteRegelNummer, g.van);
        druk(g.knop);
        EXPECT_EQ(form->EersteRegelNummer, g.naar);
        EXPECT_EQ(bovensteUit(), !g.boven);
    }
    // The last case ended at 6, so this goes to 5 and then to 1, after which one more line up must
    // change nothing.
    druk("LineUpSpeedButton");
    druk("FirstSpeedButton");
    druk("LineUpSpeedButton");
    EXPECT_EQ(form->EersteRegelNummer, 1) << "never below 1";

    zoek(QStringLiteral("4"));
    druk("LastSpeedButton");
    // 10 - 10 + 1 = 1, so the last page is also the first.
    EXPECT_EQ(form->EersteRegelNummer, 1) << "a highest VolgNr of 10 stays on the first page";
    EXPECT_EQ(form->GrondstofEdit[9]->text(), QStringLiteral("ZOUT"));
}

TEST_F(Recepten, TheTotalAddsTheRatiosRoundedHalfToEvenAndIsSaved)
{
    openEnFocus();
    wijzig(QStringLiteral("1"));
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_EQ(focus(), QStringLiteral("GrondstofEdit1"));
    // The ratios are rounded one by one, halves to the even number: 12 + 14 + 1 = 27 in the first
    // case and 0 + 2 + 2 = 4 in the last. The second case types points instead of commas, and an
    // empty ratio adds nothing.
    const struct {
        const char *een, *twee, *drie;
        const char *totaal;
    } gevallen[] = {
        {"12,5", "13,5", "1", "27"},
        {"12.5", "13.5", "", "26"},
        {"2,5", "", "", "2"},
        {"0,5", "1,5", "2,5", "4"},
    };
    // Gives the third row a line first, without which its ratios would not be kept.
    regel(2, QStringLiteral("ZOUT"));
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.totaal);
        typIn(form->VerhoudingEdit[0], QString::fromLatin1(g.een));
        typIn(form->VerhoudingEdit[1], QString::fromLatin1(g.twee));
        typIn(form->VerhoudingEdit[2], QString::fromLatin1(g.drie));
        EXPECT_EQ(form->ReceptenTotaalDBEdit->text(), QString::fromLatin1(g.totaal));
    }
    EXPECT_EQ(form->VerhoudingEdit[0]->text(), QStringLiteral("0,5")) << "a typed point is a comma";
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    // The lines keep the ratios as typed; only the total is made of rounded numbers. That is why
    // 0.5, 1.5 and 2.5 go with a stored total of 4 and not 4.5.
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=0.5", "2:GIST=1.5", "3:ZOUT=2.5"}));
    EXPECT_EQ(kopVeld(1, "Totaal").toDouble(), 4.0);
    EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
    // The code is selected after saving, so the next code typed replaces it.
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("1"));
}

TEST_F(Recepten, ACodeTypedLetterByLetterDeletesItsLineAndAddsItAgainWithoutRatio)
{
    openEnFocus();
    wijzig(QStringLiteral("1"));
    form->GrondstofEdit[0]->setFocus();
    form->GrondstofEdit[0]->selectAll();
    // Emptying the code is itself a change of code, to one that is not known, and so the MEEL line
    // goes together with its ratio.
    QTest::keyClick(form->GrondstofEdit[0], Qt::Key_Backspace);
    EXPECT_EQ(form->VerhoudingEdit[0]->text(), QString()) << "an empty code deletes the line";
    // Z, ZO and ZOU are not raw materials and give no description. Only the fourth letter makes a
    // known code, and that adds the line again.
    const struct {
        const char *letter;
        const char *omschrijving;
    } stappen[] = {{"Z", ""}, {"O", ""}, {"U", ""}, {"T", "Zout"}};
    for (const auto &s : stappen) {
        QTest::keyClicks(form->GrondstofEdit[0], QString::fromLatin1(s.letter));
        EXPECT_EQ(form->OmschrijvingEdit[0]->text(), QString::fromLatin1(s.omschrijving)) << s.letter;
    }
    // An unknown code in the row of a line deletes it too; "&Annuleren"
    // brings every line back.
    regel(1, QStringLiteral("XX"));
    EXPECT_EQ(form->OmschrijvingEdit[1]->text(), QString());
    druk("OpslaanBitBtn");
    EXPECT_EQ(opgeslagen(1), QStringList{"1:ZOUT=-"});

    wijzig(QStringLiteral("2"));
    // The only line of recipe 2 is deleted in the window. Cancelling must bring it back there, and
    // the database must never have lost it.
    regel(0, QStringLiteral("Q"));
    EXPECT_EQ(form->VerhoudingEdit[0]->text(), QString());
    druk("AnnulerenBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(rijen(), QStringList{"SUI=3"});
    EXPECT_EQ(opgeslagen(2), QStringList{"1:SUI=3"});
}

TEST_F(Recepten, TheRowSearchKeepsTheRatioAndARatioWithoutALineIsNotStored)
{
    openEnFocus();
    wijzig(QStringLiteral("1"));
    // Plays the user in the search window and runs while the F2 key below is being handled, so it
    // has to be set first.
    testenv::script().onModal([](QWidget *w) {
        auto *v = qobject_cast<TZoekenGrondstofForm *>(w);
        QTest::keyClicks(v->OmschrijvingEdit, QStringLiteral("SUI"));
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    // F2 searches for the row that has the focus, here the second one, which holds GIST with ratio
    // 10.
    form->GrondstofEdit[1]->setFocus();
    QTest::keyClick(form->GrondstofEdit[1], Qt::Key_F2);
    EXPECT_EQ(testenv::script().last()->objectName, QStringLiteral("ZoekenGrondstofForm"));
    // Choosing a code replaces GIST by SUI in the same line, so unlike typing it letter by letter
    // it does not lose the 10.
    EXPECT_EQ(rijen(), QStringList({"MEEL=50", "SUI=10"}));
    // The search was another window. The focus can only be checked once the recipe window is
    // active again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(focus(), QStringLiteral("VerhoudingEdit2"));
    // The fifth row has no code and therefore no line to hold the 7. The total stays at 50 + 10.
    typIn(form->VerhoudingEdit[4], QStringLiteral("7"));
    EXPECT_EQ(form->ReceptenTotaalDBEdit->text(), QStringLiteral("60")) << "no line, no ratio";
    druk("OpslaanBitBtn");
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=50", "2:SUI=10"}));
    EXPECT_TRUE(rijen().size() == 2);
}

TEST_F(Recepten, ARatioThatIsNoNumberIsRefusedWhileTypingAndOnLeaving)
{
    openEnFocus();
    wijzig(QStringLiteral("1"));
    // Typed character by character, so the line takes the 1 before the text stops being a number.
    typIn(form->VerhoudingEdit[0], QStringLiteral("1,,5"));
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Ongeldige waarde voor dit veld.")));
    // Cleared so that the next check sees the message given on leaving the field, not the one
    // given while typing.
    testenv::script().clear();
    QTest::keyClick(form->VerhoudingEdit[0], Qt::Key_Tab);
    settle();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Ongeldige waarde voor dit veld.")));
    // A refused ratio keeps the focus in its field until it is mended or the change is cancelled.
    EXPECT_EQ(focus(), QStringLiteral("VerhoudingEdit1"));
    // The line holds 1, the last valid number, next to the 10 of GIST: 1 + 10 = 11.
    EXPECT_EQ(form->ReceptenTotaalDBEdit->text(), QStringLiteral("11")) << "the line keeps the last number";
    druk("AnnulerenBitBtn");
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=50", "2:GIST=10"}));
}

TEST_F(Recepten, NieuwIsRefusedWhenEveryOrdinaryArticleHasARecipe)
{
    // 10 articles of which 3 sortings: 7 recipes are all there can be.
    for (int k = 20; k < 25; ++k)
        artikel(k, "EXTRA", k < 22 ? "S" : "N");
    // With recipes 1 and 2 from the fixture this makes seven, one for each ordinary article.
    for (int k : {3, 4, 22, 23, 24})
        recept(k, QString(), 0, {});
    openEnFocus();
    druk("InvoegenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Van elk artikel is reeds een recept gemaakt!")});
    EXPECT_TRUE(browsing(form));

    testenv::script().clear();
    testenv::script().answer(dlg::IDYES);
    // Deleting one recipe leaves six against seven ordinary articles, so a new one is possible
    // again.
    druk("VerwijderenBitBtn");
    testenv::script().clear();
    // The Insert key on the code field does the same as the button for a new recipe.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Insert);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
    EXPECT_TRUE(form->ArtikelZoekenSpeedButton->isEnabled());
}

TEST_F(Recepten, ANewRecipesCodeIsAcceptedOnLeavingItAndSavedWithItsLines)
{
    openEnFocus();
    druk("InvoegenBitBtn");
    // Fills a row before there is a code. Such a line has no stored header to belong to and is
    // dropped once the code is accepted.
    regel(0, QStringLiteral("MEEL"), QStringLiteral("5"));
    typIn(form->ZoekEdit, QStringLiteral("3"));
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("KRENTENBOL"));
    // Accepting the code stores the header right away and goes on in change mode, where the code
    // is locked and the rows can be filled.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(heeftKop(3)) << "stored when accepted";
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_FALSE(form->ArtikelZoekenSpeedButton->isEnabled()) << "a stored header keeps its code";
    EXPECT_EQ(focus(), QStringLiteral("GrondstofEdit1"));
    EXPECT_TRUE(rijen().isEmpty()) << "lines typed before the code was accepted are not kept";

    regel(0, QStringLiteral("MEEL"), QStringLiteral("100"));
    regel(1, QStringLiteral("ZOUT"), QStringLiteral("2"));
    typIn(form->ReceptenBereidingsWijzeDBMemo, QStringLiteral("rijzen"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(3), QStringList({"1:MEEL=100", "2:ZOUT=2"}));
    // 100 + 2, worked out by the window from its lines.
    EXPECT_EQ(kopVeld(3, "Totaal").toDouble(), 102.0);
    EXPECT_EQ(kopVeld(3, "BereidingsWijze").toString(), QStringLiteral("rijzen"));
    // Recipe 1 was on the screen before the new one was started, so its lines must not have been
    // touched.
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=50", "2:GIST=10"}));
}

TEST_F(Recepten, AnUnknownArticleOrOneWithARecipeIsRefusedOnLeavingTheCode)
{
    // Two reasons for a refusal: article 77 does not exist, and article 2 has a recipe already.
    const struct {
        const char *code;
        const char *melding;
    } gevallen[] = {
        {"77", "Dit artikel bestaat niet"},
        {"2", "Er is reeds een recept van dit artikel ingevoerd!"},
    };
    openEnFocus();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.code);
        testenv::script().clear();
        nieuw(QString::fromLatin1(g.code));
        EXPECT_TRUE(FoutGemeld(QString::fromLatin1(g.melding)));
        // A refusal for one of these reasons ends insert mode, unlike a failing database, which
        // the next test covers.
        EXPECT_TRUE(browsing(form));
        EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
    }
    // The two headers of the fixture and no more: the code is checked before anything is stored.
    EXPECT_EQ(HoofdDataModule->ReceptenTabel->recordCount(), 2);
    EXPECT_EQ(opgeslagen(2), QStringList{"1:SUI=3"});
}

// A look-up of the article that fails (here: the article table gone from
// under the window) is told as the error it is, not as an article that
// does not exist, and the new recipe stays as typed: with the table back,
// leaving the code again accepts it.
TEST_F(Recepten, AFailedArticleLookUpIsShownAsTheErrorAndKeepsTheNewRecipe)
{
    openEnFocus();
    druk("InvoegenBitBtn");
    typIn(form->ZoekEdit, QStringLiteral("3"));
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("KRENTENBOL"));
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    // With the table renamed, a look-up of an article fails as a database error instead of finding
    // no row.
    zarn.execSql(QStringLiteral("ALTER TABLE art RENAME TO art_weg"));
    QString fout;
    // Provokes the same failure outside the window to learn the exact text, so the test does not
    // depend on how the database words it.
    try {
        HoofdDataModule->ArtikelTabel->lookup(QStringLiteral("Kode"), 3, QStringLiteral("Omschrijving"));
    } catch (const db::DbError &e) {
        fout = DatabaseFoutTekst(e);
    }
    ASSERT_FALSE(fout.isEmpty()) << "the look-up fails";

    testenv::script().clear();
    // Leaving the code has it checked, which now runs into the missing table.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(FoutGemeld(fout));
    EXPECT_TRUE(form->InvoegModus) << "the new recipe stays";
    EXPECT_FALSE(form->WijzigModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("3"));
    EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
    // The code could not be checked, so no header may have been stored under it.
    EXPECT_FALSE(heeftKop(3));

    zarn.execSql(QStringLiteral("ALTER TABLE art_weg RENAME TO art"));
    testenv::script().clear();
    // The same code is offered again without being retyped, which works because the failed attempt
    // left the mode, the text and the focus alone.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(heeftKop(3));
    EXPECT_TRUE(form->WijzigModus);
    druk("AnnulerenBitBtn");
    EXPECT_TRUE(browsing(form));
}

TEST_F(Recepten, AnnulerenDeletesTheNewHeaderOnlyOnceItWasStored)
{
    openEnFocus();
    druk("InvoegenBitBtn");
    typIn(form->ZoekEdit, QStringLiteral("4"));
    // Cancelled before the code was accepted: no header is stored yet, so there is nothing to
    // delete, and the header on which the table happens to stand must survive.
    druk("AnnulerenBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(HoofdDataModule->ReceptenTabel->recordCount(), 2) << "nothing was stored, nothing goes";

    nieuw(QStringLiteral("4"));
    ASSERT_TRUE(heeftKop(4));
    regel(0, QStringLiteral("SUI"), QStringLiteral("1"));
    // Escape in a row cancels like the button does. Here the header was stored on acceptance, so
    // cancelling has to delete it again and drop the line just typed.
    QTest::keyClick(form->GrondstofEdit[0], Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    EXPECT_FALSE(heeftKop(4));
    EXPECT_TRUE(opgeslagen(4).isEmpty());
    // The recipes that were there before must come through both ways of cancelling.
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=50", "2:GIST=10"}));
    EXPECT_EQ(opgeslagen(2), QStringList{"1:SUI=3"});
}

TEST_F(Recepten, WijzigenOnAnArticleWithoutRecipeAsksAndYesStartsItUnderThatCode)
{
    openEnFocus();
    // The answer no leaves the window browsing and stores nothing.
    testenv::script().answer(dlg::IDNO);
    wijzig(QStringLiteral("4"));
    EXPECT_EQ(texts(), QStringList{kToevoegen});
    EXPECT_TRUE(browsing(form));

    testenv::script().clear();
    // The answer yes takes over the code already typed and accepts it at once, so the window ends
    // up in change mode with the header stored, without a further step by the user.
    testenv::script().answer(dlg::IDYES);
    wijzig(QStringLiteral("4"));
    settle();
    EXPECT_EQ(texts(), QStringList{kToevoegen});
    EXPECT_TRUE(heeftKop(4));
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_EQ(focus(), QStringLiteral("GrondstofEdit1"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("TAART"));
}

TEST_F(Recepten, SavingANewRecipeWhoseCodeIsNoNumberIsRefusedInTheMode)
{
    openEnFocus();
    druk("InvoegenBitBtn");
    // The code is still empty, which counts as no number. Unlike a refusal on leaving the field,
    // this one keeps insert mode, so the code can be typed after all.
    druk("OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Het ingevoerde artikelnummer is onjuist!")});
    EXPECT_TRUE(form->InvoegModus) << "the mode stays";
    EXPECT_EQ(focus(), QStringLiteral("ZoekEdit"));
    // Typed and saved at once: accepted, then saved.
    testenv::script().clear();
    // The code field is not left before saving, so the save itself has to accept the code first.
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("4"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(heeftKop(4));
}

TEST_F(Recepten, DeletingARecipeDeletesItsOwnLinesOnly)
{
    openEnFocus();
    zoek(QStringLiteral("1"));
    // First the answer no, after which the recipe must still be there.
    testenv::script().answer(dlg::IDNO);
    druk("VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U dit recept verwijderen ?")});
    EXPECT_TRUE(heeftKop(1));
    testenv::script().answer(dlg::IDYES);
    druk("VerwijderenBitBtn");
    EXPECT_FALSE(heeftKop(1));
    EXPECT_TRUE(opgeslagen(1).isEmpty());
    EXPECT_EQ(opgeslagen(2), QStringList{"1:SUI=3"});
    // After the deletion the window moves on to the recipe that is left and shows its lines.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(rijen(), QStringList{"SUI=3"});
    // Deletes recipe 2, the last one, so the click after it finds nothing to delete and shows a
    // message instead of the question.
    druk("VerwijderenBitBtn");
    testenv::script().clear();
    druk("VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
}

TEST_F(Recepten, ClosingInAModeIsRefused)
{
    openEnFocus();
    wijzig(QStringLiteral("2"));
    // Closing while a line may still be changed is refused, and the window stays in existence,
    // which the check on form shows.
    form->close();
    settle();
    ASSERT_TRUE(form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het record niet opgeslagen")});
    // Escape ends the mode, after which the close button does work and destroys the window.
    QTest::keyClick(form->GrondstofEdit[0], Qt::Key_Escape);
    druk("AfsluitenBitBtn");
    settle();
    EXPECT_FALSE(form);
}

TEST_F(Recepten, ThePreparationTextStopsAtThirteenLines)
{
    openEnFocus();
    wijzig(QStringLiteral("2"));
    QPlainTextEdit *memo = form->ReceptenBereidingsWijzeDBMemo;
    memo->setFocus();
    // Types thirteen lines with a Return between them but none after the last, which makes twelve
    // line breaks.
    for (int i = 1; i <= 13; ++i) {
        QTest::keyClicks(memo, QStringLiteral("r%1").arg(i));
        if (i < 13)
            QTest::keyClick(memo, Qt::Key_Return);
    }
    EXPECT_EQ(focus(), QStringLiteral("ReceptenBereidingsWijzeDBMemo"));
    // This Return would begin a fourteenth line. It is taken out of the text again and the focus
    // goes to the save button, so typing on cannot add to the text.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(focus(), QStringLiteral("OpslaanBitBtn"));
    EXPECT_EQ(memo->toPlainText().split(u'\n').size(), 13);
    EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral("r13")));
    druk("OpslaanBitBtn");
    // Twelve line breaks separate thirteen lines.
    EXPECT_EQ(kopVeld(2, "BereidingsWijze").toString().count(u'\n'), 12);
}

TEST_F(Recepten, AFailedSaveKeepsTheModeAndTheLinesForAnotherTry)
{
    openEnFocus();
    wijzig(QStringLiteral("1"));
    regel(2, QStringLiteral("ZOUT"), QStringLiteral("1"));
    // Makes storing the header fail at the last moment, just before the record is written, as a
    // full disk would.
    HoofdDataModule->ReceptenTabel->beforePost = [](db::Dataset &) {
        throw db::DbError(db::ErrorKind::General, QStringLiteral("De schijf is vol"));
    };
    druk("OpslaanBitBtn");
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("De schijf is vol")));
    EXPECT_TRUE(form->WijzigModus) << "the mode stays";
    // Header and lines are saved as a whole: when the header fails, the new ZOUT line may not be
    // stored either.
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=50", "2:GIST=10"})) << "nothing stored";
    EXPECT_EQ(kopVeld(1, "Totaal").toDouble(), 60.0);
    HoofdDataModule->ReceptenTabel->beforePost = nullptr;
    testenv::script().clear();
    // The second try saves the same line without it being typed again, so the failed one must have
    // kept it: 50 + 10 + 1 = 61.
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(1), QStringList({"1:MEEL=50", "2:GIST=10", "3:ZOUT=1"}));
    EXPECT_EQ(kopVeld(1, "Totaal").toDouble(), 61.0);
}

TEST_F(Recepten, AnotherWorkstationWithTheLinesOpenKeepsTheWindowShut)
{
    // Starts a second process on the same company folder under the name piet, which has to turn up
    // in the message.
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    Peer &peer = ander.peer();
    // The other process opens the lines in a way that keeps this one from opening them.
    ASSERT_EQ(peer.ask(QStringLiteral("openx recign")), QStringLiteral("ok"));
    try {
        // Made directly and not through a command, so that the exception from opening the tables
        // reaches the test instead of being shown as a message.
        form = new TOnderhoudReceptenForm;
        ADD_FAILURE() << "the window opened";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::TableInUse);
        EXPECT_TRUE(DatabaseFoutTekst(e).contains(QStringLiteral("piet"))) << DatabaseFoutTekst(e).toStdString();
    }
    ASSERT_EQ(peer.ask(QStringLiteral("close recign")), QStringLiteral("ok"));
    // With the table released by the other process the window opens normally, so the failed
    // attempt left nothing behind that blocks it.
    openEnFocus();
    EXPECT_TRUE(browsing(form));
}

TEST_F(Recepten, ARecipeThatAnotherWorkstationHoldsIsNeitherChangedNorDeleted)
{
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    // Locks only the header of recipe 1; the tables themselves can still be opened.
    ASSERT_TRUE(ander.hold(QStringLiteral("rec"), 1));
    openEnFocus();
    wijzig(QStringLiteral("1"));
    EXPECT_TRUE(browsing(form));
    druk("VerwijderenBitBtn");
    // The same message twice: once for the attempt to change and once for the attempt to delete.
    // The question whether to delete is not asked, as the lock is noticed before it.
    EXPECT_EQ(texts(), QStringList(2, onderhoudkit::inUseBy(QStringLiteral("piet"))));
    EXPECT_TRUE(heeftKop(1));
}

TEST_F(Recepten, TheArticleSearchGivesANewRecipeItsCodeAndTheNavigatorShowsTheFirstRows)
{
    openEnFocus();
    // Scrolls down first, so that the return to row 1 after the navigator's step can be seen.
    druk("LineDownSpeedButton");
    ASSERT_EQ(form->EersteRegelNummer, 2);
    auto *navigator = control<controls::DBNavigator>("ReceptenDBNavigator");
    QTest::mouseClick(navigator->button(controls::DBNavigator::Next), Qt::LeftButton);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2")) << "the navigator's next";
    EXPECT_EQ(form->EersteRegelNummer, 1);
    EXPECT_EQ(rijen(), QStringList{"SUI=3"});

    druk("InvoegenBitBtn");
    bool alleenArtikelen = false;
    // The handler notes whether the search was limited to articles and then chooses TAART, article
    // 4. It runs within the click on the search button below.
    testenv::script().onModal([&](QWidget *w) {
        auto *v = qobject_cast<TZoekenArtikelForm *>(w);
        alleenArtikelen = v->AlleenArtikelen;
        QTest::keyClicks(v->ArtikelOmschrijvingEdit, QStringLiteral("TAART"));
        QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    druk("ArtikelZoekenSpeedButton");
    EXPECT_TRUE(alleenArtikelen);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(form->ArtikelOmschrijvingEdit->text(), QStringLiteral("TAART"));
    // The search window took the activation. Without getting it back, the code field would not
    // receive the focus that Tab has to take away.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->ZoekEdit->setFocus();
    // The search only fills in the code. It is accepted, and the header stored, when the field is
    // left.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(heeftKop(4));
    EXPECT_TRUE(form->WijzigModus);
    // Now stored, the header keeps its code: F2 outside a row searches nothing.
    EXPECT_FALSE(form->ArtikelZoekenSpeedButton->isEnabled());
    testenv::script().clear();
    // In the preparation text F2 belongs to no row, and the code may no longer change, so no
    // search window may open.
    QTest::keyClick(form->ReceptenBereidingsWijzeDBMemo, Qt::Key_F2);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("4"));
}

// --- the search ----------------------------------------------------------------

TEST_F(Recepten, TheSearchListsTheRecipesByTheArticlesDescriptionAndChoosesOne)
{
    // Adds a recipe for KRENTENBOL, which does not begin with br, so the narrowed list has
    // something to leave out.
    recept(3, QString(), 0, {});
    openEnFocus();
    QStringList gezien;
    testenv::script().onModal([&](QWidget *w) {
        auto *v = qobject_cast<TZoekenReceptenForm *>(w);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Een recept zoeken"));
        QTest::keyClicks(v->ReceptOmschrijvingEdit, QStringLiteral("br"));
        // The field turns what is typed into capitals, yet Broodjes is found as well: the search
        // does not look at case.
        EXPECT_EQ(v->ReceptOmschrijvingEdit->text(), QStringLiteral("BR"));
        db::Dataset &q = *HoofdDataModule->ReceptZoekenQuery;
        gezien << tablefixture::kolom(q, QStringLiteral("Omschrijving"));
        // Reading the column moved the query. Back on BROOD, one key down reaches Broodjes, which
        // Return then chooses.
        q.first();
        QTest::keyClick(v->ReceptOmschrijvingEdit, Qt::Key_Down);
        QTest::keyClick(v->ReceptOmschrijvingEdit, Qt::Key_Return);
        return int(dlg::mrOk);
    });
    // Scrolled down on purpose: a recipe chosen in the search has to be shown from its first row
    // again.
    druk("LineDownSpeedButton");
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_EQ(gezien, QStringList({"BROOD", "Broodjes"}));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(rijen(), QStringList{"SUI=3"});
    EXPECT_EQ(form->EersteRegelNummer, 1);
    EXPECT_TRUE(bovensteUit());
    EXPECT_FALSE(HoofdDataModule->ReceptZoekenQuery->active()) << "closed with the search";

    // The search fits the small screen too.
    testenv::script().onModal([&](QWidget *w) {
        // Shown and settled first, so that its real size can be measured, and then cancelled
        // without a choice.
        w->show();
        settle();
        EXPECT_TRUE(Past800x600(w));
        return int(dlg::mrCancel);
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
}

TEST_F(Recepten, ClosingLeavesTheSharedTableAsItFoundIt)
{
    // The helper gets one function that opens the window and one that closes it, and compares the
    // raw materials table around them. The window shares that table with others and may not leave
    // it changed.
    onderhoudkit::closingLeavesSharedTable(*HoofdDataModule->GrondstoffenTabel, [this] { openEnFocus(); }, [this] {
        druk("AfsluitenBitBtn");
        settle();
        EXPECT_FALSE(form);
    });
}

TEST_F(Recepten, ClosingLeavesTheArticlesOpenForTheArticlesWindow)
{
    // The recipe window reads the articles the articles window shows.
    QPointer<TOnderhoudArtikelenForm> artikelen;
    // Gets four functions, to open and close the articles window and then to open and close this
    // one. Both windows use the article table, so closing one may not close the table under the
    // other.
    onderhoudkit::sharedTableStaysOpenForTheOtherWindow(
        *HoofdDataModule->ArtikelTabel,
        [&] { ASSERT_NO_FATAL_FAILURE(openViaOpdracht(artikelen, "AlgemeenOnderhoudArtikelenMIClick")); },
        [&] {
            click(artikelen, "AfsluitenBitBtn");
            settle();
            EXPECT_FALSE(artikelen);
        },
        [this] { ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "AlgemeenOnderhoudReceptenMIClick")); },
        [this] {
            druk("AfsluitenBitBtn");
            settle();
            EXPECT_FALSE(form);
        });
}

} // namespace
