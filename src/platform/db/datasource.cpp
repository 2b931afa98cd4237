/*
 * Relays a dataset's signals to listeners and decides whether a control may start an edit. Each
 * relay tests m_enabled when a signal arrives, so disabling mutes the source without dropping its
 * connections.
 */
#include "platform/db/datasource.h"

namespace db {

DataSource::DataSource(Dataset *dataset, QObject *parent) : QObject(parent) { setDataSet(dataset); }

void DataSource::setDataSet(Dataset *ds)
{
    if (m_ds == ds)
        return;
    // The old dataset may live on; left connected, its signals would still come out of this
    // source.
    for (const auto &c : m_conns)
        disconnect(c);
    m_conns.clear();
    m_ds = ds;
    if (ds) {
        m_conns << connect(ds, &Dataset::stateChanged, this, [this](DatasetState s) {
            if (m_enabled)
                emit stateChanged(s);
        });
        m_conns << connect(ds, &Dataset::recordChanged, this, [this] {
            if (m_enabled)
                emit dataChanged();
        });
        m_conns << connect(ds, &Dataset::fieldChanged, this, [this](Field *f) {
            if (m_enabled)
                emit fieldChanged(f);
        });
        m_conns << connect(ds, &Dataset::updateData, this, [this] {
            if (m_enabled)
                emit updateData();
        });
        // QPointer is cleared before destroyed is emitted, so listeners already see a null
        // dataSet() here. This relay ignores m_enabled.
        m_conns << connect(ds, &QObject::destroyed, this, [this] {
            m_conns.clear();
            emit dataSetChanged();
            emit dataChanged();
        });
    }
    emit dataSetChanged();
    emit dataChanged();
}

void DataSource::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    // The flag is already switched, so disabling reports Inactive and enabling the dataset's real
    // state.
    emit stateChanged(state());
    emit dataChanged();
}

DatasetState DataSource::state() const
{
    return (m_ds && m_enabled) ? m_ds->state() : DatasetState::Inactive;
}

bool DataSource::edit()
{
    if (!m_ds || !m_enabled || !m_ds->active())
        return false;
    const DatasetState s = m_ds->state();
    // Tested before m_autoEdit, which governs only starting an edit: one already open accepts
    // typing with it off.
    if (s == DatasetState::Edit || s == DatasetState::Insert || s == DatasetState::SetKey)
        return true;
    if (!m_autoEdit || !m_ds->canModify())
        return false;
    m_ds->edit();
    return m_ds->state() == DatasetState::Edit || m_ds->state() == DatasetState::Insert;
}

} // namespace db
