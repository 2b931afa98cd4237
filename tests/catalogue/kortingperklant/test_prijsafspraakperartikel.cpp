// The single-record price agreements per customer per article, driven as a
// user would: opening from its hidden command, the preview while typing and
// of a stored agreement, the save checks in order, the duplicate, the two
// add questions of "&Wijzigen", Down to the previous customer's first
// agreement, deleting, the refusal to close in a mode, an unknown customer
// left, and the search with a quote in the name.

#include "kortingfixture.h"
#include "zoeklijstkit.h"
#include "windowsize.h"

#include "catalogue/kortingperklant/kortingzoeken.h"
#include "catalogue/kortingperklant/prijsafspraakperartikel.h"
#include "core/vensters/venster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Venster = TOnderhoudKortingPerKlantPerArtikelForm;

// Compared word for word, the \r line breaks included, when a save finds neither a price nor a
// discount. The save check for it expects the focus on the price.
const QString BeideLeeg = QStringLiteral("Beide velden korting en prijs zijn leeg!\rEr moet tenminste één van de "
                                         "bovenstaande velden worden ingevuld!\rGegevens worden niet opgeslagen!");

// Adds three articles on top of the base fixture and leaves the agreements to each test, which
// stores them before open(), so that the window starts on known rows. The helpers look at an
// agreement from two sides: opgeslagen() reads what is in the table, getoond() and voorbeeld()
// what the window shows. A test that changes data compares both, as a refused save may leave typed
// text in the window while nothing is stored.
class PrijsafspraakPerArtikel : public KortingVensterFixture<Venster> {
protected:
    void SetUp() override
    {
        // Google Test calls just this override, so without this call the base fixture's own
        // preparation would not run. It comes before the rows below are added to the tables of
        // HoofdDataModule.
        KortingVensterFixture::SetUp();
        // The prices 13, 20 and 10 are the standard prices in every preview below: 10 percent off
        // article 2 gives 18,000 and off article 3 gives 9,000. The first element names std::tuple
        // and the braced ones after it take over its type, so 13.0 is what makes each price a
        // double.
        for (const auto &[kode, oms, prijs] :
             {std::tuple{1, "Brood", 13.0}, {2, "Krentenbol", 20.0}, {3, "Taart", 10.0}})
            voegToe(*HoofdDataModule->ArtikelTabel,
                    {{"Kode", kode}, {"Omschrijving", QString::fromLatin1(oms)}, {"Verkoopprijs", prijs}});
    }
    // Writes straight into the table, past the checks of the window. An empty QVariant and 0.0 are
    // different cases: with an empty price the discount is taken off the sales price, while a
    // stored price of zero counts as a price.
    static void afspraak(int nr, int kode, const QVariant &prijs, const QVariant &korting)
    {
        voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelTabel,
                {{"DebiteurNummer", nr}, {"ArtikelKode", kode}, {"Prijs", prijs}, {"Korting", korting}});
    }
    // Every stored agreement as "klant/artikel/prijs/korting".
    static QStringList opgeslagen()
    {
        // The rows come back by customer and article, whatever the order in which they were added,
        // so expected lists must be written in that order. An empty field leaves nothing between
        // its slashes: a discount of 7,5 without a price reads "5/1//7,5". The class name in front
        // is needed because this function hides the base one of the same name.
        return KortingVensterFixture::opgeslagen("debkrtar.db", "DebiteurNummer;ArtikelKode",
                                                 {"DebiteurNummer", "ArtikelKode", "Prijs", "Korting"});
    }
    QLineEdit *artikel() const { return form->KodeEdit; }
    QLineEdit *prijs() const { return form->PrijsEdit; }
    QLineEdit *korting() const { return form->KortingEdit; }
    // New price, standard price and the new minus the standard price, in that order. A negative
    // difference means that the customer pays less than the sales price.
    QStringList voorbeeld() const
    {
        return {form->NieuwePrijsLabel->text(), form->StandaardPrijsLabel->text(), form->VerschilLabel->text()};
    }
    // The texts as they stand in the fields, in the order customer, article, price, discount.
    // Stored numbers are shown with three decimals, so a stored 2 is "2,000" here and "2" in
    // opgeslagen().
    QStringList getoond() const { return {klant()->text(), artikel()->text(), prijs()->text(), korting()->text()}; }
};

