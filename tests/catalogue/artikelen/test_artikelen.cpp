// The article window driven as a user drives it: the lowest free number,
// "&Wijzigen" on numbers that exist, do not exist or are sortings, the
// checks on saving in their order, what a new and a changed article store,
// the gross profit at the company's VAT rates, the price buttons, deleting,
// a failed save and another PC holding an article.

#include "alleopdrachten.h"
#include "catalogusfixture.h"
#include "modalsteps.h"
#include "onderhoudkit.h"
#include "peer.h"

#include "catalogue/artikelen/artikelen.h"
#include "catalogue/artikelen/zoekenartikel.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/controls/alignedit.h"
#include "platform/controls/dbcontrols.h"
#include "windowsize.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Shared ground for the article tests. Each test puts its articles straight into the table, opens
// the window and then works on it through clicks and keys, finding the controls by object name.
// Results are read back from ArtikelTabel, not from the window alone. After a successful close
// `form` tests false, which the tests use as proof that the window is gone.
class Artikelen : public CatalogusVensterFixture<TOnderhoudArtikelenForm> {
protected:
    // The two groups exist before any window opens. Their codes and descriptions start with
    // different letters, B and G, so that kies() can pick either one with a single key.
    void SetUp() override
    {
        CatalogusVensterFixture<TOnderhoudArtikelenForm>::SetUp();
        db::Table &groepen = *HoofdDataModule->ArtikelGroepenTabel;
        voegToe(groepen, {{"Kode", "BR"}, {"Omschrijving", "BROOD"}});
        voegToe(groepen, {{"Kode", "GB"}, {"Omschrijving", "GEBAK"}});
    }

    // Writes a row directly, past the window and its checks. Group, VAT code and revenue account
    // are filled, so a test can change such an article and save it without meeting one of the
    // messages about missing fields. Type "S" makes it a sorting.
    static void artikel(int kode, const char *omschrijving, const char *type = "N", int drogestof = 0)
    {
        voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", kode},
                                                 {"Omschrijving", omschrijving},
                                                 {"Artikelgroepkode", "BR"},
                                                 {"BTW", "L"},
                                                 {"RekeningNrOmzet", 8000},
                                                 {"Type", type},
                                                 {"Drogestof", drogestof}});
    }

    // Leaves the focus in the search field, where most tests send their first keys (Return, Up,
    // Down, F2).
    TOnderhoudArtikelenForm *openEnFocus()
    {
        open();
        form->ZoekEdit->setFocus();
        settle();
        return form;
    }

    // Finds a control by object name and type. A miss is a non-fatal failure and gives null, so a
    // test that cannot go on without the control has to follow up with ASSERT_TRUE. With the
    // default QWidget any kind of control matches, which is enough for focus and enabled checks.
    template<class T = QWidget>
    T *veldVan(const char *naam) const
    {
        auto *w = form->findChild<T *>(QString::fromLatin1(naam));
        EXPECT_TRUE(w) << naam;
        return w;
    }
    void druk(const char *knop) { click(form, knop); }
    void typ(const char *veld, const QString &tekst) { type(form, veld, tekst); }
    // Replaces the whole number by key presses, without Return. The window therefore stays on its
    // current article until a test presses Return or a button.
    void zoek(const QString &tekst)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, tekst);
    }
    // Picks a list entry as the keyboard does: its first letter.
    void kies(const char *lijst, const QString &letter)
    {
        auto *k = veldVan<QComboBox>(lijst);
        k->setFocus();
        // A letter typed soon after another one would continue its search.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
        // One letter is enough because the entries the tests choose between differ in their first
        // letter: B or G for the group, H, L or N for the VAT code.
        QTest::keyClicks(k, letter);
    }
    // Fills what saving needs on a new article.
    void vulIn(const QString &omschrijving = QStringLiteral("KRENTENBOL"))
    {
        // The number is left out on purpose: NieuwBitBtn has proposed one already, or the user
        // typed it before answering yes. The account 8010 differs from the 8000 that artikel()
        // writes, so a stored value can be told from a prepared one.
        typ("ArtikelOmschrijvingDBEdit", omschrijving);
        kies("ArtikelgroepenkodeDBComboBox", QStringLiteral("B"));
        kies("ArtikelBTWDBComboBox", QStringLiteral("L"));
        typ("ArtikelRekeningNrOmzetDBEdit", QStringLiteral("8010"));
    }
    // The company's VAT rates, as the company constants window stores them.
    static void zetBTW(double hoog, double laag)
    {
        // The callers set the rates before they open the window, so that it starts with them.
        db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
        // The table is shared, so it is closed again afterwards only if this helper was the one
        // that opened it.
        const bool open = t.active();
        if (!open)
            t.open();
        // ASSERT_TRUE needs a void function and only leaves this helper; the calling test itself
        // goes on with the old rates and fails on its percentages.
        ASSERT_TRUE(t.findKey({Bedrijf}));
        t.edit();
        t.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(hoog);
        t.fieldByName(QStringLiteral("BTWLaag")).setAsFloat(laag);
        t.post();
        if (!open)
            t.close();
    }
    // A VAT code and both prices typed as the user does; the gross profit shown.
    QString winstBij(const char *btw, const char *verkoopprijs, const char *kostprijs)
    {
        // The VAT code goes first and the selling price last. After the last key the focus is
        // still in the selling price, so the percentage read below must have followed the typing
        // without the field being left.
        kies("ArtikelBTWDBComboBox", QString::fromLatin1(btw));
        auto *verkoop = veldVan<QLineEdit>("ArtikelVerkoopprijsDBEdit");
        auto *kost = veldVan<QLineEdit>("ArtikelKostprijsDBEdit");
        kost->setFocus();
        kost->selectAll();
        // Typing an empty string sends no keys and would leave the selected old price standing, so
        // the field is emptied with Backspace first. That makes the cases with an empty price
        // work.
        QTest::keyClick(kost, Qt::Key_Backspace);
        QTest::keyClicks(kost, QString::fromLatin1(kostprijs));
        verkoop->setFocus();
        verkoop->selectAll();
        QTest::keyClick(verkoop, Qt::Key_Backspace);
        QTest::keyClicks(verkoop, QString::fromLatin1(verkoopprijs));
        return veldVan<TAlignEdit>("BrutoWinstPercAlignEdit")->text();
    }
    // Reads one field of the article with this number. The tests rely on a null value when there
    // is no such article, and so check "Kode" with isNull() to prove that it is absent.
    QVariant waarde(int kode, const char *veld)
    {
        return HoofdDataModule->ArtikelTabel->lookup(QStringLiteral("Kode"), kode, QString::fromLatin1(veld));
    }
    // The article the shared table stands on. The window moves this same table, so this tells
    // whether an action really moved or only changed the text in the search field.
    int huidigeKode() const { return HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asInteger(); }
};

