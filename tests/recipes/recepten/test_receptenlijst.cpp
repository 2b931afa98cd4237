// The two recipe lists: their commands and start values, one recipe per
// page with its owner's description, preparation text, lines and total, a
// recipe without lines, descriptions of records that are gone printed
// blank, and the refusals of their bounds.

#include "lijstfixture.h"
#include "receptfixture.h"

#include "platform/report/report.h"
#include "recipes/recepten/receptenlijst.h"

#include <QRadioButton>

namespace {

// Both suites run on this one fixture, with W as the dialog under test. SetUp fills the article
// recipes and the group recipes alike, whichever dialog is used, so the expected pages of both
// lists come from the rows below. Changing a row here changes the expected text of tests in both
// suites.
template<class W>
class ReceptenLijst : public LijstFixture<W> {
protected:
    // The recipe tables join the catalogue here because SetUp inserts rows in them.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        recipes::registerRecipeTables(catalogus);
    }
    void SetUp() override
    {
        LijstFixture<W>::SetUp();
        THoofddatamodule *dm = HoofdDataModule;
        auto gsn = [dm](const char *kode, const char *oms) {
            CatalogusFixture::voegToe(*dm->GrondstoffenTabel, {{"Kode", kode}, {"Omschrijving", oms}});
        };
        // ZOUT and GIST appear in recipe lines below but get no raw material row, which is what
        // makes their description print blank.
        gsn("MEEL", "Tarwebloem");
        gsn("WATER", "Water");
        auto art = [dm](int kode, const char *oms) {
            CatalogusFixture::voegToe(*dm->ArtikelTabel, {{"Kode", kode}, {"Omschrijving", oms}, {"Type", "N"}});
        };
        art(1, "Wit brood");
        art(2, "Krentenbol");
        CatalogusFixture::voegToe(*dm->ProduktieGroepenTabel, {{"Kode", "BROOD"}, {"Omschrijving", "Broodafdeling"}});
        // Totaal is stored with the recipe, independently of its lines.
        auto rec = [dm](int kode, QVariant totaal, const char *bereiding) {
            CatalogusFixture::voegToe(*dm->ReceptenTabel,
                                      {{"ArtikelKode", kode}, {"Totaal", totaal}, {"BereidingsWijze", bereiding}});
        };
        rec(1, 162, "Kneden");
        // No lines are added for recipe 2, so it covers the recipe that prints only its head and
        // total.
        rec(2, 0, "");
        rec(7, 5, "Weg");   // its article is gone
        VoegLijnenToe("recign", "ArtikelKode", 1, {{1, "MEEL", 100.0}, {2, "WATER", 60.0}, {3, "ZOUT", 2.0}});
        VoegLijnenToe("recign", "ArtikelKode", 7, {{1, "MEEL", 5.0}});
        auto recp = [](const char *kode, QVariant totaal, const char *bereiding) {
            db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("recp"));
            t.open();
            tablefixture::addRow(t, {{"ProduktiegroepKode", kode}, {"Totaal", totaal}, {"BereidingsWijze", bereiding}});
        };
        // The groups are added out of order on purpose of the expectations: the list must print
        // AAA, BANKET, BROOD. Only BROOD has a production group row, so the other two print
        // without a description.
        recp("BROOD", 100, "Mengen");
        recp("BANKET", 0, "");
        recp("AAA", 1, "");
        // These lines add up to 101 while the stored total is 100. The expected page shows 100, so
        // a total summed from the lines would fail the test.
        VoegLijnenToe("recpign", "ProduktiegroepKode", "BROOD", {{1, "MEEL", 100.0}, {2, "GIST", 1.0}});
    }
};

using Recepten = ReceptenLijst<TAfdrukkenReceptenForm>;
using Groepen = ReceptenLijst<TAfdrukkenOverzichtReceptenProduktiegroepForm>;

// One page of a list: its head, the recipe and the page number.
QString Pagina(const QString &titel, const QString &selectie, const QString &recept, int nr)
{
    // The recipe text must come without a closing newline, since one is added before the page
    // number. Form feeds between pages are left to the caller.
    return Kop(titel) + "\n" + selectie + "\nRECEPT VAN\tBEREIDINGSWIJZE\n" + recept + "\nPagina " + QString::number(nr);
}

// Each line in regels must end in a newline, because TOTAAL is joined straight on to it. An empty
// regels puts TOTAAL directly under the column headings.
QString Recept(const QString &kode, const QString &bereiding, const QString &oms, const QString &regels,
               const QString &totaal)
{
    return kode + "\t" + bereiding + "\n" + oms + "\nINGREDIENTEN\nGrondstofkode\tOmschrijving\tVerhouding\n" + regels +
           "TOTAAL\t" + totaal;
}

