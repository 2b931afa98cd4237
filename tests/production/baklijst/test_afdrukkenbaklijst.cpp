// "Productieoverzicht" driven as a user drives it: its names and defaults
// (the company's and VizAved.ini's), the six checks in order, the list as
// printed with compression and new pages, the dough report only after an
// exact "J" and only when every line's dough was computed, and one
// workstation at a time.

#include "produktielijstfixture.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "core/start/fouttekst.h"
#include "onderhoudkit.h"
#include "platform/controls/choicebox.h"
#include "platform/db/db.h"
#include "platform/settings/settings.h"
#include "production/baklijst/afdrukkenbaklijst.h"
#include "production/productiontables.h"
#include "core/tabellen/tabelcatalogus.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

namespace {

// Runs the dialog on two orders on successive days, with a program folder of its own so that each
// test decides what VizAved.ini holds.
class Productieoverzicht : public BaklijstDialoogFixture<TAfdrukkenBaklijstForm> {
protected:
    void SetUp() override
    {
        // The base comes first: the orders below need the database it sets up.
        BaklijstDialoogFixture::SetUp();
        programma = testenv::freshDir(QStringLiteral("programma"));
        ZetInstallatieMap(programma);
        // Order 1 is for tomorrow, the one day the dialog proposes. Order 2 is a day later and
        // counts once a test moves the upper date.
        Order(1, Morgen(), 1);
        Regel(1, 1, 1, 2);
        Regel(1, 2, 3, 4);
        Regel(1, 3, 20, 1);
        Order(2, Morgen().addDays(1), 2);
        Regel(2, 1, 1, 5);
    }
    void TearDown() override
    {
        BaklijstDialoogFixture::TearDown();
        // The installation folder is shared by the whole process and would otherwise still point
        // here in the next test.
        ZetInstallatieMap(QString());
    }

    static void bedrijf(const char *veld, const QVariant &waarde)
    {
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        // The table belongs to the shared data module, so it is left open or closed as it was
        // found.
        const bool open = b.active();
        if (!open)
            b.open();
        ASSERT_TRUE(b.findKey({Bedrijf}));
        b.edit();
        b.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        b.post();
        if (!open)
            b.close();
    }
    // Gives the named groups a recipe of flour alone. With the articles at the same 87 percent dry
    // matter as the flour, a piece comes to 100 gram in the reports below.
    void recepten(const QStringList &groepen)
    {
        Voeg("gsn", {{"Kode", "MEEL"}, {"Omschrijving", "Tarwebloem"}, {"PercentageDrogeStof", 87.0}});
        for (const QString &pg : groepen) {
            Voeg("recp", {{"ProduktiegroepKode", pg}});
            Voeg("recpign",
                 {{"ProduktiegroepKode", pg}, {"VolgNr", 1}, {"GrondstofKode", "MEEL"}, {"Verhouding", 100.0}});
        }
        HoofdDataModule->ZarnDatabase->execSql(QStringLiteral("UPDATE art SET Drogestof = 87"));
    }
    static int Rijen(const char *tabel)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        return t.recordCount();
    }

    QString programma;
};

TEST_F(Productieoverzicht, OpensFromItsCommandWithItsDefaultsAndFits)
{
    // Goes through the command of the main window, where the other tests use open().
    openViaOpdracht("Baklijst1Click");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Productieoverzicht"));
    GedeeldeStandaarden();
    EXPECT_TRUE(control<QRadioButton>("SchermRadioButton")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("PrinterRadioButton")->isChecked());
}

