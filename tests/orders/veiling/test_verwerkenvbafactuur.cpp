// The processing window of an auction invoice: its header, grid and pick
// list, clock and customer order, codes typed in the grid becoming orders,
// wrong codes writing nothing, F5 splitting a line item, and closing
// without orders.

#include "veiling/vbafixture.h"
#include "windowsize.h"

#include "core/hoofdvenster/vensteropdrachten.h"
#include "orders/veiling/splitsenvba.h"
#include "orders/veiling/vbafacturen.h"
#include "orders/veiling/verwerkenvbafactuur.h"
#include "orders/vensterregistratie.h"
#include "platform/controls/dbgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class VerwerkenVBA : public VBAFixture {
protected:
    QPointer<TVerwerkenVBAFactuurForm> form;

    void SetUp() override
    {
        // The helpers below write through the databases of HoofdDataModule, so the base fixture
        // has to be set up first.
        VBAFixture::SetUp();
        VeilingArtikel();
        Klant(100, QStringLiteral("Bloemenhuis Flora"));
        Klant(200, QStringLiteral("Tuincentrum Groen"));
        // CD is stored before AB on purpose: the pick list is expected as AB, CD, so a list in
        // order of insertion would fail.
        KlokKlant("CD", 200);
        KlokKlant("AB", 100);
        // With 500 as the last number given out, the first order becomes 501, and a counter still
        // at 500 proves that no number was used.
        ZetTeller(500);
        // In file order; the clock order puts clock 1 first.
        Item(10, QString(), "12345", "ROSA", 300, 0.2, {{"KlokNr", 3}});
        // The clock number passed here replaces the default of 3 that Item fills in.
        Item(20, QString(), "22", "TULP", 50, 0.15, {{"KlokNr", 1}});
        Item(30, QString(), "7", "LELIE", 10, 1.1, {{"KlokNr", 2}});
    }

    void TearDown() override
    {
        // A QPointer turns null when its window is destroyed, so a test that has already closed
        // the window passes here without touching a dead object.
        if (form)
            form->close();
        settle();
        VBAFixture::TearDown();
    }

    void Open()
    {
        // The header values are handed over as text, while the line items come from the table. A
        // test that needs another line item must therefore add it before calling this.
        form = new TVerwerkenVBAFactuurForm(nullptr, {QStringLiteral("12-05-2008"), QStringLiteral("09:30"),
                                                      QStringLiteral("F2008-0512")});
        form->show();
        settle();
    }

    // Children are found by object name; a name that does not exist gives a null pointer.
    controls::DBGrid *Grid() { return form->findChild<controls::DBGrid *>("FactHfdDBGrid"); }
    QPushButton *Knop(const char *naam) { return form->findChild<QPushButton *>(naam); }
    QString Cel(int rij, int kolom) { return Grid()->model()->index(rij, kolom).data().toString(); }

    // The window active, as for a user: a mnemonic only reaches the active window.
    void Activeer()
    {
        form->activateWindow();
        // A failed ASSERT in a helper returns from the helper only, so the calling test still runs
        // on after it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // Alt+letter on the control with the focus; the button it presses
    // clicks a moment later, as a user sees it.
    void AltToets(Qt::Key toets)
    {
        // Each switch changes the caption, so a caption that differs from the one kept here tells
        // that the delayed click has come through. If nothing changes within 2000 ms the
        // expectation fails.
        const QString voor = Knop("VolgordeBitBtn")->text();
        // The key goes to whatever has the focus, grid or cell editor, so the window must have
        // been made active first.
        QTest::keyClick(QApplication::focusWidget(), toets, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Knop("VolgordeBitBtn")->text() != voor; }, 2000));
        settle();
    }

    // Types a code into the Klant cell of a grid row, as a user does.
    void TypKlant(int rij, const QString &kode)
    {
        // The first character goes to the grid, which opens the cell editor with it; the rest goes
        // to that editor and Return posts the code. For "ab" the grid gets the a and the editor
        // the b. The code must have at least one character.
        controls::DBGrid *g = Grid();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(rij, 0));
        QTest::keyClick(g, kode.at(0).toLatin1());
        ASSERT_NE(g->inplaceEditor(), nullptr);
        QTest::keyClicks(g->inplaceEditor(), kode.mid(1));
        QTest::keyClick(g->inplaceEditor(), Qt::Key_Return);
        settle();
    }
};

