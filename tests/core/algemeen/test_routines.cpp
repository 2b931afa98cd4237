/*
 * Checks the general helper functions: week numbers, rounding, reading numbers, dates and user
 * names from text, message boxes, starting programs and deleting files. Several tests send a table
 * of inputs through one function and print the input that fails. Message boxes end up in
 * testenv::script(), which records them and can hold an answer ready, and launches end up in a
 * RecordingLauncher. A test can so compare what would have been shown or started.
 */
#include "core/algemeen/routines.h"

#include "platform/dialogs/dialogs.h"
#include "platform/shell/shell.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A week belongs to the year that holds its Thursday. 1 January 2021 is a Friday whose Thursday is
// 31 December 2020, hence week 53; 30 December 2024 is a Monday whose Thursday is 2 January 2025,
// hence week 1.
TEST(Routines, WeekNumbersAtTheTurnOfTheYear)
{
    struct Case {
        QDate date;
        int week;
    } cases[] = {
        {QDate(2021, 1, 1), 53},    // a Friday: last week of 2020
        {QDate(2021, 1, 3), 53},
        {QDate(2021, 1, 4), 1},
        {QDate(2024, 12, 31), 1},   // a Tuesday: first week of 2025
        {QDate(2024, 12, 29), 52},
        {QDate(2024, 12, 30), 1},
        {QDate(2020, 12, 31), 53},  // a Thursday
        {QDate(2016, 1, 1), 53},    // a Friday after a leap year
        {QDate(2017, 1, 1), 52},    // a Sunday
        {QDate(2018, 1, 1), 1},     // a Monday
        {QDate(2015, 12, 31), 53},
        {QDate(2019, 12, 30), 1},
        {QDate(2026, 6, 15), 25},
        {QDate(2008, 2, 29), 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BepaalWeekNummer(c.date), c.week) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(BepaalWeekNummer(QDateTime(QDate(2021, 1, 1), QTime(23, 59, 59))), 53) << "the time is ignored";
    // An invalid date gives 0, a number no real week has.
    EXPECT_EQ(BepaalWeekNummer(QDate()), 0);
}

TEST(Routines, WeekNumbersFollowIso8601OverTheYears)
{
    int checked = 0;
    for (QDate d(1901, 1, 1); d <= QDate(2099, 12, 31); d = d.addDays(1)) {
        // QDate::weekNumber counts by ISO 8601 and serves as the reference. ASSERT ends the loop
        // at the first wrong date instead of reporting thousands.
        ASSERT_EQ(BepaalWeekNummer(d), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
        ++checked;
    }
    // The range holds 199 years, 72684 days, so this fails if the loop ends far too early.
    EXPECT_GT(checked, 72000);
}

// A half goes to the even side: 2.5 gives 2 and 3.5 gives 4. Values beyond the range of qint64
// stop at its nearest end, as 1e300 does at the maximum, and NaN gives 0.
TEST(Routines, AfrondenGoesToTheEvenNeighbourOnAHalf)
{
    struct Case {
        double value;
        qint64 expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999999, 2}, {2.5000001, 3}, {-7.6, -8}, {0, 0}, {1234567.5, 1234568},
        {1e300, std::numeric_limits<qint64>::max()}, {-1e300, std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Afronden(c.value), c.expected) << c.value;
}

// The value is rounded once, from its decimal form. 1.0049999999 shows why: cut to ten significant
// digits first it would become 1.005 and then 1.01, but 1.0 is expected. In 123456789.126 nine
// digits stand before the point, so of the two decimals asked only one remains.
TEST(Routines, RondRealAfRoundsAHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {0.125, 2, 0.13},
        {2.5, 0, 3},             // where Afronden gives 2
        {-2.5, 0, -3},
        {0.015, 2, 0.02},        // rounded as written, though held just below 0.015
        {-0.125, 2, -0.13},
        {1.005, 2, 1.01},        // held just below 1.005
        {2.675, 2, 2.68},        // held just below 2.675
        {0.215, 2, 0.22},
        {1.0049999999, 2, 1.0},
        {19.995, 2, 20.0},       // held just above
        {12.3456, 3, 12.346},
        {12345678.126, 2, 12345678.13},
        {123456789.126, 2, 123456789.1},    // ten significant digits at most
        {123456789012.5, 2, 123456789000},
        {7, 2, 7},
        {-0.001, 2, 0},
        {1e300, 2, 1e300},
        {-1e300, 0, -1e300},
        {std::numeric_limits<double>::max(), 2, std::numeric_limits<double>::max()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RondRealAf(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is tested separately to show that no
    // minus sign is left on a zero.
    for (double zero : {-0.0, -0.001})
        EXPECT_FALSE(std::signbit(RondRealAf(zero, 2))) << zero;
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST(Routines, RondRealAfReportsAValueItCannotRound)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        dlg::Script &s = testenv::script();
        // Cleared in each round, so that the single message counted below belongs to this value.
        s.clear();
        EXPECT_EQ(RondRealAf(bad, 2), 0.0);
        ASSERT_EQ(s.shown().size(), 1);
        EXPECT_EQ(s.last()->text, "FUNCTION RondRealAf\rEr is een fout opgetreden tijdens het afronden van een getal");
        EXPECT_EQ(s.last()->icon, dlg::Icon::Error);
        EXPECT_EQ(s.last()->buttons, QList<int>{dlg::IDOK});
    }
}

// The comma is the decimal sign and the whole text must be a number: 1,5kg gives 0, not 1.5, and
// 1.5 with a point gives 0 too. A caller cannot tell unreadable text from a real zero.
TEST(Routines, StrNaarGetal)
{
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"abc", 0}, {"1,5", 1.5}, {",5", 0.5}, {"-12,25", -12.25}, {"  42  ", 42}, {"", 0},
        {"1,5kg", 0}, {"1,2,3", 0}, {"1.5", 0}, {"1E2", 100},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(StrNaarGetal(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The answer is false only when both texts are real dates and the first is the later one; an empty
// or unreadable text passes. The comparison is by date, not by text: 01-02-2008 sorts before
// 31-01-2008 as text, yet the order is wrong.
TEST(Routines, DatumVolgordeGoed)
{
    struct Case {
        const char *from, *to;
        bool expected;
    } cases[] = {
        {"01-02-2008", "31-01-2008", false},
        {"01-02-2008", "", true},
        {"", "01-02-2008", true},
        {"01-02-2008", "01-02-2008", true},
        {"31-12-2007", "01-01-2008", true},
        {"01-01-2009", "31-12-2008", false},
        {"30-02-2008", "01-01-2000", true},   // no such date
        {"01-02-2008", "morgen", true},
        {"1-2-2008", "31-1-2008", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DatumVolgordeGoed(QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.expected)
            << c.from << " / " << c.to;
}

// The results fit one rule: take the text from six places past the start of "User:". For "User:
// piet" that is place 6, counted from 0, which gives piet. A search that finds nothing gives -1,
// so the text starts at place 5 and Vergrendeld leaves endeld. A start beyond the end gives an
// empty text.
TEST(Routines, GebruikerUitFoutmelding)
{
    struct Case {
        const char *message, *user;
    } cases[] = {
        {"Record locked by another user.\nTable: C:\\Data\\1\\art.DB\nUser: JANSEN", "JANSEN"},
        {"User: piet", "piet"},
        {"User:_marie", "marie"},          // the character behind the colon is dropped, whatever it is
        {"Tabel vergrendeld User: kees\r", "kees\r"},
        {"user: klein", " klein"},         // no "User:" in this case: from the sixth character on
        {"Vergrendeld", "endeld"},
        {"kort", ""},
        {"User:", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GebruikerUitFoutmelding(QString::fromUtf8(c.message)), QString::fromUtf8(c.user)) << c.message;
}

TEST(Routines, FoutMeldingShowsAnErrorWithOk)
{
    dlg::Script &s = testenv::script();
    EXPECT_EQ(FoutMelding("U heeft geen brief geselecteerd.\rSelecteer een brief"), dlg::IDOK);
    ASSERT_EQ(s.shown().size(), 1);
    EXPECT_EQ(s.last()->text, "U heeft geen brief geselecteerd.\rSelecteer een brief");
    // The caller passes only the text, so this caption comes from FoutMelding itself.
    EXPECT_EQ(s.last()->caption, "Facturering");
    EXPECT_EQ(s.last()->icon, dlg::Icon::Error);
    EXPECT_EQ(s.last()->buttons, QList<int>{dlg::IDOK});
}

TEST(Routines, BerichtVensterTakesTheCaptionFirstAndReturnsTheButton)
{
    dlg::Script &s = testenv::script();
    // Must be set before the call, which then returns this answer.
    s.answer(dlg::IDNO);
    // Caption and text are both strings, so swapping them still compiles; the checks below on each
    // would catch it.
    EXPECT_EQ(BerichtVenster("Verwijderen", "Wilt u dit record verwijderen?", dlg::MB_YESNO | dlg::MB_ICONQUESTION),
              dlg::IDNO);
    ASSERT_EQ(s.shown().size(), 1);
    EXPECT_EQ(s.last()->caption, "Verwijderen");
    EXPECT_EQ(s.last()->text, "Wilt u dit record verwijderen?");
    EXPECT_EQ(s.last()->icon, dlg::Icon::Question);
    // The outer parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    EXPECT_EQ(s.last()->buttons, (QList<int>{dlg::IDYES, dlg::IDNO}));
}

TEST(Routines, StartProgrammaOpensWithTheWholeNames)
{
    // The folder name alone has 90 characters, so a path cut at 79 could not match the target
    // below.
    const QString folder = testenv::freshDir("brieven") + "/" + QString(90, 'm');
    QDir().mkpath(folder);
    const QString letter = folder + "/Een brief met een heel lange naam aan alle klanten van de bakkerij.DOC";
    shell::RecordingLauncher rec;
    // As with ShellExecute, a result above 32 means success; the failing launcher further down
    // gives 0.
    EXPECT_GT(StartProgramma(letter, {}, folder, shell::SW_SHOWNORMAL), 32);
    ASSERT_EQ(rec.launches().size(), 1);
    EXPECT_EQ(rec.launches().first().kind, shell::Launch::OpenDocument);
    EXPECT_EQ(rec.launches().first().target, letter) << "no cut at 79 characters";
    EXPECT_EQ(rec.launches().first().workingFolder, folder);

    rec.setFailing(true);
    EXPECT_EQ(StartProgramma(letter, {}, folder, shell::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(testenv::script().shown().isEmpty()) << "a failure is not reported";

    // A program gets each parameter as it is.
    rec.setFailing(false);
    QFile program(folder + "/arjl");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nexit 0\n");
    program.close();
    // Without the execute bit the file would be no program that can be started on a Unix system.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    // The bare name is looked up in the working folder, so the recorded target is the full path.
    // The last parameter contains a space and must still arrive as one argument.
    EXPECT_GT(StartProgramma("arjl", {"a", "-va", folder + "/zarn back.arj"}, folder, shell::SW_SHOWNORMAL), 32);
    EXPECT_EQ(rec.launches().last().kind, shell::Launch::StartProgram);
    EXPECT_EQ(rec.launches().last().target, folder + "/arjl");
    EXPECT_EQ(rec.launches().last().arguments, (QStringList{"a", "-va", folder + "/zarn back.arj"}));
}

TEST(Routines, VerwijderBestandCallbackDeletesAndGoesOn)
{
    const QString dir = testenv::freshDir("weg") + "/";
    QFile f(dir + "art.DB");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The return value means "go on with the walk", not "deleted". It is true for a missing file
    // as well, so one failure does not keep VoorElkBestand from the files after it.
    EXPECT_TRUE(VerwijderBestandCallback(dir, QFileInfo(dir + "art.DB")));
    EXPECT_FALSE(QFile::exists(dir + "art.DB"));
    EXPECT_TRUE(VerwijderBestandCallback(dir, QFileInfo(dir + "bestaat-niet.DB"))) << "a failure is passed by";
}

TEST(Routines, KortePadNaamGivesThePathUnchanged)
{
    // The path keeps its long names and spaces, and the result does not depend on whether the file
    // exists.
    EXPECT_EQ(KortePadNaam("/opt/zarn/Program files/bin/arjl"), "/opt/zarn/Program files/bin/arjl");
    EXPECT_EQ(KortePadNaam("/bestaat/niet"), "/bestaat/niet");
    EXPECT_EQ(KortePadNaam(""), "");
}