TEST_F(Artikelen, NieuwProposesTheLowestFreeNumber)
{
    // An empty table gives 1, a gap is filled (1, 2, 4 gives 3), a missing start counts as a gap
    // (2, 3 gives 1), and without a gap the number after the last is taken (1, 2, 3 gives 4).
    const struct {
        QList<int> codes;
        const char *voorstel;
    } gevallen[] = {{{}, "1"}, {{1, 2, 4}, "3"}, {{2, 3}, "1"}, {{1, 2, 3}, "4"}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(::testing::PrintToString(g.codes));
        db::Table &art = *HoofdDataModule->ArtikelTabel;
        art.open();
        // The cases share one database, so the articles of the previous case have to go first, or
        // they would take up numbers in the next one.
        while (!art.isEmpty())
            art.deleteRecord();
        art.close();
        for (int k : g.codes)
            artikel(k, "BOL");
        openEnFocus();
        druk("NieuwBitBtn");
        EXPECT_TRUE(inMode(form));
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.voorstel));
        // A proposed number may still be replaced, so the field stays open here. It is closed once
        // the user has chosen the number himself, as after "&Wijzigen".
        EXPECT_TRUE(form->ZoekEdit->isEnabled());
        EXPECT_TRUE(veldVan("ArtikelOmschrijvingDBEdit")->hasFocus());
        // Escape gives up the new article. This has to come before closing, because the window
        // refuses to close while it is in a mode.
        QTest::keyClick(veldVan("ArtikelOmschrijvingDBEdit"), Qt::Key_Escape);
        EXPECT_TRUE(browsing(form));
        druk("AfsluitenBitBtn");
        settle();
        // The next round opens a new window, so this one must really be gone.
        EXPECT_FALSE(form);
    }
}

TEST_F(Artikelen, ANewArticleIsStoredWithTypeNAndNoDryMatter)
{
    // With number 1 taken the new article gets number 2, the number looked up below.
    artikel(1, "BOL");
    openEnFocus();
    druk("NieuwBitBtn");
    vulIn();
    druk("OpslaanBitBtn");
    // texts() holds the messages shown so far; when it is not empty the failure prints them, which
    // tells which check stopped the save.
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(waarde(2, "Omschrijving").toString(), QStringLiteral("KRENTENBOL"));
    EXPECT_EQ(waarde(2, "Artikelgroepkode").toString(), QStringLiteral("BR"));
    EXPECT_EQ(waarde(2, "BTW").toString(), QStringLiteral("L"));
    EXPECT_EQ(waarde(2, "RekeningNrOmzet").toInt(), 8010);
    EXPECT_EQ(waarde(2, "Type").toString(), QStringLiteral("N"));
    EXPECT_EQ(waarde(2, "Drogestof").toInt(), 0);
    // toInt() gives 0 for a null value too, so the line above does not show by itself that a 0 was
    // stored.
    EXPECT_FALSE(waarde(2, "Drogestof").isNull());
}

