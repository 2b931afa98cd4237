// The price agreements per customer per article, driven as a user would:
// opening and the computed columns, navigation at both ends, an unknown
// article code, a duplicate article, the decimal key filter, the save
// question, cancel restoring the rows exactly, the copies "van artikelen"
// and "van klant", "Alles" and "Selectie" in the delete dialog, and the
// two dialogs on their own.

#include "catalogusfixture.h"
#include "klantgridkit.h"
#include "windowsize.h"

#include "catalogue/prijsafspraken/prijsafspraken.h"
#include "catalogue/klantgrid/selectieprijsafspraken.h"
#include "catalogue/klantgrid/verwijderselectie.h"
#include "core/start/foutafhandeling.h"
#include "platform/controls/messagedialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {

using Venster = TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm;
using namespace gridkit;

// The form is driven here with real key presses and mouse clicks, and the outcome is read back
// from the grid, the scripted messages and the stored table. A test adds agreements with
// afspraak(), opens the window with openActief(), acts, and compares opgeslagen() with the
// expected rows. Dialogs are answered through testenv::script(), so an answer must be in place
// before the click that brings up the question. form->Modus tells the state the tests steer
// through: 2 while browsing, 0 while changing the rows of a customer that has them, 1 while
// entering rows for a customer that has none.
const QString Onbekend = QStringLiteral("Onbekende artikelkode!\rGeef een geldige artikelkode op!");

