// The twelve line rows of the order window driven as a user types them:
// every kind of article code (partial codes too), a text row, the total with
// a credit and a sorting line, the action-price warning and its skip, the
// sorting split again on leaving its quantity, a component of ratio 0, F5 in
// the middle of an order with sortings and then saving, Up/Down and the
// paging buttons, and wrong input per field.

#include "orderfixture.h"
#include "peer.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "orders/invoer/orderregelrijen.h"
#include "windowsize.h"
#include "platform/db/registrylocks.h"

#include <QScopeGuard>

namespace {

// Fixture for the twelve rows: adds articles, a sorting and a customer's own code to what the base
// class provides, and drives the window through real key and mouse events. The tests compare three
// things that must agree: the text in a row's fields, the lines held in the order line table while
// editing, and the lines in ordrg after saving. Rows are numbered 1 to 12 on screen and differ
// from line numbers once the window has scrolled.
class Regels : public OrderVensterFixture {
protected:
    void SetUp() override
    {
        OrderVensterFixture::SetUp();
        db::Table &art = *HoofdDataModule->ArtikelTabel;
        voegToe(art, {{"Kode", 12}, {"Omschrijving", "Bol"}, {"Verkoopprijs", 0.5}, {"Eenheid", "st"}, {"Type", "N"}});
        voegToe(art, {{"Kode", 4711}, {"Omschrijving", "Krentenbol"}, {"Verkoopprijs", 0.75}, {"Type", "N"}});
        voegToe(art, {{"Kode", 20}, {"Omschrijving", "Gemengd"}, {"Type", "S"}});
        // Articles 10 and 11 must already exist from the base SetUp, because zetArtikel edits a
        // record it finds and adds none.
        for (int kode : {10, 11})
            zetArtikel(kode, "Type", "N");
        // Customer 2 calls article 4711 by the code AB12, which is what lets "kab12" be typed in
        // the code field.
        voegToe(*HoofdDataModule->StandaardBestellingenTabel,
                {{"DebiteurNummer", 2}, {"ArtikelKode", 4711}, {"KlantArtikelKode", "AB12"}});
        // Sorting 20: one Brood to one Taart.
        sortering(20, {{1, "10", 1}, {2, "11", 1}});
    }

    void zetArtikel(int kode, const char *veld, const QVariant &waarde)
    {
        db::Table &t = *HoofdDataModule->ArtikelTabel;
        t.open();
        // A failed ASSERT leaves only this helper, not the test that called it, so a missing
        // article shows up here first and the test still runs on.
        ASSERT_TRUE(t.findKey({kode}));
        t.edit();
        t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
    }
    // A new order of customer 2 (prints nothing), its lines open.
    void nieuweOrder(int klant = 2)
    {
        open();
        klik("NieuwBitBtn");
        typ("OrdersDebiteurNummerEdit", QString::number(klant));
        hoofdStap();
        settle();
        ASSERT_TRUE(form->InvoegModus);
        // Messages given while the order was being started are dropped, so that a later texts()
        // holds only what the test itself provoked.
        testenv::script().clear();
    }