TEST_F(Artikelen, AChangedArticleKeepsItsDryMatter)
{
    // Without the production setting the window has no field for the dry matter. The 250 must
    // survive a save all the same, and not be set to 0 as on a new article.
    artikel(7, "BOL", "N", 250);
    openEnFocus();
    zoek(QStringLiteral("7"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_TRUE(veldVan("ArtikelOmschrijvingDBEdit")->hasFocus());
    // The caret goes behind the existing text, so that the keys extend BOL to BOLLETJE and do not
    // replace it.
    QTest::keyClick(veldVan("ArtikelOmschrijvingDBEdit"), Qt::Key_End);
    QTest::keyClicks(veldVan("ArtikelOmschrijvingDBEdit"), QStringLiteral("LETJE"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(waarde(7, "Omschrijving").toString(), QStringLiteral("BOLLETJE"));
    EXPECT_EQ(waarde(7, "Drogestof").toInt(), 250);
}

TEST_F(Artikelen, TypingANumberDoesNotMoveAndALetterEmptiesTheField)
{
    artikel(1, "BOL");
    artikel(2, "BROOD");
    openEnFocus();
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    zoek(QStringLiteral("2"));
    // The 2 exists, yet typing it leaves the table on article 1; only an action such as
    // "&Wijzigen" uses the typed number.
    EXPECT_EQ(huidigeKode(), 1);
    // The letter does not just fail to go in: it also wipes the 12 that was already there.
    zoek(QStringLiteral("12"));
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("a"));
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty());
    // "&Wijzigen" on the empty field does nothing.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    druk("WijzigenBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(texts().isEmpty());
    // Leaving puts the current number back.
    zoek(QStringLiteral("2"));
    // Only the focus moves to the button. It is not clicked, so no search starts and the 1 can
    // only come from leaving the field.
    veldVan<QPushButton>("ZoekenBitBtn")->setFocus();
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    // A click on the navigator moves and gives the search field the focus.
    auto *navigator = veldVan<controls::DBNavigator>("ArtikelDBNavigator");
    QTest::mouseClick(navigator->button(controls::DBNavigator::Next), Qt::LeftButton);
    EXPECT_EQ(huidigeKode(), 2);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Artikelen, WijzigenOnAnUnknownNumberAsksBeforeAdding)
{
    artikel(1, "BOL");
    const QString vraag = QStringLiteral("Dit artikel komt nog niet voor in de artikeltabel.\r\rWilt u deze nu toevoegen?");
    openEnFocus();
    // The answer is put ready before the click, because the question is asked and answered while
    // the click is still being handled.
    testenv::script().answer(dlg::mrNo);
    zoek(QStringLiteral("500"));
    druk("WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{vraag});
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(huidigeKode(), 1);

    // Empties the list of messages, so that the comparison below sees only the second question and
    // not the one answered with no.
    testenv::script().clear();
    testenv::script().answer(dlg::mrYes);
    zoek(QStringLiteral("500"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{vraag});
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("500"));
    // The number was typed before the question and is settled now, unlike the proposal that
    // NieuwBitBtn makes.
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_TRUE(veldVan("ArtikelOmschrijvingDBEdit")->hasFocus());
    vulIn();
    druk("OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->isEnabled());
    EXPECT_EQ(waarde(500, "Omschrijving").toString(), QStringLiteral("KRENTENBOL"));
    // The lowest free number was 2. That it is still free shows that the typed 500 was used and no
    // proposal took its place.
    EXPECT_TRUE(waarde(2, "Kode").isNull());
    EXPECT_EQ(waarde(1, "Omschrijving").toString(), QStringLiteral("BOL")) << "the article shown is not touched";
}

TEST_F(Artikelen, SortingsAreNeitherChangedNorDeletedHere)
{
    // The only article is a sorting, so the window stands on it from the start and the delete
    // button further on needs no search.
    artikel(3, "KRENTENMIX", "S");
    openEnFocus();
    zoek(QStringLiteral("3"));
    druk("WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Dit artikel is van het type sortering, en kan hier dus niet worden gewijzigd!")});
    EXPECT_TRUE(browsing(form));

    testenv::script().clear();
    druk("VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Dit artikel is van het type sortering, en kan hier dus niet worden verwijderd!")});
    // The refusal comes instead of the question whether to delete, and the row is still there.
    EXPECT_EQ(waarde(3, "Kode").toInt(), 3);
}

TEST_F(Artikelen, VerwijderenAsksAndDeletesTheCurrentArticle)
{
    artikel(1, "BOL");
    artikel(2, "BROOD");
    openEnFocus();
    QTest::keyClick(form->ZoekEdit, Qt::Key_Up); // the next article
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    zoek(QStringLiteral("1")); // typed, not moved to: the current one goes
    // Put ready before the click, since the question comes up during it.
    testenv::script().answer(dlg::mrYes);
    druk("VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt u het artikel verwijderen ?")});
    // Article 2 was the current one and is gone, although the search field showed a 1 when the
    // button was pressed.
    EXPECT_TRUE(waarde(2, "Kode").isNull());
    EXPECT_EQ(waarde(1, "Kode").toInt(), 1);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    // The number is left selected, so that the next number typed replaces it.
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("1"));
}

TEST_F(Artikelen, SavingChecksInOrderWithMessageAndFocus)
{
    artikel(1, "BOL");
    // The flags tell which fields are filled in. The last three rows leave every later field empty
    // as well, so a single message proves the order: the second row lacks group, VAT code and
    // account, yet only the group is reported. The first row lacks only the number.
    const struct {
        bool kode, groep, btw, omzet;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {false, true, true, true, "U moet een kode invullen!", "ZoekEdit"},
        {true, false, false, false, "U moet een subgroep invullen!", "ArtikelgroepenkodeDBComboBox"},
        {true, true, false, false, "U moet in dit veld een keuze maken!", "ArtikelBTWDBComboBox"},
        {true, true, true, false, "Omzetrekening invullen a.u.b.!", "ArtikelRekeningNrOmzetDBEdit"},
    };
    openEnFocus();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.melding);
        testenv::script().clear();
        druk("NieuwBitBtn");
        typ("ArtikelOmschrijvingDBEdit", QStringLiteral("MIK"));
        if (g.groep)
            kies("ArtikelgroepenkodeDBComboBox", QStringLiteral("G"));
        if (g.btw)
            kies("ArtikelBTWDBComboBox", QStringLiteral("H"));
        if (g.omzet)
            typ("ArtikelRekeningNrOmzetDBEdit", QStringLiteral("8000"));
        if (!g.kode) {
            // NieuwBitBtn has filled in a number, so the check on an empty one is reached only
            // after it has been wiped.
            form->ZoekEdit->setFocus();
            form->ZoekEdit->selectAll();
            QTest::keyClick(form->ZoekEdit, Qt::Key_Backspace);
        }
        druk("OpslaanBitBtn");
        // The list must hold exactly this one text: saving stops at the first check that fails.
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(g.melding)});
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(g.focus));
        // What was typed is still there.
        EXPECT_EQ(veldVan<QLineEdit>("ArtikelOmschrijvingDBEdit")->text(), QStringLiteral("MIK"));
        // Escape goes to whichever control the check gave the focus, so this also shows that the
        // mode can be left from each of them. The next round needs the window out of the mode to
        // start a new article.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(browsing(form));
    }
    // Only the article prepared at the start is there; none of the four refused saves left a row
    // behind.
    EXPECT_EQ(HoofdDataModule->ArtikelTabel->recordCount(), 1);
}

