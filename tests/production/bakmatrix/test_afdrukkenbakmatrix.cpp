// "Afdrukken bakmatrix" driven as a user drives it: its names and defaults,
// the checks in order (the customer bounds whole numbers), the wide and the
// narrow page sets as printed, the column limit and one workstation at a
// time.

#include "../produktielijstfixture.h"

#include "onderhoudkit.h"
#include "platform/controls/choicebox.h"
#include "platform/db/db.h"
#include "production/bakmatrix/afdrukkenbakmatrix.h"
#include "windowsize.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

namespace {

// The base fixture opens the form, types into its fields by name, presses its print button and
// collects what was printed as text. The helpers here add the customers and orders the matrix
// needs, always for tomorrow, because that is the date the dialog opens with.
class AfdrukkenBakmatrix : public BaklijstDialoogFixture<TAfdrukkenBakmatrixForm> {
protected:
    static void Klant(int nummer, const char *op = "J")
    {
        Voeg("debavl", {{"DebiteurNummer", nummer},
                        {"Zoekveld1", QStringLiteral("Z%1").arg(nummer)},
                        {"Zoekveld2", QStringLiteral("Y%1").arg(nummer)},
                        {"OpBakmatrix", op}});
    }
    // Customers 1 to n, each ordering k white breads for tomorrow.
    static void Klanten(int n)
    {
        for (int k = 1; k <= n; ++k) {
            Klant(k);
            Voeg("ordhg", {{"OrderNummer", k}, {"DebiteurNummer", k}, {"AfleverDatum", Morgen()}, {"Status", 1},
                           {"ProduktieNummer", 1.0}});
            // The quantity equals the customer number, so a correct cell repeats the number above
            // its column and a shifted column shows at once. The total of n customers is n(n+1)/2.
            Voeg("ordrg", {{"OrderNummer", k}, {"RegelNummer", 1}, {"ArtikelKode", 1}, {"DebiteurNummer", k},
                           {"Type", "N"}, {"BRCKode", "B"}, {"Aantal", double(k)},
                           {"ArtikelOmschrijving", "Wit brood"}, {"ArtikelGroepKode", "BR"}});
        }
    }
    QString Titel() const
    {
        return QStringLiteral("Bakmatrix vanaf ") + DatumTekst(Morgen()) + QStringLiteral(" tot en met ") +
               DatumTekst(Morgen());
    }
    void geenMeldingen() const
    {
        // On failure the texts of the messages are printed, joined by a bar, so the log shows what
        // the dialog complained about.
        EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    }
};

TEST_F(AfdrukkenBakmatrix, OpensFromItsCommandWithItsDefaultsAndFits)
{
    openViaOpdracht("BakMatrixClick");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Afdrukken bakmatrix"));
    for (const char *naam : {"AfleverdatumVanEdit", "AfleverdatumTotEnMetEdit"})
        EXPECT_EQ(edit(naam)->text(), DatumTekst(Morgen())) << naam;
    for (const char *naam : {"AfleverVanDateTimePicker", "AfleverTotEnMetDateTimePicker"})
        EXPECT_EQ(control<QDateEdit>(naam)->date(), Morgen()) << naam;
    // Spaces and a run of z are the widest bounds the dialog offers for the production group, so
    // an untouched form does not narrow the selection. The customer bounds do the same with 0 and
    // nine nines, the longest number the upper field accepts.
    EXPECT_EQ(edit("ProduktiegroepVanEdit")->text(), QStringLiteral("     "));
    EXPECT_EQ(edit("ProduktiegroepTotEnMetEdit")->text(), QStringLiteral("zzzzzz"));
    EXPECT_EQ(edit("DebVanEdit")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("DebTotEnMetEdit")->text(), QStringLiteral("999999999"));
    EXPECT_EQ(edit("DebTotEnMetEdit")->maxLength(), 9);
    EXPECT_EQ(keuze("CompressieComboBox")->currentText(), QStringLiteral("N"));
    EXPECT_EQ(keuze("NewPageComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(keuze("RepeatComboBox")->currentText(), QStringLiteral("N"));
    EXPECT_EQ(keuze("ShowCustomerInfoComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(edit("ProduktieNummerEdit")->text(), QStringLiteral("1"));
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
}

TEST_F(AfdrukkenBakmatrix, TheCustomerBoundsTakeDigitsOnly)
{
    open();
    // The letter and the minus sign are dropped while typing and the digits around them stay, so a
    // negative bound cannot be entered.
    typ("DebVanEdit", QStringLiteral("1a2-3"));
    EXPECT_EQ(edit("DebVanEdit")->text(), QStringLiteral("123"));
}

// Most cases spoil a second field that is checked later, so the message proves which check comes
// first. The date order precedes the customers, and so do the groups; the customers precede the
// validity of the dates, and the dates precede the production number. An unreadable date such as
// "x" does not set off the order check, or the customer messages could not appear.
TEST_F(AfdrukkenBakmatrix, TheChecksInTheirOrder)
{
    using namespace baklijst;
    using namespace bakmatrix;
    Controles({
        {"dates the wrong way round",
         {{"AfleverdatumVanEdit", "18-12-2026"}, {"AfleverdatumTotEnMetEdit", "17-12-2026"}, {"DebVanEdit", ""}},
         DatumVolgordeMelding, true, "AfleverdatumVanEdit"},
        {"no lower group", {{"ProduktiegroepVanEdit", ""}, {"DebVanEdit", ""}}, GeenGroepVanMelding, false,
         "ProduktiegroepVanEdit"},
        {"no upper group", {{"ProduktiegroepTotEnMetEdit", ""}, {"DebVanEdit", ""}}, GeenGroepTotMelding, false,
         "ProduktiegroepTotEnMetEdit"},
        {"no lower customer", {{"DebVanEdit", ""}, {"AfleverdatumVanEdit", "x"}}, GeenKlantVanMelding, false,
         "DebVanEdit"},
        {"no upper customer", {{"DebTotEnMetEdit", ""}, {"AfleverdatumVanEdit", "x"}}, GeenKlantTotMelding, false,
         "DebTotEnMetEdit"},
        {"a lower customer too long", {{"DebVanEdit", "99999999999"}, {"AfleverdatumVanEdit", "x"}},
         KlantVanMelding, false, "DebVanEdit"},
        {"no date from", {{"AfleverdatumVanEdit", "32-12-2026"}, {"ProduktieNummerEdit", "a"}}, DatumVanMelding, false,
         "AfleverdatumVanEdit"},
        {"no date to", {{"AfleverdatumTotEnMetEdit", "17-13-2026"}, {"ProduktieNummerEdit", "a"}}, DatumTotMelding,
         false, "AfleverdatumTotEnMetEdit"},
        {"no production number", {{"ProduktieNummerEdit", "1,5"}}, BatchMelding, false, "ProduktieNummerEdit"},
        {"empty production number", {{"ProduktieNummerEdit", ""}}, BatchMelding, false, "ProduktieNummerEdit"},
    });
}

// The upper bound has its own test because its field stops at nine characters: typed digits beyond
// that would be cut off and leave a valid number. Lifting the limit lets eleven digits reach the
// check.
TEST_F(AfdrukkenBakmatrix, AnUpperBoundPastedTooLongIsRefused)
{
    open();
    QLineEdit *tot = edit("DebTotEnMetEdit");
    tot->setMaxLength(32767); // as a paste past the limit would leave it
    tot->setFocus();
    // Selecting the text first makes the typed digits replace the default instead of being added
    // to it.
    tot->selectAll();
    QTest::keyClicks(tot, QStringLiteral("99999999999"));
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(bakmatrix::KlantTotMelding));
    EXPECT_EQ(focus(), QStringLiteral("DebTotEnMetEdit"));
    EXPECT_TRUE(afdrukken().isEmpty());
}

// The wide first set holds 11 customers, so the twelfth goes to a continuation set. With the
// articles repeated, that set has 12 customer columns, of which 11 stay blank here, and it has no
// total column.
TEST_F(AfdrukkenBakmatrix, TheWideMatrixPrintsItsSetsWithTheArticlesRepeated)
{
    Klanten(12);
    open();
    kies("RepeatComboBox", QStringLiteral("j"));
    kies("NewPageComboBox", QStringLiteral("N"));
    uitvoeren();
    geenMeldingen();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a[0].startsWith(Kop(Titel()) + "\nArtikel\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\tTotaal\nZ1\t"))
        << a[0].toStdString();
    // The total in the first set covers all customers, also those on later sets: 1 + 2 + ... + 12
    // = 78, although the cells shown add up to 66.
    EXPECT_TRUE(a[0].contains(QStringLiteral("1\tWit brood\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t78\n")));
    EXPECT_TRUE(a[1].startsWith(Kop(QStringLiteral("Bakmatrix - vervolg 1")) + "\nArtikel\t12\t\t\t\t\t\t\t\t\t\t\t\nZ12\t"))
        << a[1].toStdString();
    EXPECT_TRUE(a[1].contains(QStringLiteral("1\tWit brood\t12\t\t\t\t\t\t\t\t\t\t\t\n")));
}

// Leaving out the customer info selects the narrow layout with 18 columns and without the Z and Y
// lines. The lower bound 2 drops customer 1, and 2 to 19 are exactly 18 customers, so everything
// fits in one set.
TEST_F(AfdrukkenBakmatrix, WithoutCustomerInfoTheNarrowMatrixPrintsNumbersOnly)
{
    Klanten(19);
    open();
    kies("ShowCustomerInfoComboBox", QStringLiteral("n"));
    kies("NewPageComboBox", QStringLiteral("N"));
    kies("CompressieComboBox", QStringLiteral("J"));
    typ("DebVanEdit", QStringLiteral("2"));
    uitvoeren();
    geenMeldingen();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 1);
    QStringList nummers;
    for (int k = 2; k <= 19; ++k)
        nummers << QString::number(k);
    // The total is 2 + 3 + ... + 19 = 189. Compression leaves out the article group bands and
    // their sums, so the article row is followed directly by the sum of the production group.
    EXPECT_EQ(a[0], Kop(Titel()) + "\nArtikel\t" + nummers.join(u'\t') + "\tTotaal\n" +
                        "Produktiegroep:\tBROOD\tBroodafdeling\n1\tWit brood\t" + nummers.join(u'\t') +
                        "\t189\nTotaal produktiegroep\t" + nummers.join(u'\t') + "\t189\nPagina 1");
}

// Order headers alone are enough to reach the limit, because the columns come from the orders and
// not from their lines. The refusal must reach the user as a message, with nothing printed.
TEST_F(AfdrukkenBakmatrix, MoreCustomersThanOneTableHoldsIsRefused)
{
    HoofdDataModule->ZarnDatabase->startTransaction();
    for (int k = 1; k <= bakmatrix::MaxKlanten() + 1; ++k)
        Voeg("ordhg", {{"OrderNummer", k}, {"DebiteurNummer", k}, {"AfleverDatum", Morgen()}, {"Status", 1},
                       {"ProduktieNummer", 1.0}});
    HoofdDataModule->ZarnDatabase->commit();
    open();
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(bakmatrix::TeveelKlantenMelding(bakmatrix::MaxKlanten())));
    EXPECT_TRUE(afdrukken().isEmpty());
    // The shared order headers keep their order and selection.
    EXPECT_FALSE(HoofdDataModule->ZarnDatabase->inTransaction());
}

// The first run shows that printing works while the other workstation is connected but does not
// hold the table. Once Jan has bakmtrx open, the run must end in an error that names him, without
// a second print; after he closes it, the same form must print again without being reopened.
TEST_F(AfdrukkenBakmatrix, OneWorkstationAtATime)
{
    Klanten(1);
    onderhoudkit::OtherPc jan(HoofdDataModule->ZarnSession, QStringLiteral("Jan"), BedrijfsMap());
    ASSERT_TRUE(jan.ready());
    open();
    uitvoeren();
    ASSERT_EQ(afdrukken().size(), 1);
    ASSERT_EQ(jan.peer().ask(QStringLiteral("openx bakmtrx")), QStringLiteral("ok"));
    uitvoeren();
    const QStringList teksten = testenv::script().texts();
    ASSERT_EQ(teksten.size(), 1);
    EXPECT_TRUE(teksten[0].contains(QStringLiteral("Jan"))) << teksten[0].toStdString();
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    // Still the one print of the first run.
    EXPECT_EQ(afdrukken().size(), 1);
    ASSERT_EQ(jan.peer().ask(QStringLiteral("close bakmtrx")), QStringLiteral("ok"));
    uitvoeren();
    geenMeldingen();
    EXPECT_EQ(afdrukken().size(), 2);
}

} // namespace
