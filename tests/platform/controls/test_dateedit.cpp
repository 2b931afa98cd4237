/*
 * Tests the date edit on its own and bound to a table field: typing and pasting into its
 * dd-mm-yyyy mask, completing short years, picking from the calendar and writing to the record.
 * press() turns a compact key string into key events, so a table row can describe a whole input
 * sequence. answerCalendar() has to be called before the key or click that opens the calendar,
 * because the dialog is answered while that event is still being handled. The bound tests add an
 * Env, whose table and data source are declared before the window and so outlive its controls.
 */
#include "platform/controls/dateedit.h"
#include "platform/controls/fielderror.h"
#include "platform/dialogs/dialogs.h"

#include "fixture.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ctltest;
using controls::DateEdit;
using controls::DBDateEdit;

namespace {

// Add the controls first and call show() last, since show() puts the other edit at the end of the
// layout. w is declared before layout because the layout's initializer takes its address.
struct Window {
    QWidget w;
    QVBoxLayout *layout = new QVBoxLayout(&w);
    // Somewhere for the focus to go, so that a test can make the date edit lose it.
    QLineEdit *other = new QLineEdit;
    template<class T>
    T *add(T *c)
    {
        c->setObjectName("DatumEdit");
        layout->addWidget(c);
        return c;
    }
    void show()
    {
        layout->addWidget(other);
        showActive(&w);
    }
};

// The button at the edit's right end that opens the calendar.
QToolButton *calendarButton(QLineEdit *e)
{
    // The button is recognised by the action it carries, so other tool buttons inside the edit are
    // passed over. The cast requires e to be a DateEdit, and the result is null when no button has
    // that action.
    for (QToolButton *b : e->findChildren<QToolButton *>())
        if (b->defaultAction() == static_cast<DateEdit *>(e)->calendarAction())
            return b;
    return nullptr;
}

TEST(DateEdit, TypedDigitsFillTheMaskAndOnlyWholeDatesCount)
{
    // The shown text has the full width of the mask: after "1512" the dashes are there and the
    // four year places are blanks. A day that does not exist keeps its digits on screen and only
    // fails as a date.
    const struct {
        const char *typed;
        const char *shown;
        bool valid;
    } cases[] = {
        {"15122026", "15-12-2026", true},
        {"29022024", "29-02-2024", true},
        {"29022023", "29-02-2023", false},   // no such day
        {"31042026", "31-04-2026", false},
        {"1512", "15-12-    ", false},       // half typed
        {"ab15x122026", "15-12-2026", true}, // letters do not go in
        {"", "  -  -    ", false},
    };
    for (const auto &c : cases) {
        Window win;
        auto *e = win.add(new DateEdit);
        win.show();
        e->setFocus();
        // The field is emptied and the caret put at the front, so that the first digit lands in
        // the first place of the mask.
        e->selectAll();
        e->del();
        e->home(false);
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e->displayText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(e->date().isValid(), c.valid) << c.typed;
        // Blank means that nothing was typed at all. A half typed date is not blank, although it
        // has no valid date either.
        EXPECT_EQ(e->isBlank(), *c.typed == 0) << c.typed;
    }
}

// What a user's keys make of the field: a start text, keys (characters, and
// {Home} {End} {Right} {Bksp} {Del} {All} {Paste:text} {Leave}), then the
// text shown and the date read.
void press(DateEdit *e, QLineEdit *other, const QString &keys)
{
    // Characters outside braces are typed as they are, and a name in braces becomes one special
    // key or action. An unknown name fails the test instead of being skipped.
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i) != u'{') {
            QTest::keyClick(e, keys.at(i).toLatin1());
            continue;
        }
        // For "{Home}25" the closing brace is at 5, so k is the four characters "Home". Setting i
        // to 5 lets the loop go on at the 2. Every opening brace needs its closing one.
        const int end = keys.indexOf(u'}', i);
        const QString k = keys.mid(i + 1, end - i - 1);
        i = end;
        if (k == u"Home")
            QTest::keyClick(e, Qt::Key_Home);
        else if (k == u"End")
            QTest::keyClick(e, Qt::Key_End);
        else if (k == u"Right")
            QTest::keyClick(e, Qt::Key_Right);
        else if (k == u"Bksp")
            QTest::keyClick(e, Qt::Key_Backspace);
        else if (k == u"Del")
            QTest::keyClick(e, Qt::Key_Delete);
        else if (k == u"All")
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        else if (k.startsWith(u"Paste:")) {
            // The first six characters are "Paste:". The rest goes to the clipboard untouched, so
            // the blank and the line break in " 9-12-2026\n" reach the edit.
            QGuiApplication::clipboard()->setText(k.mid(6));
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (k == u"Leave") {
            // Moving the focus away is what completes a short year on screen; pending events are
            // handled before the caller reads the text.
            other->setFocus();
            QApplication::processEvents();
        } else
            ADD_FAILURE() << "no key " << k.toStdString();
    }
}

