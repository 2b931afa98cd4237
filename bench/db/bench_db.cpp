// The table engine against the sqlite3 C API on the same data, in one run.
// Each operation runs on its own database file for each side; the ratio is
// engine time / raw time (best of five runs each, the sides run in turns so
// that a stretch of load on the machine falls on both). Both sides read every
// value into the program's own types (int, double, QString), as a caller
// of either would.
//
//   bench_db [folder]        (default: a temporary folder)
//   BENCH_ROUNDS=n bench_db: every row's sides n times in turns, printed as
//   medians with the median ratio of the rounds and its range (rounds.h).
//   BENCH_PG=<libpq connection string> bench_db: the lines on a PostgreSQL
//   server instead (serverbench.cpp).

#include "bestof.h"
#include "realtables.h"
#include "rounds.h"
#include "samework.h"
#include "serverbench.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int N = 100000;
constexpr int Groups = 100;          // 1,000 records per group
constexpr int FindKeys = 10000;
constexpr int Ranges = 20;
constexpr int Orders = 75000;        // 750,000 order lines, 10 per order
constexpr int LinesPerOrder = 10;
constexpr int Klanten = 2000;        // the table looked up per record

QString naam(int i) { return QStringLiteral("Naam %1").arg((i * 7919) % N, 6, 10, QLatin1Char('0')); }
int groep(int i) { return i % Groups; }
double bedrag(int i) { return (i * 37) % 1000 + 0.25; }

db::FieldDef f(const char *n, db::FieldType t, int size = 0)
{
    db::FieldDef x;
    x.name = QString::fromLatin1(n);
    x.type = t;
    x.size = size;
    return x;
}

db::TableDef benchTable()
{
    db::TableDef d;
    d.name = QStringLiteral("bench");
    d.fields = {f("Nr", db::FieldType::Integer), f("Groep", db::FieldType::Integer), f("Naam", db::FieldType::String, 30),
                f("Bedrag", db::FieldType::Float)};
    d.primaryKey = {QStringLiteral("Nr")};
    db::IndexDef ix;
    ix.name = QStringLiteral("OpGroep");
    ix.fields = {QStringLiteral("Groep"), QStringLiteral("Naam")};
    d.indexes = {ix};
    return d;
}

db::TableDef orderLines()
{
    db::TableDef d;
    d.name = QStringLiteral("ordrg");
    d.fields = {f("OrderNummer", db::FieldType::Integer), f("RegelNummer", db::FieldType::Integer),
                f("ArtikelKode", db::FieldType::String, 10), f("Aantal", db::FieldType::Float)};
    d.primaryKey = {QStringLiteral("OrderNummer"), QStringLiteral("RegelNummer")};
    return d;
}