TEST_F(PrijsafspraakPerArtikel, OpensFromItsHiddenCommandOnTheFirstAgreement)
{
    // Customer 12 is added before customer 5, so opening on 5 shows that the first agreement goes
    // by customer number and not by the order of adding.
    afspraak(12, 2, 12.5, 10.0);
    afspraak(5, 3, QVariant(), 10.0);
    ASSERT_NO_FATAL_FAILURE(openDoorOpdracht("VerkoopOnderhoudKortingPerKlantPerArtikelMIClick"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud prijsafspraken per klant/artikel"));
    EXPECT_EQ(getoond(), (QStringList{"5", "3", "", "10,000"}));
    EXPECT_EQ(form->DebiteurNaamEdit->text(), QStringLiteral("BAKKER VIJF"));
    EXPECT_EQ(form->DebiteurAdresEdit->text(), QStringLiteral("Dorpsstraat 3"));
    EXPECT_EQ(form->DebiteurWoonplaatsEdit->text(), QStringLiteral("UTRECHT"));
    EXPECT_EQ(form->OmschrijvingEdit->text(), QStringLiteral("Taart"));
    // Article 3 costs 10 and the agreement has no price of its own, so 10 percent goes off the
    // sales price: 10 - 1 = 9,000, a difference of -1,000.
    EXPECT_EQ(voorbeeld(), (QStringList{"9,000", "10,000", "-1,000"}));
    EXPECT_TRUE(klant()->hasFocus());
    // Outside a mode the customer can be typed to look up an agreement, but the discount, its
    // panel and the save button stay disabled until a mode is entered.
    EXPECT_FALSE(korting()->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("GegevensPanel2"))->isEnabled());
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("DebiteurenKortingPerArtikelDBNavigator"))->isEnabled());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(PrijsafspraakPerArtikel, AStoredPriceOfZeroWithADiscountShowsZeroWhileTypingItUsesTheSalesPrice)
{
    // For the stored agreement zero is the price: 10 percent off 0 stays 0, which is 20 below the
    // sales price of article 2.
    afspraak(5, 2, 0.0, 10.0);
    open();
    EXPECT_EQ(getoond(), (QStringList{"5", "2", "0,000", "10,000"}));
    EXPECT_EQ(voorbeeld(), (QStringList{"0,000", "20,000", "-20,000"}));
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus);
    // Typing the same discount again computes the preview anew, and now the zero price gives way
    // to the sales price: 20 - 2 = 18,000. The two outcomes differ on purpose in this test, so a
    // shared calculation for showing and typing would fail one of them.
    typ(korting(), QStringLiteral("10"));
    EXPECT_EQ(voorbeeld(), (QStringList{"18,000", "20,000", "-2,000"}));
}

TEST_F(PrijsafspraakPerArtikel, ThePreviewWhileTyping)
{
    open();
    klik(form->NieuwBitBtn);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(klant()->hasFocus());
    typ(klant(), QStringLiteral("5"));
    // Each row overwrites all three fields within one insert mode, so nothing of the row before
    // may linger in the preview. Row one takes 10 percent off the typed price: 12,50 becomes
    // 11,250, which is 1,750 below 13. Row two has no price and starts from the sales price of 20.
    // With neither price nor discount just the standard price shows, and for article 9, which does
    // not exist, all three labels are empty although a price is typed.
    const struct {
        const char *artikel, *prijs, *korting;
        QStringList voorbeeld;
    } gevallen[] = {
        {"1", "12.50", "10", {"11,250", "13,000", "-1,750"}},
        {"2", "", "10", {"18,000", "20,000", "-2,000"}},
        {"1", "12,5", "", {"12,500", "13,000", "-0,500"}},
        {"1", "", "", {"", "13,000", ""}},
        {"9", "12", "", {"", "", ""}},
    };
    for (const auto &g : gevallen) {
        typ(artikel(), QString::fromLatin1(g.artikel));
        typ(prijs(), QString::fromLatin1(g.prijs));
        typ(korting(), QString::fromLatin1(g.korting));
        EXPECT_EQ(voorbeeld(), g.voorbeeld) << g.artikel << " " << g.prijs << " " << g.korting;
    }
    // The last row left the unknown article 9 in the field, so a known article is typed again
    // before the price is looked at.
    typ(artikel(), QStringLiteral("1"));
    typ(prijs(), QStringLiteral("12.5"));
    EXPECT_EQ(prijs()->text(), QStringLiteral("12,5")) << "\".\" becomes \",\"";
    // The three decimals come with the loss of focus; while the price is being typed the text
    // stays as short as it was entered.
    korting()->setFocus();
    EXPECT_EQ(prijs()->text(), QStringLiteral("12,500")) << "leaving shows three decimals";
}

