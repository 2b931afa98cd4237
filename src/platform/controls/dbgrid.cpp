#include "platform/controls/dbgrid.h"

#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace controls {

// Draws the cells through the grid and makes its cell editors.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_grid->paintCell(p, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int c = index.column();
        const bool button = c < m_grid->m_columns.size() && m_grid->m_columns.at(c).editButton;
        const QStringList pickList = c < m_grid->m_columns.size() ? m_grid->m_columns.at(c).pickList : QStringList();
        QLineEdit *edit = nullptr;
        QWidget *editor = nullptr;
        if (!pickList.isEmpty()) {
            // Opened with F4 or Alt+Down; the text is the cell's, typed or picked.
            auto *combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("PickList"));
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setFrame(false);
            combo->addItems(pickList);
            combo->setCompleter(nullptr);
            // The combo box is its line edit's focus proxy already: the key
            // that opens the cell reaches the line edit through it.
            edit = combo->lineEdit();
            editor = combo;
        } else if (button) {
            editor = new QWidget(parent);
            auto *l = new QHBoxLayout(editor);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(0);
            edit = new QLineEdit(editor);
            edit->setFrame(false);
            auto *b = new QToolButton(editor);
            b->setObjectName(QStringLiteral("EditButton"));
            b->setText(QStringLiteral("..."));
            b->setFocusPolicy(Qt::NoFocus);
            l->addWidget(edit);
            l->addWidget(b);
            editor->setFocusProxy(edit);
            QObject::connect(b, &QToolButton::clicked, m_grid, &DBGrid::editButtonClick);
        } else {
            edit = new QLineEdit(parent);
            edit->setFrame(false);
            editor = edit;
        }
        edit->setObjectName(QStringLiteral("InplaceEditor"));
        if (db::Field *f = m_grid->m_model->field(c))
            if (f->dataType() == db::FieldType::String && f->size() > 0)
                edit->setMaxLength(f->size());
        edit->installEventFilter(m_grid);
        m_grid->m_editor = edit;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        // The pick list stands on the cell's value (none for a value not in it).
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (combo)
            combo->setCurrentIndex(combo->findText(text));
        if (QLineEdit *e = lineEdit(editor)) {
            e->setText(text);
            // A typed key replaces the value, as in a plain cell.
            if (combo)
                e->selectAll();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QLineEdit *e = lineEdit(editor);
        if (!e)
            return;
        // A value the field refuses (or a check of the window on it) must not
        // unwind through the view's commit, which would leave the editor
        // without its key handling: the grid raises it once the commit is over.
        try {
            model->setData(index, e->text(), Qt::EditRole);
        } catch (...) {
            m_grid->refuse(std::current_exception());
        }
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

    static QLineEdit *lineEdit(QWidget *editor)
    {
        if (auto *e = qobject_cast<QLineEdit *>(editor))
            return e;
        return editor->findChild<QLineEdit *>();
    }

private:
    DBGrid *m_grid;
};

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DatasetModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    connect(m_model, &DatasetModel::currentRowChanged, this, &DBGrid::followDataset);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumns);
    applyOptions();
}

void DBGrid::setDataSource(db::DataSource *source)
{
    m_model->setDataSource(source);
    applyColumns();
}

void DBGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    QStringList names, titles, formats;
    QList<bool> ro;
    for (const GridColumn &c : columns) {
        names << c.fieldName;
        titles << c.title;
        formats << c.displayFormat;
        ro << c.readOnly;
    }
    m_model->setReadOnlyColumns(ro);
    m_model->setDisplayFormats(formats);
    m_model->setTitles(titles);
    m_model->setFieldNames(names);
    applyColumns();
}

void DBGrid::applyColumns()
{
    for (int i = 0; i < m_columns.size() && i < m_model->columnCount(); ++i)
        setColumnWidth(i, fittingWidth(i));
}

int DBGrid::fittingWidth(int column) const
{
    // The width asked for, or more where the title or a typical number
    // (a sign and two digits in the column's picture) would be cut off.
    const GridColumn &c = m_columns.at(column);
    int width = c.width;
    if (m_options & dgTitles)
        width = qMax(width, horizontalHeader()->sectionSizeHint(column));
    db::Field *f = m_model->field(column);
    if (!c.displayFormat.isEmpty() && f
        && (f->dataType() == db::FieldType::Float || f->dataType() == db::FieldType::Currency)) {
        const QFontMetrics fm(c.fontSet ? c.font : font());
        width = qMax(width, fm.horizontalAdvance(fmt::formatFloat(c.displayFormat, -99)) + 6);
    }
    return width;
}