    QLineEdit *rij(const char *soort, int n) const
    {
        // Field names are the kind plus the row number, such as "AantalRichEdit3". The temporary
        // byte array lives until the end of the whole expression, so its pointer is valid during
        // the call.
        return control<QLineEdit>((QString::fromLatin1(soort) + QString::number(n)).toLatin1().constData());
    }
    // Types into a row's field as the user does: click in, select, type.
    void tik(const char *soort, int n, const QString &tekst)
    {
        // Taking the focus also makes the previously focused field lose it, so whatever that field
        // does on being left happens before the first key. The text is selected only after
        // settling, so the keys replace it. An empty tekst just focuses and selects. The field
        // itself is not left here; a test that needs that calls tab().
        QLineEdit *e = rij(soort, n);
        e->setFocus();
        settle();
        e->selectAll();
        QTest::keyClicks(e, tekst);
    }
    // Selects a field's text and deletes it.
    void wis(const char *soort, int n)
    {
        QLineEdit *e = rij(soort, n);
        e->setFocus();
        settle();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
    }
    int eersteRegel() const { return form->findChild<TOrderRegelRijen *>()->EersteRegel; }
    void tab(QWidget *w = nullptr, bool terug = false)
    {
        QTest::keyClick(w ? w : QApplication::focusWidget(), Qt::Key_Tab, terug ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
    }
    QString focusNaam() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // A line typed: article, leaving to the table, then the quantity.
    void regelTik(int n, const QString &kode, const QString &aantal)
    {
        // The tab after the quantity matters for a sorting, as its components are divided again
        // when that field is left.
        tik("ArtikelKodeEdit", n, kode);
        tab();
        if (!aantal.isEmpty()) {
            tik("AantalRichEdit", n, aantal);
            tab();
        }
    }

    // Every line of the order in the cache, component lines too:
    // "number:article:type:quantity:price".
    QStringList cache()
    {
        db::Table &t = *HoofdDataModule->OrderRegelgegevensTabel;
        // The filter hides the component lines (type B) from the rows, so it goes off for the
        // reading and on again afterwards for the window. Callers compare the whole list, so the
        // order counts too: by line number, then by article code, which puts a sorting's own line
        // among its components.
        t.setFiltered(false);
        QStringList uit;
        for (t.first(); !t.eof(); t.next())
            uit << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(t.fieldByName(QStringLiteral("RegelNummer")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("ArtikelKode")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("Type")).asString())
                       .arg(t.fieldByName(QStringLiteral("Aantal")).asFloat())
                       .arg(t.fieldByName(QStringLiteral("Prijs")).asFloat());
        t.setFiltered(true);
        return uit;
    }
    QStringList opgeslagenRegels()
    {
        // Reads the lines of every order in the table without their order number, so it suits a
        // test that stores just one order.
        db::Query q(HoofdDataModule->ZarnDatabase,
                    QStringLiteral("SELECT RegelNummer, ArtikelKode, Type, Aantal FROM ordrg ORDER BY RegelNummer, ArtikelKode"));
        q.open();
        QStringList uit;
        for (; !q.eof(); q.next())
            uit << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.field(0).asInteger())
                       .arg(q.field(1).asInteger())
                       .arg(q.field(2).asString())
                       .arg(q.field(3).asFloat());
        return uit;
    }
    QString totaal() const { return control<QLabel>("TotaalLabel")->text(); }
};

TEST_F(Regels, EachKindOfCodeTypedWritesReplacesOrRefusesTheLine)
{
    const QString onbekend = QStringLiteral("Artikelkode komt niet voor in het artikelbestand\rGeef een geldige artikelkode op");
    // Each key typed is looked up at once. For "101" the text passes through "1" (no article),
    // "10" (a Brood line is written) and "101" (no article), and the empty list expected proves
    // that the line of "10" was taken away again. An unknown number keeps the focus in the field,
    // whereas text that is no number, or an unknown customer code after "K", is cleared on leaving
    // without a message.
    const struct {
        const char *getypt;
        const char *getoond;        // the field once left
        const char *omschrijving;
        QStringList regels;
        bool geweigerd;             // leaving refused: the focus stays
    } gevallen[] = {
        {"10", "10", "Brood", {"1:10:N:0:2.5"}, false},
        {"12", "12", "Bol", {"1:12:N:0:0.5"}, false},
        // Partial codes: the line follows the latest text.
        {"101", "101", "", {}, true},
        {"1", "1", "", {}, true},
        {"12a", "", "", {}, false},
        {"K", "", "", {}, false},
        {"K99", "", "", {}, false},
        // A customer's own code, without regard to case.
        {"kab12", "4711", "Krentenbol", {"1:4711:N:0:0.75"}, false},
        {"T", "T", "", {"1:0:T:1:0"}, false},
        {"20", "20", "Gemengd", {"1:20:S:0:0"}, false},
    };
    nieuweOrder();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.getypt);
        tik("ArtikelKodeEdit", 1, QStringLiteral("%1").arg(QString::fromLatin1(g.getypt)));
        // The key goes to the code field by name and not to the focus widget, since the case is
        // about whether this field lets itself be left.
        QTest::keyClick(rij("ArtikelKodeEdit", 1), Qt::Key_Tab);
        settle();
        EXPECT_EQ(rij("ArtikelKodeEdit", 1)->text(), QString::fromLatin1(g.getoond));
        EXPECT_EQ(rij("ArtikelOmschrijvingEdit", 1)->text(), QString::fromLatin1(g.omschrijving));
        EXPECT_EQ(cache(), g.regels);
        if (g.geweigerd) {
            EXPECT_EQ(texts(), QStringList{onbekend});
            EXPECT_EQ(focusNaam(), QStringLiteral("ArtikelKodeEdit1"));
            EXPECT_FALSE(rij("AantalRichEdit", 1)->isEnabled());
        } else {
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
        // The message of a refused code is dropped and the code wiped, so each case starts with an
        // empty first row and no line in the table.
        testenv::script().clear();
        wis("ArtikelKodeEdit", 1);
        EXPECT_TRUE(cache().isEmpty());
    }
    // An article line shows its price and "0,000"; "K" alone leaves it.
    tik("ArtikelKodeEdit", 1, QStringLiteral("11"));
    EXPECT_EQ(rij("PrijsRichEdit", 1)->text(), QStringLiteral("12,000"));
    EXPECT_EQ(rij("AantalRichEdit", 1)->text(), QStringLiteral("0,000"));
    // Typing replaces the selected "11" with "K", which is only the start of a customer code, so
    // the line written for 11 has to survive it.
    tik("ArtikelKodeEdit", 1, QStringLiteral("K"));
    EXPECT_EQ(cache(), QStringList{QStringLiteral("1:11:N:0:12")});
    // Emptying the code deletes the line.
    wis("ArtikelKodeEdit", 1);
    EXPECT_TRUE(cache().isEmpty());
    EXPECT_EQ(totaal(), QStringLiteral("0,00"));
}

