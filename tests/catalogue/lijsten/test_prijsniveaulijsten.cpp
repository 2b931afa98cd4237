// The price-level and action-price lists: the check, the article range with
// a bound that is no number (from: nothing; to: no upper bound), the
// standard price beside the level or action price, and two runs alike.

#include "lijstfixture.h"

#include "catalogue/lijsten/prijsniveaulijsten.h"

#include <QDate>

namespace {

// Prints the price-level and action-price reports over the same two articles and compares the
// whole page text. The shared fixture adds the articles, their level prices and their action
// prices before each test, and holds the check on empty bounds that both forms must pass. Price
// rows are added out of order, so the expected pages also prove the sorting. Bounds stay text in
// the edits and return in the heading as typed, while their numeric reading decides which articles
// appear.
template<class W>
class PrijsFixture : public LijstFixture<W> {
protected:
    void SetUp() override
    {
        LijstFixture<W>::SetUp();
        using F = CatalogusFixture;
        for (const auto &[kode, oms, prijs] : {std::tuple{10, "Witbrood", 2.5}, {20, "Bruinbrood", 2.75}})
            F::voegToe(*HoofdDataModule->ArtikelTabel,
                       {{"Kode", kode}, {"Omschrijving", oms}, {"Artikelgroepkode", "BR"}, {"Verkoopprijs", prijs}});
        // Added as 20/1, 10/2, 10/1 and expected as 10/1, 10/2, 20/1: by article, then by level.
        // Article 30 has a level price but no article row, and it is absent from the expected
        // page.
        for (const auto &[kode, niveau, prijs] : {std::tuple{20, 1, 2.6}, {10, 2, 2.2}, {10, 1, 2.4}, {30, 1, 9.0}})
            F::voegToe(*HoofdDataModule->PrijsNiveauTable,
                       {{"ArtikelKode", kode}, {"PrijsNiveau", niveau}, {"VerkoopPrijs", prijs}});
        // Article 20 has the earlier period, December 2026 against January 2027 for article 10,
        // yet the page lists 10 first: the order is by article and not by date.
        F::voegToe(*HoofdDataModule->ActiePrijsTable, {{"ArtikelKode", 20},
                                                       {"Prijs", 1.99},
                                                       {"Van", QDate(2026, 12, 1)},
                                                       {"TotEnMet", QDate(2026, 12, 24)}});
        F::voegToe(*HoofdDataModule->ActiePrijsTable, {{"ArtikelKode", 10},
                                                       {"Prijs", 2.0},
                                                       {"Van", QDate(2027, 1, 4)},
                                                       {"TotEnMet", QDate(2027, 1, 10)}});
    }
    // Empties one bound per round while the other keeps its value. The focus must go to VanEdit in
    // both rounds, also when TotEnMetEdit was the empty one. Nothing may have been printed after
    // the two rounds.
    void WrongSelection()
    {
        for (const char *naam : {"VanEdit", "TotEnMetEdit"}) {
            this->open();
            this->typ(naam, QString());
            this->uitvoeren();
            EXPECT_TRUE(this->InformatieGemeld(QStringLiteral("Onjuiste selectie!"))) << naam;
            EXPECT_EQ(this->focus(), "VanEdit");
            this->form->close();
            BedrijfFixture::settle();
        }
        EXPECT_TRUE(this->afdrukken().isEmpty());
    }
};

class Prijsniveau : public PrijsFixture<TAfdrukkenPrijsniveauForm> {
protected:
    // Builds the full expected page from the bounds as typed and the article lines, which are
    // joined by line breaks without one at the end.
    static QString lijst(const QString &van, const QString &tot, const QString &regels)
    {
        return Kop("Overzicht prijsniveau") + "\nSELECTIE  van  " + van + "  tot en met  " + tot +
               "\nArtikelKode\tOmschrijving\tArtikelgroepkode\tPrijsNiveau\tVerkoopPrijs\tStandaard prijs\n" + regels +
               "\nPagina 1";
    }
};
class Actieprijzen : public PrijsFixture<TAfdrukkenActieprijzenForm> {};

TEST_F(Prijsniveau, OpensFromItsHiddenCommand)
{
    openViaOpdracht("Prijsniveau1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken prijsniveau");
    EXPECT_EQ(edit("VanEdit")->text(), "0");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "99999999");
    EXPECT_EQ(edit("VanEdit")->maxLength(), 8);
    EXPECT_EQ(edit("TotEnMetEdit")->maxLength(), 8);
}

TEST_F(Prijsniveau, AnEmptyBoundIsAWrongSelection) { WrongSelection(); }

TEST_F(Prijsniveau, LevelsInArticleOrderBesideTheStandardPrice)
{
    open();
    uitvoeren();
    const QString alle = "10\tWitbrood\tBR\t1\t2,40\t2,50\n10\tWitbrood\tBR\t2\t2,20\t2,50\n20\tBruinbrood\tBR\t1\t2,60\t2,75";
    EXPECT_EQ(laatste(), lijst("0", "99999999", alle));
    // From 11 drops article 10. The upper bound "abc" is no number and so limits nothing, which
    // keeps article 20, but the heading still shows "abc".
    typ("VanEdit", "11");
    typ("TotEnMetEdit", "abc");
    uitvoeren();
    EXPECT_EQ(laatste(), lijst("11", "abc", "20\tBruinbrood\tBR\t1\t2,60\t2,75"));
    uitvoeren();
    EXPECT_EQ(afdrukken()[2], afdrukken()[1]);
}

TEST_F(Prijsniveau, AFromThatIsNoNumberPrintsNothing)
{
    open();
    typ("VanEdit", "abc");
    uitvoeren();
    // Unlike an empty bound, "abc" as the lower bound gives no message either: the run ends
    // silently without a page.
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Actieprijzen, OpensFromItsHiddenCommand)
{
    openViaOpdracht("Actieprijzen1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken actieprijzen");
    EXPECT_EQ(edit("VanEdit")->text(), "0");
}

TEST_F(Actieprijzen, AnEmptyBoundIsAWrongSelection) { WrongSelection(); }

TEST_F(Actieprijzen, ActionsWithTheirDates)
{
    open();
    uitvoeren();
    // Dates are printed as day-month-year, so QDate(2027, 1, 4) becomes 04-01-2027, and prices get
    // two decimals with a comma.
    EXPECT_EQ(laatste(), Kop("Overzicht actieprijzen") + "\nSELECTIE  van  0  tot en met  99999999\n"
                             "ArtikelKode\tOmschrijving\tArtikelgroepkode\tActieprijs\tVan\tTotEnMet\tStandaard prijs\n"
                             "10\tWitbrood\tBR\t2,00\t04-01-2027\t10-01-2027\t2,50\n"
                             "20\tBruinbrood\tBR\t1,99\t01-12-2026\t24-12-2026\t2,75\nPagina 1");
}

} // namespace