TEST_F(Productieoverzicht, TheBoxesStartFromTheCompanyAndVizAved)
{
    // The company's values and the ini file must be in place before open(), since the dialog takes
    // its defaults when it is made. The J and the N differ so that two swapped boxes would be
    // noticed.
    bedrijf("BaklijstCompressie", "J");
    bedrijf("BaklijstNewPageProdgrp", "N");
    settings::IniFile ini(QDir(programma).filePath(QStringLiteral("VizAved.ini")));
    ini.writeString(QStringLiteral("BAKLIJST"), QStringLiteral("DrogeStof"), QStringLiteral("J"));
    // Writes the value to disk, where the dialog looks for it.
    ini.updateFile();
    open();
    EXPECT_EQ(keuze("GrondstofBerekenenComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(keuze("CompressieComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(keuze("NewPageComboBox")->currentText(), QStringLiteral("N"));
}

TEST_F(Productieoverzicht, TheSixChecksInTheirOrder)
{
    using namespace baklijst;
    // Several cases are wrong in two fields at once, and the message expected is that of the
    // earlier check. An empty group beside the date "x", for instance, must give the message about
    // the group, which puts that check before the date.
    Controles({
        {"dates the wrong way round", {{"AfleverdatumVanEdit", "18-12-2026"}, {"AfleverdatumTotEnMetEdit", "17-12-2026"}},
         DatumVolgordeMelding, true, "AfleverdatumVanEdit"},
        {"no lower group", {{"ProduktiegroepVanEdit", ""}, {"AfleverdatumVanEdit", "x"}}, GeenGroepVanMelding, false,
         "ProduktiegroepVanEdit"},
        {"no upper group", {{"ProduktiegroepTotEnMetEdit", ""}, {"AfleverdatumVanEdit", "x"}}, GeenGroepTotMelding,
         false, "ProduktiegroepTotEnMetEdit"},
        {"no date from", {{"AfleverdatumVanEdit", "32-12-2026"}, {"ProduktieNummerEdit", "a"}}, DatumVanMelding, false,
         "AfleverdatumVanEdit"},
        {"no date to", {{"AfleverdatumTotEnMetEdit", "17-13-2026"}, {"ProduktieNummerEdit", "a"}}, DatumTotMelding,
         false, "AfleverdatumTotEnMetEdit"},
        {"no batch", {{"ProduktieNummerEdit", "1a"}}, BatchMelding, false, "ProduktieNummerEdit"},
        {"empty batch", {{"ProduktieNummerEdit", ""}}, BatchMelding, false, "ProduktieNummerEdit"},
    });
    // Blanks are a group: the default lower bound passes.
    open();
    // A single blank is accepted where an empty field is refused, so the field must not be trimmed
    // before the check.
    typ("ProduktiegroepVanEdit", QStringLiteral(" "));
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    EXPECT_EQ(afdrukken().size(), 1);
}

// The date fields are masked: digits typed without dashes are a date, and
// "&Uitvoeren" by its key takes it.
TEST_F(Productieoverzicht, DigitsTypedInTheDateFieldsAreTheDatesUitvoerenTakes)
{
    open();
    const QString van = Morgen().toString(QStringLiteral("ddMMyyyy"));
    const QString tot = Morgen().addDays(1).toString(QStringLiteral("ddMMyyyy"));
    typ("AfleverdatumVanEdit", van);
    EXPECT_EQ(edit("AfleverdatumVanEdit")->displayText(), DatumTekst(Morgen()));
    // Tab leaves the field as a user would, and the next date is typed into the field that then
    // has the focus.
    QTest::keyClick(edit("AfleverdatumVanEdit"), Qt::Key_Tab);
    EXPECT_EQ(focus(), QStringLiteral("AfleverdatumTotEnMetEdit"));
    QTest::keyClicks(edit("AfleverdatumTotEnMetEdit"), tot);
    EXPECT_EQ(edit("AfleverdatumTotEnMetEdit")->displayText(), DatumTekst(Morgen().addDays(1)));
    // Clears earlier messages, so that what the script holds afterwards comes from carrying out
    // the print.
    testenv::script().clear();
    // The key is pressed with the focus still in the date field, so the date just typed has to
    // count without the field being left first.
    QTest::keyClick(edit("AfleverdatumTotEnMetEdit"), Qt::Key_U, Qt::AltModifier);
    settle();
    // Waits for a print or a message, whichever comes first; a refusal then fails at once with its
    // text.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !afdrukken().isEmpty() || !testenv::script().texts().isEmpty(); }));
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].contains(QStringLiteral("Prod.lijst vanaf: ") + DatumTekst(Morgen()) +
                              QStringLiteral(" tot en met ") + DatumTekst(Morgen().addDays(1))));
}

TEST_F(Productieoverzicht, PrintsTheListOfTheSpanWithItsTitleCompressedOnOnePage)
{
    open();
    // Moves the upper date so that order 2 joins in: Wit brood becomes 2 + 5 = 7, and with 4
    // Krentenbol the subtotal of BROOD is 11.
    typ("AfleverdatumTotEnMetEdit", DatumTekst(Morgen().addDays(1)));
    // These two boxes take a small letter, unlike the one for the dough, which needs a capital J.
    kies("CompressieComboBox", QStringLiteral("j"));
    // Without new pages both groups stand on one page, so the expected text has a single page
    // number and no form feed.
    kies("NewPageComboBox", QStringLiteral("n"));
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0], Kop(QStringLiteral("Prod.lijst vanaf: ") + DatumTekst(Morgen()) + QStringLiteral(" tot en met ") +
                        DatumTekst(Morgen().addDays(1))) +
                        "\nAantal\tOmschrijving\tArt.nr.\tOpmerking\n"
                        "Produktiegroep:\tBANKET\tBanketafdeling\n"
                        "1\tAppeltaart\t20\t\n"
                        "Subtotaal produktiegroep: 1\n"
                        "Produktiegroep:\tBROOD\tBroodafdeling\n"
                        "7\tWit brood\t1\t\n"
                        "4\tKrentenbol\t3\t\n"
                        "Subtotaal produktiegroep: 11\n"
                        "Pagina 1");
}