TEST_F(Regels, ATextRowWidensItsRemarkAndIsSavedWithQuantityOne)
{
    nieuweOrder();
    // The width is taken before the "t" is typed, as the remark takes the room of the hidden
    // fields from that key on, before the field is left.
    const int smal = rij("OpmerkingEdit", 1)->width();
    tik("ArtikelKodeEdit", 1, QStringLiteral("t"));
    EXPECT_GT(rij("OpmerkingEdit", 1)->width(), 2 * smal);
    EXPECT_FALSE(rij("AantalRichEdit", 1)->isVisible());
    EXPECT_FALSE(rij("PrijsRichEdit", 1)->isVisible());
    // With the quantity and price hidden, the code field leads straight to the remark, and the
    // remark to the code of the next row.
    tab();
    EXPECT_EQ(focusNaam(), QStringLiteral("OpmerkingEdit1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Met kaarsjes"));
    tab();
    EXPECT_EQ(focusNaam(), QStringLiteral("ArtikelKodeEdit2"));
    regelTik(2, QStringLiteral("10"), QStringLiteral("2"));
    // 2 x 2,50 = 5,00: the text line above, though it has quantity 1, has price 0 and adds
    // nothing.
    EXPECT_EQ(totaal(), QStringLiteral("5,00"));
    // Another code turns the row back.
    EXPECT_TRUE(rij("AantalRichEdit", 2)->isVisible());
    klik("OpslaanBitBtn");
    // The quantity is joined as text, so the stored 1 reads as "1.0". The last part shows that a
    // text line gets "T" in BTW as well.
    EXPECT_EQ(opgeslagen(QStringLiteral("SELECT Opmerking || '/' || Aantal || '/' || BTW FROM ordrg WHERE Type = 'T'")).toString(),
              QStringLiteral("Met kaarsjes/1.0/T"));
}

