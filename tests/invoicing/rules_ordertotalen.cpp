// The totals of an order in each of its four kinds: posted to the register
// (VAT unrounded, the discount figure), to the bookkeeping transfer (VAT
// rounded per order), printed per order (crate amounts by kind, deposits
// only with Fust "J") and printed per article or week (no surcharge, no
// zero-rate base).

#include "invoicing/ordertotalen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace invoicing;

using K = Totaalsoort;

// Builds a customer from four codes: liable for VAT, the code that chooses between surcharge
// ("J"), commission ("C") and neither ("N"), the commission percentage and whether crate deposits
// are charged. An empty commissie means that no percentage was filled in, which has the same
// result as 0.
TotaalKlant Klant(const char *btwPlichtig, const char *opBakMatrix, std::optional<double> commissie, const char *fust)
{
    return {QString::fromLatin1(btwPlichtig), QString::fromLatin1(opBakMatrix), commissie, QString::fromLatin1(fust)};
}

// Liable for VAT, without surcharge or commission. With Fust "N" a deposit line is left out of the
// totals: 100 and a deposit of 20 give 100.
const TotaalKlant Plichtig = Klant("J", "N", {}, "N");
// Pays the surcharge, which falls under the high rate whatever the rate of the lines. 200 at the
// low rate gives 5.50 surcharge, 1.155 high VAT and 18 low VAT, so 224.655; the transfer rounds
// the VAT to 1.16 and gets 224.66.
const TotaalKlant Bakker = Klant("J", "J", {}, "N");
// Commission of 10 percent, with deposits charged but kept out of the commission. Lines of 100 low
// and 30 zero-rate with a deposit of 20 give 10 + 3 = 13. The low base becomes 110 in both kinds,
// but the 3 goes into the zero base only in print: 53 there against 50 in the register.
const TotaalKlant Commissie = Klant("J", "C", 10, "J");
// An empty Fust code is where the kinds part ways: the register leaves a deposit out on "N" and so
// counts it here, while the print wants a "J" and leaves it out. The register then has 20 in the
// zero base but nothing in FustStatiegeld.
const TotaalKlant FustLeeg = Klant("J", "N", {}, "");
// The lines enter no VAT base, but the surcharge still does: on 200 it is 5.50 in the high base
// with 1.155 VAT, which makes 206.655.
const TotaalKlant NietPlichtigBakker = Klant("N", "J", {}, "N");
// As the lines enter no base, there is nothing to take commission on, yet the deposit is still
// subtracted: 0 - 20 at 10 percent gives -2. Goods of 120 thus come to 118. Printed totals show
// the -2 in the zero base, the register does not.
const TotaalKlant NietPlichtigCommissie = Klant("N", "C", 10, "J");

// High rate, low rate and surcharge percentage, in that order: 50 high gives 10.50 VAT and 100 low
// gives 9.
const TotaalInstellingen Standaard{21, 9, 2.75};
// Another low rate, to show that the rate comes from the settings: 100 gives 6.
const TotaalInstellingen Laag6{21, 6, 2.75};
// Without a percentage a surcharge customer pays none: goods of 200 stay 200 net.
const TotaalInstellingen ZonderVAK{21, 9, std::nullopt};

// An order line as the postings read it.
TotaalRegel P(double netto, const char *btw, std::optional<double> korting = {}, const char *type = "N",
              const char *opmerking = "")
{
    TotaalRegel r;
    r.Netto = netto;
    // Postings take the VAT code in either case, so "h" counts as high and "l" as low.
    r.BTW = QString::fromLatin1(btw);
    r.Korting = korting;
    // Lines of type "S" and "T" count nowhere: 100 with an "S" line of 40 and a "T" line of 5
    // stays 100. A "T" line at the end does not replace the discount figure either.
    r.Type = QString::fromLatin1(type);
    // The deposit marker is looked for in this text, which holds the remark for a posted line and
    // the description for a printed row.
    r.Tekst = QString::fromLatin1(opmerking);
    return r;
}

// An invoice work row as the printed invoices read it.
TotaalRegel A(double netto, const char *btw, double aantal = 1, const char *omschrijving = "",
              double kortingsBedrag = 0)
{
    TotaalRegel r;
    r.Netto = netto;
    // Printed rows know only capitals. A row with "h" still counts in the goods but enters no base
    // and bears no VAT, so three such rows of 100 give 300 net and 300 gross.
    r.BTW = QString::fromLatin1(btw);
    // The quantity only decides whether a row counts; 0 drops it with its discount amount. The net
    // amount is already that of the whole row: 45 with quantity 2 counts as 45.
    r.Aantal = aantal;
    // A text with "(Huur)" or "(Eenmalig)" also fills a crate amount in the print per order. That
    // amount is a part of the goods and not an extra: 100, rent of 10 and one-off crates of 5 give
    // 115.
    r.Tekst = QString::fromLatin1(omschrijving);
    // Added up over the rows that count, so 10 and 5 give 15. A deposit that is not charged takes
    // its discount amount out with it.
    r.KortingsBedrag = kortingsBedrag;
    return r;
}

