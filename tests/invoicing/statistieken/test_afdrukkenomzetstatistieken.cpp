// "Afdrukken omzetstatistieken": the six checks in order, the period of the
// chosen year against the whole year and the same period a year earlier,
// per customer and article group with their totals.

#include "statistieken/statistiekvenster.h"
#include "opdrachtkit.h"
#include "statistiekfixture.h"
#include "windowsize.h"

#include "invoicing/statistieken/afdrukkenomzetstatistieken.h"
#include "platform/controls/datepair.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace statistiekfixture;

// Fills in the statistics window as a user would and compares the printed report, or the message
// and focus when the input is refused. selectie() types all five fields, uitvoeren() presses the
// button, and laatste() returns the last print with its clock masked. The turnover rows are
// written to the company's database beforehand, and the report is built from them through the work
// table omzsum. The sums of the summary have their own tests; here it is the layout, the totals
// and the order of the checks that count.
QString S(const char *t) { return QString::fromUtf8(t); }

class OmzetStatistieken : public StatistiekVensterFixture<TAfdrukkenOmzetStatistiekenForm> {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the groups are written to the database that zarn()
        // returns.
        StatistiekVensterFixture::SetUp();
        Groep(zarn(), S("BR"), S("Brood"));
        Groep(zarn(), S("GE"), S("Gebak"));
    }
    // The customer bounds come last so that they can be left out; their defaults are those with
    // which the window opens.
    void selectie(const char *van, const char *tm, const char *jaar, const char *kv = "1", const char *kt = "99999999")
    {
        typ("DebiteurnummerVanEdit", S(kv));
        typ("DebiteurnummerTotEnMetEdit", S(kt));
        typ("DatumVanEdit", S(van));
        typ("DatumTotEnMetEdit", S(tm));
        typ("JaarEdit", S(jaar));
    }
    void uitvoeren() { klik("UitvoerenBitBtn"); }
    QString laatste() const
    {
        // Matches a date followed by a tab and a time, so the clock is masked while the period
        // dates in the heading stay readable for the tests.
        return StatistiekVensterFixture::laatste(S("\\d{1,2}-\\d{1,2}-\\d{4}\t\\d{1,2}:\\d{2}(:\\d{2})?"), S("<klok>"));
    }
};

TEST_F(OmzetStatistieken, OpensFromItsCommandWithTheCurrentYearOnScreenAndFits)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "AfdrukkenOmzetClick"));
    const QString jaar = QString::number(QDate::currentDate().year());
    EXPECT_EQ(form->windowTitle(), S("Afdrukken omzetstatistieken"));
    EXPECT_EQ(control<QLineEdit>("DebiteurnummerVanEdit")->text(), S("1"));
    EXPECT_EQ(control<QLineEdit>("DebiteurnummerTotEnMetEdit")->text(), S("99999999"));
    EXPECT_EQ(control<QLineEdit>("DatumVanEdit")->text(), S("01-01-") + jaar);
    EXPECT_EQ(control<QLineEdit>("DatumTotEnMetEdit")->text(), S("31-12-") + jaar);
    // The date picker beside the field has to show the same day as the text.
    EXPECT_EQ(control<QDateEdit>("DatumVanDateTimePicker")->date(), QDate(jaar.toInt(), 1, 1));
    EXPECT_EQ(control<QLineEdit>("JaarEdit")->text(), jaar);
    EXPECT_TRUE(control<QRadioButton>("SchermRadioButton")->isChecked());
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
}

TEST_F(OmzetStatistieken, TheSixChecksInOrderThenTheDatesEachWithItsFieldFocused)
{
    open();
    // Each row repairs what the row before it was refused for and leaves the rest wrong, so the
    // message that appears shows which check comes next: three empty fields, then three unreadable
    // numbers, then the two dates. With 31-02-2005 and "x" together it is the first date that gets
    // the focus.
    const struct {
        const char *kv, *kt, *jaar, *van, *tm;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {"", "", "", "x", "x", "U heeft niet opgegeven vanaf welk klantnummer\ru wilt afdrukken.", "DebiteurnummerVanEdit"},
        {"a", "", "", "x", "x", "U heeft niet opgegeven tot en met welk klantnummer\ru wilt afdrukken.",
         "DebiteurnummerTotEnMetEdit"},
        {"a", "b", "", "x", "x", "U heeft niet opgegeven welk jaar u wilt afdrukken.", "JaarEdit"},
        {"a", "b", "c", "x", "x", "De waarde vanaf welk klantnummer\ru wilt afdrukken is onjuist.", "DebiteurnummerVanEdit"},
        {"1", "b", "c", "x", "x", "De waarde tot en met welk klantnummer\ru wilt afdrukken is onjuist.",
         "DebiteurnummerTotEnMetEdit"},
        {"1", "9", "c", "x", "x", "Het jaartal is onjuist", "JaarEdit"},
        {"1", "9", "2005", "31-02-2005", "x",
         "De door u opgegeven datum is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).", "DatumVanEdit"},
        {"1", "9", "2005", "01-02-2005", "2005",
         "De door u opgegeven datum is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).", "DatumTotEnMetEdit"},
    };
    for (const auto &g : gevallen) {
        // The struct lists the customers first, but selectie() takes the period first; the
        // arguments are therefore in another order than the rows above.
        selectie(g.van, g.tm, g.jaar, g.kv, g.kt);
        uitvoeren();
        // Exactly one message per attempt: the first failed check ends the run.
        EXPECT_EQ(testenv::script().texts(), QStringList{S(g.melding)}) << g.melding;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_EQ(focus(), S(g.focus)) << g.melding;
    }
    EXPECT_EQ(afdrukken(), 0);
}

