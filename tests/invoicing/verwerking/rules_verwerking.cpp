// Processing and clean-up without a window: the postings of a processed
// order (statistics, register, the transfer's rows), the walks with their
// selection, statuses and memo lines, and the transfer to the bookkeeping
// folder, which adds each order once whatever fails or is killed.

#include "verwerkfixture.h"

#include "invoicing/verwerking/boekingen.h"

#include <QProcess>

#include <cmath>
#include <stdexcept>

namespace {

using namespace invoicing;

QString S(const char *t) { return QString::fromLatin1(t); }

// --- The postings of one order, as values ---------------------------------

BoekRegel Lijn(double aantal, double prijs, const char *btw = "L", const char *opmerking = "",
               std::optional<int> rekening = 8000, const char *brc = "B", std::optional<double> korting = {})
{
    // The defaults make a plain line: low rate, turnover account 8000, no credit, no discount. An
    // empty rekening means no turnover account. Invoice number 501 is what the register check in
    // PerOrderCases expects.
    BoekRegel r;
    r.Type = S("N");
    r.Aantal = aantal;
    r.Prijs = prijs;
    r.BTW = S(btw);
    r.Opmerking = S(opmerking);
    r.ArtikelGroepKode = S("BRD");
    r.RekeningNrOmzet = rekening;
    r.BRCKode = S(brc);
    r.Korting = korting;
    r.FaktuurNummer = 501;
    return r;
}

BoekKlant Klant(const char *btwPlichtig = "J", const char *opBak = "N", std::optional<double> commissie = {},
                const char *fust = "N")
{
    // The defaults are a customer liable for VAT, without surcharge or commission, and with crate
    // setting N. The walks further down call the fixture's own Klant, which takes a customer
    // number.
    BoekKlant k;
    k.Gevonden = true;
    k.DebiteurNaam = S("Klant");
    k.Totalen.BTWPlichtig = S(btwPlichtig);
    k.Totalen.OpBakMatrix = S(opBak);
    k.Totalen.CommissiePerc = commissie;
    k.Totalen.Fust = S(fust);
    return k;
}

struct Verwacht {
    double statAantal, statBedrag; // summed over the statistics postings
    int statRegels;
    double netto, korting, btwHoog, btwLaag, bruto; // register
    // The transfer's figures are in whole cents and the register's are not: 0.5775 VAT in the
    // register is 0.58 here.
    double lumBTWH, lumBruto;
    QStringList journaal; // "account type amount"
};

QStringList Journaal(const LumBoeking &b)
{
    QStringList r;
    // A question mark marks rows with the description for unknown turnover. Without it, a
    // surcharge on 89999 and turnover without an account on 89999 would look the same.
    for (const JournaalBoeking &j : b.Journaal)
        r << j.Rekeningnummer + u' ' + j.Type + u' ' + QString::number(j.Bedrag, 'f', 4)
                + (j.Omschrijving == OmschrijvingOnbekendeOmzet ? S(" ?") : QString());
    return r;
}

TEST(Boekingen, PerOrderCases)
{
    BoekInstellingen inst;
    // The high rate is 21 and the low rate 9. Together with the 2.75 % surcharge they give the
    // amounts in the cases below.
    inst.Prijs = {S("J"), 21, 9};
    inst.VuilafvoerkostenPercentage = 2.75;
    inst.Faktuurdatum = QDate(2027, 1, 18);
    // In the expected rows 1000 takes the debit of the gross amount, 1510 the high-rate VAT and
    // 1520 the low-rate VAT.
    const LumRekeningen rek{1000, 1510, 1520};
    struct Geval {
        const char *naam;
        std::vector<BoekRegel> regels;
        BoekKlant klant;
        Verwacht v;
    };
    // Commission: 10 % of 100 is 10, and 10 % of 30 + 20 - 20 is 3, so net is 150 + 13 = 163. Low
    // VAT is 9 % of 110 = 9.90 and gross is 172.90; account 89998 takes the 13. Surcharge: 2.75 %
    // of 100 is 2.75, with 21 % VAT = 0.5775, also for a customer who is not liable. The
    // statistics count the lines alone, so they stay at 150 and 100.
    const Geval gevallen[] = {
        {"100,00 low rate: 9,00 VAT",
         {Lijn(1, 100)}, Klant(),
         {1, 100, 1, 100, 0, 0, 9, 109, 0, 109, {"8000 C 100.0000", "1000 D 109.0000", "1520 C 9.0000"}}},
        {"a credit line: its quantity as entered, its amount negative",
         {Lijn(2, 10), Lijn(1, 4, "L", "", 8000, "C")}, Klant(),
         {3, 16, 2, 16, 0, 0, 1.44, 17.44, 0, 17.44,
          {"8000 C 16.0000", "1000 D 17.4400", "1520 C 1.4400"}}},
        {"a deposit, crate setting N: counts nowhere",
         {Lijn(1, 100), Lijn(1, 5, "N", "Krat (Statiegeld)")}, Klant("J", "N", {}, "N"),
         {1, 100, 1, 100, 0, 0, 9, 109, 0, 109, {"8000 C 100.0000", "1000 D 109.0000", "1520 C 9.0000"}}},
        {"a deposit, crate setting J: counts, zero rate",
         {Lijn(1, 100), Lijn(1, 5, "N", "Krat (Statiegeld)")}, Klant("J", "N", {}, "J"),
         {2, 105, 2, 105, 0, 0, 9, 114, 0, 114,
          {"8000 C 105.0000", "1000 D 114.0000", "1520 C 9.0000"}}},
        {"a deposit, crate setting empty: counts as any line",
         {Lijn(1, 5, "N", "Krat (Statiegeld)")}, Klant("J", "N", {}, ""),
         {1, 5, 1, 5, 0, 0, 0, 5, 0, 5, {"8000 C 5.0000", "1000 D 5.0000"}}},
        {"commission 10 %: 10,00 on the low base, 3,00 on the zero base less 20,00 deposit",
         {Lijn(1, 100), Lijn(1, 30, "N"), Lijn(1, 20, "N", "(Statiegeld)")}, Klant("J", "C", 10, "J"),
         {3, 150, 3, 163, 0, 0, 9.9, 172.9, 0, 172.9,
          {"8000 C 150.0000", "1000 D 172.9000", "1520 C 9.9000", "89998 C 13.0000"}}},
        {"surcharge for a customer not liable for VAT: 2,75 bears the high rate",
         {Lijn(1, 100)}, Klant("N", "J"),
         {1, 100, 1, 102.75, 0, 0.5775, 0, 103.3275, 0.58, 103.33,
          {"8000 C 100.0000", "1000 D 103.3300", "1510 C 0.5800", "89999 C 2.7500"}}},
        {"a credit that cancels a line: the account's sum 0 still makes its row",
         {Lijn(1, 10), Lijn(1, 10, "L", "", 8000, "C")}, Klant(),
         {2, 0, 2, 0, 0, 0, 0, 0, 0, 0, {"8000 C 0.0000"}}},
        {"the surcharge on 89999 adds to the turnover without account there",
         {Lijn(1, 100, "L", "", std::nullopt)}, Klant("J", "J"),
         {1, 100, 1, 102.75, 0, 0.5775, 9, 112.3275, 0.58, 112.33,
          {"89999 C 102.7500 ?", "1000 D 112.3300", "1510 C 0.5800", "1520 C 9.0000"}}},
        {"a line without turnover account goes to 89999",
         {Lijn(1, 100, "L", "", std::nullopt)}, Klant(),
         {1, 100, 1, 100, 0, 0, 9, 109, 0, 109, {"89999 C 100.0000 ?", "1000 D 109.0000", "1520 C 9.0000"}}},
        {"discounts 10 and 0, the 0 line last: discount figure 0",
         {Lijn(1, 100, "L", "", 8000, "B", 10), Lijn(1, 50, "L", "", 8000, "B", 0)}, Klant(),
         {2, 140, 2, 140, 0, 0, 12.6, 152.6, 0, 152.6,
          {"8000 C 140.0000", "1000 D 152.6000", "1520 C 12.6000"}}},
        {"one discounted line: the figure of the last line",
         {Lijn(1, 100, "L", "", 8000, "B", 10)}, Klant(),
         {1, 90, 1, 90, 10, 0, 8.1, 98.1, 0, 98.1, {"8000 C 90.0000", "1000 D 98.1000", "1520 C 8.1000"}}},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        BoekOrder o;
        o.OrderNummer = 1;
        o.DebiteurNummer = 7;
        o.KortingKeuze = S("J");
        o.Regels = g.regels;
        // There is one posting for each line that counts, not merged: the line and the credit that
        // cancels it are two postings with amount 0 together. The sums are compared, because a
        // case states totals.
        const auto stat = OmzetStatistiekBoekingen(o, g.klant, inst);
        double aantal = 0, bedrag = 0;
        for (const StatistiekBoeking &s : stat) {
            aantal += s.Aantal;
            bedrag += s.Bedrag;
            EXPECT_EQ(s.Datum, inst.Faktuurdatum);
        }
        EXPECT_EQ(int(stat.size()), g.v.statRegels);
        EXPECT_DOUBLE_EQ(aantal, g.v.statAantal);
        EXPECT_NEAR(bedrag, g.v.statBedrag, 1e-9);
        const RegisterBoeking r = FaktuurregisterBoeking(o, g.klant, inst);
        EXPECT_EQ(r.FaktuurNummer, 501);
        EXPECT_NEAR(r.Netto, g.v.netto, 1e-9);
        EXPECT_NEAR(r.Korting, g.v.korting, 1e-9);
        EXPECT_NEAR(r.BTWHoog, g.v.btwHoog, 1e-9);
        EXPECT_NEAR(r.BTWLaag, g.v.btwLaag, 1e-9);
        EXPECT_NEAR(r.Bruto, g.v.bruto, 1e-9);
        // The gross amount is built from rounded parts, so that the journal balances: 102.75 +
        // 0.58 + 9.00 = 112.33, where the register has 112.3275.
        const LumBoeking l = LumBoekingen(o, g.klant, inst, rek);
        EXPECT_NEAR(l.BTWH, g.v.lumBTWH, 1e-9);
        EXPECT_NEAR(l.BedrInclBtw, g.v.lumBruto, 1e-9);
        EXPECT_EQ(Journaal(l), g.v.journaal);
        // Per order the debit equals the credits.
        double saldo = 0;
        for (const JournaalBoeking &j : l.Journaal)
            saldo += j.Type == S("D") ? j.Bedrag : -j.Bedrag;
        EXPECT_NEAR(saldo, 0, 1e-9);
    }
}

TEST(Boekingen, DatesFallBackWithoutAnInvoiceDate)
{
    BoekInstellingen inst;
    BoekOrder o;
    // The two dates differ, to show which one each posting falls back to: the statistics to the
    // order date, the register to the delivery date. Once an invoice date is set, it wins for
    // both.
    o.OrderDatum = QDate(2027, 1, 14);
    o.AfleverDatum = QDate(2027, 1, 15);
    o.Regels = {Lijn(1, 1)};
    EXPECT_EQ(StatistiekDatum(inst, o), QDate(2027, 1, 14));
    EXPECT_EQ(FaktuurregisterBoeking(o, Klant(), inst).Datum, QDate(2027, 1, 15));
    inst.Faktuurdatum = QDate(2027, 1, 18);
    EXPECT_EQ(StatistiekDatum(inst, o), QDate(2027, 1, 18));
    EXPECT_EQ(FaktuurregisterBoeking(o, Klant(), inst).Datum, QDate(2027, 1, 18));
}

// --- The walks ------------------------------------------------------------

class Verwerk : public VerwerkFixture {};

TEST_F(Verwerk, ProcessesTheSelectedOrdersOfTheKindAndPostsThem)
{
    Klant(7);
    Klant(8);
    // The third argument is the invoice kind on the order: PerOrder walks the orders with "2",
    // PerArtikel those with "3" and Week those with "1". Orders 3, 4 and 5 each miss one
    // condition: the date, the kind or the status.
    Order(1, 7, "2");
    Regel(1, {.regel = 1, .faktuur = 501});
    Regel(1, {.regel = 2, .faktuur = 501, .aantal = 2, .prijs = 10, .btw = "H", .groep = "GEB", .rekening = 8100});
    Order(2, 8, "2");
    Regel(2, {.faktuur = 502, .prijs = 50});
    Order(3, 8, "2", QDate(2027, 1, 16));         // after the cutoff
    Regel(3, {.faktuur = 503});
    Order(4, 8, "3");                             // another kind
    Regel(4, {.faktuur = 504});
    Order(5, 8, "2", QDate(2027, 1, 15), 2);      // not printed
    Regel(5, {.faktuur = 0, .status = 2});

    EXPECT_EQ(loop->Verwerken(FaktuurSoort::PerOrder), 2);
    EXPECT_EQ(memo, QStringList({S("Verwerken faktuur -> 501"), S("Verwerken faktuur -> 502"), S("Einde"),
                                 QString(89, u'-'), S("Verwerken v.d. verzamelfakturen"), S("per klant per order"),
                                 S(" "), S(" ")}));
    // Orders come first as order|status, then lines as order|line|status. An order and its lines
    // move from 3 to 4 together.
    EXPECT_EQ(Orders(), QStringList({"1|4", "2|4", "3|3", "4|3", "5|2", "1|1|4", "1|2|4", "2|1|4", "3|1|3", "4|1|3",
                                     "5|1|2"}));
    EXPECT_EQ(Statistiek(), QStringList({"7.0000|BRD|18-01-2027|Klant 7|1.0000|100.0000",
                                         "7.0000|GEB|18-01-2027|Klant 7|2.0000|20.0000",
                                         "8.0000|BRD|18-01-2027|Klant 8|1.0000|50.0000"}));
    // Invoice 501: 100 at the low rate gives 9.00 VAT and 20 at the high rate gives 4.20, so gross
    // is 120 + 13.20 = 133.20.
    EXPECT_EQ(Register(), QStringList({"501|7|Lum 7|120.0000|0.0000|4.2000|9.0000|133.2000|18-01-2027",
                                       "502|8|Lum 8|50.0000|0.0000|0.0000|4.5000|54.5000|18-01-2027"}));
    // Ten outbox rows: one for each of the two orders, five journal rows for order 1 (two turnover
    // accounts, cash and two VAT accounts) and three for order 2.
    EXPECT_EQ(Uitvoer().size(), 2 + 4 + 1 + 3);

    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 2);
    EXPECT_TRUE(Uitvoer().isEmpty());
    EXPECT_EQ(DoorbDeb(), QStringList({"501|7|18-01-2027|1|2027|Lum 7|Dorpsstraat 1|3500 AA|Utrecht|120.0000|4.2000|"
                                       "9.0000|133.2000|133.2000",
                                       "502|8|18-01-2027|1|2027|Lum 8|Dorpsstraat 1|3500 AA|Utrecht|50.0000|0.0000|"
                                       "4.5000|54.5000|54.5000"}));
    // Journal rows of both orders are added up per account and date: cash 133.20 + 54.50 = 187.70,
    // low VAT 9.00 + 4.50 = 13.50. The debit equals the credits: 4.20 + 13.50 + 150 + 20.
    EXPECT_EQ(DoorbGbr(), QStringList({"1000|18-01-2027|1|2027|1|Fakturering|60|Fakt|187.7000|187.7000|D",
                                       "1510|18-01-2027|1|2027|1|Fakturering|60|Fakt|4.2000|4.2000|C",
                                       "1520|18-01-2027|1|2027|1|Fakturering|60|Fakt|13.5000|13.5000|C",
                                       "8000|18-01-2027|1|2027|1|Fakturering|60|Fakt|150.0000|150.0000|C",
                                       "8100|18-01-2027|1|2027|1|Fakturering|60|Fakt|20.0000|20.0000|C"}));
    // The ledger of transferred orders, as invoice|order. It is how a later transfer knows that an
    // order has been added.
    EXPECT_EQ(Grootboek(), QStringList({"501|1", "502|2"}));

