// "Faktuurregister": the register of a period in number order with running
// footer sums of the printed rows, and emptying the register after its
// question.

#include "statistieken/statistiekvenster.h"
#include "opdrachtkit.h"
#include "statistiekfixture.h"
#include "windowsize.h"

#include "invoicing/statistieken/faktuurregister.h"
#include "platform/controls/dateedit.h"

#include <QPushButton>
#include <QTest>

namespace {

using namespace statistiekfixture;

// The literals in this file are UTF-8, so they are decoded as such before they are compared with
// window or report texts.
QString S(const char *t) { return QString::fromUtf8(t); }

class RegisterVenster : public StatistiekVensterFixture<TFaktuurRegisterForm> {
protected:
    // The heading of the report carries the time and date of printing, which differ from run to
    // run. The pattern matches such a pair with a tab between, seconds optional, and the text
    // <klok> goes with it, so that whole pages can be compared literally.
    QString laatste() const
    {
        return StatistiekVensterFixture::laatste(S("\\d{1,2}:\\d{2}(:\\d{2})?\t\\d{1,2}-\\d{1,2}-\\d{4}"), S("<klok>"));
    }
};

TEST_F(RegisterVenster, OpensFromItsCommandWithTheCurrentYearAndFits)
{
    // A fatal failure inside a helper only leaves the helper. The wrapper also ends the test, so
    // that the lines below do not use a form that did not open.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Faktuur1Click"));
    const QString jaar = QString::number(QDate::currentDate().year());
    EXPECT_EQ(form->windowTitle(), S("Faktuurregister"));
    EXPECT_EQ(control<controls::DateEdit>("DatumVanafMaskEdit")->text(), S("01-01-") + jaar);
    EXPECT_EQ(control<controls::DateEdit>("DatumTotEnMetMaskEdit")->text(), S("31-12-") + jaar);
    EXPECT_TRUE(control<QPushButton>("AfdrukkenBitBtn")->isDefault());
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
}

TEST_F(RegisterVenster, PrintsThePeriodWithBothEndsInNumberOrderAndSumsThePrintedRows)
{
    // The period is left at its defaults, so the rows are dated relative to the current year. 1003
    // and 1001 lie exactly on the first and last day, while 1002 and 1004 lie one day outside on
    // either side. 1003 is also entered first and has the earlier date, so only sorting by number
    // puts 1001 above it.
    const int j = QDate::currentDate().year();
    Register(zarn(), 1003, QDate(j, 1, 1), 5, S("Jansen"), {100, 10, 21, 0, 121});
    Register(zarn(), 1001, QDate(j, 12, 31), 6, S("Pietersen"), {50.5, 0, 0, 4.55, 55.05});
    Register(zarn(), 1002, QDate(j - 1, 12, 31), 6, S("Pietersen"), {1000, 0, 0, 0, 1000});
    Register(zarn(), 1004, QDate(j + 1, 1, 1), 6, S("Pietersen"), {2000, 0, 0, 0, 2000});
    open();
    klik("AfdrukkenBitBtn");
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    const QString y = QString::number(j);
    // One arg call fills in every %1. The sums cover the two printed rows only: net 100,00 + 50,50
    // = 150,50 and invoice 121,00 + 55,05 = 176,05. The five amounts given to Register appear in
    // the same order in the columns from Netto to Faktuur.
    EXPECT_EQ(laatste(), S("Bakkerij De Korenschoof\t<klok>\nOverzicht faktuurregister\nPeriode :\t01-01-%1\tt/m\t31-12-%1\n"
                           "Fakt.nr.\tDatum\tKlant\tNetto\tKorting\tBTW Hoog\tBTW Laag\tFaktuur\n"
                           "1001\t31-12-%1\t6\tPietersen\t50,50\t0,00\t0,00\t4,55\t55,05\n"
                           "1003\t01-01-%1\t5\tJansen\t100,00\t10,00\t21,00\t0,00\t121,00\n"
                           "Totaal\t150,50\t10,00\t21,00\t4,55\t176,05\nPagina 1")
                             .arg(y));
}

TEST_F(RegisterVenster, TheFooterSumsRunOnFromTheFirstPage)
{
    // Eighty rows of 1,00 need a second page, and with this amount a running sum equals the number
    // of rows printed so far.
    for (int n = 1; n <= 80; ++n)
        Register(zarn(), n, QDate(2005, 6, 1), 5, S("Jansen"), {1, 0, 0, 0, 1});
    open();
    typ("DatumVanafMaskEdit", S("01012005"));
    typ("DatumTotEnMetMaskEdit", S("31122005"));
    klik("AfdrukkenBitBtn");
    // A form feed separates the pages in the captured text.
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 2);
    // The rows on page one are counted rather than assumed, so the test does not depend on how
    // many fit. With 50 rows there, the footer of that page would have to read 50,00.
    const int opEen = int(paginas[0].count(S("\tJansen\t")));
    EXPECT_TRUE(paginas[0].contains(S("Totaal\t%1,00\t").arg(opEen))) << paginas[0].toStdString();
    // The last footer holds all 80 rows. Sums that started again on page two would show only the
    // rows of that page.
    EXPECT_TRUE(paginas[1].contains(S("Totaal\t80,00\t0,00\t0,00\t0,00\t80,00\nPagina 2")));
}