// One case: a kind, a customer, the settings and the lines, with the totals they must give. A
// figure not named in verwacht keeps its default and is still compared, so leaving one out is an
// expectation too.
struct Geval {
    const char *naam;
    Totaalsoort soort;
    TotaalKlant klant;
    TotaalInstellingen instellingen;
    std::vector<TotaalRegel> regels;
    OrderTotalen verwacht; // BTWTotaal is checked as the sum of the two
};

// In each case Netto is the goods plus surcharge and commission, and Bruto is Netto plus both VAT
// amounts; a new case must keep to this. Surcharge and commission are rounded to cents in the
// register as well, though its VAT is not: 2.75 percent of 10.10 is 0.27775 and becomes 0.28,
// whose VAT stays 0.0588. The transfer rounds VAT too, so 0.9045 becomes 0.90.
const Geval gevallen[] = {
    {"register: low and high lines", K::Register, Plichtig, Standaard, {P(100, "L"), P(50, "H")},
     {.Goederen = 150, .Netto = 150, .BasisHoog = 50, .BasisLaag = 100, .BTWHoog = 10.5, .BTWLaag = 9,
      .Bruto = 169.5}},
    {"transfer: 100 at the low rate of 6", K::Overboeking, Plichtig, Laag6, {P(100, "L")},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 6, .Bruto = 106}},
    {"register keeps VAT unrounded", K::Register, Plichtig, Standaard, {P(10.05, "L")},
     {.Goederen = 10.05, .Netto = 10.05, .BasisLaag = 10.05, .BTWLaag = 0.9045, .Bruto = 10.9545}},
    {"transfer rounds VAT per order", K::Overboeking, Plichtig, Standaard, {P(10.05, "L")},
     {.Goederen = 10.05, .Netto = 10.05, .BasisLaag = 10.05, .BTWLaag = 0.90, .Bruto = 10.95}},
    {"a credit line counts negative", K::Register, Plichtig, Standaard, {P(100, "L"), P(-30, "L")},
     {.Goederen = 70, .Netto = 70, .BasisLaag = 70, .BTWLaag = 6.3, .Bruto = 76.3}},
    {"sorting and text lines count nowhere", K::Register, Plichtig, Standaard,
     {P(100, "L"), P(40, "L", 10, "S"), P(5, "T", {}, "T")},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"a customer not found is not liable for VAT", K::Register, TotaalKlant{}, Standaard, {P(100, "L")},
     {.Goederen = 100, .Netto = 100, .Bruto = 100}},
    {"liability in lower case", K::Register, Klant("j", "N", {}, "N"), Standaard, {P(100, "L")},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"posted VAT codes in either case", K::Register, Plichtig, Standaard, {P(100, "h"), P(100, "l"), P(100, "n")},
     {.Goederen = 300, .Netto = 300, .BasisHoog = 100, .BasisLaag = 100, .BasisNul = 100, .BTWHoog = 21,
      .BTWLaag = 9, .Bruto = 330}},
    {"printed VAT codes in capitals only", K::AfdrukPerOrder, Plichtig, Standaard,
     {A(100, "h"), A(100, "l"), A(100, "n")}, {.Goederen = 300, .Netto = 300, .Bruto = 300}},

    // Crate deposits.
    {"posted deposit with Fust J: counted, off the commission base", K::Register, Commissie, Standaard,
     {P(100, "L"), P(30, "N"), P(20, "N", {}, "N", "Krat (Statiegeld)")},
     {.Goederen = 150, .Netto = 163, .BasisLaag = 110, .BasisNul = 50, .FustStatiegeld = 20, .CommissieBedrag = 13,
      .BTWLaag = 9.9, .Bruto = 172.9}},
    {"printed deposit with Fust J: the commission raises the zero base", K::AfdrukPerOrder, Commissie, Standaard,
     {A(100, "L"), A(30, "N"), A(20, "N", 1, "Krat (Statiegeld)")},
     {.Goederen = 150, .Netto = 163, .BasisLaag = 110, .BasisNul = 53, .FustStatiegeld = 20, .CommissieBedrag = 13,
      .BTWLaag = 9.9, .Bruto = 172.9}},
    {"posted deposit with Fust N counts 0", K::Register, Plichtig, Standaard,
     {P(100, "L"), P(20, "N", {}, "N", "(Statiegeld)")},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"printed deposit with Fust N counts nowhere", K::AfdrukPerOrder, Plichtig, Standaard,
     {A(100, "L"), A(20, "N", 1, "(Statiegeld)", 2)},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"posted deposit with Fust empty is counted", K::Register, FustLeeg, Standaard,
     {P(100, "L"), P(20, "N", {}, "N", "(Statiegeld)")},
     {.Goederen = 120, .Netto = 120, .BasisLaag = 100, .BasisNul = 20, .BTWLaag = 9, .Bruto = 129}},
    {"printed deposit with Fust empty is not", K::AfdrukPerOrder, FustLeeg, Standaard,
     {A(100, "L"), A(20, "N", 1, "(Statiegeld)")},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"the deposit marker is case-sensitive", K::Register, Plichtig, Standaard,
     {P(100, "L"), P(20, "N", {}, "N", "(statiegeld)")},
     {.Goederen = 120, .Netto = 120, .BasisLaag = 100, .BasisNul = 20, .BTWLaag = 9, .Bruto = 129}},
    {"printed crate rent and one-off crates count in the totals", K::AfdrukPerOrder, Plichtig, Standaard,
     {A(100, "L"), A(10, "L", 1, "Krat (Huur)"), A(5, "N", 1, "Krat (Eenmalig)")},
     {.Goederen = 115, .Netto = 115, .BasisLaag = 110, .BasisNul = 5, .FustHuur = 10, .FustEenmalig = 5,
      .BTWLaag = 9.9, .Bruto = 124.9}},
    {"printed rows of quantity 0 count nowhere", K::AfdrukPerOrder, Plichtig, Standaard,
     {A(100, "L"), A(50, "L", 0, "", 5)}, {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"printed discount amounts add up", K::AfdrukPerOrder, Plichtig, Standaard,
     {A(90, "L", 1, "", 10), A(45, "H", 2, "", 5)},
     {.Goederen = 135, .Netto = 135, .BasisHoog = 45, .BasisLaag = 90, .BTWHoog = 9.45, .BTWLaag = 8.1,
      .Bruto = 152.55, .KortingTotaal = 15}},

    // Surcharge and commission.
    {"register surcharge 2,75 on 200", K::Register, Bakker, Standaard, {P(200, "L")},
     {.Goederen = 200, .Netto = 205.5, .BasisHoog = 5.5, .BasisLaag = 200, .VAKBedrag = 5.5, .BTWHoog = 1.155,
      .BTWLaag = 18, .Bruto = 224.655}},
    {"transfer surcharge 2,75 on 200", K::Overboeking, Bakker, Standaard, {P(200, "L")},
     {.Goederen = 200, .Netto = 205.5, .BasisHoog = 5.5, .BasisLaag = 200, .VAKBedrag = 5.5, .BTWHoog = 1.16,
      .BTWLaag = 18, .Bruto = 224.66}},
    {"printed surcharge 2,75 on 200", K::AfdrukPerOrder, Bakker, Standaard, {A(200, "L")},
     {.Goederen = 200, .Netto = 205.5, .BasisHoog = 5.5, .BasisLaag = 200, .VAKBedrag = 5.5, .BTWHoog = 1.155,
      .BTWLaag = 18, .Bruto = 224.655}},
    {"the surcharge is rounded to cents", K::Register, Bakker, Standaard, {P(10.10, "L")},
     {.Goederen = 10.10, .Netto = 10.38, .BasisHoog = 0.28, .BasisLaag = 10.10, .VAKBedrag = 0.28,
      .BTWHoog = 0.0588, .BTWLaag = 0.909, .Bruto = 11.3478}},
    {"no surcharge without a percentage", K::Register, Bakker, ZonderVAK, {P(200, "L")},
     {.Goederen = 200, .Netto = 200, .BasisLaag = 200, .BTWLaag = 18, .Bruto = 218}},
    {"not liable for VAT, surcharge still at the high rate", K::Register, NietPlichtigBakker, Standaard,
     {P(200, "L")},
     {.Goederen = 200, .Netto = 205.5, .BasisHoog = 5.5, .VAKBedrag = 5.5, .BTWHoog = 1.155, .Bruto = 206.655}},
    {"not liable for VAT, commission on charged deposits is negative", K::Register, NietPlichtigCommissie,
     Standaard, {P(100, "L"), P(20, "N", {}, "N", "(Statiegeld)")},
     {.Goederen = 120, .Netto = 118, .FustStatiegeld = 20, .CommissieBedrag = -2, .Bruto = 118}},
    {"printed, not liable, negative commission on the zero base", K::AfdrukPerOrder, NietPlichtigCommissie,
     Standaard, {A(100, "L"), A(20, "N", 1, "(Statiegeld)")},
     {.Goederen = 120, .Netto = 118, .BasisNul = -2, .FustStatiegeld = 20, .CommissieBedrag = -2, .Bruto = 118}},
    {"commission parts are rounded to cents each", K::Register, Klant("J", "C", 3, "N"), Standaard,
     {P(10.15, "H"), P(10.15, "L"), P(10.15, "N")},
     // 0.3045 three times: 0.90, where the sum rounded once would give 0.91.
     {.Goederen = 30.45, .Netto = 31.35, .BasisHoog = 10.45, .BasisLaag = 10.45, .BasisNul = 10.15,
      .CommissieBedrag = 0.90, .BTWHoog = 2.1945, .BTWLaag = 0.9405, .Bruto = 34.485}},
    {"commission customer without a percentage gets neither", K::Register, Klant("J", "C", {}, "N"), Standaard,
     {P(200, "L")}, {.Goederen = 200, .Netto = 200, .BasisLaag = 200, .BTWLaag = 18, .Bruto = 218}},
    {"commission of 0 gets neither", K::Register, Klant("J", "C", 0, "N"), Standaard, {P(200, "L")},
     {.Goederen = 200, .Netto = 200, .BasisLaag = 200, .BTWLaag = 18, .Bruto = 218}},

    // The register's discount figure.
    {"the last counted line decides the discount figure", K::Register, Plichtig, Standaard,
     {P(90, "L", 10), P(50, "L", 0)},
     {.Goederen = 140, .Netto = 140, .BasisLaag = 140, .BTWLaag = 12.6, .Bruto = 152.6}},
    {"a discount line last", K::Register, Plichtig, Standaard, {P(50, "L", 0), P(40, "L", 10)},
     {.Goederen = 90, .Netto = 90, .BasisLaag = 90, .BTWLaag = 8.1, .Bruto = 98.1, .KortingsCijfer = 10}},
    {"an empty discount counts as 0", K::Register, Plichtig, Standaard, {P(90, "L", 10), P(10, "L")},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109}},
    {"discount 100 leaves the figure as it was", K::Register, Plichtig, Standaard, {P(90, "L", 10), P(0, "L", 100)},
     {.Goederen = 90, .Netto = 90, .BasisLaag = 90, .BTWLaag = 8.1, .Bruto = 98.1, .KortingsCijfer = 10}},
    {"discount 100 on the only line gives 0", K::Register, Plichtig, Standaard, {P(0, "L", 100)}, {}},
    {"a negative figure becomes 0", K::Register, Plichtig, Standaard, {P(-90, "L", 10)},
     {.Goederen = -90, .Netto = -90, .BasisLaag = -90, .BTWLaag = -8.1, .Bruto = -98.1}},
    {"a text line does not replace the figure", K::Register, Plichtig, Standaard,
     {P(90, "L", 10), P(0, "T", 0, "T")},
     {.Goederen = 90, .Netto = 90, .BasisLaag = 90, .BTWLaag = 8.1, .Bruto = 98.1, .KortingsCijfer = 10}},
    {"the transfer has no discount figure", K::Overboeking, Plichtig, Standaard, {P(90, "L", 10)},
     {.Goederen = 90, .Netto = 90, .BasisLaag = 90, .BTWLaag = 8.1, .Bruto = 98.1}},

    // Per article and week.
    {"per article: high and low bases, no surcharge", K::AfdrukPerArtikel, Bakker, Standaard,
     {A(100, "L"), A(50, "H"), A(20, "N")},
     {.Goederen = 170, .Netto = 170, .BasisHoog = 50, .BasisLaag = 100, .BTWHoog = 10.5, .BTWLaag = 9,
      .Bruto = 189.5}},
    {"per article: no commission and no crate kinds", K::AfdrukPerArtikel, Commissie, Standaard,
     {A(100, "L"), A(20, "N", 1, "Krat (Statiegeld)"), A(10, "L", 1, "Krat (Huur)")},
     {.Goederen = 130, .Netto = 130, .BasisLaag = 110, .BTWLaag = 9.9, .Bruto = 139.9}},
    {"per article: rows of quantity 0 count nowhere", K::AfdrukPerArtikel, Plichtig, Standaard,
     {A(100, "L", 3, "", 1), A(7, "L", 0, "", 1)},
     {.Goederen = 100, .Netto = 100, .BasisLaag = 100, .BTWLaag = 9, .Bruto = 109, .KortingTotaal = 1}},
    {"per article: not liable for VAT", K::AfdrukPerArtikel, NietPlichtigBakker, Standaard, {A(100, "L")},
     {.Goederen = 100, .Netto = 100, .Bruto = 100}},
    {"no lines", K::AfdrukPerOrder, Bakker, Standaard, {}, {}},
};