void DBGrid::setOptions(GridOptions o)
{
    const bool titles = (m_options ^ o) & dgTitles;
    m_options = o;
    applyOptions();
    if (titles)
        applyColumns();
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    applyOptions();
}

void DBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options & dgTitles);
    verticalHeader()->setVisible(m_options & dgIndicator);
    setShowGrid(m_options & (dgColLines | dgRowLines));
    horizontalHeader()->setSectionResizeMode(m_options & dgColumnResize ? QHeaderView::Interactive
                                                                        : QHeaderView::Fixed);
    setTabKeyNavigation(m_options & dgTabs);
    const bool rows = m_options & dgRowSelect;
    setSelectionBehavior(rows ? SelectRows : SelectItems);
    setSelectionMode(m_options & dgMultiSelect ? ExtendedSelection : SingleSelection);
    const bool editing = (m_options & dgEditing) && !m_readOnly && !rows;
    m_model->setEditable(editing);
    setEditTriggers(editing ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
    viewport()->update();
}

int DBGrid::selectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : m_lastColumn; }

void DBGrid::setSelectedIndex(int column)
{
    const int row = m_model->currentRow();
    if (row >= 0)
        setCurrentIndex(m_model->index(row, column));
    else
        m_lastColumn = column;
}

db::Field *DBGrid::selectedField() const { return m_model->field(selectedIndex()); }

QLineEdit *DBGrid::inplaceEditor() const { return m_editor; }

