// The standard-order list driven as a user would: the dialog as it opens,
// a bound that is no whole number refused on its field, one page per
// customer with the detail lines and the exception lines (both weeks, only
// the last, none), the article and customer ranges with their bounds
// included, and two runs printing the same.

#include "lijstfixture.h"

#include "orders/ordertables.h"
#include "orders/standaard/standaardbestellingenlijst.h"
#include "platform/db/db.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Drives the dialog that prints the standard orders and compares the printed text as a whole.
// Tests store orders with standaard(), set the bounds, and run the list; pagina() and regel()
// build the expected text, with tabs between the texts of a line and a form feed between pages.
class StandaardLijst : public LijstFixture<TAfdrukkenStandaardBestellingenForm> {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    void SetUp() override
    {
        // The base class comes first, because the rows below are stored through HoofdDataModule.
        LijstFixture::SetUp();
        // Customer 5 is stored before customer 2, so the order of the pages cannot come from the
        // order of storing. Customer 9 has no standard orders at all.
        klant(5, "Jansen", "Dorpsstraat", "12a", "3512 AB", "Utrecht");
        klant(2, "De Wit", "Kerkweg", "1", "1011 CD", "Amsterdam");
        klant(9, "Zonder standaard", "Laan", "3", "9999 ZZ", "Zwolle");
        for (const auto &[kode, oms] : {std::pair{10, "Witbrood"}, {100, "Krentenbol"}, {150, "Appeltaart"},
                                        {200, "Roggebrood"}, {201, "Tompouce"}})
            voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", kode}, {"Omschrijving", oms}});
    }

    static void klant(int nr, const char *naam, const char *straat, const char *huisnr, const char *postcode,
                      const char *plaats)
    {
        voegToe(*HoofdDataModule->DebiteurenTabel, {{"DebiteurNummer", nr},
                                                    {"DebiteurNaam", naam},
                                                    {"DebiteurStraatnaam", straat},
                                                    {"DebiteurHuisnummer", huisnr},
                                                    {"DebiteurPostcode", postcode},
                                                    {"DebiteurWoonplaats", plaats}});
    }
    // A standard order: the seven standard quantities and further fields.
    static void standaard(int klant, int artikel, const QVariantList &aantallen,
                          std::initializer_list<std::pair<const char *, QVariant>> meer = {})
    {
        static const char *dagen[] = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};
        db::Table &t = *HoofdDataModule->StandaardBestellingenTabel;
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("DebiteurNummer")).setValue(klant);
        t.fieldByName(QStringLiteral("ArtikelKode")).setValue(artikel);
        for (int d = 0; d < aantallen.size(); ++d)
            t.fieldByName(QStringLiteral("StandaardAantal") + QString::fromLatin1(dagen[d])).setValue(aantallen[d]);
        for (const auto &[veld, waarde] : meer)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        t.close();
    }

    // Builds one complete page: heading, customer block, column titles, the lines, and the page
    // number at the foot.
    static QString pagina(const QString &klantKop, const QString &regels, int nummer)
    {
        return Kop(QStringLiteral("Standaard bestellingen")) + u'\n' + klantKop +
               QStringLiteral("\nArtikel\tMa\tDi\tWo\tDo\tVr\tZa\tZo\n") + regels + QStringLiteral("\nPagina  %1").arg(nummer);
    }
    // A printed line: its first texts, then the seven days (missing ones
    // print nothing).
    static QString regel(const QStringList &voor, QStringList dagen)
    {
        while (dagen.size() < 7)
            dagen << QString();
        return (voor + dagen).join(u'\t');
    }
    // Street and house number are joined by a space, postcode and town by a tab. Those separators
    // are printed even when the texts are empty.
    static inline const QString Jansen = QStringLiteral("Klant\tJansen\nDorpsstraat 12a\n3512 AB\tUtrecht");
    static inline const QString DeWit = QStringLiteral("Klant\tDe Wit\nKerkweg 1\n1011 CD\tAmsterdam");
};