TEST_F(Artikelen, ASubGroupDeletedMeanwhileIsRefused)
{
    openEnFocus();
    druk("NieuwBitBtn");
    vulIn();
    // Another window deletes the group the list still shows.
    {
        // A second table object on the same database does the deleting, so the window's own table
        // takes no part in it. The save can only notice by looking the group up again; the choice
        // in the list is not enough.
        db::Table groepen(HoofdDataModule->ZarnDatabase, QStringLiteral("artgpn"));
        groepen.open();
        ASSERT_TRUE(groepen.findKey({QStringLiteral("BR")}));
        groepen.deleteRecord();
    }
    druk("OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("De door u opgegeven subgroep bestaat niet!")});
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_TRUE(veldVan("ArtikelgroepenkodeDBComboBox")->hasFocus());
}

TEST_F(Artikelen, GrossProfitFollowsPricesAndVatCode)
{
    const QColor groen(192, 220, 192);
    // The percentage is the margin on the selling price without VAT. At 19 % a price of 11,90 is
    // 10,00 net, and with a cost of 5,00 that gives 50,00. Code N takes no VAT off: (10 - 12) / 10
    // is -20,00. An empty cost counts as zero and gives 100,00; an empty or zero selling price
    // gives 0,00, as there is nothing to divide by. Only the loss is shown in red.
    const struct {
        const char *btw, *verkoop, *kost, *winst;
        bool rood;
    } gevallen[] = {
        {"H", "11,90", "5,00", "50,00", false},
        {"L", "10,60", "5,00", "50,00", false},
        {"N", "10", "12", "-20,00", true},
        {"H", "3", "", "100,00", false},
        {"H", "", "5", "0,00", false},
        {"H", "0", "", "0,00", false},
        {"N", "4", "0", "100,00", false},
        {"N", "0", "4", "0,00", false},
    };
    zetBTW(19, 6);
    openEnFocus();
    druk("NieuwBitBtn");
    auto *winst = veldVan<TAlignEdit>("BrutoWinstPercAlignEdit");
    // Before any price is typed the field already shows a formatted zero, not an empty text.
    EXPECT_EQ(winst->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(winst->isReadOnly());
    // The user cannot type in it and the Tab key passes it by: it only shows a result.
    EXPECT_EQ(winst->focusPolicy(), Qt::NoFocus);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.btw) + " " + g.verkoop + " " + g.kost);
        EXPECT_EQ(winstBij(g.btw, g.verkoop, g.kost), QString::fromLatin1(g.winst));
        EXPECT_EQ(winst->currentColor(), g.rood ? QColor(Qt::red) : groen);
        EXPECT_EQ(winst->palette().color(QPalette::Text), g.rood ? QColor(Qt::white) : QColor(Qt::black));
    }
    // A point typed in a price becomes a comma; a letter is refused.
    auto *verkoop = veldVan<QLineEdit>("ArtikelVerkoopprijsDBEdit");
    // The last case left a 0 in the price, which the typed text has to replace.
    verkoop->selectAll();
    QTest::keyClicks(verkoop, QStringLiteral("1a.5"));
    EXPECT_EQ(verkoop->text(), QStringLiteral("1,5"));
}

TEST_F(Artikelen, GrossProfitTakesTheCompanysVatRates)
{
    const struct {
        const char *btw, *verkoop, *kost, *winst;
    } gevallen[] = {
        // 12,10 is 10,00 at 21 %, 10,90 is 10,00 at 9 %.
        {"H", "12,10", "5,00", "50,00"},
        {"L", "10,90", "5,00", "50,00"},
        {"L", "10,90", "7,50", "25,00"},
        {"N", "10", "5", "50,00"},
    };
    // These rates differ from the 19 and 6 of the previous test, so rates fixed in the code would
    // show: at 19 % the first case would come to 50,83 and not 50,00.
    zetBTW(21, 9);
    artikel(1, "BOL");
    openEnFocus();
    zoek(QStringLiteral("1"));
    // Here an existing article is being changed, where the previous test worked on a new one.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    for (const auto &g : gevallen)
        EXPECT_EQ(winstBij(g.btw, g.verkoop, g.kost), QString::fromLatin1(g.winst))
            << g.btw << " " << g.verkoop << " " << g.kost;
}