    // A second run finds nothing and changes nothing; so does a second transfer.
    const QStringList na = Alles();
    // Cleared so that the check below can show that a run without orders writes no memo lines at
    // all, not even the closing ones.
    memo.clear();
    EXPECT_EQ(loop->Verwerken(FaktuurSoort::PerOrder), 0);
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 0);
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_EQ(Alles(), na);
}

TEST_F(Verwerk, TwoOrdersUnderOneNumberMakeOneRegisterAndOneCustomerRow)
{
    Klant(7);
    for (int order : {1, 2}) {
        Order(order, 7, "3");
        // The prices are 100 and 200, so the single rows must show 300 net and 27 VAT. A row that
        // was overwritten instead of added to would show 200.
        Regel(order, {.faktuur = 501, .prijs = 100.0 * order});
    }
    EXPECT_EQ(loop->Verwerken(FaktuurSoort::PerArtikel), 2);
    EXPECT_EQ(memo.mid(2, 4), QStringList({S("Einde"), QString(89, u'-'), S("Verwerken v.d. verzamelfakturen"),
                                           S("per klant per artikel")}));
    EXPECT_EQ(Register(), QStringList({"501|7|Lum 7|300.0000|0.0000|0.0000|27.0000|327.0000|18-01-2027"}));
    EXPECT_EQ(Statistiek(), QStringList({"7.0000|BRD|18-01-2027|Klant 7|2.0000|300.0000"}));
    OverboekenNaarLum(bedrijf, lum);
    EXPECT_EQ(DoorbDeb().size(), 1);
    EXPECT_TRUE(DoorbDeb().first().contains("|300.0000|0.0000|27.0000|327.0000|327.0000"));
    // One customer row, but two ledger rows: the transfer is recorded per order and not per
    // invoice.
    EXPECT_EQ(Grootboek(), QStringList({"501|1", "501|2"}));
}

