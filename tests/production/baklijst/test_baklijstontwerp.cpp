// The layouts of the production lists read from what they printed: the
// groups with their headers and subtotals, compression, a new page per
// group, the dough per production group and the three levels of the list
// per route.

#include "produktielijstfixture.h"

#include "platform/db/db.h"
#include "production/baklijst/baklijstontwerp.h"

#include <functional>

namespace {

// The time and date of printing appear as <tijd> and <datum> in the recorded text, so the heading
// compares equal at any moment.
const QString Kop = QStringLiteral("Bakkerij De Korenschoof\t<tijd>\t<datum>\n");
// Only the text handed to ZetTitel, with the line end trimmed off. It names two days while the
// selection runs from Morgen() to Morgen(), so the printed title does not depend on the dates
// selected.
const QString Titel = QStringLiteral("Prod.lijst vanaf: 17-12-2026 tot en met 18-12-2026\n");
const QString Kolommen = QStringLiteral("Aantal\tOmschrijving\tArt.nr.\tOpmerking\n");

// Both orders hold article 1 but go to different routes, so the same lines give other rows per
// layout. The production list adds up equal articles with equal remarks over the orders: 2 + 0,33
// + 0,33 makes 2,66, and the 1,5 with the remark gesneden stays apart. Per route they remain
// split, 2 for route 1 and 0,666 for route 2.
class Ontwerp : public ProduktielijstFixture<OntwerpBasis> {
protected:
    void SetUp() override
    {
        ProduktielijstFixture::SetUp();
        // The group bounds are blanks and a row of z's; BANKET and BROOD both fall between them,
        // so neither is left out.
        selectie = {Morgen(), Morgen(), QStringLiteral("1"), {QStringLiteral("   "), QStringLiteral("zzzzzzzz")}};
        Order(1, Morgen(), 1);
        Regel(1, 1, 1, 2);
        Regel(1, 2, 1, 1.5, "gesneden");
        Regel(1, 3, 3, 4);
        Regel(1, 4, 20, 1);
        Order(2, Morgen(), 2);
        Regel(2, 1, 1, 0.333);
        Regel(2, 2, 1, 0.333);
        Regel(2, 3, 2, 3);
    }

    // The pages of one print of the production list.
    QStringList lijst(const std::function<void(TOntwerpBaklijstForm &)> &zet = {})
    {
        // The layout lives only for this call, and the pages are taken from the recorded prints. A
        // test's changes come after the selection and title and before print(), so they can
        // override both.
        TOntwerpBaklijstForm o(*HoofdDataModule->ZarnDatabase);
        o.Selectie = selectie;
        o.ZetTitel(Titel.trimmed());
        // An empty std::function tests as false, so a call without an argument prints with the
        // layout's own defaults.
        if (zet)
            zet(o);
        EXPECT_TRUE(o.BaklijstQuickRep.print());
        return laatste();
    }
    QStringList perRoute(const std::function<void(TBaklijstOpRoutekodeQuickRep &)> &zet = {})
    {
        TBaklijstOpRoutekodeQuickRep o(*HoofdDataModule->ZarnDatabase);
        o.Selectie = selectie;
        o.ZetTitel(QStringLiteral("Baklijst op route vanaf: 17-12-2026 tot en met 18-12-2026"));
        if (zet)
            zet(o);
        EXPECT_TRUE(o.QuickRep.print());
        // A test may call perRoute several times and each print makes TempTab anew, so no open
        // table is left behind for the next one.
        o.TempTab->close();
        return laatste();
    }
    QStringList laatste() const
    {
        const QStringList a = afdrukken();
        // The newest print counts, as a test may make several. last() may not be called on an
        // empty list, so without a print the result is empty and the size check in the test fails
        // instead.
        return a.isEmpty() ? QStringList() : a.last().split(u'\f');
    }
    static int Rijen(const char *tabel)
    {
        // Counts through a table object of its own, so the number is what stands in the database
        // and not what a layout printed.
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        return t.recordCount();
    }

