#pragma once
// The data grid: rows of a data source's dataset, with columns (field,
// title, width, read-only, an edit button or a pick list), the grid options of the old
// grid (editing, titles, indicator, row select ...), a cell-drawing hook,
// and its keys: Down at the last row appends a record (with editing on),
// Insert inserts one, Ctrl+Delete deletes the current one after asking,
// Esc cancels the edit. The grid's current row is the dataset's current
// record.

#include "platform/controls/datasetmodel.h"

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;

namespace controls {

enum GridOption : unsigned {
    dgEditing = 1u << 0,
    dgAlwaysShowEditor = 1u << 1,
    dgTitles = 1u << 2,
    dgIndicator = 1u << 3,
    dgColumnResize = 1u << 4,
    dgColLines = 1u << 5,
    dgRowLines = 1u << 6,
    dgTabs = 1u << 7,
    dgRowSelect = 1u << 8,
    dgAlwaysShowSelection = 1u << 9,
    dgConfirmDelete = 1u << 10,
    dgCancelOnExit = 1u << 11,
    dgMultiSelect = 1u << 12,
};
using GridOptions = unsigned;
inline constexpr GridOptions kDefaultGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines
                                                   | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;

struct GridColumn {
    GridColumn() = default;
    GridColumn(const QString &field, const QString &caption = {}, int w = 64)
        : fieldName(field), title(caption), width(w)
    {
    }
    QString fieldName;
    QString title;            // empty: the field name
    int width = 64;
    bool readOnly = false;
    bool editButton = false;  // an edit button ("...") in the cell editor
    QStringList pickList;     // values offered in a drop-down of the cell editor (typing stays free)
    QString displayFormat;    // number picture ("0.000"), see fmt::formatFloat
    QColor color;             // background; invalid: the grid's
    QFont font;               // used when fontSet
    bool fontSet = false;
};

// What the drawing hooks get to know of one data cell.
struct GridCell {
    int row = -1;
    int column = -1;
    QString fieldName;
    QVariant value;   // typed value of the cell's field on that row
    QString text;
    bool selected = false;  // the grid highlights it
    bool current = false;   // on the current record
    QColor background;      // the colour the cell was filled with
};

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_model->dataSource(); }
    db::Dataset *dataSet() const { return m_model->dataSet(); }
    DatasetModel *datasetModel() const { return m_model; }

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &column(int i) { return m_columns[i]; }

    GridOptions options() const { return m_options; }
    virtual void setOptions(GridOptions o);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // Tab and Shift+Tab pass over the columns nobody types in (read-only
    // or computed) while the grid edits.
    bool tabSkipsReadOnly() const { return m_tabSkipsReadOnly; }
    void setTabSkipsReadOnly(bool on) { m_tabSkipsReadOnly = on; }
    bool defaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on) { m_defaultDrawing = on; }

    // The current column (of the columns list) and the field under it.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    db::Field *selectedField() const;
    // The rows the user selected (with dgMultiSelect: Ctrl+click adds or
    // removes a row, Shift+click a range; a plain click or a move selects
    // the current row alone), in row order, and their records as the grid
    // holds them (row id and values in field order), for acting on them
    // by key.
    QList<int> selectedRows() const;
    QList<db::Row> selectedRecords() const;
    // Hands the open cell editor's text to the record (a refused value is
    // raised, the editor stays), or closes it without doing so: for the
    // owner's save and cancel, which otherwise would meet the text when the
    // editor loses the focus afterwards.
    void commitEditor();
    void discardEditor();
    // The cell editor, while one is open.
    QLineEdit *inplaceEditor() const;

    // The owner's key handler runs before the grid's; true swallows the key.
    std::function<bool(QKeyEvent *)> OnKeyDown;
    // Characters typed in the grid or its cell editor; set to a null QChar
    // to refuse, or to another character to replace it.
    std::function<void(QChar &)> OnKeyPress;
    // After a cell's default drawing.
    std::function<void(QPainter *, const QRect &, const GridCell &)> OnDrawColumnCell;

    // For the delegate: look and drawing of one data cell.
    void paintCell(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index);

signals:
    void editButtonClick();
    void cellClick(int column);
    void colEnter();
    void colExit();

protected:
    // The standard key handling, for subclasses that replace a part of it.
    virtual void keyDown(QKeyEvent *event);
    // The background, font and text colour of a data cell before drawing.
    virtual void cellLook(const GridCell &cell, QColor &color, QFont &font, QColor &fontColor);
    // Drawing after the default one (runs OnDrawColumnCell).
    virtual void drawColumnCell(QPainter *p, const QRect &rect, const GridCell &cell);
    virtual void doCellClick(int column);
    virtual void doColEnter(int column);
    virtual void doColExit(int column);
    virtual void doEnter();
    virtual void doExit();
    // Standard keys, one each.
    void appendOrNext();
    void insertRecord();
    void deleteRecord();
    bool canEditRecords() const;
    // Cancels a new row nobody typed in, so that no move stores it.
    void dropUntouchedRow();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridDelegate;
    // A commit the model refused: raised after the view's commit has ended.
    void refuse(std::exception_ptr error);
    void raiseRefused();
    std::exception_ptr m_refused;
    // The text last refused, until the editor gets its next key: the focus
    // that the answer moves about commits that text once more, and that is
    // no second refusal.
    QString m_refusedText;
    bool m_refusalShowing = false;
    void followDataset(int row);
    void applyOptions();
    void applyColumns();
    int fittingWidth(int column) const;
    GridCell cellAt(const QModelIndex &index, bool selected) const;
    // Runs OnKeyPress on a typed character: false when it refused the key;
    // `replaced` is set when it gave another character.
    bool passKeyPress(const QKeyEvent *event, std::optional<QKeyEvent> &replaced);

    DatasetModel *m_model;
    QList<GridColumn> m_columns;
    GridOptions m_options = kDefaultGridOptions;
    bool m_readOnly = false;
    bool m_defaultDrawing = true;
    bool m_tabSkipsReadOnly = false;
    bool m_following = false;
    bool m_replacing = false;
    bool m_inside = false;  // the focus is on the grid or its cell editor
    int m_lastColumn = -1;
    QPointer<QLineEdit> m_editor;
};

} // namespace controls