TEST_F(PrijsafspraakPerArtikel, SaveChecksInOrderWithMessageAndFocus)
{
    // This pair is what the last row below runs into as a duplicate.
    afspraak(12, 2, 5.0, QVariant());
    // Each row is meant to fail on one check. Customer 99 does not exist; the article is first
    // empty and then unknown, with the same message for both; then price and discount are both
    // missing. The last row gives a discount, so it gets past that check and is stopped by the
    // stored pair, which sends the focus back to the customer.
    const struct {
        const char *klant, *artikel, *prijs, *korting;
        QString melding;
        const char *focus;
    } gevallen[] = {
        {"99", "1", "1", "", QStringLiteral("Er is geen geldig klantnummer ingevoerd!"), "klant"},
        {"5", "", "1", "", QStringLiteral("Er is geen geldig Artikelnummer ingevoerd!"), "artikel"},
        {"5", "7", "1", "", QStringLiteral("Er is geen geldig Artikelnummer ingevoerd!"), "artikel"},
        {"5", "1", "", "", BeideLeeg, "prijs"},
        {"12", "2", "", "5", QStringLiteral("Voor deze klant en dit Artikel geldt reeds een korting!"), "klant"},
    };
    open();
    for (const auto &g : gevallen) {
        klik(form->NieuwBitBtn);
        typ(klant(), QString::fromLatin1(g.klant));
        typ(artikel(), QString::fromLatin1(g.artikel));
        // Price and discount may be disabled once the customer and article are typed. They are
        // then left alone, and the save is tried with what is in the window.
        if (prijs()->isEnabled()) {
            typ(prijs(), QString::fromLatin1(g.prijs));
            typ(korting(), QString::fromLatin1(g.korting));
        }
        // Cleared just before the save, so that the comparison sees the messages of this save
        // alone.
        testenv::script().clear();
        klik(form->OpslaanBitBtn);
        EXPECT_EQ(texts(), QStringList{g.melding}) << g.klant << " " << g.artikel;
        EXPECT_TRUE(form->InvoegModus);
        const QString f = QString::fromLatin1(g.focus);
        QWidget *veld = f == QLatin1String("klant") ? klant() : f == QLatin1String("artikel") ? artikel() : prijs();
        EXPECT_TRUE(veld->hasFocus()) << g.focus;
        // A refused save stays in insert mode, so the mode has to be cancelled before the next row
        // can begin with a new record.
        klik(form->AnnulerenBitBtn);
    }
    EXPECT_EQ(opgeslagen(), QStringList{"12/2/5/"});

    // Only a discount stores an empty price.
    klik(form->NieuwBitBtn);
    typ(klant(), QStringLiteral("5"));
    typ(artikel(), QStringLiteral("1"));
    typ(korting(), QStringLiteral("7,5"));
    testenv::script().clear();
    klik(form->OpslaanBitBtn);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(form->InModus());
    EXPECT_TRUE(klant()->hasFocus());
    // The table holds 7,5 while the window shows the same discount as 7,500; the price is empty in
    // both and not zero.
    EXPECT_EQ(opgeslagen(), (QStringList{"5/1//7,5", "12/2/5/"}));
    EXPECT_EQ(getoond(), (QStringList{"5", "1", "", "7,500"}));
}

