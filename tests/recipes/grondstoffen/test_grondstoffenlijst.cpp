// The raw-material list: its start values, the range of codes in code order
// with the numbers masked, and every run taking back its range.

#include "lijstfixture.h"
#include "receptfixture.h"

#include "recipes/grondstoffen/grondstoffenlijst.h"

#include <QRadioButton>

namespace {

// Runs the raw-material list over three records and compares the whole printed text with what is
// expected. The fixture fills the table, a test opens the form and types a range if it wants one,
// and the last print or all prints are then read back. The form works on the same
// GrondstoffenTabel that the fixture fills, so a range left on it would show there.
class GrondstoffenLijst : public LijstFixture<TAfdrukkenGrondstoffenForm> {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        recipes::registerRecipeTables(catalogus);
    }
    void SetUp() override
    {
        LijstFixture::SetUp();
        auto gsn = [](const char *kode, const char *oms, QVariant droog, QVariant gram, QVariant prijs) {
            voegToe(*HoofdDataModule->GrondstoffenTabel,
                    {{"Kode", kode}, {"Omschrijving", oms}, {"PercentageDrogeStof", droog}, {"Gram", gram},
                     {"Prijs", prijs}});
        };
        // Added out of code order, so that BOTER, MEEL, SUI on paper shows sorting. The price
        // 1.125 prints as 1,13.
        gsn("SUI", "Suiker", 100.0, 1000.0, 1.125);
        gsn("BOTER", "Boter", 82.0, 250.0, 2.5);
        // A null price has to print as an empty column, not as 0,00.
        gsn("MEEL", "Tarwebloem", 86.5, 25000.0, QVariant());
    }
};

TEST_F(GrondstoffenLijst, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("Grondstoffen1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken grondstoffen");
    EXPECT_EQ(edit("VanEdit")->text(), " ");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "zzzzzzzzzzzzzzzz");
    EXPECT_TRUE(form->PrinterRadioButton->isChecked());
}

TEST_F(GrondstoffenLijst, PrintsTheRangeInCodeOrderWithTheNumbersMasked)
{
    open();
    uitvoeren();
    EXPECT_EQ(laatste(), Kop("Overzicht Grondstoffen") + "\nSELECTIE  van     tot en met  zzzzzzzzzzzzzzzz\n"
                         "Kode\tOmschrijving\tSiw/Derving\tGram per eenheid\tPrijs\n"
                         "BOTER\tBoter\t82,00\t250,00\t2,50\n"
                         "MEEL\tTarwebloem\t86,50\t25000,00\t\n"
                         "SUI\tSuiker\t100,00\t1000,00\t1,13\n"
                         "Pagina 1");
    // BOTER sorts before C and drops out; the upper bound itself is included, so MEEL stays and
    // SUI goes.
    typ("VanEdit", "C");
    typ("TotEnMetEdit", "MEEL");
    uitvoeren();
    EXPECT_EQ(laatste(), Kop("Overzicht Grondstoffen") + "\nSELECTIE  van  C  tot en met  MEEL\n"
                         "Kode\tOmschrijving\tSiw/Derving\tGram per eenheid\tPrijs\n"
                         "MEEL\tTarwebloem\t86,50\t25000,00\t\n"
                         "Pagina 1");
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(GrondstoffenLijst, TwoRunsGiveTheSameListAndTakeBackTheRange)
{
    open();
    typ("VanEdit", "M");
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], a[1]);
    db::Table &gsn = *HoofdDataModule->GrondstoffenTabel;
    EXPECT_FALSE(gsn.active());
    // The run leaves the table closed, so it is opened again before counting. A range from M would
    // leave two records, MEEL and SUI.
    gsn.open();
    EXPECT_FALSE(gsn.hasRange());
    EXPECT_EQ(gsn.recordCount(), 3);
}

} // namespace
