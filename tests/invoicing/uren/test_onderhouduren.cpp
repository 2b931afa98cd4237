// "Onderhoud uren per tafel" driven as a user does: the date field and its
// completion, the rows in table order, the key filters, the hours format and
// total, Enter moving the focus, the save with its refusals and the cancel
// question.

#include "faktuurfixture.h"
#include "opdrachtkit.h"
#include "windowsize.h"

#include "invoicing/uren/onderhouduren.h"
#include "platform/controls/dateedit.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The tests reach this date by typing 01042026, so the two must change together.
const QDate Dag(2026, 4, 1);

// The tests type into named controls and then compare two views: Scherm gives what the window
// shows, Opgeslagen what the table holds. A save or a refusal is judged on the stored rows, not on
// the screen alone.
class OnderhoudUren : public VensterFixture<TOnderhoudUrenForm, FaktuurFixture> {
protected:
    static void Rij(const QDate &datum, int tafel, const char *beheerder, double uren)
    {
        // Puts a row straight into the table. Call it before the date is entered, because the
        // window shows the rows it read at that moment.
        db::Table t(HoofdDataModule->ZarnDatabase, S("Uren.DB"));
        voegToe(t, {{"Datum", datum}, {"TafelNr", tafel}, {"Beheerder", S(beheerder)}, {"Uren", uren}});
    }
    // "table:manager:hours" per stored row of the date, in table order.
    static QStringList Opgeslagen(const QDate &datum = Dag)
    {
        QStringList r;
        // Reads with a query of its own, apart from the code under test. Hours come out in plain
        // number form, so 4 gives "4" and 3.5 gives "3.5", unlike the two decimals on the screen.
        db::Query q(HoofdDataModule->ZarnDatabase,
                    S("SELECT TafelNr, Beheerder, Uren FROM Uren WHERE Datum = :d ORDER BY TafelNr"));
        q.paramByName(S("d")).setValue(datum);
        for (q.open(); !q.eof(); q.next())
            r << QStringLiteral("%1:%2:%3")
                     .arg(q.fieldByName(S("TafelNr")).asInteger())
                     .arg(q.fieldByName(S("Beheerder")).asString())
                     .arg(q.fieldByName(S("Uren")).asFloat());
        return r;
    }
    void Typ(const QString &naam, const QString &tekst)
    {
        // Selects, deletes and types with real key events, because setText would pass by the key
        // filters. An empty text just clears the field. The focus stays in the field.
        auto *e = control<QLineEdit>(naam.toLatin1().constData());
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    void Regel(int n, const QString &tafel, const QString &beheerder, const QString &uren)
    {
        // Rows count from 1, as in the control names. The focus ends in the hours field of the
        // row, so those hours have not been left yet.
        Typ(QStringLiteral("Tafel%1Edit").arg(n), tafel);
        Typ(QStringLiteral("Omschr%1Edit").arg(n), beheerder);
        Typ(QStringLiteral("Uren%1Edit").arg(n), uren);
    }
    QString Tekst(const QString &naam) { return control<QLineEdit>(naam.toLatin1().constData())->text(); }
    // "table|manager|hours" of the first rows of the window.
    QStringList Scherm(int rijen = 4)
    {
        QStringList r;
        for (int n = 1; n <= rijen; ++n)
            r << Tekst(QStringLiteral("Tafel%1Edit").arg(n)) + u'|' + Tekst(QStringLiteral("Omschr%1Edit").arg(n)) +
                     u'|' + Tekst(QStringLiteral("Uren%1Edit").arg(n));
        return r;
    }
    // Types the date and leaves the field with Tab.
    void Datum(const QString &tekst)
    {
        // The tests read the rows only after this Tab, since leaving the field is what completes
        // or refuses the date and loads its rows.
        Typ(S("DatumEdit"), tekst);
        QTest::keyClick(control("DatumEdit"), Qt::Key_Tab);
        settle();
    }
    QWidget *Focus() const { return QApplication::focusWidget(); }
};

TEST_F(OnderhoudUren, OpensOnTodayFromTheMainWindowAndFits)
{
    Rij(QDate::currentDate(), 4, "Jan", 2.5);
    // A fatal failure inside a helper ends just the helper; this wrapper ends the test too, before
    // form is used.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Invoerenuren1Click"));
    EXPECT_EQ(form->windowTitle(), S("Onderhoud uren per tafel"));
    EXPECT_EQ(control<QLineEdit>("DatumEdit")->text(), QDate::currentDate().toString(S("dd-MM-yyyy")));
    EXPECT_EQ(Focus(), control("DatumEdit"));
    // The date is selected whole, so that typing replaces it at once.
    EXPECT_EQ(control<QLineEdit>("DatumEdit")->selectedText(), control<QLineEdit>("DatumEdit")->text());
    EXPECT_EQ(Scherm(2), (QStringList{S("4|Jan|2,50"), S("||")}));
    EXPECT_EQ(Tekst(S("TotaalAlignEdit")), S("2,50"));
    EXPECT_TRUE(control<QLineEdit>("TotaalAlignEdit")->isReadOnly());
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("Tafel%1Edit").arg(n).toLatin1().constData())->maxLength(), 2);
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("Omschr%1Edit").arg(n).toLatin1().constData())->maxLength(), 40);
    }
    EXPECT_TRUE(windowsize::fitsWhereItOpens(form));
}

