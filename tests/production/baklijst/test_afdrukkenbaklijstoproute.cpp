// "Afdrukken baklijst per routekode" driven as a user drives it: its names
// and defaults, the six checks and then the route bounds, the keys its
// number fields take, the extra compression locking the other box, the
// list as printed at its three levels, and a run refused while another
// workstation holds the list's table.

#include "produktielijstfixture.h"

#include "onderhoudkit.h"
#include "platform/controls/choicebox.h"
#include "production/baklijst/afdrukkenbaklijstoproute.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

namespace {

// Route 1 gets two lines of 0,333 of article 1 and one line of article 20, route 2 gets 4 of
// article 3, and route 7 gets 100 of article 1. The small quantities show whether a sum was
// rounded: 0,333 twice is 0,666, where rounding each line to cents would give 0,66. The 100 would
// stand out at once if route 7 were printed.
class BaklijstOpRoute : public BaklijstDialoogFixture<TAfdrukkenBaklijstOpRouteForm> {
protected:
    void SetUp() override
    {
        BaklijstDialoogFixture::SetUp();
        Order(1, Morgen(), 1);
        Regel(1, 1, 1, 0.333);
        Regel(1, 2, 1, 0.333);
        Regel(1, 3, 20, 1);
        Order(2, Morgen(), 2);
        Regel(2, 1, 3, 4);
        Order(3, Morgen(), 7); // a route that does not exist
        Regel(3, 1, 1, 100);
    }

