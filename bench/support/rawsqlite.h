#pragma once
// The raw side of a benchmark: the company folder's database opened through
// the sqlite3 C API with the engine's cache size, so that the engine and raw
// SQL read the same file in the same way.

#include "platform/db/session.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <sqlite3.h>

namespace bench {

struct Raw {
    sqlite3 *h = nullptr;
    explicit Raw(const QString &map)
    {
        sqlite3_open_v2(QDir(map).filePath(db::Database::databaseFileName()).toUtf8().constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(h, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close_v2(h); }
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;
    sqlite3_stmt *prepare(const QByteArray &sql) const
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        return st;
    }
};

} // namespace bench