TEST_F(VerwerkenVBA, ShowsTheInvoiceHeaderAndTheLineItemsInClockOrder)
{
    Open();
    EXPECT_EQ(form->windowTitle(), "Verwerken VBA Factuur");
    // The first entry spells out std::pair, so that the type of the braced entries after it can be
    // deduced.
    for (const auto &[naam, tekst] : {std::pair{"DatumEdit", "12-05-2008"}, {"TijdEdit", "09:30"},
                                      {"FactuurIDEdit", "F2008-0512"}}) {
        QLineEdit *e = form->findChild<QLineEdit *>(naam);
        ASSERT_NE(e, nullptr) << naam;
        EXPECT_EQ(e->text(), tekst);
        EXPECT_TRUE(e->isReadOnly());
    }
    controls::DBGrid *g = Grid();
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(Cel(0, 4), "TULP");
    EXPECT_EQ(Cel(1, 4), "LELIE");
    EXPECT_EQ(Cel(2, 4), "ROSA");
    ASSERT_EQ(g->columns().size(), 37);
    EXPECT_EQ(g->model()->headerData(4, Qt::Horizontal).toString(), "Omschrijving");
    EXPECT_EQ(g->model()->headerData(8, Qt::Horizontal).toString(), "Stuksprijs");
    EXPECT_EQ(g->model()->headerData(36, Qt::Horizontal).toString(), "FustTotaal5");
    // The stored price 0.15 is shown with a decimal comma.
    EXPECT_EQ(Cel(0, 8), "0,15");
    // The codes in the table's order; only Klant, Btw and the containers are editable.
    EXPECT_EQ(g->columns()[0].pickList, (QStringList{"AB", "CD"}));
    EXPECT_FALSE(g->columns()[0].readOnly);
    EXPECT_TRUE(g->columns()[9].readOnly);
    EXPECT_FALSE(g->columns()[10].readOnly);
    EXPECT_TRUE(g->columns()[11].readOnly);
    EXPECT_FALSE(g->columns()[12].readOnly);
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klantvolgorde");
    const QSize s = windowsize::needed(form);
    EXPECT_LE(s.width(), windowsize::kRoom.width());
    EXPECT_LE(s.height(), windowsize::kRoom.height());
}

TEST_F(VerwerkenVBA, ThePickListLeavesTheSharedClockCustomersWhereTheyWere)
{
    // As the clock customers window leaves them: open on CD, only CD shown.
    db::Table &klokKlanten = *HoofdDataModule->KlokKlantenTabel;
    // The filter hides AB in this shared table. A pick list read through the table as it stands
    // would hold CD only, and one that lifted the filter or moved the record would disturb the
    // other window; the checks below cover both.
    klokKlanten.open();
    klokKlanten.setFilter(QStringLiteral("Kode = 'CD'"));
    klokKlanten.setFiltered(true);
    ASSERT_TRUE(klokKlanten.locate(QStringLiteral("Kode"), QStringLiteral("CD")));
    Open();
    EXPECT_EQ(Grid()->columns()[0].pickList, (QStringList{"AB", "CD"}));
    EXPECT_EQ(klokKlanten.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("CD"));
    // A loop that read this table to its end would have left it at eof.
    EXPECT_FALSE(klokKlanten.eof());
    EXPECT_TRUE(klokKlanten.filtered());
}

