/*
 * Drives the check-box grid by keyboard and mouse over the three articles of Env, then reads the
 * outcome from the table: the field value, the row count and whether the table is browsing or
 * inserting. The grid's extra options decide whether a key toggles, is swallowed or goes on to the
 * standard grid behaviour. The column that has the focus matters too, as text editing is off on a
 * check box.
 */
#include "platform/controls/checkboxgrid.h"

#include "fixture.h"
#include "platform/dialogs/dialogs.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {

// Actief is the first column, so the grid opens on a check box. Declare the Env before this, so
// that the data source outlives the grid that uses it.
struct CheckGrid {
    TCKDBGRID grid;
    explicit CheckGrid(db::DataSource *src, TExOptions ex = eoBooleanAsCheckBox | eoDisableDelete)
    {
        grid.setObjectName(QStringLiteral("GegevensDBGridESC"));
        grid.setExOptions(ex);
        grid.setScrollBars(ssHorizontal);
        grid.setDataSource(src);
        grid.setColumns({controls::GridColumn(QStringLiteral("Actief"), QStringLiteral("J/N"), 30),
                         controls::GridColumn(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 120),
                         controls::GridColumn(QStringLiteral("Verkoopprijs"), QStringLiteral("Korting %"), 60)});
        grid.resize(300, 150);
        showActive(&grid);
        grid.setFocus();
    }
};

// Reads the table's current row, so the answer depends on where the grid has moved it.
bool actief(Env &env) { return env.table->fieldByName(QStringLiteral("Actief")).asBoolean(); }

TEST(CKDBGrid, SpaceTogglesAndPostsAtOnce)
{
    Env env(QStringLiteral("space"));
    CheckGrid w(env.source.get());
    ASSERT_EQ(w.grid.selectedIndex(), 0);
    EXPECT_TRUE(w.grid.isCheckBoxColumn(0));
    EXPECT_FALSE(w.grid.options() & controls::dgEditing);  // no text editor on the check box
    ASSERT_TRUE(actief(env));
    QTest::keyClick(&w.grid, Qt::Key_Space);
    EXPECT_FALSE(actief(env));
    // Browse shows that the change was posted by the key itself, without leaving the row.
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
    QTest::keyClick(&w.grid, Qt::Key_Space);
    EXPECT_TRUE(actief(env));

    // A click on a check box toggles as well.
    const QRect r = w.grid.visualRect(w.grid.model()->index(1, 0));
    // Article 2 starts inactive, being even. One click has to move to that row and toggle it, so
    // it ends active.
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(env.value("Kode"), QStringLiteral("2"));
    EXPECT_TRUE(actief(env));

    // Leaving the check-box column gives editing back.
    QTest::keyClick(&w.grid, Qt::Key_Right);
    EXPECT_TRUE(w.grid.options() & controls::dgEditing);
}

TEST(CKDBGrid, RowSelectDoesNotToggle)
{
    Env env(QStringLiteral("rowselect"));
    CheckGrid w(env.source.get());
    // With whole rows selected, neither Space nor a click may change the value. Both act on
    // article 1, which stays active.
    w.grid.setOptions(w.grid.options() | controls::dgRowSelect);
    QTest::keyClick(&w.grid, Qt::Key_Space);
    const QRect r = w.grid.visualRect(w.grid.model()->index(0, 0));
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(actief(env));
}

TEST(CKDBGrid, CtrlDeleteAndInsertSwallowed)
{
    Env env(QStringLiteral("swallow"));
    CheckGrid w(env.source.get(), eoBooleanAsCheckBox | eoDisableDelete | eoDisableInsert);
    QTest::keyClick(&w.grid, Qt::Key_Right);  // off the check box: editing is on
    QTest::keyClick(&w.grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(&w.grid, Qt::Key_Insert);
    EXPECT_EQ(env.table->recordCount(), 3);
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
    // No dialog has appeared, so Ctrl+Delete is stopped before the grid asks for confirmation.
    EXPECT_TRUE(testenv::script().shown().isEmpty());

    // Without the options the standard grid asks and deletes, and inserts.
    w.grid.setExOptions(eoBooleanAsCheckBox);
    // The answer must be ready before the key press, because the question is asked while that key
    // is being handled.
    testenv::script().answer(dlg::IDOK);
    QTest::keyClick(&w.grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(env.table->recordCount(), 2);
    QTest::keyClick(&w.grid, Qt::Key_Insert);
    EXPECT_EQ(env.table->state(), db::DatasetState::Insert);
}

TEST(CKDBGrid, DownAppendsOnlyAfterReachingTheEnd)
{
    Env env(QStringLiteral("down"));
    CheckGrid w(env.source.get());
    QTest::keyClick(&w.grid, Qt::Key_Right);
    QTest::keyClick(&w.grid, Qt::Key_Down);
    QTest::keyClick(&w.grid, Qt::Key_Down);
    EXPECT_EQ(env.value("Kode"), QStringLiteral("3"));
    // Standing on the last row is not yet the end. The first two presses go from 1 to 3, the third
    // runs into the end, and only the fourth appends.
    EXPECT_FALSE(env.table->eof());
    QTest::keyClick(&w.grid, Qt::Key_Down);  // reaches the end of the file
    EXPECT_TRUE(env.table->eof());
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
    QTest::keyClick(&w.grid, Qt::Key_Down);  // appends
    EXPECT_EQ(env.table->state(), db::DatasetState::Insert);
    // Drops the new row, so that the count below is still 3.
    env.table->cancel();

    // eoDisableInsert blocks the append.
    w.grid.setExOptions(eoBooleanAsCheckBox | eoDisableInsert);
    env.table->last();
    // Two presses, because the first may only reach the end and the second is the one that would
    // append.
    QTest::keyClick(&w.grid, Qt::Key_Down);
    QTest::keyClick(&w.grid, Qt::Key_Down);
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
    EXPECT_EQ(env.table->recordCount(), 3);
}

} // namespace
