// Company selection on activation and F3, and the captions that follow it.

#include "hoofdvensterfixture.h"

#include <QKeyEvent>
#include <QWindow>

namespace {
// The two captions differ only in their leading word: the first is the one after a company
// selection, the second the one after a key press.
const QString kAfterSelection = QStringLiteral("Velquist-IT Facturering versie (1.2.3)     3 - Bakkerij Bol");
const QString kAfterKey = QStringLiteral("QEL Facturering versie (1.2.3)     3 - Bakkerij Bol");

// settle() lets the queued activation events arrive, and it is on activation that the main window
// decides whether to ask for the company.
void activate(QWidget *w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    HfdFixture::settle();
}
} // namespace

class HfdActivation : public HfdFixture {};

TEST_F(HfdActivation, FirstShowingAsksForTheCompanyAndShowsItInTheCaption)
{
    chooseCompany(3, QStringLiteral("Bakkerij Bol"));
    // Made here and not by openMainWindow, to see the state between construction and showing: no
    // selection yet and a caption without a company.
    form = new THoofdForm;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Velquist-IT Facturering versie (1.2.3)"));
    EXPECT_EQ(selections(), 0);
    form->show();
    settle();
    EXPECT_EQ(selections(), 1);
    EXPECT_EQ(form->windowTitle(), kAfterSelection);
}

TEST_F(HfdActivation, NameFromZarnIniStaysOnTheWindow)
{
    openMainWindow();
    auto *label = form->findChild<QLabel *>(QStringLiteral("BedrijfNaamLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Bakkerij Bol"));
    chooseCompany(4, QStringLiteral("Banketbakkerij De Vries"));
    form->HoofdfunctiesSelecteerbedrijfMIClick();
    EXPECT_EQ(label->text(), QStringLiteral("Bakkerij Bol"));
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Velquist-IT Facturering versie (1.2.3)     4 - Banketbakkerij De Vries"));
}

TEST_F(HfdActivation, F3OpensSelectionAndAnyKeyRebuildsTheCaption)
{
    chooseCompany(3, QStringLiteral("Bakkerij Bol"));
    openMainWindow();
    ASSERT_EQ(selections(), 1);

    QTest::keyClick(form->windowHandle(), Qt::Key_A);
    EXPECT_EQ(selections(), 1);
    EXPECT_EQ(form->windowTitle(), kAfterKey);

    // The name stays the same and the number goes from 3 to 7, so the 7 in the caption shows that
    // the choice made through F3 was taken over.
    chooseCompany(7, QStringLiteral("Bakkerij Bol"));
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    EXPECT_EQ(selections(), 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("QEL Facturering versie (1.2.3)     7 - Bakkerij Bol"));
    // F3 opens the dialog plainly, without the hourglass.
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HfdActivation, ClosingAModalWindowDoesNotReopenSelection)
{
    registerStub(QStringLiteral("TOnderhoudArtikelenForm"));
    openMainWindow();
    activate(form);
    ASSERT_EQ(selections(), 1);

    // The user works in a modal window and closes it.
    testenv::script().onModal([](QWidget *w) {
        // The modal window is really activated, so that the main window loses activation and gets
        // it back afterwards, the very case that must not ask again.
        activate(w);
        return int(dlg::mrOk);
    });
    form->AlgemeenOnderhoudArtikelenMIClick();
    activate(form);
    EXPECT_EQ(modalsOf(QStringLiteral("TOnderhoudArtikelenForm")), 1);
    EXPECT_EQ(selections(), 1);

    // Company selection itself is modal: coming back from it asks nothing.
    testenv::script().onModal([](QWidget *w) {
        activate(w);
        return int(dlg::mrOk);
    });
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    activate(form);
    // Two, not three: F3 itself opened the second selection, and the return from that modal dialog
    // adds none.
    EXPECT_EQ(selections(), 2);
}

TEST_F(HfdActivation, ReturningFromTheModelessMonitorOpensSelection)
{
    QPointer<QWidget> monitor;
    registerStub(QStringLiteral("TSysMonForm"), [&monitor](QWidget *w) { monitor = w; });
    openMainWindow();
    activate(form);
    ASSERT_EQ(selections(), 1);

    form->Sysmon1Click();
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(modalsOf(QStringLiteral("TSysMonForm")), 0);
    activate(monitor);
    EXPECT_EQ(selections(), 1);

    chooseCompany(3, QStringLiteral("Bakkerij Bol"));
    // The monitor was shown modeless, so going back to the main window asks again, unlike the
    // return from a modal window in the test above.
    activate(form);
    EXPECT_EQ(selections(), 2);
    EXPECT_EQ(form->windowTitle(), kAfterSelection);
    delete monitor.data();
}

TEST_F(HfdActivation, SelectionsAfsluitenClosesTheMainWindowFromInsideTheDialog)
{
    // Queued before opening, because the first showing already asks for the company; the main
    // window is thus closed while that dialog is still open.
    testenv::script().onModal([this](QWidget *) {
        form->close();
        return int(dlg::mrCancel);
    });
    openMainWindow();
    EXPECT_EQ(selections(), 1);
    EXPECT_FALSE(form->isVisible());
    // Nothing more is asked once the window is closed.
    activate(form);
    EXPECT_EQ(selections(), 1);
}