TEST_F(VerwerkenVBA, TheReaderOpensItByClassNameWithItsHeaderValues)
{
    // The window can only be made by its class name once it has been registered; the registration
    // is taken back after the block.
    orders::registerWindows();
    {
        // The new window gets its header from the reader found through formVariable. The reader is
        // destroyed at the end of the block, so the texts checked afterwards must be held by the
        // new window itself.
        TVBAFacturenForm lezer;
        controls::formVariable<TVBAFacturenForm> = &lezer;
        lezer.VBAFactuurDatum = QStringLiteral("13-05-2008");
        lezer.VBAFactuurTijd = QStringLiteral("10:15");
        lezer.VBAFactuurID = QStringLiteral("FA77");
        // The cast gives null for a window of another class, which the ASSERT on form then
        // catches.
        form = qobject_cast<TVerwerkenVBAFactuurForm *>(hfd::createWindow("TVerwerkenVBAFactuurForm"));
    }
    hfd::unregisterWindow("TVerwerkenVBAFactuurForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(controls::formVariable<TVerwerkenVBAFactuurForm>, form);
    EXPECT_EQ(form->DatumEdit->text(), "13-05-2008");
    EXPECT_EQ(form->TijdEdit->text(), "10:15");
    EXPECT_EQ(form->FactuurIDEdit->text(), "FA77");
}

TEST_F(VerwerkenVBA, TheOrderButtonSwitchesBetweenCustomerAndClockOrder)
{
    Open();
    // These codes make the customer order LELIE, ROSA, TULP, which differs from the clock order
    // TULP, LELIE, ROSA, so a button that sorted nothing would be noticed.
    TypKlant(0, "CD"); // TULP
    TypKlant(2, "AB"); // ROSA
    QTest::mouseClick(Knop("VolgordeBitBtn"), Qt::LeftButton);
    // The caption names the order that the next click will give, not the one being shown.
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klokvolgorde");
    // Without a code first, then per code.
    EXPECT_EQ(Cel(0, 4), "LELIE");
    EXPECT_EQ(Cel(1, 4), "ROSA");
    EXPECT_EQ(Cel(2, 4), "TULP");
    QTest::mouseClick(Knop("VolgordeBitBtn"), Qt::LeftButton);
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klantvolgorde");
    EXPECT_EQ(Cel(0, 4), "TULP");
}

TEST_F(VerwerkenVBA, SwitchingTheOrderKeepsTheCurrentLineItemAndItsCodeWhereTheUserPutIt)
{
    Open();
    Activeer();
    TypKlant(0, "ab"); // TULP, line 20
    // No clock customer has this code, so the run below is refused and the window stays open with
    // the codes in it.
    TypKlant(1, "zz"); // LELIE, line 30
    TypKlant(2, "CD"); // ROSA, line 10
    QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
    ASSERT_EQ(texts(), QStringList{"Er zijn verkeerde klantkodes ingevoerd; eerst aanpassen aub!"});
    // Dropping the refusal from the record lets the last check of this test cover only what
    // happens from here on.
    testenv::script().clear();

    // The user clicks the ZZ row's code, presses Enter (its editor opens),
    // switches the order with Alt+K, and clears the code of the row that is
    // current then: the ZZ row.
    controls::DBGrid *g = Grid();
    // It was typed as "zz"; the refused run has put the codes in upper case.
    ASSERT_EQ(Cel(1, 0), "ZZ");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
    // Ctrl+A and Backspace come before Enter opens the editor and must leave the code alone: the
    // editor opened later on still shows ZZ.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_NE(g->inplaceEditor(), nullptr);
    AltToets(Qt::Key_K);
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klokvolgorde");
    EXPECT_EQ(g->inplaceEditor(), nullptr);
    // Customer order: AB (TULP), CD (ROSA), ZZ (LELIE), which is still the current one.
    ASSERT_EQ(Cel(2, 4), "LELIE");
    // The current row follows the line item and not the row number: LELIE moves from row 1 to row
    // 2, and the table's own record has to move along with it. Otherwise clearing the code below
    // would hit another customer's line.
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(form->VBAFactuurTable->fieldByName(QStringLiteral("RegelNr")).asInteger(), 30);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    ASSERT_NE(g->inplaceEditor(), nullptr);
    EXPECT_EQ(g->inplaceEditor()->text(), "ZZ");
    QTest::keyClick(g->inplaceEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g->inplaceEditor(), Qt::Key_Backspace);
    QTest::keyClick(g->inplaceEditor(), Qt::Key_Return);
    settle();
    QTest::mouseClick(Knop("TellingBitBtn"), Qt::LeftButton);
    // Sorted by line number: ROSA (10), TULP (20), LELIE (30).
    const QList<QVariantMap> items = Items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]["Klant"].toString(), "CD");
    EXPECT_EQ(items[1]["Klant"].toString(), "AB");
    // A cleared cell is stored as null, not as an empty text.
    EXPECT_TRUE(items[2]["Klant"].isNull()) << items[2]["Klant"].toString().toStdString();
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
}