TEST_F(Artikelen, TheFixedListsShowTheStoredValuesFromTheFirstArticleOn)
{
    // The two articles differ in both unit and VAT code, so a list that did not follow the move to
    // another article would show the wrong entry.
    for (const auto &[kode, eenheid, btw] : {std::tuple{1, "gewicht", "L"}, {2, "stuks", "N"}})
        voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", kode},
                                                 {"Omschrijving", "BOL"},
                                                 {"Artikelgroepkode", "BR"},
                                                 {"Eenheid", eenheid},
                                                 {"BTW", btw},
                                                 {"Verkoopprijs", 10.60},
                                                 {"Kostprijs", 5.0},
                                                 {"RekeningNrOmzet", 8000},
                                                 {"Type", "N"}});
    openEnFocus();
    auto *eenheid = veldVan<QComboBox>("ArtikelEenheidDBComboBox");
    auto *btw = veldVan<QComboBox>("ArtikelBTWDBComboBox");
    auto *winst = veldVan<TAlignEdit>("BrutoWinstPercAlignEdit");
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(eenheid->currentText(), QStringLiteral("gewicht"));
    EXPECT_EQ(btw->currentText(), QStringLiteral("L"));
    // No rates are set in this test, so the text is not compared with a fixed number but with the
    // one shown after going to article 2 and back.
    const QString winstBijOpenen = winst->text();
    QTest::keyClick(form->ZoekEdit, Qt::Key_Up);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(eenheid->currentText(), QStringLiteral("stuks"));
    EXPECT_EQ(btw->currentText(), QStringLiteral("N"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Down);
    EXPECT_EQ(eenheid->currentText(), QStringLiteral("gewicht"));
    EXPECT_EQ(btw->currentText(), QStringLiteral("L"));
    EXPECT_EQ(winst->text(), winstBijOpenen) << "the gross profit at opening is that of the stored VAT code";
    // Changing it starts from the stored values as well.
    druk("WijzigenBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    // Saved without touching anything. If a list had started empty or on another entry, this save
    // would overwrite the stored unit or VAT code with it.
    druk("OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(waarde(1, "BTW").toString(), QStringLiteral("L"));
    EXPECT_EQ(waarde(1, "Eenheid").toString(), QStringLiteral("gewicht"));
}

TEST_F(Artikelen, SpinButtonsStepFiveCentsAndStopOnlyAtZero)
{
    // A step is 0,05. An empty field counts as zero. Going down from exactly zero does nothing, so
    // "0" even keeps its notation, but 0,03 goes on to -0,02: the stop is at zero itself and not
    // below it. An empty field going down does get written, as 0,00.
    const struct {
        const char *voor;
        const char *knop;
        const char *na;
    } gevallen[] = {
        {"", "Omhoog", "0,05"}, {"", "Omlaag", "0,00"}, {"0", "Omlaag", "0"},
        {"0,03", "Omlaag", "-0,02"}, {"0,03", "Omhoog", "0,08"}, {"1,5", "Omhoog", "1,55"},
    };
    openEnFocus();
    druk("NieuwBitBtn");
    for (const char *spin : {"KostPrijsSpinButton", "VerkoopPrijsSpinButton"}) {
        // Both spin buttons go through the same cases; the name tells which price field belongs to
        // the one at hand.
        const bool kost = QByteArray(spin).startsWith("Kost");
        auto *edit = veldVan<QLineEdit>(kost ? "ArtikelKostprijsDBEdit" : "ArtikelVerkoopprijsDBEdit");
        for (const auto &g : gevallen) {
            SCOPED_TRACE(std::string(spin) + " " + g.voor + " " + g.knop);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QString::fromLatin1(g.voor));
            auto *knop = veldVan<QWidget>(spin)->findChild<QToolButton *>(QString::fromLatin1(g.knop));
            // A null button would be used on the next line, so the test has to stop here.
            ASSERT_TRUE(knop);
            QTest::mouseClick(knop, Qt::LeftButton);
            EXPECT_EQ(edit->text(), QString::fromLatin1(g.na));
            // The untouched "0" is left out because the value is formatted with two decimals below
            // and would read "0,00".
            if (QByteArray(g.na) != "0") {
                // The click must have put the value in the record as well, not only in the text;
                // the focus has not left the price field by then.
                const double v = HoofdDataModule->ArtikelTabel->fieldByName(kost ? "Kostprijs" : "Verkoopprijs").asFloat();
                EXPECT_EQ(QString::number(v, 'f', 2).replace('.', ','), QString::fromLatin1(g.na));
            }
        }
    }
}

TEST_F(Artikelen, ADuplicateNumberAndAnotherFailureAreToldApart)
{
    artikel(1, "BOL");
    // A writer that waits for another gives up soon.
    HoofdDataModule->ZarnSession->setBusyTimeoutMs(200);
    // The window and the second user below work in the same folder, so that their writes meet in
    // one database.
    HoofdDataModule->ZetZarnDatabaseMap(BedrijfsMap());
    openEnFocus();
    druk("NieuwBitBtn");
    // The number is proposed while 2 is still free. The clash arises only afterwards, so the save
    // itself has to find it.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    vulIn();
    // Another user adds number 2 meanwhile.
    Peer ander;
    ASSERT_TRUE(ander.started());
    // Each request waits for its "ok", so the row of the other user is there before the window
    // saves.
    ASSERT_EQ(ander.ask(QStringLiteral("db ") + BedrijfsMap()), QStringLiteral("ok"));
    ASSERT_EQ(ander.ask(QStringLiteral("insert art 2 Omschrijving MIK")), QStringLiteral("ok"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Het opgegeven nummer bestaat al.")));
    // The failed save keeps the mode and the typed text, so that the user only has to choose
    // another number, as happens next.
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(veldVan<QLineEdit>("ArtikelOmschrijvingDBEdit")->text(), QStringLiteral("KRENTENBOL"));

    // Another number, while the other user keeps the database busy writing.
    testenv::script().clear();
    form->ZoekEdit->setFocus();
    form->ZoekEdit->selectAll();
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("3"));
    // The write stays open until the "commit" further on. Number 3 is free, so this save cannot
    // fail on a duplicate and must report the busy database.
    ASSERT_EQ(ander.ask(QStringLiteral("batchappend art 900 1 hold")), QStringLiteral("ok"));
    druk("OpslaanBitBtn");
    // Must stop the test when there is no message, since first() may not be called on an empty
    // list.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(FoutGemeld(texts().first()));
    EXPECT_EQ(texts().first(), QStringLiteral("De database is bezet. Probeer het later nog eens."));
    EXPECT_TRUE(form->InvoegModus);
    ASSERT_EQ(ander.ask(QStringLiteral("commit")), QStringLiteral("ok"));
    testenv::script().clear();
    // The same article is saved once more without typing anything again, which works only if the
    // failed save left everything in place.
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_EQ(waarde(3, "Omschrijving").toString(), QStringLiteral("KRENTENBOL"));
}

TEST_F(Artikelen, AnArticleAnotherPcHoldsIsNotChanged)
{
    artikel(5, "BOL");
    // Takes part as a second user with a name of its own, because the refusal has to say who holds
    // the article.
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    ASSERT_TRUE(ander.hold(QStringLiteral("art"), 5));
    openEnFocus();
    zoek(QStringLiteral("5"));
    druk("WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
    EXPECT_TRUE(browsing(form));
    ASSERT_TRUE(ander.release(QStringLiteral("art")));
    testenv::script().clear();
    // The number need not be typed again: 5 is the only article, so it is also the current one.
    druk("WijzigenBitBtn");
    EXPECT_TRUE(form->WijzigModus);
}

TEST_F(Artikelen, ClosingInAModeIsRefusedInLowerCase)
{
    openEnFocus();
    druk("NieuwBitBtn");
    form->close();
    settle();
    // A window that did close would make `form` test false, and the lines below use it.
    ASSERT_TRUE(form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het record niet opgeslagen")});
    EXPECT_TRUE(form->InvoegModus);
}

TEST_F(Artikelen, SearchingAnEmptyTableSaysSo)
{
    openEnFocus();
    druk("ZoekenBitBtn");
    druk("ZoekenOpTekstBitBtn");
    // The extra parentheses are needed: the preprocessor would otherwise take the comma between
    // the two texts for one between macro arguments. There are two texts because each of the
    // buttons gives its own message.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd"),
                                    QStringLiteral("Er zijn geen gegevens ingevoerd")}));
}

TEST_F(Artikelen, ZoekenShowsTheChosenArticle)
{
    artikel(1, "BOL");
    artikel(2, "BROOD");
    artikel(3, "CAKE");
    openEnFocus();
    // The function is put ready first, since the search window is modal and the key press returns
    // only after it has closed.
    testenv::script().onModal([](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("ArtikelOmschrijvingEdit"));
        // Typed in lower case, while the article is stored as CAKE: the search must not depend on
        // case.
        QTest::keyClicks(edit, QStringLiteral("ca"));
        QTest::keyClick(edit, Qt::Key_Return);
        return dlg::mrOk;
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_EQ(huidigeKode(), 3);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("3"));
    ASSERT_EQ(testenv::script().shown().size(), 1);
    EXPECT_EQ(testenv::script().shown().first().objectName, QStringLiteral("ZoekenArtikelForm"));

    testenv::script().onModal([](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("OmschrijvingZoekveldEdit"));
        // These letters stand in the middle of BROOD and in neither of the other descriptions, so
        // this search has to look inside the text and not only at its start.
        QTest::keyClicks(edit, QStringLiteral("roo"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("SelecterenBitBtn")), Qt::LeftButton);
        return dlg::mrOk;
    });
    druk("ZoekenOpTekstBitBtn");
    EXPECT_EQ(huidigeKode(), 2);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
}

