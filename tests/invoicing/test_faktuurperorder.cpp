// The collective invoice per order, read from what it printed: the header,
// the lines and order headings, the carried amounts and "Pagina" within each
// invoice, the totals block with its crate row, surcharge or commission and
// VAT per rate, the discount and closing lines, the text lines and the
// address closing up.

#include "faktuurfixture.h"

#include "core/instellingen/printerkeuze.h"
#include "invoicing/faktuurperorder.h"
#include "platform/report/printsystem.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>

namespace {

// Tests for the per-order form. Beside the page texts they use voorbereid(), which gives the
// prepared report with the position and font of each printed item. The rows of an order come under
// a heading with the order number and delivery date.
class PerOrder : public OntwerpFixture<TOntwerpVerzamelPerOrderFaktuurForm> {
protected:
    // `n` lines of 1,00 on one order of an invoice.
    static void regels(int faktuur, int n, int klantNummer = 5)
    {
        // The order number equals the invoice number, so the rows stand under a single order
        // heading. Each adds 1,00 net: 70 rows give 70,00.
        for (int i = 1; i <= n; ++i)
            perOrder({.faktuur = faktuur, .order = faktuur, .regel = i, .klant = klantNummer, .artikel = 10 + i,
                      .omschrijving = QStringLiteral("Artikel %1").arg(i)});
    }
    static QString faktuurBedrag(const QString &pagina)
    {
        // Returns an empty string when the row is missing, so that a comparison fails with a
        // message instead of first() being called on an empty list.
        const QStringList r = regelsMet(pagina, QStringLiteral("FAKTUURBEDRAG"));
        return r.isEmpty() ? QString() : r.first();
    }
};

TEST_F(PerOrder, AOnePageInvoiceShowsNoCarriedAmounts)
{
    klant(5);
    // totalen() gives here: net, surcharge or commission, low base, low VAT, high base, high VAT,
    // total VAT. The 3,00 gives 0,27 and the 12,00 gives 2,52, together 2,79; with 15,00 net the
    // invoice comes to 17,79.
    perOrder({.omschrijving = "Brood", .aantal = 2, .prijs = 1.5, .netto = 3});
    perOrder({.regel = 2, .artikel = 11, .omschrijving = "Taart", .aantal = 1, .prijs = 12, .btw = "H", .netto = 12});
    const QStringList p = afdrukken();
    ASSERT_EQ(p.size(), 1);
    const QString &pagina = p[0];
    for (const char *tekst : {"FAKTUUR VOOR:", "Klant 5", "Dorpsstraat 1", "3500 AA Utrecht", "Klantnummer\t5",
                              "Pagina\t1", "Faktuur\t1001", "Datum\t16-12-2026", "Bakkerij De Korenschoof",
                              "Tel.nr.:\t030-1111111", "Fax nr.:\t030-2222222", "KvK 30123456",
                              "Omschrijving\tAantal\tPrijs\tBTW\tNetto bedrag",
                              "Order nummer:\t1\tLev. datum:\t14-12-2026", "Brood\t2\t1,500\tL\t\t3,00",
                              "Taart\t1\t12,000\tH\t\t12,00"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(tekst))) << tekst << "\n" << pagina.toStdString();
    EXPECT_FALSE(pagina.contains("Transport"));
    EXPECT_EQ(totalen(pagina), "15,00\t0,00\t3,00\t0,27\t12,00\t2,52\t2,79");
    EXPECT_EQ(faktuurBedrag(pagina), "FAKTUURBEDRAG\t\u20AC\t17,79");
}

TEST_F(PerOrder, AThreePageInvoiceCarriesItsAmountsAndTheNextStartsAtPageOne)
{
    klant(5);
    klant(6);
    // Pages one and two take 32 rows each and page three the other 6. So 32,00 and then 64,00 are
    // carried, and the last page has only the amount brought forward.
    regels(1001, 70);
    regels(1002, 1, 6);
    const QStringList p = afdrukken();
    // An ASSERT, because the checks below index four pages.
    ASSERT_EQ(paginaNummers(p), (QStringList{"1", "2", "3", "1"}));
    EXPECT_EQ(regelsMet(p[0], "Transport"), QStringList{"Transporteren\t32,00"});
    EXPECT_EQ(regelsMet(p[1], "Transport"), (QStringList{"Transport\t32,00", "Transporteren\t64,00"}));
    EXPECT_EQ(regelsMet(p[2], "Transport"), QStringList{"Transport\t64,00"});
    EXPECT_TRUE(regelsMet(p[3], "Transport").isEmpty());
    EXPECT_TRUE(p[3].contains("Faktuur\t1002"));
    EXPECT_TRUE(totalen(p[2]).startsWith("70,00\t"));
    EXPECT_TRUE(totalen(p[3]).startsWith("1,00\t"));
}

// Every text whole on paper: the company's name, the title, the customer's
// lines, captions, carried amounts, totals, discount and closing lines.
TEST_F(PerOrder, EveryTextPrintsWhole)
{
    klant(5, {{"KortingKeuze", "J"}});
    ini("Layout", "KortingBedrag", "J");
    // With 32 rows to a page, 60 rows force a second one, so the carried amounts are measured as
    // well.
    for (int i = 1; i <= 60; ++i)
        perOrder({.regel = i, .artikel = 10 + i, .omschrijving = QStringLiteral("Appeltaart groot %1").arg(i),
                  .aantal = 2, .prijs = 1.5, .netto = 3, .korting = 5, .kortingsBedrag = 0.15,
                  .naam2 = QStringLiteral("t.a.v. de inkoopafdeling")});
    EXPECT_EQ(afgesnedenTeksten(), QStringList());
}

TEST_F(PerOrder, TheTotalsGoToAPageOfTheirOwnAfterSixteenBands)
{
    klant(5);
    const struct {
        int regels; // under one order heading
        int paginas;
    } gevallen[] = {{14, 1}, {15, 1}, {16, 2}};
    // The order heading counts as a band. 15 rows and the heading make 16 bands, and the totals
    // still stay on the page; 16 rows make 17 and move them.
    for (const auto &g : gevallen) {
        leeg("fkrvrzpo");
        regels(1001, g.regels);
        const QStringList p = afdrukken();
        ASSERT_EQ(p.size(), g.paginas) << g.regels;
        if (g.paginas == 2) {
            EXPECT_EQ(regelsMet(p[0], "Transport"), QStringList{QStringLiteral("Transporteren\t%1,00").arg(g.regels)});
            EXPECT_EQ(regelsMet(p[1], "Transport"), QStringList{QStringLiteral("Transport\t%1,00").arg(g.regels)});
            // The totals block must move as a whole: not even its captions may stay behind on page
            // one.
            EXPECT_TRUE(regelsMet(p[0], "netto bedrag").isEmpty());
        }
        EXPECT_TRUE(totalen(p.last()).startsWith(QStringLiteral("%1,00\t").arg(g.regels))) << g.regels;
    }
}

TEST_F(PerOrder, CrateLinesAreSummedInTheCrateRowAndNotPrinted)
{
    klant(5);
    // Makes this a customer that is charged for deposits. Without it the 4,00 deposit would be
    // left out of the net amount.
    klokKlant(5, "J");
    // Net is 20 + 10 + 2,50 + 4 = 36,50. The deposit has VAT code N, so the low base is 32,50 and
    // its VAT 2,925, printed as 2,93.
    perOrder({.omschrijving = "Brood", .netto = 20});
    perOrder({.regel = 2, .artikel = 90, .omschrijving = "Kratten (Huur)", .netto = 10});
    perOrder({.regel = 3, .artikel = 91, .omschrijving = "Doos (Eenmalig)", .netto = 2.5});
    perOrder({.regel = 4, .artikel = 92, .omschrijving = "Krat (Statiegeld)", .btw = "N", .netto = 4});
    const QString p = afdrukken().join(u'\f');
    // The comparison minds capitals. The captions of the crate row have "huur", "eenmalig" and
    // "statiegeld" in small letters, so only a printed article line could match.
    EXPECT_FALSE(p.contains("(Huur)"));
    EXPECT_FALSE(p.contains("(Eenmalig)"));
    EXPECT_FALSE(p.contains("(Statiegeld)\t"));
    EXPECT_TRUE(p.contains("Fust (huur)\t10,00\tFust (eenmalig)\t2,50\tFust (statiegeld)\t4,00")) << p.toStdString();
    // All four count in the net amount, the low base holds rent and one-off crates.
    EXPECT_EQ(totalen(p), "36,50\t0,00\t32,50\t2,93\t0,00\t0,00\t2,93");
}

TEST_F(PerOrder, ACrateLineIsNotCarried)
{
    klant(5);
    // The rent stands first, so it has been passed before page one ends. The carried amount must
    // still be 32,00 for the 32 printed rows and not 42,00.
    perOrder({.regel = 1, .artikel = 90, .omschrijving = "Kratten (Huur)", .netto = 10});
    for (int i = 2; i <= 40; ++i)
        perOrder({.regel = i, .artikel = 10 + i, .omschrijving = QStringLiteral("Artikel %1").arg(i)});
    const QStringList p = afdrukken();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(regelsMet(p[0], "Transport"), QStringList{"Transporteren\t32,00"});
    EXPECT_EQ(regelsMet(p[1], "Transport"), QStringList{"Transport\t32,00"});
    // The rent does count in the totals: 39 rows of 1,00 plus 10,00.
    EXPECT_TRUE(totalen(p[1]).startsWith("49,00\t"));
}

TEST_F(PerOrder, ADepositOfACustomerWithoutChargedCratesCountsNowhere)
{
    // An empty text stands for a customer without a record for crates, "N" for one whose record
    // says no. Both must give the same result.
    for (const char *fust : {"", "N"}) {
        SCOPED_TRACE(fust);
        leeg("fkrvrzpo");
        // Each case has a customer of its own, so that customer 5 stays without such a record.
        const int nummer = *fust ? 6 : 5;
        klant(nummer);
        if (*fust)
            klokKlant(nummer, fust);
        perOrder({.klant = nummer, .omschrijving = "Brood", .netto = 20});
        perOrder({.regel = 2, .klant = nummer, .artikel = 92, .omschrijving = "Krat (Statiegeld)", .netto = 4});
        const QString p = afdrukken().join(u'\f');
        // The crate row prints all the same, with a zero amount. The 4,00 is missing from the net
        // amount as well, which stays 20,00.
        EXPECT_TRUE(p.contains("Fust (statiegeld)\t0,00"));
        EXPECT_EQ(totalen(p), "20,00\t0,00\t20,00\t1,80\t0,00\t0,00\t1,80");
    }
}

TEST_F(PerOrder, ASurchargeOf275On200BearsTheHighRate)
{
    // The surcharge is 2,75 % of 200,00 = 5,50, and 21 % of that is 1,155. With 18,00 on the bread
    // the VAT is 19,155, shown as 19,16, and the invoice comes to 224,655, shown as 224,66.
    klant(5, {{"OpBakmatrix", "J"}});
    perOrder({.omschrijving = "Brood", .netto = 200});
    const QString p = afdrukken().join(u'\f');
    EXPECT_TRUE(p.contains("netto bedrag\tvak\t2,75\t%\tbtw %\t9\tbasis\tbedrag\tbtw %\t21\tbasis\tbedrag\tbtw totaal"));
    EXPECT_EQ(totalen(p), "200,00\t5,50\t200,00\t18,00\t5,50\t1,16\t19,16");
    EXPECT_EQ(faktuurBedrag(p), "FAKTUURBEDRAG\t\u20AC\t224,66");
}

TEST_F(PerOrder, ACommissionOfTenPercentLeavesChargedDepositsOut)
{
    // Commission is 10 % of 100,00 and of 30,00, not of the 20,00 deposit. Its 10,00 joins the low
    // base, giving 9,90 VAT on 110,00; the other 3,00 bears none. The total is 150,00 + 13,00 +
    // 9,90 = 172,90.
    klant(5, {{"OpBakmatrix", "C"}, {"CommissiePerc", 10.0}});
    klokKlant(5, "J");
    perOrder({.omschrijving = "Brood", .netto = 100});
    perOrder({.regel = 2, .artikel = 12, .omschrijving = "Bloemen", .btw = "N", .netto = 30});
    perOrder({.regel = 3, .artikel = 92, .omschrijving = "Krat (Statiegeld)", .btw = "N", .netto = 20});
    const QString p = afdrukken().join(u'\f');
    EXPECT_TRUE(p.contains("netto bedrag\tcom\t10,00\t%\t"));
    // 10,00 on the low base and 3,00 on the zero base without the deposit.
    EXPECT_EQ(totalen(p), "150,00\t13,00\t110,00\t9,90\t0,00\t0,00\t9,90");
    EXPECT_EQ(faktuurBedrag(p), "FAKTUURBEDRAG\t\u20AC\t172,90");
}

TEST_F(PerOrder, ACustomerNotLiableForVatGetsNoVatOnItsLines)
{
    // The net amount of 100,00 appears in neither VAT base. A surcharge is still charged, with 21
    // % of 2,75 = 0,58 VAT, but a commission of 10 % falls away altogether.
    const struct {
        const char *opBakMatrix;
        const char *totalen;
    } gevallen[] = {
        {"N", "100,00\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00"},
        // The surcharge still bears the high rate.
        {"J", "100,00\t2,75\t0,00\t0,00\t2,75\t0,58\t0,58"},
        {"C", "100,00\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00"},
    };
    int nummer = 10;
    for (const auto &g : gevallen) {
        leeg("fkrvrzpo");
        // A new customer number for each case keeps the settings of the previous one out of it.
        klant(++nummer, {{"BTWPlichtig", "N"}, {"OpBakmatrix", g.opBakMatrix}, {"CommissiePerc", 10.0}});
        perOrder({.klant = nummer, .netto = 100});
        EXPECT_EQ(totalen(afdrukken().join(u'\f')), QString::fromLatin1(g.totalen)) << g.opBakMatrix;
    }
}

TEST_F(PerOrder, VatTotalIsTheUnroundedSumShownRounded)
{
    klant(5);
    perOrder({.netto = 0.05});
    // The second rate is needed to see the difference: adding the two rounded cells would give
    // 0,01.
    perOrder({.regel = 2, .artikel = 11, .btw = "H", .netto = 0.05});
    // 0,0045 and 0,0105 show as 0,00 and 0,01; their sum 0,015 as 0,02.
    EXPECT_EQ(totalen(afdrukken().join(u'\f')), "0,10\t0,00\t0,05\t0,00\t0,05\t0,01\t0,02");
}

TEST_F(PerOrder, TheDiscountLineNeedsAllThreeConditions)
{
    // The customer must have discount, in a capital or small letter, the amount must not be zero,
    // and the setting must not be off. A missing key counts as on. That case has to stay first,
    // because the loop does not remove a key once it is written.
    const struct {
        const char *kortingKeuze;
        double kortingsBedrag;
        const char *iniKortingBedrag; // nullptr: the key is missing
        bool getoond;
    } gevallen[] = {
        {"J", 1.25, nullptr, true}, {"J", 1.25, "1", true}, {"j", 1.25, "1", true}, {"N", 1.25, "1", false},
        {"J", 0, "1", false},       {"J", 1.25, "0", false},
    };
    int nummer = 10;
    for (const auto &g : gevallen) {
        leeg("fkrvrzpo");
        if (g.iniKortingBedrag)
            ini("Layout", "KortingBedrag", QString::fromLatin1(g.iniKortingBedrag));
        klant(++nummer, {{"KortingKeuze", g.kortingKeuze}});
        // The net amount already has the discount taken off: 12,50 less 10 % is 11,25, and the
        // difference of 1,25 is what the discount line reports.
        perOrder({.klant = nummer, .netto = 11.25, .korting = 10, .kortingsBedrag = g.kortingsBedrag});
        const QString p = afdrukken().join(u'\f');
        EXPECT_EQ(p.contains("Het kortingsbedrag van deze faktuur bedraagt: \t1,25"), g.getoond)
            << g.kortingKeuze << " " << g.kortingsBedrag << " " << (g.iniKortingBedrag ? g.iniKortingBedrag : "-");
        // The caption of the column shows for a customer with discount.
        EXPECT_EQ(p.contains("Prijs\tBTW\tKorting\tNetto bedrag"), QString::fromLatin1(g.kortingKeuze).toUpper() == "J");
        // The percentage in the row does not depend on the customer's choice. It prints for "N" as
        // well; only the caption above it goes.
        EXPECT_TRUE(p.contains("\t10,00\t11,25"));
    }
}

TEST_F(PerOrder, ADiscountOfZeroPrintsAnEmptyCell)
{
    klant(5, {{"KortingKeuze", "J"}});
    perOrder({.omschrijving = "Brood", .aantal = 2, .prijs = 1.5, .netto = 3});
    // The two tabs after "L" are the empty discount cell; a printed 0,00 would stand between them.
    EXPECT_TRUE(afdrukken().join(u'\f').contains("Brood\t2\t1,500\tL\t\t3,00"));
}

TEST_F(PerOrder, TheClosingLinesAreTheCustomersOwnOrTheCompanys)
{
    klant(5);
    // A closing line of the customer's own takes the place of the company's lines; it is not added
    // to them.
    klant(6, {{"SlotRegelFaktuur", "Met dank, tot volgende week"}});
    perOrder({.klant = 5});
    perOrder({.faktuur = 1002, .order = 2, .klant = 6});
    const QStringList p = afdrukken();
    ASSERT_EQ(p.size(), 2);
    // endsWith also shows that nothing is printed after the closing lines. On the second invoice
    // they must follow straight after the amount of 1,09, which leaves no room for the company's
    // text.
    EXPECT_TRUE(p[0].endsWith("Betaling binnen 14 dagen.\nDank voor uw bestelling.")) << p[0].toStdString();
    EXPECT_TRUE(p[1].endsWith("1,09\n\nMet dank, tot volgende week")) << p[1].toStdString();
}

TEST_F(PerOrder, TextLinesPrintTheirRemarkOnlyWhenAsked)
{
    klant(5);
    perOrder({.omschrijving = "Brood", .netto = 2});
    perOrder({.regel = 2, .artikel = 0, .omschrijving = "Achterom bezorgen", .aantal = 0, .prijs = 0, .netto = 0});
    // The full remark comes from the order line with the same order and line number. The work row
    // holds only the short text, so finding the longer one shows that it was looked up.
    orderRegel(1, 2, 0, QStringLiteral("Achterom bezorgen, de sleutel ligt onder de mat"));
    for (bool aan : {false, true}) {
        // The same form serves both rounds, so the choice must take effect at the next print. When
        // it is off, the short text must not appear either.
        ontwerp->ZetTekstRegels(aan);
        const QString p = afdrukken().join(u'\f');
        EXPECT_EQ(p.contains("Brood\t1\t1,000\tL\t\t2,00\nAchterom bezorgen, de sleutel ligt onder de mat"), aan)
            << p.toStdString();
        EXPECT_EQ(p.contains("Achterom"), aan);
    }
}

TEST_F(PerOrder, AnEmptySecondNameLineClosesUpTheAddress)
{
    klant(5);
    klant(6);
    perOrder({.klant = 5, .naam2 = "t.a.v. de inkoop"});
    perOrder({.faktuur = 1002, .order = 2, .klant = 6});
    const QStringList p = afdrukken();
    ASSERT_EQ(p.size(), 2);
    // Picks the address cells out of the page in the order they were printed and passes over other
    // text, so a missing or swapped line shows up in the comparison.
    auto adres = [](const QString &pagina) {
        QStringList uit;
        for (const QString &r : pagina.split(u'\n'))
            for (const QString &deel : r.split(u'\t'))
                if (deel.startsWith("Klant ") || deel == "t.a.v. de inkoop" || deel == "Dorpsstraat 1" ||
                    deel == "3500 AA Utrecht")
                    uit << deel;
        return uit;
    };
    EXPECT_EQ(adres(p[0]), (QStringList{"Klant 5", "t.a.v. de inkoop", "Dorpsstraat 1", "3500 AA Utrecht"}));
    EXPECT_EQ(adres(p[1]), (QStringList{"Klant 6", "Dorpsstraat 1", "3500 AA Utrecht"}));
    // One line higher: the address stands where the second name line stood.
    report::Report &r = voorbereid();
    ASSERT_EQ(r.pages().size(), 2);
    // Gives the height of a text in the page header, or -1 when it is not there.
    auto top = [&](int pagina, const QString &tekst) {
        for (const report::Item &it : r.pages()[pagina].bandsNamed("PageHeaderQRBand").first()->items)
            if (it.text == tekst)
                return it.rect.top();
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(top(1, "Dorpsstraat 1"), top(0, "t.a.v. de inkoop"));
    // The town line moves up by one line too, to where the street stands on the first page, so no
    // gap is left in the address.
    EXPECT_DOUBLE_EQ(top(1, "3500 AA Utrecht"), top(0, "Dorpsstraat 1"));
    EXPECT_LT(top(0, "Dorpsstraat 1"), top(0, "3500 AA Utrecht"));
}

TEST_F(PerOrder, PreprintedStationeryLeavesTheCompanyTextsOut)
{
    // With "N" the company's name, address, telephone, bank and registration texts stay off the
    // page, while the customer's address still prints.
    bedrijf("FaktuurBlanco", "N");
    klant(5);
    perOrder({});
    const QString p = afdrukken().join(u'\f');
    for (const char *tekst : {"Bakkerij De Korenschoof", "Molenweg 3", "Tel.nr.:", "030-1111111", "Fax nr.:",
                              "Bank 12.34.56.789", "Giro 123456", "KvK 30123456"})
        EXPECT_FALSE(p.contains(QString::fromLatin1(tekst))) << tekst;
    EXPECT_TRUE(p.contains("Klant 5"));
}

TEST_F(PerOrder, ARowWhoseCustomerIsGoneIsNotLiableForVat)
{
    // There is no customer record 99. The name on the page comes from the work row, VAT stays
    // zero, and the closing lines are those of the company.
    perOrder({.klant = 99, .netto = 10});
    const QString p = afdrukken().join(u'\f');
    EXPECT_TRUE(p.contains("Klant 99"));
    EXPECT_EQ(totalen(p), "10,00\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00");
    EXPECT_TRUE(p.endsWith("Betaling binnen 14 dagen.\nDank voor uw bestelling."));
}

TEST_F(PerOrder, ASurchargeThatIsNoNumberPrintsNothing)
{
    ini("ALGEMEEN", "VUILAFVOERKOSTEN", "twee");
    klant(5);
    perOrder({});
    // This test prints directly instead of through afdrukken(), so it opens and closes the work
    // table itself.
    HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable->open();
    testenv::script().clear();
    // The return value does not tell of the bad percentage: print() still gives true. The message
    // and the absence of a printed page do.
    EXPECT_TRUE(ontwerp->VerzamelPerOrderFaktuurQuickRep.print());
    HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable->close();
    EXPECT_TRUE(FoutGemeld("'twee' is geen geldige getalwaarde"));
    EXPECT_TRUE(laatsteAfdruk().isEmpty());
}

TEST_F(PerOrder, CaptureWritesBothFilesAndDoesNotBlockAPreview)
{
    klant(5);
    perOrder({});
    HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable->open();
    // While pages are captured, a preview writes its files and returns instead of waiting for
    // somebody to close a window.
    ontwerp->VerzamelPerOrderFaktuurQuickRep.preview();
    HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable->close();
    const QStringList bestanden = QDir(map).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(bestanden, (QStringList{"0001-Faktuur.pdf", "0001-Faktuur.txt"}));
    EXPECT_GT(QFileInfo(QDir(map).filePath("0001-Faktuur.pdf")).size(), 0);
}

TEST_F(PerOrder, PrintsOnTheInvoicePrinterAndItsTray)
{
    // The name ends in an underscore because register is a reserved word in C++.
    settings::RegIniFile register_(QStringLiteral("Software\\velquist\\zarn5"));
    SetPrinterRegIni(&register_);
    ASSERT_TRUE(register_.writeInteger("printer", "FactuurPrinterBak", 2));
    klant(5);
    perOrder({});
    afdrukken();
    report::Report &r = ontwerp->VerzamelPerOrderFaktuurQuickRep;
    // Only the tray was stored and no printer, so the index stays at -1 while the tray is taken
    // over.
    EXPECT_EQ(r.printerIndex(), -1);
    EXPECT_EQ(r.outputBin(), 2);
    register_.deleteValue("printer", "FactuurPrinterBak");
    // The settings object is local to this test; the pointer to it must be withdrawn before it is
    // destroyed.
    SetPrinterRegIni(nullptr);
}

// Where an element printed on the first page, in mm on the paper.
QPointF Plek(report::Report &r, const QString &tekst)
{
    // Searches the bands of page one in order and returns the first match. An empty text also
    // accepts an image, which is how the tests find the logo.
    for (const report::PrintedBand &b : r.pages().first().bands)
        for (const report::Item &it : b.items)
            if (it.text == tekst || (tekst.isEmpty() && it.kind == report::Item::Image))
                return it.rect.topLeft();
    // No printed item has this position, so a missing element differs from one in the corner of
    // the paper.
    return QPointF(-1, -1);
}

// With no printer at all the invoice says so, for its kind, and where the
// printer is chosen; nothing is printed.
TEST_F(PerOrder, WithoutAPrinterThePrintNamesTheInvoicePrinterAndWhatToDo)
{
    // With this variable set the pages would be captured in a folder, and the lack of a printer
    // would not come to light.
    qunsetenv("FACTURERING_RAPPORT_MAP");
    // It is not handed to the report: creating it is enough to replace the print system, so it
    // must exist before print() is called.
    report::StaticPrintSystem geenPrinter;
    klant(5);
    perOrder({});
    QString fout;
    ontwerp->WerkTabel().open();
    EXPECT_FALSE(ontwerp->QuickRep.print(&fout));
    ontwerp->WerkTabel().close();
    EXPECT_EQ(fout, QString::fromUtf8("Er kan niet worden afgedrukt: op deze computer is geen printer ge\u00efnstalleerd. "
                                      "Installeer een printer en kies die onder het menu Systeem, \"Formulieren "
                                      "printers\" bij \"Facturen\"."));
    EXPECT_TRUE(geenPrinter.jobs().isEmpty());
}

TEST_F(PerOrder, BlocksArePlacedFromThePapersEdge)
{
    klant(5);
    perOrder({});
    report::Report &r = ontwerp->VerzamelPerOrderFaktuurQuickRep;
    voorbereid();
    // The positions of the layout itself, taken before anything is moved. The distance from title
    // to name serves below to check that the block keeps its shape.
    const QPointF titel = Plek(r, "FAKTUUR VOOR:"), naam = Plek(r, "Klant 5"), bedrijf = Plek(r, "Molenweg 3");
    // 0 leaves a block where it is.
    ontwerp->PlaatsDebiteurBlok(0, 0);
    ontwerp->PlaatsBedrijfsBlok(0, 0);
    voorbereid();
    EXPECT_EQ(Plek(r, "FAKTUUR VOOR:"), titel);
    EXPECT_EQ(Plek(r, "Molenweg 3"), bedrijf);
    // 2,5 cm: 25 mm from the paper's edge whatever the margin; the block
    // keeps its shape.
    r.setMargins(15, 12, 10, 10);
    ontwerp->PlaatsDebiteurBlok(25, 25);
    // The two directions are independent: 120 mm from the left, while 0 leaves the height as it
    // was.
    ontwerp->PlaatsBedrijfsBlok(120, 0);
    voorbereid();
    EXPECT_EQ(Plek(r, "FAKTUUR VOOR:"), QPointF(25, 25));
    EXPECT_EQ(Plek(r, "Klant 5"), QPointF(25, 25) + (naam - titel));
    EXPECT_DOUBLE_EQ(Plek(r, "Bakkerij De Korenschoof").x(), 120);
    // The address still closes up at its new place.
    EXPECT_DOUBLE_EQ(Plek(r, "Dorpsstraat 1").y(), 25 + (naam - titel).y() + 4.5);

    // The logo by VizAved.ini: a key with an empty value counts as 1 cm.
    ini("Layout", "BovenLogo", QString());
    // The default "0" stands for a missing key. LinksLogo is not there and gives 0, while
    // BovenLogo is there but empty and gives 10 mm.
    const settings::IniFile vizAved(QDir(programma).filePath("VizAved.ini"));
    const double boven = invoicing::PlaatsingInMm(vizAved.readString("Layout", "BovenLogo", "0"));
    const double links = invoicing::PlaatsingInMm(vizAved.readString("Layout", "LinksLogo", "0"));
    EXPECT_DOUBLE_EQ(boven, 10);
    EXPECT_DOUBLE_EQ(links, 0);
    const QString logo = QDir(programma).filePath("logo.png");
    QImage beeld(20, 10, QImage::Format_RGB32);
    beeld.fill(Qt::red);
    ASSERT_TRUE(beeld.save(logo));
    // With 0 for the left side the logo stays at the left margin of 15 mm; the 10 mm from the top
    // counts from the paper's edge, not from the top margin of 12 mm.
    ontwerp->PlaatsLogo(links, boven, logo);
    voorbereid();
    EXPECT_EQ(Plek(r, QString()), QPointF(15, 10));
    EXPECT_FALSE(ontwerp->Element("LogoQRImage")->geometry().isEmpty());
}

TEST_F(PerOrder, BlocksArePlacedAsTheSettingsSay)
{
    klant(5);
    perOrder({});
    const QString vizAved = QDir(programma).filePath("VizAved.ini");
    // The settings are in centimetres and the expected places in millimetres: 2.5 becomes 25, and
    // "3" puts the logo at 30.
    const struct {
        double linksDebiteur, bovenDebiteur;
        const char *bovenLogo; // nullptr: no key
        QPointF titel, logo;
    } gevallen[] = {
        // 0 leaves the blocks where the layout has them.
        {0, 0, nullptr, {115, 36}, {10, 12}},
        // 2,5 cm from the paper's edges, whatever the margins.
        {2.5, 2.5, nullptr, {25, 25}, {10, 12}},
        // An empty key counts as 1 cm: the logo 10 mm from the top.
        {0, 0, "", {115, 36}, {10, 10}},
        {0, 0, "3", {115, 36}, {10, 30}},
    };
    for (const auto &g : gevallen) {
        // A new form for each case: as 0 leaves a block where it is, a block moved by an earlier
        // case would otherwise stay there.
        ontwerp = std::make_unique<TOntwerpVerzamelPerOrderFaktuurForm>();
        report::Report &r = ontwerp->QuickRep;
        r.setMargins(10, 12, 10, 10);
        bedrijf("LinksDebiteur", g.linksDebiteur);
        bedrijf("BovenDebiteur", g.bovenDebiteur);
        // Removes the BovenLogo key of the case before. The VAT number is in the same file and so
        // has to be written again after this.
        QFile::remove(vizAved);
        ini("ALGEMEEN", "BTWNR", "BTW-nr. NL001234567B01");
        if (g.bovenLogo)
            ini("Layout", "BovenLogo", QString::fromLatin1(g.bovenLogo));
        // Reads both the company's record and the settings file, so the two must be filled in
        // before this call.
        ontwerp->PlaatsBlokken(*HoofdDataModule->BedrijfsKonstantenTabel, vizAved);
        voorbereid();
        EXPECT_EQ(Plek(r, "FAKTUUR VOOR:"), g.titel) << g.linksDebiteur << " " << (g.bovenLogo ? g.bovenLogo : "-");
        EXPECT_EQ(Plek(r, QString()), g.logo) << g.linksDebiteur << " " << (g.bovenLogo ? g.bovenLogo : "-");
        EXPECT_NE(Plek(r, "BTW-nr. NL001234567B01"), QPointF(-1, -1));
    }
}

TEST_F(PerOrder, TheFontOfTheSettingsGoesToEveryText)
{
    klant(5);
    perOrder({});
    report::Report &r = ontwerp->VerzamelPerOrderFaktuurQuickRep;
    // Prepares the report anew at each call, so that a changed setting is picked up. As the result
    // is a set, a single family in it means that no text on the page kept another font.
    auto families = [&] {
        voorbereid();
        QSet<QString> f;
        for (const report::PrintedBand &b : r.pages().first().bands)
            for (const report::Item &it : b.items)
                if (it.kind == report::Item::Text)
                    f << it.font.family();
        return f;
    };
    EXPECT_EQ(families(), QSet<QString>{"Arial"});
    ini("Layout", "LetterType", "Courier New");
    EXPECT_EQ(families(), QSet<QString>{"Courier New"});
    // Size and style stay.
    const QFont naam = ontwerp->Element("NaamQRDBText")->font();
    EXPECT_EQ(naam.pointSizeF(), 12);
    EXPECT_TRUE(naam.bold());
    // A key without a value falls back to Arial, just as a missing key does.
    ini("Layout", "LetterType", QString());
    EXPECT_EQ(families(), QSet<QString>{"Arial"});
}

} // namespace