TEST_F(PrijsafspraakPerArtikel, APriceThatIsNoNumberFailsTheSaveAndKeepsTheMode)
{
    open();
    klik(form->NieuwBitBtn);
    typ(klant(), QStringLiteral("5"));
    typ(artikel(), QStringLiteral("1"));
    typ(prijs(), QStringLiteral("1x"));
    testenv::script().clear();
    klik(form->OpslaanBitBtn);
    // Stops the test when no message came, as first() and last() below may not be called on an
    // empty list.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts().first(), QStringLiteral("'1x' is geen geldige getalwaarde"));
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_TRUE(form->InvoegModus);
    // The text that could not be converted is still there to be corrected, and no half-filled row
    // has reached the table.
    EXPECT_EQ(getoond(), (QStringList{"5", "1", "1x", ""}));
    EXPECT_TRUE(opgeslagen().isEmpty());
}

TEST_F(PrijsafspraakPerArtikel, WijzigenAsksToAddACustomerWithoutAgreementsAndAMissingPair)
{
    afspraak(5, 1, 2.0, QVariant());
    open();
    // A customer without agreements: the article is cleared.
    typ(klant(), QStringLiteral("17"));
    EXPECT_EQ(getoond(), (QStringList{"17", "", "", ""}));
    // The answer is set before the click, because the question is asked and answered while klik()
    // is still running.
    testenv::script().answer(dlg::mrYes);
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Deze klant komt nog niet voor in de korting per artikel tabel.\r\rAls u voor deze klant "
                           "een korting wilt opgeven \rmoet u deze toevoegen.\r\rWilt u deze nu toevoegen?")});
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(klant()->text(), QStringLiteral("17"));
    // The customer is carried over into the new record, so typing goes on at the article, the
    // first field still to be filled.
    EXPECT_TRUE(artikel()->hasFocus());
    klik(form->AnnulerenBitBtn);
    EXPECT_FALSE(form->InModus());

    // A pair that is missing: both stay and cannot be changed.
    typ(klant(), QStringLiteral("5"));
    typ(artikel(), QStringLiteral("3"));
    testenv::script().clear();
    testenv::script().answer(dlg::mrYes);
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Voor deze klant komt korting op het artikel Taart nog niet voor in de korting per "
                           "artikel tabel.\r\rAls u voor deze artikel een korting wilt opgeven \rmoet u deze "
                           "toevoegen.\r\rWilt u deze nu toevoegen?")});
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(getoond(), (QStringList{"5", "3", "", ""}));
    // The question named this customer and this article, so the new record is tied to them.
    // Customer, article and customer search are locked, and the focus goes to the price as the
    // first field that can change.
    EXPECT_FALSE(klant()->isEnabled());
    EXPECT_FALSE(artikel()->isEnabled());
    EXPECT_FALSE(form->DebiteurZoekenSpeedButton->isEnabled());
    EXPECT_TRUE(prijs()->hasFocus());
    QTest::keyClicks(prijs(), QStringLiteral("9"));
    klik(form->OpslaanBitBtn);
    EXPECT_FALSE(form->InModus());
    EXPECT_EQ(opgeslagen(), (QStringList{"5/1/2/", "5/3/9/"}));

    // A pair that exists: its price is changed.
    typ(artikel(), QStringLiteral("1"));
    // Return in the article field enters edit mode for a stored pair, without the button being
    // used. The key fields are locked here too, so that a save changes the price of 5/1 and leaves
    // 5/3 as it was.
    QTest::keyClick(artikel(), Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_FALSE(klant()->isEnabled());
    EXPECT_TRUE(prijs()->hasFocus());
    typ(prijs(), QStringLiteral("2,25"));
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(), (QStringList{"5/1/2,25/", "5/3/9/"}));
}

TEST_F(PrijsafspraakPerArtikel, DownFromACustomersFirstAgreementShowsThePreviousCustomersFirst)
{
    afspraak(5, 1, 1.0, QVariant());
    afspraak(5, 2, 2.0, QVariant());
    afspraak(12, 3, 3.0, QVariant());
    open();
    typ(klant(), QStringLiteral("12"));
    EXPECT_EQ(getoond(), (QStringList{"12", "3", "3,000", ""}));
    // The record just before 12/3 is 5/2, yet Down shows 5/1: it goes to the start of the previous
    // customer. Up from there moves on by one agreement, to 5/2, so the two keys do not undo each
    // other.
    QTest::keyClick(klant(), Qt::Key_Down);
    EXPECT_EQ(getoond(), (QStringList{"5", "1", "1,000", ""}));
    QTest::keyClick(klant(), Qt::Key_Up);
    EXPECT_EQ(getoond(), (QStringList{"5", "2", "2,000", ""}));
}

