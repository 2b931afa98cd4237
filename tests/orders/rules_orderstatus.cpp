// The order contract without a window: the status an order starts with from
// its customer's choices, a line's amount, and every status move.

#include "orders/orderstatus.h"

#include <gtest/gtest.h>

namespace {

using orders::KlantKeuzes;
using orders::RegelWaarden;
using orders::WijzigBesluit;

QString L(const char *s)
{
    return QString::fromLatin1(s);
}

TEST(Orderregels, StartStatusFromTheCustomersChoices)
{
    const struct {
        const char *kontant, *faktuur, *bestelbon, *afleverbon;
        int status;
    } gevallen[] = {
        // A cash customer is invoiced when the order is saved: 2, whatever else.
        {"J", "0", "J", "J", 2},
        {"J", "", "N", "N", 2},
        {"j", "2", "N", "J", 2},
        // Without invoice: 1 while a form is still to print, else done (3).
        {"N", "0", "J", "N", 1},
        {"N", "", "N", "J", 1},
        {"", " 0 ", "N", "N", 3},
        {"N", "", "N", "N", 3},
        {"N", "0", "", "", 3},
        // With an invoice: 1 while a form is to print, else to be invoiced (2).
        {"N", "1", "J", "N", 1},
        {"N", "2", "N", "J", 1},
        {"N", "3", "j", "j", 1},
        {"N", "1", "N", "N", 2},
        {"", "3", "", "", 2},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(orders::StartStatus({L(g.kontant), L(g.faktuur), L(g.bestelbon), L(g.afleverbon)}), g.status)
            << "kontant '" << g.kontant << "' faktuur '" << g.faktuur << "' bestelbon '" << g.bestelbon
            << "' afleverbon '" << g.afleverbon << "'";
}

TEST(Orderregels, StatusTexts)
{
    EXPECT_EQ(orders::StatusTekst(1), "Ingevoerd (1)");
    EXPECT_EQ(orders::StatusTekst(2), "Nog te faktureren (2)");
    EXPECT_EQ(orders::StatusTekst(3), "Gefaktureerd (3)");
    EXPECT_EQ(orders::StatusTekst(4), "Verwerkt (4)");
    EXPECT_EQ(orders::StatusTekst(9), "");
    EXPECT_EQ(orders::StatusTekst(0), "");
    for (int s : {1, 2, 3})
        EXPECT_TRUE(orders::Zichtbaar(s)) << s;
    for (int s : {4, 9})
        EXPECT_FALSE(orders::Zichtbaar(s)) << s;
}

TEST(Orderregels, LineAmounts)
{
    const struct {
        const char *type, *brc;
        double aantal, prijs, korting, bedrag;
    } gevallen[] = {
        {"N", "B", 3, 2.5, 0, 7.5},
        {"N", "", 4, 10, 25, 30},
        {"N", "R", 2, 1.5, 10, 2.7}, // "R" reads as an ordinary line
        {"N", "C", 2, 1.5, 10, -2.7}, // a credit line lowers the total
        {"n", "c", 1, 5, 0, -5},
        // The sorting line's price is the value of the whole sorting: its
        // quantity does not count.
        {"S", "B", 10, 12.345, 0, 12.345},
        {"S", "B", 10, 20, 10, 18},
        {"S", "C", 10, 12.345, 0, -12.345},
        // Text lines are worth nothing; components are counted by their
        // sorting line.
        {"T", "", 1, 0, 0, 0},
        {"B", "B", 5, 2, 0, 0},
    };
    for (const auto &g : gevallen)
        EXPECT_DOUBLE_EQ(orders::RegelBedrag({L(g.type), L(g.brc), g.aantal, g.prijs, g.korting}), g.bedrag)
            << g.type << "/" << g.brc << " " << g.aantal << " x " << g.prijs << " -" << g.korting << "%";
}

TEST(Orderregels, AnOrderOfOneTextLineTotalsZero)
{
    EXPECT_DOUBLE_EQ(orders::OrderTotaal({{orders::RegelTekst, {}, 1, 0, 0}}), 0);
}

TEST(Orderregels, ASortingCountsOnceThroughItsLine)
{
    const QList<RegelWaarden> bestanddelen = {{orders::RegelBestanddeel, orders::BrcGewoon, 4, 1.5, 0},
                                              {orders::RegelBestanddeel, orders::BrcGewoon, 6, 1.0575, 0}};
    const double prijs = orders::SorteringPrijs(bestanddelen);
    EXPECT_DOUBLE_EQ(prijs, 12.345);
    QList<RegelWaarden> regels = {{orders::RegelSortering, orders::BrcGewoon, 10, prijs, 0}};
    regels += bestanddelen;
    regels.append({orders::RegelNormaal, orders::BrcKrediet, 2, 1.5, 10});
    EXPECT_NEAR(orders::OrderTotaal(regels), 12.345 - 2.7, 1e-9);
}

TEST(Orderregels, SortingPriceIsRoundedToThreeDecimals)
{
    EXPECT_DOUBLE_EQ(orders::SorteringPrijs({{orders::RegelBestanddeel, {}, 3, 0.3333, 0}}), 1.0);
    EXPECT_DOUBLE_EQ(orders::SorteringPrijs({{orders::RegelBestanddeel, {}, 1, 2, 12.5}}), 1.75);
    EXPECT_DOUBLE_EQ(orders::SorteringPrijs({}), 0);
}

TEST(Orderregels, StoredCreditCode)
{
    EXPECT_EQ(orders::OpgeslagenBrcKode(""), "B");
    EXPECT_EQ(orders::OpgeslagenBrcKode(" "), "B");
    EXPECT_EQ(orders::OpgeslagenBrcKode("c"), "C");
    EXPECT_EQ(orders::OpgeslagenBrcKode("R"), "R");
}

TEST(Orderregels, ChangeOfAStoredOrder)
{
    const KlantKeuzes drukt = {L("N"), L("1"), L("J"), L("N")};
    const KlantKeuzes druktNiets = {L("N"), L("0"), L("N"), L("N")};
    const KlantKeuzes leeg = {L("N"), L("1"), L(""), L("")};
    const struct {
        int status;
        const char *faktuur, *afleverbon, *bestelbon;
        KlantKeuzes klant;
        WijzigBesluit::Soort soort;
        QString tekst;
    } gevallen[] = {
        // Nothing printed yet: the change begins at once.
        {1, "2", "J", "J", drukt, WijzigBesluit::Direct, {}},
        {4, "0", "N", "N", druktNiets, WijzigBesluit::Geweigerd, orders::NietMeerWijzigenMelding},
        {9, "1", "J", "N", drukt, WijzigBesluit::Geweigerd, orders::NietMeerWijzigenMelding},
        // Invoiced with an invoice: no more.
        {3, "2", "J", "N", drukt, WijzigBesluit::Geweigerd, orders::NietMeerWijzigenMelding},
        {3, " 3", "J", "N", drukt, WijzigBesluit::Geweigerd, orders::NietMeerWijzigenMelding},
        // Done without invoice: after the question.
        {3, "0", "J", "N", drukt, WijzigBesluit::Vragen, orders::AfleverbonVraag},
        {3, "", "N", "J", drukt, WijzigBesluit::Vragen, orders::BestelbonVraag},
        // A customer who prints nothing is asked first, whatever the order says.
        {2, "1", "J", "J", druktNiets, WijzigBesluit::Vragen, orders::GeenBonVraag},
        {3, "0", "N", "N", druktNiets, WijzigBesluit::Vragen, orders::GeenBonVraag},
        {2, "1", "J", "J", drukt, WijzigBesluit::Vragen, orders::AfleverbonVraag},
        {2, "1", "N", "J", drukt, WijzigBesluit::Vragen, orders::BestelbonVraag},
        // The customer prints now, the order printed nothing: refused.
        {2, "1", "N", "N", drukt, WijzigBesluit::Geweigerd, orders::NietMeerWijzigenMelding},
        // Blank flags of the customer are no "N".
        {2, "1", "N", "N", leeg, WijzigBesluit::Geweigerd, orders::NietMeerWijzigenMelding},
    };
    for (const auto &g : gevallen) {
        const WijzigBesluit b = orders::WijzigingToegestaan(g.status, L(g.faktuur), L(g.afleverbon), L(g.bestelbon), g.klant);
        EXPECT_EQ(b.soort, g.soort) << g.status << " '" << g.faktuur << "' " << g.afleverbon << g.bestelbon;
        EXPECT_EQ(b.tekst, g.tekst) << g.status << " '" << g.faktuur << "' " << g.afleverbon << g.bestelbon;
    }
}

TEST(Orderregels, AStatusTwoOrderOfACustomerWithoutFormsCanBeChangedUntilHePrintsForms)
{
    KlantKeuzes klant = {L("N"), L("1"), L("N"), L("N")};
    const int status = orders::StartStatus(klant);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(orders::WijzigingToegestaan(status, L("1"), L("N"), L("N"), klant).tekst, orders::GeenBonVraag);
    // Stored again with the start status: still 2.
    EXPECT_EQ(orders::StartStatus(klant), 2);
    klant.bestelBonKeuze = L("J");
    EXPECT_EQ(orders::WijzigingToegestaan(status, L("1"), L("N"), L("N"), klant).soort, WijzigBesluit::Geweigerd);
}

TEST(Orderregels, StatusMovesOfTheDocumentsAndTheInvoicingRun)
{
    const struct {
        int van;
        const char *faktuur;
        int naBon, naFaktureren, naVerwerken;
        bool opgeruimd;
    } gevallen[] = {
        {1, "1", 2, 1, 1, false},
        {1, "0", 3, 1, 1, false},
        {1, "", 3, 1, 1, false},
        {2, "2", 2, 3, 2, false},
        {2, "0", 2, 2, 2, false}, // a cash order without invoice kind waits
        {3, "3", 3, 3, 4, false},
        {3, "0", 3, 3, 3, true},  // done without invoice: cleaned up
        {3, " ", 3, 3, 3, true},
        {4, "1", 4, 4, 4, true},
        {4, "0", 4, 4, 4, false},
        {9, "2", 9, 9, 9, true},
        {9, "0", 9, 9, 9, true},
    };
    for (const auto &g : gevallen) {
        const QString f = L(g.faktuur);
        EXPECT_EQ(orders::StatusNaAfdrukBon(g.van, f), g.naBon) << g.van << " '" << g.faktuur << "'";
        EXPECT_EQ(orders::StatusNaFaktureren(g.van, f), g.naFaktureren) << g.van << " '" << g.faktuur << "'";
        EXPECT_EQ(orders::StatusNaVerwerken(g.van, f), g.naVerwerken) << g.van << " '" << g.faktuur << "'";
        EXPECT_EQ(orders::OpruimenVerwijdert(g.van, f), g.opgeruimd) << g.van << " '" << g.faktuur << "'";
    }
}

TEST(Orderregels, OrderEntryDeletesWhatItShows)
{
    for (int s : {1, 2, 3})
        EXPECT_TRUE(orders::InvoerMagVerwijderen(s)) << s;
    for (int s : {4, 9})
        EXPECT_FALSE(orders::InvoerMagVerwijderen(s)) << s;
}

} // namespace
