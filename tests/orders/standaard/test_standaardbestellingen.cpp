// The standard orders driven as a user would: opening and the columns, the
// snapshot text on the clipboard and cancel restoring the rows exactly (also
// with ";" and '"' in a customer's own code), a second row for one article,
// the day columns' key filter, save dropping rows without a valid article,
// the customer checks of the grid and of the exceptions panel, the
// navigator after an unknown number, the keys of the exceptions' edits,
// select all and invert through the options window, copy "van artikelen"
// then cancel, and delete "Alles" staying on the customer.

#include "catalogusfixture.h"
#include "klantgridkit.h"
#include "windowsize.h"

#include "catalogue/klantgrid/selectieprijsafspraken.h"
#include "catalogue/klantgrid/verwijderselectie.h"
#include "orders/ordertables.h"
#include "orders/standaard/standaardbestellingen.h"
#include "orders/standaard/standaardopties.h"
#include "orders/standaard/uitzonderingenpanel.h"
#include "platform/controls/dbcontrols.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

using Venster = TOnderhoudStandaardbestellingenForm2;
using namespace gridkit;

// Runs the standard orders window against a small database with four customers (5, 7, 12, 17) and
// four articles (1, 2, 3, 12). A test stores its own order rows with bestelling() before it opens
// the window, drives the form with clicks and keys, and then compares three things: the grid's
// texts, the form's mode, and the stored rows as opgeslagen() or sleutels() reads them back. In
// these tests mode 0 is editing existing rows, mode 1 is entering rows for a customer without any,
// and mode 2 is browsing.
class Standaard : public CatalogusVensterFixture<Venster> {
protected:
    // Adds the order tables to those of the catalogue. The override replaces the inherited one, so
    // the base version has to be called by name.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    void SetUp() override
    {
        // Has to come first, since the lines below already write through HoofdDataModule.
        VensterFixture::SetUp();
        // The first entry alone spells out std::pair: it fixes the element type for the list, and
        // the other braces convert to it.
        for (const auto &[nr, naam] : {std::pair{5, "Bakker Vijf"}, {7, "Zeven"}, {12, "Twaalf"}, {17, "Zeventien"}})
            voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", nr},
                                                        {"DebiteurNaam", QString::fromLatin1(naam)},
                                                        {"DebiteurStraatnaam", "Dorpsstraat"},
                                                        {"DebiteurHuisnummer", "3"},
                                                        {"DebiteurPostcode", "1234 AB"},
                                                        {"DebiteurWoonplaats", "Utrecht"}});
        // Codes 77 and 99 are left out on purpose by the tests that need an article that does not
        // exist, so adding them here would break those tests.
        for (const auto &[kode, oms] : {std::pair{1, "Brood"}, {2, "Krentenbol"}, {3, "Taart"}, {12, "Kaiserbroodje"}})
            voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", kode}, {"Omschrijving", QString::fromLatin1(oms)}});
    }
    void TearDown() override
    {
        // Several tests end while the form is still in mode 0 or 1. It is put back in mode 2,
        // where saving and cancelling also end, before the base class tears down. A test that
        // stopped before opening the window has no form, hence the check.
        if (form)
            form->ZetModus(2);
        VensterFixture::TearDown();
    }
    // Stores one order row. The key goes in first; further fields are set in a second step, by
    // finding the row again on customer and article and editing it. Without further fields every
    // quantity stays empty, which is not the same as zero.
    static void bestelling(int nr, int kode, std::initializer_list<std::pair<const char *, QVariant>> meer = {})
    {
        db::Table &t = *HoofdDataModule->StandaardBestellingenTabel;
        voegToe(t, {{"DebiteurNummer", nr}, {"ArtikelKode", kode}});
        if (meer.size() == 0)
            return;
        t.open();
        // ASSERT leaves this helper and not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(t.findKey({nr, kode}));
        t.edit();
        for (const auto &[veld, waarde] : meer)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
    }
    // Every stored row with all its values, in key order.
    static QStringList opgeslagen()
    {
        // A table object of its own, so that reading all rows does not move the position of the
        // tables the form works with.
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("stdbst.db"));
        // The order is by number, customer first, so the result does not depend on the order in
        // which a test stored its rows: 5|1 comes before 12|1.
        t.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
        t.open();
        QStringList uit;
        for (t.first(); !t.eof(); t.next()) {
            QStringList w;
            // An empty field gives an empty text but keeps its place. A row has 55 fields: two key
            // fields, the own code, seven days, and five exceptions of two weeks and seven days
            // each.
            for (int i = 0; i < t.fieldDefs().size(); ++i)
                w << t.field(i).asString();
            uit << w.join(QLatin1Char('|'));
        }
        return uit;
    }
    // Customer and article of every stored row.
    static QStringList sleutels()
    {
        QStringList uit;
        // Sections 0 to 1 are the first two fields, so "5|1|B1|..." becomes "5|1".
        for (const QString &r : opgeslagen())
            uit << r.section(QLatin1Char('|'), 0, 1);
        return uit;
    }
    // Opens the window and makes it the active one. Qt reports no focus widget for an application
    // without an active window, so tests that look at the focus start here.
    Venster *openActief()
    {
        open();
        form->activateWindow();
        // The wait ends after a time limit and its result is not tested, so a window that did not
        // become active shows up in the focus checks that follow.
        [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(form);
        settle();
        return form;
    }
    TDBGridESC *grid() const { return form->Grid; }
    // Gives the text as the user sees it, not the stored value: a quantity of 2.5 reads "2,50".
    QString cel(int rij, int kolom) const { return grid()->model()->index(rij, kolom).data().toString(); }
    int rijen() const { return grid()->model()->rowCount(); }
    QString nummer() const { return form->DebiteurnummerEdit->text(); }
    // Finds an edit of the exceptions panel by its object name. A function that returns a value
    // cannot use ASSERT, so a wrong name is recorded by EXPECT and the caller gets null.
    controls::DBEdit *paneelEdit(const char *naam) const
    {
        auto *e = form->UitZonderingenPanel->findChild<controls::DBEdit *>(QString::fromLatin1(naam));
        EXPECT_NE(e, nullptr) << naam;
        return e;
    }
    // Replaces the customer number by real clicks and keys, so that the edit's key handling and
    // change signals take part. With an empty text the Backspace alone does the work and the field
    // stays empty.
    void typNummer(const QString &tekst)
    {
        QTest::mouseClick(form->DebiteurnummerEdit, Qt::LeftButton);
        form->DebiteurnummerEdit->selectAll();
        QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Backspace);
        QTest::keyClicks(form->DebiteurnummerEdit, tekst);
        settle();
    }
    // Prepares the answer to the copy window; call it before the click that opens that window.
    // With 1 it picks the copy from a customer, with another value it leaves the choice the window
    // opens with.
    void kopieAntwoord(int soort)
    {
        testenv::script().onModal([soort](QWidget *w) {
            auto *d = qobject_cast<TSelectiePrijsAfsprakenForm *>(w);
            // Another window than the expected one is cancelled, so a wrong turn ends in a failed
            // check instead of a click on a null pointer.
            if (!d)
                return int(dlg::mrCancel);
            if (soort == 1)
                kiesRadio(d->VanKlantRadioButton);
            QTest::mouseClick(d->OpslaanBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    }
    // The options window answered with one of its items, or cancelled (-1).
    void optiesAntwoord(int item, QString *titel = nullptr, QStringList *items = nullptr)
    {
        // The pointers are captured as they are and written to when the window appears, so the
        // caller's variables have to live until the click that opens it has returned.
        testenv::script().onModal([item, titel, items](QWidget *w) {
            auto *d = qobject_cast<TPrijsAfsprakenPerArtikelgroepOptionForm2 *>(w);
            if (!d)
                return int(dlg::mrCancel);
            // Title and button text are joined with "/" so that one comparison covers both.
            if (titel)
                *titel = d->windowTitle() + QLatin1Char('/') + d->CancelBitBtn->text();
            if (items) {
                // The checked item gets a "*" behind its text, which shows the preset choice. This
                // has to be read before an item is picked below.
                for (QRadioButton *r : d->Items)
                    *items << r->text() + (r->isChecked() ? QStringLiteral("*") : QString());
            }
            if (item < 0) {
                QTest::mouseClick(d->CancelBitBtn, Qt::LeftButton);
                return int(dlg::mrCancel);
            }
            kiesRadio(d->Items.at(item));
            QTest::mouseClick(d->OKBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    }
};

TEST_F(Standaard, OpensOnTheLowestCustomerWithTheColumnsAndFits)
{
    // Two days and the own code are filled and the other five days are not, so the row shows both
    // how a number is written and that an empty quantity gives an empty cell.
    bestelling(5, 1, {{"StandaardAantalMaandag", 2.5}, {"StandaardAantalZondag", 1.0}, {"KlantArtikelKode", "B1"}});
    bestelling(7, 2);
    openActief();
    EXPECT_EQ(nummer(), QStringLiteral("5"));
    EXPECT_EQ(form->DebiteurenDebiteurNaamEdit->text(), QStringLiteral("Bakker Vijf"));
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
    ASSERT_EQ(rijen(), 1);
    QStringList titels, rij;
    for (int k = 0; k < grid()->model()->columnCount(); ++k) {
        titels << grid()->model()->headerData(k, Qt::Horizontal).toString();
        rij << cel(0, k);
    }
    EXPECT_EQ(titels, QStringList({"Artnr.", "Omschrijving", "Ma", "Di", "Wo", "Do", "Vr", "Za", "Zo", "artnr. kl."}));
    EXPECT_EQ(rij, QStringList({"1", "Brood", "2,50", "", "", "", "", "", "1,00", "B1"}));
    EXPECT_EQ(grid()->HRulerWidth(), 2);
    EXPECT_EQ(grid()->VRulerWidth(), 3);
    // The navigator instead of the four buttons; the exceptions only while editing.
    EXPECT_TRUE(form->DEBDBNavigator->isVisible());
    EXPECT_FALSE(form->FirstBitBtn->isVisible());
    EXPECT_TRUE(form->OptionBitBtn->isEnabled());
    EXPECT_FALSE(form->UitZonderingenPanel->isEnabled());
    EXPECT_EQ(form->UitZonderingenPanel->OmschrijvingDBText->text(), QStringLiteral("Brood"));
    EXPECT_TRUE(form->AllesSelecteren1->isEnabled());
    // The size the form needs must stay within the room the program allows for a window; a wider
    // column or an extra control can break this.
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(Standaard, ChangePutsTheSnapshotTextOnTheClipboardAndCancelRestoresTheRowsExactly)
{
    // Article 12 is stored before article 3, so that the order of the lines on the clipboard can
    // only come from the key.
    bestelling(7, 12, {{"StandaardAantalMaandag", 10.0}});
    // The own code holds both the separator and the quote of the snapshot text. A cancel that
    // rebuilt the rows by splitting that text would go wrong on it.
    bestelling(7, 3, {{"KlantArtikelKode", "a;b\"c"},
                      {"StandaardAantalDinsdag", 2.5},
                      {"UZ1WeekVan", 5.0},
                      {"UZ1WeekTotEnMet", 8.0},
                      {"UZ1AantalMaandag", 1.0},
                      {"UZ5AantalZondag", 0.25}});
    bestelling(5, 1, {{"StandaardAantalMaandag", 1.0}});
    // Taken over all customers, so the comparison after the cancel also shows that the row of
    // customer 5 was left alone.
    const QStringList voor = opgeslagen();
    openActief();
    form->DEBDBNavigator->btnClick(controls::DBNavigator::Next);
    settle();
    ASSERT_EQ(nummer(), QStringLiteral("7"));
    // Emptied first, so that text left by something else cannot pass for the snapshot.
    QGuiApplication::clipboard()->clear();
    klik(form->WijzigenBitbtn);
    EXPECT_EQ(form->Modus, 0);
    const QString tekst = QGuiApplication::clipboard()->text();
    const QStringList regels = tekst.split(QStringLiteral("\r\n"));
    // Two rows give three pieces, the last one being empty. ASSERT is used because the lines below
    // index into the list.
    ASSERT_EQ(regels.size(), 3) << tekst.toStdString();
    EXPECT_EQ(regels.at(2), QString());  // the last line ends with CR LF too
    // Article 3 first (key order): 56 values, the texts between quotes as they are.
    QStringList drie(56);
    // The places: 0 customer, 1 article, 2 description, 3 own code, 4 to 10 the days, then nine
    // per exception from 11 on: two weeks and seven days. Tuesday is thus 5, exception 1 starts at
    // 11, and Sunday of exception 5 is 11 + 4 * 9 + 8 = 55.
    drie[0] = "7", drie[1] = "3", drie[2] = "\"Taart\"", drie[3] = "\"a;b\"c\"", drie[5] = "2,5";
    drie[11] = "5", drie[12] = "8", drie[13] = "1", drie[55] = "0,25";
    EXPECT_EQ(regels.at(0), drie.join(QLatin1Char(';')));
    // Five values with four separators, and 51 more separators for the empty rest, make 55
    // separators and so 56 values.
    EXPECT_EQ(regels.at(1), QStringLiteral("7;12;\"Kaiserbroodje\";\"\";10") + QString(51, QLatin1Char(';')));

    // Two rows changed (a quantity, the own code), one added, then cancelled.
    naarCel(grid(), 0, 2);
    typ(grid(), QStringLiteral("4"));
    tab();
    naarCel(grid(), 1, 9);
    // The new code again has a quote and a separator, so both the old and the new text are awkward
    // ones.
    typ(grid(), QStringLiteral("x\";y"));
    tab();
    naarCel(grid(), 1, 0);
    // Down on the last row opens a new one, which gets article 1.
    alsGebruiker(grid(), [&] { QTest::keyClick(grid(), Qt::Key_Down); });
    naarCel(grid(), 2, 0);
    typ(grid(), QStringLiteral("1"));
    tab();
    // Leaving the new row is what stores it.
    alsGebruiker(grid(), [&] { QTest::keyClick(grid(), Qt::Key_Up); });
    // Three rows at the start and one added. The edits are in the table by now, so the cancel has
    // to undo stored changes and not merely drop unsaved ones.
    EXPECT_EQ(opgeslagen().size(), 4);
    EXPECT_NE(opgeslagen(), voor);
    klik(form->AnnulerenBitBtn);
    EXPECT_EQ(opgeslagen(), voor);
    EXPECT_EQ(form->Modus, 2);
    EXPECT_EQ(rijen(), 2);
    EXPECT_EQ(cel(0, 9), QStringLiteral("a;b\"c"));
}

TEST_F(Standaard, ASecondRowForOneArticleAsksAndYesClearsTheCodeNoDropsTheRow)
{
    bestelling(5, 1, {{"StandaardAantalMaandag", 3.0}});
    openActief();
    klik(form->WijzigenBitbtn);
    // Both answers are played on the same form, one after the other, so the first must leave the
    // grid fit for a second attempt. The "\r" in the message is its line break.
    for (const int antwoord : {dlg::mrYes, dlg::mrNo})
        TweedeRijVoorArtikel(form, QStringLiteral("1"), antwoord, QStringLiteral(
            "Artikelnummer 1 komt al in voor in de standaardbestellingen!\rGeef een ander artikelkode op!"));
    // Neither answer may leave a second row behind in the table.
    EXPECT_EQ(sleutels(), QStringList({"5|1"}));
}

TEST_F(Standaard, AnUnknownArticleCodeIsAnsweredAsInThePriceAgreementsAndKeepsTheFocus)
{
    // Customer 12 has no orders, so Wijzigen gives an empty first row to type in.
    openActief();
    typNummer(QStringLiteral("12"));
    klik(form->WijzigenBitbtn);
    naarCel(grid(), 0, 0);
    typ(grid(), QStringLiteral("99"));
    // Cleared just before the Tab, so that the message checked below comes from leaving the cell.
    testenv::script().clear();
    tab();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Onbekende artikelkode!\rGeef een geldige artikelkode op!")));
    // The editor must still be open with the refused code in it; it is used through its pointer
    // further on.
    ASSERT_NE(grid()->inplaceEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), grid()->inplaceEditor());
    EXPECT_EQ(grid()->selectedIndex(), 0);
    // Selecting everything makes the 3 replace the refused 99 instead of being added to it.
    grid()->inplaceEditor()->selectAll();
    typ(grid(), QStringLiteral("3"));
    testenv::script().clear();
    tab();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(cel(0, 1), QStringLiteral("Taart"));
    // The panel follows the current row, so its description has to change along with the grid's.
    EXPECT_EQ(form->UitZonderingenPanel->OmschrijvingDBText->text(), QStringLiteral("Taart"));
}

TEST_F(Standaard, OneDownOnTheLastRowOpensANewRowAndTabGoesFromTheArticleToMonday)
{
    bestelling(5, 1);
    openActief();
    klik(form->WijzigenBitbtn);
    ASSERT_EQ(form->Modus, 0);
    ASSERT_EQ(rijen(), 1);
    toets(Qt::Key_Down);
    // The new row is visible in the grid but is not stored yet; that happens when the user leaves
    // it.
    EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
    EXPECT_EQ(rijen(), 2);
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    typ(grid(), QStringLiteral("2"));
    tab();
    EXPECT_EQ(grid()->selectedIndex(), 2) << "the description is passed over";
    typ(grid(), QStringLiteral("3"));
    // Typing opened the cell editor, and the first key must not get lost in doing so.
    ASSERT_NE(grid()->inplaceEditor(), nullptr);
    EXPECT_EQ(grid()->inplaceEditor()->text(), QStringLiteral("3"));
    // Shift+Tab from Monday goes back to the code, Tab on to Monday again.
    toets(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid()->selectedIndex(), 0);
    tab();
    EXPECT_EQ(grid()->selectedIndex(), 2);
    // One Down stores the row and opens the next new one.
    toets(Qt::Key_Down);
    // Article 2 is now stored, while the third row in the grid is again one that exists in the
    // insert state alone.
    EXPECT_EQ(sleutels(), QStringList({"5|1", "5|2"}));
    EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
    EXPECT_EQ(rijen(), 3);
    EXPECT_EQ(grid()->currentIndex().row(), 2);
    EXPECT_EQ(cel(1, 1), QStringLiteral("Krentenbol"));
    EXPECT_EQ(cel(1, 2), QStringLiteral("3,00"));
    // Up leaves the untouched new row behind.
    toets(Qt::Key_Up);
    EXPECT_EQ(rijen(), 2);
    EXPECT_EQ(sleutels(), QStringList({"5|1", "5|2"}));
}

TEST_F(Standaard, TheDayColumnsTakeTwoDecimalsAndTheOwnCodeEveryKey)
{
    openActief();
    typNummer(QStringLiteral("12"));
    klik(form->WijzigenBitbtn);
    // Mode 1 because customer 12 has no rows yet.
    ASSERT_EQ(form->Modus, 1);
    naarCel(grid(), 0, 0);
    // The row gets a valid article before the other cells are tried, so no message about the
    // article gets in between.
    typ(grid(), QStringLiteral("2"));
    tab();
    // Each case types keys into one column and gives the text the editor should then hold. Take
    // "2,500": "2,50" is accepted key by key and the last 0 falls away. In "3,,.5" the second
    // comma and the point are both dropped, leaving "3,5".
    const struct {
        int kolom;
        const char *getypt;
        const char *tekst;
    } gevallen[] = {
        {2, "2,500", "2,50"},   // the third decimal is refused
        {3, "1.25", "1,25"},    // "." becomes ","
        {4, "3,,.5", "3,5"},    // no second separator right after the first
        {5, ".", "."},          // into an empty cell a key passes as it is
        {9, "1.234,5", "1.234,5"},
    };
    for (const auto &g : gevallen) {
        naarCel(grid(), 0, g.kolom);
        typ(grid(), QString::fromLatin1(g.getypt));
        ASSERT_NE(grid()->inplaceEditor(), nullptr);
        EXPECT_EQ(grid()->inplaceEditor()->text(), QString::fromLatin1(g.tekst)) << g.getypt;
        // Emptied before leaving, so that a text such as "." is not handed on as the cell's value.
        grid()->inplaceEditor()->clear();
        tab();
    }
}

TEST_F(Standaard, SaveDropsRowsWithoutAValidArticleAndKeepsOneWithoutQuantities)
{
    bestelling(5, 1, {{"StandaardAantalMaandag", 3.0}});
    bestelling(5, 2);       // every quantity empty
    bestelling(5, 77);      // an article that is gone
    bestelling(12, 77);     // another customer's row stays
    openActief();
    klik(form->WijzigenBitbtn);
    // A new row with a quantity but no article.
    naarCel(grid(), 2, 0);
    alsGebruiker(grid(), [&] { QTest::keyClick(grid(), Qt::Key_Down); });
    naarCel(grid(), 3, 2);
    typ(grid(), QStringLiteral("4"));
    tab();
    testenv::script().clear();
    klik(form->OpslaanBitBtn);
    EXPECT_TRUE(testenv::script().texts().isEmpty());  // no question
    // Two rows go: 5|77, whose article does not exist, and the new one without an article. 5|2
    // stays although it has no quantities, and 12|77 shows that the clean-up keeps to the current
    // customer.
    EXPECT_EQ(sleutels(), QStringList({"5|1", "5|2", "12|77"}));
    EXPECT_EQ(form->Modus, 2);
    EXPECT_EQ(rijen(), 2);
}

TEST_F(Standaard, TheCustomerChecksOfTheGridAndOfTheExceptionsPanelInModeOne)
{
    // Customer 17 exists and already has an order, which the second check in each group of the
    // table below needs.
    bestelling(17, 1);
    openActief();
    typNummer(QStringLiteral("99"));
    // Enter runs "&Wijzigen": new rows, and the grid's checks on entering it.
    testenv::script().clear();
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->Modus, 1);
    EXPECT_EQ(testenv::script().texts(), QStringList({"Voor dit klantnummer zijn er geen gegevens aanwezig in het "
                                                      "debiteurbestand.\rGeef een andere klantnummer op."}));
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
    // The grid and the panel ask the same three things (no number, a customer with orders, an
    // unknown customer) but word them differently. The texts are compared letter for letter, so
    // they cannot be merged.
    const struct {
        bool paneel;
        const char *nummer;
        const char *melding;
    } gevallen[] = {
        {false, "", "Geef een klantnummer op!"},
        {false, "17", "Deze klant heeft al standaardbestellingen.\rGeef een ander klantnr op."},
        {false, "99", "Voor dit klantnummer zijn er geen gegevens aanwezig in het debiteurbestand.\r"
                      "Geef een andere klantnummer op."},
        {true, "", "Geef een debiteurnummer op!"},
        {true, "17", "Deze klant heeft standaardbestellingen.\rGeef een ander klantnummer op."},
        {true, "99", "Er zij geen gegevens aanwezig voor dit klantnummer.\rGeef een andere klantnummer op."},
    };
    for (const auto &g : gevallen) {
        typNummer(QString::fromLatin1(g.nummer));
        // Cleared after the number is typed, so that the list holds just what the click brings
        // about.
        testenv::script().clear();
        if (g.paneel)
            QTest::mouseClick(paneelEdit("UZ2WeekVanDBEdit"), Qt::LeftButton);
        else
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        EXPECT_EQ(testenv::script().texts(), QStringList({QString::fromLatin1(g.melding)})) << g.paneel << g.nummer;
        EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit) << g.paneel << g.nummer;
        // After a refusal the customer can still be changed; the panel with the number locks once
        // a customer passes, as the end of the test shows.
        EXPECT_TRUE(form->ZoekPanel->isEnabled());
    }
    // A customer that passes: the customer cannot be changed while editing.
    typNummer(QStringLiteral("12"));
    testenv::script().clear();
    QTest::mouseClick(paneelEdit("UZ2WeekVanDBEdit"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_FALSE(form->ZoekPanel->isEnabled());
}

TEST_F(Standaard, TheNavigatorMovesOverTheCustomersAndAfterAnUnknownNumberShowsTheFirst)
{
    openActief();
    QToolButton *volgende = form->DEBDBNavigator->button(controls::DBNavigator::Next);
    QTest::mouseClick(volgende, Qt::LeftButton);
    settle();
    EXPECT_EQ(nummer(), QStringLiteral("7"));
    QTest::mouseClick(form->DEBDBNavigator->button(controls::DBNavigator::Last), Qt::LeftButton);
    settle();
    EXPECT_EQ(nummer(), QStringLiteral("17"));
    EXPECT_EQ(form->DebiteurenDebiteurNaamEdit->text(), QStringLiteral("Zeventien"));
    const struct {
        Qt::Key toets;
        const char *na;
    } gevallen[] = {{Qt::Key_Up, "5"}, {Qt::Key_Down, "5"}};
    // Both keys lead to the first customer, because an unknown number gives no position to move on
    // from. The name is empty until then.
    for (const auto &g : gevallen) {
        typNummer(QStringLiteral("99999"));
        EXPECT_EQ(form->DebiteurenDebiteurNaamEdit->text(), QString());
        QTest::keyClick(form->DebiteurnummerEdit, g.toets);
        settle();
        EXPECT_EQ(nummer(), QString::fromLatin1(g.na));
        EXPECT_EQ(form->DebiteurenDebiteurNaamEdit->text(), QStringLiteral("Bakker Vijf"));
    }
    // From a customer that exists Up is the next one.
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Up);
    settle();
    EXPECT_EQ(nummer(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), form->DebiteurnummerEdit);
}

TEST_F(Standaard, TheExceptionsEditsTakeTheirKeysAndNoneOnARowWithoutArticle)
{
    bestelling(5, 1);
    openActief();
    klik(form->WijzigenBitbtn);
    EXPECT_TRUE(form->UitZonderingenPanel->isEnabled());
    // Selecting is for browsing only.
    EXPECT_FALSE(form->OptionBitBtn->isEnabled());
    EXPECT_FALSE(form->AllesSelecteren1->isEnabled());
    EXPECT_FALSE(form->SelectieOmkeren1->isEnabled());
    EXPECT_TRUE(form->Verwijderen1->isEnabled());
    EXPECT_FALSE(form->DEBDBNavigator->isEnabled());
    controls::DBEdit *van = paneelEdit("UZ1WeekVanDBEdit");
    controls::DBEdit *aantal = paneelEdit("UZ1AantalMaandagDBEdit");
    QTest::mouseClick(van, Qt::LeftButton);
    // Key by key: a, the comma and b are refused, 1 and 2 stay, and the 3 would be a third digit.
    QTest::keyClicks(van, QStringLiteral("a1,b23"));
    EXPECT_EQ(van->text(), QStringLiteral("12"));  // letters refused, two digits at most
    QTest::mouseClick(aantal, Qt::LeftButton);
    QTest::keyClicks(aantal, QStringLiteral("1x.5y"));
    EXPECT_EQ(aantal->text(), QStringLiteral("1,5"));
    // "1,5" has three characters and seven more are typed, but the field stops at eight. The limit
    // here is on the length, not on two decimals as in the grid.
    QTest::keyClicks(aantal, QStringLiteral("2345678"));
    EXPECT_EQ(aantal->text().size(), 8);
    // A new row without article: nothing goes in, not even a digit.
    naarCel(grid(), 0, 0);
    alsGebruiker(grid(), [&] { QTest::keyClick(grid(), Qt::Key_Down); });
    naarCel(grid(), 1, 2);
    typ(grid(), QStringLiteral("3"));
    tab();
    // The quantity alone does not get the row stored, so it is still being inserted when the panel
    // is tried.
    ASSERT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
    QTest::mouseClick(van, Qt::LeftButton);
    QTest::keyClicks(van, QStringLiteral("34"));
    // The same edit accepted digits on the first row, so the refusal depends on the current row.
    EXPECT_EQ(van->text(), QString());
    QTest::mouseClick(aantal, Qt::LeftButton);
    QTest::keyClicks(aantal, QStringLiteral("7,"));
    EXPECT_EQ(aantal->text(), QString());
}

TEST_F(Standaard, TheOptionsWindowSelectsAllAndInvertsTheSelection)
{
    for (int kode : {1, 2, 3, 12})
        bestelling(5, kode);
    openActief();
    ASSERT_EQ(rijen(), 4);
    klikRij(grid(), 0);
    // Control with a click switches a row on or off. Three clicks on row 2 go on, off, on, and end
    // with rows 0 and 2 selected.
    klikRij(grid(), 2, Qt::ControlModifier);
    klikRij(grid(), 2, Qt::ControlModifier);
    klikRij(grid(), 2, Qt::ControlModifier);
    ASSERT_EQ(grid()->selectedRows(), QList<int>({0, 2}));
    QString titel;
    QStringList items;
    // Inverting rows 0 and 2 of the four gives rows 1 and 3.
    optiesAntwoord(1, &titel, &items);
    klik(form->OptionBitBtn);
    EXPECT_EQ(titel, QStringLiteral("Standaard bestellingen.../Annuleren"));
    EXPECT_EQ(items, QStringList({"Alles selectereren*", "Selectie omkeren"}));
    EXPECT_EQ(grid()->selectedRows(), QList<int>({1, 3}));
    EXPECT_EQ(grid()->currentIndex().row(), 2);  // the current row stays
    // Cancelling must leave the selection as it was.
    optiesAntwoord(-1);
    klik(form->OptionBitBtn);
    EXPECT_EQ(grid()->selectedRows(), QList<int>({1, 3}));
    optiesAntwoord(0);
    klik(form->OptionBitBtn);
    EXPECT_EQ(grid()->selectedRows(), QList<int>({0, 1, 2, 3}));
    // The selected rows are those "Selectie" deletes.
    optiesAntwoord(1);
    klik(form->OptionBitBtn);
    klikRij(grid(), 3, Qt::ControlModifier);
    // No radio button is touched, so the delete window works with the choice it opens with, the
    // selected rows.
    testenv::script().onModal([](QWidget *w) {
        auto *d = qobject_cast<TDeleteSelectieForm *>(w);
        if (d)
            QTest::mouseClick(d->OpslaanBitBtn, Qt::LeftButton);
        return int(d ? dlg::mrOk : dlg::mrCancel);
    });
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(sleutels(), QStringList({"5|1", "5|2", "5|3"}));
}

TEST_F(Standaard, CopyFromArticlesGivesEmptyRowsAndCancelRemovesThem)
{
    bestelling(5, 1);
    openActief();
    typNummer(QStringLiteral("12"));
    kopieAntwoord(0);
    klik(form->CopyGegevensBitBtn);
    EXPECT_EQ(form->Modus, 0);
    // Customer 12 gets one row for each of the four articles, stored at once. The form is then in
    // mode 0, as if those rows had been there already.
    EXPECT_EQ(sleutels(), QStringList({"5|1", "12|1", "12|2", "12|3", "12|12"}));
    // Only the key is set.
    EXPECT_EQ(opgeslagen().at(1), QStringLiteral("12|1") + QString(53, QLatin1Char('|')));
    EXPECT_EQ(rijen(), 4);
    klik(form->AnnulerenBitBtn);
    EXPECT_EQ(sleutels(), QStringList({"5|1"}));
    EXPECT_EQ(rijen(), 0);
    EXPECT_EQ(nummer(), QStringLiteral("12"));
}

TEST_F(Standaard, DeletingAllRowsStaysOnTheCustomer)
{
    bestelling(5, 1);
    bestelling(12, 1);
    bestelling(12, 2);
    bestelling(17, 3);
    openActief();
    // Prepares the answer and then clicks; the delete window is modal, so the other way round
    // nothing would be there to answer it.
    auto allesVerwijderen = [&] {
        testenv::script().onModal([](QWidget *w) {
            auto *d = qobject_cast<TDeleteSelectieForm *>(w);
            if (d) {
                kiesRadio(d->AllesRadioButton);
                QTest::mouseClick(d->OpslaanBitBtn, Qt::LeftButton);
            }
            return int(d ? dlg::mrOk : dlg::mrCancel);
        });
        klik(form->VerwijderenBitBtn);
    };
    typNummer(QStringLiteral("12"));
    allesVerwijderen();
    // All rows means those of the shown customer; the orders of 5 and 17 stay.
    EXPECT_EQ(sleutels(), QStringList({"5|1", "17|3"}));
    EXPECT_EQ(nummer(), QStringLiteral("12"));
    EXPECT_EQ(rijen(), 0);
    // The last customer, after a move past it.
    QTest::mouseClick(form->DEBDBNavigator->button(controls::DBNavigator::Last), Qt::LeftButton);
    settle();
    // Nobody comes after 17, so the key has to leave the form there, and the delete must still hit
    // the right rows.
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Up);
    settle();
    ASSERT_EQ(nummer(), QStringLiteral("17"));
    allesVerwijderen();
    EXPECT_EQ(sleutels(), QStringList({"5|1"}));
    EXPECT_EQ(nummer(), QStringLiteral("17"));
}

// The same window without a single customer or article, as SetUp is not overridden to store them.
// It is a fixture of its own because Standaard fills its tables before each test.
class StandaardZonderKlanten : public CatalogusVensterFixture<Venster> {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
};

TEST_F(StandaardZonderKlanten, TheGridIsEmptyAndTheNavigatorFindsNobody)
{
    open();
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QString());
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    EXPECT_FALSE(form->WijzigenBitbtn->isEnabled());
    EXPECT_FALSE(form->CopyGegevensBitBtn->isEnabled());
    form->DebiteurnummerEdit->setFocus();
    // With no customer to go to, both keys must leave the number empty.
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Up);
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Down);
    settle();
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QString());
}

} // namespace

