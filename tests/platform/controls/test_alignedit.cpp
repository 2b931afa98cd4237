/*
 * Tests the edit box with real key presses and focus changes, in a small window with a plain line
 * edit beside it. The second control gives the focus somewhere to go, which the tests for Return,
 * colours and selection rely on. The switch between one line and more lines needs no focus and is
 * tested on a loose control.
 */
#include "platform/controls/alignedit.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The layout makes both edits children of w, which deletes them. They are added in this order so
// that Tab goes from edit to next.
struct Window {
    QWidget w;
    TAlignEdit *edit;
    QLineEdit *next;
    Window()
    {
        auto *l = new QVBoxLayout(&w);
        edit = new TAlignEdit;
        edit->setObjectName(QStringLiteral("CommPercEdit"));
        next = new QLineEdit;
        l->addWidget(edit);
        l->addWidget(next);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST(AlignEdit, EnterBeepsAndUpMovesLeftOnOneLine)
{
    Window win;
    win.edit->setAlignment(Qt::AlignRight);
    win.edit->setFocus();
    win.edit->setText(QStringLiteral("12,50"));
    // Position 5 is the end of "12,50". On one line Up acts as Left, to 4, and Down as Right, back
    // to 5. Return changes neither text nor focus here, because ExitOnReturn is not set.
    win.edit->setCursorPosition(5);
    QTest::keyClick(win.edit, Qt::Key_Return);
    EXPECT_EQ(win.edit->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(win.edit->hasFocus());
    QTest::keyClick(win.edit, Qt::Key_Up);
    EXPECT_EQ(win.edit->cursorPosition(), 4);
    QTest::keyClick(win.edit, Qt::Key_Down);
    EXPECT_EQ(win.edit->cursorPosition(), 5);
    EXPECT_EQ(win.edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(AlignEdit, ExitOnReturnMovesToTheNextControl)
{
    Window win;
    win.edit->setExitOnReturn(true);
    win.edit->setFocus();
    QTest::keyClick(win.edit, Qt::Key_Return);
    EXPECT_TRUE(win.next->hasFocus());
}

// More lines and ExitOnReturn exclude each other, and the one set last wins. Going back to one
// line joins the text without its line breaks and ends word wrap. Any call of setWordWrap, even
// with false, makes the control multi-line again.
TEST(AlignEdit, SwitchesBetweenOneLineAndMoreLines)
{
    TAlignEdit e;
    e.setExitOnReturn(true);
    e.setMultiLine(true);
    EXPECT_FALSE(e.ExitOnReturn());
    e.setWordWrap(true);
    e.setText(QStringLiteral("een\r\ntwee\r\ndrie"));
    e.setMultiLine(false);
    EXPECT_EQ(e.text(), QStringLiteral("eentweedrie"));
    EXPECT_FALSE(e.WordWrap());
    e.setMultiLine(true);
    e.setExitOnReturn(true);
    EXPECT_FALSE(e.MultiLine());
    e.setWordWrap(false);
    EXPECT_TRUE(e.MultiLine());
}

TEST(AlignEdit, ColoursAndFontsFollowTheFocus)
{
    Window win;
    win.edit->setColorOnFocus(Qt::yellow);
    win.edit->setColorOnNoFocus(Qt::white);
    QFont bold = win.edit->font();
    bold.setBold(true);
    win.edit->setFontOnFocus(bold);
    // Leaving and entering again makes the new colour and font take effect, whichever control had
    // the focus before.
    win.next->setFocus();
    win.edit->setFocus();
    EXPECT_EQ(win.edit->currentColor(), QColor(Qt::yellow));
    EXPECT_TRUE(win.edit->font().bold());

    // Set while focused: shows at once; the focus colour returns on entry.
    win.edit->setColorOnNoFocus(Qt::red);
    EXPECT_EQ(win.edit->currentColor(), QColor(Qt::red));
    win.next->setFocus();
    EXPECT_EQ(win.edit->currentColor(), QColor(Qt::red));
    EXPECT_FALSE(win.edit->font().bold());
    win.edit->setFocus();
    EXPECT_EQ(win.edit->currentColor(), QColor(Qt::yellow));
}

TEST(AlignEdit, AutoSelectOnKeyboardEntry)
{
    Window win;
    win.edit->setText(QStringLiteral("0,00"));
    win.next->setFocus();
    // Shift+Tab enters the edit as a keyboard user does. A plain setFocus gives Qt another focus
    // reason, so it would not test selection on keyboard entry.
    QTest::keyClick(win.next, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(win.edit->hasFocus());
    EXPECT_EQ(win.edit->selectedText(), QStringLiteral("0,00"));
}

} // namespace