void VergelijkTotalen(const OrderTotalen &uit, const OrderTotalen &v)
{
    // Wide enough for the noise of adding doubles, yet far below the difference between rounded
    // and unrounded VAT, such as 0.90 against 0.9045. A tolerance of half a cent would hide which
    // kind rounds.
    constexpr double e = 1e-9;
    EXPECT_NEAR(uit.Goederen, v.Goederen, e);
    EXPECT_NEAR(uit.Netto, v.Netto, e);
    EXPECT_NEAR(uit.BasisHoog, v.BasisHoog, e);
    EXPECT_NEAR(uit.BasisLaag, v.BasisLaag, e);
    EXPECT_NEAR(uit.BasisNul, v.BasisNul, e);
    EXPECT_NEAR(uit.FustHuur, v.FustHuur, e);
    EXPECT_NEAR(uit.FustEenmalig, v.FustEenmalig, e);
    EXPECT_NEAR(uit.FustStatiegeld, v.FustStatiegeld, e);
    EXPECT_NEAR(uit.VAKBedrag, v.VAKBedrag, e);
    EXPECT_NEAR(uit.CommissieBedrag, v.CommissieBedrag, e);
    EXPECT_NEAR(uit.BTWHoog, v.BTWHoog, e);
    EXPECT_NEAR(uit.BTWLaag, v.BTWLaag, e);
    // The cases give no total VAT, so it is held against the two amounts of the same result, which
    // were themselves checked just above.
    EXPECT_DOUBLE_EQ(uit.BTWTotaal, uit.BTWLaag + uit.BTWHoog);
    EXPECT_NEAR(uit.Bruto, v.Bruto, e);
    // The expected figures fit an amount worked back from the goods so far and the discount of the
    // last counted line: 50 without discount and then 40 at 10 percent give 90 / 0.9 - 90 = 10. A
    // credit of -90 gives -10, which becomes 0. At 100 percent that division has no answer, so the
    // figure stays as it was. Other kinds than the register leave it at 0.
    EXPECT_NEAR(uit.KortingsCijfer, v.KortingsCijfer, e);
    EXPECT_NEAR(uit.KortingTotaal, v.KortingTotaal, e);
}