TEST_F(OnderhoudUren, RowsFilledOutOfOrderComeBackInTableOrder)
{
    open();
    Datum(S("01042026"));
    // Row 2 is left blank and the tables go in as 7, 2, 12, to show that neither gaps nor the
    // order of typing reach the stored rows.
    Regel(1, S("7"), S("Jan"), S("3,5"));
    Regel(3, S("2"), S("Piet"), S("4"));
    Regel(4, S("12"), S("Kees"), QString());
    click(form, "OpslaanBitBtn");
    settle();
    // form turns null once the window is gone, so this means the save closed it.
    EXPECT_FALSE(form);
    EXPECT_EQ(Opgeslagen(), (QStringList{S("2:Piet:4"), S("7:Jan:3.5"), S("12:Kees:0")}));
    EXPECT_TRUE(texts().isEmpty());

    open();
    Datum(S("01042026"));
    // A second window reads the rows back: sorted, without the gap, and with the blank hours of
    // table 12 as 0,00. The total is 4 + 3,5 + 0 = 7,50.
    EXPECT_EQ(Scherm(), (QStringList{S("2|Piet|4,00"), S("7|Jan|3,50"), S("12|Kees|0,00"), S("||")}));
    EXPECT_EQ(Tekst(S("TotaalAlignEdit")), S("7,50"));
}

TEST_F(OnderhoudUren, TheDateIsCompletedWithTheYearOrRefused)
{
    // The row lies in the current year, so it appears only if 1203 was completed with that year
    // before the rows were read.
    Rij(QDate(QDate::currentDate().year(), 3, 12), 5, "Jan", 1);
    open();
    Datum(S("1203"));
    EXPECT_EQ(Tekst(S("DatumEdit")), QStringLiteral("12-03-%1").arg(QDate::currentDate().year()));
    EXPECT_EQ(Scherm(1), QStringList{S("5|Jan|1,00")});
    EXPECT_TRUE(texts().isEmpty());

    for (const char *fout : {"", "31022026", "3"}) {
        // Clears the messages of the round before, so that each date is checked for exactly one
        // message. The focus must return to the date even though Tab was pressed.
        testenv::script().clear();
        Datum(S(fout));
        EXPECT_EQ(texts(), QStringList{S("Datum niet juist")}) << fout;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_EQ(Focus(), control("DatumEdit")) << fout;
    }
}

TEST_F(OnderhoudUren, ChangingTheDateReloadsTheRowsAndDropsWhatWasTyped)
{
    Rij(Dag, 1, "Jan", 2);
    Rij(Dag.addDays(1), 3, "Piet", 4);
    open();
    Datum(S("01042026"));
    // This change is not saved. Going to the next day and back must show the stored Jan again.
    Typ(S("Omschr1Edit"), S("Anders"));
    Datum(S("02042026"));
    EXPECT_EQ(Scherm(2), (QStringList{S("3|Piet|4,00"), S("||")}));
    Datum(S("01042026"));
    EXPECT_EQ(Scherm(1), QStringList{S("1|Jan|2,00")});
}

TEST_F(OnderhoudUren, KeyFiltersHoursFormatAndTotal)
{
    open();
    Typ(S("Tafel1Edit"), S("a1x2"));
    EXPECT_EQ(Tekst(S("Tafel1Edit")), S("12"));
    // The dot arrives as a decimal comma and the letter is dropped, so 2.5a becomes 2,5.
    Typ(S("Uren1Edit"), S("2.5a"));
    EXPECT_EQ(Tekst(S("Uren1Edit")), S("2,5"));
    EXPECT_EQ(Tekst(S("TotaalAlignEdit")), S("2,50"));
    // The total follows the typing: 2,5 - 1 = 1,50. The lone dash in the next field adds nothing,
    // and 1000000 then brings it to 1.000.001,50.
    Typ(S("Uren2Edit"), S("-1"));
    EXPECT_EQ(Tekst(S("TotaalAlignEdit")), S("1,50"));
    Typ(S("Uren3Edit"), S("-"));
    EXPECT_EQ(Tekst(S("TotaalAlignEdit")), S("1,50"));
    Typ(S("Uren4Edit"), S("1000000"));
    EXPECT_EQ(Tekst(S("TotaalAlignEdit")), S("1.000.001,50"));
    // Hours get their two decimals when the field is left. Typ left the first three by moving on;
    // the fourth needs this Tab. The dash stays as typed, and the field has no thousands dots
    // where the total does.
    QTest::keyClick(control("Uren4Edit"), Qt::Key_Tab);
    EXPECT_EQ(Tekst(S("Uren1Edit")), S("2,50"));
    EXPECT_EQ(Tekst(S("Uren2Edit")), S("-1,00"));
    EXPECT_EQ(Tekst(S("Uren3Edit")), S("-"));
    EXPECT_EQ(Tekst(S("Uren4Edit")), S("1000000,00"));
}

