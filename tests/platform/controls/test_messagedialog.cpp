/*
 * Drives TMessageDialog and its form as a user would and checks buttons, answers, icons, captions
 * and sizes. A test queues a handler with testenv::script().onModal and then calls Execute(),
 * which hands the shown window to that handler, so the handler must be queued first. A handler
 * either returns a modal result itself, which ends a check of the looks, or presses keys and
 * buttons and returns mrNone, so that the answer comes from the dialog. What Execute() returns and
 * what it leaves in ModalResult are compared afterwards. The last test makes the form directly,
 * without a TMessageDialog and without showing it.
 */
#include "platform/controls/messagedialog.h"

#include "testenv.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives "Regel 1" up to "Regel n". With n = 0 the loop does not run and the list is empty, which
// the sizing test uses for a dialog without a message.
QStringList lines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("Regel %1").arg(i);
    return l;
}

// Searches by object name through all descendants of the window, so the names used in the tests
// must match the object names the form gives its buttons.
QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }

TEST(MessageDialog, Defaults)
{
    TMessageDialog d;
    EXPECT_EQ(d.DialogType, mtInformation);
    EXPECT_EQ(d.Buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(d.DefaultButton, mbOK);
    EXPECT_TRUE(d.UserMessage().isEmpty());
    // A null message is kept as a list of one empty line, which is not the same as the empty list
    // a new dialog starts with.
    d.setUserMessage(nullptr);
    EXPECT_EQ(d.UserMessage(), QStringList{QString()});
    const QStringList three = lines(3);
    d.setUserMessage(three);
    EXPECT_EQ(d.UserMessage(), three);
}

TEST(MessageDialog, ButtonsCentredOnHalfTheOuterWidth)
{
    // The offsets follow from buttons 75 wide with 6 between them, a step of 81. Three buttons
    // take 3 * 75 + 2 * 6 = 237, and half of that, rounded down, puts the first at -118, the next
    // at -37 and the last at 44. Two take 156 and start at -78; one starts at -37.
    const struct {
        TMsgDlgButtons buttons;
        QList<const char *> names;
        QList<int> offsets;  // left edges relative to half the outer width
    } cases[] = {
        {mbOK, {"OKButton"}, {-37}},
        {mbYes | mbNo, {"YesButton", "NoButton"}, {-78, 3}},
        {mbYes | mbNo | mbCancel, {"YesButton", "NoButton", "CancelButton"}, {-118, -37, 44}},
        {mbOK | mbCancel, {"OKButton", "CancelButton"}, {-78, 3}},
    };
    for (const auto &c : cases) {
        TMessageDialog d;
        d.Buttons = c.buttons;
        // Yes is the default in the OK cases too, where no Yes button is shown: the default must
        // not influence which buttons appear or where.
        d.DefaultButton = mbYes;
        d.setUserMessage(lines(1));
        testenv::script().onModal([&](QWidget *w) {
            // frameGeometry() includes the window frame where there is one, so the reference is
            // the outer width and not w->width().
            const int half = w->frameGeometry().width() / 2;
            int shown = 0;
            // The form has all four buttons in every case and hides those not asked for. Counting
            // the visible ones catches a button too many, which the loop over the expected names
            // below would not notice.
            for (const char *n : {"YesButton", "NoButton", "OKButton", "CancelButton"})
                shown += button(w, n)->isVisible() ? 1 : 0;
            EXPECT_EQ(shown, c.names.size());
            for (int i = 0; i < c.names.size(); ++i) {
                QPushButton *b = button(w, c.names[i]);
                EXPECT_TRUE(b->isVisible()) << c.names[i];
                EXPECT_EQ(b->x() - half, c.offsets[i]) << c.names[i];
                EXPECT_EQ(b->y(), 2);
                EXPECT_EQ(b->size(), QSize(75, 25));
            }
            return dlg::mrCancel;
        });
        d.Execute();
    }
}

TEST(MessageDialog, YesNoWithDefaultNo)
{
    // One dialog serves the three runs below: its settings stay, while ModalResult must be set
    // anew by each Execute().
    TMessageDialog d;
    d.DialogType = mtConfirmation;
    d.Buttons = mbYes | mbNo;
    d.DefaultButton = mbNo;
    d.setUserMessage(lines(3));

    // Enter answers No: the default button has the focus.
    testenv::script().onModal([](QWidget *w) {
        QPushButton *no = button(w, "NoButton");
        EXPECT_TRUE(no->isDefault());
        EXPECT_FALSE(button(w, "YesButton")->isDefault());
        EXPECT_EQ(no->text(), QStringLiteral("&Nee"));
        EXPECT_EQ(button(w, "YesButton")->text(), QStringLiteral("&Ja"));
        EXPECT_EQ(w->focusWidget(), no);
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        // No result from the handler, so mrNo below can only come from the Enter key.
        return dlg::mrNone;
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.ModalResult, dlg::mrNo);

    // Esc does nothing without a Cancel button; the close box gives Cancel.
    testenv::script().onModal([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        w->close();
        return dlg::mrNone;
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.ModalResult, 2);

    // Yes is not OK: Execute is false, ModalResult tells Yes.
    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(button(w, "YesButton"), Qt::LeftButton);
        return dlg::mrNone;
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.ModalResult, dlg::mrYes);
}

TEST(MessageDialog, OnlyOkGivesTrueAndEscPressesAShownCancel)
{
    TMessageDialog d;
    d.Buttons = mbOK | mbCancel;
    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(button(w, "OKButton"), Qt::LeftButton);
        return dlg::mrNone;
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.ModalResult, dlg::mrOk);
    testenv::script().onModal([](QWidget *w) {
        EXPECT_EQ(button(w, "CancelButton")->text(), QStringLiteral("Annuleer"));
        EXPECT_EQ(button(w, "OKButton")->text(), QStringLiteral("O&K"));
        // Esc is sent to the window and not to a button, so the form has to turn it into Cancel
        // itself. Without a shown Cancel the same key leaves the window open, as the test above
        // checks.
        QTest::keyClick(w, Qt::Key_Escape);
        return dlg::mrNone;
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.ModalResult, dlg::mrCancel);
}

TEST(MessageDialog, IconAndCaptionByKind)
{
    const struct {
        TMsgDlgType type;
        const char *icon;
        const char *caption;
    } cases[] = {
        {mtWarning, "UitroepIcon", "Waarschuwing"},
        {mtError, "KruisIcon", "Fout"},
        {mtInformation, "InfoIcon", "Informatie"},
        {mtConfirmation, "InfoIcon", "Bevestiging"},
        {mtCustom, nullptr, "Informatie"},
    };
    for (const auto &c : cases) {
        TMessageDialog d;
        d.DialogType = c.type;
        testenv::script().onModal([&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
            for (const char *n : {"UitroepIcon", "KruisIcon", "InfoIcon"}) {
                const bool shown = w->findChild<QLabel *>(QString::fromLatin1(n))->isVisible();
                // A null icon makes the expected value false for all three labels, so mtCustom
                // must show none of them. QByteArray compares the text of the names; two char
                // pointers would be compared by address.
                EXPECT_EQ(shown, c.icon && QByteArray(c.icon) == n) << n << " " << c.caption;
            }
            return dlg::mrCancel;
        });
        d.Execute();
        // The script keeps a record of the dialog after it has closed. The ASSERT stops the test
        // before a null record is used.
        const dlg::Shown *s = testenv::script().last();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->kind, dlg::Kind::Modal);
        EXPECT_EQ(s->className, QStringLiteral("TMessageDlgForm"));
    }
}

TEST(MessageDialog, WindowSizedToTheMessage)
{
    // Memo height per number of lines at the design font (11 pixels).
    const struct {
        int lines;
        // The heights for 3 and 5 lines fit 11 * (lines + 1): 44 and 66. Up to 2 lines the memo
        // stays at 43, and 8 lines get no more than the 66 of five.
        int memo;
    } cases[] = {{0, 43}, {1, 43}, {2, 43}, {3, 44}, {5, 66}, {8, 66}};
    for (const auto &c : cases) {
        TMessageDialog d;
        d.setUserMessage(lines(c.lines));
        testenv::script().onModal([&](QWidget *w) {
            auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            EXPECT_EQ(memo->height(), c.memo) << c.lines;
            EXPECT_EQ(memo->geometry().topLeft(), QPoint(80, 18));
            EXPECT_EQ(memo->toPlainText(), d.UserMessage().join(QLatin1Char('\n')));
            // Looks at the TabFocus bit alone: Tab must pass the memo by, whatever the policy says
            // about clicks.
            EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus);
            QWidget *top = w->findChild<QWidget *>(QStringLiteral("TopPanel"));
            QWidget *bottom = w->findChild<QWidget *>(QStringLiteral("BottomPanel"));
            // The memo has 18 pixels above it and 20 below. For 3 lines the top panel is 18 + 44 +
            // 20 = 82, and with the bottom panel of 35 the window is 117 high.
            EXPECT_EQ(top->height(), 18 + c.memo + 20);
            EXPECT_EQ(bottom->height(), 35);
            EXPECT_EQ(w->height(), top->height() + 35);
            EXPECT_EQ(w->width(), 369);
            return dlg::mrCancel;
        });
        d.Execute();
    }
}

TEST(MessageDialog, FormOnItsOwnStartsWithCancel)
{
    auto *f = new TMessageDlgForm;
    // The bare form starts with Cancel, where a new TMessageDialog starts with OK; the dialog's
    // own settings therefore have to reach the form before it is shown.
    EXPECT_EQ(f->buttons(), TMsgDlgButtons(mbCancel));
    EXPECT_EQ(f->defaultButton(), mbCancel);
    EXPECT_EQ(f->dialogType(), mtInformation);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Informatie"));
    // Five lines are assumed without an owning TMessageDialog.
    EXPECT_EQ(f->memo()->height(), 66);
    // The form was made without a parent, so nothing else deletes it.
    delete f;
}

} // namespace