    // The heading expected on each page. Both dates come from Morgen(), the same call that dates
    // the orders, so the text follows that day instead of a written one.
    QString kop() const
    {
        return Kop(QStringLiteral("Baklijst op route vanaf: ") + DatumTekst(Morgen()) + QStringLiteral(" tot en met ") +
                   DatumTekst(Morgen())) +
               QStringLiteral("\nAantal\tOmschrijving\tArt.nr.\tOpmerking\n");
    }
};

TEST_F(BaklijstOpRoute, OpensFromItsCommandWithItsDefaultsAndFits)
{
    openViaOpdracht("VerkoopAfdrukkenBaklijstoprouteMIClick");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Afdrukken baklijst per routekode"));
    GedeeldeStandaarden();
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
}

TEST_F(BaklijstOpRoute, TheSixChecksComeFirstThenTheRouteBounds)
{
    using namespace baklijst;
    // A case gives the fields to change, the message expected and the field it belongs to. Cases
    // with two faults pin the order of the checks: with batch and lower route both empty
    // BatchMelding must come, and with both routes empty the lower one is asked for first. The
    // entries 32122026 and 17-13-2026 are no dates, having day 32 and month 13, whereas 18-12-2026
    // and 17-12-2026 are both good and fail only as a pair.
    Controles({
        {"dates the wrong way round",
         {{"AfleverdatumVanEdit", "18-12-2026"}, {"AfleverdatumTotEnMetEdit", "17-12-2026"}, {"RouteKodeVanAfEdit", ""}},
         DatumVolgordeMelding, true, "AfleverdatumVanEdit"},
        {"no lower group", {{"ProduktiegroepVanEdit", ""}, {"RouteKodeVanAfEdit", ""}}, GeenGroepVanMelding, false,
         "ProduktiegroepVanEdit"},
        {"no upper group", {{"ProduktiegroepTotEnMetEdit", ""}}, GeenGroepTotMelding, false,
         "ProduktiegroepTotEnMetEdit"},
        {"no date from", {{"AfleverdatumVanEdit", "32122026"}}, DatumVanMelding, false, "AfleverdatumVanEdit"},
        {"no date to", {{"AfleverdatumTotEnMetEdit", "17-13-2026"}}, DatumTotMelding, false, "AfleverdatumTotEnMetEdit"},
        {"no batch", {{"ProduktieNummerEdit", ""}, {"RouteKodeVanAfEdit", ""}}, BatchMelding, false,
         "ProduktieNummerEdit"},
        {"no lower route", {{"RouteKodeVanAfEdit", ""}, {"RouteKodeTotEnMetEdit", ""}},
         QStringLiteral("U heeft niet opgegeven vanaf welk routenummer\ru wilt afdrukken."), false, "RouteKodeVanAfEdit"},
        {"no upper route", {{"RouteKodeTotEnMetEdit", ""}},
         QStringLiteral("U heeft niet opgegeven tot en met welk routenummer\ru wilt afdrukken."), false,
         "RouteKodeTotEnMetEdit"},
    });
}

TEST_F(BaklijstOpRoute, TheBatchAndRouteFieldsTakeOnlyDigits)
{
    open();
    for (const char *naam : {"ProduktieNummerEdit", "RouteKodeVanAfEdit", "RouteKodeTotEnMetEdit"}) {
        // A letter, a space, a minus and a comma stand among the digits. Only 1, 2 and 3 may stay,
        // so neither a negative nor a broken number can be entered.
        typ(naam, QStringLiteral("1a2 -3,"));
        EXPECT_EQ(edit(naam)->text(), QStringLiteral("123")) << naam;
    }
    // Of ten digits typed the first eight stay: the surplus is dropped and the entry as a whole is
    // not refused.
    typ("RouteKodeVanAfEdit", QStringLiteral("1234567890"));
    EXPECT_EQ(edit("RouteKodeVanAfEdit")->text(), QStringLiteral("12345678"));
}

TEST_F(BaklijstOpRoute, ExtraCompressionSetsAndLocksTheCompressionBox)
{
    open();
    QComboBox *compressie = keuze("CompressieComboBox");
    // A small j must come out as a capital J, which then carries over to the compression box and
    // locks it.
    kies("ExtraGecomprimeerdComboBox", QStringLiteral("j"));
    EXPECT_EQ(keuze("ExtraGecomprimeerdComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(compressie->currentText(), QStringLiteral("J"));
    EXPECT_FALSE(compressie->isEnabled());
    // A double click turns J into N, which is the way back: the compression box can be changed
    // again but still holds the J.
    QTest::mouseDClick(keuze("ExtraGecomprimeerdComboBox")->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(keuze("ExtraGecomprimeerdComboBox")->currentText(), QStringLiteral("N"));
    EXPECT_TRUE(compressie->isEnabled());
    EXPECT_EQ(compressie->currentText(), QStringLiteral("J"));
}

TEST_F(BaklijstOpRoute, PrintsEachRouteOnItsPageWithSumsNotRoundedAndLeavesOutRoutesNotKnown)
{
    open();
    // Runs with the dialog's own defaults, which must therefore let both known routes through and
    // start a page for each.
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 1);
    // A form feed parts the pages. A third page would mean that route 7 got in.
    const QStringList p = a[0].split(u'\f');
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0], kop() +
                        "Routekode\t1\tNoord\n"
                        "Produktiegroep:\tBANKET\tBanketafdeling\n"
                        "Artikelgroep:\tBK\tBanket\n"
                        "1\tAppeltaart\t20\t\n"
                        "Subtotaal artikelgroep: 1\n"
                        "Subtotaal produktiegroep: 1\n"
                        "Produktiegroep:\tBROOD\tBroodafdeling\n"
                        "Artikelgroep:\tBR\tBrood\n"
                        "0,666\tWit brood\t1\t\n"
                        "Subtotaal artikelgroep: 0,666\n"
                        "Subtotaal produktiegroep: 0,666\n"
                        "Pagina 1");
    EXPECT_EQ(p[1], kop() +
                        "Routekode\t2\tZuid\n"
                        "Produktiegroep:\tBROOD\tBroodafdeling\n"
                        "Artikelgroep:\tKR\tKrentenbrood\n"
                        "4\tKrentenbol\t3\t\n"
                        "Subtotaal artikelgroep: 4\n"
                        "Subtotaal produktiegroep: 4\n"
                        "Pagina 2");
}

TEST_F(BaklijstOpRoute, TheThreeLevelsAsChosenInTheDialog)
{
    // The full level, N and N, is covered by the print with a page per route. In the first case
    // the article group lines go; in the second the production group lines and the subtotals go as
    // well, although the compression box was set to N.
    const struct {
        const char *compressie, *extra;
        QString tekst;
    } gevallen[] = {
        {"J", "N",
         "Routekode\t1\tNoord\n"
         "Produktiegroep:\tBANKET\tBanketafdeling\n"
         "1\tAppeltaart\t20\t\n"
         "Subtotaal produktiegroep: 1\n"
         "Produktiegroep:\tBROOD\tBroodafdeling\n"
         "0,666\tWit brood\t1\t\n"
         "Subtotaal produktiegroep: 0,666\n"
         "Routekode\t2\tZuid\n"
         "Produktiegroep:\tBROOD\tBroodafdeling\n"
         "4\tKrentenbol\t3\t\n"
         "Subtotaal produktiegroep: 4\n"
         "Pagina 1"},
        {"N", "J",
         "Routekode\t1\tNoord\n"
         "1\tAppeltaart\t20\t\n"
         "0,666\tWit brood\t1\t\n"
         "Routekode\t2\tZuid\n"
         "4\tKrentenbol\t3\t\n"
         "Pagina 1"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.compressie);
        open();
        // Compression has to be chosen before extra compression, because a J there locks this box.
        kies("CompressieComboBox", QString::fromLatin1(g.compressie));
        kies("ExtraGecomprimeerdComboBox", QString::fromLatin1(g.extra));
        kies("NewPageComboBox", QStringLiteral("N"));
        typ("RouteKodeTotEnMetEdit", QStringLiteral("2"));
        control<QRadioButton>("SchermRadioButton")->click();
        uitvoeren();
        // Prints add up over the loop, so the last one belongs to this case. Without a new page
        // per route it is a single page and needs no splitting.
        EXPECT_EQ(afdrukken().last(), kop() + g.tekst);
        form->close();
        settle();
    }
}

TEST_F(BaklijstOpRoute, ARunIsRefusedNamingTheHolderWhileAnotherHasTheTable)
{
    // The other workstation is there from the start, and the first run shows that this alone is no
    // hindrance. Only its hold on TempTab, from openx to close, makes a run fail.
    onderhoudkit::OtherPc jan(HoofdDataModule->ZarnSession, QStringLiteral("Jan"), BedrijfsMap());
    ASSERT_TRUE(jan.ready());
    open();
    uitvoeren();
    ASSERT_EQ(afdrukken().size(), 1);
    ASSERT_EQ(jan.peer().ask(QStringLiteral("openx TempTab")), QStringLiteral("ok"));
    uitvoeren();
    const QStringList teksten = testenv::script().texts();
    ASSERT_EQ(teksten.size(), 1);
    EXPECT_TRUE(teksten[0].contains(QStringLiteral("Jan"))) << teksten[0].toStdString();
    // Still one print: the refused run must not put anything on paper.
    EXPECT_EQ(afdrukken().size(), 1);
    ASSERT_EQ(jan.peer().ask(QStringLiteral("close TempTab")), QStringLiteral("ok"));
    // The same dialog runs again without being reopened, so a refusal has to leave it usable.
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(afdrukken().size(), 2);
}

} // namespace