TEST_F(Regels, TheTotalSubtractsACreditLineAndCountsASortingByItsPrice)
{
    nieuweOrder();
    regelTik(1, QStringLiteral("10"), QStringLiteral("4"));
    EXPECT_EQ(totaal(), QStringLiteral("10,00"));
    regelTik(2, QStringLiteral("11"), QStringLiteral("1"));
    // Credit: from the quantity back to the credit field.
    tik("BRCKodeEdit", 2, QStringLiteral("c"));
    EXPECT_EQ(rij("BRCKodeEdit", 2)->text(), QStringLiteral("C"));
    EXPECT_EQ(totaal(), QStringLiteral("-2,00"));
    // A sorting of 2: one Brood (2,50) and one Taart (12,00).
    regelTik(3, QStringLiteral("20"), QStringLiteral("2"));
    EXPECT_TRUE(rij("PrijsRichEdit", 3)->isReadOnly());
    // The price of a sorting line is the sum over its components, 1 x 2,50 + 1 x 12,00, and so
    // already covers the whole quantity. The total therefore adds it once: 10,00 - 12,00 + 14,50 =
    // 12,50. Multiplying by the quantity 2 would give 27,00. The field is read-only because the
    // price is derived.
    EXPECT_EQ(rij("PrijsRichEdit", 3)->text(), QStringLiteral("14,500"));
    EXPECT_EQ(totaal(), QStringLiteral("12,50"));
    EXPECT_EQ(cache(), (QStringList{"1:10:N:4:2.5", "2:11:N:1:12", "3:10:B:1:2.5", "3:11:B:1:12", "3:20:S:2:14.5"}));
    // From 2 to 10: split again when the quantity is left.
    tik("AantalRichEdit", 3, QStringLiteral("10"));
    tab();
    // Ten divided 1 : 1 is five of each, so the price becomes 5 x 2,50 + 5 x 12,00 = 72,50 and the
    // total 10,00 - 12,00 + 72,50 = 70,50.
    EXPECT_EQ(cache(), (QStringList{"1:10:N:4:2.5", "2:11:N:1:12", "3:10:B:5:2.5", "3:11:B:5:12", "3:20:S:10:72.5"}));
    EXPECT_EQ(totaal(), QStringLiteral("70,50"));
    // A credit line stored with "R" shows an empty credit field.
    tik("BRCKodeEdit", 1, QStringLiteral("r"));
    EXPECT_EQ(totaal(), QStringLiteral("70,50"));
    // The button makes the rows show their lines anew, so the credit fields now hold what the
    // lines give and not what was typed: "R" comes back empty, "C" stays.
    QTest::mouseClick(control<QToolButton>("TopSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(rij("BRCKodeEdit", 1)->text(), QString());
    EXPECT_EQ(rij("BRCKodeEdit", 2)->text(), QStringLiteral("C"));
    // Emptying the sorting's code deletes it with its components.
    wis("ArtikelKodeEdit", 3);
    EXPECT_EQ(cache(), (QStringList{"1:10:N:4:2.5", "2:11:N:1:12"}));
    EXPECT_EQ(totaal(), QStringLiteral("-2,00"));
}

TEST_F(Regels, ASortingThatCannotBeSplitOrHasAVanishedOrRepeatedArticle)
{
    // 30: total 0; 31: a component whose article is gone and one named twice.
    sortering(30, {{1, "10", 0}});
    // The last number of each entry is the ratio. Ratios 1, 1 and 2 add up to 4, so a quantity of
    // 8 is divided as 2, 2 and 4, and both shares of article 10 have to end up in one component
    // line.
    sortering(31, {{1, "10", 1}, {2, "99", 1}, {3, "10", 2}});
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 30}, {"Omschrijving", "Nul"}, {"Type", "S"}});
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 31}, {"Omschrijving", "Rest"}, {"Type", "S"}});
    nieuweOrder();
    regelTik(1, QStringLiteral("30"), QStringLiteral("5"));
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("Sortering 30 kan niet worden uitgesplitst: het totaal van de verhoudingen is 0.")});
    // The sorting line itself stays with its quantity and price 0, and no components are written,
    // since dividing by a ratio total of 0 has no outcome.
    EXPECT_EQ(cache(), QStringList{QStringLiteral("1:30:S:5:0")});
    testenv::script().clear();
    regelTik(2, QStringLiteral("31"), QStringLiteral("8"));
    EXPECT_TRUE(texts().isEmpty());
    // 10 gets 2 + 4 = 6, 99 gets 2 at price 0 without article data.
    EXPECT_EQ(cache(), (QStringList{"1:30:S:5:0", "2:10:B:6:2.5", "2:31:S:8:15", "2:99:B:2:0"}));
    db::Table &t = *HoofdDataModule->OrderRegelgegevensTabel;
    // Component lines cannot be found while the filter is on. The description and BTW must be null
    // and not an empty text, as there was no article to copy them from.
    t.setFiltered(false);
    ASSERT_TRUE(t.locate(QStringLiteral("ArtikelKode"), 99));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("ArtikelOmschrijving")).isNull());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("BTW")).isNull());
    t.setFiltered(true);
}