TEST_F(Verwerk, AWeekInvoiceProcessedInTwoRunsIsOneRowWithTwoLedgerRows)
{
    Klant(7);
    // Sunday 17 January 2027 is the cutoff: Monday 11 up to Sunday 17.
    Order(1, 7, "1", QDate(2027, 1, 11));
    Regel(1, {.faktuur = 501});
    Order(2, 7, "1", QDate(2027, 1, 17));
    Regel(2, {.faktuur = 501});
    Klant(9);
    Order(3, 9, "1", QDate(2027, 1, 9));           // eight days before: another week
    Regel(3, {.faktuur = 499});
    loop->Selectie.TotEnMet = QDate(2027, 1, 11);
    // Keeps customer 9 out of the first run whatever the date of order 3. The second run lifts
    // this limit, so there the date alone must leave order 3 at status 3.
    loop->Selectie.DebiteurTotEnMet = 7;
    EXPECT_EQ(loop->Verwerken(FaktuurSoort::Week), 1);
    EXPECT_EQ(memo.mid(1), QStringList({S("Einde"), QString(89, u'-'), S("Verwerken v.d. weekfakturen"), S(" "),
                                        S(" ")}));
    // Transferring between the two runs is the point: the second transfer must add its 100 to the
    // customer row that is already there.
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 1);
    loop->Selectie.TotEnMet = QDate(2027, 1, 17);
    loop->Selectie.DebiteurTotEnMet = 999999;
    EXPECT_EQ(loop->Verwerken(FaktuurSoort::Week), 1);
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 1);
    EXPECT_EQ(Orders(), QStringList({"1|4", "2|4", "3|3", "1|1|4", "2|1|4", "3|1|3"}));
    EXPECT_EQ(Register(), QStringList({"501|7|Lum 7|200.0000|0.0000|0.0000|18.0000|218.0000|18-01-2027"}));
    EXPECT_EQ(DoorbDeb().size(), 1);
    EXPECT_TRUE(DoorbDeb().first().contains("|200.0000|0.0000|18.0000|218.0000|218.0000"));
    EXPECT_EQ(Grootboek(), QStringList({"501|1", "501|2"}));
}

