#pragma once
// The raw side of a benchmark on a PostgreSQL server: one libpq connection,
// statements prepared by name and run with text parameters (a null
// QByteArray a blank). A failure ends the benchmark with libpq's message.

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <libpq-fe.h>

namespace bench {

[[noreturn]] inline void rawPgFail(PGconn *h, const char *what)
{
    std::fprintf(stderr, "raw libpq: %s: %s\n", what, PQerrorMessage(h));
    std::exit(2);
}

struct RawPg
{
    PGconn *h;
    explicit RawPg(const QByteArray &conninfo) : h(PQconnectdb(conninfo.constData()))
    {
        if (PQstatus(h) != CONNECTION_OK)
            rawPgFail(h, "connect");
        PQsetNoticeProcessor(h, [](void *, const char *) {}, nullptr);
    }
    ~RawPg() { PQfinish(h); }
    RawPg(const RawPg &) = delete;
    RawPg &operator=(const RawPg &) = delete;
    PGresult *ok(PGresult *r, const char *what) const
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN)
            rawPgFail(h, what);
        return r;
    }
    void exec(const char *sql) const { PQclear(ok(PQexec(h, sql), sql)); }
    void exec(const QByteArray &sql) const { exec(sql.constData()); }
    void prepare(const char *name, const QByteArray &sql) const
    {
        PQclear(ok(PQprepare(h, name, sql.constData(), 0, nullptr), name));
    }
    PGresult *run(const char *name, const std::vector<QByteArray> &params) const
    {
        std::vector<const char *> v;
        for (const QByteArray &p : params)
            v.push_back(p.isNull() ? nullptr : p.constData());
        return ok(PQexecPrepared(h, name, int(v.size()), v.data(), nullptr, nullptr, 0), name);
    }
    // The first column of the first row; -1 when there is none, 0 for a blank.
    qint64 scalar(const QByteArray &sql, const std::vector<QByteArray> &params = {}) const
    {
        std::vector<const char *> v;
        for (const QByteArray &p : params)
            v.push_back(p.isNull() ? nullptr : p.constData());
        PGresult *r = ok(PQexecParams(h, sql.constData(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0),
                         sql.constData());
        const qint64 n = PQntuples(r) ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        return n;
    }
};

} // namespace bench
