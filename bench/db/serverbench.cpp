// bench_db's lines on a PostgreSQL server (BENCH_PG=<libpq connection
// string>): the engine on the server against raw libpq doing the same
// work, on the program's own tables (ordrg, ordhg and art as the subsystems
// define them), in one run, the sides in turns, best of five (three for the
// long walks). The tables are filled once, by COPY on the raw side, in the
// schemas bench_groot (100,000 articles, the order lines and headers) and
// bench_klein (1,000 articles); a later run with the same sizes reads them
// again as they are. Each line checks that both sides read or wrote the
// same (rows counted, a sum) and says so loudly when not; the program then
// ends with 1. BENCH_ROUNDS=n: every line's sides n times in turns, printed
// as medians (rounds.h).
//
//   BENCH_LINES=n   order lines instead of 3,000,000
//   BENCH_ORDERS=n  order headers instead of 300,000
//   BENCH_PG_ONLY=a,b  only these lines (ordrgwalk, artwalk, prefix,
//                      findkey, ordersave, lock)

#include "serverbench.h"

#include "rawpg.h"
#include "realtables.h"
#include "rounds.h"

#include "core/start/programmamap.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "platform/db/values.h"

#include <libpq-fe.h>

#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// An unset variable gives the fallback. One that is set but holds no number gives 0, because
// qEnvironmentVariableIntValue returns 0 for it, so BENCH_LINES=abc asks for no order lines rather
// than for 3,000,000.
int envOr(const char *name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// Set by same() and not cleared again, so one differing line makes the whole run end with 1 while
// the remaining lines are still measured.
bool g_differ = false;

// Both sides must have done the same work; a line whose sides differ says so.
void same(const char *line, double engine, double raw)
{
    // The tolerance is relative, for sums of doubles, and at least 1e-9. For a count of 3,000,000
    // rows it is 0.003, so a single missing row is still told. A NaN on either side fails the
    // comparison and is told as well.
    if (std::abs(engine - raw) <= 1e-9 * std::max(1.0, std::abs(raw)))
        return;
    std::printf("!!! %s: the engine and raw libpq did not do the same work (%.6f against %.6f)\n", line, engine, raw);
    std::fflush(stdout);
    g_differ = true;
}

// For libpq calls that cannot go on. It ends the process with 2, which keeps a broken connection
// or statement apart from the 1 that runServerBench returns for sides that differ. No summary is
// printed then.
[[noreturn]] void fail(PGconn *h, const char *what)
{
    std::fprintf(stderr, "raw libpq: %s: %s\n", what, PQerrorMessage(h));
    std::exit(2);
}

using Raw = bench::RawPg;

// The column list in the order of def.fields. Callers count on that order: laad writes its cells
// in it, and the walk of art and the lock probe find a field's result column by its number. The
// names are quoted in lower case, so one that is also an SQL keyword still works.
QByteArray columns(const db::TableDef &def)
{
    QStringList c;
    for (const db::FieldDef &f : def.fields)
        c << QLatin1Char('"') + f.name.toLower() + QLatin1Char('"');
    return c.join(QStringLiteral(", ")).toUtf8();
}

// A stored value of every field, as bench_db's SQLite lines fill them.
QByteArray cell(const db::FieldDef &fd, int r, int f)
{
    switch (fd.type) {
    case db::FieldType::String:
    case db::FieldType::Memo: return tekst(fd.type == db::FieldType::Memo ? 60 : fd.size, r + f);
    case db::FieldType::Float:
    // Quarters from 0 to 249.75, which a double holds exactly, so that sums over them do not
    // depend on rounding. Row 3, field 2 gives 113 / 4.0 = 28.25. The product stays within int up
    // to a row number of about 58 million.
    case db::FieldType::Currency: return QByteArray::number((r * 37 + f) % 1000 / 4.0, 'g', 17);
    case db::FieldType::Date: return "2026-03-14";
    case db::FieldType::Time: return "06:30:00";
    case db::FieldType::DateTime: return "2026-03-14 06:30:00";
    case db::FieldType::Boolean: return QByteArray::number(r % 2);
    default: return QByteArray::number((r + f) % 500);
    }
}

// n rows into the table by COPY; own(r, f) gives a field's value where the
// line needs one of its own (null: the common fill).
void laad(Raw &raw, const db::TableDef &def, int n, const std::function<QByteArray(int r, int f)> &own = {})
{
    // COPY's text format: a tab between fields, a newline after each row. Nothing is escaped here,
    // so the values from own and cell must not hold a tab, a newline or a backslash.
    raw.exec("COPY " + def.name.toLower().toUtf8() + " (" + columns(def) + ") FROM STDIN");
    QByteArray buf;
    for (int r = 0; r < n; ++r) {
        for (int f = 0; f < def.fields.size(); ++f) {
            if (f)
                buf += '\t';
            // Null, not empty, asks for the common fill: an own value that is empty but not null
            // is written as an empty text.
            const QByteArray v = own ? own(r, f) : QByteArray();
            buf += v.isNull() ? cell(def.fields[f], r, f) : v;
        }
        buf += '\n';
        // The rows go out in pieces of a little over 1 MiB, so that millions of rows need not
        // stand in memory. The test on the last row sends what is left; with n = 0 the loop does
        // not run and the COPY ends without data.
        if (buf.size() > (1 << 20) || r == n - 1) {
            if (PQputCopyData(raw.h, buf.constData(), int(buf.size())) != 1)
                fail(raw.h, "COPY");
            buf.clear();
        }
    }
    if (PQputCopyEnd(raw.h, nullptr) != 1)
        fail(raw.h, "COPY end");
    PGresult *r = PQgetResult(raw.h);
    raw.ok(r, "COPY");
    PQclear(r);
    // libpq takes no new command on the connection until PQgetResult has returned null, so the
    // results are read to the end even after the one that tells how the COPY went.
    while ((r = PQgetResult(raw.h)))
        PQclear(r);
}

// A walk on the raw side: the statement read through a cursor in blocks
// of 10,000 rows, so that it holds no more than a block.
void rawWalk(Raw &raw, const QByteArray &sql, const std::function<void(const PGresult *, int)> &row)
{
    // A cursor declared without WITH HOLD exists only inside a transaction, hence the BEGIN before
    // it and the COMMIT after it. Both belong to the time measured for the walk.
    raw.exec("BEGIN READ ONLY");
    raw.exec("DECLARE w NO SCROLL CURSOR FOR " + sql);
    for (;;) {
        PGresult *r = raw.ok(PQexec(raw.h, "FETCH FORWARD 10000 FROM w"), "FETCH");
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i)
            row(r, i);
        PQclear(r);
        // A block that is not full is the last. 25,000 rows take three fetches (10,000, 10,000 and
        // 5,000); 20,000 rows also take three, the third being empty. The 10,000 here must stay
        // equal to the one in the FETCH.
        if (n < 10000)
            break;
    }
    raw.exec("CLOSE w");
    raw.exec("COMMIT");
}