TEST_F(VerwerkenVBA, AnOpenCellEditorIsPostedOnItsOwnRowWhenTheOrderIsSwitched)
{
    Open();
    Activeer();
    TypKlant(2, "AB"); // ROSA, line 10
    controls::DBGrid *g = Grid();
    // A code typed into TULP (line 20) and still in its editor when Alt+K is pressed.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    // Without a modifier this key types a lower-case c, so together with the d below the cell
    // holds "cd".
    QTest::keyClick(g, Qt::Key_C);
    ASSERT_NE(g->inplaceEditor(), nullptr);
    QTest::keyClicks(g->inplaceEditor(), "d");
    AltToets(Qt::Key_K);
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klokvolgorde");
    EXPECT_EQ(g->inplaceEditor(), nullptr);
    // Without a code first (LELIE), then AB (ROSA), then CD (TULP), which stays current.
    EXPECT_EQ(Cel(0, 4), "LELIE");
    EXPECT_EQ(Cel(1, 4), "ROSA");
    EXPECT_EQ(Cel(2, 4), "TULP");
    // Posting a cell keeps the code as it was typed; upper case only comes with processing.
    EXPECT_EQ(Cel(2, 0), "cd");
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(form->VBAFactuurTable->fieldByName(QStringLiteral("RegelNr")).asInteger(), 20);
    const QList<QVariantMap> items = Items();
    EXPECT_EQ(items[0]["Klant"].toString(), "AB");
    EXPECT_EQ(items[1]["Klant"].toString(), "cd");
    EXPECT_TRUE(items[2]["Klant"].isNull());
    // And back with Alt+K from the grid.
    ASSERT_EQ(QApplication::focusWidget(), g);
    AltToets(Qt::Key_K);
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klantvolgorde");
    EXPECT_EQ(Cel(0, 4), "TULP");
    EXPECT_EQ(g->currentIndex().row(), 0);
    // After two switches Alt+K in a cell editor still presses the button and types nothing.
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_NE(g->inplaceEditor(), nullptr);
    AltToets(Qt::Key_K);
    EXPECT_EQ(Knop("VolgordeBitBtn")->text(), "&Klokvolgorde");
    // A letter k that reached the editor would show up here and in the table as part of the code.
    EXPECT_EQ(Cel(2, 0), "cd");
    EXPECT_EQ(Items()[1]["Klant"].toString(), "cd");
}

