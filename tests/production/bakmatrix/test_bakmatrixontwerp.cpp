// The bake matrix as printed, read from the text of its page sets: the
// column headers, the rows and their cells, the group sums, compression,
// the page sets of every layout at their capacity and the capacity
// messages.

#include "../produktielijstfixture.h"

#include "platform/db/db.h"
#include "production/bakmatrix/bakmatrixontwerp.h"

namespace {

// The line that opens the expected text of a page set. <tijd> and <datum> take the place of the
// time and date, so the comparison does not depend on when the test runs.
const QString Kop = QStringLiteral("Bakkerij De Korenschoof\t<tijd>\t<datum>\n");

// The fixture fills the database, lets DrukPaginasets build and print the matrix, and compares the
// text page by page. Columns are separated by tabs and pages by form feeds, so an empty cell is
// still visible as an extra tab.
class Ontwerp : public ProduktielijstFixture<OntwerpBasis> {
protected:
    void SetUp() override
    {
        // The base must set up first: the lines below already write articles to its database.
        ProduktielijstFixture::SetUp();
        Artikel(30, "Doos bollen", "BR");
        Voeg("art", {{"Kode", 31}, {"Omschrijving", "Bol"}, {"Artikelgroepkode", "KR"}, {"Type", "N"}});
        // One single day, the same one Bestelling uses. Together with production number 1 it makes
        // each order booked here fall inside the selection.
        selectie.van = selectie.totEnMet = Morgen();
        selectie.produktieNummer = 1;
        selectie.produktiegroepen = {QStringLiteral("     "), QStringLiteral("zzzzzz")};
        afdruk.titel = QStringLiteral("Bakmatrix vanaf 17-12-2026 tot en met 17-12-2026");
    }

    static void Klant(int nummer, const char *op = "J")
    {
        Voeg("debavl", {{"DebiteurNummer", nummer},
                        {"Zoekveld1", QStringLiteral("Z%1").arg(nummer)},
                        {"Zoekveld2", QStringLiteral("Y%1").arg(nummer)},
                        {"OpBakmatrix", op}});
    }
    static void Bestelling(int order, int klant)
    {
        Voeg("ordhg", {{"OrderNummer", order}, {"DebiteurNummer", klant}, {"AfleverDatum", Morgen()}, {"Status", 1},
                       {"ProduktieNummer", 1.0}});
    }
    // Description and article group are copied from the article into the order line, so a line for
    // an article must come after the article itself. The overload further down builds expected
    // text instead; the argument types keep the two apart.
    static void Lijn(int order, int regel, int klant, int artikel, double aantal)
    {
        Voeg("ordrg", {{"OrderNummer", order}, {"RegelNummer", regel}, {"ArtikelKode", artikel},
                       {"DebiteurNummer", klant}, {"Type", "N"}, {"BRCKode", "B"}, {"Aantal", aantal},
                       {"ArtikelOmschrijving", ArtikelVeld(artikel, "Omschrijving")},
                       {"ArtikelGroepKode", ArtikelVeld(artikel, "Artikelgroepkode")}});
    }
    // Customers 1 to n, each ordering one white bread.
    static void Klanten(int n)
    {
        for (int k = 1; k <= n; ++k) {
            Klant(k);
            Bestelling(k, k);
            // The quantity is the customer number: customer k orders k pieces of article 1. A cell
            // therefore prints the same number as its column header, and 19 customers give the
            // total 190.
            Lijn(k, 1, k, 1, k);
        }
    }

    // The page sets printed, each as its pages.
    QList<QStringList> Sets()
    {
        // Prints pile up during a test, so the number present beforehand marks where the new sets
        // begin. Without it the second call in a test would return the sets of the first as well.
        const int voor = int(afdrukken().size());
        bakmatrix::DrukPaginasets(*HoofdDataModule->ZarnDatabase, selectie, afdruk,
                                  [this](const QString &m) { meldingen << m; });
        QList<QStringList> sets;
        const QStringList a = afdrukken();
        for (qsizetype i = voor; i < a.size(); ++i)
            sets << a[i].split(u'\f');
        return sets;
    }

