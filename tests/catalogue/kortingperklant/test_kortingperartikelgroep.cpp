// The single-record discounts per customer per article group, driven as a
// user would: opening from its hidden command, the discount's formatting and
// a letter typed, emptying the group code, a code typed in lower case, the
// save checks in order, the duplicate, a discount of 0 stored, the two add
// questions of "&Wijzigen", Down to the previous customer's first row, F2 in
// the customer field in every mode, a double click on the code for the group
// search, a post the engine refuses, and the search with a quote.

#include "kortingfixture.h"
#include "zoeklijstkit.h"
#include "windowsize.h"

#include "catalogue/groepen/subgroepzoeken.h"
#include "catalogue/klanten/zoekenklant.h"
#include "catalogue/kortingperklant/kortingperartikelgroep.h"
#include "catalogue/kortingperklant/kortingzoeken.h"
#include "core/vensters/venster.h"
#include "platform/db/errors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Venster = TOnderhoudKortingPerKlantPerArtikelgroepForm;

// Adds three article groups to the shared customers, and short names for the window's three
// fields: customer, group code and discount. Tests put rows straight into the table, drive the
// window by keys and clicks, and then compare both what it shows and what is stored.
class KortingPerArtikelgroep : public KortingVensterFixture<Venster> {
protected:
    void SetUp() override
    {
        KortingVensterFixture::SetUp();
        // The code "kl" is stored in lower case on purpose: the window types in capitals, so
        // finding it shows that the lookup ignores case.
        for (const auto &[kode, oms] : {std::pair{"BR", "Brood"}, {"GEB", "Gebak"}, {"kl", "Klein brood"}})
            voegToe(*HoofdDataModule->ArtikelGroepenTabel,
                    {{"Kode", QString::fromLatin1(kode)}, {"Omschrijving", QString::fromLatin1(oms)}});
    }
    // Writes straight to the table, past the checks of the window.
    static void korting(int nr, const char *groep, double pct)
    {
        voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelgroepTabel,
                {{"DebiteurNummer", nr}, {"ArtikelgroepKode", QString::fromLatin1(groep)}, {"Korting", pct}});
    }
    // Every stored discount as "klant/groep/korting".
    static QStringList opgeslagen()
    {
        // Named with its class because this function hides the base version of the same name. It
        // reads through a table object of its own, so the window's cursor does not move. Rows come
        // by customer number and then by group.
        return KortingVensterFixture::opgeslagen("debkrtag.db", "DebiteurNummer;ArtikelgroepKode",
                                                 {"DebiteurNummer", "ArtikelgroepKode", "Korting"});
    }
    QLineEdit *groep() const { return form->KodeEdit; }
    QLineEdit *pct() const { return form->KortingEdit; }
    QStringList getoond() const { return {klant()->text(), groep()->text(), pct()->text()}; }
};

