// The two discount lists: the checks in order with their focus, one group
// per customer in customer order, the article's standard price beside the
// agreed price, and no row for an agreement whose article or group is gone.

#include "lijstfixture.h"

#include "catalogue/lijsten/kortinglijsten.h"
#include "platform/db/db.h"

namespace {

// Runs both discount reports against one small set of rows and compares each printed page as a
// single text, so order, number format and heading are all pinned at once. A template over the
// form lets both reports share the rows and the bound checks, and two small classes at the end fix
// the form for the test macros. Each test starts with freshly added customers, articles, groups
// and agreements, then opens the form, runs it and reads back what was printed.
template<class W>
class KortingFixture : public LijstFixture<W> {
protected:
    void SetUp() override
    {
        LijstFixture<W>::SetUp();
        using F = CatalogusFixture;
        // Customer 4 goes in before customer 1, so a page that starts with 1 cannot owe that to
        // the order of insertion. Customer 9 has no agreements and may not get a group.
        for (const auto &[nr, naam] : {std::pair{4, "Jansen"}, {1, "De Wit"}, {9, "Zonder afspraken"}})
            F::voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", nr}, {"DebiteurNaam", naam}});
        for (const auto &[kode, oms, prijs] : {std::tuple{10, "Witbrood", 2.5}, {20, "Bruinbrood", 2.75}})
            F::voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", kode}, {"Omschrijving", oms}, {"Verkoopprijs", prijs}});
        F::voegToe(*HoofdDataModule->ArtikelGroepenTabel, {{"Kode", "BR"}, {"Omschrijving", "Brood"}});
        F::voegToe(*HoofdDataModule->ArtikelGroepenTabel, {{"Kode", "GB"}, {"Omschrijving", "Gebak"}});
        // The agreements are shuffled too: customer 4 has article 20 before 10, while the page
        // must show 10 first. Article 99 was not added above, so that row of customer 1 must stay
        // off the page.
        const struct {
            int klant, artikel;
            double prijs, korting;
        } afspraken[] = {{4, 20, 2.6, 0}, {1, 10, 2.25, 5}, {4, 10, 2.3, 2.5}, {1, 99, 1, 1}};
        for (const auto &a : afspraken)
            F::voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelTabel,
                       {{"DebiteurNummer", a.klant}, {"ArtikelKode", a.artikel}, {"Prijs", a.prijs}, {"Korting", a.korting}});
        // Same pattern for groups: "GB" comes before "BR" for customer 4, and "XX" has no article
        // group.
        const struct {
            int klant;
            const char *groep;
            double korting;
        } groepen[] = {{4, "GB", 10}, {1, "BR", 3}, {4, "BR", 7.5}, {1, "XX", 1}};
        for (const auto &g : groepen)
            F::voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelgroepTabel,
                       {{"DebiteurNummer", g.klant}, {"ArtikelgroepKode", g.groep}, {"Korting", g.korting}});
    }

    // The this-> is needed because the base class depends on W; a plain call would not be looked
    // up there.
    void ChecksInOrder() { this->NummerControles("DebiteurnummerVanEdit", "DebiteurnummerTotEnMetEdit", "klantnummer"); }
};

class PerArtikel : public KortingFixture<TAfdrukkenKortingPerKlantPerArtikelForm> {};
class PerArtikelgroep : public KortingFixture<TAfdrukkenKortingPerKlantPerArtikelgroepForm> {};

TEST_F(PerArtikel, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("Kortingper1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken korting per klant / artikel");
    EXPECT_EQ(edit("DebiteurnummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("DebiteurnummerTotEnMetEdit")->text(), "99999999");
}

TEST_F(PerArtikel, ChecksInOrderWithTheirFocus) { ChecksInOrder(); }

TEST_F(PerArtikel, OneGroupPerCustomerWithTheStandardPrice)
{
    open();
    uitvoeren();
    const QString kop = Kop("Overzicht Korting per klant / artikel") +
                        "\nKlant\tArtikel\tStandaard prijs\tPrijs\tKort %\n";
    EXPECT_EQ(laatste(), kop + "1\tDe Wit\n10\tWitbrood\t2,500\t2,250\t5,00\n"
                               "4\tJansen\n10\tWitbrood\t2,500\t2,300\t2,50\n20\tBruinbrood\t2,750\t2,600\t0,00\nPagina 1");
    // From 2 up to the unchanged 99999999 leaves only customer 4.
    typ("DebiteurnummerVanEdit", "2");
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    // Stops the test here on a wrong count, because the lines below index a[1] and a[2].
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[1], kop + "4\tJansen\n10\tWitbrood\t2,500\t2,300\t2,50\n20\tBruinbrood\t2,750\t2,600\t0,00\nPagina 1");
    EXPECT_EQ(a[2], a[1]);
    EXPECT_FALSE(HoofdDataModule->OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel->active());
}

TEST_F(PerArtikelgroep, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("Kortingperklantartikelgroep1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken korting per klant / artikelgroep");
}

TEST_F(PerArtikelgroep, ChecksInOrderWithTheirFocus) { ChecksInOrder(); }

TEST_F(PerArtikelgroep, OneGroupPerCustomer)
{
    open();
    uitvoeren();
    EXPECT_EQ(laatste(), Kop("Overzicht Korting per klant / artikelgroep") +
                             "\nKLANT\tARTIKELGROEP\tKORT %\n1\tDe Wit\nBR\tBrood\t3,00\n"
                             "4\tJansen\nBR\tBrood\t7,50\nGB\tGebak\t10,00\nPagina 1");
}

} // namespace