TEST_F(Regels, AComponentWithRatioZeroNeverGetsANegativeQuantity)
{
    // 2 : 1 : 1 : 0 of 6 is 3, 1,5, 1,5 and 0, rounded 3, 2, 2, 0: one too
    // many, which the last component cannot give.
    sortering(21, {{1, "10", 2}, {2, "11", 1}, {3, "12", 1}, {4, "4711", 0}});
    voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", 21}, {"Omschrijving", "Mix"}, {"Type", "S"}});
    nieuweOrder();
    regelTik(1, QStringLiteral("21"), QStringLiteral("6"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The surplus one is taken from article 11, which goes from 2 to 1, so the quantities 3 + 1 +
    // 2 + 0 add up to 6 again. The component with ratio 0 still gets a line of its own. The price
    // is 3 x 2,50 + 1 x 12,00 + 2 x 0,50 = 20,50.
    EXPECT_EQ(cache(), (QStringList{"1:10:B:3:2.5", "1:11:B:1:12", "1:12:B:2:0.5", "1:21:S:6:20.5", "1:4711:B:0:0.75"}));
    EXPECT_EQ(rij("PrijsRichEdit", 1)->text(), QStringLiteral("20,500"));
    EXPECT_EQ(totaal(), QStringLiteral("20,50"));
}

TEST_F(Regels, TheActionPriceWarningAndItsSkipAbovetheSalesPrice)
{
    // Customer 2 agreed 2,20 for Brood, sold at 2,50, on action at 2,00 this week.
    voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelTabel,
            {{"DebiteurNummer", 2}, {"ArtikelKode", 10}, {"Prijs", 2.2}, {"Korting", 0}});
    // The period is laid around today, so that the action price is in force on whatever day the
    // test runs.
    voegToe(*HoofdDataModule->ActiePrijsTable, {{"ArtikelKode", 10},
                                                {"Prijs", 2.0},
                                                {"Van", QDate::currentDate().addDays(-3)},
                                                {"TotEnMet", QDate::currentDate().addDays(3)}});
    const QString melding = QStringLiteral("Overeengekomen prijs in regel 1 komt boven de actieprijs uit.");
    nieuweOrder();
    tik("ArtikelKodeEdit", 1, QStringLiteral("10"));
    // The warning comes while the code is typed, without leaving the field. The line still takes
    // the agreed 2,20 and not the lower action price.
    EXPECT_EQ(texts(), QStringList{melding});
    EXPECT_EQ(rij("PrijsRichEdit", 1)->text(), QStringLiteral("2,200"));
    // A warning is due for a price above the action price of 2,00 and at most the sales price of
    // 2,50. The cases lie on both sides of that range and on its upper edge, and use a point as
    // well as a comma for the decimals.
    const struct {
        const char *prijs;
        bool melding;
    } gevallen[] = {
        {"3", false},     // above the sales price: no warning
        {"2.1", true},    // above the action price only
        {"1,9", false},   // below the action price
        {"2,5", true},    // the sales price itself is not above it
    };
    for (const auto &g : gevallen) {
        testenv::script().clear();
        tik("PrijsRichEdit", 1, QString::fromLatin1(g.prijs));
        tab();
        // Comparing the whole list also proves that typing and leaving together give the warning
        // once and not twice.
        EXPECT_EQ(texts(), g.melding ? QStringList{melding} : QStringList{}) << g.prijs;
    }
    EXPECT_EQ(rij("PrijsRichEdit", 1)->text(), QStringLiteral("2,500"));
}

TEST_F(Regels, F5InTheMiddleMakesRoomAndTheOrderIsSavedWithItsComponents)
{
    nieuweOrder();
    regelTik(1, QStringLiteral("10"), QStringLiteral("1"));
    regelTik(2, QStringLiteral("20"), QStringLiteral("2"));
    regelTik(3, QStringLiteral("11"), QStringLiteral("3"));
    rij("ArtikelKodeEdit", 2)->setFocus();
    // F5 on row 2 moves the lines from 2 on up by one. The components must take the new number of
    // their sorting, or they would end up under another line. The empty row itself has no line in
    // the table until a code is typed, so number 2 is absent from the list below.
    QTest::keyClick(rij("ArtikelKodeEdit", 2), Qt::Key_F5);
    settle();
    EXPECT_EQ(focusNaam(), QStringLiteral("ArtikelKodeEdit2"));
    EXPECT_EQ(rij("ArtikelKodeEdit", 2)->text(), QString());
    EXPECT_EQ(rij("ArtikelKodeEdit", 3)->text(), QStringLiteral("20"));
    EXPECT_EQ(rij("ArtikelKodeEdit", 4)->text(), QStringLiteral("11"));
    EXPECT_EQ(cache(), (QStringList{"1:10:N:1:2.5", "3:10:B:1:2.5", "3:11:B:1:12", "3:20:S:2:14.5", "4:11:N:3:12"}));
    regelTik(2, QStringLiteral("12"), QStringLiteral("6"));
    // 1 x 2,50 + 6 x 0,50 + 14,50 + 3 x 12,00 = 56,00.
    EXPECT_EQ(totaal(), QStringLiteral("56,00"));
    klik("OpslaanBitBtn");
    // Saving must write the hidden component lines along with the visible ones, under the numbers
    // they got from F5.
    EXPECT_EQ(opgeslagenRegels(), (QStringList{"1:10:N:1", "2:12:N:6", "3:10:B:1", "3:11:B:1", "3:20:S:2", "4:11:N:3"}));
}

TEST_F(Regels, UpDownBetweenQuantitiesAndPagingByEleven)
{
    order(50, 2, 1);
    for (int n = 1; n <= 30; ++n)
        regel(50, n, n == 2 ? 0 : 10, n == 2 ? "T" : "N", 2.5);
    open();
    klik("WijzigenBitbtn");
    testenv::script().answer(dlg::mrNo);  // prices as they are
    hoofdStap();
    settle();
    // Down passes over the text row.
    tik("AantalRichEdit", 1, QString());
    QTest::keyClick(rij("AantalRichEdit", 1), Qt::Key_Down);
    EXPECT_EQ(focusNaam(), QStringLiteral("AantalRichEdit3"));
    QTest::keyClick(rij("AantalRichEdit", 3), Qt::Key_Up);
    EXPECT_EQ(focusNaam(), QStringLiteral("AantalRichEdit1"));
    // Up in row 1 of the first line stays.
    QTest::keyClick(rij("AantalRichEdit", 1), Qt::Key_Up);
    EXPECT_EQ(focusNaam(), QStringLiteral("AantalRichEdit1"));
    EXPECT_EQ(eersteRegel(), 1);
    // Down in row 12 scrolls one line.
    tik("AantalRichEdit", 12, QString());
    QTest::keyClick(rij("AantalRichEdit", 12), Qt::Key_Down);
    EXPECT_EQ(eersteRegel(), 2);
    EXPECT_EQ(focusNaam(), QStringLiteral("AantalRichEdit12"));
    EXPECT_EQ(rij("ArtikelKodeEdit", 1)->text(), QStringLiteral("T"));

    const struct {
        const char *knop;
        int eerste;
        const char *focus;
    } knoppen[] = {
        {"TopSpeedButton", 1, "ArtikelKodeEdit1"},       {"PageDownSpeedButton", 12, "ArtikelKodeEdit12"},
        {"PageDownSpeedButton", 23, "ArtikelKodeEdit12"}, {"LineUpSpeedButton", 22, "ArtikelKodeEdit12"},
        {"PageUpSpeedButton", 11, "ArtikelKodeEdit1"},   {"PageUpSpeedButton", 1, "ArtikelKodeEdit1"},
        {"LineUpSpeedButton", 1, "ArtikelKodeEdit1"},    {"BottomSpeedButton", 20, "ArtikelKodeEdit12"},
        {"LineDownSpeedButton", 21, "ArtikelKodeEdit12"},
    };
    for (const auto &k : knoppen) {
        QTest::mouseClick(control<QToolButton>(k.knop), Qt::LeftButton);
        settle();
        EXPECT_EQ(eersteRegel(), k.eerste) << k.knop;
        EXPECT_EQ(focusNaam(), QString::fromLatin1(k.focus)) << k.knop;
    }
    // The bottom shows lines 20 to 30 and an empty row 12.
    QTest::mouseClick(control<QToolButton>("BottomSpeedButton"), Qt::LeftButton);
    EXPECT_EQ(rij("ArtikelKodeEdit", 11)->text(), QStringLiteral("10"));
    EXPECT_EQ(rij("ArtikelKodeEdit", 12)->text(), QString());
    // Tabbing past row 12 scrolls one line down.
    rij("AantalRichEdit", 11)->setFocus();
    settle();
    tab();
    tab();
    EXPECT_EQ(eersteRegel(), 21);
    EXPECT_EQ(focusNaam(), QStringLiteral("ArtikelKodeEdit12"));
    // And back before row 1 one line up.
    rij("ArtikelKodeEdit", 1)->setFocus();
    settle();
    // Going back past row 1 lands on the code field of the line that came into view, not on its
    // last field.
    tab(nullptr, true);
    EXPECT_EQ(eersteRegel(), 20);
    EXPECT_EQ(focusNaam(), QStringLiteral("ArtikelKodeEdit1"));
}

TEST_F(Regels, WrongInputShowsTheLinesValueAgainAndLeavesOtherLinesAlone)
{
    nieuweOrder();
    regelTik(1, QStringLiteral("10"), QStringLiteral("3"));
    regelTik(2, QStringLiteral("11"), QStringLiteral("1"));
    const struct {
        const char *veld;
        const char *getypt;
        const char *getoond;
    } gevallen[] = {
        {"AantalRichEdit", "3x", "3,000"},
        {"AantalRichEdit", "4.5", "4,5"},
        {"PrijsRichEdit", "2,75q", "2,750"},
        {"RTEdit", "7b", "7"},
        {"RTEdit", nullptr, ""},
        {"OpmerkingEdit", "Snijden", "Snijden"},
        {"BRCKodeEdit", "x", ""},
    };
    for (const auto &g : gevallen) {
        if (g.getypt)
            tik(g.veld, 1, QString::fromLatin1(g.getypt));
        else
            wis(g.veld, 1);
        EXPECT_EQ(rij(g.veld, 1)->text(), QString::fromLatin1(g.getoond)) << g.veld << " " << (g.getypt ? g.getypt : "");
    }
    EXPECT_EQ(cache(), (QStringList{"1:10:N:4.5:2.75", "2:11:N:1:12"}));
    EXPECT_TRUE(texts().isEmpty());
    // 4,5 x 2,75 + 12,00 = 24,375, shown rounded as 24,38.
    EXPECT_EQ(totaal(), QStringLiteral("24,38"));
}

TEST_F(Regels, AWriteThatIsRefusedSaysSoAndShowsTheLineAgain)
{
    order(40, 2, 1);
    regel(40, 1, 10, "N", 2.5);
    regel(40, 2, 11, "N", 12.0);
    // With this lock manager, locks held by another process count for this session too, which the
    // refusal below depends on. The guard takes it off again even when an ASSERT ends the test
    // early, so that it does not stay set.
    HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
    const auto terug = qScopeGuard([] { HoofdDataModule->ZarnSession->setLockManager(nullptr); });
    open();
    klik("WijzigenBitbtn");
    testenv::script().answer(dlg::mrNo);
    hoofdStap();
    settle();
    // Another PC holds the first line.
    Peer anderePc;
    ASSERT_TRUE(anderePc.started());
    ASSERT_EQ(anderePc.ask(QStringLiteral("db ") + BedrijfsMap()), QStringLiteral("ok"));
    ASSERT_EQ(anderePc.ask(QStringLiteral("edit ordrg 40")), QStringLiteral("ok"));
    testenv::script().clear();
    tik("AantalRichEdit", 1, QStringLiteral("5"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ongeldige waarde ingegeven.")});
    // The field goes back from the typed 5 to the 2 the line still has, so the screen does not
    // show a quantity that was not written.
    EXPECT_EQ(rij("AantalRichEdit", 1)->text(), QStringLiteral("2,000"));
    testenv::script().clear();
    tik("AantalRichEdit", 2, QStringLiteral("7"));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(cache(), (QStringList{"1:10:N:2:2.5", "2:11:N:7:12"}));
    // The other process lets go of the line first, so the change is cancelled here with no foreign
    // lock left on it.
    ASSERT_EQ(anderePc.ask(QStringLiteral("cancel ordrg")), QStringLiteral("ok"));
    klik("AnnulerenBitBtn");
}

} // namespace

namespace {

TEST_F(Regels, TheUsualRouteIsCodeTableQuantityAndBackwardsNothingIsSkipped)
{
    nieuweOrder();
    tik("ArtikelKodeEdit", 1, QStringLiteral("10"));
    // Enter moves as Tab does.
    QTest::keyClick(rij("ArtikelKodeEdit", 1), Qt::Key_Return);
    settle();
    EXPECT_EQ(focusNaam(), QStringLiteral("RTEdit1"));
    tab();
    EXPECT_EQ(focusNaam(), QStringLiteral("AantalRichEdit1"));
    tab();
    EXPECT_EQ(focusNaam(), QStringLiteral("ArtikelKodeEdit2"));
    // Forward the remark, price and credit fields are passed over, but backwards each field of the
    // row gets the focus, from right to left.
    const char *terug[] = {"AantalRichEdit1", "BRCKodeEdit1", "RTEdit1", "PrijsRichEdit1", "OpmerkingEdit1", "ArtikelKodeEdit1"};
    for (const char *veld : terug) {
        tab(nullptr, true);
        EXPECT_EQ(focusNaam(), QString::fromLatin1(veld));
    }
}

TEST_F(Regels, TheArticleSearchWritesTheLineAndGoesOnToTheTable)
{
    nieuweOrder();
    for (const auto &[n, omschrijving, metF2] : {std::tuple{1, "TAART", false}, std::tuple{2, "KRENT", true}}) {
        SCOPED_TRACE(omschrijving);
        // The handler must be set before the key or double click, because the search window runs
        // modally inside that event. The description is captured under a new name because a
        // structured binding cannot be captured directly before C++20.
        testenv::script().onModal([oms = omschrijving](QWidget *w) {
            auto *v = qobject_cast<TZoekenArtikelForm *>(w);
            QTest::keyClicks(v->ArtikelOmschrijvingEdit, QString::fromLatin1(oms));
            QTest::mouseClick(v->SelecterenBitBtn, Qt::LeftButton);
            return dlg::mrOk;
        });
        rij("ArtikelKodeEdit", n)->setFocus();
        if (metF2)
            QTest::keyClick(rij("ArtikelKodeEdit", n), Qt::Key_F2);
        else
            QTest::mouseDClick(rij("ArtikelKodeEdit", n), Qt::LeftButton);
        // The focus can only be checked in an active window, and the search window had taken the
        // activation.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_TRUE(rij("RTEdit", n)->hasFocus());
        EXPECT_EQ(control<QLabel>("RegelNummerLabel")->text(), QString::number(n));
    }
    EXPECT_EQ(cache(), (QStringList{"1:11:N:0:12", "2:4711:N:0:0.75"}));
    // The customer's own code of the article is in the code field's hint.
    EXPECT_TRUE(rij("ArtikelKodeEdit", 2)->toolTip().startsWith(QStringLiteral("Klantkode KAB12\n")));
    EXPECT_EQ(rij("ArtikelKodeEdit", 1)->toolTip(), QStringLiteral("Dubbelklik om te zoeken, F5 = regel invoegen"));
}

TEST_F(Regels, TheWindowWithItsTwelveRowsFits800x600)
{
    nieuweOrder();
    // An article, a text line and a sorting, so that the size is measured with rows in each of
    // their layouts.
    regelTik(1, QStringLiteral("10"), QStringLiteral("4"));
    tik("ArtikelKodeEdit", 2, QStringLiteral("T"));
    tab();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Met kaarsjes"));
    regelTik(3, QStringLiteral("20"), QStringLiteral("2"));
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
    // A field's geometry is relative to its parent, so it is moved by the parent's place in the
    // window before it is compared with the window's own area.
    for (int n = 1; n <= 12; ++n)
        EXPECT_TRUE(form->rect().contains(rij("AantalRichEdit", n)->geometry().translated(rij("AantalRichEdit", n)->parentWidget()->mapTo(form, QPoint()))))
            << n;
    // The paging buttons beside the rows are whole.
    for (const char *knop : {"TopSpeedButton", "PageUpSpeedButton", "LineUpSpeedButton", "LineDownSpeedButton",
                             "PageDownSpeedButton", "BottomSpeedButton"}) {
        auto *b = control<QToolButton>(knop);
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << knop;
    }
    // Setting this variable to a file name saves a picture of the window there; without it nothing
    // is written.
    if (qEnvironmentVariableIsSet("ORDERREGELS_SHOT"))
        form->grab().save(qEnvironmentVariable("ORDERREGELS_SHOT"));
}

} // namespace

namespace {

// Scrolled, a row that showed a text line and now shows an article line
// draws its description and unit as every article row does (not greyed).
TEST_F(Regels, RowsThatScrollShowWhatTheyHold)
{
    // Every third line is text (2, 5, 8, 11, 14), so scrolling by one line changes the kind of the
    // rows. At first rows 2, 5, 8 and 11 hold text; one line further it is rows 1, 4, 7 and 10.
    order(50, 2, 1);
    for (int n = 1; n <= 16; ++n)
        regel(50, n, n % 3 == 2 ? 0 : 10, n % 3 == 2 ? "T" : "N", 2.5);
    open();
    klik("WijzigenBitbtn");
    testenv::script().answer(dlg::mrNo);  // prices as they are
    hoofdStap();
    settle();
    // Judges each row by the code it shows at that moment, so the same check serves after every
    // scroll. The description and unit must be hidden on a text row, and both visible and enabled
    // on an article row.
    const auto zoalsHetIs = [this](const char *stap) {
        for (int n = 1; n <= 12; ++n) {
            if (rij("ArtikelKodeEdit", n)->text().isEmpty())
                continue;  // the empty row after the last line
            const bool tekst = rij("ArtikelKodeEdit", n)->text() == QStringLiteral("T");
            for (const char *soort : {"ArtikelOmschrijvingEdit", "EenheidEdit"}) {
                EXPECT_EQ(rij(soort, n)->isVisible(), !tekst) << stap << ' ' << soort << n;
                if (!tekst)
                    EXPECT_TRUE(rij(soort, n)->isEnabled()) << stap << ' ' << soort << n;
            }
            EXPECT_EQ(rij("AantalRichEdit", n)->isEnabled(), !tekst) << stap << ' ' << n;
        }
    };
    zoalsHetIs("first page");
    for (const char *knop : {"LineDownSpeedButton", "LineDownSpeedButton", "BottomSpeedButton", "TopSpeedButton"}) {
        QTest::mouseClick(control<QToolButton>(knop), Qt::LeftButton);
        settle();
        zoalsHetIs(knop);
    }
}

} // namespace
