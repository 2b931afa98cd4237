#include "platform/controls/fieldlink.h"

#include "platform/controls/fielderror.h"

#include <QWidget>

namespace controls {

FieldLink::FieldLink(QWidget *control) : QObject(control), m_control(control) {}

void FieldLink::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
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
    for (const auto &c : m_conns)
        disconnect(c);
    m_conns.clear();
    if (!m_source)
        return;
    m_conns << connect(m_source, &db::DataSource::dataChanged, this, [this] {
        m_modified = false;
        if (showField)
            showField();
    });
    m_conns << connect(m_source, &db::DataSource::fieldChanged, this, [this](db::Field *f) {
        // Our own write comes back as a field change: the control already shows it.
        if (m_writing || !f || f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) != 0)
            return;
        m_modified = false;
        if (showField)
            showField();
    });
    m_conns << connect(m_source, &db::DataSource::stateChanged, this, [this](db::DatasetState) {
        if (stateChanged)
            stateChanged();
    });
    m_conns << connect(m_source, &db::DataSource::updateData, this, [this] {
        if (m_modified && updateRecord)
            updateRecord();
    });
    m_conns << connect(m_source, &QObject::destroyed, this, [this] {
        m_conns.clear();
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
    return ds->findField(m_fieldName);
}

bool FieldLink::active() const { return m_source && m_source->state() != db::DatasetState::Inactive; }

bool FieldLink::editing() const
{
    if (!m_source)
        return false;
    const db::DatasetState s = m_source->state();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert || s == db::DatasetState::SetKey;
}

bool FieldLink::edit()
{
    if (m_readOnly || !field())
        return false;
    return m_source->edit();
}

void FieldLink::writeValue(const QVariant &value)
{
    db::Field *f = field();
    if (!f)
        return;
    m_writing = true;
    try {
        f->setValue(value);
    } catch (const db::DbError &e) {
        m_writing = false;
        if (e.kind() == db::ErrorKind::InvalidValue)
            throw FieldValidationError(m_fieldName, value.toString(), m_control);
        throw;
    }
    m_writing = false;
    m_modified = false;
}

void FieldLink::writeText(const QString &text)
{
    db::Field *f = field();
    if (!f)
        return;
    m_writing = true;
    try {
        f->setAsString(text);
    } catch (const db::DbError &e) {
        m_writing = false;
        if (e.kind() == db::ErrorKind::InvalidValue)
            throw FieldValidationError(m_fieldName, text, m_control);
        throw;
    }
    m_writing = false;
    m_modified = false;
}

} // namespace controls