TEST(OrderTotalen, GiveTheFiguresOfEachKindAndCase)
{
    for (const Geval &g : gevallen) {
        // All cases run in one test, so the name is what tells which of them a failed comparison
        // belongs to.
        SCOPED_TRACE(g.naam);
        VergelijkTotalen(BerekenOrderTotalen(g.soort, g.klant, g.instellingen, g.regels), g.verwacht);
    }
}

TEST(OrderTotalen, TheCounterGivesTheTotalsSoFarAndGoesOn)
{
    // Feeds the lines one by one, where the table test hands them over as a list. Asking for the
    // totals must not change the counter.
    OrderTotalenTeller teller(K::Register, Bakker, Standaard);
    teller.Tel(P(100, "L"));
    EXPECT_NEAR(teller.Totalen().VAKBedrag, 2.75, 1e-9);
    teller.Tel(P(100, "L"));
    // The surcharge is worked out anew over 200 and gives 5.50. Had the first question put its
    // 2.75 into the counter, that amount would now be counted twice in Netto and in the high base.
    const OrderTotalen t = teller.Totalen();
    EXPECT_NEAR(t.VAKBedrag, 5.5, 1e-9);
    EXPECT_NEAR(t.Netto, 205.5, 1e-9);
    EXPECT_NEAR(t.BasisHoog, 5.5, 1e-9);
}

TEST(OrderTotalen, ADepositLineIsMarkedExactlyAsWritten)
{
    // The marker may follow other text, but its capital and brackets must match exactly. Rent has
    // a marker of its own and is no deposit.
    EXPECT_TRUE(IsStatiegeldRegel(QStringLiteral("Krat 12 (Statiegeld)")));
    EXPECT_FALSE(IsStatiegeldRegel(QStringLiteral("Krat 12 (statiegeld)")));
    EXPECT_FALSE(IsStatiegeldRegel(QStringLiteral("Krat 12 (Huur)")));
    // A line without text, here a null string, is an ordinary line.
    EXPECT_FALSE(IsStatiegeldRegel(QString()));
}

} // namespace