    // One printed line: the cells before, `n` customer cells (those not
    // given empty) and the cells after.
    static QString Lijn(const QStringList &voor, QStringList cellen, int n, const QStringList &na = {})
    {
        // Fills up with empty cells to the full width of the layout, since unused columns are
        // printed blank. A list longer than n is not cut.
        while (cellen.size() < n)
            cellen << QString();
        return (voor + cellen + na).join(u'\t') + u'\n';
    }
    static QStringList Nummers(int van, int tot)
    {
        QStringList n;
        for (int k = van; k <= tot; ++k)
            n << QString::number(k);
        return n;
    }

    bakmatrix::Selectie selectie;
    // Tests change just the choices they are about. Untouched, the matrix is wide and
    // uncompressed, does not repeat the articles on continuation sets, and starts a new page for
    // each production group.
    bakmatrix::Afdruk afdruk;
    QStringList meldingen;
};

// Article 1 reads 1 + 0,5 = 1,5 for customer 1, and with 2 and 3 the total is 6,5. The production
// group adds the -2 of article 3: 1,5 - 2 = -0,5, and 6,5 - 2 = 4,5 in total. A zero is treated
// differently in a cell and in a sum: article 20 prints 0 for customer 3, but both sums below it
// stay blank.
TEST_F(Ontwerp, TheWideFirstPageShowsTheCustomersTheRowsAndTheGroupSums)
{
    Klanten(3);
    Lijn(2, 2, 2, 20, 4);
    Lijn(3, 2, 3, 20, 5);
    Lijn(3, 3, 3, 20, -5); // cancels out: the cell prints 0, its sums blank
    Lijn(1, 2, 1, 3, -2);  // a negative sum keeps its sign
    Lijn(1, 3, 1, 1, 0.5); // two lines of one customer add up
    // Both production groups then share one page, so the whole set can be compared as a single
    // text.
    afdruk.nieuwePagina = false;
    const QList<QStringList> s = Sets();
    ASSERT_EQ(s.size(), 1);
    ASSERT_EQ(s[0].size(), 1);
    EXPECT_EQ(s[0][0], Kop + afdruk.titel + u'\n' + Lijn({"Artikel"}, {"1", "2", "3"}, 11, {"Totaal"}) +
                           Lijn({}, {"Z1", "Z2", "Z3"}, 11) + Lijn({}, {"Y1", "Y2", "Y3"}, 11) +
                           "Produktiegroep:\tBANKET\tBanketafdeling\n"
                           "Artikelgroep:\tBK\tBanket\n" +
                           Lijn({"20", "Appeltaart"}, {"", "4", "0"}, 11, {"4"}) +
                           Lijn({"Totaal artikelgroep"}, {"", "4", ""}, 11, {"4"}) +
                           Lijn({"Totaal produktiegroep"}, {"", "4", ""}, 11, {"4"}) +
                           "Produktiegroep:\tBROOD\tBroodafdeling\n"
                           "Artikelgroep:\tBR\tBrood\n" +
                           Lijn({"1", "Wit brood"}, {"1,5", "2", "3"}, 11, {"6,5"}) +
                           Lijn({"Totaal artikelgroep"}, {"1,5", "2", "3"}, 11, {"6,5"}) +
                           "Artikelgroep:\tKR\tKrentenbrood\n" +
                           Lijn({"3", "Krentenbol"}, {"-2"}, 11, {"-2"}) +
                           Lijn({"Totaal artikelgroep"}, {"-2"}, 11, {"-2"}) +
                           Lijn({"Totaal produktiegroep"}, {"-0,5", "2", "3"}, 11, {"4,5"}) + "Pagina 1");
    EXPECT_TRUE(meldingen.isEmpty());
}

// Without columns there is no set at all, not even an empty page with a title.
TEST_F(Ontwerp, NoSelectedOrdersPrintNothing)
{
    EXPECT_TRUE(Sets().isEmpty());
}

// The first set holds 11 customers wide and 18 narrow. A continuation holds 12 wide with the
// articles repeated, 17 wide without them, and 18 narrow either way. So 11 + 12 = 23 customers
// fill two wide repeated sets, and customer 24 starts the third; without repetition that happens
// at 11 + 17 + 1 = 29.
TEST_F(Ontwerp, PageSetsFollowTheCapacityOfEveryLayout)
{
    struct Geval {
        const char *naam;
        bool breed;
        bool herhalen;
        int klanten;
        int sets;
        int laatsteBegin; // first column of the last set
    };
    const Geval gevallen[] = {
        {"wide, first set exactly full", true, true, 11, 1, 1},
        {"wide, one more", true, true, 12, 2, 12},
        {"wide repeated, second set full", true, true, 23, 2, 12},
        {"wide repeated, one more", true, true, 24, 3, 24},
        {"wide not repeated, second set full", true, false, 28, 2, 12},
        {"wide not repeated, one more", true, false, 29, 3, 29},
        {"narrow, first set exactly full", false, true, 18, 1, 1},
        {"narrow, one more", false, false, 19, 2, 19},
        {"narrow repeated, second set full", false, true, 36, 2, 19},
        {"narrow repeated, one more", false, true, 37, 3, 37},
        {"narrow not repeated, one more", false, false, 37, 3, 37},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The database is shared by the cases, so the records of the previous one are removed
        // before new customers with the same numbers are added.
        for (const char *t : {"debavl", "ordhg", "ordrg"})
            HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        Klanten(g.klanten);
        afdruk.breed = g.breed;
        afdruk.herhalen = g.herhalen;
        const QList<QStringList> s = Sets();
        ASSERT_EQ(s.size(), g.sets);
        // The third line holds the column numbers; the company line and the title come before it.
        const QString kop = s.last().first().section(u'\n', 2, 2);
        const QString eerste = QString::number(g.laatsteBegin);
        // The first set starts its header with "Artikel" in each layout, a continuation does so
        // just when the articles are repeated. Otherwise its first customer number opens the line.
        if (g.laatsteBegin == 1 || g.herhalen)
            EXPECT_TRUE(kop.startsWith(QStringLiteral("Artikel\t") + eerste + u'\t')) << kop.toStdString();
        else
            EXPECT_TRUE(kop.startsWith(eerste + u'\t')) << kop.toStdString();
        for (qsizetype i = 1; i < s.size(); ++i)
            EXPECT_TRUE(s[i].first().contains(QStringLiteral("Bakmatrix - vervolg ") + QString::number(i)));
        EXPECT_TRUE(meldingen.isEmpty());
    }
}

// 25 customers are spread over the sets as 11, 12 and 2. The last set keeps its width of 12
// columns, so ten of them stay blank in the headers, the rows and the sums. Page numbers start
// again at 1 in each set.
TEST_F(Ontwerp, AShorterContinuationSetPrintsItsOtherColumnsBlank)
{
    Klanten(25);
    afdruk.herhalen = true;
    afdruk.nieuwePagina = false;
    const QList<QStringList> s = Sets();
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[1][0].section(u'\n', 2, 2) + u'\n', Lijn({"Artikel"}, Nummers(12, 23), 12));
    EXPECT_EQ(s[2][0], Kop + "Bakmatrix - vervolg 2\n" + Lijn({"Artikel"}, {"24", "25"}, 12) +
                           Lijn({}, {"Z24", "Z25"}, 12) + Lijn({}, {"Y24", "Y25"}, 12) +
                           "Produktiegroep:\tBROOD\tBroodafdeling\n"
                           "Artikelgroep:\tBR\tBrood\n" +
                           Lijn({"1", "Wit brood"}, {"24", "25"}, 12) +
                           Lijn({"Totaal artikelgroep"}, {"24", "25"}, 12) +
                           Lijn({"Totaal produktiegroep"}, {"24", "25"}, 12) + "Pagina 1");
}