TEST(DateEdit, KeysMakeTheTextAndTheDate)
{
    // Integer division leaves the century: 2026 gives "20", so "01-01-45" is expected to become
    // "01-01-2045".
    const QString eeuw = QString::number(QDate::currentDate().year() / 100);
    const struct {
        // In "{End}{Bksp}{Bksp}27" the two backspaces take the 26 off 2026, and 27 fills the freed
        // places to make 2027.
        const char *start, *keys, *shown;
        QDate date;
    } cases[] = {
        {"", "19122026", "19-12-2026", QDate(2026, 12, 19)},
        {"", "18-12-2026", "18-12-2026", QDate(2026, 12, 18)},          // the dashes typed too
        {"", "", "  -  -    ", QDate()},                                // empty: the mask
        {"", "{Leave}", "  -  -    ", QDate()},
        {"", "1912{Leave}", "19-12-    ", QDate()},                     // half typed
        {"", "31022026", "31-02-2026", QDate()},                        // no such day
        {"19-12-2026", "{Home}25", "25-12-2026", QDate(2026, 12, 25)}, // typed over
        {"19-12-2026", "{Home}{Right}{Right}01", "19-01-2026", QDate(2026, 1, 19)},  // the caret steps over the dash
        {"19-12-2026", "{All}20112027", "20-11-2027", QDate(2027, 11, 20)},
        {"19-12-2026", "{All}{Bksp}", "  -  -    ", QDate()},
        {"19-12-2026", "{End}{Bksp}{Bksp}27", "19-12-2027", QDate(2027, 12, 19)},
        // A two-digit year: "19" before a 9, this century before any other.
        {"", "311299{Leave}", "31-12-1999", QDate(1999, 12, 31)},
        {"", "010105{Leave}", "01-01-2005", QDate(2005, 1, 1)},
        {"", "191226{Leave}", "19-12-2026", QDate(2026, 12, 19)},
        {"", "191226", "19-12-26  ", QDate(2026, 12, 19)},              // read so before leaving too
        // Pasted whole dates, wherever the caret stands.
        {"", "{Paste:19-12-2026}", "19-12-2026", QDate(2026, 12, 19)},
        {"", "{Paste:19122026}", "19-12-2026", QDate(2026, 12, 19)},
        {"", "{End}{Paste:19122026}", "19-12-2026", QDate(2026, 12, 19)},
        {"01-01-2020", "{Right}{Right}{Paste: 9-12-2026\n}", "09-12-2026", QDate(2026, 12, 9)},
        {"", "{Paste:191226}", "19-12-2026", QDate(2026, 12, 19)},
        {"", "{Paste:geen datum}", "  -  -    ", QDate()},             // letters do not go in
        {"", "{Paste:31022026}", "31-02-2026", QDate()},               // no day: the mask takes the digits
    };
    for (const auto &c : cases) {
        // Names the start text and the keys in each failure of this round, including one reported
        // from inside press().
        SCOPED_TRACE(std::string(c.start) + " + " + c.keys);
        Window win;
        auto *e = win.add(new DateEdit);
        e->setText(QString::fromLatin1(c.start));
        win.show();
        e->setFocus();
        // Every key string starts from the front of the field, whatever setText() and the focus
        // did to the caret.
        e->home(false);
        press(e, win.other, QString::fromLatin1(c.keys));
        EXPECT_EQ(e->displayText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(e->date(), c.date);
    }
    EXPECT_EQ(DateEdit::completeYear(QStringLiteral("01-01-45")), QStringLiteral("01-01-") + eeuw + QStringLiteral("45"));
    // A year that already has four digits is left alone, and the day and month are not padded with
    // zeros.
    EXPECT_EQ(DateEdit::completeYear(QStringLiteral("7-3-2026")), QStringLiteral("7-3-2026"));
}

TEST(DateEdit, SetDateShowsDdMmYyyyAndInvalidEmpties)
{
    DateEdit e;
    e.setDate(QDate(2026, 3, 5));
    EXPECT_EQ(e.text(), QStringLiteral("05-03-2026"));
    EXPECT_EQ(e.date(), QDate(2026, 3, 5));
    // An invalid date is the way to empty the field, not an error.
    e.setDate(QDate());
    EXPECT_TRUE(e.isBlank());
    EXPECT_FALSE(e.date().isValid());
}

// Picks a day in the calendar by keys and ends the dialog with the named button.
void answerCalendar(dlg::Script &script, int daysOn, const char *button, QDate *shownOn = nullptr)
{
    // The handler runs later, when the dialog is up. It copies the pointers and not what they
    // point to, so the date behind shownOn must still exist then.
    script.onModal([=](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Datum selectie"));
        auto *cal = w->findChild<QCalendarWidget *>("Kalender");
        // Read before the selection moves, so the caller gets the day the calendar opened on.
        if (shownOn)
            *shownOn = cal->selectedDate();
        // Counts from the day the calendar opened on: from 15 December, one day on is the 16th.
        cal->setSelectedDate(cal->selectedDate().addDays(daysOn));
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
        return dlg::modalResultOf(w);
    });
}

TEST(DateEdit, TheCalendarOpensOnTheTypedDateByButtonF4AndAltDown)
{
    Window win;
    auto *e = win.add(new DateEdit);
    win.show();
    e->setDate(QDate(2026, 12, 15));
    dlg::Script script;
    QDate opened;
    answerCalendar(script, 1, "OKButton", &opened);
    // The dialog has been answered by the time the click returns, so the results can be read
    // straight away.
    QTest::mouseClick(calendarButton(e), Qt::LeftButton);
    EXPECT_EQ(opened, QDate(2026, 12, 15));
    EXPECT_EQ(e->text(), QStringLiteral("16-12-2026"));

    answerCalendar(script, 2, "OKButton");
    e->setFocus();
    QTest::keyClick(e, Qt::Key_F4);
    EXPECT_EQ(e->text(), QStringLiteral("18-12-2026"));

    // Moves the selection to the 21st and then cancels, so the 18th must remain.
    answerCalendar(script, 3, "AnnulerenButton");
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(e->text(), QStringLiteral("18-12-2026"));  // cancelled: unchanged

    // No date typed: the calendar opens on today.
    e->setDate(QDate());
    // Zero days on accepts the opening day as it is, which makes today the new date.
    answerCalendar(script, 0, "OKButton", &opened);
    QTest::keyClick(e, Qt::Key_F4);
    EXPECT_EQ(opened, QDate::currentDate());
    EXPECT_EQ(e->date(), QDate::currentDate());
}

TEST(DBDateEdit, ShowsTheFieldAndWritesOnLeavingOrPost)
{
    Env env(QStringLiteral("datum"));
    env.table->edit();
    env.table->fieldByName("Datum").setAsDate(QDate(2026, 1, 2));
    env.table->post();
    Window win;
    auto *e = win.add(new DBDateEdit);
    e->setDataSource(env.source.get());
    e->setDataField("Datum");
    win.show();
    EXPECT_EQ(e->text(), QStringLiteral("02-01-2026"));
    // The next record has no date, so the edit must go blank instead of keeping the previous
    // record's text.
    env.table->next();
    EXPECT_TRUE(e->isBlank());
    env.table->prior();

    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("03022026"));
    // Nobody called edit(): the typing itself started it. The field only gets the new date when
    // the focus leaves, below.
    EXPECT_EQ(env.table->state(), db::DatasetState::Edit);
    win.other->setFocus();
    EXPECT_EQ(env.table->fieldByName("Datum").asDate(), QDate(2026, 2, 3));
    env.table->post();

    // Emptied: the field is cleared.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // The edit still has the focus here, so post() itself must fetch the emptied text.
    env.table->post();
    EXPECT_TRUE(env.table->fieldByName("Datum").isNull());

    // A picked date is input like a typed one.
    dlg::Script script;
    script.onModal([](QWidget *w) {
        auto *cal = w->findChild<QCalendarWidget *>("Kalender");
        cal->setSelectedDate(QDate(2026, 7, 1));
        QTest::mouseClick(w->findChild<QPushButton *>("OKButton"), Qt::LeftButton);
        return dlg::modalResultOf(w);
    });
    // The last post() ended the edit, so the pick has to start a new one. It is posted without
    // leaving the edit first.
    QTest::keyClick(e, Qt::Key_F4);
    env.table->post();
    EXPECT_EQ(env.table->fieldByName("Datum").asDate(), QDate(2026, 7, 1));
}

