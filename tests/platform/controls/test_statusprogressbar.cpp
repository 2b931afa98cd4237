/*
 * Checks where TStatusProgressBar puts its progress bar, which panel numbers it refuses and that
 * the progress values reach the QProgressBar inside. Panels have to be added before the bar can be
 * put in one; -1 means in no panel and hides it. A refused number leaves the old one in place and
 * shows a message, which the tests read from testenv::script().
 */
#include "platform/controls/statusprogressbar.h"

#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusProgressBar, PanelNumberErrors)
{
    TStatusProgressBar bar;
    bar.resize(600, 20);
    QProgressBar *pb = bar.findChild<QProgressBar *>(QStringLiteral("ProgressBar_1"));
    ASSERT_EQ(pb, bar.progressBar());
    EXPECT_EQ(bar.ProgressBarInPanel(), -1);
    EXPECT_TRUE(pb->isHidden());

    bar.setProgressBarInPanel(0);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Panels should be defined first!")});
    EXPECT_EQ(bar.ProgressBarInPanel(), -1);
    // Going back to -1 is allowed without panels, so no second message appears.
    bar.setProgressBarInPanel(-1);
    EXPECT_EQ(testenv::script().texts().size(), 1);

    bar.addPanel(300);
    bar.addPanel(200);
    bar.addPanel(50);
    bar.setProgressBarInPanel(1);
    testenv::script().clear();
    // With three panels the numbers run from 0 to 2: 3 is one too high and -2 is below the -1 for
    // no panel.
    for (int p : {3, -2}) {
        bar.setProgressBarInPanel(p);
        EXPECT_EQ(bar.ProgressBarInPanel(), 1);
    }
    EXPECT_EQ(testenv::script().texts(),
              (QStringList{QStringLiteral("Invalid Panel number"), QStringLiteral("Invalid Panel number")}));
}

TEST(StatusProgressBar, BarPlacedInItsPanel)
{
    TStatusProgressBar bar;
    bar.resize(600, 20);
    bar.addPanel(300);
    bar.addPanel(200);
    bar.addPanel(50);
    // isVisible() is true for a child only when its parents are shown too.
    bar.show();
    bar.setProgressBarInPanel(1);
    QProgressBar *pb = bar.progressBar();
    EXPECT_TRUE(pb->isVisible());
    // Panel 1 starts at 300, behind the first panel. The bar lies 2 pixels in from the left and
    // the top and runs to the far edges: 200 - 2 = 198 wide and 20 - 2 = 18 high.
    EXPECT_EQ(pb->geometry(), QRect(302, 2, 198, 18));
    bar.setProgressBarInPanel(-1);
    EXPECT_FALSE(pb->isVisible());
}

TEST(StatusProgressBar, ProgressForwardsToTheBar)
{
    TStatusProgressBar bar;
    bar.setProgressMin(0);
    bar.setProgressMax(100);
    bar.setProgressStep(1);
    bar.setProgressPosition(40);
    EXPECT_EQ(bar.progressBar()->value(), 40);
    EXPECT_EQ(bar.ProgressPosition(), 40);
    bar.StepIt();
    EXPECT_EQ(bar.progressBar()->value(), 41);
    EXPECT_EQ(bar.progressBar()->maximum(), 100);
}

} // namespace