// Without the article names a continuation can be read just by laying it beside the first set.
// Rows must therefore stay in place even when none of its customers ordered the article: article
// 3, ordered by customer 1 alone, still takes a blank row and a blank sum here.
TEST_F(Ontwerp, ContinuationRowsWithoutArticlesLineUpWithTheFirstSet)
{
    Klanten(12);
    Lijn(12, 2, 12, 20, 3);
    Lijn(1, 2, 1, 3, 2);
    afdruk.nieuwePagina = false;
    const QList<QStringList> s = Sets();
    ASSERT_EQ(s.size(), 2);
    // Article 20 gives three equal lines: the row itself, the sum of its article group and the sum
    // of its production group, each with the 3 of customer 12.
    EXPECT_EQ(s[1][0], Kop + "Bakmatrix - vervolg 1\n" + Lijn({}, {"12"}, 17) + Lijn({}, {"Z12"}, 17) +
                           Lijn({}, {"Y12"}, 17) +
                           "Produktiegroep:\tBANKET\tBanketafdeling\n"
                           "Artikelgroep:\tBK\tBanket\n" +
                           Lijn({}, {"3"}, 17) + Lijn({}, {"3"}, 17) + Lijn({}, {"3"}, 17) +
                           "Produktiegroep:\tBROOD\tBroodafdeling\n"
                           "Artikelgroep:\tBR\tBrood\n" +
                           Lijn({}, {"12"}, 17) + Lijn({}, {"12"}, 17) +
                           "Artikelgroep:\tKR\tKrentenbrood\n" + Lijn({}, {}, 17) + Lijn({}, {}, 17) +
                           Lijn({}, {"12"}, 17) + "Pagina 1");
    // The same rows and group bands as the first set, line for line.
    EXPECT_EQ(s[0][0].count(u'\n'), s[1][0].count(u'\n'));
}