TEST_F(VerwerkenVBA, CodesTypedOrPickedBecomeOneOrderPerClockCustomer)
{
    Open();
    TypKlant(0, "ab");
    TypKlant(1, "cd");
    // The third from the pick list.
    controls::DBGrid *g = Grid();
    g->setCurrentIndex(g->model()->index(2, 0));
    QTest::keyClick(g, Qt::Key_F2);
    auto *lijst = g->viewport()->findChild<QComboBox *>("PickList");
    ASSERT_NE(lijst, nullptr);
    // Alt+Down opens the list with its first entry, AB, current. Return in the list only puts that
    // code in the editor; the second Return, sent to the editor, posts it.
    QTest::keyClick(g->inplaceEditor(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(lijst->view()->isVisible());
    QTest::keyClick(lijst->view(), Qt::Key_Return);
    EXPECT_EQ(g->inplaceEditor()->text(), "AB");
    QTest::keyClick(g->inplaceEditor(), Qt::Key_Return);
    settle();

    QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"De orders zijn aangemaakt!"});
    // After a successful run the window may be destroyed already or merely hidden; both count as
    // closed.
    EXPECT_TRUE(!form || !form->isVisible());
    const QList<QVariantMap> h = Hoofden();
    ASSERT_EQ(h.size(), 2);
    // Numbering goes on from 500: AB (customer 100) gets 501 and CD (customer 200) gets 502, which
    // is also where the counter ends.
    EXPECT_EQ(h[0]["OrderNummer"].toInt(), 501);
    EXPECT_EQ(h[0]["DebiteurNummer"].toInt(), 100);
    EXPECT_EQ(h[1]["DebiteurNummer"].toInt(), 200);
    // AB: TULP (clock 1, line 20) and ROSA (clock 3, line 10), in invoice order.
    const QList<QVariantMap> r = Regels(501);
    ASSERT_EQ(r.size(), 2);
    // The remark of an order line is the article number and the description with a slash between
    // them.
    EXPECT_EQ(r[0]["Opmerking"].toString(), "12345/ROSA");
    EXPECT_EQ(r[1]["Opmerking"].toString(), "22/TULP");
    EXPECT_EQ(Regels(502).value(0)["Opmerking"].toString(), "7/LELIE");
    EXPECT_EQ(Teller(), 502);
    EXPECT_EQ(Items()[0]["Klant"].toString(), "AB");
}

TEST_F(VerwerkenVBA, WrongCodesWriteNothingAndLeaveTheWindowOpen)
{
    Open();
    TypKlant(0, "ab");
    // One wrong code is enough to stop the whole run: row 0 has a valid code, yet no order is
    // written for it either.
    TypKlant(1, "xy");
    // Puts the current row at 2, so that the check on row 0 below shows that the refused run has
    // moved it.
    Grid()->setCurrentIndex(Grid()->model()->index(2, 0));
    QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Er zijn verkeerde klantkodes ingevoerd; eerst aanpassen aub!"});
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_TRUE(Hoofden().isEmpty());
    EXPECT_EQ(Teller(), 500);
    // The grid goes back to its first row, not to row 1 where the wrong code stands.
    EXPECT_EQ(Grid()->currentIndex().row(), 0);
    EXPECT_EQ(Cel(0, 0), "AB");
    EXPECT_EQ(Cel(1, 0), "XY");
    for (const char *knop : {"VerwerkenBitBtn", "TellingBitBtn", "AfsluitenBitBtn"})
        EXPECT_TRUE(Knop(knop)->isEnabled()) << knop;
}

TEST_F(VerwerkenVBA, ARunThatCannotBeMadeIsToldInTheProgramsOwnWordsAndWritesNothing)
{
    // Each case has one thing wrong. The first has a valid date with a bad article number; the
    // other two keep article number 7, so only the date can be the cause. February 2008 had 29
    // days, so the 31st has the right form but does not exist.
    const struct {
        const char *wat;
        QString datum;
        QString artKode;
        QString melding;
    } gevallen[] = {
        {"an article number that is no whole number", QStringLiteral("12-05-2008"), QStringLiteral("12a"),
         QStringLiteral("'12a' is geen geldige gehele waarde")},
        {"a date that is no date", QStringLiteral("31-02-2008"), QStringLiteral("7"),
         QStringLiteral("'31-02-2008' is geen geldige datum")},
        {"no date", QString(), QStringLiteral("7"),
         QStringLiteral("De VBA-factuur heeft geen geldige factuurdatum; er zijn geen orders aangemaakt.")},
    };
    for (const auto &g : gevallen) {
        db::Query q(&Zarn(), QStringLiteral("UPDATE VBAFact SET ArtKode = :k WHERE RegelNr = 30"));
        q.paramByName(QStringLiteral("k")).setAsString(g.artKode);
        q.execSql();
        testenv::script().clear();
        // Built here and not through Open(), because the invoice date differs per case.
        form = new TVerwerkenVBAFactuurForm(nullptr, {g.datum, QStringLiteral("09:30"), QStringLiteral("F2008-0512")});
        form->show();
        settle();
        TypKlant(1, "CD"); // LELIE, line 30
        QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
        EXPECT_TRUE(FoutGemeld(g.melding)) << g.wat;
        ASSERT_TRUE(form && form->isVisible()) << g.wat;
        for (const char *knop : {"VerwerkenBitBtn", "TellingBitBtn", "AfsluitenBitBtn"})
            EXPECT_TRUE(Knop(knop)->isEnabled()) << g.wat << " " << knop;
        EXPECT_TRUE(Hoofden().isEmpty()) << g.wat;
        EXPECT_EQ(Teller(), 500) << g.wat;
        // The next pass overwrites form, after which this window could no longer be reached to
        // close it.
        form->close();
        settle();
    }
}