TEST_F(KortingPerArtikelgroep, OpensFromItsHiddenCommandOnTheFirstRow)
{
    // Customer 12 goes in before customer 5, so showing 5 first proves that the window follows the
    // key and not the order of entry.
    korting(12, "GEB", 7.5);
    korting(5, "BR", 10);
    ASSERT_NO_FATAL_FAILURE(openDoorOpdracht("VerkoopOnderhoudKortingPerKlantPerArtikelgroepMIClick"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud prijsafspraken per klant/artikelgroep"));
    EXPECT_EQ(getoond(), (QStringList{"5", "BR", "10,00"}));
    EXPECT_EQ(form->OmschrijvingEdit->text(), QStringLiteral("Brood"));
    EXPECT_EQ(form->DebiteurNaamEdit->text(), QStringLiteral("BAKKER VIJF"));
    // Outside the add and change modes the discount is locked.
    EXPECT_FALSE(pct()->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("KortingGroupBox"))->isEnabled());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(KortingPerArtikelgroep, OnAnEmptyTableTheFieldsAreEmpty)
{
    open();
    EXPECT_EQ(getoond(), (QStringList{"", "", ""}));
}

TEST_F(KortingPerArtikelgroep, TheDiscountTakesTwoDecimalsOnLeavingAndALetterEmptiesIt)
{
    korting(5, "BR", 10);
    open();
    // Return in the customer field starts changing the row shown. The customer is then locked and
    // the discount gets the focus.
    QTest::keyClick(klant(), Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(pct()->hasFocus());
    EXPECT_FALSE(klant()->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("KortingGroupBox"))->isEnabled());
    typ(pct(), QStringLiteral("7.5"));
    // The "." turns into "," while typing, but the second decimal is added only on leaving the
    // field.
    EXPECT_EQ(pct()->text(), QStringLiteral("7,5"));
    QTest::keyClick(pct(), Qt::Key_Tab);
    EXPECT_EQ(pct()->text(), QStringLiteral("7,50"));
    pct()->setFocus();
    // Puts the caret at the end with nothing selected, so that the field empties because of the
    // letter and not because a selection was typed over.
    pct()->end(false);
    QTest::keyClicks(pct(), QStringLiteral("x"));
    EXPECT_EQ(pct()->text(), QString());
    typ(pct(), QStringLiteral("0"));
    klik(form->OpslaanBitBtn);
    EXPECT_FALSE(form->InModus());
    EXPECT_EQ(opgeslagen(), QStringList{"5/BR/0"}) << "0 is stored as typed";
    EXPECT_EQ(getoond(), (QStringList{"5", "BR", "0,00"}));
    EXPECT_TRUE(klant()->hasFocus());
    // The number is selected after saving, so the next customer typed replaces it.
    EXPECT_EQ(klant()->selectedText(), QStringLiteral("5"));
}

TEST_F(KortingPerArtikelgroep, EmptyingTheCodeClearsEverythingAndALowerCaseCodeIsFound)
{
    korting(5, "BR", 10);
    korting(5, "kl", 4);
    open();
    // Customer 5 is already shown after opening, so typing the code alone is enough to move from
    // 5/BR to 5/kl.
    typ(groep(), QStringLiteral("kl"));
    EXPECT_EQ(groep()->text(), QStringLiteral("KL")) << "typed in capitals";
    EXPECT_EQ(form->OmschrijvingEdit->text(), QStringLiteral("Klein brood"));
    EXPECT_EQ(pct()->text(), QStringLiteral("4,00"));
    groep()->selectAll();
    QTest::keyClick(groep(), Qt::Key_Delete);
    // Emptying the code clears the customer as well, which is what blocks the next code from being
    // typed.
    EXPECT_EQ(getoond(), (QStringList{"", "", ""}));
    // Without a customer the code takes spaces only.
    QTest::keyClicks(groep(), QStringLiteral("BR"));
    EXPECT_EQ(groep()->text().trimmed(), QString());
}

TEST_F(KortingPerArtikelgroep, SaveChecksInOrderWithMessageAndFocus)
{
    korting(12, "GEB", 2);
    // Each case is the entry, the message expected and the field that must get the focus; a null
    // focus is not checked. Customer 99 and group XX do not exist, and 12/GEB is already stored.
    const struct {
        const char *klant, *groep, *pct;
        QString melding;
        const char *focus;
    } gevallen[] = {
        {"5", "BR", "", QStringLiteral("U moet alle velden invullen."), nullptr},
        {"", "BR", "3", QStringLiteral("U moet alle velden invullen."), nullptr},
        {"99", "BR", "3", QStringLiteral("Er is geen geldig klantnummer ingevoerd!"), "klant"},
        {"5", "XX", "3", QStringLiteral("Er is geen geldige kode ingevoerd!"), "groep"},
        {"12", "GEB", "3", QStringLiteral("Voor deze klant en deze Artikelgroep geldt reeds een korting!"), "groep"},
    };
    open();
    for (const auto &g : gevallen) {
        klik(form->NieuwBitBtn);
        EXPECT_TRUE(klant()->hasFocus());
        typ(klant(), QString::fromLatin1(g.klant));
        // The discount can be typed once a group is known.
        typ(groep(), QStringLiteral("BR"));
        typ(pct(), QString::fromLatin1(g.pct));
        // The real group goes in last: BR served only to open up the discount field.
        typ(groep(), QString::fromLatin1(g.groep));
        // Drops what was recorded while filling in the fields, so that `texts()` holds the message
        // of the save alone.
        testenv::script().clear();
        klik(form->OpslaanBitBtn);
        EXPECT_EQ(texts(), QStringList{g.melding}) << g.klant << " " << g.groep;
        // A refused save stays in add mode with the entry still there.
        EXPECT_TRUE(form->InvoegModus);
        if (g.focus) {
            EXPECT_TRUE((QLatin1String(g.focus) == QLatin1String("klant") ? klant() : groep())->hasFocus()) << g.focus;
        }
        // Escape leaves add mode, so the next case starts again from the button for a new row.
        QTest::keyClick(pct(), Qt::Key_Escape);
        EXPECT_FALSE(form->InModus());
    }
    // The duplicate was tried with 3; the stored 2 shows that it did not overwrite the row.
    EXPECT_EQ(opgeslagen(), QStringList{"12/GEB/2"});
}

TEST_F(KortingPerArtikelgroep, WijzigenAsksToAddACustomerWithoutRowsAndAMissingGroup)
{
    korting(5, "BR", 10);
    open();
    // From an empty code, so the customer typed stays.
    groep()->setFocus();
    groep()->selectAll();
    QTest::keyClick(groep(), Qt::Key_Delete);
    typ(klant(), QStringLiteral("17"));
    EXPECT_EQ(getoond(), (QStringList{"17", "", ""}));
    // The answer is set before the click because the question comes up during the click.
    testenv::script().answer(dlg::mrYes);
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Deze klant komt nog niet voor in de korting per artikelgroep tabel.\r\rAls u voor deze "
                           "klant een korting wilt opgeven \rmoet u deze toevoegen.\r\rWilt u deze nu toevoegen?")});
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(klant()->text(), QStringLiteral("17"));
    // Only the customer is known at this point, so the focus goes to the code. For a missing
    // group, further on, the code is known too and the focus goes to the discount.
    EXPECT_TRUE(groep()->hasFocus());
    QTest::keyClicks(groep(), QStringLiteral("geb"));
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("KortingGroupBox"))->isEnabled());
    typ(pct(), QStringLiteral("3"));
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(), (QStringList{"5/BR/10", "17/GEB/3"}));

    // Customer 5 has a row for BR but none for KL, which leads to the second question: the
    // customer is known, the group is missing for it.
    typ(klant(), QStringLiteral("5"));
    typ(groep(), QStringLiteral("KL"));
    testenv::script().clear();
    testenv::script().answer(dlg::mrYes);
    // Return in the code field leads to the same question as the button. The message names the
    // group by its description, not by its code.
    QTest::keyClick(groep(), Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Voor deze klant komt korting op artikelgroep Klein brood nog niet voor in de korting per "
                           "artikelgroep tabel.\r\rAls u een korting wilt opgeven voor deze artikelgroep dan \rmoet "
                           "u deze toevoegen.\r\rWilt u deze nu toevoegen?")});
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(getoond(), (QStringList{"5", "KL", ""}));
    EXPECT_TRUE(pct()->hasFocus());
    QTest::keyClicks(pct(), QStringLiteral("1"));
    klik(form->OpslaanBitBtn);
    EXPECT_FALSE(form->InModus());
    EXPECT_EQ(opgeslagen(), (QStringList{"5/BR/10", "5/KL/1", "17/GEB/3"}));
}