TEST_F(RegisterVenster, AReversedPeriodPrintsHeadersAndZeroSumsOnly)
{
    // This row lies between the two dates, so it would show up if the ends were swapped silently.
    Register(zarn(), 1, QDate(2005, 6, 1), 5, S("Jansen"), {100, 0, 0, 0, 100});
    open();
    typ("DatumVanafMaskEdit", S("31122005"));
    typ("DatumTotEnMetMaskEdit", S("01012005"));
    klik("AfdrukkenBitBtn");
    const QString t = laatste();
    // The reversed period is printed as typed, without a message or a correction.
    EXPECT_TRUE(t.contains(S("Periode :\t31-12-2005\tt/m\t01-01-2005\n"))) << t.toStdString();
    EXPECT_FALSE(t.contains(S("Jansen")));
    EXPECT_TRUE(t.contains(S("Totaal\t0,00\t0,00\t0,00\t0,00\t0,00\n")));
}

TEST_F(RegisterVenster, ATextThatIsNoDateIsRefusedWithTheFocusOnIt)
{
    open();
    const struct {
        const char *veld;
    } gevallen[] = {{"DatumVanafMaskEdit"}, {"DatumTotEnMetMaskEdit"}};
    for (const auto &g : gevallen) {
        // Both dates are made valid again in each pass. Otherwise the bad text of the first pass
        // would still stand in its field during the second, and the focus would not tell which
        // field was refused.
        typ("DatumVanafMaskEdit", S("01012005"));
        typ("DatumTotEnMetMaskEdit", S("31122005"));
        // Read as day and month this is 31 February, which exists in no year.
        typ(g.veld, S("3102"));
        klik("AfdrukkenBitBtn");
        EXPECT_EQ(testenv::script().texts(),
                  QStringList{S("De door u opgegeven datum is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).")});
        EXPECT_EQ(focus(), S(g.veld));
    }
    // Counted after both passes: neither refusal may have led to a print.
    EXPECT_EQ(afdrukken(), 0);
}

TEST_F(RegisterVenster, EmptyingAnsweredNoKeepsTheRegisterAndYesEmptiesIt)
{
    Register(zarn(), 1, QDate(2005, 6, 1), 5, S("Jansen"), {100, 0, 0, 0, 100});
    Register(zarn(), 2, QDate(2005, 6, 2), 5, S("Jansen"), {100, 0, 0, 0, 100});
    open();
    const QString vraag = S("Wilt u het faktuurregister opschonen? (hiermee worden alle gegevens in het factuurregister "
                            "verwijderd.)");
    // The answer is queued before the click, because the question is put while the click is still
    // being handled.
    testenv::script().answer(dlg::IDNO);
    QTest::mouseClick(control<QPushButton>("OpschonenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{vraag});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_EQ(Aantal(zarn(), S("ftrrgr")), 2);

    // The script is cleared so that the texts checked below come from the second click alone.
    testenv::script().clear();
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(control<QPushButton>("OpschonenBitBtn"), Qt::LeftButton);
    // Only the answer Yes is followed by a second message, the report that the register was
    // emptied.
    EXPECT_EQ(testenv::script().texts(), QStringList({vraag, S("Faktuurregister is opgeschoond!")}));
    EXPECT_EQ(Aantal(zarn(), S("ftrrgr")), 0);

    // An emptied register can still be printed: the footer then shows zeros, as for a period
    // without rows.
    typ("DatumVanafMaskEdit", S("01012005"));
    typ("DatumTotEnMetMaskEdit", S("31122005"));
    klik("AfdrukkenBitBtn");
    EXPECT_TRUE(laatste().contains(S("Totaal\t0,00\t0,00\t0,00\t0,00\t0,00\n")));
}

TEST_F(RegisterVenster, AfsluitenClosesTheWindow)
{
    open();
    QTest::mouseClick(control<QPushButton>("AfsluitenBitBtn"), Qt::LeftButton);
    // The closing has to be worked off before the check. The form pointer reads null only once the
    // window is really gone, so hiding it would not be enough.
    BedrijfFixture::settle();
    EXPECT_TRUE(form.isNull());
}

} // namespace