TEST_F(Verwerk, WithoutTheLinkOnlyStatisticsAndRegister)
{
    Klant(7);
    Order(1, 7, "2");
    Regel(1, {});
    loop->LumActief = false;
    // Allowed here because the link is off. With the link on, the same empty date makes Verwerken
    // throw, as the next test shows.
    loop->Instellingen.Faktuurdatum = QDate(); // the typed text is no date
    EXPECT_EQ(loop->Verwerken(FaktuurSoort::PerOrder), 1);
    EXPECT_TRUE(Uitvoer().isEmpty());
    // The statistics take the order date, the register the delivery date.
    EXPECT_EQ(Statistiek(), QStringList({"7.0000|BRD|14-01-2027|Klant 7|1.0000|100.0000"}));
    EXPECT_EQ(Register(), QStringList({"501|7|Lum 7|100.0000|0.0000|0.0000|9.0000|109.0000|15-01-2027"}));
}

TEST_F(Verwerk, WithTheLinkAnInvoiceDateThatIsNoDateChangesNothing)
{
    Order(1, 7, "2");
    Regel(1, {});
    loop->Instellingen.Faktuurdatum = QDate();
    const QStringList voor = Alles();
    EXPECT_THROW(loop->Verwerken(FaktuurSoort::PerOrder), db::DbError);
    EXPECT_EQ(Alles(), voor);
}