TEST_F(Artikelen, TheMenuCommandOpensTheWindow)
{
    // The window is created here by its class name through the registration, and not with open(),
    // so `form` plays no part in this test.
    hfd::registerForm<TOnderhoudArtikelenForm>();
    EXPECT_TRUE(hfd::hasWindow(QStringLiteral("TOnderhoudArtikelenForm")));
    QWidget *w = hfd::createWindow(QStringLiteral("TOnderhoudArtikelenForm"));
    // Taken back before the first check that can end the test, so that the registration does not
    // stay behind for later tests.
    hfd::unregisterWindow(QStringLiteral("TOnderhoudArtikelenForm"));
    ASSERT_TRUE(w);
    EXPECT_EQ(TOnderhoudArtikelenForm::Huidig(), w);
    EXPECT_EQ(w->objectName(), QStringLiteral("OnderhoudArtikelenForm"));
    w->show();
    settle();
    EXPECT_LE(w->width(), 800);
    EXPECT_LE(w->height(), 600);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Onderhoud artikelen"));
    w->close();
    settle();
}

TEST_F(Artikelen, ClosingLeavesTheSharedTableAsItFoundIt)
{
    // The helper gets the group table with one function that opens the window and one that closes
    // it, so that it can compare the table before and after.
    onderhoudkit::closingLeavesSharedTable(*HoofdDataModule->ArtikelGroepenTabel, [this] { openEnFocus(); }, [this] {
        druk("AfsluitenBitBtn");
        settle();
        EXPECT_FALSE(form);
    });
}

TEST_F(Artikelen, ATextItsFieldCannotHoldGetsTheFieldsMessageOnSaving)
{
    artikel(1, "BOL");
    openEnFocus();
    druk("NieuwBitBtn");
    vulIn();
    auto *omzet = veldVan<QLineEdit>("ArtikelRekeningNrOmzetDBEdit");
    omzet->selectAll();
    // A minus sign is a key the number field takes, so "80-10" goes in as typed and turns out to
    // be no number only on saving.
    QTest::keyClicks(omzet, QStringLiteral("80-10"));
    testenv::script().clear();
    druk("OpslaanBitBtn");
    // Not the engine's English text.
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Ongeldige waarde voor dit veld.")));
    EXPECT_TRUE(form->InvoegModus);
    // The field at fault gets the focus and keeps its text, so that the user can correct it on the
    // spot.
    EXPECT_EQ(QApplication::focusWidget(), omzet);
    EXPECT_EQ(omzet->text(), QStringLiteral("80-10"));
    EXPECT_EQ(HoofdDataModule->ArtikelTabel->recordCount(), 1);
}

// --- The tab "Productie" (Zarn.ini, "Menu", "AlleOpdrachten") -----------------

struct ProductieVeld {
    // Object name of the control, by which the tests find it.
    const char *naam;
    // Field of the article table that the control must be bound to.
    const char *veld;
    // Text that a label on the same tab must have, exactly as written.
    const char *label;
};

