/*
 * Drives a DBGrid with simulated keys and mouse clicks and checks both ends: what the grid's model
 * shows, and the position, state and stored values of the table behind it. Data goes from the
 * table through the data source into the model; a key or click comes back as a move, an edit, an
 * insert or a delete. Most tests use GridWindow, which shows a focused grid with the three columns
 * of columns(), while the others set up a DBGrid themselves. A table made without a row count
 * holds three records: Kode 1 to 3, priced 1.5 times their Kode.
 */
#include "platform/controls/dbgrid.h"

#include "fixture.h"
#include "platform/controls/fielderror.h"
#include "platform/dialogs/dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ctltest;
using controls::DBGrid;

namespace {

// Each column takes a field name, a title and a width. Only the price column has a title that
// differs from its field, so it is the one that proves a header shows titles and not field names.
QList<controls::GridColumn> columns()
{
    controls::GridColumn kode{QStringLiteral("Kode"), QStringLiteral("Kode"), 50};
    controls::GridColumn naam{QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 150};
    controls::GridColumn prijs{QStringLiteral("Verkoopprijs"), QStringLiteral("Prijs"), 70};
    return {kode, naam, prijs};
}

// Declare the Env before this window in a test: locals are destroyed in reverse order, so the grid
// then goes while its data source still exists.
struct GridWindow {
    DBGrid grid;
    explicit GridWindow(db::DataSource *src)
    {
        grid.setObjectName(QStringLiteral("GegevensDBGrid"));
        grid.resize(400, 300);
        grid.setDataSource(src);
        grid.setColumns(columns());
        showActive(&grid);
        // Focus comes after the window is active, because a widget in an inactive window does not
        // hold the application's focus.
        grid.setFocus();
    }
    // Reads the display role, so the expected strings are the formatted text, with a decimal
    // comma, and not the raw field value.
    QString cell(int row, int col) const { return grid.model()->index(row, col).data().toString(); }
};

TEST(DBGrid, ShowsTheRecordsAndFollowsTheCurrentOne)
{
    Env env(QStringLiteral("rows"));
    GridWindow w(env.source.get());
    // An assertion, since the cell checks below need these rows to exist.
    ASSERT_EQ(w.grid.model()->rowCount(), 3);
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("Artikel 2"));
    // Price 2 x 1.5 = 3 shows without decimals, while 1 x 1.5 shows as 1,5: without a display
    // format no zeros are padded.
    EXPECT_EQ(w.cell(1, 2), QStringLiteral("3"));
    EXPECT_EQ(w.cell(0, 2), QStringLiteral("1,5"));
    EXPECT_EQ(w.grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Prijs"));
    EXPECT_EQ(w.grid.columnWidth(1), 150);
    EXPECT_EQ(w.grid.currentIndex().row(), 0);

    // From here both directions are checked: the table moves and the grid follows, then a click
    // and a key in the grid move the table.
    env.table->next();
    EXPECT_EQ(w.grid.currentIndex().row(), 1);
    // A click on a row moves the table there.
    const QRect r = w.grid.visualRect(w.grid.model()->index(2, 1));
    // Mouse events go to the viewport, whose coordinates visualRect() uses; sent to the grid
    // itself they would be off by the headers.
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(env.value("Kode"), QStringLiteral("3"));
    QTest::keyClick(&w.grid, Qt::Key_Up);
    EXPECT_EQ(env.value("Kode"), QStringLiteral("2"));
    EXPECT_EQ(w.grid.currentIndex().row(), 1);
}

// The format changes only the display role: 1.5 shows as 1,500 but is offered for editing as 1,5.
// The dot in the format marks the decimal place and comes out as a comma, and a column without a
// format keeps its plain text.
TEST(DBGrid, DisplayFormatOfANumberColumn)
{
    Env env(QStringLiteral("colformat"));
    DBGrid grid;
    auto cols = columns();
    cols[2].displayFormat = QStringLiteral("0.000");
    grid.setDataSource(env.source.get());
    grid.setColumns(cols);
    EXPECT_EQ(grid.model()->index(0, 2).data().toString(), QStringLiteral("1,500"));
    EXPECT_EQ(grid.model()->index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("1,5"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("Artikel 1"));
}

TEST(DBGrid, ReadsTheTableInBlocksWithoutMovingIt)
{
    // With blocks of 10, 35 records make three full blocks and a last one of 5, so the short final
    // block is covered too.
    Env env(QStringLiteral("blocks"), 35);
    int scrolls = 0;
    // Counts each move that the table reports. Filling the model must leave this at zero, or
    // handlers of the program would run for records that the user never visited.
    env.table->afterScroll = [&](db::Dataset &) { ++scrolls; };
    DBGrid grid;
    // The block size has to be set before the data source, because attaching the source already
    // reads the first block.
    grid.datasetModel()->setBlockSize(10);
    grid.resize(300, 120);
    grid.setDataSource(env.source.get());
    EXPECT_EQ(grid.datasetModel()->loadedRows(), 10);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(env.table->recNo(), 1);
    EXPECT_TRUE(env.table->bof());

    // Asks for the second block directly, without a view that scrolls. The table must still stand
    // on record 1 afterwards.
    grid.datasetModel()->fetchMore({});
    EXPECT_EQ(grid.datasetModel()->loadedRows(), 20);
    EXPECT_EQ(env.table->recNo(), 1);
    EXPECT_EQ(scrolls, 0);

    // Moving the table far on reads up to its record.
    env.table->last();
    // The current row must exist in the model before the grid can select it, so a jump to record
    // 35 loads the rows from 20 up to 35.
    EXPECT_EQ(grid.datasetModel()->loadedRows(), 35);
    EXPECT_EQ(grid.currentIndex().row(), 34);
    EXPECT_EQ(grid.model()->index(34, 0).data().toString(), QStringLiteral("35"));
    EXPECT_TRUE(env.table->eof());
}

TEST(DBGrid, ARecordWhoseKeyChangesMovesToItsPlace)
{
    Env env(QStringLiteral("moved"));
    GridWindow w(env.source.get());
    env.table->edit();
    // Changing Kode 1 to 10 changes the order from 1, 2, 3 to 2, 3, 10. The edited record goes
    // from row 0 to row 2, and the selection has to go with it.
    env.table->fieldByName(QStringLiteral("Kode")).setAsInteger(10);
    env.table->post();
    EXPECT_EQ(w.cell(0, 0), QStringLiteral("2"));
    EXPECT_EQ(w.cell(2, 0), QStringLiteral("10"));
    EXPECT_EQ(w.grid.currentIndex().row(), 2);
    // Walking follows record by record.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(&w.grid, Qt::Key_Up);
    // Two steps up from 10 pass 3 and end at 2. A model that kept the old order would show a row
    // that differs from the table's record.
    EXPECT_EQ(env.value("Kode"), QStringLiteral("2"));
    EXPECT_EQ(w.grid.currentIndex().row(), 0);
}

// The new record counts as a row of the model while it is still unsaved, hence four rows during
// the insert and three again after Esc.
TEST(DBGrid, DownAtTheLastRowAppends)
{
    Env env(QStringLiteral("append"));
    GridWindow w(env.source.get());
    env.table->last();
    QTest::keyClick(&w.grid, Qt::Key_Down);
    EXPECT_EQ(env.table->state(), db::DatasetState::Insert);
    EXPECT_EQ(w.grid.model()->rowCount(), 4);
    EXPECT_EQ(w.grid.currentIndex().row(), 3);
    // Esc drops the new row.
    QTest::keyClick(&w.grid, Qt::Key_Escape);
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
    EXPECT_EQ(w.grid.model()->rowCount(), 3);

    // Read-only, or without editing, Down only moves.
    for (int way = 0; way < 2; ++way) {
        // Each pass tests one barrier by itself: the second lifts read-only again, so that only
        // the missing dgEditing option can stop the append.
        if (way == 0)
            w.grid.setReadOnly(true);
        else {
            w.grid.setReadOnly(false);
            w.grid.setOptions(w.grid.options() & ~controls::dgEditing);
        }
        env.table->last();
        QTest::keyClick(&w.grid, Qt::Key_Down);
        // The pass number is printed on failure to tell the two cases apart.
        EXPECT_EQ(env.table->state(), db::DatasetState::Browse) << way;
        EXPECT_EQ(env.table->recordCount(), 3);
    }
}

TEST(DBGrid, AnUntouchedNewRowIsDroppedAndATypedOneGoesOnWithOneDown)
{
    Env env(QStringLiteral("untouched"));
    GridWindow w(env.source.get());
    // Insert, Ctrl+Home and PageDown leave the untouched row without storing it.
    for (const auto &[key, mods] : {std::pair{Qt::Key_Insert, Qt::KeyboardModifiers()},
                                    std::pair{Qt::Key_Home, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                    std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers()}}) {
        // Each round starts at the last record, as only there does Down open a new row.
        env.table->last();
        QTest::keyClick(&w.grid, Qt::Key_Down);
        ASSERT_EQ(env.table->state(), db::DatasetState::Insert);
        EXPECT_NO_THROW(QTest::keyClick(&w.grid, key, mods)) << key;
        EXPECT_EQ(env.table->recordCount(), 3) << key;
        // Drops any new row that the key left open, so the next round starts from the three stored
        // records.
        env.table->cancel();
    }
    // A typed new row is stored by one Down, which opens the next new row.
    env.table->last();
    QTest::keyClick(&w.grid, Qt::Key_Down);
    // Column 0 is Kode. The value 9 sorts after 1, 2 and 3, so the stored record stays at row 3,
    // where it is looked up below.
    w.grid.setCurrentIndex(w.grid.model()->index(3, 0));
    // The first typed character goes to the grid, which opens the cell editor with it; later keys
    // have to be sent to the editor.
    QTest::keyClicks(&w.grid, QStringLiteral("9"));
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Down);
    EXPECT_EQ(env.table->recordCount(), 4);
    EXPECT_EQ(env.table->state(), db::DatasetState::Insert);
    // Four stored records plus the new row that the same Down opened.
    EXPECT_EQ(w.grid.model()->rowCount(), 5);
    EXPECT_EQ(w.grid.currentIndex().row(), 4);
    EXPECT_EQ(w.cell(3, 0), QStringLiteral("9"));
    // Down on the untouched new row stays on it.
    QTest::keyClick(&w.grid, Qt::Key_Down);
    // Nothing was typed, so there is nothing to store and no second empty row may appear.
    EXPECT_EQ(env.table->recordCount(), 4);
    EXPECT_EQ(w.grid.model()->rowCount(), 5);
    env.table->cancel();
}

TEST(DBGrid, InsertAndCtrlDelete)
{
    Env env(QStringLiteral("insdel"));
    GridWindow w(env.source.get());
    env.table->next();
    QTest::keyClick(&w.grid, Qt::Key_Insert);
    EXPECT_EQ(env.table->state(), db::DatasetState::Insert);
    // The new row takes index 1 and pushes Artikel 2 down to index 2.
    EXPECT_EQ(w.grid.currentIndex().row(), 1);  // before the current row
    EXPECT_EQ(w.cell(2, 1), QStringLiteral("Artikel 2"));
    env.table->cancel();

    // Ctrl+Delete asks first; Cancel keeps the record, OK deletes it.
    env.table->locate(QStringLiteral("Kode"), 2);
    // The answer is set before the key is sent, because the question comes up while that key is
    // being handled.
    testenv::script().answer(dlg::IDCANCEL);
    QTest::keyClick(&w.grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(env.table->recordCount(), 3);
    testenv::script().answer(dlg::IDOK);
    QTest::keyClick(&w.grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(env.table->recordCount(), 2);
    // Both tries must have asked, the refused one as well as the accepted one.
    EXPECT_EQ(testenv::script().texts(),
              (QStringList{QStringLiteral("Record verwijderen?"), QStringLiteral("Record verwijderen?")}));
    EXPECT_EQ(w.grid.model()->rowCount(), 2);
    EXPECT_EQ(w.cell(1, 0), QStringLiteral("3"));
}

// With automatic edit off, typing in a cell may not start an edit by itself: no editor opens and
// the table stays in browse state. Once the program has called edit(), the same cell can be
// opened.
TEST(DBGrid, CellEditingWaitsForEditStateWithoutAutomaticEdit)
{
    Env env(QStringLiteral("celledit"));
    env.source->setAutoEdit(false);
    GridWindow w(env.source.get());
    w.grid.setCurrentIndex(w.grid.model()->index(0, 1));
    QTest::keyClicks(&w.grid, QStringLiteral("x"));
    EXPECT_EQ(w.grid.inplaceEditor(), nullptr);
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);

    env.table->edit();
    QTest::keyClick(&w.grid, Qt::Key_F2);
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    // Selects the old text so that the typed word replaces it instead of being added to it.
    w.grid.inplaceEditor()->selectAll();
    QTest::keyClicks(w.grid.inplaceEditor(), QStringLiteral("Krentenbol"));
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over after the key
    EXPECT_EQ(env.value("Omschrijving"), QStringLiteral("Krentenbol"));
    env.table->post();
    EXPECT_EQ(w.cell(0, 1), QStringLiteral("Krentenbol"));
}

TEST(DBGrid, AutomaticEditFromTheCellAndKeyPressHook)
{
    Env env(QStringLiteral("autocell"));
    GridWindow w(env.source.get());
    QString hooked;  // each typed character meets the hook once
    // The hook gets the character by reference: it may replace it, as the dot by a comma, or set
    // it to a null QChar to drop it.
    w.grid.OnKeyPress = [&hooked](QChar &c) {
        hooked += c;
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        else if (!c.isDigit() && c != QLatin1Char(','))
            c = QChar();
    };
    w.grid.setCurrentIndex(w.grid.model()->index(1, 2));
    QTest::keyClicks(&w.grid, QStringLiteral("4"));
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    // Forgets the key that opened the editor, so the check below covers only what is typed into
    // the editor itself.
    hooked.clear();
    QTest::keyClicks(w.grid.inplaceEditor(), QStringLiteral("x.75"));
    // The x is dropped and the dot becomes a comma, so 4 followed by x.75 gives 4,75. The hook
    // still saw the original characters.
    EXPECT_EQ(w.grid.inplaceEditor()->text(), QStringLiteral("4,75"));
    EXPECT_EQ(hooked, QStringLiteral("x.75"));
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Down);  // leaves the cell and the record
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);
    // Down has stored the record and moved on, so the table must go back to Kode 2 before its
    // price is read.
    env.table->locate(QStringLiteral("Kode"), 2);
    EXPECT_DOUBLE_EQ(env.table->fieldByName(QStringLiteral("Verkoopprijs")).asFloat(), 4.75);
}

