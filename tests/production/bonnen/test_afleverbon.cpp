// "Afdrukken afleverbonnen" driven as a user drives it: its checks, the
// delivery notes as text, and the orders moved on after printing.

#include "bonvensterfixture.h"
#include "peer.h"

#include "platform/controls/datepair.h"
#include "platform/format/format.h"
#include "platform/report/printsystem.h"
#include "production/bonnen/afleverbon.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

namespace {

using bonfixture::Order;
using bonfixture::Regel;

// Equal to the default delivery date of an Order, and a Thursday; Kop has the same date as fixed
// text.
const QDate Dag(2026, 12, 17);

class Afleverbon : public BonVensterFixture<TAfdrukkenAfleverbonForm2> {
protected:
    // The dialog starts with today's date, so without typing this one the orders of the tests
    // would fall outside the selection.
    void openOp(const QDate &d = Dag)
    {
        this->open();
        datum(d.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

// The page header down to the address block, as every note prints it.
QString Kop(int order, int blad, const QString &adres)
{
    // Tabs part the fields on a line. Company, route and date are fixed text, so this suits only
    // notes for Dag on route 1. The address is added after the arg calls, so a percent sign in it
    // could not be taken for a placeholder.
    return QStringLiteral("Bakkerij De Korenschoof\tAFLEVERBON\nMolenweg 3\n3511 AA  Utrecht\nTEL.\t030-1111111\n"
                          "FAX.\t030-2222222\n1\tNoord\tBONNR\t:\t%1\nBLADNR\t:\t%2\nDATUM\t:\t17-12-2026 donderdag\n")
               .arg(order)
               .arg(blad) +
           adres + QStringLiteral("\nNr.\tOmschrijving\tAantal\tEenheid\tPrijs\tBedrag\n");
}
// The address block that the defaults of an Order give, without a second name line.
const QString Jansen = QStringLiteral("Bakkerij Jansen\nDorpsstraat 1\n1234 AB  Leiden");

// Opens the dialog through its menu handler rather than directly, so the link between the two is
// covered as well.
TEST_F(Afleverbon, OpensWithItsCaptionDefaultsAndFocusAndFitsTheSmallScreen)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("Afleverbon1Click"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken afleverbonnen");
    EXPECT_EQ(edit("AfleverdatumEdit")->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(control<QDateEdit>("AfleverDateTimePicker")->date(), QDate::currentDate());
    EXPECT_EQ(control<QLabel>("Daglabel")->text(), fmt::dayName(QDate::currentDate()));
    EXPECT_EQ(edit("OrdernummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("OrdernummerTotEnMetEdit")->text(), "99999999");
    EXPECT_EQ(edit("OrdernummerTotEnMetEdit")->maxLength(), 8);
    EXPECT_EQ(edit("KlantNummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("KlantNummerTotEnMetEdit")->text(), "99999999");
    EXPECT_EQ(edit("KlantNummerTotEnMetEdit")->maxLength(), 8);
    EXPECT_TRUE(control<QRadioButton>("InclusiefAfgewerkteNeeRadioButton")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("InclVerwerkteCheckBox")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
    // The focus says nothing while the window is inactive, so it is checked only after this wait.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(focus(), "AfleverdatumEdit");
    // The room the dialog needs is measured against the fixed limit in windowsize, not against the
    // screen the test happens to run on.
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
    // The bounds take digits only.
    typ("KlantNummerVanEdit", QStringLiteral("1a.2"));
    // The letter and the point are dropped and the digits kept, so "1a.2" becomes "12".
    EXPECT_EQ(edit("KlantNummerVanEdit")->text(), "12");
}

// Each row repairs what the row before it was refused for and leaves later fields empty or wrong,
// so the message proves which check comes first. The rows cover seven checks, the date twice; the
// two on the upper bounds follow after the loop.
TEST_F(Afleverbon, NineChecksInOrderEachWithItsMessageAndFocus)
{
    const struct {
        // Typed in this order. The values 99999999999 and 3000000000 do not fit a 32-bit integer,
        // which makes them wrong although they are all digits.
        const char *orderVan, *orderTot, *klantVan, *klantTot, *datum;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {"", "", "", "", "", "U heeft niet opgegeven vanaf welk ordernummer\ru wilt afdrukken.", "OrdernummerVanEdit"},
        {"1", "", "", "", "", "U heeft niet opgegeven tot en met welk ordernummer\ru wilt afdrukken.",
         "OrdernummerTotEnMetEdit"},
        {"99999999999", "5", "", "", "", "De waarde vanaf welk ordernummer\ru wilt afdrukken is onjuist.",
         "OrdernummerVanEdit"},
        {"1", "5", "", "", "", "U heeft niet opgegeven vanaf welk klantnummer\ru wilt afdrukken.", "KlantNummerVanEdit"},
        {"1", "5", "1", "", "", "U heeft niet opgegeven tot en met welk klantnummer\ru wilt afdrukken.",
         "KlantNummerTotEnMetEdit"},
        {"1", "5", "3000000000", "9", "", "De waarde vanaf welk klantnummer\ru wilt afdrukken is onjuist.",
         "KlantNummerVanEdit"},
        {"1", "5", "1", "9", "", "De door u opgegeven afleverdatum is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000).",
         "AfleverdatumEdit"},
        {"1", "5", "1", "9", "30-02-2026",
         "De door u opgegeven afleverdatum is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000).", "AfleverdatumEdit"},
    };
    // An order that could be printed, so that the last two checks would notice a refused run that
    // printed or moved something anyway.
    order({1});
    regel({1, 1});
    for (const auto &g : gevallen)
        controle({{"OrdernummerVanEdit", g.orderVan},
                  {"OrdernummerTotEnMetEdit", g.orderTot},
                  {"KlantNummerVanEdit", g.klantVan},
                  {"KlantNummerTotEnMetEdit", g.klantTot},
                  {"AfleverdatumEdit", g.datum}},
                 g.melding, g.focus);
    // Text that the keys would not let in, put there all the same.
    open();
    // setText passes by the filter on the keys. The upper bounds hold at most eight digits, so
    // typing cannot produce a number too large for an integer there.
    edit("OrdernummerTotEnMetEdit")->setText(QStringLiteral("5x"));
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("De waarde tot en met welk ordernummer\ru wilt afdrukken is onjuist.")));
    edit("OrdernummerTotEnMetEdit")->setText(QStringLiteral("5"));
    // A blank is not an empty field: it gets past the check for a missing value and is refused as
    // a wrong one.
    edit("KlantNummerTotEnMetEdit")->setText(QStringLiteral(" "));
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("De waarde tot en met welk klantnummer\ru wilt afdrukken is onjuist.")));
    EXPECT_EQ(focus(), "KlantNummerTotEnMetEdit");
    EXPECT_TRUE(afdrukken().isEmpty());
    EXPECT_EQ(status(1), 1);
}

// The orders are on Dag and the day after; the date typed is one day later still, so neither is
// selected.
TEST_F(Afleverbon, AnEmptySelectionSaysSoAndMovesNothing)
{
    order({1});
    regel({1, 1});
    Order ander{2};
    ander.datum = Dag.addDays(1);
    order(ander);
    openOp(Dag.addDays(2));
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld(QStringLiteral("Voor deze selectie zijn er geen afleverbonnen!!!")));
    EXPECT_TRUE(afdrukken().isEmpty());
    EXPECT_EQ(status(1), 1);
    EXPECT_EQ(status(2), 1);
}

// Orders 1 and 2 qualify. Order 3 differs by date, order 4 by customer and order 5 by status, so
// each of the three conditions has an order that it alone keeps out.
TEST_F(Afleverbon, PrintingMovesTheSelectedStatusOneOrdersAndASecondRunFindsNone)
{
    Order geenFaktuur{1};
    geenFaktuur.faktuurKode = QStringLiteral("0");
    order(geenFaktuur);
    regel({1, 1, 10, 1, "S"});
    regel({1, 2, 11, 1, "B"});   // the sorting's component: not printed, moved all the same
    Order week{2};
    week.afleverBon = QStringLiteral("N");   // only an order form wanted: printed and moved like any other
    order(week);
    regel({2, 1});
    regel({2, 2, 12, 1, "N", "C"});
    Order anderDag{3};
    anderDag.datum = Dag.addDays(1);
    order(anderDag);
    regel({3, 1});
    Order anderKlant{4};
    anderKlant.klant = 50;
    order(anderKlant);
    Order klaar{5};
    klaar.status = 2;
    order(klaar);
    openOp();
    // Customer 50 lies just above this bound, while the default customer 1 stays within it.
    typ("KlantNummerTotEnMetEdit", QStringLiteral("49"));
    uitvoeren();
    // A run that succeeds shows no message at all.
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 1);
    // A form feed parts two pages, so one of them means two notes.
    EXPECT_EQ(a[0].count(u'\f'), 1) << "one note per order";
    EXPECT_TRUE(a[0].contains(QStringLiteral("BONNR\t:\t1\n")));
    EXPECT_TRUE(a[0].contains(QStringLiteral("BONNR\t:\t2\n")));
    // Invoice code "0" takes order 1 to status 3, whereas the default "1" takes order 2 to status
    // 2.
    EXPECT_EQ(status(1), 3);
    EXPECT_EQ(regelStatussen(1), QList<int>({3, 3}));
    EXPECT_EQ(status(2), 2);
    EXPECT_EQ(regelStatussen(2), QList<int>({2, 2}));
    EXPECT_EQ(status(3), 1);
    EXPECT_EQ(status(4), 1);
    EXPECT_EQ(status(5), 2);

    // The dialog is still open with the same selection, but orders 1 and 2 have left status 1. The
    // number of prints therefore stays at one.
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld(QStringLiteral("Voor deze selectie zijn er geen afleverbonnen!!!")));
    EXPECT_EQ(afdrukken().size(), 1);
}

// Order n has status n, so the numbers on the printed notes tell directly which statuses were
// selected. "Ja" takes in statuses 1 to 3, and the box adds 4 only together with "Ja".
TEST_F(Afleverbon, JaReprintsWithoutMovingAndTheBoxAddsProcessedOrders)
{
    for (int s = 1; s <= 4; ++s) {
        Order o{s};
        o.status = s;
        order(o);
        regel({s, 1, 10, s});
    }
    const struct {
        bool ja, verwerkte;
        QList<int> gedrukt;
    } gevallen[] = {
        {false, true, {1}},   // "Nee": the box does not count
        {true, false, {1, 2, 3}},
        {true, true, {1, 2, 3, 4}},
    };
    for (const auto &g : gevallen) {
        // The run before moved order 1 to status 2; this puts it back, so that each case starts
        // from the same data.
        zarn().execSql(QStringLiteral("UPDATE ordhg SET Status = OrderNummer"));
        zarn().execSql(QStringLiteral("UPDATE ordrg SET Status = OrderNummer"));
        openOp();
        if (g.ja)
            ja();
        if (g.verwerkte) {
            control<QCheckBox>("InclVerwerkteCheckBox")->setFocus();
            QTest::keyClick(control<QCheckBox>("InclVerwerkteCheckBox"), Qt::Key_Space);
        }
        uitvoeren();
        // Collects the orders whose note is in the last print. The line break after the number
        // makes the match exact.
        QList<int> gedrukt;
        for (int n = 1; n <= 4; ++n)
            if (laatste().contains(QStringLiteral("BONNR\t:\t%1\n").arg(n)))
                gedrukt << n;
        EXPECT_EQ(gedrukt, g.gedrukt);
        // Orders reprinted at status 2, 3 or 4 keep their status and that of their lines.
        EXPECT_EQ(status(1), 2) << "only status 1 moves";
        for (int n = 2; n <= 4; ++n) {
            EXPECT_EQ(status(n), n);
            EXPECT_EQ(regelStatussen(n), QList<int>{n});
        }
        form->close();
        settle();
    }
}

// Choosing the screen instead of the printer makes no difference to the step afterwards: order 1
// goes to 2 with its line.
TEST_F(Afleverbon, APreviewMovesTheOrdersAsPrintingDoes)
{
    order({1});
    regel({1, 1});
    openOp();
    naarScherm();
    uitvoeren();
    EXPECT_EQ(afdrukken().size(), 1);
    EXPECT_EQ(status(1), 2);
    EXPECT_EQ(regelStatussen(1), QList<int>{2});
}

TEST_F(Afleverbon, AFailedPrintMovesNothing)
{
    qunsetenv("FACTURERING_RAPPORT_MAP");
    // Not passed to anything, so it works by existing and has to stay in scope until the run is
    // over.
    report::StaticPrintSystem ps;   // no printer at all
    order({1});
    regel({1, 1});
    openOp();
    uitvoeren();
    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    // The orders move only after a print that succeeded; here the error message comes instead and
    // the status stays 1.
    EXPECT_EQ(status(1), 1);
}

// The total is 2.50 + 5.40 + 5.00 + 3.00 = 15.90. Neither the credit line of 9.99 nor the
// component of 3 x 1.00 is in it.
TEST_F(Afleverbon, LinesTextsCreditsAndTotalsAsPrinted)
{
    Order o{1};
    // Without this the 10 % on the Kaas line would be ignored. With it the price is 4.00 less 10 %
    // = 3.60, and 1.5 x 3.60 = 5.40. The unit "gewicht" is printed as "kg".
    o.kortingKeuze = QStringLiteral("J");
    order(o);
    regel({1, 1, 10, 1, "N", "B", 2, 1.25});
    regel({1, 2, 0, 1, "T", "B", 0, 0, {}, "T", {}, {}, "Vers gebakken"});
    regel({1, 3, 11, 1, "N", "C", 1, 9.99, {}, "L", "Retour"});                 // credit: nothing, counts nothing
    regel({1, 4, 12, 1, "N", "B", 1.5, 4.00, 10.0, "L", "Kaas", "gewicht"});    // 10 % off, by weight
    regel({1, 5, 13, 1, "S", "B", 1, 5.00, {}, "L", "Sortering"});
    regel({1, 6, 14, 1, "B", "B", 3, 1.00, {}, "L", "Onderdeel"});              // component: not shown
    regel({1, 7, 15, 1, "N", "B", 1, 3.00, {}, "L", "Bol", "stuk", "zonder zaad"});   // the remark replaces the name
    regel({1, 8, 0, 1, "T", "C", 0, 0, {}, "T", {}, {}, "weg"});                // a credited text: nothing
    openOp();
    uitvoeren();
    EXPECT_EQ(laatste(), Kop(1, 1, Jansen) +
                             QStringLiteral("10\tWit brood\t2\tstuk\t1,25\t2,50\n"
                                            "Vers gebakken\n"
                                            "12\tKaas\t1,5\tkg\t3,60\t5,40\n"
                                            "13\tSortering\t1\tstuk\t5,00\t5,00\n"
                                            "15\tzonder zaad\t1\tstuk\t3,00\t3,00\n"
                                            "Totaal\t15,90"));
}

// Order 1 gives 4 x 2.50 = 10.00 without a marker, 2 x 1.50 = 3.00 deposit and 0.75 rent, together
// 13.75. Order 2 has no marker, so its note ends at the total, and that total starts again from
// zero.
TEST_F(Afleverbon, CrateLinesShowTheFourBoxes)
{
    order({1});
    regel({1, 1, 10, 1, "N", "B", 4, 2.50});
    regel({1, 2, 999999, 1, "N", "B", 2, 1.50, {}, "N", "Kist", "stuk", "Kist groen (Statiegeld)"});
    regel({1, 3, 999999, 1, "N", "B", 1, 0.75, {}, "N", "Fust", "stuk", "Fust (Huur)"});
    order({2});
    regel({2, 1, 10, 1, "N", "B", 1, 2.50});
    openOp();
    uitvoeren();
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].endsWith(QStringLiteral("Totaal\t13,75\nBloemen\tStatiegeld\tHuur\tEenmalig\n"
                                                   "10,00\t3,00\t0,75\t0,00")))
        << paginas[0].toStdString();
    EXPECT_TRUE(paginas[1].endsWith(QStringLiteral("\nTotaal\t2,50"))) << paginas[1].toStdString();
}

// One note per price choice, with a company whose prices include VAT. Under "J" the 1.19 is
// printed as 1.00. Under "B" the 2.50 is printed as stored, despite the VAT and a discount of 20
// %, so 3 x 2.50 = 7.50.
TEST_F(Afleverbon, PricesFollowTheCompanyAndTheOrdersPriceChoice)
{
    bedrijf("PrijsExclusiefBTWKeuze", QStringLiteral("N"));
    Order netto{1};
    order(netto);
    regel({1, 1, 10, 1, "N", "B", 1, 1.19, {}, "H"});
    Order opgeslagen{2};
    opgeslagen.prijsOpAB = QStringLiteral("B");
    opgeslagen.kortingKeuze = QStringLiteral("J");
    order(opgeslagen);
    regel({2, 1, 10, 1, "N", "B", 3, 2.50, 20.0, "H"});
    Order zonder{3};
    zonder.prijsOpAB = QStringLiteral("N");
    order(zonder);
    regel({3, 1, 10, 1, "N", "B", 3, 2.50, {}, "H"});
    openOp();
    uitvoeren();
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].endsWith(QStringLiteral("10\tWit brood\t1\tstuk\t1,00\t1,00\nTotaal\t1,00")));
    EXPECT_TRUE(paginas[1].endsWith(QStringLiteral("10\tWit brood\t3\tstuk\t2,50\t7,50\nTotaal\t7,50")));
    // Choice "N" removes both price columns, from the heading as well as from the lines; the total
    // line remains, with 0,00.
    EXPECT_EQ(paginas[2], Kop(3, 1, Jansen).replace(QStringLiteral("\tPrijs\tBedrag"), QString()) +
                              QStringLiteral("10\tWit brood\t3\tstuk\nTotaal\t0,00"));
}

