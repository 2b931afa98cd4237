#pragma once
// The SQL texts SQLite runs on the connections opened while a log is in
// scope, each time a statement has run (SQLite only): for a test of how
// many reads, and which, an operation costs.

#include <QString>
#include <QStringList>

#include <sqlite3.h>

struct StatementLog
{
    StatementLog()
    {
        current = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    }
    ~StatementLog()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
        current = nullptr;
    }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // The statements run since the last clear() whose text holds `part`.
    int count(const QString &part) const
    {
        int n = 0;
        for (const QString &s : texts)
            n += s.contains(part) ? 1 : 0;
        return n;
    }
    void clear() { texts.clear(); }

    QStringList texts;

private:
    static inline StatementLog *current = nullptr;
    static int traceConnection(sqlite3 *h, const char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, &ran, nullptr);
        return SQLITE_OK;
    }
    static int ran(unsigned, void *, void *statement, void *)
    {
        if (current)
            current->texts << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        return 0;
    }
};