TEST_F(OmzetStatistieken, LeavingADateCompletesATwoDigitYear)
{
    open();
    // "19" before a 9, this century before any other.
    const QString eeuw = QString::number(QDate::currentDate().year() / 100);
    const struct {
        const char *getypt;
        QString wordt;
    } gevallen[] = {{"01-01-05", S("01-01-2005")}, {"01-01-95", S("01-01-1995")}, {"01-01-15", S("01-01-") + eeuw + S("15")},
                    {"01-01-2015", S("01-01-2015")}};
    for (const auto &g : gevallen) {
        typ("DatumVanEdit", S(g.getypt));
        // Tab moves the focus away, and leaving the field is what completes the year; typing alone
        // does not.
        QTest::keyClick(control<QLineEdit>("DatumVanEdit"), Qt::Key_Tab);
        EXPECT_EQ(control<QLineEdit>("DatumVanEdit")->text(), g.wordt) << g.getypt;
    }
}

TEST_F(OmzetStatistieken, PrintsThreeColumnsPerCustomerAndGroupWithTheirTotals)
{
    // The second and third column repeat the same customer and group for the whole year and for
    // March 2004. The GE row of 2003 counts in no column, but still gives Gebak a line of zeros.
    Omzet(zarn(), 5, S("BR"), QDate(2005, 3, 15), 2, 10.5, S("Jansen"));
    Omzet(zarn(), 5, S("BR"), QDate(2005, 7, 15), 3, 7.25, S("Jansen"));
    Omzet(zarn(), 5, S("BR"), QDate(2004, 3, 15), 4, 8, S("Jansen"));
    Omzet(zarn(), 5, S("GE"), QDate(2003, 3, 15), 1, 1, S("Jansen"));
    Omzet(zarn(), 7, S("XX"), QDate(2005, 3, 1), 1000, 1234.5, S("Visser"));
    Omzet(zarn(), 9, S("BR"), QDate(2005, 3, 1), 1, 1, S("Buiten"));   // outside the customer range
    open();
    // Customers 1 to 8 keep out customer 9, who would otherwise add 1 to the general totals.
    selectie("01-03-2005", "31-03-2005", "2005", "1", "8");
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    // Compares the whole print, so a changed heading, column or separator shows up here. The
    // general total adds the customer totals: 2 + 1.000 = 1.002 pieces and 10,50 + 1.234,50 =
    // 1.245,00 for the period, 17,75 + 1.234,50 = 1.252,25 for the year.
    EXPECT_EQ(laatste(),
              S("Bakkerij De Korenschoof\t<klok>\nOmzet statistiek\n"
                "01-03-2005 t/m 31-03-2005\t----  2005  ----\t01-03-2004 t/m 31-03-2004\n"
                "Klant\tArtikelgroep\tAantal\tBedrag\tAantal\tBedrag\tAantal\tBedrag\n"
                "5\tJansen\n"
                "Brood\t2\t10,50\t5\t17,75\t4\t8,00\n"
                "Gebak\t0\t0,00\t0\t0,00\t0\t0,00\n"
                "Totaal klant\t2\t10,50\t5\t17,75\t4\t8,00\n"
                "7\tVisser\n"
                "Onbekend\t1.000\t1.234,50\t1.000\t1.234,50\t0\t0,00\n"
                "Totaal klant\t1.000\t1.234,50\t1.000\t1.234,50\t0\t0,00\n"
                "Totaal  generaal\t1.002\t1.245,00\t1.005\t1.252,25\t4\t8,00\n"
                "Pagina 1"));
    // The summary is a work table, empty outside a run.
    EXPECT_EQ(Aantal(zarn(), S("omzsum")), 0);
}

TEST_F(OmzetStatistieken, APeriodOverTheYearsEndAndALeapDayPeriod)
{
    // December 2004 lies in the period but not in 2005, so the first column shows 2 and not 3. It
    // also lies after 31-01-2004, the end of the comparison period, which leaves the last column
    // at zero.
    Omzet(zarn(), 1, S("BR"), QDate(2004, 12, 15), 1, 1);
    Omzet(zarn(), 1, S("BR"), QDate(2005, 1, 15), 2, 2);
    Omzet(zarn(), 2, S("BR"), QDate(2008, 2, 29), 4, 4);
    Omzet(zarn(), 2, S("BR"), QDate(2007, 2, 28), 8, 8);
    open();
    selectie("01-12-2004", "31-01-2005", "2005");
    uitvoeren();
    EXPECT_TRUE(laatste().contains(S("01-12-2004 t/m 31-01-2005\t----  2005  ----\t01-12-2003 t/m 31-01-2004\n")));
    EXPECT_TRUE(laatste().contains(S("1\tKlant 1\nBrood\t2\t2,00\t2\t2,00\t0\t0,00\n"))) << laatste().toStdString();

    selectie("29-02-2008", "29-02-2008", "2008");
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    // The heading shows the shifted comparison date as well, so the period that is printed agrees
    // with the 8 counted on 28-02-2007.
    EXPECT_TRUE(laatste().contains(S("29-02-2008 t/m 29-02-2008\t----  2008  ----\t28-02-2007 t/m 28-02-2007\n")));
    EXPECT_TRUE(laatste().contains(S("2\tKlant 2\nBrood\t4\t4,00\t4\t4,00\t8\t8,00\n"))) << laatste().toStdString();
}

TEST_F(OmzetStatistieken, AnEmptyStatisticPrintsHeadersAndZeroTotals)
{
    open();
    selectie("01-01-2005", "31-12-2005", "2005");
    uitvoeren();
    // Without customers there is still a general total and a page number, so an empty period gives
    // a readable report and not a blank page.
    EXPECT_TRUE(laatste().contains(S("Totaal  generaal\t0\t0,00\t0\t0,00\t0\t0,00\nPagina 1")));
}

} // namespace