// Gives a test four customers and three articles but no agreements, so each test decides which
// customers have rows. That matters because a customer with rows and one without take different
// paths in the form. The window is not opened here either: rows added with afspraak() have to be
// there before openActief() shows them.
class PrijsAfspraken : public CatalogusVensterFixture<Venster> {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already use the tables of HoofdDataModule.
        VensterFixture::SetUp();
        // The numbers have gaps on purpose: next and previous must find an existing customer and
        // cannot get there by adding or subtracting one. 99 stays free as a number without
        // customer.
        for (const auto &[nr, naam] : {std::pair{5, "Bakker Vijf"}, {12, "Twaalf"}, {17, "Zeventien"}, {40000, "Ver weg"}})
            voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", nr},
                                                        {"DebiteurNaam", QString::fromLatin1(naam)},
                                                        {"DebiteurStraatnaam", "Dorpsstraat"},
                                                        {"DebiteurHuisnummer", "3"},
                                                        {"DebiteurPostcode", "1234 AB"},
                                                        {"DebiteurWoonplaats", "Utrecht"}});
        // The last value is the standard price from which the grid computes its columns; codes 77
        // and 99 stay free as unknown articles.
        for (const auto &[kode, oms, prijs] : {std::tuple{1, "Brood", 2.0}, {2, "Krentenbol", 0.5}, {3, "Taart", 10.0}})
            voegToe(*HoofdDataModule->ArtikelTabel,
                    {{"Kode", kode}, {"Omschrijving", QString::fromLatin1(oms)}, {"Verkoopprijs", prijs}});
    }
    void TearDown() override
    {
        // A test may end in the middle of editing, as the one that is refused entry to the grid
        // does in Modus 1. The form is put back to browsing before the base tears down. Tests that
        // use a dialog on its own never open the form, hence the null check.
        if (form)
            form->ZetModus(2);
        VensterFixture::TearDown();
    }
    // Prijs and Korting are variants so that a test can pass QVariant() for a value not filled in,
    // as distinct from 0.0.
    static void afspraak(int nr, int kode, const QVariant &prijs, const QVariant &korting)
    {
        voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelTabel,
                {{"DebiteurNummer", nr}, {"ArtikelKode", kode}, {"Prijs", prijs}, {"Korting", korting}});
    }
    // Every stored agreement as "klant/artikel/prijs/korting".
    static QStringList opgeslagen()
    {
        // A separate table object on the same file: it shows what has been posted, independent of
        // the form's current customer, its row position and text still open in a cell.
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("debkrtar.db"));
        t.open();
        QStringList uit;
        // Expected lists rely on the table's order, by customer and then by article. Values appear
        // as the fields format them: a price of 1.5 with a discount of 2.0 for customer 5 and
        // article 1 gives "5/1/1,5/2", and an empty discount leaves nothing after the last slash.
        for (t.first(); !t.eof(); t.next())
            uit << QStringLiteral("%1/%2/%3/%4").arg(t.fieldByName("DebiteurNummer").asString(), t.fieldByName("ArtikelKode").asString(),
                                                      t.fieldByName("Prijs").asString(), t.fieldByName("Korting").asString());
        return uit;
    }
    // Opens the window and waits for it to become active, because the tests look at the keyboard
    // focus.
    Venster *openActief()
    {
        open();
        form->activateWindow();
        // A timeout is not a failure in itself; a test that depends on the focus fails on its own
        // expectation.
        [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(form);
        settle();
        return form;
    }
    TDBGridESC *grid() const { return form->Grid; }
    // The rows the grid paints as selected now.
    QList<int> gemarkeerd() const
    {
        // The selection is read from the painting itself and not from the selection model, so the
        // test sees what the user sees. The hook is called per cell, therefore a row already in
        // the list is skipped. Rows scrolled out of view are not painted and would be missing.
        QList<int> rijen;
        grid()->OnDrawColumnCell = [&rijen](QPainter *, const QRect &, const controls::GridCell &c) {
            if (c.selected && !rijen.contains(c.row))
                rijen << c.row;
        };
        // repaint() paints at once, where update() would only queue it and leave the list empty
        // here.
        grid()->viewport()->repaint();
        // The hook holds a reference to the local list, so it has to be gone before this function
        // returns.
        grid()->OnDrawColumnCell = nullptr;
        std::sort(rijen.begin(), rijen.end());
        return rijen;
    }
    QString cel(int rij, int kolom) const { return grid()->model()->index(rij, kolom).data().toString(); }
    int rijen() const { return grid()->model()->rowCount(); }
    QString nummer() const { return form->DebiteurnummerEdit->text(); }
    // The qualified name is needed: inside the class plain typ finds this member, which hides the
    // one from gridkit. The same goes for naarCel.
    void typ(const QString &tekst) { gridkit::typ(grid(), tekst); }
    void naarCel(int rij, int kolom) { gridkit::naarCel(grid(), rij, kolom); }
    // The copy dialog answered as a user would.
    void kopieAntwoord(int soort, const QString &klantNr = QString())
    {
        // The handler runs later, when the dialog opens, so it captures its values by copy. With
        // soort 0 the dialog is accepted as it opens, on "van artikelen"; with soort 1 the
        // customer number is typed first. Any other dialog is cancelled, after which the test
        // fails on the rows it expects.
        testenv::script().onModal([soort, klantNr](QWidget *w) {
            auto *d = qobject_cast<TSelectiePrijsAfsprakenForm *>(w);
            if (!d)
                return int(dlg::mrCancel);
            if (soort == 1) {
                // The number edit is hidden until this choice is made, so the choice comes before
                // the typing.
                kiesRadio(d->VanKlantRadioButton);
                QTest::keyClicks(d->DebnrEdit, klantNr);
            }
            // The dialog's own button is pressed before the result is returned, because that click
            // is what checks the input and fills BronSoort and BronKlant.
            QTest::mouseClick(d->OpslaanBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    }
    void verwijderAntwoord(bool alles)
    {
        // Works like kopieAntwoord: with alles false the dialog is accepted on the choice it opens
        // with, the selection.
        testenv::script().onModal([alles](QWidget *w) {
            auto *d = qobject_cast<TDeleteSelectieForm *>(w);
            if (!d)
                return int(dlg::mrCancel);
            if (alles)
                kiesRadio(d->AllesRadioButton);
            QTest::mouseClick(d->OpslaanBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    }
};

TEST_F(PrijsAfspraken, OpensOnTheLowestCustomerWithItsRowsAndComputedColumns)
{
    afspraak(5, 1, 1.5, 10.0);
    afspraak(5, 2, 0.0, 20.0);
    afspraak(12, 3, 9.0, 0.0);
    openActief();
    EXPECT_EQ(nummer(), QStringLiteral("5"));
    EXPECT_EQ(form->DebiteurenDebiteurNaamEdit->text(), QStringLiteral("Bakker Vijf"));
    EXPECT_EQ(form->DebiteurenDebiteurAdresEdit->text(), QStringLiteral("Dorpsstraat 3"));
    EXPECT_EQ(form->DebiteurenDebiteurWoonplaatsEdit->text(), QStringLiteral("1234 AB Utrecht"));
    // Three agreements are stored, but the one of customer 12 must not show.
    ASSERT_EQ(rijen(), 2);  // customer 5 only
    const QStringList rij0{cel(0, 0), cel(0, 1), cel(0, 2), cel(0, 3), cel(0, 4), cel(0, 5), cel(0, 6)};
    // The price of 1,500 less 10 % gives 1,350, and the standard price of 2,000 minus that gives
    // the difference of 0,650.
    EXPECT_EQ(rij0, QStringList({"1", "Brood", "1,500", "10,000", "2,000", "1,350", "0,650"}));
    // No agreed price: the standard price less the discount.
    EXPECT_EQ(cel(1, 5), QStringLiteral("0,400"));
    // An agreed price of 0 counts as none: 0,500 less 20 % is 0,400, which differs 0,100 from the
    // standard price.
    EXPECT_EQ(cel(1, 6), QStringLiteral("0,100"));
    EXPECT_EQ(grid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Stand. prs"));
    EXPECT_TRUE(form->WijzigenBitbtn->isEnabled());
    EXPECT_TRUE(form->VerwijderenBitBtn->isEnabled());
    // Copying is meant for a customer without agreements, and this one has two. Saving waits until
    // a change has been started.
    EXPECT_FALSE(form->CopyGegevensBitBtn->isEnabled());
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
    // The cells stay closed until WijzigenBitbtn starts the change.
    EXPECT_TRUE(grid()->readOnly());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(PrijsAfspraken, NoColumnCutsOffItsTitleOrItsValues)
{
    afspraak(5, 1, 12.5, 10.0);
    afspraak(5, 3, 0.0, 12.5);
    openActief();
    ASSERT_EQ(rijen(), 2);
    // The titles and the cells can have different fonts, so they are measured separately.
    const QFontMetrics titels(grid()->horizontalHeader()->font());
    const QFontMetrics waarden(grid()->font());
    for (int k = 0; k < grid()->model()->columnCount(); ++k) {
        const QString titel = grid()->model()->headerData(k, Qt::Horizontal).toString();
        EXPECT_GT(grid()->columnWidth(k), titels.horizontalAdvance(titel)) << titel.toStdString();
        // Four pixels are taken off the column so that a value that just fits edge to edge still
        // fails.
        for (int r = 0; r < rijen(); ++r)
            EXPECT_GT(grid()->columnWidth(k) - 4, waarden.horizontalAdvance(cel(r, k))) << titel.toStdString() << " " << r;
    }
    EXPECT_EQ(grid()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Korting %"));
    // An agreed price above the standard price gives a negative difference, with a minus sign to
    // make room for: 12,500 less 10 % is 11,250, and 2,000 minus 11,250 is -9,250.
    EXPECT_EQ(cel(0, 6), QStringLiteral("-9,250"));
    // Every column in sight, the last ("Verschil") too.
    int breedte = grid()->verticalHeader()->width();
    for (int k = 0; k < grid()->model()->columnCount(); ++k)
        breedte += grid()->columnWidth(k);
    // The width of the row header is counted on both sides, so what is compared is the sum of the
    // columns with the viewport.
    EXPECT_LE(breedte, grid()->viewport()->width() + grid()->verticalHeader()->width());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
}

// A class of its own, since the SetUp of PrijsAfspraken puts customers in for every test that uses
// it.
class PrijsAfsprakenZonderKlanten : public CatalogusVensterFixture<Venster> {};

TEST_F(PrijsAfsprakenZonderKlanten, TheGridIsEmptyAndNothingCanBeStarted)
{
    open();
    // Without a customer the number must stay empty; a 0 here would look like a customer number.
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QString());
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    EXPECT_FALSE(form->WijzigenBitbtn->isEnabled());
    EXPECT_FALSE(form->CopyGegevensBitBtn->isEnabled());
}

// Walks over 5, 12, 17 and 40000 by button and by key. At either end a further step must leave the
// number as it is, neither wrapping round nor going blank.
TEST_F(PrijsAfspraken, NavigationGoesToTheNearestCustomerAndStopsAtBothEnds)
{
    openActief();
    klik(form->VolgendeBitBtn);
    EXPECT_EQ(nummer(), QStringLiteral("12"));
    klik(form->LastBitBtn);
    EXPECT_EQ(nummer(), QStringLiteral("40000"));
    klik(form->VolgendeBitBtn);
    EXPECT_EQ(nummer(), QStringLiteral("40000"));
    klik(form->VorigeBitBtn);
    EXPECT_EQ(nummer(), QStringLiteral("17"));
    klik(form->FirstBitBtn);
    EXPECT_EQ(nummer(), QStringLiteral("5"));
    klik(form->VorigeBitBtn);
    EXPECT_EQ(nummer(), QStringLiteral("5"));
    // Up and Down in the number: next and previous.
    form->DebiteurnummerEdit->setFocus();
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Up);
    EXPECT_EQ(nummer(), QStringLiteral("12"));
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Down);
    EXPECT_EQ(nummer(), QStringLiteral("5"));
    // The focus has to stay in the edit, or a second press of the key would go somewhere else.
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
}

TEST_F(PrijsAfspraken, NewRowsForACustomerWithoutRowsAndTheUnknownArticleCodeOnce)
{
    openActief();
    klik(form->VolgendeBitBtn);  // 12, no agreements
    klik(form->WijzigenBitbtn);
    EXPECT_EQ(form->Modus, 1);
    EXPECT_EQ(nummer(), QStringLiteral("12"));
    EXPECT_EQ(form->DebiteurenDebiteurNaamEdit->text(), QStringLiteral("Twaalf"));
    // Starting new rows asks nothing, so no message may have appeared up to this point.
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    naarCel(0, 0);
    testenv::script().clear();
    typ(QStringLiteral("99"));
    // The code is checked when the cell is left, not while it is typed.
    tab();
    EXPECT_TRUE(FoutGemeld(Onbekend));
    // Asserted, because the editor is used through this pointer below.
    ASSERT_NE(grid()->inplaceEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), grid()->inplaceEditor());  // the focus stays on the code
    EXPECT_EQ(grid()->selectedIndex(), 0);
    // A good code goes on; the row is stored when it is left.
    testenv::script().clear();
    // The refused 99 is still in the editor; without selecting it the 2 would be added to it
    // instead of replacing it.
    grid()->inplaceEditor()->selectAll();
    typ(QStringLiteral("2"));
    tab();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(cel(0, 1), QStringLiteral("Krentenbol"));
    naarCel(0, 2);
    typ(QStringLiteral("1.25"));
    tab();
    testenv::script().answer(dlg::mrNo);  // keep rows at save
    klik(form->OpslaanBitBtn);
    // The price typed with a point is stored with the field's decimal comma, and the discount that
    // was never touched stays empty and does not become 0.
    EXPECT_EQ(opgeslagen(), QStringList({"12/2/1,25/"}));
    EXPECT_EQ(form->Modus, 2);
}

// In Modus 1 the customer number can still be changed, so the check for existing rows has to come
// again when the grid is entered. Otherwise new rows could be added to 17, which already has an
// agreement.
TEST_F(PrijsAfspraken, EnteringTheGridWithACustomerThatHasRowsIsRefused)
{
    afspraak(17, 1, 1.0, 0.0);
    openActief();
    klik(form->VolgendeBitBtn);  // 12
    // Enter on a customer without rows starts new rows at once.
    form->DebiteurnummerEdit->setFocus();
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->Modus, 1);
    // The user types another customer, one with agreements, and enters the grid.
    QTest::mouseClick(form->DebiteurnummerEdit, Qt::LeftButton);
    form->DebiteurnummerEdit->selectAll();
    QTest::keyClicks(form->DebiteurnummerEdit, QStringLiteral("17"));
    testenv::script().clear();
    // The click near the top left corner of the viewport is the moment of entering the grid, and
    // it sets off the check.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(testenv::script().texts(),
              QStringList({"Voor deze klant bestaan er al prijsafspraken.\rGeef een ander klantnummer op!"}));
    // The focus returns to the number, where the user has to correct it.
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
}

TEST_F(PrijsAfspraken, ADuplicateArticleAsksAndYesClearsTheCodeNoDropsTheRow)
{
    afspraak(5, 1, 1.0, 0.0);
    openActief();
    klik(form->WijzigenBitbtn);
    EXPECT_EQ(form->Modus, 0);
    // Both answers are tried in one change session, so the first must leave the grid in a state
    // where the same duplicate can be entered again.
    for (const int antwoord : {dlg::mrYes, dlg::mrNo})
        TweedeRijVoorArtikel(form, QStringLiteral("1"), antwoord, QStringLiteral(
            "U heeft al een prijsafspraak voor artikelnummer 1.\rGeef een ander artikelkode op."));
    // Neither answer may store a second row for article 1, nor alter the row that was already
    // there.
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
}

TEST_F(PrijsAfspraken, TheDecimalKeyFilterInThePriceColumn)
{
    openActief();
    klik(form->VolgendeBitBtn);
    klik(form->WijzigenBitbtn);
    naarCel(0, 0);
    typ(QStringLiteral("1"));
    tab();
    EXPECT_EQ(grid()->selectedIndex(), 1 + 0) << "Omschrijving is next";
    naarCel(0, 2);
    // The point becomes a comma and the fourth decimal is refused: "1.2500" ends as "1,250".
    typ(QStringLiteral("1.2500"));
    EXPECT_EQ(grid()->inplaceEditor()->text(), QStringLiteral("1,250"));
    QTest::keyClicks(grid()->inplaceEditor(), QStringLiteral(",."));
    EXPECT_EQ(grid()->inplaceEditor()->text(), QStringLiteral("1,250"));
    // At "1,250" the separators could also have been refused because the decimals were full. With
    // "3," there is room left: the second comma and the point are dropped, the 7 is accepted, and
    // the result is "3,7".
    grid()->inplaceEditor()->setText(QStringLiteral("3,"));
    QTest::keyClicks(grid()->inplaceEditor(), QStringLiteral(",.7"));
    EXPECT_EQ(grid()->inplaceEditor()->text(), QStringLiteral("3,7"));
    tab();
    // Into an empty cell "." passes unchanged.
    naarCel(0, 3);
    grid()->setFocus();
    typ(QStringLiteral("."));
    EXPECT_EQ(grid()->inplaceEditor()->text(), QStringLiteral("."));
    // Emptied before leaving the cell, so that a lone point is not left behind as the discount.
    grid()->inplaceEditor()->clear();
    tab();
}

// One row for every case the question at saving has to tell apart: nothing agreed as zeros, a
// discount without price, both values empty, and an unknown article. The row of customer 12 shows
// that the clean-up stays with the current customer.
TEST_F(PrijsAfspraken, SaveWithYesRemovesRowsThatAgreeNothingOrHaveNoArticle)
{
    afspraak(5, 1, 0.0, 0.0);
    afspraak(5, 2, 0.0, 5.0);
    afspraak(5, 3, QVariant(), QVariant());
    afspraak(5, 77, 1.0, 1.0);  // an article that no longer exists
    afspraak(12, 1, 0.0, 0.0);
    // The order matters: No keeps all five rows, so the pass with Yes starts from the same data.
    for (const int antwoord : {dlg::mrNo, dlg::mrYes}) {
        openActief();
        klik(form->WijzigenBitbtn);
        QString vraag;
        // The question is read and answered on the real message window by the names of its parts.
        // The references are good here, as the handler runs inside the click on OpslaanBitBtn
        // below, while the locals still exist.
        testenv::script().onModal([&](QWidget *w) {
            if (auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                vraag = memo->toPlainText();
            if (auto *b = w->findChild<QPushButton *>(antwoord == dlg::mrYes ? QStringLiteral("YesButton")
                                                                             : QStringLiteral("NoButton")))
                b->click();
            return antwoord;
        });
        klik(form->OpslaanBitBtn);
        EXPECT_EQ(vraag, QStringLiteral("Wilt u alle regels verwijderen waar de \nkortingpercentage gelijk is aan '0' en \n"
                                        "waar de standaardprijs ook gelijk is aan '0'?"));
        // After Yes, 5/1 goes because both values are 0, 5/3 because both are empty, and 5/77
        // because its article does not exist, although it has a price and a discount. 5/2 stays
        // for its 5 %.
        if (antwoord == dlg::mrNo)
            EXPECT_EQ(opgeslagen().size(), 5);
        else
            EXPECT_EQ(opgeslagen(), QStringList({"5/2/0/5", "12/1/0/0"}));
        EXPECT_EQ(form->Modus, 2);
        // Closes the window, so that the next pass opens a new one on the rows as stored.
        dlg::done(form, dlg::mrCancel);
        settle();
    }
}

TEST_F(PrijsAfspraken, CancelPutsBackExactlyTheRowsOfTheSnapshot)
{
    // The empty discount is part of the test: after cancelling it must be empty again and not 0.
    afspraak(5, 1, 1.5, QVariant());
    afspraak(5, 2, 0.0, 12.5);
    afspraak(5, 3, 7.0, 1.0);
    afspraak(12, 1, 3.0, 3.0);
    // The three articles are all in use for customer 5, so the added row needs a fourth one that
    // is valid and no duplicate.
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 4}, {"Omschrijving", "Koek"}, {"Verkoopprijs", 1.0}});
    const QStringList voor = opgeslagen();
    openActief();
    klik(form->WijzigenBitbtn);
    // Three rows changed, one added.
    for (int rij = 0; rij < 3; ++rij) {
        naarCel(rij, 2);
        typ(QStringLiteral("9"));
        tab();
    }
    naarCel(2, 0);
    // Down on the last row appends an empty row.
    alsGebruiker(grid(), [&] { QTest::keyClick(grid(), Qt::Key_Down); });
    naarCel(3, 0);
    typ(QStringLiteral("4"));
    tab();
    // Leaving the new row upwards stores it. That makes five in all: three changed, one new, and
    // the one of customer 12.
    alsGebruiker(grid(), [&] { QTest::keyClick(grid(), Qt::Key_Up); });
    EXPECT_EQ(opgeslagen().size(), 5);
    EXPECT_NE(opgeslagen(), voor);
    testenv::script().clear();
    testenv::script().answer(dlg::mrYes);
    // Escape goes to whatever has the focus, as it would for a user, whether that is the grid or
    // an open cell editor.
    QWidget *w = QApplication::focusWidget();
    alsGebruiker(w, [&] { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(testenv::script().texts(), QStringList({"Wilt u de huidige bewerking ongedaan maken?"}));
    EXPECT_EQ(opgeslagen(), voor);
    EXPECT_EQ(form->Modus, 2);
    // The three rows of customer 5, so the added one has left the grid as well as the table.
    EXPECT_EQ(rijen(), 3);
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
}

TEST_F(PrijsAfspraken, TextInTheOpenCellCountsAtSaveAndNotAtCancel)
{
    afspraak(5, 1, 1.0, 0.0);
    openActief();
    klik(form->WijzigenBitbtn);
    naarCel(0, 2);
    // The cell is deliberately not left: the 7 exists in the editor alone when cancel is clicked.
    typ(QStringLiteral("7"));
    klik(form->AnnulerenBitBtn);
    settle();
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
    // Browse shows that no half-finished edit is left that could still be posted later.
    EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Browse);
    klik(form->WijzigenBitbtn);
    naarCel(0, 2);
    typ(QStringLiteral("8"));
    testenv::script().onModal([](QWidget *) { return int(dlg::mrNo); });
    klik(form->OpslaanBitBtn);
    settle();
    // This time the open text is taken along: the price went from 1 to 8 although the cell was
    // never left.
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/8/0"}));
    EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Browse);
}

TEST_F(PrijsAfspraken, CopyFromArticlesThenCancelLeavesNoRows)
{
    openActief();
    klik(form->VolgendeBitBtn);  // 12
    kopieAntwoord(0);
    klik(form->CopyGegevensBitBtn);
    // One row per article, with price and discount 0, is already stored while the form goes on in
    // Modus 0 for the user to fill them in. Cancelling therefore has to delete stored rows and not
    // merely drop pending ones.
    EXPECT_EQ(opgeslagen(), QStringList({"12/1/0/0", "12/2/0/0", "12/3/0/0"}));
    EXPECT_EQ(form->Modus, 0);
    EXPECT_EQ(rijen(), 3);
    klik(form->AnnulerenBitBtn);
    EXPECT_TRUE(opgeslagen().isEmpty());
    EXPECT_EQ(rijen(), 0);
}

TEST_F(PrijsAfspraken, CopyFromACustomerStoresTheRowsAtOnce)
{
    afspraak(5, 1, 1.5, 2.0);
    afspraak(5, 3, 0.0, 4.0);
    openActief();
    klik(form->VolgendeBitBtn);  // 12
    kopieAntwoord(1, QStringLiteral("5"));
    klik(form->CopyGegevensBitBtn);
    // The values are copied as they are, also the price of 0 with its 4 %, and the source rows
    // stay. Unlike the copy from articles this ends in Modus 2, so there is nothing left to save
    // or cancel.
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1,5/2", "5/3/0/4", "12/1/1,5/2", "12/3/0/4"}));
    EXPECT_EQ(form->Modus, 2);
    EXPECT_EQ(rijen(), 2);
}

TEST_F(PrijsAfspraken, DeleteAllMovesToTheLowestCustomerWithRowsAndSelectionDeletesTheSelectedRows)
{
    afspraak(5, 1, 1.0, 0.0);
    afspraak(12, 1, 1.0, 0.0);
    afspraak(12, 2, 2.0, 0.0);
    afspraak(12, 3, 3.0, 0.0);
    openActief();
    klik(form->VolgendeBitBtn);  // 12
    ASSERT_EQ(rijen(), 3);
    // Rows 1 and 3 selected with the mouse.
    auto klikRij = [&](int rij, Qt::KeyboardModifiers mods) {
        const QRect r = grid()->visualRect(grid()->model()->index(rij, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, mods, r.center());
    };
    klikRij(0, {});
    // Control adds the row to the selection; a plain click would replace the first one.
    klikRij(2, Qt::ControlModifier);
    verwijderAntwoord(false);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0", "12/2/2/0"}));
    EXPECT_EQ(rijen(), 1);
    verwijderAntwoord(true);
    klik(form->VerwijderenBitBtn);
    // "Alles" means all rows of the current customer: the agreement of customer 5 survives.
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
    // Customer 12 has no rows left, so the form moves on to one that has.
    EXPECT_EQ(nummer(), QStringLiteral("5"));
    EXPECT_EQ(rijen(), 1);
}

// Guards the link between what is painted and what is deleted at three moments: before any
// selection, while the question is open, and after a delete. The current row by itself must not
// count as selected.
TEST_F(PrijsAfspraken, SelectionDeletesTheRowsPaintedSelectedAndNoOthers)
{
    for (int kode : {1, 2, 3})
        afspraak(12, kode, double(kode), 0.0);
    openActief();
    klik(form->VolgendeBitBtn);  // 12; the number edit has the focus
    ASSERT_EQ(rijen(), 3);
    // Nothing is selected yet, so nothing is painted and nothing deleted.
    EXPECT_EQ(gemarkeerd(), QList<int>());
    verwijderAntwoord(false);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(opgeslagen(), QStringList({"12/1/1/0", "12/2/2/0", "12/3/3/0"}));
    // A clicked row stays painted while the dialog asks about it, and is the one deleted.
    klikRij(grid(), 1);
    EXPECT_EQ(gemarkeerd(), QList<int>({1}));
    QList<int> tijdensVraag;
    testenv::script().onModal([&](QWidget *w) {
        auto *d = qobject_cast<TDeleteSelectieForm *>(w);
        if (!d)
            return int(dlg::mrCancel);
        // Measured inside the dialog, when the grid no longer has the focus and the user still has
        // to see which row is meant.
        tijdensVraag = gemarkeerd();
        QTest::mouseClick(d->OpslaanBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(tijdensVraag, QList<int>({1}));
    EXPECT_EQ(opgeslagen(), QStringList({"12/1/1/0", "12/3/3/0"}));
    // After the delete no row is selected: a second "Selectie" deletes nothing.
    ASSERT_EQ(rijen(), 2);
    EXPECT_EQ(gemarkeerd(), QList<int>());
    verwijderAntwoord(false);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(opgeslagen(), QStringList({"12/1/1/0", "12/3/3/0"}));
}

TEST_F(PrijsAfspraken, NoEmptyRowIsStoredByInsertOrBySaving)
{
    afspraak(5, 1, 1.0, 0.0);
    openActief();
    klik(form->WijzigenBitbtn);
    naarCel(0, 0);
    toets(Qt::Key_Down);  // a new empty row at the end
    ASSERT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
    // Insert on a row that is still empty must not post it, but leaves the grid on an empty row as
    // before.
    toets(Qt::Key_Insert);
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
    EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
    testenv::script().answer(dlg::mrNo);  // keep rows at save
    // Saving with an empty row pending drops that row, even though the answer is to keep rows.
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
    EXPECT_EQ(rijen(), 1);
    // New rows for a customer without rows, saved untouched.
    klik(form->VolgendeBitBtn);  // 12
    klik(form->WijzigenBitbtn);
    // Here the form itself has started the first new row, so saving at once must leave nothing
    // behind.
    ASSERT_EQ(form->Modus, 1);
    testenv::script().answer(dlg::mrNo);
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
    EXPECT_EQ(form->Modus, 2);
}

TEST_F(PrijsAfspraken, ShiftOnTheLastColumnJumpsToTheDiscountAndCtrlDDeletesTheRow)
{
    afspraak(5, 1, 1.0, 0.0);
    afspraak(5, 2, 2.0, 0.0);
    openActief();
    klik(form->WijzigenBitbtn);
    naarCel(0, 6);
    QTest::keyClick(grid(), Qt::Key_Shift, Qt::ShiftModifier);
    // From column 6, the last, pressing Shift alone goes to column 3, the discount percentage.
    EXPECT_EQ(grid()->selectedIndex(), 3);
    naarCel(1, 0);
    QTest::keyClick(grid(), Qt::Key_D, Qt::ControlModifier);
    settle();
    EXPECT_EQ(opgeslagen(), QStringList({"5/1/1/0"}));
    EXPECT_TRUE(testenv::script().texts().isEmpty());  // no question
}

TEST_F(PrijsAfspraken, EnterOnANumberWithoutCustomerStartsNoRows)
{
    openActief();
    form->DebiteurnummerEdit->setFocus();
    form->DebiteurnummerEdit->selectAll();
    QTest::keyClicks(form->DebiteurnummerEdit, QStringLiteral("99"));
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(testenv::script().texts(), QStringList({"Het opgegeven klantnummer komt niet in het klantenbestand voor.\r"
                                                      "Geef een bestaande klantnummer op."}));
    // On a known customer without rows the same key would have started Modus 1.
    EXPECT_EQ(form->Modus, 2);
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
}

TEST_F(PrijsAfspraken, TheCopyDialogChecksTheSourceCustomer)
{
    // Gives customer 5 an agreement, so that 17 is the case of a customer that exists but has
    // nothing to copy.
    afspraak(5, 1, 1.0, 0.0);
    TSelectiePrijsAfsprakenForm d;
    d.ZetKopieerModus(1);
    d.show();
    settle();
    EXPECT_TRUE(d.VanArtikelenRadioButton->isChecked());
    EXPECT_FALSE(d.DebnrEdit->isVisible());
    // The cases follow the checks from coarse to fine: no number, a number without customer, a
    // customer without agreements.
    const struct {
        const char *nummer;
        const char *melding;
    } gevallen[] = {{"", "U heeft geen klantnummer opgegeven!"},
                    {"99", "Klantnummer 99 bestaat niet."},
                    {"17", "Klantnummer 17 heeft geen prijsafspraken!"}};
    kiesRadio(d.VanKlantRadioButton);
    EXPECT_TRUE(d.DebnrEdit->isVisible());
    for (const auto &g : gevallen) {
        d.DebnrEdit->setText(QString::fromLatin1(g.nummer));
        testenv::script().clear();
        QTest::mouseClick(d.OpslaanBitBtn, Qt::LeftButton);
        EXPECT_EQ(testenv::script().texts(), QStringList({QString::fromLatin1(g.melding)})) << g.nummer;
        EXPECT_EQ(d.BronSoort, 1);
        // After a refusal BronSoort is already 1 while BronKlant stays -1, so the kind alone does
        // not say that there is a valid source.
        EXPECT_EQ(d.BronKlant, -1);
        EXPECT_TRUE(d.isVisible());
    }
    d.DebnrEdit->setText(QStringLiteral("5"));
    // The name follows the number as soon as it is set, before the button is pressed.
    EXPECT_EQ(d.DebnaamEdit->text(), QStringLiteral("Bakker Vijf"));
    testenv::script().clear();
    QTest::mouseClick(d.OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(d.BronKlant, 5);
}

TEST_F(PrijsAfspraken, FromArticlesTheDialogGivesKindZeroWhateverIsTyped)
{
    TSelectiePrijsAfsprakenForm d;
    d.ZetKopieerModus(1);
    // This number would be refused for a copy from a customer; with "van artikelen" chosen it must
    // not even be checked.
    d.DebnrEdit->setText(QStringLiteral("99"));
    QTest::mouseClick(d.OpslaanBitBtn, Qt::LeftButton);
    EXPECT_EQ(d.BronSoort, 0);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    TSelectiePrijsAfsprakenForm e;
    QTest::mouseClick(e.AnnulerenBitBtn, Qt::LeftButton);
    // -1 means nothing chosen and has to differ from 0, which stands for the copy from articles.
    EXPECT_EQ(e.BronSoort, -1);
    EXPECT_EQ(e.BronKlant, -1);
}

TEST_F(PrijsAfspraken, TheDeleteDialogOpensOnSelectionAndEscCancels)
{
    TDeleteSelectieForm d;
    d.show();
    d.activateWindow();
    [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(&d);
    EXPECT_TRUE(d.SelectieRadioButton->isChecked());
    QTest::keyClick(d.SelectieRadioButton, Qt::Key_Escape);
    // Escape leaves Keuze at -1. A 0 would mean "Alles", as the second dialog below shows, so the
    // two must not be confused.
    EXPECT_EQ(d.Keuze, -1);
    TDeleteSelectieForm e;
    kiesRadio(e.AllesRadioButton);
    QTest::mouseClick(e.OpslaanBitBtn, Qt::LeftButton);
    EXPECT_EQ(e.Keuze, 0);
}

} // namespace