QList<int> DBGrid::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        if (i.row() < m_model->rowCount() && !rows.contains(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<db::Row> DBGrid::selectedRecords() const
{
    QList<db::Row> out;
    for (int r : selectedRows()) {
        db::Row rec = m_model->record(r);
        if (!rec.values.isEmpty())
            out << rec;
    }
    return out;
}

void DBGrid::followDataset(int row)
{
    m_following = true;
    if (row < 0) {
        setCurrentIndex(QModelIndex());
    } else {
        const int col = qMax(0, currentIndex().isValid() ? currentIndex().column() : m_lastColumn);
        const QModelIndex idx = m_model->index(row, qMin(col, m_model->columnCount() - 1));
        // A click that moved the record has set the selection already (a
        // Ctrl+click adds to it); setting the same index again would leave
        // only this row selected.
        // With multi-select the rows stay as the user selected them: a move of
        // the dataset itself (a delete, a reload) selects nothing.
        if (currentIndex() != idx) {
            if (m_options & dgMultiSelect)
                selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            else
                setCurrentIndex(idx);
        }
        scrollTo(idx);
    }
    m_following = false;
    viewport()->update();
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    const int oldCol = previous.isValid() ? previous.column() : m_lastColumn;
    if (current.isValid() && current.column() != oldCol) {
        if (oldCol >= 0)
            doColExit(oldCol);
        m_lastColumn = current.column();
        doColEnter(current.column());
    }
    if (!m_following && current.isValid() && current.row() != m_model->currentRow())
        m_model->moveTo(current.row());
    viewport()->update();
}

bool DBGrid::canEditRecords() const
{
    db::Dataset *ds = dataSet();
    return ds && ds->active() && ds->canModify() && !m_readOnly && (m_options & dgEditing);
}

void DBGrid::appendOrNext()
{
    db::Dataset *ds = dataSet();
    if (!ds || !ds->active())
        return;
    if (ds->state() == db::DatasetState::Insert) {
        // Down on a new row nobody typed in stays there; a typed one is
        // stored and the move goes on from it (at the end: the next new row).
        if (!ds->modified())
            return;
        ds->post();
    }
    ds->next();
    if (ds->eof() && canEditRecords()) {
        m_model->expectAppend();
        ds->append();
    }
}

void DBGrid::dropUntouchedRow()
{
    db::Dataset *ds = dataSet();
    if (ds && ds->active() && ds->state() == db::DatasetState::Insert && !ds->modified())
        ds->cancel();
}

void DBGrid::insertRecord()
{
    if (!canEditRecords())
        return;
    // A new row nobody typed in is dropped, not stored, before the next one.
    commitEditor();
    dropUntouchedRow();
    dataSet()->insert();
}

void DBGrid::deleteRecord()
{
    db::Dataset *ds = dataSet();
    if (!ds || !ds->active() || m_readOnly || !ds->canModify())
        return;
    if (ds->state() == db::DatasetState::Insert) {
        ds->cancel();
        return;
    }
    if (ds->isEmpty())
        return;
    if ((m_options & dgConfirmDelete)
        && dlg::messageDlg(QStringLiteral("Record verwijderen?"), dlg::MsgType::Confirmation,
                           dlg::mbOK | dlg::mbCancel, dlg::IDOK)
               != dlg::mrOk)
        return;
    ds->deleteRecord();
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    const int row = m_model->currentRow();
    keyDown(event);
    // A move by key selects the row moved to alone (Shift and Ctrl keep the
    // view's own selecting).
    if ((m_options & dgMultiSelect) && m_model->currentRow() != row && currentIndex().isValid()
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DBGrid::keyDown(QKeyEvent *event)
{
    db::Dataset *ds = dataSet();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        if (!ctrl) {
            appendOrNext();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        if (!ctrl && ds && ds->active()) {
            if (ds->state() == db::DatasetState::Insert && !ds->modified())
                ds->cancel();
            else
                ds->prior();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (!ctrl) {
            insertRecord();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (ctrl) {
            deleteRecord();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (ds && (ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert)) {
            ds->cancel();
            event->accept();
            return;
        }
        event->ignore();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl && ds && ds->active()) {
            dropUntouchedRow();
            event->key() == Qt::Key_Home ? ds->first() : ds->last();
            event->accept();
            return;
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (ds && ds->active()) {
            const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()) - 1);
            dropUntouchedRow();
            ds->moveBy(event->key() == Qt::Key_PageDown ? page : -page);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((editTriggers() & EditKeyPressed) && currentIndex().isValid()) {
            edit(currentIndex(), EditKeyPressed, event);
            event->accept();
            return;
        }
        event->ignore();
        return;
    default:
        break;
    }
    std::optional<QKeyEvent> replaced;
    if (!passKeyPress(event, replaced)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(replaced ? &*replaced : event);
}

bool DBGrid::passKeyPress(const QKeyEvent *event, std::optional<QKeyEvent> &replaced)
{
    const QString t = event->text();
    if (!OnKeyPress || t.size() != 1 || !t.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier))
        return true;
    QChar c = t.at(0);
    OnKeyPress(c);
    if (c.isNull())
        return false;
    if (c != t.at(0))
        replaced.emplace(event->type(), event->key(), event->modifiers(), QString(c));
    return true;
}

QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!m_tabSkipsReadOnly || (action != MoveNext && action != MovePrevious) || editTriggers() == NoEditTriggers
        || !next.isValid())
        return next;
    // Tab passes over the columns nobody types in (computed or read-only):
    // first the rest of the row, then the row the view's Tab goes on to.
    const int step = action == MoveNext ? 1 : -1;
    auto typeable = [&](int row, int from) {
        for (int c = from; c >= 0 && c < m_model->columnCount(); c += step) {
            const QModelIndex i = m_model->index(row, c);
            if (!isColumnHidden(c) && (i.flags() & Qt::ItemIsEditable))
                return i;
        }
        return QModelIndex();
    };
    const QModelIndex from = currentIndex();
    if (from.isValid())
        if (const QModelIndex i = typeable(from.row(), from.column() + step); i.isValid())
            return i;
    if (from.isValid() && next.row() == from.row())
        return next;
    const QModelIndex i = typeable(next.row(), next.column());
    return i.isValid() ? i : next;
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger != NoEditTriggers && trigger != CurrentChanged && (editTriggers() & trigger)) {
        // A record the window has not put into edit state (automatic edit off)
        // opens no editor.
        db::DataSource *src = dataSource();
        db::Dataset *ds = dataSet();
        const bool editing = ds && (ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert);
        if (!src || (!editing && !src->autoEdit())) {
            if (trigger == AnyKeyPressed)
                QApplication::beep();
            return false;
        }
    }
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The grid's own key handling of the cell editor comes before the view's.
    if (m_editor)
        m_editor->installEventFilter(this);
    return true;
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // A closed editor lives on until the event loop deletes it; it is no
    // longer the cell's editor (the next column's may be open by now).
    if (m_editor && (editor == m_editor || editor->isAncestorOf(m_editor)))
        m_editor = nullptr;
}

namespace {
QWidget *editorWidget(QWidget *edit, QWidget *viewport)
{
    QWidget *w = edit;
    while (w && w->parentWidget() && w->parentWidget() != viewport)
        w = w->parentWidget();
    return w;
}
} // namespace

void DBGrid::commitEditor()
{
    if (!m_editor)
        return;
    commitData(editorWidget(m_editor, viewport()));
    raiseRefused();
}

void DBGrid::discardEditor()
{
    if (!m_editor)
        return;
    QWidget *w = editorWidget(m_editor, viewport());
    m_editor = nullptr;
    closeEditor(w, QAbstractItemDelegate::RevertModelCache);
}

void DBGrid::refuse(std::exception_ptr error)
{
    const QString text = m_editor ? m_editor->text() : QString();
    if (m_refusalShowing && text == m_refusedText)
        return;
    m_refusedText = text;
    m_refusalShowing = true;
    m_refused = error;
    // A commit outside a key (the focus leaving the cell) raises it from the
    // event loop; Tab and Enter raise it at once (see eventFilter).
    QTimer::singleShot(0, this, [this] { raiseRefused(); });
}

void DBGrid::raiseRefused()
{
    if (std::exception_ptr e = std::exchange(m_refused, nullptr))
        std::rethrow_exception(e);
}

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!m_inside) {
        m_inside = true;
        doEnter();
    }
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    QWidget *to = QApplication::focusWidget();
    if (to && isAncestorOf(to))
        return;  // into the grid's own cell editor
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_inside = false;
    doExit();
}

void DBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (idx.isValid() && event->button() == Qt::LeftButton)
        doCellClick(idx.column());
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        m_refusalShowing = false;
    if (watched == m_editor && event->type() == QEvent::KeyPress && !m_replacing) {
        auto *k = static_cast<QKeyEvent *>(event);
        std::optional<QKeyEvent> replaced;
        if (!passKeyPress(k, replaced))
            return true;
        if (replaced) {
            // The replacement reaches the editor without meeting the hook again.
            m_replacing = true;
            QCoreApplication::sendEvent(m_editor, &*replaced);
            m_replacing = false;
            return true;
        }
        // Tab and Enter commit the cell first: a refused value keeps the
        // editor open with the focus, and its error goes to the caller.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return
            || k->key() == Qt::Key_Enter) {
            QWidget *editor = m_editor;
            while (editor->parentWidget() && editor->parentWidget() != viewport())
                editor = editor->parentWidget();
            commitData(editor);
            if (m_refused) {
                event->accept();
                raiseRefused();
            }
        }
        // Up and Down leave the cell editor and move to another record.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget *editor = m_editor;
            while (editor->parentWidget() && editor->parentWidget() != viewport())
                editor = editor->parentWidget();
            commitData(editor);
            if (m_refused) {
                raiseRefused();
            }
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            keyPressEvent(k);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DBGrid::doCellClick(int column) { emit cellClick(column); }
void DBGrid::doColEnter(int) { emit colEnter(); }
void DBGrid::doColExit(int) { emit colExit(); }
void DBGrid::doEnter() {}
void DBGrid::doExit() {}

void DBGrid::cellLook(const GridCell &, QColor &, QFont &, QColor &) {}

void DBGrid::drawColumnCell(QPainter *p, const QRect &rect, const GridCell &cell)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(p, rect, cell);
}

