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
    void exec(const char *sql) const
    {
        sync();
        PQclear(ok(PQexec(h, sql), sql));
    }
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
        if (pending) {
            // Behind the writes sent, in their round trip.
            if (!PQsendQueryPrepared(h, name, int(v.size()), v.data(), nullptr, nullptr, 0))
                rawPgFail(h, name);
            ++pending;
            return ok(finish(true), name);
        }
        return ok(PQexecPrepared(h, name, int(v.size()), v.data(), nullptr, nullptr, 0), name);
    }
    // A write sent as a hand-written program sends what it need not wait
    // for: it waits in libpq's pipeline and goes to the server with the
    // next run (a read, in the read's round trip), exec or sync, or when
    // a few hundred wait.
    void send(const char *name, const std::vector<QByteArray> &params) const
    {
        std::vector<const char *> v;
        for (const QByteArray &p : params)
            v.push_back(p.isNull() ? nullptr : p.constData());
        if (!pending && !PQenterPipelineMode(h))
            rawPgFail(h, "pipeline");
        if (!PQsendQueryPrepared(h, name, int(v.size()), v.data(), nullptr, nullptr, 0))
            rawPgFail(h, name);
        if (++pending >= 500)
            sync();
    }
    void sync() const
    {
        if (pending)
            PQclear(finish(false));
    }
    // The first column of the first row; -1 when there is none, 0 for a blank.
    qint64 scalar(const QByteArray &sql, const std::vector<QByteArray> &params = {}) const
    {
        sync();
        std::vector<const char *> v;
        for (const QByteArray &p : params)
            v.push_back(p.isNull() ? nullptr : p.constData());
        PGresult *r = ok(PQexecParams(h, sql.constData(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0),
                         sql.constData());
        const qint64 n = PQntuples(r) ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        return n;
    }

private:
    // The results of what was sent, each checked; with lastIsRead the
    // final one is handed back. Leaves pipeline mode.
    PGresult *finish(bool lastIsRead) const
    {
        if (PQpipelineSync(h) != 1)
            rawPgFail(h, "sync");
        PGresult *read = nullptr;
        for (int i = 0; i < pending; ++i) {
            PGresult *r = PQgetResult(h);
            if (!r)
                rawPgFail(h, "pipeline");
            if (lastIsRead && i + 1 == pending)
                read = r;
            else
                PQclear(ok(r, "pipelined write"));
            while (PGresult *extra = PQgetResult(h))
                PQclear(extra);
        }
        PGresult *s = PQgetResult(h); // the sync's
        if (!s || PQresultStatus(s) != PGRES_PIPELINE_SYNC)
            rawPgFail(h, "sync");
        PQclear(s);
        pending = 0;
        if (!PQexitPipelineMode(h))
            rawPgFail(h, "pipeline");
        return read ? read : PQmakeEmptyPGresult(h, PGRES_COMMAND_OK);
    }
    mutable int pending = 0; // writes sent and not yet synced
};

} // namespace bench