TEST_F(Verwerk, AnOrderWithoutLinesMovesOnAndPostsNothing)
{
    Klant(7);
    Order(1, 7, "2");
    EXPECT_EQ(loop->Verwerken(FaktuurSoort::PerOrder), 1);
    // The invoice number comes from the lines, so the memo line ends blank. The order still counts
    // as processed and moves to status 4.
    EXPECT_EQ(memo.first(), S("Verwerken faktuur -> "));
    EXPECT_EQ(Orders(), QStringList({"1|4"}));
    EXPECT_TRUE(Register().isEmpty());
    EXPECT_TRUE(Uitvoer().isEmpty());
    EXPECT_TRUE(Statistiek().isEmpty());
}

TEST_F(Verwerk, StatisticsAddToRowsOfEarlierRuns)
{
    Klant(7);
    Order(1, 7, "2");
    Regel(1, {.faktuur = 501});
    loop->Verwerken(FaktuurSoort::PerOrder);
    Order(2, 7, "2");
    // Falls on the same customer, group and date as the first order, so the statistics row grows:
    // quantity 1 + 3 = 4 and amount 100 + 3.02 = 103.02. The double nearest to 1.005 lies just
    // below it, so the rounding must not turn 3.015 into 3.01.
    Regel(2, {.faktuur = 501, .aantal = 3, .prijs = 1.005});
    loop->Verwerken(FaktuurSoort::PerOrder);
    // 3 x 1,005 = 3,015 rounded to cents before it is added.
    EXPECT_EQ(Statistiek(), QStringList({"7.0000|BRD|18-01-2027|Klant 7|4.0000|103.0200"}));
    EXPECT_EQ(Register().size(), 1);
}

// A generated month: on every date the debit of the cash account equals the
// sum of the credits.
TEST_F(Verwerk, TheJournalBalancesPerDate)
{
    // The customers differ on purpose: 3 and 6 are not liable for VAT, 2 has the surcharge and 4
    // has 7.5 % commission.
    for (int k = 1; k <= 6; ++k)
        Klant(k, k % 3 == 0 ? "N" : "J", k == 2 ? "J" : k == 4 ? "C" : "N", k == 4 ? std::optional(7.5) : std::nullopt);
    KlokKlant(4, "J");
    int order = 0;
    for (int dag = 1; dag <= 28; ++dag) {
        for (int k = 1; k <= 6; ++k) {
            ++order;
            Order(order, k, "2", QDate(2027, 2, dag));
            for (int r = 1; r <= 4; ++r)
                Regel(order, {.regel = r, .faktuur = 600 + order, .aantal = double((order + r) % 5) - 1,
                              .prijs = 0.37 * r + order % 7, .btw = r % 3 == 0 ? "H" : r % 3 == 1 ? "L" : "N",
                              .rekening = r == 4 ? std::nullopt : std::optional(8000 + r),
                              .korting = r == 2 ? std::optional(12.5) : std::nullopt,
                              .brc = r == 3 && k == 5 ? "C" : "B",
                              .opmerking = r == 4 && k == 4 ? "(Statiegeld)" : ""});
        }
        // The cutoff moves along with the day. Earlier orders are at status 4 by then, so each run
        // finds exactly the six orders of its day, and each day gets an invoice date of its own.
        loop->Selectie.TotEnMet = QDate(2027, 2, dag);
        loop->Instellingen.Faktuurdatum = QDate(2027, 2, dag).addDays(1);
        ASSERT_EQ(loop->Verwerken(FaktuurSoort::PerOrder), 6);
    }
    // One transfer takes the whole month: 168 orders over 28 invoice dates.
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 28 * 6);
    const QStringList saldi = Rijen(lum, S("SELECT FaktDatum, SUM(CASE WHEN Type = 'D' THEN Bedrag ELSE -Bedrag END), "
                                           "COUNT(*) FROM DoorbGbr GROUP BY FaktDatum ORDER BY FaktDatum"));
    ASSERT_EQ(saldi.size(), 28);
    for (const QString &s : saldi) {
        const QStringList d = s.split(u'|');
        // Doubles are added up in SQL, so the balance is compared with a margin and not with
        // exactly 0.
        EXPECT_NEAR(d[1].toDouble(), 0, 1e-6) << s.toStdString();
    }
}

