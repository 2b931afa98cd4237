// The lists of main groups and sub groups: the dialogs' start values, the
// check, the range of codes in code order, the sub group's main group (or
// nothing when it is missing), and every run taking back its range.

#include "lijstfixture.h"

#include "catalogue/lijsten/groepenlijsten.h"

namespace {

// Three main groups, enough for a range that drops the first one and still has a group on its
// upper bound.
class Hoofdgroepen : public LijstFixture<TAfdrukkenProduktieGroepenForm> {
protected:
    void SetUp() override
    {
        LijstFixture::SetUp();
        for (const auto &[kode, oms] : {std::pair{"BR", "Brood"}, {"GB", "Gebak"}, {"KO", "Koek"}})
            voegToe(*HoofdDataModule->ProduktieGroepenTabel, {{"Kode", kode}, {"Omschrijving", oms}});
    }
};

TEST_F(Hoofdgroepen, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("AlgemeenAfdrukkenProduktiegroepenClick");
    EXPECT_EQ(form->windowTitle(), "Afdrukken hoofdgroepen");
    EXPECT_EQ(edit("VanEdit")->text(), "      ");
    // Lower-case here, while the sub groups start with capitals; each dialog has its own start
    // value.
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "zzzzzzzz");
}

TEST_F(Hoofdgroepen, PrintsTheRangeInCodeOrder)
{
    open();
    uitvoeren();
    EXPECT_EQ(laatste(), Kop("Overzicht hoofdgroepen") + "\nSELECTIE  van  " + QString(6, u' ') + "  tot en met  zzzzzzzz\n"
                         "Kode\tOmschrijving\nBR\tBrood\nGB\tGebak\nKO\tKoek\nPagina 1");
    // KO equals the upper bound and is printed, whereas BR comes before C and is left out.
    typ("VanEdit", "C");
    typ("TotEnMetEdit", "KO");
    uitvoeren();
    EXPECT_EQ(laatste(), Kop("Overzicht hoofdgroepen") + "\nSELECTIE  van  C  tot en met  KO\n"
                         "Kode\tOmschrijving\nGB\tGebak\nKO\tKoek\nPagina 1");
}

TEST_F(Hoofdgroepen, AnEmptyBoundIsAWrongSelection)
{
    // Whichever of the two is empty, the focus goes to the lower bound. The dialog is opened anew
    // for each, so the other bound has its start value.
    for (const char *naam : {"VanEdit", "TotEnMetEdit"}) {
        open();
        typ(naam, "");
        uitvoeren();
        EXPECT_TRUE(InformatieGemeld("Onjuiste selectie!")) << naam;
        EXPECT_EQ(focus(), "VanEdit") << naam;
        EXPECT_TRUE(afdrukken().isEmpty());
        form->close();
        settle();
    }
}

TEST_F(Hoofdgroepen, TwoRunsGiveTheSameListAndTakeBackTheRange)
{
    open();
    // Narrows the list to GB and KO, so that a range left behind would be noticed below.
    typ("VanEdit", "GB");
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], a[1]);
    EXPECT_FALSE(HoofdDataModule->ProduktieGroepenTabel->active());
    // The run leaves the table closed. It is opened again to see that neither the range nor a
    // shortened count has stayed: all three groups are back.
    HoofdDataModule->ProduktieGroepenTabel->open();
    EXPECT_FALSE(HoofdDataModule->ProduktieGroepenTabel->hasRange());
    EXPECT_EQ(HoofdDataModule->ProduktieGroepenTabel->recordCount(), 3);
}

TEST_F(Hoofdgroepen, AFromAboveTheToPrintsNothing)
{
    open();
    typ("VanEdit", "X");
    typ("TotEnMetEdit", "A");
    uitvoeren();
    // Both bounds are filled, so the check lets them through. The range is empty, and the run ends
    // without a message and without a print.
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(afdrukken().isEmpty());
}

// The codes are added as WIT, OUD, BRU, so that code order differs from the order of adding. OUD
// points to main group XX, which is not in the table.
class Subgroepen : public LijstFixture<TAfdrukkenArtikelGroepenForm> {
protected:
    void SetUp() override
    {
        LijstFixture::SetUp();
        voegToe(*HoofdDataModule->ProduktieGroepenTabel, {{"Kode", "BR"}, {"Omschrijving", "Brood"}});
        voegToe(*HoofdDataModule->ArtikelGroepenTabel,
                {{"Kode", "WIT"}, {"ProduktieGroepKode", "BR"}, {"Omschrijving", "Witbrood"}});
        voegToe(*HoofdDataModule->ArtikelGroepenTabel,
                {{"Kode", "OUD"}, {"ProduktieGroepKode", "XX"}, {"Omschrijving", "Vervallen"}});
        voegToe(*HoofdDataModule->ArtikelGroepenTabel,
                {{"Kode", "BRU"}, {"ProduktieGroepKode", "BR"}, {"Omschrijving", "Bruinbrood"}});
    }
};

TEST_F(Subgroepen, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("AlgemeenAfdrukkenArtikelgroepenClick");
    EXPECT_EQ(form->windowTitle(), "Afdrukken subgroepen");
    EXPECT_EQ(edit("VanEdit")->text(), "      ");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "ZZZZZZ");
}

TEST_F(Subgroepen, ShowsTheMainGroupOrNothingWhenItIsMissing)
{
    open();
    uitvoeren();
    // The line of OUD ends in a tab with nothing after it: a sub group whose main group cannot be
    // found is still printed, with an empty last column.
    EXPECT_EQ(laatste(), Kop("Overzicht subgroepen") + "\nSELECTIE  van  " + QString(6, u' ') + "  tot en met  ZZZZZZ\n"
                         "Kode\tOmschrijving\tHoofdgroep\nBRU\tBruinbrood\tBrood\nOUD\tVervallen\t\n"
                         "WIT\tWitbrood\tBrood\nPagina 1");
    // The list reads two tables, and both must be closed again after the run.
    EXPECT_FALSE(HoofdDataModule->ArtikelGroepenTabel->active());
    EXPECT_FALSE(HoofdDataModule->ProduktieGroepenTabel->active());
}

TEST_F(Subgroepen, AnEmptyBoundIsAWrongSelection)
{
    open();
    typ("TotEnMetEdit", "");
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld("Onjuiste selectie!"));
    EXPECT_EQ(focus(), "VanEdit");
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