// Order lines as an order entry stores them: the orders of a day
// interleaved, so the key order is not the storage order.
void fillOrderLines(const QString &file)
{
    sqlite3 *h = nullptr;
    sqlite3_open(file.toUtf8().constData(), &h);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO ordrg VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    constexpr int Day = 250;
    for (int day = 0; day < Orders / Day; ++day)
        for (int line = 1; line <= LinesPerOrder; ++line)
            for (int o = 0; o < Day; ++o) {
                const int order = day * Day + o + 1;
                sqlite3_bind_int(st, 1, order);
                sqlite3_bind_int(st, 2, line);
                const QByteArray art = QByteArray::number((order * 31 + line) % 997);
                sqlite3_bind_text(st, 3, art.constData(), int(art.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 4, (order + line) % 13 + 0.5);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

using bench::best;

// ---- raw side ----
struct Raw
{
    sqlite3 *h = nullptr;
    explicit Raw(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_busy_timeout(h, 10000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA cache_size=-16384"); // as the engine sets it
    }
    ~Raw() { sqlite3_close_v2(h); }
    void exec(const char *sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        return st;
    }
};

struct Sink
{
    qint64 rows = 0;
    qint64 ints = 0;
    double sum = 0;
    qint64 chars = 0;
    double checksum() const { return double(ints) + double(chars) + sum; }
};

bool sameWork(const char *row, const Sink &e, const Sink &r) { return bench::sameWork(row, e.rows, r.rows, e.checksum(), r.checksum()); }

// What a table of a database file holds: its rows, and a checksum of them.
Sink stored(const QString &file, const char *table)
{
    Sink s;
    sqlite3 *h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("SELECT count(*), total(Nr) + total(Groep) + total(length(Naam)), total(Bedrag) FROM ") + table;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        s.rows = sqlite3_column_int64(st, 0);
        s.ints = sqlite3_column_int64(st, 1);
        s.sum = sqlite3_column_double(st, 2);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    return s;
}

// The four fields Nr, Groep, Naam, Bedrag from column `first` on.
void rawRow(sqlite3_stmt *st, Sink &s, int first = 0)
{
    ++s.rows;
    s.ints += sqlite3_column_int64(st, first);
    s.ints += sqlite3_column_int64(st, first + 1);
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, first + 2));
    const QString n = QString::fromUtf8(p, sqlite3_column_bytes(st, first + 2));
    s.chars += n.size();
    s.sum += sqlite3_column_double(st, first + 3);
}

void engineRow(db::Dataset &t, Sink &s)
{
    ++s.rows;
    s.ints += t.fieldByName(QStringLiteral("Nr")).asInteger();
    s.ints += t.fieldByName(QStringLiteral("Groep")).asInteger();
    s.chars += t.fieldByName(QStringLiteral("Naam")).asString().size();
    s.sum += t.fieldByName(QStringLiteral("Bedrag")).asFloat();
}

void rawAppend(Raw &r)
{
    r.exec("DELETE FROM bench");
    sqlite3_stmt *st = r.prepare("INSERT INTO bench (Nr, Groep, Naam, Bedrag) VALUES (?, ?, ?, ?)");
    r.exec("BEGIN IMMEDIATE");
    for (int i = 0; i < N; ++i) {
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_int64(st, 2, groep(i));
        const QByteArray n = naam(i).toUtf8();
        sqlite3_bind_text(st, 3, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, bedrag(i));
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    r.exec("COMMIT");
    sqlite3_finalize(st);
}

void engineAppend(db::Database &d)
{
    d.execSql(QStringLiteral("DELETE FROM bench"));
    db::Table t(&d, QStringLiteral("bench.DB"));
    t.open();
    d.startTransaction();
    for (int i = 0; i < N; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("Nr")).setAsInteger(i);
        t.fieldByName(QStringLiteral("Groep")).setAsInteger(groep(i));
        t.fieldByName(QStringLiteral("Naam")).setAsString(naam(i));
        t.fieldByName(QStringLiteral("Bedrag")).setAsFloat(bedrag(i));
        t.post();
    }
    d.commit();
}

// Every record edited and posted in one transaction; returns how many.
qint64 engineEditAll(db::Database &d, db::Table &t, int round)
{
    qint64 posted = 0;
    d.startTransaction();
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName(QStringLiteral("Bedrag")).setAsFloat(t.fieldByName(QStringLiteral("Nr")).asInteger() + round);
        t.post();
        ++posted;
    }
    d.commit();
    return posted;
}

// The same work raw: the caller's walk in key order reading what it reads
// (the row id and Nr), each record updated by its row id. That is all an
// edit in a write transaction needs: the record as read there is the
// stored one, and the post writes the field it set. Returns how many.
struct RawWalkUpdate
{
    Raw &r;
    sqlite3_stmt *walk = r.prepare("SELECT rowid, Nr FROM bench ORDER BY Nr");
    sqlite3_stmt *byRow = r.prepare("UPDATE bench SET Bedrag = ? WHERE rowid = ?");
    ~RawWalkUpdate()
    {
        sqlite3_finalize(walk);
        sqlite3_finalize(byRow);
    }
    qint64 operator()(int round)
    {
        qint64 updated = 0;
        r.exec("BEGIN IMMEDIATE");
        while (sqlite3_step(walk) == SQLITE_ROW) {
            sqlite3_bind_double(byRow, 1, sqlite3_column_int64(walk, 1) + round);
            sqlite3_bind_int64(byRow, 2, sqlite3_column_int64(walk, 0));
            sqlite3_step(byRow);
            updated += sqlite3_changes(r.h);
            sqlite3_reset(byRow);
        }
        sqlite3_reset(walk);
        r.exec("COMMIT");
        return updated;
    }
};

Sink rawScan(Raw &r, const char *sql)
{
    Sink s;
    sqlite3_stmt *st = r.prepare(sql);
    while (sqlite3_step(st) == SQLITE_ROW)
        rawRow(st, s);
    sqlite3_finalize(st);
    return s;
}

Sink engineScan(db::Table &t)
{
    Sink s;
    t.first();
    while (!t.eof()) {
        engineRow(t, s);
        t.next();
    }
    return s;
}

std::vector<int> keys()
{
    std::vector<int> k;
    QRandomGenerator g(42);
    for (int i = 0; i < FindKeys; ++i)
        k.push_back(int(g.bounded(N)));
    return k;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PG"))
        return runServerBench(QString::fromLocal8Bit(qgetenv("BENCH_PG")));
    QTemporaryDir tmp;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString engineDir = base + QStringLiteral("/engine");
    const QString rawDir = base + QStringLiteral("/raw");
    QDir().mkpath(engineDir);
    QDir().mkpath(rawDir);
    QFile::remove(engineDir + QLatin1Char('/') + db::Database::databaseFileName());
    QFile::remove(rawDir + QLatin1Char('/') + db::Database::databaseFileName());

    db::Session session(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&session, QStringLiteral("Bench"));
    d.setPath(engineDir);
    d.open();
    d.createTable(benchTable());
    {
        // The raw side gets the very same table and indexes.
        db::Database r(&session, QStringLiteral("Raw"));
        r.setPath(rawDir);
        r.open();
        r.createTable(benchTable());
    }
    const QString engineFile = engineDir + QLatin1Char('/') + db::Database::databaseFileName();
    const QString rawFile = rawDir + QLatin1Char('/') + db::Database::databaseFileName();
    Raw raw(rawFile);

    struct Result { const char *name; bench::Times engine, raw; };
    std::vector<Result> results;
    Sink se, sr;

    if (qEnvironmentVariableIsSet("BENCH_EDIT_ONLY")) {
        // For a profiler: the engine's edit+post in one transaction alone,
        // BENCH_EDIT_ONLY=<rounds> times (BENCH_NOLOCKS=1: without the
        // registry's lock manager; BENCH_EDIT_RAW=1: the raw walk and
        // update by row id instead, for the same profiler).
        if (qEnvironmentVariableIsSet("BENCH_EDIT_RAW")) {
            rawAppend(raw);
            RawWalkUpdate walkUpdate{raw};
            const int rounds = std::max(1, qEnvironmentVariableIntValue("BENCH_EDIT_ONLY"));
            for (int round = 1; round <= rounds; ++round)
                walkUpdate(round);
            return 0;
        }
        engineAppend(d);
        if (!qEnvironmentVariableIsSet("BENCH_NOLOCKS"))
            session.setLockManager(&db::RegistryLockManager::instance());
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        const int rounds = std::max(1, qEnvironmentVariableIntValue("BENCH_EDIT_ONLY"));
        for (int round = 1; round <= rounds; ++round)
            engineEditAll(d, t, round);
        t.close();
        session.setLockManager(nullptr);
        return 0;
    }
    if (qEnvironmentVariableIsSet("BENCH_SCAN_ONLY")) {
        // For a profiler: the engine's scan alone, many times (the tables
        // filled once, not timed).
        engineAppend(d);
        rawAppend(raw);
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        if (qEnvironmentVariableIsSet("BENCH_SPLIT")) {
            const double nav = best([&] { t.first(); while (!t.eof()) t.next(); });
            const double all = best([&] { se = engineScan(t); });
            const double raw0 = best([&] { sr = rawScan(raw, "SELECT Nr, Groep, Naam, Bedrag FROM bench ORDER BY Nr"); });
            std::printf("navigation only %.2f ms, with fields %.2f ms, raw %.2f ms\n", nav, all, raw0);
            return 0;
        }
        // The scan as measured: every field of every record read; with
        // BENCH_SCAN_ONLY=nav the moves alone.
        const bool navOnly = qgetenv("BENCH_SCAN_ONLY") == "nav";
        for (int i = 0; i < 200; ++i) {
            if (navOnly)
                for (t.first(); !t.eof(); t.next()) {}
            else
                se = engineScan(t);
        }
        return 0;
    }
    {
        const auto t = bench::timedInTurns({[&] { engineAppend(d); }, [&] { rawAppend(raw); }});
        results.push_back({"append 100,000 records in one transaction", t[0], t[1]});
        sameWork(results.back().name, stored(engineFile, "bench"), stored(rawFile, "bench"));
    }

    // BENCH_ONLY=scan|find|range|filter|edit|lookup|walk: that operation alone
    // (after the append, which fills the table), for a profiler; and
    // artwalk|artquery|prefix|ordersave|ordrgwalk|zoekveld2 on the program's tables.
    const QByteArray only = qgetenv("BENCH_ONLY");
    auto runs = [&](const char *name) { return only.isEmpty() || only == name; };
    if (runs("scan")) {
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        const auto tm = bench::timedInTurns({[&] { se = engineScan(t); },
                                            [&] { sr = rawScan(raw, "SELECT Nr, Groep, Naam, Bedrag FROM bench ORDER BY Nr"); }});
        results.push_back({"scan 100,000 records in index order", tm[0], tm[1]});
        sameWork(results.back().name, se, sr);
    }
    if (runs("find")) {
        const std::vector<int> k = keys();
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        const auto engineRun = [&] {
            se = Sink();
            for (int key : k)
                if (t.findKey({key}))
                    engineRow(t, se);
        };
        sqlite3_stmt *st = raw.prepare("SELECT Nr, Groep, Naam, Bedrag FROM bench WHERE Nr = ?");
        const auto rawRun = [&] {
            sr = Sink();
            for (int key : k) {
                sqlite3_bind_int64(st, 1, key);
                if (sqlite3_step(st) == SQLITE_ROW)
                    rawRow(st, sr);
                sqlite3_reset(st);
            }
        };
        const auto tm = bench::timedInTurns({engineRun, rawRun});
        const bench::Times &e = tm[0], &r = tm[1];
        sqlite3_finalize(st);
        results.push_back({"10,000 find-keys", e, r});
        sameWork(results.back().name, se, sr);
    }
    if (runs("range")) {
        db::Table t(&d, QStringLiteral("bench"));
        t.setIndexName(QStringLiteral("OpGroep"));
        t.open();
        if (qEnvironmentVariableIsSet("BENCH_RANGE_SETUP")) {
            // For a profiler: setting a range alone, many times, then ranges
            // set and walked; the time of each printed.
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < 20000; ++i)
                t.setRange({i % Groups}, {i % Groups});
            std::printf("setRange %.1f us\n", double(clock.nsecsElapsed()) / 20000 / 1000);
            clock.restart();
            for (int i = 0; i < 2000; ++i) {
                t.setRange({i % Groups}, {i % Groups});
                for (; !t.eof(); t.next())
                    engineRow(t, se);
            }
            std::printf("range walk %.1f us\n", double(clock.nsecsElapsed()) / 2000 / 1000);
            return 0;
        }
        const auto engineRun = [&] {
            se = Sink();
            for (int g = 0; g < Ranges; ++g) {
                t.setRange({g * 3}, {g * 3});
                while (!t.eof()) {
                    engineRow(t, se);
                    t.next();
                }
            }
        };
        sqlite3_stmt *st = raw.prepare("SELECT Nr, Groep, Naam, Bedrag FROM bench WHERE Groep = ? ORDER BY Groep, Naam");
        const auto rawRun = [&] {
            sr = Sink();
            for (int g = 0; g < Ranges; ++g) {
                sqlite3_bind_int64(st, 1, g * 3);
                while (sqlite3_step(st) == SQLITE_ROW)
                    rawRow(st, sr);
                sqlite3_reset(st);
            }
        };
        const auto tm = bench::timedInTurns({engineRun, rawRun});
        const bench::Times &e = tm[0], &r = tm[1];
        sqlite3_finalize(st);
        char name[80];
        std::snprintf(name, sizeof name, "a range of 1,000 records on a two-field index (x%d)", Ranges);
        static std::string keep;
        keep = name;
        results.push_back({keep.c_str(), e.per(Ranges), r.per(Ranges)});
        sameWork(results.back().name, se, sr);
    }
    if (runs("filter")) {
        // A tenth of the records: 11.1 % have Bedrag >= 889, and of those the
        // names from "Naam 09" on (a tenth) are left out.
        db::Table t(&d, QStringLiteral("bench"));
        t.setFilter(QStringLiteral("Bedrag >= 889 and Naam <> 'Naam 09*'"));
        t.setFiltered(true);
        t.open();
        // Raw: the same condition, its values bound, the prefix as the range
        // of the texts that begin with it.
        sqlite3_stmt *st = raw.prepare("SELECT Nr, Groep, Naam, Bedrag FROM bench WHERE Bedrag >= ? AND"
                                       " (Naam IS NULL OR NOT (Naam >= ? AND Naam < ?)) ORDER BY Nr");
        const auto rawRun = [&] {
            sr = Sink();
            sqlite3_bind_double(st, 1, 889);
            sqlite3_bind_text(st, 2, "Naam 09", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, "Naam 0:", -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW)
                rawRow(st, sr);
            sqlite3_reset(st);
        };
        const auto tm = bench::timedInTurns({[&] { se = engineScan(t); }, rawRun});
        sqlite3_finalize(st);
        results.push_back({"filtered scan (10% of 100,000 records)", tm[0], tm[1]});
        if (sameWork(results.back().name, se, sr)) {
            Sink want; // from the values as appended
            for (int i = 0; i < N; ++i)
                if (bedrag(i) >= 889 && !naam(i).startsWith(QLatin1String("Naam 09")))
                    ++want.rows;
            bench::sameWork("filtered scan: the records the filter should keep", se.rows, want.rows);
        }
    }

    if (runs("edit")) {
        // Every record edited and posted in one transaction, as a table
        // update or an invoicing run does, with the program's record locks
        // in place; against the same walk and an UPDATE per record raw.
        if (!qEnvironmentVariableIsSet("BENCH_NOLOCKS")) session.setLockManager(&db::RegistryLockManager::instance());
        db::Table t(&d, QStringLiteral("bench"));
        t.open();
        int round = 0;
        qint64 posted = 0, updated = 0, floorUpdated = 0;
        const auto engineRun = [&] { posted = engineEditAll(d, t, ++round); };
        sqlite3_stmt *st = raw.prepare("UPDATE bench SET Bedrag = ? WHERE Nr = ?");
        int rawRound = 0;
        const auto rawRun = [&] {
            ++rawRound;
            updated = 0;
            raw.exec("BEGIN IMMEDIATE");
            for (int i = 0; i < N; ++i) {
                sqlite3_bind_double(st, 1, i + rawRound);
                sqlite3_bind_int64(st, 2, i);
                sqlite3_step(st);
                updated += sqlite3_changes(raw.h);
                sqlite3_reset(st);
            }
            raw.exec("COMMIT");
        };
        // The same work raw (RawWalkUpdate). The plain UPDATE above walks
        // nothing, so it is a reference, not the same work.
        RawWalkUpdate walkUpdate{raw};
        int floorRound = 0;
        const auto rawWalkUpdate = [&] { floorUpdated = walkUpdate(++floorRound); };
        const auto tm = bench::timedInTurns({engineRun, rawRun, rawWalkUpdate});
        t.close();
        session.setLockManager(nullptr);
        sqlite3_finalize(st);
        // The same records written, to the same values (Nr + the last round).
        const Sink engineStored = stored(engineFile, "bench"), rawStored = stored(rawFile, "bench");
        results.push_back({"edit+post 100,000 records in one transaction", tm[0], tm[2]});
        bench::sameWork(results.back().name, posted, floorUpdated, engineStored.checksum(), rawStored.checksum());
        results.push_back({"  reference, not a goal: a plain UPDATE, no walk", tm[0], tm[1]});
        bench::sameWork(results.back().name, posted, updated, engineStored.checksum(), rawStored.checksum());
    }
    if (runs("lookup")) {
        // A list's walk: a range of the table on a two-field order, each record
        // looking up its customer by key in another table of the database;
        // raw: the same with two statements. The same ratio for a quarter
        // and for the whole range says the walk stays linear.
        db::TableDef kd;
        kd.name = QStringLiteral("klant");
        kd.fields = {f("Nr", db::FieldType::Integer), f("Naam", db::FieldType::String, 30)};
        kd.primaryKey = {QStringLiteral("Nr")};
        d.createTable(kd);
        {
            db::Database r(&session, QStringLiteral("Raw"));
            r.setPath(rawDir);
            r.open();
            r.createTable(kd);
        }
        raw.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < Klanten; ++i) {
            raw.exec(QStringLiteral("INSERT INTO klant VALUES (%1, '%2')").arg(i).arg(naam(i)).toUtf8().constData());
        }
        raw.exec("COMMIT");
        {
            db::Table k(&d, QStringLiteral("klant"));
            k.open();
            d.startTransaction();
            for (int i = 0; i < Klanten; ++i) {
                k.append();
                k.fieldByName(QStringLiteral("Nr")).setAsInteger(i);
                k.fieldByName(QStringLiteral("Naam")).setAsString(naam(i));
                k.post();
            }
            d.commit();
        }
        db::Table t(&d, QStringLiteral("bench"));
        t.setIndexName(QStringLiteral("OpGroep"));
        t.open();
        db::Table k(&d, QStringLiteral("klant"));
        k.open();
        sqlite3_stmt *walk = raw.prepare("SELECT Nr, Groep, Naam, Bedrag FROM bench WHERE Groep >= ? AND Groep <= ? ORDER BY Groep, Naam");
        sqlite3_stmt *find = raw.prepare("SELECT Nr, Naam FROM klant WHERE Nr = ?");
        for (const int n : {N, N / 4}) {
            const auto engineRun = [&] {
                se = Sink();
                t.setRange({0}, {n / (N / Groups) - 1});
                for (t.first(); !t.eof(); t.next()) {
                    engineRow(t, se);
                    if (k.findKey({t.fieldByName(QStringLiteral("Nr")).asInteger() * 7 % Klanten}))
                        se.chars += k.fieldByName(QStringLiteral("Naam")).asString().size();
                }
            };
            const auto rawRun = [&] {
                sr = Sink();
                sqlite3_bind_int64(walk, 1, 0);
                sqlite3_bind_int64(walk, 2, n / (N / Groups) - 1);
                while (sqlite3_step(walk) == SQLITE_ROW) {
                    rawRow(walk, sr);
                    sqlite3_bind_int64(find, 1, sqlite3_column_int64(walk, 0) * 7 % Klanten);
                    if (sqlite3_step(find) == SQLITE_ROW)
                        sr.chars += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(find, 1)),
                                                      sqlite3_column_bytes(find, 1)).size();
                    sqlite3_reset(find);
                }
                sqlite3_reset(walk);
            };
            const auto tm = bench::timedInTurns({engineRun, rawRun});
            const bench::Times &e = tm[0], &r = tm[1];
            results.push_back({n == N ? "walk a range of 100,000 with a find-key elsewhere per record"
                                      : "  the same over a range of 25,000", e, r});
            sameWork(results.back().name, se, sr);
        }
        sqlite3_finalize(walk);
        sqlite3_finalize(find);
    }
    if (runs("walk")) {
        d.createTable(orderLines());
        {
            db::Database r(&session, QStringLiteral("Raw"));
            r.setPath(rawDir);
            r.open();
            r.createTable(orderLines());
        }
        fillOrderLines(engineDir + QLatin1Char('/') + db::Database::databaseFileName());
        fillOrderLines(rawDir + QLatin1Char('/') + db::Database::databaseFileName());
        db::Table t(&d, QStringLiteral("ordrg"));
        t.open();
        Sink se2, sr2;
        const auto engineWalk = [&] {
            se2 = Sink();
            db::Field &aantal = t.fieldByName(QStringLiteral("Aantal"));
            for (t.first(); !t.eof(); t.next()) {
                se2.sum += aantal.asFloat();
                ++se2.rows;
            }
        };
        if (qEnvironmentVariableIsSet("BENCH_ENGINE_ONLY")) {
            // For a profiler: the engine's walk alone, many times.
            best(engineWalk, 20);
            return 0;
        }
        // The raw walks: the statement's rows summed on one column.
        Sink sr3;
        auto rawWalk = [](sqlite3_stmt *st, int column, Sink &sum) {
            return [st, column, &sum] {
                sum = Sink();
                while (sqlite3_step(st) == SQLITE_ROW) {
                    sum.sum += sqlite3_column_double(st, column);
                    ++sum.rows;
                }
                sqlite3_reset(st);
            };
        };
        sqlite3_stmt *oneColumn = raw.prepare("SELECT Aantal FROM ordrg ORDER BY OrderNummer, RegelNummer");
        // What SQLite itself costs for a cursor that offers every field: the
        // row id and every column selected, as the engine selects them, and
        // one of them read.
        sqlite3_stmt *everyColumn = raw.prepare("SELECT rowid, OrderNummer, RegelNummer, ArtikelKode, Aantal FROM ordrg"
                                                " ORDER BY OrderNummer, RegelNummer, rowid");
        const auto tm = bench::timedInTurns({engineWalk, rawWalk(oneColumn, 0, sr2), rawWalk(everyColumn, 4, sr3)});
        sqlite3_finalize(oneColumn);
        sqlite3_finalize(everyColumn);
        results.push_back({"walk 750,000 order lines by order number, one field", tm[0], tm[1]});
        sameWork(results.back().name, se2, sr2);
        results.push_back({"  the same against raw selecting row id and every column", tm[0], tm[2]});
        sameWork(results.back().name, se2, sr3);
    }

    bench::printHeading(58);
    for (const Result &r : results)
        bench::printRow(r.name, r.engine, r.raw, 58, 2);
    runRealTables(base, runs);
    if (bench::failedRows > 0) {
        std::printf("FAIL: %d rows did not do the same work on both sides\n", bench::failedRows);
        return 1;
    }
    return 0;
}