TEST_F(StandaardLijst, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("StandaardbestellingenClick");
    EXPECT_EQ(form->windowTitle(), "Afdrukken standaardbestellingen");
    const struct {
        const char *edit, *tekst;
    } start[] = {{"ArtikelNummerVanEdit", "0"},
                 {"ArtikelNummerTotEnMetEdit", "99999999"},
                 {"DebiteurnummerVanEdit", "0"},
                 {"DebiteurnummerTotEnMetEdit", "99999999"}};
    for (const auto &s : start)
        EXPECT_EQ(edit(s.edit)->text(), s.tekst) << s.edit;
    QStringList labels;
    // The order of the labels counts as well, since "tot en met" occurs twice and belongs to the
    // label before it.
    for (const QLabel *l : form->SelectiePanel->findChildren<QLabel *>())
        labels << l->text();
    EXPECT_EQ(labels, QStringList({"Artikelnummer van", "tot en met", "Debiteur van", "tot en met"}));
    EXPECT_EQ(form->SelectiePanel->title(), "Selectie:");
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
}

TEST_F(StandaardLijst, ABoundThatIsNoWholeNumberIsRefusedOnItsField)
{
    // With an order in the table there is something to print, so the empty output at the end of
    // the test comes from the refusals.
    standaard(5, 10, {1, 1, 1, 1, 1, 1, 1});
    const struct {
        // 99999999999 consists of digits alone but does not fit in a 32-bit integer, so it is
        // refused like the letters are.
        const char *edit, *tekst;
    } gevallen[] = {
        {"ArtikelNummerVanEdit", "a"},       {"ArtikelNummerTotEnMetEdit", "1,5"},
        {"DebiteurnummerVanEdit", ""},       {"DebiteurnummerTotEnMetEdit", "12x"},
        {"ArtikelNummerTotEnMetEdit", "99999999999"}, {"DebiteurnummerVanEdit", "5'"},
    };
    // Each case gets a freshly opened dialog, so that a bound left wrong by the previous case
    // cannot be the one reported.
    for (const auto &g : gevallen) {
        open();
        typ(g.edit, QString::fromLatin1(g.tekst));
        uitvoeren();
        EXPECT_TRUE(FoutGemeld(TAfdrukkenStandaardBestellingenForm::GeenGeheelGetalMelding)) << g.edit;
        EXPECT_EQ(focus(), QString::fromLatin1(g.edit));
        EXPECT_EQ(edit(g.edit)->text(), QString::fromLatin1(g.tekst)) << "what was typed stays";
        form->close();
        settle();
    }
    // Two bad bounds: the first field in the dialog's order is named.
    open();
    // The customer bound is spoiled first and the article bound second, so the focus below follows
    // the fields and not the order of typing.
    typ("DebiteurnummerTotEnMetEdit", "x");
    typ("ArtikelNummerTotEnMetEdit", "y");
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(TAfdrukkenStandaardBestellingenForm::GeenGeheelGetalMelding));
    EXPECT_EQ(focus(), "ArtikelNummerTotEnMetEdit");
    // Covers every run in this test, not just the last.
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(StandaardLijst, OnePagePerCustomerWithItsArticlesAndExceptions)
{
    // Exception 2 alone (10 to 12), only a last week (8), both weeks empty
    // with quantities (left out), and exceptions 1 and 5.
    standaard(5, 100, {2, 2, 2, 2, 2, 0, QVariant()},
              {{"KlantArtikelKode", "KB-1"},
               {"UZ2WeekVan", 10}, {"UZ2WeekTotEnMet", 12}, {"UZ2AantalMaandag", 4}, {"UZ2AantalZaterdag", 1.5}});
    // Exception 1 lacks its first week and gives "Week  t/m 8", with two spaces where the number
    // would be. Exception 3 has a quantity but no weeks, so no line is expected for it.
    standaard(5, 10, {1.5, QVariant(), 3}, {{"UZ1WeekTotEnMet", 8}, {"UZ1AantalDinsdag", 6}, {"UZ3AantalMaandag", 9}});
    // Exception 1 has weeks but no quantities and still gets a line, with seven empty days.
    standaard(2, 201, {1, 1, 1, 1, 1, 1, 1},
              {{"UZ1WeekVan", 1}, {"UZ1WeekTotEnMet", 2}, {"UZ5WeekVan", 50}, {"UZ5WeekTotEnMet", 52},
               {"UZ5AantalZondag", 7}});
    open();
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 2);
    // Customer 2 comes first although it was stored last.
    EXPECT_EQ(paginas[0], pagina(DeWit,
                                 QStringList{regel({"201", "Tompouce", ""}, {"1", "1", "1", "1", "1", "1", "1"}),
                                             regel({"Week 1 t/m 2"}, {}),
                                             regel({"Week 50 t/m 52"}, {"", "", "", "", "", "", "7"})}
                                     .join(u'\n'),
                                 1));
    // Article 10 precedes 100 although it was stored later, and the exception lines follow
    // directly under their own article.
    EXPECT_EQ(paginas[1], pagina(Jansen,
                                 QStringList{regel({"10", "Witbrood", ""}, {"1,5", "", "3"}),
                                             regel({"Week  t/m 8"}, {"", "6"}),
                                             regel({"100", "Krentenbol", "KB-1"}, {"2", "2", "2", "2", "2", "0"}),
                                             regel({"Week 10 t/m 12"}, {"4", "", "", "", "", "1,5"})}
                                     .join(u'\n'),
                                 2));
}