// The same list serves both sides: without the setting none of these controls may exist, with it
// all of them must be on the tab. A control added to the tab belongs here too.
const ProductieVeld kProductieVelden[] = {
    {"ArtikelDrogestofDBEdit", "Drogestof", "Droge stof"},
    {"ArtikelGistverliesDBEdit", "Gistverlies", "Gistverlies"},
    {"ArtikelAfweegspelingDBEdit", "Afweegspeling", "Afweegspeling"},
    {"ArtikelBevatKodeDBEdit", "BevatKode", "Bevat artikel"},
    {"ArtikelBevatAantalDBEdit", "BevatAantal", "Aantal"},
    {"ArtikelEtiketDBMemo", "Etiket", "Etikettekst"},
};

TEST_F(Artikelen, WithoutTheSettingTheWindowHasNoProductionTab)
{
    artikel(1, "BOL");
    // Opens and closes a window of its own on each call, so that every value of the setting is
    // seen by a newly built window.
    const auto zonderTab = [this] {
        openEnFocus();
        EXPECT_EQ(form->findChild<QTabWidget *>(), nullptr);
        EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("ProductieTabSheet")), nullptr);
        for (const ProductieVeld &v : kProductieVelden)
            EXPECT_EQ(form->findChild<QWidget *>(QString::fromLatin1(v.naam)), nullptr) << v.naam;
        // The general fields stand in the data panel, as they always did.
        QWidget *groep = veldVan("AlgemeenGroupBox");
        ASSERT_TRUE(groep);
        EXPECT_EQ(groep->parentWidget(), veldVan("ArtikelGegevensPanel"));
        druk("AfsluitenBitBtn");
        settle();
        EXPECT_FALSE(form);
    };
    {
        SCOPED_TRACE("no Zarn.ini");
        zonderTab();
    }
    // None of these values may switch the tab on, not even "Ja": a word that merely begins like a
    // yes does not count.
    for (const char *waarde : {"N", "", "Ja"}) {
        SCOPED_TRACE(waarde);
        // A named object, so that it lives until the end of the round; a temporary would be gone
        // before zonderTab() opens the window.
        const AlleOpdrachten instelling(waarde);
        zonderTab();
    }
}

