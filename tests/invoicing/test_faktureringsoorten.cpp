// What each invoice kind prints when the invoicing window runs "Afdrukken"
// as a user starts it: per article the lines of one customer's orders
// merged per article and price, the week invoice's quantities in the column
// of their delivery day, and per order the price without VAT for a customer
// whose price list is without VAT.

#include "faktureringfixture.h"

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

class FaktuurSoorten : public FaktureringFixture {
protected:
    // Prints the selected orders of the kind and answers the pages.
    QStringList Afdrukken(const char *faktuurtype, const char *totEnMet = "15-12-2026")
    {
        open();
        Typ("FakturerenTotEnMetMaskEdit", S(totEnMet));
        Typ("FaktuurdatumMaskEdit", S("16-12-2026"));
        Kies("SoortVerwerkingComboBox", S("Afdrukken"));
        Kies("FaktuurtypeComboBox", S(faktuurtype));
        Uitvoeren();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        return laatsteAfdruk();
    }
    static void Regel(int order, int regel, int artikel, const char *omschrijving, double aantal, double prijs,
                      const char *btw = "L")
    {
        db::Table r(HoofdDataModule->ZarnDatabase, S("ordrg.DB"));
        voegToe(r, {{"OrderNummer", order}, {"RegelNummer", regel}, {"ArtikelKode", artikel}, {"Status", 2},
                    {"FaktuurNummer", 0}, {"Type", "N"}, {"BRCKode", "B"}, {"Aantal", aantal}, {"Prijs", prijs},
                    {"BTW", S(btw)}, {"ArtikelOmschrijving", S(omschrijving)}});
    }
};

TEST_F(FaktuurSoorten, PerArticleMergesTheOrdersOfACustomerPerArticleAndPrice)
{
    Order(1, 8, "3");                               // Brood 2 x 1,50
    Order(2, 8, "3", 2, QDate(2026, 12, 15));       // Brood 2 x 1,50
    Regel(2, 2, 11, "Taart", 1, 12, "H");
    Regel(2, 3, 10, "Brood", 1, 1.75);              // another price: a row of its own
    const QStringList p = Afdrukken("Verzamelfakturen");
    ASSERT_EQ(p.size(), 1);
    const QStringList brood = regelsMet(p[0], S("Brood"));
    EXPECT_EQ(brood, QStringList({S("Brood\t\t4\t1,500\tL\t\t6,00"), S("Brood\t\t1\t1,750\tL\t\t1,75")}))
        << p[0].toStdString();
    EXPECT_EQ(regelsMet(p[0], S("Taart")), QStringList({S("Taart\t\t1\t12,000\tH\t\t12,00")}));
    EXPECT_TRUE(p[0].contains(S("Faktuur\t501")));
}

TEST_F(FaktuurSoorten, TheWeekInvoiceShowsEachQuantityInTheColumnOfItsDay)
{
    // Cutoff Friday 18 December: the columns run Saturday 12 up to Friday 18.
    Order(1, 7, "1", 2, QDate(2026, 12, 14));       // Monday: column 3
    Order(2, 7, "1", 2, QDate(2026, 12, 16));       // Wednesday: column 5
    Regel(2, 2, 10, "Brood", 3, 1.5);
    const QStringList p = Afdrukken("Weekfakturen", "18-12-2026");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(regelsMet(p[0], S("Brood")), QStringList({S("Brood\t\t\t\t2\t\t5\t\t\t7\t1,500\tL\t\t10,50")}))
        << p[0].toStdString();
    EXPECT_EQ(regelsMet(p[0], S("Omschrijving\t")),
              QStringList({S("Omschrijving\tza\tzo\tma\tdi\two\tdo\tvr\tTotaal\tPrijs\tBTW\tNetto bedr.")}));
}

TEST_F(FaktuurSoorten, PerOrderPrintsThePriceWithoutVatForACustomerWhosePriceListIsWithoutVat)
{
    bedrijf("PrijsExclusiefBTWKeuze", "N");
    {
        db::Table a(HoofdDataModule->ZarnDatabase, S("Aanvdeb.db"));
        voegToe(a, {{"Debiteurnummer", 7}, {"PrijsLijstExclusiefBTW", "J"}});
    }
    Order(1, 7, "2");
    Order(2, 8, "2");
    const QStringList p = Afdrukken("Verzamelfakturen");
    ASSERT_EQ(p.size(), 2);
    // 1,50 with 9 % VAT in it is 1,376 without.
    EXPECT_EQ(regelsMet(p[0], S("Brood")).size(), 1);
    EXPECT_TRUE(regelsMet(p[0], S("Brood")).first().contains(S("\t1,376\t"))) << p[0].toStdString();
    EXPECT_TRUE(regelsMet(p[1], S("Brood")).first().contains(S("\t1,500\t"))) << p[1].toStdString();
}

} // namespace