// 19 customers need two narrow sets, 18 and 1. Totals cover both: 1 + ... + 19 = 190 for article
// 1, and 192 with the 2 of article 3. Customer 1 has 1 + 2 = 3 in the sum of the production group.
TEST_F(Ontwerp, CompressionLeavesOutTheArticleGroupsOnEverySet)
{
    Klanten(19);
    Lijn(1, 2, 1, 3, 2);
    afdruk.breed = false;
    afdruk.gecomprimeerd = true;
    const QList<QStringList> s = Sets();
    ASSERT_EQ(s.size(), 2);
    for (const QStringList &set : s) {
        const QString t = set.join(u'\f');
        EXPECT_FALSE(t.contains(QStringLiteral("Artikelgroep:")));
        EXPECT_FALSE(t.contains(u"Totaal artikelgroep"));
        EXPECT_EQ(t.count(QStringLiteral("Produktiegroep:")), 1);
    }
    // The narrow layout has no Z and Y lines, so the rows begin right after the company line, the
    // title and the column numbers.
    EXPECT_EQ(s[0][0].section(u'\n', 3), "Produktiegroep:\tBROOD\tBroodafdeling\n" +
                                             Lijn({"1", "Wit brood"}, Nummers(1, 18), 18, {"190"}) +
                                             Lijn({"3", "Krentenbol"}, {"2"}, 18, {"2"}) +
                                             Lijn({"Totaal produktiegroep"},
                                                  QStringList{"3"} + Nummers(2, 18), 18, {"192"}) +
                                             "Pagina 1");
    EXPECT_EQ(s[1][0].section(u'\n', 3), "Produktiegroep:\tBROOD\tBroodafdeling\n" + Lijn({}, {"19"}, 18) +
                                             Lijn({}, {}, 18) + Lijn({}, {"19"}, 18) + "Pagina 1");
}