TEST_F(Artikelen, WithTheSettingTheProductionTabHoldsTheProductionFields)
{
    artikel(1, "BOL");
    // Made before the window opens, as the tab is there or not from the moment the window is
    // built.
    const AlleOpdrachten instelling;
    openEnFocus();
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Al&gemeen"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&Productie"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    QWidget *blad = veldVan("ProductieTabSheet");
    for (const ProductieVeld &v : kProductieVelden) {
        SCOPED_TRACE(v.naam);
        QWidget *w = veldVan(v.naam);
        ASSERT_TRUE(w);
        EXPECT_TRUE(blad->isAncestorOf(w));
        // The edits and the memo are different classes, each with its own dataField(), so both are
        // tried; anything else is a failure, since it would not be bound to the table.
        if (auto *e = qobject_cast<controls::DBEdit *>(w))
            EXPECT_EQ(e->dataField(), QString::fromLatin1(v.veld));
        else if (auto *m = qobject_cast<controls::DBMemo *>(w))
            EXPECT_EQ(m->dataField(), QString::fromLatin1(v.veld));
        else
            ADD_FAILURE() << "not a data-aware edit";
        // Looks for the text among all labels on the tab; where the label stands relative to its
        // field is not checked.
        bool label = false;
        for (QLabel *l : blad->findChildren<QLabel *>())
            label = label || l->text() == QString::fromLatin1(v.label);
        EXPECT_TRUE(label);
        EXPECT_FALSE(w->isEnabled()) << "only in a mode";
    }
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
    // The extra tab must not make the window need more space than windowsize::kRoom allows.
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
    druk("NieuwBitBtn");
    // The counterpart of the check above: disabled while browsing, enabled once a new article is
    // started.
    for (const ProductieVeld &v : kProductieVelden)
        EXPECT_TRUE(veldVan(v.naam)->isEnabled()) << v.naam;
    // Alt+P goes to the tab, Alt+G back.
    QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyClick(form, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(Artikelen, TheProductionFieldsAreSavedWithTheArticle)
{
    // Gives the new article number 2, and is also the article that BevatKode points to below.
    artikel(1, "BOL");
    const AlleOpdrachten instelling;
    openEnFocus();
    druk("NieuwBitBtn");
    vulIn();
    // The general fields were filled in on the first tab; one save has to store what was typed on
    // both.
    QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
    typ("ArtikelDrogestofDBEdit", QStringLiteral("40"));
    typ("ArtikelGistverliesDBEdit", QStringLiteral("2"));
    typ("ArtikelAfweegspelingDBEdit", QStringLiteral("1.5"));
    // The point typed from the keyboard shows as a comma, and the value is read back as 1.5
    // further on.
    EXPECT_EQ(veldVan<QLineEdit>("ArtikelAfweegspelingDBEdit")->text(), QStringLiteral("1,5"));
    typ("ArtikelBevatKodeDBEdit", QStringLiteral("1"));
    typ("ArtikelBevatAantalDBEdit", QStringLiteral("6"));
    typ("ArtikelEtiketDBMemo", QStringLiteral("Krentenbol met rozijnen"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(waarde(2, "Omschrijving").toString(), QStringLiteral("KRENTENBOL"));
    EXPECT_EQ(waarde(2, "Drogestof").toInt(), 40);
    EXPECT_DOUBLE_EQ(waarde(2, "Gistverlies").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(waarde(2, "Afweegspeling").toDouble(), 1.5);
    EXPECT_EQ(waarde(2, "BevatKode").toInt(), 1);
    EXPECT_DOUBLE_EQ(waarde(2, "BevatAantal").toDouble(), 6.0);
    EXPECT_EQ(waarde(2, "Etiket").toString(), QStringLiteral("Krentenbol met rozijnen"));
    EXPECT_EQ(waarde(2, "Type").toString(), QStringLiteral("N"));

    // Nothing typed on the tab: no dry matter, the losses left empty.
    testenv::script().clear();
    druk("NieuwBitBtn");
    vulIn(QStringLiteral("MIK"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_EQ(waarde(3, "Drogestof").toInt(), 0);
    EXPECT_FALSE(waarde(3, "Drogestof").isNull());
    // "Not filled in" is kept apart from a loss of zero: these fields stay null, while the dry
    // matter gets a real 0.
    EXPECT_TRUE(waarde(3, "Gistverlies").isNull());
    EXPECT_TRUE(waarde(3, "Afweegspeling").isNull());
}

TEST_F(Artikelen, AChangedArticleShowsAndKeepsItsProductionFields)
{
    // Afweegspeling is left out on purpose, to see that it shows as an empty text and is still
    // null after the save.
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 7},
                                             {"Omschrijving", "BOL"},
                                             {"Artikelgroepkode", "BR"},
                                             {"BTW", "L"},
                                             {"RekeningNrOmzet", 8000},
                                             {"Type", "N"},
                                             {"Drogestof", 250},
                                             {"Gistverlies", 3.0},
                                             {"Etiket", "Bol"}});
    const AlleOpdrachten instelling;
    openEnFocus();
    zoek(QStringLiteral("7"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
    auto *drogestof = veldVan<QLineEdit>("ArtikelDrogestofDBEdit");
    EXPECT_EQ(drogestof->text(), QStringLiteral("250"));
    // Stored as 3.0 but shown without decimals.
    EXPECT_EQ(veldVan<QLineEdit>("ArtikelGistverliesDBEdit")->text(), QStringLiteral("3"));
    EXPECT_EQ(veldVan<QLineEdit>("ArtikelAfweegspelingDBEdit")->text(), QString());
    EXPECT_EQ(veldVan<QPlainTextEdit>("ArtikelEtiketDBMemo")->toPlainText(), QStringLiteral("Bol"));
    drogestof->setFocus();
    drogestof->selectAll();
    QTest::keyClicks(drogestof, QStringLiteral("300"));
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(waarde(7, "Drogestof").toInt(), 300);
    // Only the dry matter was changed; the fields that were merely shown must come back from the
    // save as they were.
    EXPECT_DOUBLE_EQ(waarde(7, "Gistverlies").toDouble(), 3.0);
    EXPECT_TRUE(waarde(7, "Afweegspeling").isNull());
}

TEST_F(Artikelen, TheProductionFieldsTakeWhatTheirTypeTakes)
{
    artikel(1, "BOL");
    const AlleOpdrachten instelling;
    openEnFocus();
    druk("NieuwBitBtn");
    vulIn();
    // Keys their type does not take do not go in.
    typ("ArtikelDrogestofDBEdit", QStringLiteral("4x0,5"));
    // This field takes whole numbers only: both the x and the comma are dropped and 4, 0 and 5
    // remain.
    EXPECT_EQ(veldVan<QLineEdit>("ArtikelDrogestofDBEdit")->text(), QStringLiteral("405"));
    typ("ArtikelGistverliesDBEdit", QStringLiteral("a2.5"));
    // Here decimals are allowed, so only the letter is dropped and the point becomes a comma.
    EXPECT_EQ(veldVan<QLineEdit>("ArtikelGistverliesDBEdit")->text(), QStringLiteral("2,5"));
    // A text that is no value of its field's type is refused on saving with
    // the field's message, on the field's tab; the mode and the text stay.
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(tabs);
    // Each text consists of keys its field takes, so only the save can refuse it: a sign in the
    // middle or at the end, eleven digits where a 32-bit number ends at 2147483647, two commas,
    // and a comma without digits. The last row is on the first tab, so that the switch is tested
    // in both directions.
    const struct {
        const char *naam;
        const char *tekst;
        int tab;
    } gevallen[] = {
        {"ArtikelDrogestofDBEdit", "4-0", 1},
        {"ArtikelDrogestofDBEdit", "99999999999", 1},
        {"ArtikelBevatKodeDBEdit", "1+", 1},
        {"ArtikelAfweegspelingDBEdit", "1,2,3", 1},
        {"ArtikelBevatAantalDBEdit", ",", 1},
        {"ArtikelRekeningNrOmzetDBEdit", "80-10", 0},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.tekst);
        auto *e = veldVan<QLineEdit>(g.naam);
        // Kept so that it can be put back at the end of the round; otherwise the next save would
        // stumble over this field again and not over its own.
        const QString oud = e->text();
        // Typed and saved from the other tab, as after the field's own
        // answer on leaving it.
        tabs->setCurrentIndex(1 - g.tab);
        settle();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(g.tekst));
        testenv::script().clear();
        druk("OpslaanBitBtn");
        EXPECT_TRUE(FoutGemeld(QStringLiteral("Ongeldige waarde voor dit veld."))) << texts().join(" | ").toStdString();
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_EQ(e->text(), QString::fromLatin1(g.tekst));
        EXPECT_EQ(tabs->currentIndex(), g.tab);
        EXPECT_EQ(QApplication::focusWidget(), e);
        e->selectAll();
        // The old text can be empty, as for a field not filled in before, and typing nothing would
        // leave the wrong text standing.
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, oud);
    }
    testenv::script().clear();
    druk("OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    // The values from before the refused texts are stored, so every round really put its field
    // back. The count of 2 is the prepared article plus this one.
    EXPECT_EQ(waarde(2, "Drogestof").toInt(), 405);
    EXPECT_DOUBLE_EQ(waarde(2, "Gistverlies").toDouble(), 2.5);
    EXPECT_EQ(HoofdDataModule->ArtikelTabel->recordCount(), 2);
}

} // namespace
