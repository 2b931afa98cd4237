#pragma once
// What a diagnostics window shows of the engine: the databases of a session
// with their open datasets, and where the lock files of a database are.

#include "platform/db/dataset.h"

#include <QList>
#include <QString>

namespace db {

class Database;
class Session;

struct DatasetInfo {
    QString name;       // the dataset's object name
    bool active = false;
    DatasetState state = DatasetState::Inactive;
    QString owner;      // object name of the dataset's parent (its owner)
};

struct DatabaseInfo {
    QString aliasName;
    QString databaseName;
    QList<DatasetInfo> datasets; // the datasets open on it
};

QList<DatabaseInfo> sessionInfo(const Session &session);

// "dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey".
QString stateName(DatasetState state);

// The folder that holds "Paradox.lck", "Pdoxusrs.lck" and "Pdoxusrs.net" of
// a database's folder (the lock registry's folder).
QString lockFileDir(const Database &database);

} // namespace db