    baklijst::Selectie selectie;
};

TEST_F(Ontwerp, EachProductionGroupOnAPageOfItsOwnWithItsArticleGroupsRowsAndSubtotals)
{
    // Subtotals nest within a production group: 2,66 + 1,5 + 3 gives 7,16 for BR, and the 4 of KR
    // brings BROOD to 11,16. The 1 of BANKET is not carried over into it.
    const QStringList p = lijst();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0], Kop + Titel + Kolommen +
                        "Produktiegroep:\tBANKET\tBanketafdeling\n"
                        "Artikelgroep:\tBK\tBanket\n"
                        "1\tAppeltaart\t20\t\n"
                        "Subtotaal artikelgroep: 1\n"
                        "Subtotaal produktiegroep: 1\n"
                        "Pagina 1");
    // Rows in the order of their key; the sums go to cents line by line.
    EXPECT_EQ(p[1], Kop + Titel + Kolommen +
                        "Produktiegroep:\tBROOD\tBroodafdeling\n"
                        "Artikelgroep:\tBR\tBrood\n"
                        "2,66\tWit brood\t1\t\n"
                        "1,5\tWit brood\t1\tgesneden\n"
                        "3\tBruin brood\t2\t\n"
                        "Subtotaal artikelgroep: 7,16\n"
                        "Artikelgroep:\tKR\tKrentenbrood\n"
                        "4\tKrentenbol\t3\t\n"
                        "Subtotaal artikelgroep: 4\n"
                        "Subtotaal produktiegroep: 11,16\n"
                        "Pagina 2");
}

TEST_F(Ontwerp, CompressedWithoutNewPagesLeavesOutTheArticleGroupsAndKeepsTheProductionGroupSubtotals)
{
    // Compression drops the headers and subtotals of the article groups but not their rows, so
    // BROOD still ends on 11,16 as in the full list.
    const QStringList p = lijst([](TOntwerpBaklijstForm &o) {
        o.Gecomprimeerd = true;
        o.NieuwePagina = false;
    });
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0], Kop + Titel + Kolommen +
                        "Produktiegroep:\tBANKET\tBanketafdeling\n"
                        "1\tAppeltaart\t20\t\n"
                        "Subtotaal produktiegroep: 1\n"
                        "Produktiegroep:\tBROOD\tBroodafdeling\n"
                        "2,66\tWit brood\t1\t\n"
                        "1,5\tWit brood\t1\tgesneden\n"
                        "3\tBruin brood\t2\t\n"
                        "4\tKrentenbol\t3\t\n"
                        "Subtotaal produktiegroep: 11,16\n"
                        "Pagina 1");
}

TEST_F(Ontwerp, EveryPrintBuildsTheListAnewAndTheLayoutLeavesItEmpty)
{
    {
        // The block bounds the life of the layout: the counts of 5 are taken while it exists, the
        // count of 0 after it is destroyed.
        TOntwerpBaklijstForm o(*HoofdDataModule->ZarnDatabase);
        o.Selectie = selectie;
        ASSERT_TRUE(o.BaklijstQuickRep.print());
        EXPECT_EQ(Rijen("baklst"), 5);
        // One more of article 2, also without a remark, joins the 3 already ordered: the row
        // becomes 4 and the count stays 5. Rows kept from the first print would show up as a
        // higher quantity or as extra rows.
        Regel(2, 4, 2, 1);
        ASSERT_TRUE(o.BaklijstQuickRep.print());
        EXPECT_EQ(Rijen("baklst"), 5);
        // The line end in front ties the match to the start of a row, so 14 would not pass for 4.
        EXPECT_TRUE(afdrukken().last().contains(QStringLiteral("\n4\tBruin brood\t2\t\n")));
        // Nothing asked for: the dough is left alone.
        EXPECT_FALSE(o.GrondstofBerekenen);
    }
    EXPECT_EQ(Rijen("baklst"), 0);
}

