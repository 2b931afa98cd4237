/*
 * Ties a control to a named field of a data source. Signals of the source make the control show
 * the field again or hand over its pending input, and what the control writes passes through
 * write(), which turns a rejected value into an error naming the control. Two flags steer this:
 * m_modified marks input not yet in the field, and m_writing keeps the link from reacting to its
 * own write.
 */
#include "platform/controls/fieldlink.h"

#include "platform/controls/fielderror.h"

#include <QFocusEvent>
#include <QScopeGuard>
#include <QWidget>

namespace controls {

FieldLink::FieldLink(QWidget *control, std::function<void()> show, std::function<void()> update)
    : QObject(control), showField(std::move(show)), updateRecord(std::move(update)), m_control(control)
{
}

void FieldLink::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    // Must come before m_source changes, or the old source would go on driving this control.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    connectSource();
    if (showField)
        showField();
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    if (showField)
        showField();
}

void FieldLink::connectSource()
{
    if (!m_source)
        return;
    connect(m_source, &db::DataSource::dataChanged, this, [this] {
        m_modified = false;
        if (showField)
            showField();
    });
    connect(m_source, &db::DataSource::fieldChanged, this, [this](db::Field *f) {
        // Our own write comes back as a field change: the control already shows it.
        if (m_writing || !f || f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) != 0)
            return;
        m_modified = false;
        if (showField)
            showField();
    });
    connect(m_source, &db::DataSource::updateData, this, [this] {
        if (m_modified && updateRecord)
            updateRecord();
    });
    // Qt clears a QPointer before it emits destroyed, so field() already gives null here and the
    // control can show itself empty.
    connect(m_source, &QObject::destroyed, this, [this] {
        if (showField)
            showField();
    });
}

db::Dataset *FieldLink::dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

db::Field *FieldLink::field() const
{
    db::Dataset *ds = dataSet();
    if (!ds || !ds->active() || m_fieldName.isEmpty())
        return nullptr;
    // Looked up at each call, so no field pointer is kept that a reopened dataset could leave
    // stale.
    return ds->findField(m_fieldName);
}

bool FieldLink::editing() const
{
    if (!m_source)
        return false;
    const db::DatasetState s = m_source->state();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert || s == db::DatasetState::SetKey;
}

bool FieldLink::edit()
{
    if (!field())
        return false;
    return m_source->edit();
}

void FieldLink::write(const QString &shown, const std::function<void(db::Field *)> &set)
{
    db::Field *f = field();
    if (!f)
        return;
    // Cleared however the write ends, or the link would stop following the field.
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    try {
        set(f);
    } catch (const db::DbError &e) {
        if (e.kind() == db::ErrorKind::InvalidValue)
            throw FieldValidationError(m_fieldName, shown, m_control);
        throw;
    }
    // Reached only when set succeeded; after an exception the input still counts as pending and a
    // later leave() tries it again.
    m_modified = false;
}

void FieldLink::writeValue(const QVariant &value)
{
    write(value.toString(), [&](db::Field *f) { f->setValue(value); });
}

void FieldLink::writeText(const QString &text)
{
    write(text, [&](db::Field *f) { f->setAsString(text); });
}

bool FieldLink::leave(const QFocusEvent *event)
{
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return false;
    // Pending input is not written when the dataset has left its edit state; the control still
    // counts as left.
    if (!m_modified || !editing() || !updateRecord)
        return true;
    try {
        updateRecord();
    } catch (...) {
        m_control->setFocus(Qt::OtherFocusReason);
        throw;
    }
    return true;
}

} // namespace controls
