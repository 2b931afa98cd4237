#pragma once
// The raw side of a benchmark: the company folder's database opened through
// the sqlite3 C API with the engine's cache size, so that the engine and raw
// SQL read the same file in the same way.

#include "platform/db/session.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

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

// The first column of the first row of sql, its one parameter bound to
// the invoice kind when kind is not 0 (a count or a sum of a bench's check).
inline qint64 Getal(const Raw &raw, const QByteArray &sql, int kind = 0)
{
    sqlite3_stmt *q = raw.prepare(sql);
    const QByteArray kode = QByteArray::number(kind);
    if (kind)
        sqlite3_bind_text(q, 1, kode.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(q);
    const qint64 n = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return n;
}

// Steps a grouped result to its end and sums column `kolom`, so no row is
// left out; answers the number of rows, negative when the sum is not
// positive (a sign that nothing was counted).
inline int StapGroepen(sqlite3_stmt *q, int kolom)
{
    int n = 0;
    double som = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        som += sqlite3_column_double(q, kolom);
        ++n;
    }
    sqlite3_finalize(q);
    return som > 0 ? n : -n;
}

// The raw read of an invoicing walk: the headers `koppen` gives for the kind
// (bound as its one parameter), and per header the lines `regels` gives for
// its order number (the header's first column); sums the lines' third column
// so the reads are not left out. Answers microseconds.
inline double LeesKoppenEnRegels(const Raw &raw, const QByteArray &koppen, const QByteArray &regels, int kind)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *h = raw.prepare(koppen);
    sqlite3_stmt *l = raw.prepare(regels);
    const QByteArray kode = QByteArray::number(kind);
    sqlite3_bind_text(h, 1, kode.constData(), -1, SQLITE_TRANSIENT);
    double som = 0;
    while (sqlite3_step(h) == SQLITE_ROW) {
        sqlite3_bind_int(l, 1, sqlite3_column_int(h, 0));
        while (sqlite3_step(l) == SQLITE_ROW)
            som += sqlite3_column_double(l, 2);
        sqlite3_reset(l);
    }
    sqlite3_finalize(h);
    sqlite3_finalize(l);
    if (som < 0)
        std::printf("?");
    return t.nsecsElapsed() / 1e3;
}

} // namespace bench
