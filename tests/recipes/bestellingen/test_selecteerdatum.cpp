// The date picker as a user drives it: the caption's week number, the date
// above the calendar, the steps of a year and a month, "Vandaag" from the
// 31st onto a month of 30 days, OK putting the date in GekozenDatum and
// closing without OK leaving it.

#include "receptfixture.h"

#include "recipes/bestellingen/selecteerdatum.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class SelecteerDatum : public ReceptFixture {
protected:
    TSelecteerDatumForm *open(const QDate &datum)
    {
        delete form.data();
        form = new TSelecteerDatumForm;
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->ZetDatum(datum);
        form->show();
        settle();
        return form;
    }
    void TearDown() override
    {
        delete form.data();
        ReceptFixture::TearDown();
    }
    QPointer<TSelecteerDatumForm> form;
};

TEST_F(SelecteerDatum, TheCaptionShowsTheWeekAndTheLabelTheDate)
{
    open(QDate(2026, 1, 5));
    EXPECT_TRUE(Past800x600(form));
    EXPECT_EQ(form->Kalender->firstDayOfWeek(), Qt::Sunday);
    const struct {
        QDate datum;
        const char *titel;
        const char *label;
    } gevallen[] = {
        {QDate(2026, 1, 5), "Week Nummer 2", "05-01-2026"},
        {QDate(2026, 12, 27), "Week Nummer 52", "27-12-2026"},
        {QDate(2026, 12, 28), "Week Nummer 1", "28-12-2026"},
        {QDate(2027, 1, 1), "Week Nummer 1", "01-01-2027"},
    };
    for (const auto &g : gevallen) {
        form->ZetDatum(g.datum);
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(g.titel));
        EXPECT_EQ(form->DatumLabel->text(), QString::fromLatin1(g.label));
    }
    // A click on a day of the calendar changes both.
    form->Kalender->setFocus();
    QTest::keyClick(form->Kalender->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview")), Qt::Key_Right);
    EXPECT_EQ(form->DatumLabel->text(), QStringLiteral("02-01-2027"));
}

TEST_F(SelecteerDatum, TheButtonsStepAYearOrAMonthAndVandaagReachesToday)
{
    open(QDate(2024, 1, 31));
    const struct {
        QPushButton *TSelecteerDatumForm::*knop;
        QDate na;
    } stappen[] = {
        {&TSelecteerDatumForm::VolgendeMaandBitBtn, QDate(2024, 2, 29)},
        {&TSelecteerDatumForm::VorigJaarBitBtn, QDate(2023, 2, 28)},
        {&TSelecteerDatumForm::VolgendJaarBitBtn, QDate(2024, 2, 28)},
        {&TSelecteerDatumForm::VorigeMaandBitBtn, QDate(2024, 1, 28)},
    };
    for (const auto &s : stappen) {
        QTest::mouseClick(form->*s.knop, Qt::LeftButton);
        EXPECT_EQ(form->Datum(), s.na) << (form->*s.knop)->text().toStdString();
    }
    // From the 31st onto a month of 30 days and back to today.
    form->ZetDatum(QDate(2026, 4, 30));
    QTest::mouseClick(form->VandaagBitBtn, Qt::LeftButton);
    EXPECT_EQ(form->Datum(), QDate::currentDate());
}

TEST_F(SelecteerDatum, OkPutsTheDateInGekozenDatumAndClosingWithoutItLeavesIt)
{
    GekozenDatum = QDate(2020, 6, 1);
    open(QDate(2026, 3, 14));
    form->close();
    settle();
    EXPECT_EQ(GekozenDatum, QDate(2020, 6, 1));
    open(QDate(2026, 3, 14));
    QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
    settle();
    EXPECT_EQ(GekozenDatum, QDate(2026, 3, 14));
    EXPECT_FALSE(form->isVisible());
}

} // namespace