TEST(DBGrid, EditButtonInACell)
{
    Env env(QStringLiteral("button"));
    DBGrid grid;
    auto cols = columns();
    // Set before the columns are handed to the grid, like the other column properties in these
    // tests.
    cols[0].editButton = true;
    grid.setDataSource(env.source.get());
    grid.setColumns(cols);
    grid.resize(400, 200);
    showActive(&grid);
    QSignalSpy clicks(&grid, &DBGrid::editButtonClick);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F2);
    // The button is a child of the viewport and is looked up by object name after F2 has opened
    // the cell.
    auto *b = grid.viewport()->findChild<QToolButton *>(QStringLiteral("EditButton"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(DBGrid, APickListOffersItsValuesAndLeavesTypingFree)
{
    Env env(QStringLiteral("picklist"));
    GridWindow w(env.source.get());
    auto cols = columns();
    cols[1].pickList = {QStringLiteral("Brood"), QStringLiteral("Gebak"), QStringLiteral("Taart")};
    // Replaces the columns that GridWindow set, now with a pick list on the description.
    w.grid.setColumns(cols);
    w.grid.setCurrentIndex(w.grid.model()->index(0, 1));
    QTest::keyClick(&w.grid, Qt::Key_F2);
    auto *combo = w.grid.viewport()->findChild<QComboBox *>(QStringLiteral("PickList"));
    ASSERT_NE(combo, nullptr);
    // The editor of a pick list cell is the line edit inside the combo box, so code that uses
    // inplaceEditor() works the same for both kinds of cell.
    ASSERT_EQ(w.grid.inplaceEditor(), combo->lineEdit());
    EXPECT_EQ(combo->count(), 3);
    // The cell's own text stays although it is not one of the three values; opening the editor
    // must not change the record.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Artikel 1"));
    // Alt+Down opens the list (it does not move to the next record); a pick
    // is the cell's text.
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(env.value("Kode"), QStringLiteral("1"));
    // One step down lands on the second value, Gebak, and Return takes it into the editor.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_EQ(w.grid.inplaceEditor()->text(), QStringLiteral("Gebak"));
    // With the list closed, a plain Down leaves the record again and stores the pick, which is why
    // record 1 is located next.
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Down);
    env.table->locate(QStringLiteral("Kode"), 1);
    EXPECT_EQ(env.table->fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Gebak"));
    // Typed text that is no value of the list goes in as typed.
    w.grid.setCurrentIndex(w.grid.model()->index(1, 1));
    QTest::keyClicks(&w.grid, QStringLiteral("K"));
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    QTest::keyClicks(w.grid.inplaceEditor(), QStringLiteral("oek"));
    // Up leaves the row just as Down does, and so stores the typed text.
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Up);
    env.table->locate(QStringLiteral("Kode"), 2);
    EXPECT_EQ(env.table->fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Koek"));
}

namespace {
// A Qt message handler is a plain function pointer that cannot capture anything, so the collected
// texts and the previous handler live at file level.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void keepWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
    // Passes each message on, so the normal test output stays complete while warnings are being
    // collected.
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

TEST(DBGrid, APickListCellOpensWithoutAQtWarning)
{
    Env env(QStringLiteral("picklistwarn"));
    GridWindow w(env.source.get());
    auto cols = columns();
    cols[1].pickList = {QStringLiteral("Brood"), QStringLiteral("Gebak")};
    w.grid.setColumns(cols);
    g_warnings.clear();
    // Until the previous handler is back, no ASSERT may stand here: it would return from the test
    // and leave this handler installed for the tests that follow.
    g_previous = qInstallMessageHandler(keepWarning);
    // Opened by F2, and by a typed key on the next row, which reaches the cell.
    w.grid.setCurrentIndex(w.grid.model()->index(0, 1));
    QTest::keyClick(&w.grid, Qt::Key_F2);
    // Kept in a variable so that the assertion on it can wait until the handler is restored.
    const bool opened = w.grid.inplaceEditor() != nullptr;
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Escape);
    w.grid.setCurrentIndex(w.grid.model()->index(1, 1));
    QTest::keyClicks(&w.grid, QStringLiteral("G"));
    // Lets queued events run while warnings are still being collected, so a late one is caught
    // too.
    QCoreApplication::processEvents();
    qInstallMessageHandler(g_previous);
    ASSERT_TRUE(opened);
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    EXPECT_EQ(w.grid.inplaceEditor()->text(), QStringLiteral("G"));
    // The focus may sit on the line edit or on the combo box around it, its parent widget.
    EXPECT_TRUE(w.grid.inplaceEditor()->hasFocus() || QApplication::focusWidget() == w.grid.inplaceEditor()->parentWidget());
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(DBGrid, AColumnIsAtLeastAsWideAsItsTitleAndATypicalNumber)
{
    Env env(QStringLiteral("widths"));
    GridWindow w(env.source.get());
    auto cols = columns();
    // A width of 10 is too narrow for the title, so the grid has to widen the column by itself.
    cols[0].width = 10;
    cols[0].title = QStringLiteral("Huisnummer");
    cols[2].width = 10;
    cols[2].title = QStringLiteral("Korting %");
    cols[2].displayFormat = QStringLiteral("0.000");
    w.grid.setColumns(cols);
    // Titles are measured in the header's font and numbers in the grid's own, as the two can
    // differ. The strict comparisons demand some room beyond the bare text.
    const QFontMetrics titels(w.grid.horizontalHeader()->font());
    EXPECT_GT(w.grid.columnWidth(0), titels.horizontalAdvance(QStringLiteral("Huisnummer")));
    EXPECT_GT(w.grid.columnWidth(2), titels.horizontalAdvance(QStringLiteral("Korting %")));
    EXPECT_GT(w.grid.columnWidth(2), w.grid.fontMetrics().horizontalAdvance(QStringLiteral("-99,000")));
    EXPECT_EQ(w.grid.columnWidth(1), 150);  // wide enough as asked
    EXPECT_EQ(w.grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Korting %"));
}

TEST(DBGrid, CellDrawingHookSeesEveryCellWithItsValue)
{
    Env env(QStringLiteral("draw"));
    GridWindow w(env.source.get());
    // Keyed by row and column, so a cell painted more than once still counts once: 3 rows x 3
    // columns = 9.
    QMap<QPair<int, int>, QVariant> seen;
    w.grid.OnDrawColumnCell = [&](QPainter *, const QRect &, const controls::GridCell &c) {
        seen[{c.row, c.column}] = c.value;
    };
    // repaint() paints at once, where update() would only queue the paint until events are
    // processed.
    w.grid.viewport()->repaint();
    EXPECT_EQ(seen.size(), 9);
    EXPECT_EQ(seen.value({2, 0}).toInt(), 3);
    EXPECT_EQ(seen.value({1, 1}).toString(), QStringLiteral("Artikel 2"));
}

} // namespace

namespace {

// "Nw. prs"-like column: a calculated field of the dataset.
void addCalculatedPrice(Env &env)
{
    // The table is closed while the field is added, and opening it again gives the records their
    // calculated value.
    env.table->close();
    env.table->addCalculatedField(db::fields::field("MetBtw", db::FieldType::Float));
    // Works on the dataset passed in, so the result belongs to the record being calculated: a
    // price of 1.5 gives 3.
    env.table->onCalcFields = [](db::Dataset &ds) {
        ds.fieldByName(QStringLiteral("MetBtw")).setAsFloat(ds.fieldByName(QStringLiteral("Verkoopprijs")).asFloat() * 2);
    };
    env.table->open();
}

} // namespace

TEST(DBGrid, ComputedColumnShowsEachRowsValueAndFollowsTyping)
{
    Env env(QStringLiteral("computed"));
    // Done before the grid is attached, so that the MetBtw field exists when a column asks for it.
    addCalculatedPrice(env);
    DBGrid grid;
    auto cols = columns();
    controls::GridColumn metBtw{QStringLiteral("MetBtw"), QStringLiteral("Met btw"), 60};
    metBtw.displayFormat = QStringLiteral("0.000");
    cols << metBtw;
    grid.setDataSource(env.source.get());
    grid.setColumns(cols);
    grid.resize(450, 200);
    showActive(&grid);
    grid.setFocus();
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), QStringLiteral("3,000"));
    // Row 2 is not the current record, yet it shows its own value: 4.5 x 2 = 9.
    EXPECT_EQ(grid.model()->index(2, 3).data().toString(), QStringLiteral("9,000"));
    // Read-only: no cell editor opens on it.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 3)) & Qt::ItemIsEditable);
    grid.setCurrentIndex(grid.model()->index(0, 3));
    QTest::keyClicks(&grid, QStringLiteral("5"));
    EXPECT_EQ(grid.inplaceEditor(), nullptr);
    // Typing a price in the row shows the new computed value before the post.
    grid.setCurrentIndex(grid.model()->index(1, 2));
    QTest::keyClicks(&grid, QStringLiteral("4"));
    ASSERT_NE(grid.inplaceEditor(), nullptr);
    // Tab hands the text to the field but keeps the row in edit state, so the 8,000 below is 4 x 2
    // from an unsaved price.
    QTest::keyClick(grid.inplaceEditor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(env.table->state(), db::DatasetState::Edit);
    EXPECT_EQ(grid.model()->index(1, 3).data().toString(), QStringLiteral("8,000"));
    env.table->post();
    EXPECT_EQ(grid.model()->index(1, 3).data().toString(), QStringLiteral("8,000"));
}

TEST(DBGrid, MultiSelectGivesTheSelectedRecords)
{
    Env env(QStringLiteral("multiselect"), 5);
    GridWindow w(env.source.get());
    // Replaces the whole option set. dgEditing is not in it, so clicks and keys here select rows
    // instead of opening cells.
    w.grid.setOptions(controls::dgTitles | controls::dgIndicator | controls::dgRowSelect | controls::dgMultiSelect);
    auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect r = w.grid.visualRect(w.grid.model()->index(row, 1));
        QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, mods, r.center());
    };
    auto kodes = [&] {
        QStringList out;
        // A Row holds its values by field position, so the position of Kode is looked up first.
        const int kode = env.table->fieldByName(QStringLiteral("Kode")).index();
        for (const db::Row &r : w.grid.selectedRecords())
            out << r.values.value(kode).toString();
        return out;
    };
    click(1, {});
    EXPECT_EQ(w.grid.selectedRows(), QList<int>({1}));
    click(3, Qt::ControlModifier);
    click(4, Qt::ControlModifier);
    // Row numbers start at 0 and Kode at 1, so rows 1, 3 and 4 are the records 2, 4 and 5.
    EXPECT_EQ(w.grid.selectedRows(), QList<int>({1, 3, 4}));
    EXPECT_EQ(kodes(), QStringList({"2", "4", "5"}));
    EXPECT_EQ(env.value("Kode"), QStringLiteral("5"));  // the last click's record is current
    click(3, Qt::ControlModifier);  // a second Ctrl+click takes a row out again
    EXPECT_EQ(kodes(), QStringList({"2", "5"}));
    click(1, {});
    // Shift selects the range from the last plain click, rows 1 to 3, and replaces the earlier
    // choice.
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(kodes(), QStringList({"2", "3", "4"}));
    // A move by key selects the current row alone.
    QTest::keyClick(&w.grid, Qt::Key_Down);
    // The Shift+click made record 4 current, so one Down gives record 5 and ends the range.
    EXPECT_EQ(kodes(), QStringList({"5"}));
}

