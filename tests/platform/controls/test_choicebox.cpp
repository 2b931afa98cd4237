/*
 * Drives a choice box with key, mouse and focus events and checks the text it shows, the messages
 * it raises and where the focus ends up. Each test builds its own window holding the box and a
 * plain line edit, so that Tab has somewhere to go. Messages are collected by testenv::script()
 * and compared as a whole list, so a missing message and a doubled one both fail. The script
 * outlasts a single step, and a test clears it before asserting that nothing new was said.
 */
#include "platform/controls/choicebox.h"

#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Compared literally with what the box says while no other refusal message is set, so the quotes
// and the punctuation count too.
const QString kJN = QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!");

// Ready for typing once constructed: shown, active and with the focus on the box. The layout makes
// both children belong to w, so the raw pointers are good for as long as the Window lives.
struct Window {
    QWidget w;
    controls::ChoiceBox *box;
    QLineEdit *next;
    Window()
    {
        auto *l = new QVBoxLayout(&w);
        box = new controls::ChoiceBox;
        box->setObjectName(QStringLiteral("DebiteurenKontantKeuzeComboBox"));
        next = new QLineEdit;
        l->addWidget(box);
        l->addWidget(next);
        w.show();
        w.activateWindow();
        // A widget only really has the focus in an active window, so the wait must come before
        // setFocus(). It is an EXPECT because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        box->setFocus();
    }
};