// --- Failures and kills ---------------------------------------------------

// Three orders over two invoices, with the link active.
class Storing : public VerwerkFixture
{
public:
    // Public, like TearDown, because OngestoordElders calls both on an object it makes itself.
    void SetUp() override
    {
        VerwerkFixture::SetUp();
        Klant(7);
        Klant(8, "J", "J");
        Order(1, 7, "2");
        Regel(1, {.faktuur = 501, .prijs = 12.34});
        // Without a turnover account this line goes to the row for unknown turnover, so the
        // failures also pass through that branch.
        Regel(1, {.regel = 2, .faktuur = 501, .prijs = 3.21, .btw = "H", .rekening = std::nullopt});
        Order(2, 8, "2");
        Regel(2, {.faktuur = 502, .aantal = 3, .prijs = 7.77});
        // Another kind than order 2 but the same invoice, 502. Two separate walks therefore feed
        // one customer row, and the three orders end as two customer rows.
        Order(3, 8, "3");
        Regel(3, {.faktuur = 502, .prijs = 1.11, .btw = "H"});
    }
    void TearDown() override { VerwerkFixture::TearDown(); }
    // What an undisturbed run leaves, from a fresh copy of the orders.
    QStringList Ongestoord()
    {
        // Also used on the test's own company as the retry after a failure. The result can then be
        // compared with that of the second company.
        Verwerken();
        OverboekenNaarLum(bedrijf, lum);
        const QStringList r = Alles();
        return r;
    }
    void Verwerken()
    {
        // Each kind is a walk of its own. Week is left out because none of the orders has kind
        // "1".
        loop->Verwerken(FaktuurSoort::PerOrder);
        loop->Verwerken(FaktuurSoort::PerArtikel);
    }
    QStringList Peer(const char *modus, const char *wacht)
    {
        QProcess peer;
        // Runs the same work in a second process on this test's folders. The mode selects where it
        // stops, and wacht is the word it prints on getting there.
        peer.start(QStringLiteral(VERWERKPEER), {Pad("Data/1"), Pad("Data"), Pad("Lum/1"), S(modus)});
        EXPECT_TRUE(peer.waitForStarted(10000));
        QByteArray uit;
        // Output may come in pieces, so it is collected until the word is in it. Ten seconds
        // without output end the loop, and the check after it then fails with the text received.
        while (!uit.contains(wacht) && peer.waitForReadyRead(10000))
            uit += peer.readAll();
        EXPECT_TRUE(uit.contains(wacht)) << uit.toStdString();
        peer.kill();
        // The process must be gone before the test reads the folders; otherwise it could still be
        // holding them.
        EXPECT_TRUE(peer.waitForFinished(10000));
        return {};
    }
};

// The same orders in a company of their own, for the undisturbed run.
class Ander : public Storing
{
public:
    // TestBody is pure virtual in googletest's Test. Without this body the class could not be made
    // into an object outside a test.
    void TestBody() override {}
};

// What an undisturbed run leaves with the same orders in a second company.
QStringList OngestoordElders()
{
    Ander ander;
    // googletest calls SetUp and TearDown only for tests it runs itself, so an object made by hand
    // needs both calls here.
    ander.SetUp();
    const QStringList r = ander.Ongestoord();
    ander.TearDown();
    return r;
}

TEST_F(Storing, AFailureInsideAKindLeavesNothingAndTheRetryPostsOnce)
{
    const QStringList verwacht = OngestoordElders();
    const QStringList voor = Alles();
    // The hook throws at order 2, when order 1 of the same walk has already been handled. Order 1
    // must be undone too, since a kind is saved as a whole.
    loop->NaOrder = [](int order) {
        if (order == 2)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("storing"));
    };
    EXPECT_THROW(loop->Verwerken(FaktuurSoort::PerOrder), db::DbError);
    EXPECT_EQ(memo.last(), S("Verwerken afgebroken: er is niets gewijzigd."));
    EXPECT_EQ(Alles(), voor);
    // The hook has to go first, or the retry would fail at order 2 again.
    loop->NaOrder = nullptr;
    // Equal to the run without a failure, so the failed attempt left no amounts behind that the
    // retry would add to.
    EXPECT_EQ(Ongestoord(), verwacht);
}