// Two notes that differ in the second name line alone. A null there leaves no blank line in the
// text of the address.
TEST_F(Afleverbon, WithoutASecondNameLineTheAddressMovesUp)
{
    Order met{1};
    met.naam2 = QStringLiteral("t.a.v. de keuken");
    order(met);
    regel({1, 1});
    order({2});
    regel({2, 1});
    openOp();
    uitvoeren();
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].startsWith(
        Kop(1, 1, QStringLiteral("Bakkerij Jansen\nt.a.v. de keuken\nDorpsstraat 1\n1234 AB  Leiden"))));
    EXPECT_TRUE(paginas[1].startsWith(Kop(2, 1, Jansen)));
    // Moved up: the street stands where the second name line would.
    // (The text shows the order of the lines; the positions are the layout's.)
}

// Sixty lines do not fit on one page, so order 1 takes two. The page number runs on within the
// order and starts at 1 again for order 2.
TEST_F(Afleverbon, BladnrCountsThePagesOfEachOrder)
{
    order({1});
    for (int r = 1; r <= 60; ++r)
        regel({1, r});
    order({2});
    regel({2, 1});
    openOp();
    uitvoeren();
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].startsWith(Kop(1, 1, Jansen)));
    EXPECT_TRUE(paginas[1].startsWith(Kop(1, 2, Jansen)));
    EXPECT_TRUE(paginas[2].startsWith(Kop(2, 1, Jansen)));
    // The total covers both pages: 60 lines of 1.00.
    EXPECT_TRUE(paginas[1].endsWith(QStringLiteral("Totaal\t60,00")));
}