TEST_F(Ontwerp, TheDoughPerProductionGroupPrintsTheSummedGramsOfEachRawMaterial)
{
    Voeg("gsn", {{"Kode", "MEEL"}, {"Omschrijving", "Tarwebloem"}, {"PercentageDrogeStof", 87.0}});
    Voeg("gsn", {{"Kode", "WATER"}, {"Omschrijving", "Water"}, {"PercentageDrogeStof", 0.0}});
    // Both groups get the same recipe, so the grams on their pages differ by the quantities
    // ordered alone.
    for (const char *pg : {"BROOD", "BANKET"}) {
        Voeg("recp", {{"ProduktiegroepKode", pg}});
        Voeg("recpign", {{"ProduktiegroepKode", pg}, {"VolgNr", 1}, {"GrondstofKode", "MEEL"}, {"Verhouding", 100.0}});
        Voeg("recpign", {{"ProduktiegroepKode", pg}, {"VolgNr", 2}, {"GrondstofKode", "WATER"}, {"Verhouding", 60.0}});
    }
    // Without a WHERE every article gets 87. That equals the dry matter of the recipe, 100 parts
    // flour at 87 percent plus 60 parts water at 0, which makes one part weigh one gram.
    HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("UPDATE art SET Drogestof = 87"));
    db::Table bklgrdst(HoofdDataModule->ZarnDatabase, QStringLiteral("Bklgrdst"));
    // Exclusive use has to be set before open(). The table then stays open for the whole test, as
    // the list fills it and the dough report reads it.
    bklgrdst.setExclusive(true);
    bklgrdst.open();
    QStringList meldingen;
    lijst([&](TOntwerpBaklijstForm &o) {
        // Handing over this table is what makes printing the list work out the dough too. Messages
        // are collected so that the test can demand that there were none.
        o.DrogeStofTable = &bklgrdst;
        o.Melder = [&](drogestof::MeldingSoort, const QString &t) { meldingen << t; };
    });
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

    // Prints the rows that the run of the list put in bklgrdst, so it has to come after lijst().
    TDrogestofperproduktiegroepQuickReport deeg(bklgrdst);
    deeg.ZetTitel(Titel.trimmed());
    ASSERT_TRUE(deeg.QuickRep.print());
    const QStringList p = laatste();
    ASSERT_EQ(p.size(), 2);
    const QString kolommen = QStringLiteral("Grondstofkd.\tOmschrijving\tGram\n");
    // D is 87 and so is the dry matter of a piece: a gram a part, 100 and 60
    // grams a piece, rounded per order line (the two lines of 0,333 give 33
    // and 20 grams each).
    EXPECT_EQ(p[0], Kop + Titel + kolommen +
                        "Produktiegroep:\tBANKET\n"
                        "MEEL\tTarwebloem\t100\n"
                        "WATER\tWater\t60\n"
                        "Pagina 1");
    // Per order line the flour is 200 + 150 + 400 + 33 + 33 + 300 = 1116 and the water 120 + 90 +
    // 240 + 20 + 20 + 180 = 670. Rounding only the total would give 1117 flour, as 33,3 twice adds
    // 66,6.
    EXPECT_EQ(p[1], Kop + Titel + kolommen +
                        "Produktiegroep:\tBROOD\n"
                        "MEEL\tTarwebloem\t1116\n"
                        "WATER\tWater\t670\n"
                        "Pagina 2");
    // The same report is printed a second time with only the page break changed, and both groups
    // must now fit on one page.
    deeg.NieuwePagina = false;
    ASSERT_TRUE(deeg.QuickRep.print());
    EXPECT_EQ(laatste().size(), 1);
}