TEST_F(KortingPerArtikelgroep, DownFromACustomersFirstRowShowsThePreviousCustomersFirstAndDeleteAsks)
{
    korting(5, "BR", 1);
    korting(5, "GEB", 2);
    korting(12, "BR", 3);
    open();
    // Typing a customer number shows that customer's first row.
    typ(klant(), QStringLiteral("12"));
    EXPECT_EQ(getoond(), (QStringList{"12", "BR", "3,00"}));
    // Down goes to the lower customer number and lands on its first row, 5/BR, not on 5/GEB, the
    // row just before 12/BR.
    QTest::keyClick(klant(), Qt::Key_Down);
    EXPECT_EQ(getoond(), (QStringList{"5", "BR", "1,00"}));
    // Up moves by a single row here: from 5/BR to 5/GEB, not on to customer 12.
    QTest::keyClick(klant(), Qt::Key_Up);
    EXPECT_EQ(getoond(), (QStringList{"5", "GEB", "2,00"}));
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U deze Korting verwijderen ?")});
    EXPECT_EQ(opgeslagen(), (QStringList{"5/BR/1", "12/BR/3"}));
    // After the deletion the window shows the row before the deleted one, not 12/BR that followed
    // it.
    EXPECT_EQ(getoond(), (QStringList{"5", "BR", "1,00"}));
}

TEST_F(KortingPerArtikelgroep, F2InTheCustomerFieldOpensTheCustomerSearchInEveryMode)
{
    korting(5, "BR", 1);
    open();
    int geopend = 0;
    // Counts the searches opened and cancels each one, so the window keeps its mode and its row.
    const auto kies = [&](QWidget *w) {
        EXPECT_TRUE(qobject_cast<TZoekenDebiteurenForm *>(w));
        ++geopend;
        return int(dlg::mrCancel);
    };
    // Pass 0 is viewing, pass 1 adding, pass 2 changing. The last pass first cancels the add mode,
    // and stops before the key is pressed.
    for (int modus = 0; modus < 3; ++modus) {
        if (modus == 1)
            klik(form->NieuwBitBtn);
        if (modus == 2) {
            klik(form->AnnulerenBitBtn);
            klik(form->WijzigenBitBtn);
            ASSERT_TRUE(form->WijzigModus);
            // The customer field is disabled while changing: F2 has nowhere to go.
            break;
        }
        // Set before the key is pressed, so that it is in place when the search opens.
        testenv::script().onModal(kies);
        klant()->setFocus();
        QTest::keyClick(klant(), Qt::Key_F2);
        settle();
    }
    // One search from viewing and one from adding.
    EXPECT_EQ(geopend, 2);
}