TEST(DBDateEdit, NoDateRaisesTheValidationErrorAndEscPutsTheFieldBack)
{
    Env env(QStringLiteral("fout"));
    Window win;
    auto *e = win.add(new DBDateEdit);
    e->setDataSource(env.source.get());
    e->setDataField("Datum");
    win.show();
    e->setFocus();
    e->home(false);
    QTest::keyClicks(e, QStringLiteral("31022026"));
    EXPECT_EQ(e->displayText(), QStringLiteral("31-02-2026"));
    // Caught by hand because the test looks inside the error, which must name the control and the
    // field.
    try {
        e->updateRecord();
        ADD_FAILURE() << "no error";
    } catch (const controls::FieldValidationError &err) {
        EXPECT_EQ(err.control(), e);
        EXPECT_EQ(err.fieldName(), QStringLiteral("Datum"));
    }
    // The field is still empty, as the bad date was never written, so putting it back blanks the
    // edit.
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_TRUE(e->isBlank());
}

TEST(DBDateEdit, WithoutAutomaticEditTypingAndPickingWaitForTheWindow)
{
    Env env(QStringLiteral("noauto"));
    env.source->setAutoEdit(false);
    Window win;
    auto *e = win.add(new DBDateEdit);
    e->setDataSource(env.source.get());
    e->setDataField("Datum");
    win.show();
    e->setFocus();
    e->home(false);
    QTest::keyClicks(e, QStringLiteral("01012026"));
    EXPECT_TRUE(e->isBlank());
    dlg::Script script;
    // The answer would accept a date if the calendar opens. The test only asks that nothing
    // reaches the edit and that the table stays in browse state.
    answerCalendar(script, 0, "OKButton");
    QTest::keyClick(e, Qt::Key_F4);
    EXPECT_TRUE(e->isBlank());
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
}

} // namespace