TEST_F(Storing, AFailureAfterTheBookkeepingCommitClearsTheOutboxNextTime)
{
    Verwerken();
    const QStringList uit = Uitvoer();
    // The last argument runs after the bookkeeping commit and before the outbox is cleared.
    // Throwing there leaves the orders in both places, as a crash at that moment would.
    EXPECT_THROW(OverboekenNaarLum(bedrijf, lum, [] { throw db::DbError(db::ErrorKind::General, S("weg")); }),
                 db::DbError);
    EXPECT_EQ(Uitvoer(), uit);
    EXPECT_EQ(Grootboek(), QStringList({"501|1", "502|2", "502|3"}));
    const QStringList deb = DoorbDeb(), gbr = DoorbGbr();
    // Returns 0 because the ledger already holds the three orders. Their amounts are not added
    // again, but the outbox is still cleared.
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 0);
    EXPECT_TRUE(Uitvoer().isEmpty());
    EXPECT_EQ(DoorbDeb(), deb);
    EXPECT_EQ(DoorbGbr(), gbr);
}

TEST_F(Storing, AFailingBookkeepingTransactionAddsNothingAndKeepsTheOutbox)
{
    Verwerken();
    const QStringList uit = Uitvoer();
    // With this table gone the transfer fails in the bookkeeping folder. Customer rows and ledger
    // must then be empty as well, since the three tables are written in one transaction.
    lum.dropTable(S("DoorbGbr"));
    EXPECT_THROW(OverboekenNaarLum(bedrijf, lum), db::DbError);
    EXPECT_EQ(Uitvoer(), uit);
    EXPECT_TRUE(DoorbDeb().isEmpty());
    EXPECT_TRUE(Grootboek().isEmpty());
    core::TableCatalog catalogus;
    invoicing::registerInvoiceTables(catalogus);
    lum.createTable(*catalogus.table(S("DoorbGbr")));
    // The outbox was kept, so all three orders go over now, without processing them again. They
    // make two customer rows, for 501 and 502.
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 3);
    EXPECT_TRUE(Uitvoer().isEmpty());
    EXPECT_EQ(DoorbDeb().size(), 2);
}

TEST_F(Storing, KilledInsideAKindBetweenTheCommitsOrAfterTheBookkeepingCommit)
{
    const QStringList verwacht = OngestoordElders();
    const QStringList voor = Alles();
    // Inside the kind: nothing.
    Peer("binnen", "halfway");
    // Nothing changed, so the next peer starts from the same untouched orders.
    EXPECT_EQ(Alles(), voor);
    // After the company's commit, before the transfer: everything processed
    // and in the outbox, nothing in the bookkeeping folder.
    Peer("nacommit", "committed");
    EXPECT_EQ(Orders(), QStringList({"1|4", "2|4", "3|4", "1|1|4", "1|2|4", "2|1|4", "3|1|4"}));
    // Three orders plus 14 journal rows: five for order 1, five for order 2 and four for order 3,
    // which has no low-rate VAT.
    EXPECT_EQ(Uitvoer().size(), 17);
    EXPECT_TRUE(DoorbDeb().isEmpty());
    // A transfer killed after its bookkeeping commit: the ledger holds the
    // orders, the outbox still too.
    Peer("nalum", "transferred");
    EXPECT_EQ(Grootboek(), QStringList({"501|1", "502|2", "502|3"}));
    EXPECT_EQ(Uitvoer().size(), 17);
    // The next transfer adds nothing and clears the outbox.
    EXPECT_EQ(OverboekenNaarLum(bedrijf, lum), 0);
    // Two kills after a commit and one inside a kind still end in the same state as one run
    // without trouble.
    EXPECT_EQ(Alles(), verwacht);
}

// --- Clean-up ---------------------------------------------------------------