TEST_F(Productieoverzicht, AnExactJPrintsTheDoughAfterTheList)
{
    recepten({QStringLiteral("BROOD"), QStringLiteral("BANKET")});
    open();
    kies("GrondstofBerekenenComboBox", QStringLiteral("J"));
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    const QStringList a = afdrukken();
    // Two separate prints, the list first and the dough second.
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a[0].contains(QStringLiteral("Produktiegroep:\tBROOD\tBroodafdeling\n")));
    // A form feed parts the pages, and the dough report has one page per production group.
    const QStringList deeg = a[1].split(u'\f');
    ASSERT_EQ(deeg.size(), 2);
    const QString titel = QStringLiteral("Prod.lijst vanaf: ") + DatumTekst(Morgen()) + QStringLiteral(" tot en met ") +
                          DatumTekst(Morgen());
    EXPECT_EQ(deeg[0], Kop(titel) + "\nGrondstofkd.\tOmschrijving\tGram\nProduktiegroep:\tBANKET\nMEEL\tTarwebloem\t100\nPagina 1");
    // Article 1 and article 3 are both BROOD: 2 + 4 = 6 pieces at 100 gram make 600.
    EXPECT_EQ(deeg[1], Kop(titel) + "\nGrondstofkd.\tOmschrijving\tGram\nProduktiegroep:\tBROOD\nMEEL\tTarwebloem\t600\nPagina 2");
    // Printed and shown again: the same, built anew.
    uitvoeren();
    EXPECT_EQ(afdrukken().size(), 4);
    // The second dough report equals the first; rows left over from the first run would have
    // doubled the grams to 1200.
    EXPECT_EQ(afdrukken()[3], a[1]);
}

TEST_F(Productieoverzicht, ALineWithoutRecipeIsToldAndOnlyTheListPrints)
{
    // BANKET gets no recipe, so article 20 fails. The dough of BROOD can be computed, yet that
    // report is held back as a whole.
    recepten({QStringLiteral("BROOD")});
    open();
    kies("GrondstofBerekenenComboBox", QStringLiteral("J"));
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld(drogestof::GeenRecept(20)));
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].contains(QStringLiteral("1\tAppeltaart\t20\t\n")));
}

TEST_F(Productieoverzicht, OnlyAnUpperCaseJComputes)
{
    // Both groups have a recipe, so a missing dough report can be put down to the answer in the
    // box and not to a failed line.
    recepten({QStringLiteral("BROOD"), QStringLiteral("BANKET")});
    // "Ja" begins with a capital J and still does not count: the whole text is compared.
    for (const char *tekst : {"j", "N", "", "Ja"}) {
        SCOPED_TRACE(tekst);
        open();
        kies("GrondstofBerekenenComboBox", QString::fromLatin1(tekst));
        uitvoeren();
        EXPECT_TRUE(testenv::script().texts().isEmpty());
        // The dialog is closed before the next round opens a new one, because it holds the list
        // for itself while open.
        form->close();
        settle();
    }
    // Four rounds with one print each, the list; a dough report in any round would make it more.
    EXPECT_EQ(afdrukken().size(), 4);
    EXPECT_EQ(Rijen("Bklgrdst"), 0);
}

TEST_F(Productieoverzicht, ClosingTheDialogEmptiesTheList)
{
    open();
    uitvoeren();
    // The rows are still there after printing and go when the dialog closes.
    EXPECT_GT(Rijen("baklst"), 0);
    QTest::mouseClick(control<QPushButton>("AfsluitenBitBtn"), Qt::LeftButton);
    settle();
    // The pointer becomes null when the dialog is deleted, so closing must do more than hide it.
    EXPECT_FALSE(form);
    EXPECT_EQ(Rijen("baklst"), 0);
}

TEST_F(Productieoverzicht, OneWorkstationAtATime)
{
    // A second session under the name Jan, working on the same company folder.
    onderhoudkit::OtherPc jan(HoofdDataModule->ZarnSession, QStringLiteral("Jan"), BedrijfsMap());
    ASSERT_TRUE(jan.ready());
    ASSERT_EQ(jan.peer().ask(QStringLiteral("openx baklst")), QStringLiteral("ok"));
    testenv::script().clear();
    // The message names the list beside the user who holds it.
    core::TableCatalog tabellen;
    production::registerProductionTables(tabellen);
    // The catalogue supplies the words "de productielijst" in the message. It is a local object,
    // so the global pointer is reset below before it goes out of scope.
    core::setProgramTables(&tabellen);
    // The constructor itself takes the list and throws when it cannot, so no half-made dialog ends
    // up in form.
    EXPECT_THROW(form = new TAfdrukkenBaklijstForm, db::DbError);
    core::setProgramTables(nullptr);
    const QStringList teksten = testenv::script().texts();
    ASSERT_EQ(teksten.size(), 1);
    EXPECT_EQ(teksten[0], QStringLiteral("De tabel baklst (de productielijst) is in gebruik bij een andere gebruiker: Jan."));
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    // Jan has to let go first, otherwise the open() below would meet the same refusal.
    ASSERT_EQ(jan.peer().ask(QStringLiteral("close baklst")), QStringLiteral("ok"));
    open();
    // While it is open, the other cannot have it.
    EXPECT_NE(jan.peer().ask(QStringLiteral("openx baklst")), QStringLiteral("ok"));
}

} // namespace
