/*
 * Draws Boolean fields as check boxes in a data grid and toggles them by click or Space. While
 * such a column is current, opCheckBox keeps the owner's options in m_savedOptions and takes
 * dgEditing out of the live ones; leaving the column or the grid puts them back. setOptions and
 * toggle look at m_opCheckBox to know which of the two sets holds the owner's wishes. keyDown
 * handles a few keys itself and passes the rest to the base grid.
 */
#include "platform/controls/checkboxgrid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

TCKDBGRID::TCKDBGRID(QWidget *parent) : controls::DBGrid(parent) {}

void TCKDBGRID::setExOptions(TExOptions o)
{
    m_exOptions = o;
    viewport()->update();
}

void TCKDBGRID::setScrollBars(TScrollStyle s)
{
    m_scrollBars = s;
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool TCKDBGRID::isCheckBoxColumn(int column) const
{
    if (!(m_exOptions & eoBooleanAsCheckBox))
        return false;
    db::Field *f = datasetModel()->field(column);
    return f && f->dataType() == db::FieldType::Boolean;
}

// No text editor opens on a check box: editing is off while one is current.
void TCKDBGRID::doColEnter(int column)
{
    if (isCheckBoxColumn(column))
        opCheckBox(true);
    controls::DBGrid::doColEnter(column);
}

void TCKDBGRID::doColExit(int column)
{
    if (isCheckBoxColumn(column))
        opCheckBox(false);
    controls::DBGrid::doColExit(column);
}

// Focus can come back while a check box is already current, without a column change, so entering
// and leaving the grid make the same switch as the columns do.
void TCKDBGRID::doEnter()
{
    if (isCheckBoxColumn(selectedIndex()))
        opCheckBox(true);
    controls::DBGrid::doEnter();
}

void TCKDBGRID::doExit()
{
    if (isCheckBoxColumn(selectedIndex()))
        opCheckBox(false);
    controls::DBGrid::doExit();
}

void TCKDBGRID::opCheckBox(bool op)
{
    // A second entry, by column and then by focus, must not save again: the live options already
    // lack dgEditing and the owner's setting would be lost.
    if (op == m_opCheckBox)
        return;
    if (op) {
        m_savedOptions = options();
        m_opCheckBox = true;
        // The base version is called directly, because the override would, with m_opCheckBox set,
        // store the reduced options in m_savedOptions.
        controls::DBGrid::setOptions(m_savedOptions & ~controls::dgEditing);
    } else {
        m_opCheckBox = false;
        controls::DBGrid::setOptions(m_savedOptions);
    }
}

// Options set while a check box is current (the owner switching between
// browsing and editing) take effect when it is left; editing stays off on it
// meanwhile, and toggling follows the new options at once.
void TCKDBGRID::setOptions(controls::GridOptions o)
{
    if (m_opCheckBox) {
        m_savedOptions = o;
        o &= ~controls::dgEditing;
    }
    controls::DBGrid::setOptions(o);
}

void TCKDBGRID::toggle()
{
    // Editing as the owner set it, also while it is held off on the check box.
    const bool editing = (m_opCheckBox ? m_savedOptions : options()) & controls::dgEditing;
    if (readOnly() || (options() & (controls::dgRowSelect | controls::dgMultiSelect)) || !editing)
        return;
    db::Field *f = selectedField();
    if (!f)
        return;
    db::Dataset &ds = f->dataset();
    // A record already in Edit or Insert is used as it is; post then writes its other pending
    // changes along with the toggled value.
    if (ds.state() != db::DatasetState::Edit && ds.state() != db::DatasetState::Insert)
        ds.edit();
    f->setAsBoolean(!f->asBoolean());
    ds.post();
}

void TCKDBGRID::doCellClick(int column)
{
    if (isCheckBoxColumn(column))
        toggle();
    controls::DBGrid::doCellClick(column);
}

void TCKDBGRID::keyDown(QKeyEvent *event)
{
    db::Dataset *ds = dataSet();
    if (!ds || !ds->active()) {
        event->ignore();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Delete && ctrl && (m_exOptions & eoDisableDelete)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Insert && !ctrl && (m_exOptions & eoDisableInsert)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && !ctrl && ds->state() == db::DatasetState::Browse) {
        // The first Down on the last record only reaches the end; the next one appends.
        if (ds->eof()) {
            // With three rows, the first Down on row three calls next(), which finds no record and
            // sets eof; the second Down arrives here.
            if (canEditRecords() && !(m_exOptions & eoDisableInsert)) {
                datasetModel()->expectAppend();
                ds->append();
            }
        } else {
            ds->next();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && !ctrl && isCheckBoxColumn(selectedIndex()))
        toggle();
    controls::DBGrid::keyDown(event);
}

void TCKDBGRID::drawColumnCell(QPainter *p, const QRect &rect, const controls::GridCell &cell)
{
    controls::DBGrid::drawColumnCell(p, rect, cell);
    if (!isCheckBoxColumn(cell.column))
        return;
    // Covers what the base drew in the cell, so that the box does not stand on top of it.
    p->fillRect(rect, cell.background);
    QStyleOptionButton box;
    box.initFrom(this);
    // At most 13 pixels, with two kept free: a cell 62 wide and 17 high gives 13, one 12 high
    // gives 10.
    const int side = qMin(13, qMin(rect.width(), rect.height()) - 2);
    box.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled | (cell.value.toBool() ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, this);
}

void TCKDBGRID::mousePressEvent(QMouseEvent *event)
{
    controls::DBGrid::mousePressEvent(event);
    // Calling an empty std::function throws, so an unset handler is skipped; the same holds for
    // OnMouseUp and OnMouseMove.
    if (OnMouseDown)
        OnMouseDown(event);
}

void TCKDBGRID::mouseReleaseEvent(QMouseEvent *event)
{
    controls::DBGrid::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(event);
}

void TCKDBGRID::mouseMoveEvent(QMouseEvent *event)
{
    controls::DBGrid::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event);
}
