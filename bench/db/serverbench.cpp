// bench_db's lines on a PostgreSQL server (BENCH_PG=<libpq connection
// string>): the engine on the server against raw libpq doing the same
// statements, one round trip each as the engine does them (no pipelining on
// either side), in one run, on a fresh schema "bench_server". The sides run in
// turns; best of five.

#include "serverbench.h"

#include "bestof.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"

#include <libpq-fe.h>

#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Rows = 20000;
constexpr int Finds = 2000;
constexpr int Probes = 1000;

QByteArray naam(int i) { return QByteArray("Naam ") + QByteArray::number((i * 7919) % Rows).rightJustified(6, '0'); }

db::TableDef table()
{
    db::TableDef d;
    d.name = QStringLiteral("bench");
    d.fields = {db::FieldDef{QStringLiteral("Nr"), db::FieldType::Integer, 0, true, {}},
                db::FieldDef{QStringLiteral("Naam"), db::FieldType::String, 30, false, {}},
                db::FieldDef{QStringLiteral("Bedrag"), db::FieldType::Float, 0, false, {}}};
    d.primaryKey = {QStringLiteral("Nr")};
    return d;
}

struct Raw
{
    PGconn *h;
    explicit Raw(const QByteArray &conninfo) : h(PQconnectdb(conninfo.constData())) {}
    ~Raw() { PQfinish(h); }
    void exec(const char *sql) { PQclear(PQexec(h, sql)); }
    void prepare(const char *name, const char *sql) { PQclear(PQprepare(h, name, sql, 0, nullptr)); }
    PGresult *run(const char *name, std::initializer_list<QByteArray> params)
    {
        std::vector<const char *> v;
        for (const QByteArray &p : params)
            v.push_back(p.constData());
        return PQexecPrepared(h, name, int(v.size()), v.data(), nullptr, nullptr, 0);
    }
};

} // namespace

int runServerBench(const QString &conninfo)
{
    const QString server = QLatin1String(db::backend::kServerPrefix) + conninfo;
    const QString location = server + QStringLiteral(" options='-csearch_path=bench_server'");
    {
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("Beheer"), server);
        db::Session s(std::move(aliases));
        db::Database admin(&s, QStringLiteral("Beheer"), QStringLiteral("Beheer"));
        admin.open();
        admin.execSql(QStringLiteral("DROP SCHEMA IF EXISTS bench_server CASCADE"));
        admin.execSql(QStringLiteral("CREATE SCHEMA bench_server"));
    }
    db::Session session(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&session, QStringLiteral("Bench"));
    d.setPath(location);
    d.open();
    d.createTable(table());
    d.execSql(QStringLiteral("CREATE TABLE rawbench (LIKE bench INCLUDING ALL)"));
    Raw raw(conninfo.toUtf8() + " options='-csearch_path=bench_server'");
    raw.prepare("ins", "INSERT INTO rawbench (nr, naam, bedrag) VALUES ($1, $2, $3)");
    raw.prepare("find", "SELECT nr, naam, bedrag FROM rawbench WHERE nr = $1");
    raw.prepare("lock", "SELECT pg_try_advisory_lock($1::bigint)");
    raw.prepare("unlock", "SELECT pg_advisory_unlock($1::bigint)");

    struct Result { const char *name; double engine, raw; };
    std::vector<Result> results;
    qint64 se = 0, sr = 0;

    {
        const auto t = bench::bestInTurns(
            {[&] {
                 d.execSql(QStringLiteral("DELETE FROM bench"));
                 db::Table t(&d, QStringLiteral("bench"));
                 t.open();
                 d.startTransaction();
                 for (int i = 0; i < Rows; ++i) {
                     t.append();
                     t.fieldByName(QStringLiteral("Nr")).setAsInteger(i);
                     t.fieldByName(QStringLiteral("Naam")).setAsString(QString::fromLatin1(naam(i)));
                     t.fieldByName(QStringLiteral("Bedrag")).setAsFloat(i + 0.25);
                     t.post();
                 }
                 d.commit();
             },
             [&] {
                 raw.exec("DELETE FROM rawbench");
                 raw.exec("BEGIN");
                 for (int i = 0; i < Rows; ++i)
                     PQclear(raw.run("ins", {QByteArray::number(i), naam(i), QByteArray::number(i + 0.25)}));
                 raw.exec("COMMIT");
             }},
            3);
        results.push_back({"append 20,000 in one transaction", t[0], t[1]});
    }
    {
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        const auto tm = bench::bestInTurns(
            {[&] {
                 se = 0;
                 for (t.first(); !t.eof(); t.next())
                     se += t.fieldByName(QStringLiteral("Nr")).asInteger() + t.fieldByName(QStringLiteral("Naam")).asString().size();
             },
             [&] {
                 sr = 0;
                 PGresult *r = PQexec(raw.h, "SELECT __rid, nr, naam, bedrag FROM rawbench ORDER BY nr NULLS FIRST, __rid");
                 for (int i = 0; i < PQntuples(r); ++i)
                     sr += std::atoll(PQgetvalue(r, i, 1)) + QString::fromUtf8(PQgetvalue(r, i, 2)).size();
                 PQclear(r);
             }});
        if (se != sr)
            std::printf("scan results differ!\n");
        results.push_back({"scan 20,000 in key order, every field", tm[0], tm[1]});
    }
    {
        std::vector<int> keys;
        QRandomGenerator g(42);
        for (int i = 0; i < Finds; ++i)
            keys.push_back(int(g.bounded(Rows)));
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        const auto tm = bench::bestInTurns({[&] {
                                                se = 0;
                                                for (int k : keys)
                                                    if (t.findKey({k}))
                                                        se += t.fieldByName(QStringLiteral("Naam")).asString().size();
                                            },
                                            [&] {
                                                sr = 0;
                                                for (int k : keys) {
                                                    PGresult *r = raw.run("find", {QByteArray::number(k)});
                                                    if (PQntuples(r))
                                                        sr += QString::fromUtf8(PQgetvalue(r, 0, 1)).size();
                                                    PQclear(r);
                                                }
                                            }});
        if (se != sr)
            std::printf("find-key results differ!\n");
        results.push_back({"2,000 find-keys", tm[0], tm[1]});
    }
    {
        // A record-lock probe: an edit that takes the record's lock and a
        // cancel that lets it go, against the raw try and unlock.
        session.setLockManager(&db::RegistryLockManager::instance());
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        t.findKey({7});
        const auto tm = bench::bestInTurns({[&] {
                                                for (int i = 0; i < Probes; ++i) {
                                                    t.edit();
                                                    t.cancel();
                                                }
                                            },
                                            [&] {
                                                for (int i = 0; i < Probes; ++i) {
                                                    PQclear(raw.run("lock", {QByteArray::number(7)}));
                                                    PQclear(raw.run("unlock", {QByteArray::number(7)}));
                                                }
                                            }});
        t.close();
        session.setLockManager(nullptr);
        results.push_back({"1,000 record-lock probes (edit + cancel)", tm[0], tm[1]});
    }

    std::printf("On the server (%s)\n", qPrintable(conninfo));
    std::printf("%-58s %10s %10s %7s\n", "operation", "engine ms", "raw ms", "ratio");
    for (const Result &r : results)
        std::printf("%-58s %10.2f %10.2f %7.2f\n", r.name, r.engine, r.raw, r.engine / r.raw);
    std::fflush(stdout);
    return 0;
}