// The same walk read row by row (libpq's single-row mode).
void rawWalkSingleRows(Raw &raw, const QByteArray &sql, const std::function<void(const PGresult *, int)> &row)
{
    // Single-row mode can only be chosen directly after the send, before the first result is
    // fetched. The short-circuit keeps that order and skips the second call when the send failed.
    if (!PQsendQuery(raw.h, sql.constData()) || !PQsetSingleRowMode(raw.h))
        fail(raw.h, "single-row mode");
    while (PGresult *r = PQgetResult(raw.h)) {
        // Each row arrives as a result of its own, so its row index is always 0. After the last
        // row comes a closing result without rows, or an error; that one goes to raw.ok instead of
        // to the callback. Reading until null leaves the connection ready for the next statement.
        if (PQresultStatus(r) == PGRES_SINGLE_TUPLE)
            row(r, 0);
        else
            raw.ok(r, "single-row walk");
        PQclear(r);
    }
}

// A field's part of a walk's sum: a text its length, a date or time 1, a
// number its value; a blank 0. The same on both sides.
bool measuredByLength(db::FieldType t) { return db::values::isText(t); }
// Dates and times count as present or blank only, so the sum does not depend on how either side
// writes or stores them.
bool measuredByPresence(db::FieldType t)
{
    return t == db::FieldType::Date || t == db::FieldType::Time || t == db::FieldType::DateTime;
}
// The engine's half of a pair with rawValue: both must weigh a type in the same way, or the walk
// of art is told as different although the same data was read.
double engineValue(const db::Field &f)
{
    const db::FieldType t = f.dataType();
    if (measuredByLength(t))
        return double(f.asString().size());
    if (measuredByPresence(t))
        return f.isNull() ? 0 : 1;
    return f.asFloat();
}
double rawValue(db::FieldType t, const PGresult *r, int row, int col)
{
    if (PQgetisnull(r, row, col))
        return 0;
    // The length is taken after decoding from UTF-8, in the units of QString, as engineValue does.
    // PQgetlength alone counts bytes, and an é would then count 2 here and 1 on the engine's side.
    if (measuredByLength(t))
        return double(QString::fromUtf8(PQgetvalue(r, row, col), PQgetlength(r, row, col)).size());
    if (measuredByPresence(t))
        return 1;
    return std::strtod(PQgetvalue(r, row, col), nullptr);
}