TEST(DBGrid, ARefusedValueKeepsTheEditorAndItsFocusAndReachesTheCaller)
{
    Env env(QStringLiteral("refused"));
    GridWindow w(env.source.get());
    w.grid.setCurrentIndex(w.grid.model()->index(0, 2));
    QTest::keyClicks(&w.grid, QStringLiteral("1"));
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    // Together with the first key the text is 1,2,3, which is no number because of its second
    // comma.
    QTest::keyClicks(w.grid.inplaceEditor(), QStringLiteral(",2,3"));
    // The window's exception handler gets it; here it comes out of the key.
    EXPECT_THROW(QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Tab), controls::FieldValidationError);
    ASSERT_NE(w.grid.inplaceEditor(), nullptr);
    // The grid must still stand on the price column: a refused value may not let Tab move away and
    // lose the text.
    EXPECT_EQ(w.grid.selectedIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w.grid.inplaceEditor());
    w.grid.inplaceEditor()->setText(QStringLiteral("1,25"));
    QTest::keyClick(w.grid.inplaceEditor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Settles an edit that Tab may have left open, so the price read after locate() is the stored
    // one.
    env.table->checkBrowseMode();
    ASSERT_TRUE(env.table->locate(QStringLiteral("Kode"), 1));
    EXPECT_DOUBLE_EQ(env.table->fieldByName(QStringLiteral("Verkoopprijs")).asFloat(), 1.25);
}