TEST_F(VerwerkenVBA, AnInvoiceProcessedBeforeIsAskedAboutWithNoAsTheDefaultAndNoWritesNothing)
{
    // Marks the invoice that Open() uses as processed on 13 May 2008.
    Voeg(Zarn(), vbaverwerking::VerwerktTabelNaam, {{"Factuur-ID", QStringLiteral("F2008-0512")},
                                                    {"Datum", QDate(2008, 5, 13)}});
    Open();
    TypKlant(0, "AB");
    const QString vraag =
        QStringLiteral("De VBA-factuur F2008-0512 is al verwerkt op 13-05-2008.\rWilt u deze factuur nogmaals verwerken?");
    // Enter on the question: its default, No.
    QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
    ASSERT_EQ(texts(), QStringList{vraag});
    const dlg::Shown *s = testenv::script().last();
    EXPECT_EQ(s->buttons, (QList<int>{dlg::IDYES, dlg::IDNO}));
    EXPECT_EQ(s->defaultButton, dlg::IDNO);
    // No answer was scripted, so the question ends with its default button.
    EXPECT_EQ(s->result, dlg::mrNo);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_TRUE(Hoofden().isEmpty());
    EXPECT_EQ(Teller(), 500);
    // The date of the first run must survive a No. With no row at all, value(0) gives an empty map
    // and the comparison fails instead of reading past the end.
    EXPECT_EQ(Rijen("SELECT Datum FROM VBAVerwerkt").value(0)["Datum"].toDate(), QDate(2008, 5, 13));
    for (const char *knop : {"VerwerkenBitBtn", "TellingBitBtn", "AfsluitenBitBtn"})
        EXPECT_TRUE(Knop(knop)->isEnabled()) << knop;

    // Yes processes it again.
    testenv::script().clear();
    // The answer has to be ready before the click, because the question is asked while the click
    // is being handled.
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{vraag, "De orders zijn aangemaakt!"}));
    // Only TULP has a code, so one order is made; the line items without a code are passed over.
    EXPECT_EQ(Hoofden().size(), 1);
    EXPECT_EQ(Rijen("SELECT Datum FROM VBAVerwerkt").value(0)["Datum"].toDate(), QDate::currentDate());
}