namespace {

// Typed with Shift held, as a user types a capital.
void hoofdletters(TDBGridESC *g, const QString &tekst)
{
    for (const QChar c : tekst) {
        QWidget *w = g->inplaceEditor() ? static_cast<QWidget *>(g->inplaceEditor()) : static_cast<QWidget *>(g);
        const bool hoofd = c.isUpper();
        if (hoofd)
            QTest::keyPress(w, Qt::Key_Shift, Qt::ShiftModifier);
        // Looked up again, because pressing Shift may have opened or closed the editor; the letter
        // has to go to the widget that is there now.
        w = g->inplaceEditor() ? static_cast<QWidget *>(g->inplaceEditor()) : static_cast<QWidget *>(g);
        QTest::keyClick(w, c.toLatin1(), hoofd ? Qt::ShiftModifier : Qt::NoModifier);
        // The letter itself can open the editor and move the focus, so Shift is released on
        // whatever has the focus by then.
        if (hoofd)
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift);
    }
}

// The customer's own article code: Tab to it or a click on it makes it the
// current cell, and what is typed there (capitals with Shift) stays there.
TEST_F(Standaard, TheOwnCodeTakesWhatIsTypedAfterATabOrAClick)
{
    bestelling(5, 1, {{"StandaardAantalZondag", 1.0}});
    bestelling(5, 2);
    openActief();
    klik(form->WijzigenBitbtn);
    ASSERT_EQ(form->Modus, 0);
    // Column 8 is Sunday, the last day, so the Tab goes on to the own code in column 9.
    naarCel(grid(), 0, 8);
    typ(grid(), QStringLiteral("2"));
    testenv::script().clear();
    tab();
    EXPECT_EQ(grid()->selectedIndex(), 9);
    hoofdletters(grid(), QStringLiteral("KB1"));
    EXPECT_EQ(grid()->selectedIndex(), 9);
    // Moving to the next row stores this one; the own code has to survive that without a message.
    alsGebruiker(grid(), [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); });
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join('|').toStdString();
    EXPECT_EQ(cel(0, 9), QStringLiteral("KB1"));
    // Tuesday is checked too, to show that the typed text did not end up in a day column.
    EXPECT_EQ(cel(0, 3), QString());

    // A click on the second row's own code.
    const QRect r = grid()->visualRect(grid()->model()->index(1, 9));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    settle();
    EXPECT_EQ(grid()->selectedIndex(), 9);
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    hoofdletters(grid(), QStringLiteral("Xy"));
    EXPECT_EQ(grid()->selectedIndex(), 9);
    alsGebruiker(grid(), [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); });
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join('|').toStdString();
    EXPECT_EQ(cel(1, 9), QStringLiteral("Xy"));
    EXPECT_EQ(cel(1, 3), QString());
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen().size(), 2);
}

// Letters in a day cell are refused once: the box that says so takes the
// focus from the cell, and that must not refuse the same text a second time.
TEST_F(Standaard, LettersInADayAreRefusedWithOneMessage)
{
    bestelling(5, 1);
    openActief();
    klik(form->WijzigenBitbtn);
    naarCel(grid(), 0, 3);
    // Typed before the script is cleared, so the message counted below is the one from leaving the
    // cell.
    typ(grid(), QStringLiteral("ab"));
    testenv::script().clear();
    alsGebruiker(grid(), [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); });
    // The whole list is compared, so a second copy of the message would fail the test.
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Ongeldige waarde voor dit veld.")});
}

} // namespace