TEST_F(OnderhoudUren, EnterMovesForwardAndShiftEnterBack)
{
    open();
    control("Tafel2Edit")->setFocus();
    // Qt has separate codes for the main Enter key (Key_Return) and the one on the number pad
    // (Key_Enter); both must move on. From the hours the focus goes to the next row's table.
    QTest::keyClick(control("Tafel2Edit"), Qt::Key_Return);
    EXPECT_EQ(Focus(), control("Omschr2Edit"));
    QTest::keyClick(control("Omschr2Edit"), Qt::Key_Enter);
    EXPECT_EQ(Focus(), control("Uren2Edit"));
    QTest::keyClick(control("Uren2Edit"), Qt::Key_Return);
    EXPECT_EQ(Focus(), control("Tafel3Edit"));
    QTest::keyClick(control("Tafel3Edit"), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), control("Uren2Edit"));
}

TEST_F(OnderhoudUren, DuplicatesAreRefusedAndTheTableIsUntouched)
{
    Rij(Dag, 9, "Oud", 1);
    open();
    Datum(S("01042026"));
    // The stored table 9 fills row 1, so the new rows go below it. 8 and 08 are one table, and the
    // refused save must leave the stored row 9 as it was.
    Regel(2, S("8"), S("A"), S("1"));
    Regel(4, S("08"), S("B"), S("2"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{S("Een tafelnummer komt meerdere keren voor; s.v.p. aanpassen!")});
    ASSERT_TRUE(form);
    EXPECT_EQ(Focus(), control("Tafel1Edit"));
    EXPECT_EQ(Opgeslagen(), QStringList{S("9:Oud:1")});
}

TEST_F(OnderhoudUren, HoursThatAreNoNumberAreRefusedWithTheirRow)
{
    open();
    Datum(S("01042026"));
    Regel(1, S("1"), S("A"), S("2"));
    // A comma gets through the key filter, as it is part of a decimal number, so the check at
    // saving has to catch it. Row 1 is valid and still not written.
    Regel(2, S("2"), S("B"), S(","));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{S("Het aantal uren in regel 2 is geen getal.")});
    ASSERT_TRUE(form);
    EXPECT_TRUE(Opgeslagen().isEmpty());
}

TEST_F(OnderhoudUren, ARowMeetingARowTheWindowCouldNotShowIsAKeyViolation)
{
    // One row more than the window has fields for: table 16 is stored but not on the screen.
    for (int t = 1; t <= 16; ++t)
        Rij(Dag, t, "B", 1);
    open();
    Datum(S("01042026"));
    EXPECT_EQ(Tekst(S("Tafel15Edit")), S("15"));
    // Renames row 1 from table 1 to 16 and so runs into that unseen row. The count of 16
    // afterwards shows that nothing was deleted either.
    Typ(S("Tafel1Edit"), S("16"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{S("Een record met de door u opgegeven datum bestaat reeds.")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    ASSERT_TRUE(form);
    EXPECT_EQ(Focus(), control("Tafel1Edit"));
    EXPECT_EQ(Opgeslagen().size(), 16);

    // The same window saves again after the refusal. With row 1 blank, table 1 is deleted and the
    // unseen table 16 is kept, which leaves 15.
    Typ(S("Tafel1Edit"), QString());
    click(form, "OpslaanBitBtn");
    settle();
    EXPECT_FALSE(form);
    const QStringList na = Opgeslagen();
    EXPECT_EQ(na.size(), 15);
    EXPECT_EQ(na.first(), S("2:B:1"));
    EXPECT_EQ(na.last(), S("16:B:1"));
}

TEST_F(OnderhoudUren, CancelAsksAndNoKeepsTheWindow)
{
    Rij(Dag, 1, "Jan", 2);
    open();
    Datum(S("01042026"));
    Typ(S("Omschr1Edit"), S("Anders"));
    // The answer is queued before the click, because the question is put and answered while the
    // click is handled.
    testenv::script().answer(dlg::mrNo);
    click(form, "AfsluitenBitBtn");
    EXPECT_EQ(texts(), QStringList{S("Gegevens worden niet opgeslagen; wilt u toch afsluiten ?")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Question);
    EXPECT_EQ(testenv::script().last()->buttons, (QList<int>{dlg::IDYES, dlg::IDNO}));
    ASSERT_TRUE(form);
    EXPECT_EQ(Focus(), control("Tafel1Edit"));
    testenv::script().answer(dlg::mrYes);
    click(form, "AfsluitenBitBtn");
    settle();
    EXPECT_FALSE(form);
    // The typed Anders was dropped: after Yes the stored row still says Jan.
    EXPECT_EQ(Opgeslagen(), QStringList{S("1:Jan:2")});
}

} // namespace
