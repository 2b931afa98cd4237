// "Omzetgrafiek per artikelgroep": the period checked, the customers and
// groups as typed, and the chart's points (label, value, colour) read from
// the text of the preview.

#include "statistieken/statistiekvenster.h"
#include "opdrachtkit.h"
#include "statistiekfixture.h"
#include "windowsize.h"

#include "invoicing/statistieken/afdrukkenomzetgrafiek.h"
#include "platform/controls/dateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace statistiekfixture;

// Drives the chart window by typing and clicking, then reads the text captured from its preview. A
// test writes groups and turnover into the company's database, opens the window, fills in the
// period and starts the chart; punten() then strips the heading and leaves one line per point with
// label, value and colour. The fields keep their text between runs, so later steps in a test
// change just one of them. Refused input is judged by the message, the focus and the number of
// prints.
QString S(const char *t) { return QString::fromUtf8(t); }

class OmzetGrafiek : public StatistiekVensterFixture<TAfdrukkenOmzetGrafiekForm> {
protected:
    // A click on the box or circle of a check box or radio button.
    static void klikAan(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
    void periode(const char *van, const char *tm)
    {
        // The dates go in as bare digits, "01012005", and the field shows them with dashes.
        typ("PeriodeVanafMaskEdit", S(van));
        typ("PeriodeTotEnMetMaskEdit", S(tm));
    }
    void doorgaan() { klik("DoorgaanBitBtn"); }
    // The pages of the last chart, the date of the first line left out.
    QString laatste() const
    {
        // The heading carries the date of printing, which would make a fixed expectation fail
        // tomorrow. The class name is needed because this method hides the base one with two
        // arguments.
        return StatistiekVensterFixture::laatste(S("Datum : \\d{1,2}-\\d{1,2}-\\d{4}"), S("Datum : <datum>"));
    }
    // Only the chart's lines: label, value, colour.
    QStringList punten() const
    {
        QStringList r;
        const QStringList regels = laatste().split(u'\n');
        // The first three lines are the heading: company and date, title, period. A chart without
        // points therefore gives an empty list, and so does a missing print.
        for (int i = 3; i < regels.size(); ++i)
            r << regels[i];
        return r;
    }
};

TEST_F(OmzetGrafiek, OpensFromItsCommandWithItsDefaultsAndFits)
{
    // A fatal failure inside the helper leaves only the helper; this wrapper stops the test too,
    // before the form is used.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Grafiek1Click"));
    // The default period is the current year, so the expected year has to come from the clock as
    // well.
    const QString jaar = QString::number(QDate::currentDate().year());
    EXPECT_EQ(form->windowTitle(), S("Omzetgrafiek per artikelgroep"));
    EXPECT_EQ(control<QLineEdit>("PeriodeVanafMaskEdit")->text(), S("01-01-") + jaar);
    EXPECT_EQ(control<QLineEdit>("PeriodeTotEnMetMaskEdit")->text(), S("31-12-") + jaar);
    EXPECT_EQ(control<QLineEdit>("DebiteurnummerVanEdit")->text(), S("1"));
    EXPECT_EQ(control<QLineEdit>("DebiteurnummerTotEnMetEdit")->text(), S("99999999"));
    EXPECT_EQ(control<QLineEdit>("DebiteurnummerVanEdit")->maxLength(), 8);
    EXPECT_EQ(control<QLineEdit>("ArtgpnVanEdit")->maxLength(), 6);
    EXPECT_EQ(control<QComboBox>("UitvoerComboBox")->currentText(), S("Beeldscherm"));
    EXPECT_FALSE(control<QComboBox>("UitvoerComboBox")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("SoortGrafiek0RadioButton")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("OmzetRadioButton")->isChecked());
    for (const char *c : {"MarkCheckBox", "XAsOmsCheckBox", "LegendCheckBox"})
        EXPECT_TRUE(control<QCheckBox>(c)->isChecked()) << c;
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
}

TEST_F(OmzetGrafiek, APeriodThatIsNoDateIsRefusedWithTheFocusOnIt)
{
    open();
    for (const char *veld : {"PeriodeVanafMaskEdit", "PeriodeTotEnMetMaskEdit"}) {
        // Restores both dates on each round, so that one field at a time is wrong.
        periode("01012005", "31122005");
        // Leaves 30 February without a year, which can never become a date.
        typ(veld, S("3002"));
        doorgaan();
        EXPECT_EQ(testenv::script().texts(), QStringList{S("Omgeldige Waarde!")});
        EXPECT_EQ(focus(), S(veld));
    }
    // Neither refusal may have printed anything, and the button has to be usable again for a new
    // attempt.
    EXPECT_EQ(afdrukken(), 0);
    EXPECT_TRUE(control<QPushButton>("DoorgaanBitBtn")->isEnabled());
}

TEST_F(OmzetGrafiek, ItOpensOnThePeriodAndEnterInAFieldGoesOn)
{
    Groep(zarn(), S("BR"), S("Brood"));
    Omzet(zarn(), 1, S("BR"), QDate(2005, 1, 1), 1, 3);
    open();
    EXPECT_EQ(focus(), S("PeriodeVanafMaskEdit"));
    periode("01012005", "31122005");
    // This test presses Enter instead of using klik(), so it clears the recorded messages and
    // waits for the window to settle itself.
    testenv::script().clear();
    QTest::keyClick(control<QLineEdit>("PeriodeTotEnMetMaskEdit"), Qt::Key_Return);
    BedrijfFixture::settle();
    EXPECT_EQ(afdrukken(), 1);
    EXPECT_EQ(punten(), QStringList({S("Brood\t3\t#000080")}));
}

TEST_F(OmzetGrafiek, AmountsPerGroupRoundHalfToEvenSkipZeroTotalsAndNameUnknownGroups)
{
    Groep(zarn(), S("A1"), S("Twee en half"));
    Groep(zarn(), S("A2"), S("Drie en half"));
    Groep(zarn(), S("A3"), S("Nul"));
    Groep(zarn(), S("A4"), S("Min"));
    // The totals are 2.5, 3.5, 0, -7.25 and 1235.5. The zero is dropped before colours are handed
    // out, so Min becomes the third point and takes the third colour. The ZZ row lies on the last
    // day of the period and counts; the row of 01-01-2006 does not.
    Omzet(zarn(), 1, S("A1"), QDate(2005, 2, 1), 1, 2.5);
    Omzet(zarn(), 1, S("A2"), QDate(2005, 2, 1), 1, 3.5);
    Omzet(zarn(), 1, S("A3"), QDate(2005, 2, 1), 1, 10);
    Omzet(zarn(), 2, S("A3"), QDate(2005, 2, 1), 1, -10);
    Omzet(zarn(), 1, S("A4"), QDate(2005, 2, 1), 1, -7.25);
    Omzet(zarn(), 1, S("ZZ"), QDate(2005, 12, 31), 1, 1235.5);
    Omzet(zarn(), 1, S("A1"), QDate(2006, 1, 1), 1, 50);
    open();
    periode("01012005", "31122005");
    doorgaan();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(control<QPushButton>("DoorgaanBitBtn")->isEnabled());
    // Compares the heading from its first character, which also pins that it takes exactly the
    // three lines punten() skips.
    EXPECT_TRUE(laatste().startsWith(S("Bakkerij De Korenschoof\tDatum : <datum>\tBladnr. 1\nOmzetgrafiek per artikelgroep\n"
                                       "Periode :\t01-01-2005\tt/m\t31-12-2005\n")))
        << laatste().toStdString();
    EXPECT_EQ(punten(), QStringList({S("Twee en half\t2\t#000080"), S("Drie en half\t4\t#0000ff"), S("Min\t-7\t#00ffff"),
                                     S("ONBEKEND\t1236\t#ff0000")}));
}

TEST_F(OmzetGrafiek, QuantitiesOfTheChosenCustomersAndGroups)
{
    Groep(zarn(), S("BR"), S("Brood"));
    Groep(zarn(), S("GE"), S("Gebak"));
    Omzet(zarn(), 1, S("BR"), QDate(2005, 1, 1), 1, 100);
    Omzet(zarn(), 2, S("BR"), QDate(2005, 1, 1), 2, 100);
    Omzet(zarn(), 3, S("GE"), QDate(2005, 1, 1), 4, 100);
    open();
    periode("01012005", "31122005");
    klikAan(control<QRadioButton>("AantallenRadioButton"));
    // Makes sure the click landed on the button; otherwise the chart would plot amounts and fail
    // for an unclear reason.
    ASSERT_TRUE(control<QRadioButton>("AantallenRadioButton")->isChecked());
    // Customer 1 falls away, which leaves 2 of the 3 pieces of Brood; Gebak keeps its 4.
    typ("DebiteurnummerVanEdit", S("2"));
    typ("DebiteurnummerTotEnMetEdit", S("3"));
    doorgaan();
    EXPECT_EQ(punten(), QStringList({S("Brood\t2\t#000080"), S("Gebak\t4\t#0000ff")}));
    // The customer bounds are still in place. From "C" on Brood disappears, and Gebak moves up to
    // the first colour: colours follow the place of a point, not its group.
    typ("ArtgpnVanEdit", S("C"));
    doorgaan();
    EXPECT_EQ(punten(), QStringList({S("Gebak\t4\t#000080")}));
}

TEST_F(OmzetGrafiek, ACustomerTextThatIsNoNumberCountsAsTheWholeRangeEnd)
{
    Groep(zarn(), S("BR"), S("Brood"));
    // Amounts 1, 2 and 4 belong to customers 0, 99999999 and 5, so a total tells who was counted.
    Omzet(zarn(), 0, S("BR"), QDate(2005, 1, 1), 1, 1);
    Omzet(zarn(), 99999999, S("BR"), QDate(2005, 1, 1), 1, 2);
    Omzet(zarn(), 5, S("BR"), QDate(2005, 1, 1), 1, 4);
    open();
    periode("01012005", "31122005");
    // Only digits and "." go in; "1.5" is no whole number.
    typ("DebiteurnummerVanEdit", S("1.5x"));
    EXPECT_EQ(control<QLineEdit>("DebiteurnummerVanEdit")->text(), S("1.5"));
    typ("DebiteurnummerTotEnMetEdit", S(""));
    doorgaan();
    // 1 + 2 + 4 = 7 includes customer 0, so an unreadable lower bound starts at 0 and not at the 1
    // the window opens with. The empty upper bound reaches 99999999.
    EXPECT_EQ(punten(), QStringList({S("Brood\t7\t#000080")}));
    typ("DebiteurnummerVanEdit", S("5"));
    doorgaan();
    // From customer 5 on the amount of customer 0 drops out: 4 + 2 = 6.
    EXPECT_EQ(punten(), QStringList({S("Brood\t6\t#000080")}));
}

TEST_F(OmzetGrafiek, TheEighteenthPointTakesTheFirstColourAndAnEmptyPeriodHasNoPoints)
{
    for (int i = 1; i <= 18; ++i) {
        // Two digits with a leading zero make the text order equal to the number order; otherwise
        // G10 would come before G2. The amount equals the number, so a point can be traced back to
        // its group.
        const QString kode = S("G%1").arg(i, 2, 10, QChar(u'0'));
        Groep(zarn(), kode, S("Groep ") + kode);
        Omzet(zarn(), 1, kode, QDate(2005, 1, 1), 1, i);
    }
    open();
    periode("01012005", "31122005");
    doorgaan();
    const QStringList p = punten();
    // Has to stop the test, because the next lines read the points at index 16 and 17.
    ASSERT_EQ(p.size(), 18);
    EXPECT_EQ(p[16], S("Groep G17\t17\t#c0c0c0"));
    EXPECT_EQ(p[17], S("Groep G18\t18\t#000080"));

    periode("01012006", "31122006");
    doorgaan();
    EXPECT_TRUE(punten().isEmpty()) << laatste().toStdString();
    // An empty list could also mean that nothing was printed; the new period in the heading proves
    // that a second chart was made.
    EXPECT_TRUE(laatste().contains(S("Periode :\t01-01-2006\tt/m\t31-12-2006")));
}

TEST_F(OmzetGrafiek, EveryKindAndSwitchDrawsThePoints)
{
    Groep(zarn(), S("BR"), S("Brood"));
    Omzet(zarn(), 1, S("BR"), QDate(2005, 1, 1), 1, 10);
    // GE gets no group row in this test, so its point is labelled ONBEKEND. Its negative amount
    // has to survive every kind of chart.
    Omzet(zarn(), 1, S("GE"), QDate(2005, 1, 1), 1, -4);
    open();
    periode("01012005", "31122005");
    for (int soort = 0; soort < 7; ++soort) {
        auto *knop = control<QRadioButton>(QStringLiteral("SoortGrafiek%1RadioButton").arg(soort).toLatin1());
        klikAan(knop);
        ASSERT_TRUE(knop->isChecked());
        // Both boxes start checked and are flipped on each round, so the kinds are drawn in turn
        // without and with legend and marks. The points in the text must stay the same throughout.
        klikAan(control<QCheckBox>("LegendCheckBox"));
        klikAan(control<QCheckBox>("MarkCheckBox"));
        doorgaan();
        EXPECT_EQ(punten(), QStringList({S("Brood\t10\t#000080"), S("ONBEKEND\t-4\t#0000ff")})) << soort;
    }
    EXPECT_EQ(afdrukken(), 7);
    // Each capture has its PDF beside the text: the chart was drawn.
    EXPECT_EQ(QDir(map).entryList({S("*.pdf")}, QDir::Files).size(), 7);
}

} // namespace