TEST_F(PrijsafspraakPerArtikel, DeleteAsksAndClosingInAModeIsRefused)
{
    afspraak(5, 1, 1.0, QVariant());
    afspraak(12, 3, 3.0, QVariant());
    open();
    // With "No" both rows must still be there; the second click with "Yes" removes 5/1, after
    // which the window shows the agreement that remains.
    testenv::script().answer(dlg::mrNo);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U deze Korting verwijderen ?")});
    EXPECT_EQ(opgeslagen().size(), 2);
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(opgeslagen(), QStringList{"12/3/3/"});
    EXPECT_EQ(getoond(), (QStringList{"12", "3", "3,000", ""}));

    QTest::keyClick(klant(), Qt::Key_Insert);
    ASSERT_TRUE(form->InvoegModus);
    testenv::script().clear();
    // The close is refused because insert mode is still on. Escape then ends the mode and brings
    // back the agreement shown before it.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    QTest::keyClick(klant(), Qt::Key_Escape);
    EXPECT_FALSE(form->InModus());
    EXPECT_EQ(getoond(), (QStringList{"12", "3", "3,000", ""}));
}

TEST_F(PrijsafspraakPerArtikel, LeavingAnUnknownCustomerTellsAndKeepsTheFocus)
{
    open();
    form->activateWindow();
    // Focus events need an active window. The result is not checked, so the test also goes on
    // where the platform reports no activation in time.
    [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(form);
    typ(klant(), QStringLiteral("99"));
    QTest::keyClick(klant(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er bestaat geen klant met klantnummer 99 .")});
    EXPECT_TRUE(klant()->hasFocus());
}

TEST_F(PrijsafspraakPerArtikel, TheSearchNarrowsByNameAndPlaceWithAQuoteAndShowsTheChoice)
{
    afspraak(5, 1, 1.0, QVariant());
    afspraak(12, 2, 2.0, QVariant());
    afspraak(17, 3, 3.0, QVariant());
    open();
    // Stays -1 when the search window does not open, so that the check after the click fails
    // instead of passing unnoticed.
    int rijen = -1;
    // Runs while the search window is open, inside the click on the search button further down,
    // and so has to be set before that click.
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenKortingPerKlantPerArtikelForm *>(w);
        // ASSERT_TRUE returns without a value and cannot be used in a lambda that returns int. The
        // check is therefore followed by a plain return that cancels the window.
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken Kortingen per klant/artikel"));
        EXPECT_EQ(z->ZoekQuery->recordCount(), 3);
        EXPECT_TRUE(z->DebiteurenZoekveld1Edit->hasFocus());
        // The quote has to be searched for as an ordinary character. Three agreements become one,
        // and the second field, with a quote in front, must keep that one.
        QTest::keyClicks(z->DebiteurenZoekveld1Edit, QStringLiteral("d'a"));
        rijen = z->ZoekQuery->recordCount();
        QTest::keyClicks(z->DebiteurenZoekveld2Edit, QStringLiteral("'s-g"));
        EXPECT_EQ(z->ZoekQuery->recordCount(), 1);
        // Return in the search field makes the choice, and the handler adds no result of its own.
        QTest::keyClick(z->DebiteurenZoekveld2Edit, Qt::Key_Return);
        return int(dlg::mrNone);
    });
    klik(form->ZoekenBitBtn);
    settle();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(rijen, 1);
    EXPECT_EQ(getoond(), (QStringList{"12", "2", "2,000", ""}));
}

TEST_F(PrijsafspraakPerArtikel, TheSearchClosedWithoutAChoiceLeavesTheAgreementShown)
{
    // Two agreements are stored, so a search that moved the window to another record would show as
    // a difference from the texts kept below.
    afspraak(5, 1, 1.0, QVariant());
    afspraak(12, 2, 2.0, QVariant());
    open();
    const QStringList voor = getoond();
    testenv::script().onModal(zoeklijstkit::KortingZoekenZonderKeuze<TZoekenKortingPerKlantPerArtikelForm>(HoofdDataModule->DebiteurenKortingPerArtikelTabel));
    klik(form->ZoekenBitBtn);
    settle();
    EXPECT_EQ(getoond(), voor);
}

} // namespace