TEST_F(Verwerk, CleanUpDeletesProcessedOrdersOfTheKindInStatus4Or9)
{
    Klant(7);
    // Orders 1 and 2 are to go. Order 3 is not processed yet, 4 lies after the cutoff, and 5, 6
    // and 7 are of other kinds.
    const struct { int order; const char *kode; int status; QDate datum; } orders[] = {
        {1, "2", 4, QDate(2027, 1, 15)}, {2, "2", 9, QDate(2027, 1, 10)}, {3, "2", 3, QDate(2027, 1, 15)},
        {4, "2", 4, QDate(2027, 1, 16)}, {5, "3", 4, QDate(2027, 1, 15)}, {6, "1", 4, QDate(2027, 1, 2)},
        {7, "0", 4, QDate(2027, 1, 15)},
    };
    for (const auto &o : orders) {
        Order(o.order, 7, o.kode, o.datum, o.status);
        Regel(o.order, {.faktuur = 700 + o.order, .status = o.status});
    }
    EXPECT_EQ(loop->Opschonen(FaktuurSoort::PerOrder), 2);
    EXPECT_EQ(memo, QStringList({S("Opschonen faktuur -> 701"), S("Opschonen faktuur -> 702"), QString(89, u'-'),
                                 S("Opschonen v.d. verzamelfakturen"), S("per klant per order"), S(" "), S(" ")}));
    memo.clear();
    // Week invoices: every processed one up to the cutoff, not only its week.
    EXPECT_EQ(loop->Opschonen(FaktuurSoort::Week), 1);
    EXPECT_EQ(memo, QStringList({S("Opschonen faktuur -> 706"), QString(89, u'-'), S("Opschonen v.d. weekfakturen"),
                                 S(" "), S(" ")}));
    // Lines go together with their order: none is left for orders 1, 2 and 6.
    EXPECT_EQ(Orders(), QStringList({"3|3", "4|4", "5|4", "7|4", "3|1|3", "4|1|4", "5|1|4", "7|1|4"}));
    // Nothing was posted.
    EXPECT_TRUE(Statistiek().isEmpty());
    memo.clear();
    EXPECT_EQ(loop->Opschonen(FaktuurSoort::PerOrder), 0);
    EXPECT_TRUE(memo.isEmpty());
}

TEST_F(Verwerk, CleanUpOfOrdersWithoutInvoiceCountsThemFirst)
{
    Klant(7);
    // An empty code and a blank count as "0". Status 3 and 9 are taken, so 1, 2, 3 and 8 go; 4, 5
    // and 6 stay for their status and 7 for its kind.
    const struct { int order; const char *kode; int status; } orders[] = {
        {1, "0", 3}, {2, "", 3}, {3, " ", 9}, {4, "0", 4}, {5, "0", 2}, {6, "0", 1}, {7, "2", 3}, {8, "0", 9},
    };
    for (const auto &o : orders) {
        Order(o.order, 7, o.kode, QDate(2027, 1, 15), o.status);
        // The price is ten times the order number, so the total in the statistics tells which
        // orders were counted.
        Regel(o.order, {.faktuur = 0, .prijs = 10.0 * o.order, .status = o.status});
    }
    Order(9, 7, "0", QDate(2027, 1, 16));        // after the cutoff: in the view, not selected
    Regel(9, {.faktuur = 0});
    // Another date than the fixture's 18 January, so the statistics row shows that the date comes
    // from here.
    loop->Instellingen.Faktuurdatum = QDate(2027, 1, 20);
    QList<QPair<int, int>> voortgang;
    loop->Voortgang = [&](int p, int m) { voortgang << qMakePair(p, m); };
    EXPECT_EQ(loop->OpschonenGeenFakturen(), 4);
    // Index order: status 3 with blank, then "0"; then status 9.
    EXPECT_EQ(memo, QStringList({S("Opschonen en verwerken van order -> 2"), S("Opschonen en verwerken van order -> 1"),
                                 S("Opschonen en verwerken van order -> 3"), S("Opschonen en verwerken van order -> 8"),
                                 QString(89, u'-'), S("Opschonen v.d. orders"), S("met faktuurkode = 0"), S(" "),
                                 S(" ")}));
    // The maximum is 5 although four orders are deleted: order 9 is in the view and is stepped
    // over. The bar ends with a return to 0.
    EXPECT_EQ(voortgang, (QList<QPair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {0, 5}}));
    EXPECT_EQ(Orders(), QStringList({"4|4", "5|2", "6|1", "7|3", "9|3", "4|1|4", "5|1|2", "6|1|1", "7|1|3", "9|1|3"}));
    // Counted on the date typed: 10 + 20 + 30 + 80.
    EXPECT_EQ(Statistiek(), QStringList({"7.0000|BRD|20-01-2027|Klant 7|4.0000|140.0000"}));
    // These orders have no invoice, so they reach the statistics but neither the register nor the
    // outbox.
    EXPECT_TRUE(Register().isEmpty());
    EXPECT_TRUE(Uitvoer().isEmpty());
}

TEST_F(Verwerk, AFailingCleanUpDeletesNothing)
{
    Order(1, 7, "0");
    Regel(1, {});
    Order(2, 7, "0");
    Regel(2, {});
    const QStringList voor = Alles();
    // Order 1 has been handled when order 2 throws. Its deletion and its statistics must both be
    // undone; with the statistics left in place, a retry would count it twice.
    loop->NaOrder = [](int order) {
        if (order == 2)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("storing"));
    };
    EXPECT_THROW(loop->OpschonenGeenFakturen(), db::DbError);
    EXPECT_EQ(memo.last(), S("Opschonen afgebroken: er is niets gewijzigd."));
    EXPECT_EQ(Alles(), voor);
}

} // namespace