TEST_F(Ontwerp, PerRouteThreeLevelsAndSumsNotRounded)
{
    const QString kop = Kop + QStringLiteral("Baklijst op route vanaf: 17-12-2026 tot en met 18-12-2026\n") + Kolommen;
    const QStringList vol = perRoute();
    ASSERT_EQ(vol.size(), 2);
    // Only the lines of order 1 count here: 2 + 1,5 gives 3,5 for BR, and with the 4 of KR the
    // group BROOD comes to 7,5.
    EXPECT_EQ(vol[0], kop +
                          "Routekode\t1\tNoord\n"
                          "Produktiegroep:\tBANKET\tBanketafdeling\n"
                          "Artikelgroep:\tBK\tBanket\n"
                          "1\tAppeltaart\t20\t\n"
                          "Subtotaal artikelgroep: 1\n"
                          "Subtotaal produktiegroep: 1\n"
                          "Produktiegroep:\tBROOD\tBroodafdeling\n"
                          "Artikelgroep:\tBR\tBrood\n"
                          "2\tWit brood\t1\t\n"
                          "1,5\tWit brood\t1\tgesneden\n"
                          "Subtotaal artikelgroep: 3,5\n"
                          "Artikelgroep:\tKR\tKrentenbrood\n"
                          "4\tKrentenbol\t3\t\n"
                          "Subtotaal artikelgroep: 4\n"
                          "Subtotaal produktiegroep: 7,5\n"
                          "Pagina 1");
    // 0,333 twice stays 0,666 and with the 3 makes 3,666, whereas the production list brings each
    // line to cents first.
    EXPECT_EQ(vol[1], kop +
                          "Routekode\t2\tZuid\n"
                          "Produktiegroep:\tBROOD\tBroodafdeling\n"
                          "Artikelgroep:\tBR\tBrood\n"
                          "0,666\tWit brood\t1\t\n"
                          "3\tBruin brood\t2\t\n"
                          "Subtotaal artikelgroep: 3,666\n"
                          "Subtotaal produktiegroep: 3,666\n"
                          "Pagina 2");

    const QStringList gecomprimeerd = perRoute([](TBaklijstOpRoutekodeQuickRep &o) {
        o.Gecomprimeerd = true;
        o.NieuwePagina = false;
    });
    ASSERT_EQ(gecomprimeerd.size(), 1);
    // Route 1 ends with BROOD and route 2 begins with it. The header must be printed again and the
    // subtotal start afresh, so a change of route has to close the production group even when its
    // code stays the same.
    EXPECT_EQ(gecomprimeerd[0], kop +
                                    "Routekode\t1\tNoord\n"
                                    "Produktiegroep:\tBANKET\tBanketafdeling\n"
                                    "1\tAppeltaart\t20\t\n"
                                    "Subtotaal produktiegroep: 1\n"
                                    "Produktiegroep:\tBROOD\tBroodafdeling\n"
                                    "2\tWit brood\t1\t\n"
                                    "1,5\tWit brood\t1\tgesneden\n"
                                    "4\tKrentenbol\t3\t\n"
                                    "Subtotaal produktiegroep: 7,5\n"
                                    "Routekode\t2\tZuid\n"
                                    "Produktiegroep:\tBROOD\tBroodafdeling\n"
                                    "0,666\tWit brood\t1\t\n"
                                    "3\tBruin brood\t2\t\n"
                                    "Subtotaal produktiegroep: 3,666\n"
                                    "Pagina 1");

    // Extra compressed: per route only its rows, whatever the other box says.
    for (const bool gecomprimeerdOok : {false, true}) {
        const QStringList extra = perRoute([&](TBaklijstOpRoutekodeQuickRep &o) {
            o.ExtraGecomprimeerd = true;
            o.Gecomprimeerd = gecomprimeerdOok;
            o.NieuwePagina = false;
        });
        ASSERT_EQ(extra.size(), 1);
        EXPECT_EQ(extra[0], kop +
                                "Routekode\t1\tNoord\n"
                                "1\tAppeltaart\t20\t\n"
                                "2\tWit brood\t1\t\n"
                                "1,5\tWit brood\t1\tgesneden\n"
                                "4\tKrentenbol\t3\t\n"
                                "Routekode\t2\tZuid\n"
                                "0,666\tWit brood\t1\t\n"
                                "3\tBruin brood\t2\t\n"
                                "Pagina 1");
    }
}

TEST_F(Ontwerp, PerRouteTheRangeOfRoutesAndTheSubtotalsStartAgainPerRoute)
{
    const QStringList p = perRoute([](TBaklijstOpRoutekodeQuickRep &o) {
        // Both bounds are included, so {2, 2} leaves exactly route 2. Its 3,666 is 0,333 + 0,333 +
        // 3, with nothing of the 7,5 that BROOD has on route 1.
        o.Routes = {2, 2};
        o.NieuwePagina = false;
    });
    ASSERT_EQ(p.size(), 1);
    EXPECT_FALSE(p[0].contains(QStringLiteral("Noord")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Subtotaal produktiegroep: 3,666\n")));
}

} // namespace
