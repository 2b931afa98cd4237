// "Afdrukken prijslijst per klant", driven as a user does: the checks of the
// customer bounds in order with the focus, the empty selection, and the
// list printed to text (the capture folder) with one page per customer, its
// VAT caption and the prices of the price rule.

#include "catalogue/prijslijst/prijslijstperklant.h"

#include "catalogusfixture.h"
#include "platform/db/tableops.h"
#include "windowsize.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// The print dialog is filled in and run against a small price administration, and the result is
// read back as text. SetUp stores the company's VAT settings, the customers and the prices from
// several sources, and points FACTURERING_RAPPORT_MAP at an empty folder where a printed list
// arrives as a .txt file. A test sets the bounds with zet(), clicks UitvoerenBitBtn and looks
// either at the messages or at laatsteLijst(), whose pages are separated by form feeds. Expected
// amounts follow from the rows in SetUp, so a change there shifts the expectations throughout.
const char *const VanLeeg = "U heeft niet opgegeven vanaf welk klantnummer\ru wilt afdrukken.";
const char *const TotLeeg = "U heeft niet opgegeven tot en met welk klantnummer\ru wilt afdrukken.";
const char *const VanOnjuist = "De waarde vanaf welk klantnummer\ru wilt afdrukken is onjuist.";
const char *const TotOnjuist = "De waarde tot en met welk klantnummer\ru wilt afdrukken is onjuist.";

// The two customers are opposites: 1 has no discounts, a price level and a list without VAT; 2 has
// discounts and follows the company. Together with three articles of different VAT codes they take
// the price through its different sources.
class Prijslijst : public CatalogusVensterFixture<TAfdrukkenPrijslijstPerDebiteurForm> {
protected:
    QString m_uitvoer;

    void SetUp() override
    {
        VensterFixture::SetUp();
        // Stored prices include VAT; high 21 %, low 6 %.
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        b.open();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // unknown VAT settings.
        ASSERT_TRUE(b.findKey({Bedrijf}));
        b.edit();
        b.fieldByName("BTWHoog").setAsFloat(21);
        b.fieldByName("BTWLaag").setAsFloat(6);
        b.fieldByName("PrijsExclusiefBTWKeuze").setAsString("N");
        b.post();
        b.close();

        db::Database &d = *HoofdDataModule->ZarnDatabase;
        // The action is dated relative to today, with today as its last day, so the end date must
        // count as included.
        const QDate vandaag = QDate::currentDate();
        // Groups "BR" and "br" belong together, which checks that case is ignored. The VAT codes
        // L, H and N give the low rate, the high rate and none.
        rij(d, "art", {{"Kode", 10}, {"Omschrijving", "Wit brood"}, {"Artikelgroepkode", "BR"}, {"Verkoopprijs", 2.00}, {"BTW", "L"}});
        rij(d, "art", {{"Kode", 11}, {"Omschrijving", "Bruin brood"}, {"Artikelgroepkode", "br"}, {"Verkoopprijs", 2.50}, {"BTW", "H"}});
        rij(d, "art", {{"Kode", 12}, {"Omschrijving", "Krentenbol"}, {"Artikelgroepkode", "KB"}, {"Verkoopprijs", 1.00}, {"BTW", "N"}});
        // Customer 1: no discounts, level 2, a list without VAT.
        rij(d, "debavl", {{"DebiteurNummer", 1}, {"DebiteurNaam", "Bakker Aalbers"}, {"KortingKeuze", "N"}, {"PrijsNiveau", 2}});
        // J asks for a list without VAT and goes before the company's own setting. Customer 2 has
        // no such row and gets the company's choice.
        rij(d, "Aanvdeb", {{"Debiteurnummer", 1}, {"PrijsLijstExclusiefBTW", "J"}});
        // Level 2 has a price for article 10 only, so for 11 the customer falls back on the sales
        // price.
        rij(d, "artprsnv", {{"ArtikelKode", 10}, {"PrijsNiveau", 2}, {"VerkoopPrijs", 1.90}});
        // Customer 2: discounts, an agreement and a group discount, the
        // company's list (with VAT).
        rij(d, "debavl", {{"DebiteurNummer", 2}, {"DebiteurNaam", "Bakker Bos"}, {"KortingKeuze", "J"}});
        // The discount works on the agreed price: 1.60 less 10 % is 1.44.
        rij(d, "debkrtar", {{"DebiteurNummer", 2}, {"ArtikelKode", 10}, {"Prijs", 1.60}, {"Korting", 10}});
        // For article 11 there is no agreement, so the group counts: 2.50 less 5 % is 2.375.
        rij(d, "debkrtag", {{"DebiteurNummer", 2}, {"ArtikelgroepKode", "br"}, {"Korting", 5}});
        // An action today, for everyone without another price.
        rij(d, "artprsac", {{"ArtikelKode", 12}, {"Prijs", 0.80}, {"Van", vandaag.addDays(-1)}, {"TotEnMet", vandaag}});
        // Not in the default range of customers.
        rij(d, "debavl", {{"DebiteurNummer", 0}, {"DebiteurNaam", "Kas"}});

        m_uitvoer = testenv::freshDir(QStringLiteral("prijslijst"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(m_uitvoer));
        open();
        // Messages from opening the window must not count in the tests that expect none or exactly
        // one.
        testenv::script().clear();
    }

    void TearDown() override
    {
        // The variable belongs to the whole process and would otherwise send the lists of later
        // tests to this folder.
        qunsetenv("FACTURERING_RAPPORT_MAP");
        VensterFixture::TearDown();
    }

    static void rij(db::Database &d, const char *tabel, std::initializer_list<std::pair<const char *, QVariant>> waarden)
    {
        db::Table t(&d, QString::fromLatin1(tabel));
        t.open();
        tablefixture::addRow(t, waarden);
    }

    void zet(const char *naam, const char *tekst) { control<QLineEdit>(naam)->setText(QString::fromLatin1(tekst)); }

    // Sorted by name, because laatsteLijst() takes the last entry as the newest list.
    QStringList afdrukken() const { return QDir(m_uitvoer).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name); }