GridCell DBGrid::cellAt(const QModelIndex &index, bool selected) const
{
    GridCell c;
    c.row = index.row();
    c.column = index.column();
    if (db::Field *f = m_model->field(c.column))
        c.fieldName = f->fieldName();
    c.value = m_model->value(c.row, c.column);
    c.text = m_model->text(c.row, c.column);
    c.selected = selected;
    c.current = c.row == m_model->currentRow();
    return c;
}

void DBGrid::paintCell(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Rows selected to act on stay marked while another control (or a
    // dialog about them) has the focus: what is marked is what is acted on.
    const bool showSelection = hasFocus() || m_editor || (m_options & (dgAlwaysShowSelection | dgMultiSelect));
    const bool selected = (option.state & QStyle::State_Selected) && showSelection;
    GridCell cell = cellAt(index, selected);
    const int col = index.column();
    QColor color = col < m_columns.size() && m_columns.at(col).color.isValid() ? m_columns.at(col).color
                                                                               : palette().color(QPalette::Base);
    QFont font = col < m_columns.size() && m_columns.at(col).fontSet ? m_columns.at(col).font : this->font();
    QColor textColor = palette().color(QPalette::Text);
    cellLook(cell, color, font, textColor);
    if (selected) {
        color = palette().color(QPalette::Highlight);
        textColor = palette().color(QPalette::HighlightedText);
    }
    p->save();
    p->fillRect(option.rect, color);
    if (m_defaultDrawing) {
        p->setFont(font);
        p->setPen(textColor);
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        const QRect r = option.rect.adjusted(2, 0, -2, 0);
        p->drawText(r, align, QFontMetrics(font).elidedText(cell.text, Qt::ElideRight, r.width()));
    }
    p->restore();
    cell.background = color;
    drawColumnCell(p, option.rect, cell);
}

} // namespace controls