TEST_F(VerwerkenVBA, AnUnknownCustomerIsNamedAndStillGetsItsOrder)
{
    // The code is known but its customer number is not: only customers 100 and 200 exist. That
    // gives a message and the name "Onbekend" on the order, not a refusal.
    KlokKlant("ZZ", 77);
    Open();
    TypKlant(0, "ZZ");
    QTest::mouseClick(Knop("VerwerkenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{"Het klantnummer komt niet voor! 77", "De orders zijn aangemaakt!"}));
    ASSERT_EQ(Hoofden().size(), 1);
    EXPECT_EQ(Hoofden()[0]["LumDebiteurNaam"].toString(), "Onbekend");
}

TEST_F(VerwerkenVBA, F5SplitsTheCurrentLineItemOverTheClockCustomers)
{
    Open();
    Grid()->setCurrentIndex(Grid()->model()->index(2, 4)); // ROSA, line 10
    // The checks on the split window sit inside the handler. Without this flag the test could not
    // tell directly that the window had been shown.
    bool getoond = false;
    // The handler must be in place before F5 is pressed, because it runs while the split window is
    // open. Both returns are cast to int, as a lambda without a stated return type needs one type
    // for all its returns.
    testenv::script().onModal([&](QWidget *w) {
        getoond = true;
        auto *s = qobject_cast<TSplitsenVBAForm *>(w);
        EXPECT_NE(s, nullptr);
        if (!s)
            return int(dlg::mrCancel);
        EXPECT_EQ(s->findChild<QLineEdit *>("OmschrijvingEdit")->text(), "ROSA");
        EXPECT_EQ(s->findChild<QLineEdit *>("TotAantalTotaalEdit")->text(), "300");
        s->NaamComboBox[0]->setFocus();
        QTest::keyClicks(s->NaamComboBox[0], "A");
        s->NaamComboBox[1]->setFocus();
        QTest::keyClicks(s->NaamComboBox[1], "C");
        // One package of 300 can go to one customer only: all to CD.
        QLineEdit *een = s->findChild<QLineEdit *>("Naam1AantalEenhedenEdit");
        een->setFocus();
        een->selectAll();
        QTest::keyClick(een, Qt::Key_Backspace);
        QLineEdit *twee = s->findChild<QLineEdit *>("Naam2AantalEenhedenEdit");
        twee->setFocus();
        twee->selectAll();
        QTest::keyClicks(twee, "1");
        QTest::mouseClick(s->findChild<QPushButton *>("VerwerkenBitBtn"), Qt::LeftButton);
        return int(dlg::mrOk);
    });
    QTest::keyClick(Grid(), Qt::Key_F5);
    EXPECT_TRUE(getoond);
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    const QList<QVariantMap> items = Items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]["RegelNr"].toInt(), 10);
    EXPECT_EQ(items[0]["Klant"].toString(), "AB");
    EXPECT_DOUBLE_EQ(items[0]["AantEenh"].toDouble(), 0);
    EXPECT_EQ(items[1]["RegelNr"].toInt(), 11);
    EXPECT_EQ(items[1]["Klant"].toString(), "CD");
    EXPECT_DOUBLE_EQ(items[1]["AantTot"].toDouble(), 300);
    // The grid must show the added line without being opened again.
    EXPECT_EQ(Grid()->model()->rowCount(), 4);
}

TEST_F(VerwerkenVBA, F5OnALineThatHasNoNumberLeftSaysSo)
{
    // A split needs the number after the line's own, and for 19 that is 20, already taken by TULP.
    // Clock 0 puts this line in row 0.
    Item(19, QString(), "8", "IRIS", 20, 0.5, {{"KlokNr", 0}});
    Open();
    Grid()->setCurrentIndex(Grid()->model()->index(0, 4));
    ASSERT_EQ(Cel(0, 4), "IRIS");
    QTest::keyClick(Grid(), Qt::Key_F5);
    EXPECT_EQ(texts(), QStringList{"Deze regel kan niet verder worden gesplitst."});
    // The refusal must come before the split window opens, so no modal window may have been
    // recorded.
    for (const dlg::Shown &s : testenv::script().shown())
        EXPECT_NE(s.kind, dlg::Kind::Modal);
}

TEST_F(VerwerkenVBA, AfsluitenWritesNoOrderAndKeepsTheLineItems)
{
    Open();
    TypKlant(0, "AB");
    QTest::mouseClick(Knop("AfsluitenBitBtn"), Qt::LeftButton);
    // A code that was typed but not processed makes no order, and closing this way removes none of
    // the three line items.
    EXPECT_TRUE(!form || !form->isVisible());
    EXPECT_TRUE(Hoofden().isEmpty());
    EXPECT_EQ(Items().size(), 3);
}

} // namespace