    // The text of the last list printed, without its time and date.
    QString laatsteLijst() const
    {
        const QStringList lijsten = afdrukken();
        // Without a list the text is empty and splits into a single page, so a test that expects
        // more pages fails on the count.
        if (lijsten.isEmpty())
            return {};
        QFile f(QDir(m_uitvoer).filePath(lijsten.last()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString tekst = QString::fromUtf8(f.readAll());
        // The time and date of printing change from run to run; with a fixed mark in their place
        // lists can be compared as a whole.
        tekst.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\t\\d\\d-\\d\\d-\\d{4}")), QStringLiteral("<tijd>"));
        return tekst;
    }
};

TEST_F(Prijslijst, TheDialogAsItOpens)
{
    EXPECT_EQ(form->windowTitle(), "Afdrukken prijslijst per klant");
    // The default range starts at 1 and so leaves out customer 0. The group range runs from spaces
    // to ZZZZZZ and takes in the groups used here.
    const struct {
        const char *naam, *label, *tekst;
    } invoer[] = {{"DebiteurnummerVanEdit", "Klant vanaf", "1"},
                  {"DebiteurnummerTotEnMetEdit", "tot en met", "99999999"},
                  {"ArtikelgroepVanEdit", "Artikelgroep vanaf", "     "},
                  {"ArtikelgroepTotEnMetEdit", "tot en met", "ZZZZZZ"}};
    for (const auto &i : invoer) {
        auto *e = control<QLineEdit>(i.naam);
        EXPECT_EQ(e->text(), QString::fromLatin1(i.tekst)) << i.naam;
        const auto labels = form->findChildren<QLabel *>();
        // The label is found through its buddy, which also proves that it is tied to the right
        // edit.
        const auto l = std::find_if(labels.begin(), labels.end(), [e](QLabel *x) { return x->buddy() == e; });
        ASSERT_NE(l, labels.end()) << i.naam;
        EXPECT_EQ((*l)->text(), QString::fromLatin1(i.label)) << i.naam;
    }
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(Prijslijst, CustomerBoundsAreCheckedInOrderWithTheFocusOnTheField)
{
    // Both fields are tested for being empty before either is read as a number. A single space is
    // not empty but an incorrect number, and 99999999999 has only digits but is too large for a
    // 32-bit integer.
    const struct {
        const char *van, *tot, *melding, *focus;
    } gevallen[] = {
        {"", "", VanLeeg, "DebiteurnummerVanEdit"},
        {"1a", "", TotLeeg, "DebiteurnummerTotEnMetEdit"},   // before "vanaf" is read
        {"1a", "5", VanOnjuist, "DebiteurnummerVanEdit"},
        {" ", "5", VanOnjuist, "DebiteurnummerVanEdit"},
        {"1", "x", TotOnjuist, "DebiteurnummerTotEnMetEdit"},
        {"1", "99999999999", TotOnjuist, "DebiteurnummerTotEnMetEdit"},
    };
    for (const auto &g : gevallen) {
        testenv::script().clear();
        zet("DebiteurnummerVanEdit", g.van);
        zet("DebiteurnummerTotEnMetEdit", g.tot);
        form->activateWindow();
        click(form, "UitvoerenBitBtn");
        EXPECT_TRUE(FoutGemeld(QString::fromLatin1(g.melding))) << g.van << "/" << g.tot;
        // The focus widget of the form is asked for, not that of the application, so the answer
        // does not depend on the window being active.
        EXPECT_EQ(form->focusWidget() ? form->focusWidget()->objectName() : QString(), QString::fromLatin1(g.focus));
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Prijslijst, AnEmptySelectionIsReportedAndNothingPrinted)
{
    // Three ways to select nothing: numbers without customers, a lower bound above the upper one,
    // and groups C to JZ, which fall between BR and KB so that there are customers but no
    // articles.
    const struct {
        const char *van, *tot, *groepVan, *groepTot;
    } gevallen[] = {{"3", "9", "", "ZZZZZZ"}, {"2", "1", "", "ZZZZZZ"}, {"1", "2", "C", "JZ"}};
    for (const auto &g : gevallen) {
        testenv::script().clear();
        zet("DebiteurnummerVanEdit", g.van);
        zet("DebiteurnummerTotEnMetEdit", g.tot);
        zet("ArtikelgroepVanEdit", g.groepVan);
        zet("ArtikelgroepTotEnMetEdit", g.groepTot);
        click(form, "UitvoerenBitBtn");
        // Asserted, since the lines below use the last message through its pointer.
        ASSERT_EQ(texts(), QStringList{LegeSelectieMelding}) << g.van << "/" << g.tot << "/" << g.groepVan;
        EXPECT_EQ(testenv::script().last()->caption, "Afdrukken");
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Prijslijst, OnePagePerCustomerWithItsCaptionAndItsPrices)
{
    click(form, "UitvoerenBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    const QStringList paginas = laatsteLijst().split(QLatin1Char('\f'));
    // Customers 1 and 2, one page each; customer 0 falls outside the default range.
    ASSERT_EQ(paginas.size(), 2);
    const QString kop = QStringLiteral("Bakkerij De Korenschoof\t<tijd>\nPrijslijst per klant\n");
    // Customer 1 pays his level price for 10, the sales price for 11 and
    // today's action for 12; his list is without VAT: 1.90 / 1.06 and
    // 2.50 / 1.21; 12 has no VAT code.
    EXPECT_EQ(paginas[0], kop + "KLANT\tARTIKEL\tPRIJS EXCL.\n"
                                "1\tBakker Aalbers\n"
                                "10\tWit brood\t1,79\n"
                                "11\tBruin brood\t2,07\n"
                                "12\tKrentenbol\t0,80\n"
                                "Pagina  1");
    // Customer 2: the agreement less its 10 %, the group discount of 5 %
    // on group "br", the action; the company's list, with VAT.
    EXPECT_EQ(paginas[1], kop + "KLANT\tARTIKEL\tPRIJS INCL.\n"
                                "2\tBakker Bos\n"
                                "10\tWit brood\t1,44\n"
                                "11\tBruin brood\t2,38\n"
                                "12\tKrentenbol\t0,80\n"
                                "Pagina  2");
}

TEST_F(Prijslijst, TheGroupRangeIgnoresCaseAndTheCustomerRangeIncludesItsBounds)
{
    zet("DebiteurnummerVanEdit", " 2 ");
    zet("DebiteurnummerTotEnMetEdit", "2");
    // Lower case bounds with spaces around them must still find both "BR" and "br", while KB falls
    // outside.
    zet("ArtikelgroepVanEdit", "bq");
    zet("ArtikelgroepTotEnMetEdit", " br ");
    click(form, "UitvoerenBitBtn");
    const QString lijst = laatsteLijst();
    // No form feed means one page, so customer 2 alone, although he is both the lower and the
    // upper bound.
    EXPECT_FALSE(lijst.contains(QLatin1Char('\f')));
    EXPECT_TRUE(lijst.contains("2\tBakker Bos\n10\tWit brood\t1,44\n11\tBruin brood\t2,38\nPagina  1")) << lijst.toStdString();
    EXPECT_FALSE(lijst.contains("Krentenbol"));
}

TEST_F(Prijslijst, TwoRunsFromOneDialogGiveTheSameList)
{
    click(form, "UitvoerenBitBtn");
    const QString eerste = laatsteLijst();
    click(form, "UitvoerenBitBtn");
    // The second run must give a file of its own and not overwrite the first; otherwise the
    // comparison below would compare a list with itself.
    ASSERT_EQ(afdrukken().size(), 2);
    EXPECT_EQ(laatsteLijst(), eerste);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Prijslijst, ACompanyWithoutAanvdebFollowsItsOwnVatChoice)
{
    // Removed after the dialog has opened, so printing has to cope with the missing table.
    // Customer 1 loses his choice for a list without VAT and gets the company's: 1,90 and 2,50 as
    // stored, under PRIJS INCL.
    db::deleteTable(*HoofdDataModule->ZarnDatabase, QStringLiteral("Aanvdeb"));
    click(form, "UitvoerenBitBtn");
    const QStringList paginas = laatsteLijst().split(QLatin1Char('\f'));
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains("PRIJS INCL.\n1\tBakker Aalbers\n10\tWit brood\t1,90\n11\tBruin brood\t2,50\n"))
        << paginas[0].toStdString();
}

TEST_F(Prijslijst, VatIsAddedForAListWithVatOnPricesStoredWithout)
{
    db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    b.open();
    ASSERT_TRUE(b.findKey({Bedrijf}));
    b.edit();
    // Turns the company round: from here on the stored prices count as being without VAT.
    b.fieldByName("PrijsExclusiefBTWKeuze").setAsString("J");
    b.post();
    b.close();
    // Customer 2 now needs his own row, as following the company would give him a list without
    // VAT. His 2.375 x 1.21 is 2.87375 and prints as 2,87; rounding to 2.38 first would have given
    // 2,88, so the rounding comes last.
    rij(*HoofdDataModule->ZarnDatabase, "Aanvdeb", {{"Debiteurnummer", 2}, {"PrijsLijstExclusiefBTW", "N"}});
    click(form, "UitvoerenBitBtn");
    const QStringList paginas = laatsteLijst().split(QLatin1Char('\f'));
    ASSERT_EQ(paginas.size(), 2);
    // Customer 1 wants what is stored: nothing converted.
    EXPECT_TRUE(paginas[0].contains("PRIJS EXCL.\n1\tBakker Aalbers\n10\tWit brood\t1,90\n11\tBruin brood\t2,50\n"))
        << paginas[0].toStdString();
    // Customer 2: 1.44 x 1.06 and 2.375 x 1.21; no VAT code on 12.
    EXPECT_TRUE(paginas[1].contains("PRIJS INCL.\n2\tBakker Bos\n10\tWit brood\t1,53\n11\tBruin brood\t2,87\n"
                                    "12\tKrentenbol\t0,80\n"))
        << paginas[1].toStdString();
}

TEST_F(Prijslijst, EveryPageOfACustomerCarriesHisCaption)
{
    db::Database &d = *HoofdDataModule->ZarnDatabase;
    // Sixty articles are more than one page holds and no more than two, which gives two pages per
    // customer and four in all.
    for (int k = 100; k < 160; ++k)
        rij(d, "art", {{"Kode", k}, {"Omschrijving", QStringLiteral("Taart %1").arg(k)}, {"Artikelgroepkode", "TA"},
                       {"Verkoopprijs", 10.00}, {"BTW", "L"}});
    // Limits the list to the new group, so that the three articles of SetUp do not shift the lines
    // on the pages.
    zet("ArtikelgroepVanEdit", "TA");
    zet("ArtikelgroepTotEnMetEdit", "TA");
    click(form, "UitvoerenBitBtn");
    const QStringList paginas = laatsteLijst().split(QLatin1Char('\f'));
    ASSERT_EQ(paginas.size(), 4);
    // The caption changes with the customer, but the page numbers run on through the whole list.
    const char *verwacht[][2] = {{"PRIJS EXCL.", "Pagina  1"}, {"PRIJS EXCL.", "Pagina  2"},
                                 {"PRIJS INCL.", "Pagina  3"}, {"PRIJS INCL.", "Pagina  4"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(paginas[i].contains(QString::fromLatin1(verwacht[i][0]))) << i;
        EXPECT_TRUE(paginas[i].endsWith(QString::fromLatin1(verwacht[i][1]))) << i;
    }
    // The customer's line heads his first page only.
    EXPECT_TRUE(paginas[0].contains("1\tBakker Aalbers\n100\tTaart 100\t9,43\n"));
    EXPECT_FALSE(paginas[1].contains("Bakker Aalbers"));
    EXPECT_TRUE(paginas[2].contains("2\tBakker Bos\n100\tTaart 100\t10,00\n"));
    // The last article is on the last page, so nothing was lost at the page break.
    EXPECT_TRUE(paginas[3].contains("159\tTaart 159\t10,00\nPagina  4"));
}

TEST_F(Prijslijst, NaarSchermShowsThePreview)
{
    // Switches the capture folder off, so that the choice for the screen decides where the list
    // goes.
    qunsetenv("FACTURERING_RAPPORT_MAP");
    control<QRadioButton>("SchermRadioButton")->setChecked(true);
    click(form, "UitvoerenBitBtn");
    ASSERT_NE(testenv::script().last(), nullptr);
    EXPECT_EQ(testenv::script().last()->objectName, "StandardPreview");
    // The folder still exists under m_uitvoer, so this shows that the preview wrote no list to it.
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