TEST_F(StandaardLijst, TheArticleAndCustomerRangesIncludeTheirBounds)
{
    // The quantity equals the article number, so each printed line shows which row it came from.
    // Articles 10 and 201 lie outside the range of 100 to 200; 100 and 200 are its bounds.
    for (int artikel : {10, 100, 150, 200, 201})
        standaard(5, artikel, {artikel});
    // This article is within the range, so the customer bound alone has to keep the row out.
    standaard(2, 150, {1});
    open();
    typ("ArtikelNummerVanEdit", "100");
    typ("ArtikelNummerTotEnMetEdit", "200");
    typ("DebiteurnummerVanEdit", "5");
    typ("DebiteurnummerTotEnMetEdit", "5");
    // Run twice without touching the dialog, for the comparison of both prints below.
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], pagina(Jansen,
                           QStringList{regel({"100", "Krentenbol", ""}, {"100"}), regel({"150", "Appeltaart", ""}, {"150"}),
                                       regel({"200", "Roggebrood", ""}, {"200"})}
                               .join(u'\n'),
                           1));
    EXPECT_EQ(a[1], a[0]) << "a second run prints the same";

    // A range that holds no standard order prints nothing, without a word.
    typ("DebiteurnummerVanEdit", "6");
    typ("DebiteurnummerTotEnMetEdit", "9");
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(afdrukken().size(), 2);
}

TEST_F(StandaardLijst, AnArticleOrCustomerThatIsGonePrintsEmpty)
{
    // Neither customer 7 nor article 999 is stored in SetUp.
    standaard(7, 999, {1});
    open();
    uitvoeren();
    // What remains of the customer block is its separators: the tab after "Klant", the space
    // between street and number, and the tab before the town. The order itself is still printed.
    EXPECT_EQ(laatste(), pagina("Klant\t\n \n\t", regel({"999", "", ""}, {"1"}), 1));
}

TEST_F(StandaardLijst, OnScreenTheListIsPreviewed)
{
    standaard(2, 10, {1});
    open();
    QTest::mouseClick(control<QRadioButton>("SchermRadioButton"), Qt::LeftButton);
    uitvoeren();
    // The preview is expected to hold the same text as the printed page.
    EXPECT_EQ(laatste(), pagina(DeWit, regel({"10", "Witbrood", ""}, {"1"}), 1));
    EXPECT_TRUE(form->isVisible()) << "the dialog stays open";
}

} // namespace