TEST(ChoiceBox, KeepsOnlyTheFirstTypedCharacterInCapitals)
{
    const struct {
        const char *typed;
        // With "nee" the n becomes N and both e's are dropped. The x shows that a letter outside
        // the choice is still displayed while typing; refusing it is left to a later check.
        const char *shown;
    } cases[] = {{"j", "J"}, {"n", "N"}, {"jx", "J"}, {"nee", "N"}, {"x", "X"}};
    for (const auto &c : cases) {
        Window win;
        win.box->lineEdit()->clear();
        QTest::keyClicks(win.box->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(win.box->currentText(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(ChoiceBox, ALetterOfTheChoiceTypedAfterAClickReplacesTheValue)
{
    // The click puts the caret after the letter; the key goes to the box
    // that has the focus, as the keyboard's would.
    const struct {
        const char *before;
        const char *typed;
        // The x is no choice, so N stays. With "nx" the n replaces J, and the x then leaves that N
        // alone.
        const char *shown;
    } cases[] = {{"N", "j", "J"}, {"J", "n", "N"}, {"J", "J", "J"}, {"N", "x", "N"}, {"J", "nx", "N"}};
    for (const auto &c : cases) {
        Window win;
        win.box->setEditText(QString::fromLatin1(c.before));
        QLineEdit *e = win.box->lineEdit();
        // Clicking near the right edge puts the caret behind the single letter. The assertion on
        // position 1 guards this, as a caret before the letter would test another case.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        ASSERT_EQ(e->cursorPosition(), 1) << c.before;
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(win.box->currentText(), QString::fromLatin1(c.shown)) << c.before << " " << c.typed;
    }
}

TEST(ChoiceBox, LeavingWithAnotherLetterShowsTheMessageAndKeepsTheFocus)
{
    Window win;
    QTest::keyClicks(win.box->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(win.box, Qt::Key_Tab);
    ASSERT_EQ(testenv::script().texts(), QStringList{kJN});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_TRUE(win.box->hasFocus());

    // A good letter or an empty box lets the user go on.
    testenv::script().clear();
    // The refused X is still in the box, so it is emptied before the good letter is typed.
    win.box->lineEdit()->clear();
    QTest::keyClicks(win.box->lineEdit(), QStringLiteral("n"));
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(win.next->hasFocus());
    // The Tab before this moved the focus on, so the box needs it back before it can be left a
    // second time, now empty.
    win.box->setFocus();
    win.box->lineEdit()->clear();
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
}

TEST(ChoiceBox, LeavingForAnotherRefusedBoxRefusesOnceAndEndsThere)
{
    // Two boxes holding letters they refuse (a record stored so): going
    // from one to the other gives one message and the focus back, instead of
    // the two taking the focus from each other without end.
    Window win;
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden widget cannot take the focus; hence the show() below.
    auto *other = new controls::ChoiceBox(&win.w);
    win.w.layout()->addWidget(other);
    other->show();
    other->setEditText(QStringLiteral("Y"));
    win.box->setEditText(QStringLiteral("X"));
    win.box->setFocus();
    ASSERT_TRUE(win.box->hasFocus());
    // The box refuses its X and takes the focus back, which makes the other box, holding Y, lose
    // it in turn. That second loss must not give a message of its own.
    other->setFocus();
    ASSERT_EQ(testenv::script().texts(), QStringList{kJN});
    EXPECT_TRUE(win.box->hasFocus());
}

TEST(ChoiceBox, CheckedOnEveryChangeWhenAsked)
{
    Window win;
    QTest::keyClicks(win.box->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << "off by default";

    win.box->setCheckOnChange(true);
    win.box->lineEdit()->clear();
    // Nothing leaves the box here: the change itself brings the message, and the refused X stays
    // visible.
    QTest::keyClicks(win.box->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(win.box->currentText(), QStringLiteral("X"));
    ASSERT_EQ(testenv::script().texts(), QStringList{kJN});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_TRUE(win.box->hasFocus());

    // A good letter and an empty box pass.
    testenv::script().clear();
    // Selecting the X lets the j replace it. The backspace then empties the box, so two accepted
    // changes are checked in one go.
    win.box->lineEdit()->selectAll();
    QTest::keyClicks(win.box->lineEdit(), QStringLiteral("j"));
    QTest::keyClick(win.box->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
}

TEST(ChoiceBox, DoubleClickToggles)
{
    Window win;
    // An empty box toggles to N, and B, which has no toggle, stays as it is. One window serves all
    // rows because setEditText() sets the start value each time.
    const struct {
        const char *before;
        const char *after;
    } cases[] = {{"J", "N"}, {"N", "J"}, {"", "N"}, {"B", "B"}};
    for (const auto &c : cases) {
        win.box->setEditText(QString::fromLatin1(c.before));
        QTest::mouseDClick(win.box->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(win.box->currentText(), QString::fromLatin1(c.after)) << c.before;
    }
}

TEST(ChoiceBox, ThreeLetterVariants)
{
    // "J"/"N"/"C" where an empty box is refused, and the cycle N -> J -> C -> N.
    Window win;
    const QString msg = QStringLiteral("Ongeldige keuze, probeer opnieuw; J,N of C!");
    win.box->setChoices({QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("C")}, false);
    win.box->setRefusalMessage(msg);
    // Each pair goes from the letter shown to the one that follows it.
    win.box->setToggles({{QStringLiteral("N"), QStringLiteral("J")},
                         {QStringLiteral("J"), QStringLiteral("C")},
                         {QStringLiteral("C"), QStringLiteral("N")}});
    win.box->setEditText(QStringLiteral("N"));
    QStringList seen;
    // Starting at N, three double clicks give J, C and N again, which shows that the cycle closes.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseDClick(win.box->lineEdit(), Qt::LeftButton);
        seen << win.box->currentText();
    }
    // The list has its own parentheses because the macro would otherwise split it at its commas.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("J"), QStringLiteral("C"), QStringLiteral("N")}));

    win.box->lineEdit()->clear();
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_EQ(testenv::script().texts(), QStringList{msg});
    EXPECT_TRUE(win.box->hasFocus());
    // The refused Tab left the focus in the box, so the c can be typed at once. It passes only
    // because setChoices() added it.
    testenv::script().clear();
    QTest::keyClicks(win.box->lineEdit(), QStringLiteral("c"));
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(win.next->hasFocus());
}

} // namespace