TEST_F(Afleverbon, ALineHeldByAnotherWorkstationStopsTheStepAtThatOrder)
{
    for (int n = 1; n <= 4; ++n) {
        order({n});
        regel({n, 1, 10});
        regel({n, 2, 11});
    }
    // A separate process, so that the lock is held by another workstation and not by this test's
    // own session.
    Peer jan(QStringLiteral("/tests/production/bon_peer"));
    ASSERT_TRUE(jan.started());
    // The name has to be given before the database is opened and the line locked, since the
    // message further down is expected to name the holder.
    ASSERT_EQ(jan.ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("db ") + BedrijfsMap()), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("holdline 3 2 11")), QStringLiteral("ok"));
    openOp();
    uitvoeren();
    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_TRUE(testenv::script().texts()[0].contains(QStringLiteral("Jan"))) << testenv::script().texts()[0].toStdString();
    // The notes were printed before the step began, so the print is there although the step
    // failed.
    EXPECT_EQ(afdrukken().size(), 1);
    EXPECT_EQ(regelStatussen(1), QList<int>({2, 2}));
    EXPECT_EQ(regelStatussen(2), QList<int>({2, 2}));
    EXPECT_EQ(status(3), 1);
    EXPECT_EQ(regelStatussen(3), QList<int>({1, 1}));
    EXPECT_EQ(status(4), 1);
}

} // namespace