TEST_F(Recepten, OpensFromItsCommandWithItsStartValues)
{
    openViaOpdracht("Recepten2Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken recepten");
    EXPECT_EQ(edit("VanEdit")->text(), "1");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "999999999");
    EXPECT_TRUE(form->PrinterRadioButton->isChecked());
}

TEST_F(Recepten, EveryRecipeOnItsOwnPage)
{
    open();
    uitvoeren();
    const QString s = "SELECTIE  van  1  tot en met  999999999";
    const QString t = "Overzicht Recepten";
    // A raw material and an article that are gone print blank; a recipe
    // without lines prints its head and its total.
    EXPECT_EQ(laatste(),
              Pagina(t, s, Recept("1", "Kneden", "Wit brood", "MEEL\tTarwebloem\t100\nWATER\tWater\t60\nZOUT\t\t2\n", "162"), 1) +
                  "\f" + Pagina(t, s, Recept("2", "", "Krentenbol", "", "0"), 2) + "\f" +
                  Pagina(t, s, Recept("7", "Weg", "", "MEEL\tTarwebloem\t5\n", "5"), 3));
    EXPECT_TRUE(texts().isEmpty());
    // Equal bounds select exactly one recipe, so both ends are inclusive. Page numbers count
    // printed pages: recipe 2 was page 2 in the full list and is page 1 here.
    typ("VanEdit", "2");
    typ("TotEnMetEdit", "2");
    uitvoeren();
    EXPECT_EQ(laatste(), Pagina(t, "SELECTIE  van  2  tot en met  2", Recept("2", "", "Krentenbol", "", "0"), 1));
}

TEST_F(Recepten, LinesWithoutTheirRecipePrintNowhere)
{
    open();
    uitvoeren();
    // The reference print is taken before the stray lines exist, so any trace of them shows up as
    // a difference.
    const QString zonder = laatste();
    // Before, between and after the recipes.
    for (int kode : {0, 3, 6, 8, 12})
        VoegLijnenToe("recign", "ArtikelKode", kode, {{1, "WATER", 1.0}, {2, "MEEL", 2.0}});
    // With 0 as lower bound the stray lines of code 0 fall inside the selection too, yet only the
    // selection text may change. The replace works on a copy, as zonder is needed again below.
    typ("VanEdit", "0");
    uitvoeren();
    EXPECT_EQ(laatste(), QString(zonder).replace("van  1  tot", "van  0  tot"));
    typ("VanEdit", "1");
    uitvoeren();
    EXPECT_EQ(laatste(), zonder);
}

TEST_F(Recepten, TheLinesCursorFollowsItsRecipeBothWays)
{
    // The report design is driven directly here, without the dialog or a print, so that the
    // cursors can be moved by hand.
    TOntwerpOverzichtReceptenForm ontwerp;
    Herstel herstel;
    ontwerp.Bereik(herstel, 1, 999999999);
    report::Cursor &recepten = *ontwerp.QuickRep.dataSet();
    const report::SubDetail &sub = *ontwerp.IngredientenSubDetail;
    report::Cursor &regels = *sub.cursor();
    const auto kode = [&] { return regels.value(QStringLiteral("GrondstofKode")).toString(); };
    // Each recipe's lines in order, none for 2, also when walked twice.
    for (int keer = 0; keer < 2; ++keer) {
        QStringList gezien;
        for (recepten.first(); !recepten.eof(); recepten.next()) {
            // The lines are tied to the current recipe by link(), so it has to follow a move of
            // the recipe cursor before the lines are read.
            sub.link();
            QStringList r;
            for (regels.first(); !regels.eof(); regels.next())
                r << kode();
            gezien << recepten.value(QStringLiteral("ArtikelKode")).toString() + ":" + r.join(',');
        }
        EXPECT_EQ(gezien, (QStringList{"1:MEEL,WATER,ZOUT", "2:", "7:MEEL"}));
    }
    // Back from past the end onto the last line; on the first line it stays.
    recepten.first();
    sub.link();
    // Recipe 1 has three lines, so first() and three times next() end just past ZOUT.
    regels.first();
    regels.next();
    regels.next();
    regels.next();
    ASSERT_TRUE(regels.eof());
    regels.prior();
    EXPECT_EQ(kode(), "ZOUT");
    // From ZOUT these two steps pass WATER and reach MEEL, the first line.
    regels.prior();
    regels.prior();
    EXPECT_EQ(kode(), "MEEL");
    regels.prior();
    EXPECT_FALSE(regels.eof());
    EXPECT_EQ(kode(), "MEEL");
    // The last recipe's last line, past the end of the whole walk.
    recepten.next();
    // Two steps go from recipe 1 over 2 to 7. Linking once, on arrival, is enough because the
    // lines of 2 are not read.
    recepten.next();
    sub.link();
    regels.first();
    regels.next();
    ASSERT_TRUE(regels.eof());
    regels.prior();
    EXPECT_EQ(kode(), "MEEL");
}