TEST_F(KortingPerArtikelgroep, ADoubleClickOnTheCodeOpensTheGroupSearchAndTheChoiceLeadsToTheDiscount)
{
    korting(5, "BR", 1);
    open();
    klik(form->NieuwBitBtn);
    // The customer goes in first, since without one the code field accepts no code.
    typ(klant(), QStringLiteral("5"));
    testenv::script().onModal([](QWidget *w) {
        auto *z = qobject_cast<TZoekenArtikelGroepForm *>(w);
        EXPECT_TRUE(z);
        // EXPECT_TRUE does not end the function, so a window of another type must be turned away
        // before its fields are used.
        if (!z)
            return int(dlg::mrCancel);
        QTest::keyClicks(z->OmschrijvingEdit, QStringLiteral("geb"));
        QTest::keyClick(z->OmschrijvingEdit, Qt::Key_Return);
        // The Return above has already made the choice, so the handler gives no result of its own.
        return int(dlg::mrNone);
    });
    QTest::mouseDClick(groep(), Qt::LeftButton);
    settle();
    EXPECT_EQ(groep()->text(), QStringLiteral("GEB"));
    EXPECT_EQ(form->OmschrijvingEdit->text(), QStringLiteral("Gebak"));
    // The window's focus goes there (it is active again once the search has closed).
    EXPECT_EQ(form->focusWidget(), pct());
}

TEST_F(KortingPerArtikelgroep, APostTheEngineRefusesShowsItsMessageAndKeepsTheModeAndTheTexts)
{
    korting(5, "BR", 1);
    open();
    klik(form->NieuwBitBtn);
    typ(klant(), QStringLiteral("12"));
    typ(groep(), QStringLiteral("GEB"));
    typ(pct(), QStringLiteral("4"));
    db::Table &t = *HoofdDataModule->DebiteurenKortingPerArtikelgroepTabel;
    // Stands in for an engine failure at the moment of posting, after the window's own checks have
    // passed.
    t.beforePost = [](db::Dataset &) { throw db::DbError(db::ErrorKind::General, QStringLiteral("Schijf weg")); };
    testenv::script().clear();
    klik(form->OpslaanBitBtn);
    // Removed before the ASSERT below, which could leave the test early with the hook still on the
    // table. The second save needs it gone too.
    t.beforePost = nullptr;
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("Schijf weg"))) << texts().first().toStdString();
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_TRUE(form->InvoegModus);
    // The discount still reads "4" and not "4,00": a failed post neither reloads nor reformats the
    // fields.
    EXPECT_EQ(getoond(), (QStringList{"12", "GEB", "4"}));
    EXPECT_EQ(opgeslagen(), QStringList{"5/BR/1"});
    // The same entry saved once the engine takes it.
    klik(form->OpslaanBitBtn);
    // Saved without typing anything again, so the failed post left the entry fit for a second try.
    EXPECT_FALSE(form->InModus());
    EXPECT_EQ(opgeslagen(), (QStringList{"5/BR/1", "12/GEB/4"}));
}

TEST_F(KortingPerArtikelgroep, TheSearchNarrowsByNameAndPlaceWithAQuoteAndShowsTheChoice)
{
    korting(5, "BR", 1);
    korting(12, "GEB", 2);
    korting(17, "kl", 3);
    open();
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenKortingPerKlantPerArtikelgroepForm *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken Kortingen per klant/artikelgroep"));
        // Only customer 12 lives in a place starting with 'S-, so one row remains. The text is
        // typed in lower case and starts with the quote that the filter has to take literally.
        QTest::keyClicks(z->DebiteurenZoekveld2Edit, QStringLiteral("'s-"));
        EXPECT_EQ(z->ZoekQuery->recordCount(), 1);
        QTest::keyClick(z->DebiteurenZoekveld2Edit, Qt::Key_Return);
        return int(dlg::mrNone);
    });
    klik(form->ZoekenBitBtn);
    settle();
    // A filter upset by the quote would show up here as a message.
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(getoond(), (QStringList{"12", "GEB", "2,00"}));
}

TEST_F(KortingPerArtikelgroep, TheSearchClosedWithoutAChoiceLeavesTheDiscountShown)
{
    korting(5, "BR", 1);
    korting(12, "GEB", 2);
    open();
    // Two rows are stored, so a search that moved the window to another row would be noticed.
    const QStringList voor = getoond();
    testenv::script().onModal(zoeklijstkit::KortingZoekenZonderKeuze<TZoekenKortingPerKlantPerArtikelgroepForm>(HoofdDataModule->DebiteurenKortingPerArtikelgroepTabel));
    klik(form->ZoekenBitBtn);
    settle();
    EXPECT_EQ(getoond(), voor);
}

} // namespace
