// The collective invoice per article and the week invoice, read from what
// they printed: their columns with the customer's article code, the week's
// day captions and bold total, their totals block without surcharge or
// commission, and the totals moving to a page of their own after twenty
// bands.

#include "faktuurfixture.h"

#include "invoicing/faktuurperartikel.h"
#include "invoicing/weekfaktuur.h"

namespace {

// Tests for the per-article form. They put customers and work rows in the tables and then read the
// pages afdrukken() returns: one string per page, a newline between rows and a tab between cells.
// An empty cell therefore shows as two tabs in a row.
class PerArtikel : public OntwerpFixture<TOntwerpVerzamelPerArtikelFaktuurForm> {
protected:
    // Numbers the articles from 11 and leaves quantity, price and net amount at their defaults.
    // Such a row adds 1,00 net, so the expected total equals the number of rows: 21 rows give
    // 21,00.
    static void regels(int faktuur, int n, int klantNummer = 5)
    {
        for (int i = 1; i <= n; ++i)
            perArtikel({.faktuur = faktuur, .klant = klantNummer, .artikel = 10 + i,
                        .omschrijving = QStringLiteral("Artikel %1").arg(i)});
    }
};

TEST_F(PerArtikel, PrintsTheCustomersArticleCodeAndTotalsInEuro)
{
    // On the per-order invoice this value adds a surcharge; here it must change nothing.
    klant(5, {{"OpBakmatrix", "J"}});
    // Only article 10 gets a code of the customer's own. The row of article 11 must keep an empty
    // cell there, hence "Taart\t\t1" below.
    standaard(5, 10, "BR-01");
    // 25,00 at 9 % gives 2,25 VAT and 12,00 at 21 % gives 2,52, together 4,77. With 37,00 net that
    // makes 41,77. totalen() gives net, low base, high base and VAT, in that order.
    perArtikel({.artikel = 10, .omschrijving = "Brood", .aantal = 20, .prijs = 1.25, .netto = 25});
    perArtikel({.artikel = 11, .omschrijving = "Taart", .aantal = 1, .prijs = 12, .btw = "H", .netto = 12});
    const QStringList p = afdrukken();
    ASSERT_EQ(p.size(), 1);
    for (const char *tekst : {"FAKTUUR VOOR:", "Klantnummer\t5", "Pagina\t1", "Faktuur\t1001", "Datum\t16-12-2026",
                              "Omschrijving\tAantal\tPrijs\tBTW\tNetto bedrag", "Brood\tBR-01\t20\t1,250\tL\t\t25,00",
                              "Taart\t\t1\t12,000\tH\t\t12,00", "Vers van de bakker\nElke dag open",
                              "netto bedrag\tBTW %\t9\tover bedrag\tBTW %\t21\tover bedrag\tBTW bedrag",
                              "FAKTUURBEDRAG\tEURO\t41,77", "Betaling binnen 14 dagen.\nDank voor uw bestelling."})
        EXPECT_TRUE(p[0].contains(QString::fromUtf8(tekst))) << tekst << "\n" << p[0].toStdString();
    // No surcharge for a customer that has one on its per-order invoices.
    EXPECT_EQ(totalen(p[0]), "37,00\t25,00\t12,00\t4,77");
    // The captions of the surcharge and of the crate row must be gone as well, not just their
    // amounts. "Transport" would also match "Transporteren", so one check covers both carried
    // amounts.
    EXPECT_FALSE(p[0].contains("vak"));
    EXPECT_FALSE(p[0].contains("Fust"));
    EXPECT_FALSE(p[0].contains("Transport"));
}

// Every text whole on paper, the customer's article code and the advertising
// lines among them.
TEST_F(PerArtikel, EveryTextPrintsWhole)
{
    klant(5, {{"KortingKeuze", "J"}});
    ini("Layout", "KortingBedrag", "J");
    standaard(5, 11, "BR-01g");
    // Sixty rows need more than one page, which brings the carried amounts into the check too.
    for (int i = 1; i <= 60; ++i)
        perArtikel({.artikel = 10 + i, .omschrijving = QStringLiteral("Appeltaart groot %1").arg(i), .aantal = 2,
                    .prijs = 1.5, .netto = 3, .korting = 5, .kortingsBedrag = 0.15,
                    .naam2 = QStringLiteral("t.a.v. de inkoopafdeling")});
    EXPECT_EQ(afgesnedenTeksten(), QStringList());
}

TEST_F(PerArtikel, NoCommissionEither)
{
    // On a per-order invoice this customer would pay 10,00 commission on 100,00. Here VAT stays at
    // 9 % of 100,00, so the invoice comes to 109,00.
    klant(5, {{"OpBakmatrix", "C"}, {"CommissiePerc", 10.0}});
    perArtikel({.netto = 100});
    const QString p = afdrukken().join(u'\f');
    EXPECT_EQ(totalen(p), "100,00\t100,00\t0,00\t9,00");
    EXPECT_TRUE(p.contains("FAKTUURBEDRAG\tEURO\t109,00"));
}

TEST_F(PerArtikel, RowsOfQuantityZeroAreLeftOut)
{
    klant(5);
    perArtikel({.artikel = 10, .omschrijving = "Brood", .netto = 2});
    // The row does stand in the work table; it is the printing that must skip it.
    perArtikel({.artikel = 11, .omschrijving = "Retour", .aantal = 0, .netto = 0});
    const QString p = afdrukken().join(u'\f');
    EXPECT_FALSE(p.contains("Retour"));
}

TEST_F(PerArtikel, TheTotalsGoToAPageOfTheirOwnAfterTwentyBands)
{
    klant(5);
    const struct {
        int regels;
        int paginas;
    } gevallen[] = {{20, 1}, {21, 2}};
    for (const auto &g : gevallen) {
        // Without emptying the work table the 20 rows of the first case would be added to the 21
        // of the second.
        leeg("fkrvrzpa");
        regels(1001, g.regels);
        const QStringList p = afdrukken();
        ASSERT_EQ(p.size(), g.paginas) << g.regels;
        if (g.paginas == 2) {
            // The page with the totals has no article rows, yet the full amount is still carried
            // to it: 21,00 at the foot of page one and again at the top of page two.
            EXPECT_EQ(regelsMet(p[0], "Transport"), QStringList{QStringLiteral("Transporteren\t%1,00").arg(g.regels)});
            EXPECT_EQ(regelsMet(p[1], "Transport"), QStringList{QStringLiteral("Transport\t%1,00").arg(g.regels)});
            EXPECT_EQ(paginaNummers(p), (QStringList{"1", "2"}));
        }
        EXPECT_TRUE(totalen(p.last()).startsWith(QStringLiteral("%1,00\t").arg(g.regels))) << g.regels;
    }
}

TEST_F(PerArtikel, EveryInvoiceStartsAtPageOne)
{
    klant(5);
    klant(6);
    // 45 rows take two pages and the second invoice one, so the numbers run 1, 2, 1. The carried
    // sum must start afresh too: page three shows none.
    regels(1001, 45);
    regels(1002, 2, 6);
    const QStringList p = afdrukken();
    EXPECT_EQ(paginaNummers(p), (QStringList{"1", "2", "1"}));
    EXPECT_TRUE(regelsMet(p[2], "Transport").isEmpty());
}

using Week = OntwerpFixture<TOntwerpWeekFaktuurForm>;

TEST_F(Week, SevenDayColumnsUnderTheirCaptions)
{
    klant(5, {{"KortingKeuze", "J"}, {"OpBakmatrix", "J"}});
    standaard(5, 10, "BR-01");
    // A cutoff on a Friday.
    ontwerp->ZetKolomTitels(QDate(2026, 12, 18));
    // The last argument is the day column: 3 falls under "ma", as column 1 is Saturday. VAT is
    // 0,405 on 4,50 plus 5,04 on 24,00; the sum 5,445 prints as 5,45, and with 28,50 net the
    // invoice comes to 33,95.
    week({.artikel = 10, .omschrijving = "Brood", .aantal = 5, .prijs = 1, .netto = 4.5, .korting = 10,
          .kortingsBedrag = 0.5},
         3);
    week({.artikel = 11, .omschrijving = "Taart", .aantal = 2, .prijs = 12, .btw = "H", .netto = 24}, 7);
    const QStringList p = afdrukken();
    ASSERT_EQ(p.size(), 1);
    for (const char *tekst :
         {"---------------------- Aantallen per dag ---------------------------",
          "Omschrijving\tza\tzo\tma\tdi\two\tdo\tvr\tTotaal\tPrijs\tBTW\tKorting\tNetto bedr.", "Week\t51",
          "Brood\tBR-01\t\t\t5\t\t\t\t\t5\t1,000\tL\t10,00\t4,50", "Taart\t\t\t\t\t\t\t\t2\t2\t12,000\tH\t\t24,00",
          "FAKTUURBEDRAG\tEURO\t33,95", "Het kortingsbedrag van deze faktuur bedraagt: \t0,50"})
        EXPECT_TRUE(p[0].contains(QString::fromUtf8(tekst))) << tekst << "\n" << p[0].toStdString();
    // No surcharge on a week invoice.
    EXPECT_EQ(totalen(p[0]), "28,50\t4,50\t24,00\t5,45");
}

// Every text whole on paper, the small caption over the day columns and
// the bold totals among them.
TEST_F(Week, EveryTextPrintsWhole)
{
    klant(5, {{"KortingKeuze", "J"}});
    ini("Layout", "KortingBedrag", "J");
    standaard(5, 11, "BR-01g");
    ontwerp->ZetKolomTitels(QDate(2026, 12, 18));
    // 1 + i % 7 runs through the columns 1 to 7, so quantities are measured in each day column.
    for (int i = 1; i <= 60; ++i)
        week({.artikel = 10 + i, .omschrijving = QStringLiteral("Appeltaart groot %1").arg(i), .aantal = 2,
              .prijs = 1.5, .netto = 3, .korting = 5, .kortingsBedrag = 0.15,
              .naam2 = QStringLiteral("t.a.v. de inkoopafdeling")},
             1 + i % 7);
    EXPECT_EQ(afgesnedenTeksten(), QStringList());
}

TEST_F(Week, TheTotalIsBold)
{
    klant(5);
    week({.aantal = 5}, 1);
    // The page texts carry no fonts, so this test looks at the prepared report itself.
    report::Report &r = voorbereid();
    ASSERT_FALSE(r.pages().isEmpty());
    const report::PrintedBand *regel = r.pages().first().bandsNamed("QRBand1").first();
    int vet = 0;
    for (const report::Item &it : regel->items)
        if (it.kind == report::Item::Text && it.font.bold())
            ++vet;
    // Exactly one bold text in the row: a bold day quantity or description would raise the count.
    EXPECT_EQ(vet, 1);
}

TEST_F(Week, TheTotalsGoToAPageOfTheirOwnAfterTwentyBands)
{
    klant(5);
    for (int n : {20, 21}) {
        // Both rounds use the same invoice, so the rows of the first must go before the second is
        // counted.
        leeg("fkrwk");
        for (int i = 1; i <= n; ++i)
            week({.artikel = 10 + i, .omschrijving = QStringLiteral("Artikel %1").arg(i)}, 1 + i % 7);
        const QStringList p = afdrukken();
        EXPECT_EQ(p.size(), n == 20 ? 1 : 2) << n;
        EXPECT_TRUE(totalen(p.last()).startsWith(QStringLiteral("%1,00\t").arg(n))) << n;
    }
}

} // namespace