TEST_F(Recepten, AnEmptyRangePrintsAnEmptyList)
{
    open();
    // A reversed numeric range is accepted, unlike in the group list. It still prints one page,
    // without column headings, so Pagina cannot build the expected text.
    typ("VanEdit", "5");
    typ("TotEnMetEdit", "3");
    uitvoeren();
    EXPECT_EQ(laatste(), Kop("Overzicht Recepten") + "\nSELECTIE  van  5  tot en met  3\nPagina 1");
}

TEST_F(Recepten, ABoundThatIsEmptyOrNoNumberIsRefused)
{
    open();
    // The cases cover an empty bound on either side, letters, digits followed by a letter, and a
    // decimal comma.
    const struct {
        const char *van, *tot;
    } gevallen[] = {{"", "9"}, {"1", ""}, {"a", "9"}, {"1", "9x"}, {"1,5", "9"}};
    for (const auto &g : gevallen) {
        typ("VanEdit", g.van);
        typ("TotEnMetEdit", g.tot);
        uitvoeren();
        EXPECT_TRUE(InformatieGemeld("Onjuiste selectie!")) << g.van << "/" << g.tot;
        // The focus goes to the lower bound even when only the upper one is wrong, as with "1" and
        // "9x".
        EXPECT_EQ(focus(), "VanEdit");
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Groepen, OpensFromItsCommandWithItsStartValues)
{
    openViaOpdracht("ReceptenProduktiegroep2Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken recepten per produktiegroep");
    EXPECT_EQ(edit("VanEdit")->text(), "    ");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "zzzzzzzzz");
    EXPECT_TRUE(form->PrinterRadioButton->isChecked());
    // The lower bound turns typed letters into capitals while the upper bound keeps them as typed.
    typ("VanEdit", "br");
    EXPECT_EQ(edit("VanEdit")->text(), "BR");
    typ("TotEnMetEdit", "az");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "az");
}

TEST_F(Groepen, EveryRecipeOnItsOwnPage)
{
    open();
    uitvoeren();
    // The eight spaces are the four of the start value between the two on either side of it.
    const QString s = "SELECTIE  van        tot en met  zzzzzzzzz";
    const QString t = "Overzicht Recepten per produktiegroep";
    EXPECT_EQ(laatste(), Pagina(t, s, Recept("AAA", "", "", "", "1"), 1) + "\f" +
                             Pagina(t, s, Recept("BANKET", "", "", "", "0"), 2) + "\f" +
                             Pagina(t, s, Recept("BROOD", "Mengen", "Broodafdeling", "MEEL\tTarwebloem\t100\nGIST\t\t1\n", "100"), 3));
    typ("VanEdit", "BROOD");
    typ("TotEnMetEdit", "BROOD");
    uitvoeren();
    EXPECT_EQ(laatste(), Pagina(t, "SELECTIE  van  BROOD  tot en met  BROOD",
                                Recept("BROOD", "Mengen", "Broodafdeling", "MEEL\tTarwebloem\t100\nGIST\t\t1\n", "100"), 1));
}

TEST_F(Groepen, LinesWithoutTheirRecipePrintNowhere)
{
    open();
    uitvoeren();
    const QString zonder = laatste();
    // Between the groups by character codes, small letters after capitals.
    for (const char *kode : {"AA", "AB", "BR", "BROODX", "Z", "brood"})
        VoegLijnenToe("recpign", "ProduktiegroepKode", kode, {{1, "WATER", 1.0}});
    uitvoeren();
    EXPECT_EQ(laatste(), zonder);
}

TEST_F(Groepen, AReversedRangeIsRefusedAndAnEmptyOnePrintsNothing)
{
    open();
    typ("VanEdit", "BR");
    // BR sorts after AZ, so this range is refused, with the focus on the upper bound this time.
    typ("TotEnMetEdit", "AZ");
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld("Onjuiste selectie!"));
    EXPECT_EQ(focus(), "TotEnMetEdit");
    // Capitals against small letters pass the check, as character codes.
    typ("VanEdit", "C");
    // C is code 67 and c is 99, so the range is in order. AAA, BANKET and BROOD all sort before C,
    // so nothing is selected, and this list then prints no page at all.
    typ("TotEnMetEdit", "c");
    uitvoeren();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