// Customer 12, the one customer on the second set, ordered bread alone. Its set still gets a page
// for BANKET, so the pages of both sets keep matching.
TEST_F(Ontwerp, ANewPagePerProductionGroupOnEverySet)
{
    Klanten(12);
    Lijn(1, 2, 1, 20, 2);
    const QList<QStringList> s = Sets();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].size(), 2);
    EXPECT_EQ(s[1].size(), 2);
    EXPECT_TRUE(s[1][1].contains(QStringLiteral("Produktiegroep:\tBROOD")));
}

TEST_F(Ontwerp, AContinuationAskedForMoreColumnsThanItHoldsSaysSoAndPrintsItsOwn)
{
    Klanten(40);
    TOntwerpBakmatrixForm eerste(*HoofdDataModule->ZarnDatabase);
    eerste.Selectie = selectie;
    // The continuations below are made from this form, so it has to print first: the customer list
    // is checked right after that, and has to hold enough customers for the ends asked for.
    ASSERT_TRUE(eerste.QuickRep.print());
    ASSERT_EQ(eerste.KlantenLijst.size(), 40);
    auto meld = [this](const QString &m) { meldingen << m; };
    struct Geval {
        const char *naam;
        std::function<std::unique_ptr<BakmatrixVervolg>(int eind)> maak;
        int past;      // the largest end that fits
        // Follows from the first column and the capacity, not from the end asked for: 12 + 17 - 1
        // = 28 for the wide set without articles, 12 + 18 - 1 = 29 for the narrow ones.
        int laatste;   // its last column
        QString melding;
    };
    const Geval gevallen[] = {
        {"wide repeated",
         [&](int e) { return TOntwerpBakvervolgmatrixForm::CreateVervolg(eerste, e, 12, meld); }, 23, 23,
         ZarnMelding50},
        {"wide not repeated",
         [&](int e) { return TOntwerpBakvervolgmatrix2Form::CreateVervolg(eerste, e, 12, meld); }, 23, 28,
         ZarnMelding544},
        {"narrow repeated",
         [&](int e) { return TOntwerpSmallBakvervolgmatrixForm::CreateVervolg(eerste, e, 12, meld); }, 30, 29,
         ZarnMelding50},
        {"narrow not repeated",
         [&](int e) { return TOntwerpSmallBakvervolgmatrix2Form::CreateVervolg(eerste, e, 12, meld); }, 30, 29,
         ZarnMelding544},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Messages of the previous layout would otherwise make the check for none fail.
        meldingen.clear();
        std::unique_ptr<BakmatrixVervolg> v = g.maak(g.past);
        EXPECT_EQ(v->LaatsteKolom, g.laatste);
        EXPECT_TRUE(meldingen.isEmpty());
        // One column more brings exactly one message, but the set is still made. It keeps its full
        // capacity, counted on from customer 12, and does not grow with the end asked for.
        v = g.maak(g.past + 1);
        EXPECT_EQ(meldingen, QStringList{g.melding});
        EXPECT_EQ(v->KolomKlantNummer.size(), v->Capaciteit());
        EXPECT_EQ(v->KolomKlantNummer.last(), 12 + v->Capaciteit() - 1);
    }
}

// Works on text that is already formatted, with a comma as decimal sign, so it needs no database.
// Each form of zero becomes empty, including "0,00" and "-0", and so does text that is not a
// number, such as a sum expression left as it was written. Other numbers pass through unchanged,
// sign and decimals included.
TEST(NoZero, HeadersAndSumsPrintNothingForZeroEmptyOrNoNumber)
{
    const std::pair<const char *, const char *> gevallen[] = {
        {"", ""}, {"0", ""}, {"0,00", ""}, {"-0", ""}, {"SUM(Aantal30)", ""}, {"abc", ""},
        {"12", "12"}, {"-2", "-2"}, {"1,5", "1,5"},
    };
    for (const auto &[in, uit] : gevallen)
        EXPECT_EQ(BakmatrixOpmaak::NoZeroQRExprPrint(QString::fromUtf8(in)), QString::fromUtf8(uit)) << in;
}

} // namespace