// A printed row with the times of its runs, kept so that the summary can show it again. Here raw
// means whichever side the engine is set against, such as the single-row walk or one round trip
// per statement.
struct Line
{
    QByteArray name;
    bench::Times engine, raw;
};
std::vector<Line> g_lines;

// The width of 62 must equal the one given to printHeading in runServerBench, or the columns no
// longer stand below their headings.
void print(const Line &l) { bench::printRow(l.name.constData(), l.engine, l.raw, 62, 3); }
void line(const QByteArray &name, const bench::Times &engine, const bench::Times &raw)
{
    g_lines.push_back({name, engine, raw});
    print(g_lines.back());
}

// The engine's key order in SQL. PostgreSQL puts nulls last in an ascending order unless told
// otherwise, hence NULLS FIRST. The __rid at the end settles equal keys, so the order is fully
// determined. A key of the one field Kode gives: kode NULLS FIRST, __rid.
QByteArray orderBy(const db::TableDef &def)
{
    QStringList t;
    for (const QString &k : def.primaryKey)
        t << k.toLower() + QStringLiteral(" NULLS FIRST");
    t << QStringLiteral("__rid");
    return t.join(QStringLiteral(", ")).toUtf8();
}

} // namespace

// Fills the schemas if needed, then runs the wanted lines one after another on one engine database
// and one raw connection, both set to bench_groot; the prefix line opens its own pair per schema.
// Returns 1 when a line's sides differed and 0 otherwise; a failing libpq call can end the process
// earlier through fail.
int runServerBench(const QString &conninfo)
{
    const int regels = envOr("BENCH_LINES", 3000000);
    const int orders = envOr("BENCH_ORDERS", 300000);
    // Without SkipEmptyParts an unset variable would split into one empty name; the list would
    // then not be empty, and no line would run instead of every line. Names are compared whole and
    // with regard to case, so a misspelt one selects nothing.
    const QStringList only = qEnvironmentVariable("BENCH_PG_ONLY").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto runs = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    const core::TableCatalog c = catalogus();
    const db::TableDef art = *c.table(QStringLiteral("art"));
    const db::TableDef ordrg = *c.table(QStringLiteral("ordrg"));
    const db::TableDef ordhg = *c.table(QStringLiteral("ordhg"));
    // Also the mark of a finished fill: it is stored as the comment on schema bench_groot and
    // compared literally on the next run. It holds the sizes only, so after a change to the table
    // definitions or to the fill the schema has to be dropped by hand, or other sizes asked for,
    // before the change shows.
    const QByteArray sizes = QByteArray("art 100000, ordrg ") + QByteArray::number(regels) + ", ordhg " + QByteArray::number(orders);

    const QString server = QLatin1String(db::backend::kServerPrefix) + conninfo;
    // Added behind the connection string, so each connection starts in its schema and the
    // statements can name tables without it. The leading space separates it from the last setting;
    // it fits a string of keyword=value pairs, not one in URI form.
    const auto in = [&](const char *schema) { return QStringLiteral(" options='-csearch_path=%1'").arg(QLatin1String(schema)); };
    db::Session session(std::make_unique<db::MemoryAliasConfig>());

    // The tables, made by the engine as the program makes them, filled once.
    {
        // This connection has no schema of its own, unlike the later ones, because it fills both;
        // the search_path is switched by hand before each load.
        Raw raw(conninfo.toUtf8());
        if (raw.scalar("SELECT count(*) FROM pg_description d JOIN pg_namespace n ON n.oid = d.objoid"
                       " WHERE n.nspname = 'bench_groot' AND d.description = '" + sizes + "'") != 1) {
            std::printf("Filling the tables on the server (%s) ...\n", sizes.constData());
            std::fflush(stdout);
            for (const char *schema : {"bench_groot", "bench_klein"}) {
                // The fill starts from nothing in both schemas, also when only a size changed.
                // Dropping bench_groot takes its comment along, so a fill that breaks off leaves
                // no mark and the next run starts it again.
                raw.exec(QByteArray("DROP SCHEMA IF EXISTS ") + schema + " CASCADE");
                raw.exec(QByteArray("CREATE SCHEMA ") + schema);
                db::Database d(&session, QStringLiteral("Maak"));
                d.setPath(server + in(schema));
                d.open();
                core::createMissingTables(d, c, core::TableFolder::Company);
            }
            const int kode = fieldNo(art, "Kode"), oms = fieldNo(art, "Omschrijving");
            // Codes run from 1 without gaps, row 0 being article 1. The find-key line relies on
            // this when it draws codes from 1 to 100,000, and the lock line when it takes article
            // 7. Fields other than the code and the description return null and get the common
            // fill.
            const auto artikel = [&](int r, int f) {
                return f == kode ? QByteArray::number(r + 1) : f == oms ? artikelOmschrijving(r) : QByteArray();
            };
            raw.exec("SET search_path = bench_klein");
            laad(raw, art, 1000, artikel);
            raw.exec("SET search_path = bench_groot");
            laad(raw, art, 100000, artikel);
            const int on = fieldNo(ordrg, "OrderNummer"), rn = fieldNo(ordrg, "RegelNummer");
            laad(raw, ordrg, regels, [&](int r, int f) {
                if (f != on && f != rn)
                    return QByteArray();
                int order = 0, regel = 0;
                orderRegel(r, order, regel);
                return QByteArray::number(f == on ? order : regel);
            });
            const int hon = fieldNo(ordhg, "OrderNummer"), deb = fieldNo(ordhg, "DebiteurNummer"),
                      status = fieldNo(ordhg, "Status");
            // Headers are numbered from 1. The debtor is spread over 1 to 3,000: row 500 gives
            // 3500 % 3000 + 1 = 501. The status goes round through 0 to 3.
            laad(raw, ordhg, orders, [&](int r, int f) {
                return f == hon ? QByteArray::number(r + 1)
                       : f == deb ? QByteArray::number(r * 7 % 3000 + 1)
                       : f == status ? QByteArray::number(r % 4)
                                     : QByteArray();
            });
            raw.exec("RESET search_path");
            // A table just loaded has no statistics for the planner. Gathering them now, and
            // vacuuming, also leaves less reason for the server to do so by itself during a timed
            // line. VACUUM cannot run inside a transaction block, so each is a statement of its
            // own.
            raw.exec("VACUUM ANALYZE bench_klein.art");
            raw.exec("VACUUM ANALYZE bench_groot.art");
            raw.exec("VACUUM ANALYZE bench_groot.ordrg");
            raw.exec("VACUUM ANALYZE bench_groot.ordhg");
            // Written last, when both schemas are filled and vacuumed, because its presence makes
            // later runs skip the whole block.
            raw.exec("COMMENT ON SCHEMA bench_groot IS '" + sizes + "'");
        }
    }

    db::Database d(&session, QStringLiteral("Groot"));
    d.setPath(server + in("bench_groot"));
    d.open();
    Raw raw(conninfo.toUtf8() + in("bench_groot").toUtf8());

    std::printf("On the server (%s), %s\n", qPrintable(conninfo), sizes.constData());
    bench::printHeading(62);

    if (runs("ordrgwalk")) {
        // The order lines in key order, one field read per line.
        db::Table t(&d, QStringLiteral("ordrg"));
        t.open();
        // Looked up once, outside the clock: the loop then times the walk and the reading of the
        // value, not a search by name per row.
        const db::Field &aantal = t.fieldByName(QStringLiteral("Aantal"));
        const QByteArray sql = "SELECT aantal FROM ordrg ORDER BY " + orderBy(ordrg);
        double se = 0, sr = 0, ss = 0;
        qint64 ne = 0, nr = 0, ns = 0;
        const auto tm = bench::timedInTurns(
            {[&] {
                 // Each side clears its sum and count at the start, as timedInTurns calls it once
                 // per round. What same() compares afterwards is therefore the work of the last
                 // round alone.
                 se = 0;
                 ne = 0;
                 for (t.first(); !t.eof(); t.next(), ++ne)
                     se += aantal.asFloat();
             },
             [&] {
                 sr = 0;
                 nr = 0;
                 rawWalk(raw, sql, [&](const PGresult *r, int i) {
                     sr += std::strtod(PQgetvalue(r, i, 0), nullptr);
                     ++nr;
                 });
             },
             [&] {
                 ss = 0;
                 ns = 0;
                 rawWalkSingleRows(raw, sql, [&](const PGresult *r, int i) {
                     ss += std::strtod(PQgetvalue(r, i, 0), nullptr);
                     ++ns;
                 });
             }},
            3);
        same("walk ordrg", double(ne), double(nr));
        same("walk ordrg", se, sr);
        same("walk ordrg (single-row mode)", double(ns), double(nr));
        same("walk ordrg (single-row mode)", ss, sr);
        line("walk ordrg " + QByteArray::number(regels) + " (30 fields) reading one field", tm[0], tm[1]);
        // The engine's times of the row above are used again, set against the third side. All
        // three ran in the same rounds, so both ratios rest on the same engine runs.
        line("  against raw in single-row mode", tm[0], tm[2]);
    }

    if (runs("artwalk")) {
        // The articles in code order, every field read.
        db::Table t(&d, QStringLiteral("art"));
        t.open();
        const QByteArray sql = "SELECT " + columns(art) + " FROM art ORDER BY " + orderBy(art);
        const int n = int(art.fields.size());
        double se = 0, sr = 0;
        qint64 ne = 0, nr = 0;
        const auto tm = bench::timedInTurns({[&] {
                                                se = 0;
                                                ne = 0;
                                                // The fields are read by number, in the order in
                                                // which columns(art) lists them for the raw side, so
                                                // field i here and column i there are the same
                                                // field.
                                                for (t.first(); !t.eof(); t.next(), ++ne)
                                                    for (int i = 0; i < n; ++i)
                                                        se += engineValue(t.field(i));
                                            },
                                            [&] {
                                                sr = 0;
                                                nr = 0;
                                                rawWalk(raw, sql, [&](const PGresult *r, int row) {
                                                    for (int i = 0; i < n; ++i)
                                                        sr += rawValue(art.fields[i].type, r, row, i);
                                                    ++nr;
                                                });
                                            }},
                                           3);
        same("walk art", double(ne), double(nr));
        same("walk art", se, sr);
        line("walk art 100,000 (47 fields) reading every field", tm[0], tm[1]);
    }

    if (runs("prefix")) {
        // One keystroke of the article search: the filter set, the first
        // grid page (25 rows) read. Raw: the index range of the prefix on
        // the index's expression.
        const QStringList toetsen = zoekToetsen();
        for (const char *schema : {"bench_klein", "bench_groot"}) {
            db::Database z(&session, QStringLiteral("Zoek"));
            z.setPath(server + in(schema));
            z.open();
            db::Table t(&z, QStringLiteral("art"));
            t.setIndexName(QStringLiteral("OpOmschrijving"));
            t.setFilterOptions(db::FilterCaseInsensitive);
            t.open();
            Raw rz(conninfo.toUtf8() + in(schema).toUtf8());
            rz.prepare("zoek", "SELECT kode, omschrijving FROM art WHERE lower(omschrijving) >= $1 AND lower(omschrijving) < $2"
                               " ORDER BY lower(omschrijving) NULLS FIRST, __rid LIMIT 25");
            qint64 se = 0, sr = 0;
            const auto tm = bench::timedInTurns(
                {[&] { se = zoekMotor(t, toetsen); },
                 [&] {
                     sr = 0;
                     for (const QString &s : toetsen) {
                         const QByteArray lo = s.toUtf8().toLower();
                         // The upper end of the prefix range: the last byte raised by one, so "br"
                         // searches from "br" up to but not including "bs". It needs a key that is
                         // not empty and ends in a plain ASCII character below the last one.
                         QByteArray hi = lo;
                         ++hi.back(); // the keys typed here are lower-case letters
                         PGresult *r = rz.run("zoek", {lo, hi});
                         // The code plus the length of the description per row, the sum that
                         // zoekMotor makes. The query stops at 25 rows, the size of the grid page
                         // read there; changing either side alone makes the line differ.
                         for (int i = 0; i < PQntuples(r); ++i)
                             sr += std::atoll(PQgetvalue(r, i, 0)) +
                                   QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1)).size();
                         PQclear(r);
                     }
                 }},
                100);
            // One timed run covers the whole list of keys, so the times are divided by their
            // number before printing. The 100 runs are a minimum: with BENCH_ROUNDS=20 there are
            // still 100.
            same("search keystroke", double(se), double(sr));
            line(QByteArray("search keystroke, ") + (schema == QLatin1String("bench_klein") ? "1,000" : "100,000") +
                     " articles (per keystroke)",
                 tm[0].per(toetsen.size()), tm[1].per(toetsen.size()));
        }
    }

    if (runs("findkey")) {
        // 2,000 articles found by code, the description read.
        constexpr int finds = 2000;
        std::vector<int> keys;
        // A fixed seed, so each run of the bench looks for the same codes in the same order. A
        // code may be drawn more than once; both sides then find it as often.
        QRandomGenerator g(42);
        for (int i = 0; i < finds; ++i)
            keys.push_back(int(g.bounded(100000)) + 1);
        db::Table t(&d, QStringLiteral("art"));
        t.open();
        raw.prepare("find", "SELECT kode, omschrijving FROM art WHERE kode = $1");
        qint64 se = 0, sr = 0;
        const auto tm = bench::timedInTurns({[&] {
                                                se = 0;
                                                // A code that is not found adds nothing on either
                                                // side. The sum of the lengths would then still
                                                // agree, but every code drawn lies within the filled
                                                // range.
                                                for (int k : keys)
                                                    if (t.findKey({k}))
                                                        se += t.fieldByName(QStringLiteral("Omschrijving")).asString().size();
                                            },
                                            [&] {
                                                sr = 0;
                                                for (int k : keys) {
                                                    PGresult *r = raw.run("find", {QByteArray::number(k)});
                                                    if (PQntuples(r))
                                                        sr += QString::fromUtf8(PQgetvalue(r, 0, 1), PQgetlength(r, 0, 1)).size();
                                                    PQclear(r);
                                                }
                                            }});
        same("find-key", double(se), double(sr));
        line("2,000 find-keys on art 100,000", tm[0], tm[1]);
    }

    if (runs("ordersave")) {
        // An order saved as order entry saves it: the header and its lines
        // typed into cached tables (timed apart, per line), then applied in
        // one transaction and committed: the save. Raw: the same inserts in
        // a pipeline (one round trip for the whole save), and one round
        // trip each. Also the engine's posts one by one in one transaction.
        db::Table kop(&d, QStringLiteral("ordhg"));
        kop.setCachedUpdates(true);
        kop.open();
        db::Table regel(&d, QStringLiteral("ordrg"));
        regel.setCachedUpdates(true);
        regel.open();
        db::Table kopDirect(&d, QStringLiteral("ordhg"));
        kopDirect.open();
        db::Table regelDirect(&d, QStringLiteral("ordrg"));
        regelDirect.open();
        const int hNr = fieldNo(ordhg, "OrderNummer"), hDeb = fieldNo(ordhg, "DebiteurNummer"),
                  hStatus = fieldNo(ordhg, "Status"), hNaam = fieldNo(ordhg, "ZarnDebiteurNaam");
        const OrderRegelVelden velden(ordrg);
        const auto params = [](int n) {
            QStringList p;
            for (int i = 1; i <= n; ++i)
                p << QStringLiteral("$%1").arg(i);
            return p.join(QStringLiteral(", ")).toUtf8();
        };
        raw.prepare("kop", "INSERT INTO ordhg (" + columns(ordhg) + ") VALUES (" + params(int(ordhg.fields.size())) + ")");
        raw.prepare("regel", "INSERT INTO ordrg (" + columns(ordrg) + ") VALUES (" + params(int(ordrg.fields.size())) + ")");
        // One number to compare the ways of saving: lines, quantities and description lengths,
        // plus a million per header. With at most 400 lines the first part stays far below a
        // million, so a missing or double header cannot be hidden by it. Without lines the sums
        // are null and the answer reads as 0.
        raw.prepare("check", "SELECT count(*) + sum(aantal) + sum(length(artikelomschrijving)) + 1000000 * (SELECT count(*)"
                             " FROM ordhg WHERE ordernummer = $1) FROM ordrg WHERE ordernummer = $1");
        // Fields not set here stay null QByteArrays, which the pipelined send passes on as SQL
        // NULL. The values match those of typKop, the engine's way of typing the same header.
        const auto kopWaarden = [&](int nr) {
            std::vector<QByteArray> v(size_t(ordhg.fields.size()));
            v[size_t(hNr)] = QByteArray::number(nr);
            v[size_t(hDeb)] = QByteArray::number(nr % 3000 + 1);
            v[size_t(hStatus)] = "0";
            v[size_t(hNaam)] = "Bakkerij De Korenschoof";
            return v;
        };
        const auto regelWaarden = [&](int nr, int r) {
            std::vector<QByteArray> v(size_t(ordrg.fields.size()));
            v[size_t(velden.nummer)] = QByteArray::number(nr);
            v[size_t(velden.regel)] = QByteArray::number(r);
            v[size_t(velden.artikel)] = QByteArray::number(r * 7 % 997);
            v[size_t(velden.aantal)] = QByteArray::number(r % 12 + 1);
            v[size_t(velden.oms)] = tekst(30, r);
            return v;
        };
        const auto controle = [&](int nr) {
            PGresult *r = raw.run("check", {QByteArray::number(nr)});
            const double v = std::strtod(PQgetvalue(r, 0, 0), nullptr);
            PQclear(r);
            return v;
        };
        // Removes the order just measured, outside the clock, so the tables keep their size and
        // later rounds save into the same state as earlier ones.
        const auto weg = [&](int nr) {
            raw.exec("DELETE FROM ordrg WHERE ordernummer = " + QByteArray::number(nr));
            raw.exec("DELETE FROM ordhg WHERE ordernummer = " + QByteArray::number(nr));
        };
        // Far above the header numbers of the default fill, which end at 300,000. Every save takes
        // the next number: three sizes, five rounds and four ways use 10,000,001 to 10,000,060.
        int orderNr = 10000000;
        const auto typKop = [&](db::Table &t, int nr) {
            t.append();
            t.field(hNr).setAsInteger(nr);
            t.field(hDeb).setAsInteger(nr % 3000 + 1);
            t.field(hStatus).setAsInteger(0);
            t.field(hNaam).setAsString(QStringLiteral("Bakkerij De Korenschoof"));
            t.post();
        };
        for (const int lines : {25, 100, 400}) {
            bench::Times e, direct, r1, rp;
            // Higher than any real time, so the first round's value replaces it. It keeps the best
            // round also when BENCH_ROUNDS asks for medians elsewhere.
            double typen = 1e300;
            double ce = 0, cd = 0, c1 = 0, cp = 0;
            for (int round = bench::roundsOr(5); round > 0; --round) {
                QElapsedTimer timer;
                int nr = ++orderNr;
                // Narrows the cached table to the new order before the clock starts, so the cost
                // of setting the range is not counted as typing.
                regel.setRange({nr}, {nr});
                timer.start();
                typKop(kop, nr);
                for (int r = 1; r <= lines; ++r)
                    typOrderRegel(regel, velden, nr, r);
                // The header counts as one more typed record: an order of 25 lines is divided by
                // 26.
                typen = std::min(typen, timer.nsecsElapsed() / 1e6 / (lines + 1));
                timer.restart();
                // As the editing unit saves: any refusal rolls the whole back.
                d.startTransaction(db::Database::WritesBatched, db::Database::BeginWithFirstStatement);
                // The header is applied before its lines, both inside the transaction. The caches
                // are told of the success with commitUpdates only after the commit has returned;
                // that too is within the measured time.
                kop.applyUpdates();
                regel.applyUpdates();
                d.commit();
                kop.commitUpdates();
                regel.commitUpdates();
                e.add(timer.nsecsElapsed() / 1e6);
                ce = controle(nr);
                weg(nr);

                nr = ++orderNr;
                timer.restart();
                // Unlike the cached save above, this time includes the typing, since each post
                // writes to the table at once.
                d.startTransaction();
                typKop(kopDirect, nr);
                for (int r = 1; r <= lines; ++r)
                    typOrderRegel(regelDirect, velden, nr, r);
                d.commit();
                direct.add(timer.nsecsElapsed() / 1e6);
                cd = controle(nr);
                weg(nr);

                nr = ++orderNr;
                timer.restart();
                raw.exec("BEGIN");
                // Each run waits for its answer, so an order of 25 lines takes 28 round trips:
                // BEGIN, the header, the lines and COMMIT.
                PQclear(raw.run("kop", kopWaarden(nr)));
                for (int r = 1; r <= lines; ++r)
                    PQclear(raw.run("regel", regelWaarden(nr, r)));
                raw.exec("COMMIT");
                r1.add(timer.nsecsElapsed() / 1e6);
                c1 = controle(nr);
                weg(nr);

                nr = ++orderNr;
                timer.restart();
                if (!PQenterPipelineMode(raw.h))
                    fail(raw.h, "pipeline mode");
                int sent = 0;
                // With a name it sends that prepared statement with v as its values; without one,
                // the first element of v is the SQL text itself. BEGIN and COMMIT go through
                // PQsendQueryParams because pipeline mode refuses the simple query calls. The
                // pointers in p point into v, which lives until the send has returned.
                const auto send = [&](const char *name, const std::vector<QByteArray> &v) {
                    std::vector<const char *> p;
                    for (const QByteArray &b : v)
                        p.push_back(b.isNull() ? nullptr : b.constData());
                    if (!(name ? PQsendQueryPrepared(raw.h, name, int(p.size()), p.data(), nullptr, nullptr, 0)
                               : PQsendQueryParams(raw.h, v.front().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)))
                        fail(raw.h, "pipelined send");
                    ++sent;
                };
                send(nullptr, {"BEGIN"});
                send("kop", kopWaarden(nr));
                for (int r = 1; r <= lines; ++r)
                    send("regel", regelWaarden(nr, r));
                send(nullptr, {"COMMIT"});
                if (!PQpipelineSync(raw.h))
                    fail(raw.h, "pipeline sync");
                // In a pipeline every statement yields its result and then a null, in the order
                // sent, so two reads belong to each. For 25 lines that is 28 pairs. A second
                // result in place of the null means that the count has gone wrong.
                for (int i = 0; i < sent; ++i) {
                    PGresult *res = raw.ok(PQgetResult(raw.h), "pipelined insert");
                    PQclear(res);
                    if ((res = PQgetResult(raw.h)))
                        fail(raw.h, "pipelined results");
                }
                // The sync point gives a result of its own after those of the statements. It has
                // to be read before the pipeline can be left, and leaving it is needed because
                // controle and weg use the connection in the ordinary way.
                PGresult *s = PQgetResult(raw.h);
                if (PQresultStatus(s) != PGRES_PIPELINE_SYNC)
                    fail(raw.h, "pipeline end");
                PQclear(s);
                PQexitPipelineMode(raw.h);
                rp.add(timer.nsecsElapsed() / 1e6);
                cp = controle(nr);
                weg(nr);
            }
            // These three comparisons tie all four ways together. The check's number does not
            // contain the order number, so orders saved under different numbers can be compared;
            // the values are those of the last round.
            same("order save", ce, c1);
            same("order save (pipelined)", ce, cp);
            same("order save (posted in one transaction)", cd, cp);
            line("save an order of " + QByteArray::number(lines) + " lines (cached: apply + commit)", e, rp);
            line("  against raw one round trip per statement", e, r1);
            line("  posted one by one in one transaction, against raw pipelined", direct, rp);
            std::printf("  typing a line into the cache: %.3f ms\n", typen);
        }
    }

    if (runs("lock")) {
        // A record-lock probe: an edit, which takes the record's lock and
        // reads the record as stored, and a cancel that lets the lock go.
        // Raw: the same three statements.
        constexpr int probes = 1000;
        // Set for this line only, so the edits and posts of the lines before it were timed without
        // this lock manager. It is taken away again after the table is closed.
        session.setLockManager(&db::RegistryLockManager::instance());
        db::Table t(&d, QStringLiteral("art"));
        t.open();
        t.findKey({7});
        const QByteArray rid = QByteArray::number(raw.scalar("SELECT __rid FROM art WHERE kode = 7"));
        raw.prepare("lock", "SELECT pg_try_advisory_lock($1::bigint)");
        raw.prepare("record", "SELECT __rid, " + columns(art) + " FROM art WHERE __rid = $1");
        raw.prepare("unlock", "SELECT pg_advisory_unlock($1::bigint)");
        qint64 se = 0, sr = 0;
        const auto tm = bench::timedInTurns({[&] {
                                                se = 0;
                                                for (int i = 0; i < probes; ++i) {
                                                    t.edit();
                                                    se += t.fieldByName(QStringLiteral("Kode")).asInteger();
                                                    t.cancel();
                                                }
                                            },
                                            [&] {
                                                sr = 0;
                                                for (int i = 0; i < probes; ++i) {
                                                    PGresult *l = raw.run("lock", {"7"});
                                                    // pg_try_advisory_lock does not wait: it answers
                                                    // false when another session holds the lock. The
                                                    // bench stops then, as a refused probe is not the
                                                    // work to be measured. The lock belongs to the
                                                    // session and not to a transaction, so each probe
                                                    // needs its unlock.
                                                    if (PQgetvalue(l, 0, 0)[0] != 't')
                                                        fail(raw.h, "record lock refused");
                                                    PQclear(l);
                                                    PGresult *r = raw.run("record", {rid});
                                                    // Column 0 is __rid, which the statement puts before
                                                    // the table's own columns, hence the 1 added to the
                                                    // field number. Article 7 read 1,000 times gives
                                                    // 7,000 on both sides.
                                                    sr += std::atoll(PQgetvalue(r, 0, 1 + fieldNo(art, "Kode")));
                                                    PQclear(r);
                                                    PQclear(raw.run("unlock", {"7"}));
                                                }
                                            }});
        t.close();
        session.setLockManager(nullptr);
        same("record-lock probe", double(se), double(sr));
        line("1,000 record-lock probes (edit + cancel)", tm[0], tm[1]);
        // The same figures as the row prints, bests or medians, divided by the 1,000 probes of a
        // run.
        const bench::Figures f = bench::figures(tm[0], tm[1]);
        std::printf("  a probe: %.3f ms (engine), %.3f ms (raw)\n", f.engine / probes, f.raw / probes);
    }

    std::printf("\nsummary (engine ms, raw ms, ratio%s)\n", bench::medianRounds() > 0 ? ", its range" : "");
    // The rows are printed a second time, together, since the fill's message, the typing times and
    // any differences stand between them above.
    for (const Line &l : g_lines)
        print(l);
    if (g_differ)
        std::printf("!!! some lines did not do the same work on both sides (see above)\n");
    std::fflush(stdout);
    return g_differ ? 1 : 0;
}
