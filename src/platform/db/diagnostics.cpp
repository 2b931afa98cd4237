/*
 * Takes a snapshot of a session's databases and their datasets as plain values, names dataset
 * states as text, and finds a database's lock folder. Nothing here opens or moves a dataset.
 */
#include "platform/db/diagnostics.h"

#include "platform/db/lockregistry.h"
#include "platform/db/session.h"

#include <QDir>

namespace db {

QList<DatabaseInfo> sessionInfo(const Session &session)
{
    QList<DatabaseInfo> out;
    for (Database *d : session.databases()) {
        DatabaseInfo info;
        info.aliasName = d->aliasName();
        info.databaseName = d->databaseName();
        for (Dataset *ds : d->datasets()) {
            DatasetInfo x;
            x.name = ds->objectName();
            x.active = ds->active();
            x.state = ds->state();
            // The owner is the QObject parent's object name, empty when there is no parent or it
            // is unnamed.
            x.owner = ds->parent() ? ds->parent()->objectName() : QString();
            info.datasets << x;
        }
        out << info;
    }
    return out;
}

QString stateName(DatasetState state)
{
    switch (state) {
    case DatasetState::Inactive: return QStringLiteral("dsInactive");
    case DatasetState::Browse: return QStringLiteral("dsBrowse");
    case DatasetState::Edit: return QStringLiteral("dsEdit");
    case DatasetState::Insert: return QStringLiteral("dsInsert");
    case DatasetState::SetKey: return QStringLiteral("dsSetKey");
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return QStringLiteral("ds?");
}

QString lockFileDir(const Database &database)
{
    const QString dir = database.directory();
    // A database without a directory yields a null string, and lockFolder is not called.
    return dir.isEmpty() ? QString() : LockRegistry::lockFolder(dir);
}

} // namespace db
