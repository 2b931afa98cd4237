// bench_db's lines on the program's own tables (ordrg 30 fields, art and
// debavl 47, ordhg 31, as the subsystems define them), filled to realistic
// widths: walks reading a few or every field, the search keystroke, the
// save of a cached order and the order search on Zoekveld2. The engine and
// raw SQL read the same file, in turns, best of five (BENCH_ROUNDS=n: the
// medians of n rounds, rounds.h); ratios engine / raw.
//
//   BENCH_LINES=n   order lines instead of 3,000,000 (a quick run)
//   BENCH_ORDERS=n  order headers instead of 300,000
//   BENCH_PREFIX_ROUNDS=n  only the engine's search keystrokes, n rounds
//   BENCH_PREFIX_RAW_ROUNDS=n  only the raw search keystrokes, n rounds
//   BENCH_WALK_ROUNDS=n    only the engine's order-line walks, n rounds
//   BENCH_LIST_ROUNDS=n    only the engine's article list (a query), n rounds

#include "realtables.h"

#include "rounds.h"
#include "samework.h"

#include "catalogue/catalogtables.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "orders/ordertables.h"
#include "orders/zoeken/orderzoekregels.h"
#include "platform/db/db.h"
#include "platform/db/values.h"

#include <QDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

// Creates folders with the program's own table definitions and times the same work through the
// engine and through plain SQLite on one file. runRealTables picks its parts by name; the walk and
// search parts first fill their tables through raw SQL, while the order save starts from an empty
// table. Both sides keep a row count and a sum of what they read or stored and hand these to
// sameWork, so they have to convert values alike. All test data is computed from the row number,
// without randomness, so it is the same in every run.
int envOr(const char *name, int fallback)
{
    // A variable that is set but holds no number yields 0, not the fallback, because
    // qEnvironmentVariableIntValue returns 0 when it cannot convert.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// The vocabulary for all generated text. Its order and length decide every description, search key
// and hit count, so a change here makes timings incomparable with earlier ones.
const char *const kWoorden[] = {"brood", "bol", "krent", "tarwe", "rogge", "spelt", "volkoren", "wit", "bruin",
                                "mais", "haver", "zonne", "pompoen", "meergranen", "suiker", "koek", "taart",
                                "vlaai", "gebak", "croissant", "stol", "beschuit", "kaas", "worst"};
constexpr int kAantalWoorden = int(sizeof kWoorden / sizeof kWoorden[0]);

// One raw connection to a folder's database, closed when the object goes out of scope. The object
// owns h, so it must not be copied: the copy's destructor would close the same handle again.
struct Sqlite
{
    sqlite3 *h = nullptr;
    explicit Sqlite(const QString &map)
    {
        // Without SQLITE_OPEN_CREATE the file has to exist already, so maakMap must have run for
        // this folder. NOMUTEX leaves out SQLite's own locking of the connection, which therefore
        // may be used by one thread at a time only.
        sqlite3_open_v2(QDir(map).filePath(db::Database::databaseFileName()).toUtf8().constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The engine holds its own connection to the same file in the timed parts; the raw side
        // waits up to 10 seconds for a lock instead of getting SQLITE_BUSY at once.
        sqlite3_busy_timeout(h, 10000);
        // A negative cache_size counts KiB, not pages, so this is 16 MiB whatever the page size.
        exec("PRAGMA cache_size=-16384"); // as the engine sets it
    }
    // The v2 close also accepts a connection that still has unfinalized statements, as happens on
    // the early return of the article list's profiling rounds.
    ~Sqlite() { sqlite3_close_v2(h); }
    void exec(const char *sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
    // The caller finalizes the statement. It belongs to this connection and is kept for many runs,
    // with a reset between them.
    sqlite3_stmt *prepare(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused for a
        // long time. On an error the message is printed and st stays null.
        if (sqlite3_prepare_v3(h, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            std::printf("raw prepare failed: %s\n", sqlite3_errmsg(h));
        return st;
    }
};

} // namespace

// Text for a field of the given size, filled to about two thirds. The same size and i always give
// the same text, which is what lets the engine and the raw side store identical lines.
QByteArray tekst(int size, int i)
{
    // Fields of one or two characters get a single letter, A, B or C in turn, like a code.
    if (size <= 2)
        return QByteArray(1, char('A' + i % 3));
    QByteArray t;
    const int want = std::max(1, size * 2 / 3);
    for (int k = 0; t.size() < want; ++k) {
        if (!t.isEmpty())
            t += ' ';
        // Each further word divides i by a larger step, so the first word changes with every row
        // and later ones more slowly. For size 30 and i = 1, want is 20 and the indexes are 1, 5,
        // 10 and 15: "bol spelt haver koek", exactly 20 characters. Longer results are cut to
        // want, possibly within a word.
        t += kWoorden[(i / (k * 7 + 1) + k * 5) % kAantalWoorden];
    }
    return t.left(want);
}

QByteArray artikelOmschrijving(int r)
{
    // 7919 leaves 23 when divided by the 24 words, so the first word steps backwards through the
    // whole list, and the second changes every 24 rows: r = 1 gives "worst brood 1". The number at
    // the end keeps descriptions unique. The product stays within int for the 100,000 rows used
    // here; beyond r = 271,181 it would overflow.
    return QByteArray(kWoorden[(r * 7919) % kAantalWoorden]) + ' ' + kWoorden[(r / kAantalWoorden) % kAantalWoorden] + ' ' +
           QByteArray::number(r);
}

// Position of a field in the definition, ignoring case. Raw SQL columns count from this same 0,
// but bind parameters from 1, hence the + 1 in the binds. The result is used without a test for
// -1, so the name has to exist in the definition.
int fieldNo(const db::TableDef &def, const char *name)
{
    for (int i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Looks the five positions up once, so that typing a line reaches its fields by number and the
// timing holds no search by name.
OrderRegelVelden::OrderRegelVelden(const db::TableDef &ordrg)
    : nummer(fieldNo(ordrg, "OrderNummer")), regel(fieldNo(ordrg, "RegelNummer")), artikel(fieldNo(ordrg, "ArtikelKode")),
      aantal(fieldNo(ordrg, "Aantal")), oms(fieldNo(ordrg, "ArtikelOmschrijving"))
{
}

void typOrderRegel(db::Table &t, const OrderRegelVelden &v, int nr, int r)
{
    t.append();
    t.field(v.nummer).setAsInteger(nr);
    t.field(v.regel).setAsInteger(r);
    t.field(v.artikel).setAsInteger(r * 7 % 997);
    t.field(v.aantal).setAsFloat(r % 12 + 1);
    t.field(v.oms).setAsString(QString::fromLatin1(tekst(30, r)));
    t.post();
}

// The search text as it grows key by key, for two words. The raw side computes its upper bound
// from the last letter, so each entry has to be non-empty and in lower case.
QStringList zoekToetsen()
{
    return {QStringLiteral("b"), QStringLiteral("br"), QStringLiteral("bro"), QStringLiteral("broo"),
            QStringLiteral("brood"), QStringLiteral("k"), QStringLiteral("kr"), QStringLiteral("kre")};
}

// Runs every keystroke in turn on an open table: sets the filter, then reads at most 25 rows.
// Returns the sum of the codes and description lengths over all keystrokes, and the total of rows
// read through rijen, which may be null.
qint64 zoekMotor(db::Table &t, const QStringList &toetsen, qint64 *rijen)
{
    qint64 se = 0;
    qint64 n = 0;
    for (const QString &s : toetsen) {
        // The trailing asterisk makes this a prefix match, the counterpart of the index range on
        // the raw side.
        t.setFilter(QStringLiteral("Omschrijving = '") + s + QStringLiteral("*'"));
        t.setFiltered(true);
        int k = 0;
        // k is the row within the page and starts again for each keystroke; n runs on over all of
        // them.
        for (t.first(); !t.eof() && k < 25; t.next(), ++k, ++n)
            se += t.fieldByName(QStringLiteral("Kode")).asInteger() +
                  t.fieldByName(QStringLiteral("Omschrijving")).asString().size();
    }
    if (rijen)
        *rijen = n;
    return se;
}

// Both registrations are needed: runRealTables takes the article table as well as the order and
// customer tables from this one catalogue.
core::TableCatalog catalogus()
{
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    return c;
}

void orderRegel(int r, int &orderNummer, int &regelNummer)
{
    constexpr int perOrder = 10, day = 250;
    const int perDay = perOrder * day;
    const int d = r / perDay, within = r % perDay;
    orderNummer = d * day + within % day + 1;
    regelNummer = within / day + 1;
}

namespace {

// Fills a table of the definition with n rows through raw SQL: every
// field holds a value of its type; key(i, field) gives the key fields.
void vul(sqlite3 *h, const db::TableDef &def, int n,
         const std::function<bool(int row, int field, sqlite3_stmt *st)> &eigen)
{
    QStringList marks;
    for (int i = 0; i < def.fields.size(); ++i)
        marks << QStringLiteral("?");
    sqlite3_stmt *st = nullptr;
    // The INSERT names no columns, so the table's columns must stand in the same order as
    // def.fields.
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(def.name, marks.join(QLatin1Char(','))).toUtf8();
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    // One transaction around all rows; otherwise each insert would be a transaction of its own and
    // filling millions of rows would take far longer.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (int r = 0; r < n; ++r) {
        for (int f = 0; f < def.fields.size(); ++f) {
            // eigen returns true when it has bound the field itself. On false the field gets a
            // default by type, so every parameter is bound anew for each row and nothing lingers
            // from the row before; sqlite3_reset does not clear bindings.
            if (eigen(r, f, st))
                continue;
            const db::FieldDef &fd = def.fields[f];
            switch (fd.type) {
            case db::FieldType::String:
            case db::FieldType::Memo: {
                const QByteArray t = tekst(fd.type == db::FieldType::Memo ? 60 : fd.size, r + f);
                // t is gone before the statement runs, so SQLite has to copy the bytes; the
                // literals below live for the whole program and can be bound as SQLITE_STATIC.
                sqlite3_bind_text(st, f + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case db::FieldType::Float:
            // Quarters from 0 to 249.75, which a double holds exactly, so sums can be compared
            // without rounding differences. Row 30, field 2 gives 1112 % 1000 / 4 = 28.
            case db::FieldType::Currency: sqlite3_bind_double(st, f + 1, (r * 37 + f) % 1000 / 4.0); break;
            case db::FieldType::Date: sqlite3_bind_text(st, f + 1, "2026-03-14", -1, SQLITE_STATIC); break;
            case db::FieldType::Time: sqlite3_bind_text(st, f + 1, "06:30:00", -1, SQLITE_STATIC); break;
            case db::FieldType::DateTime: sqlite3_bind_text(st, f + 1, "2026-03-14 06:30:00", -1, SQLITE_STATIC); break;
            case db::FieldType::Boolean: sqlite3_bind_int(st, f + 1, r % 2); break;
            default: sqlite3_bind_int(st, f + 1, (r + f) % 500); break;
            }
        }
        // A refused row is reported and the fill goes on with the next one, so the table can end
        // up with fewer than n rows.
        if (sqlite3_step(st) != SQLITE_DONE)
            std::printf("fill of %s failed: %s\n", qPrintable(def.name), sqlite3_errmsg(h));
        sqlite3_reset(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

// A company folder with the given tables, empty.
void maakMap(const QString &map, const core::TableCatalog &c)
{
    QDir().mkpath(map);
    // Session and database live only in this function and are gone before the raw fill opens the
    // file.
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Maak"));
    d.setPath(map);
    d.open();
    // Creates only the tables that the catalogue assigns to the company folder.
    core::createMissingTables(d, c, core::TableFolder::Company);
}

// Articles 1 .. n, descriptions of words.
void vulArtikelen(const QString &map, const db::TableDef &art, int n)
{
    Sqlite raw(map);
    // The fill gives up durability for speed: with synchronous off SQLite does not wait for the
    // disk. That setting belongs to this connection and ends with it.
    raw.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF");
    const int kode = fieldNo(art, "Kode"), oms = fieldNo(art, "Omschrijving");
    vul(raw.h, art, n, [&](int r, int f, sqlite3_stmt *st) {
        if (f == kode) {
            // Codes run from 1 to n without gaps, in insertion order.
            sqlite3_bind_int(st, f + 1, r + 1);
            return true;
        }
        if (f == oms) {
            const QByteArray t = artikelOmschrijving(r);
            sqlite3_bind_text(st, f + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            return true;
        }
        return false;
    });
    // WAL mode is stored in the file itself, so the connections that do the timing find it again.
    // The fill has to be committed by now, since the journal mode cannot change inside a
    // transaction.
    raw.exec("PRAGMA journal_mode=WAL");
}

// One line of the report. The name is not copied, so it has to outlive the object; the callers
// pass string literals.
struct Regel
{
    const char *name;
    bench::Times engine, raw;
};

void print(const Regel &r) { bench::printRow(r.name, r.engine, r.raw, 58, 4); }

} // namespace

// Runs the parts for which runs() says yes, each in its own folder under base. The parts share one
// session but open their own databases, and the article folders serve three of them.
void runRealTables(const QString &base, const std::function<bool(const char *)> &runs)
{
    const core::TableCatalog c = catalogus();
    // The definitions are copied out of the catalogue. The lookup result is dereferenced straight
    // away, so these four names have to be registered.
    const db::TableDef art = *c.table(QStringLiteral("art"));
    const db::TableDef ordrg = *c.table(QStringLiteral("ordrg"));
    const db::TableDef ordhg = *c.table(QStringLiteral("ordhg"));
    const db::TableDef debavl = *c.table(QStringLiteral("debavl"));
    db::Session session(std::make_unique<db::MemoryAliasConfig>());

    // The folders are made and filled once if at least one of the article parts runs; the artwalk
    // and artquery parts use only the large one.
    if (runs("artwalk") || runs("prefix") || runs("artquery")) {
        const QString groot = base + QStringLiteral("/art100000");
        const QString klein = base + QStringLiteral("/art1000");
        maakMap(groot, c);
        maakMap(klein, c);
        vulArtikelen(groot, art, 100000);
        vulArtikelen(klein, art, 1000);
        if (runs("artwalk")) {
            db::Database d(&session, QStringLiteral("Art"));
            d.setPath(groot);
            d.open();
            db::Table t(&d, QStringLiteral("art"));
            t.open();
            Sqlite raw(groot);
            QStringList cols;
            // Columns are selected by name in definition order, so result column i belongs to
            // art.fields[i] and the raw loop can take the type from there.
            for (const db::FieldDef &f : art.fields)
                cols << QLatin1Char('"') + f.name + QLatin1Char('"');
            sqlite3_stmt *all = raw.prepare(QStringLiteral("SELECT %1 FROM art ORDER BY Kode").arg(cols.join(QStringLiteral(", "))));
            double se = 0, sr = 0;
            qint64 ne = 0, nr = 0;
            const int n = art.fields.size();
            // Each function is called many times, so it starts by clearing its sum and row count;
            // afterwards these hold the work of the last run only. The results come in the order
            // of the functions: tm[0] is the engine, tm[1] raw.
            const auto tm = bench::timedInTurns({[&] {
                                                    se = 0;
                                                    ne = 0;
                                                    for (t.first(); !t.eof(); t.next(), ++ne)
                                                        for (int i = 0; i < n; ++i) {
                                                            const db::Field &f = t.field(i);
                                                            // Text counts by its length and everything else by
                                                            // its number. The raw side builds a QString too
                                                            // before taking the length, so both pay for the
                                                            // conversion and count in UTF-16 units rather than
                                                            // bytes.
                                                            se += db::values::isText(f.dataType()) ? f.asString().size() : f.asFloat();
                                                        }
                                                },
                                                [&] {
                                                    sr = 0;
                                                    nr = 0;
                                                    for (; sqlite3_step(all) == SQLITE_ROW; ++nr)
                                                        for (int i = 0; i < n; ++i) {
                                                            if (db::values::isText(art.fields[i].type))
                                                                sr += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(all, i)),
                                                                                        sqlite3_column_bytes(all, i)).size();
                                                            else
                                                                sr += sqlite3_column_double(all, i);
                                                        }
                                                    // Puts the statement back at its start, so that the
                                                    // next turn reads the table again from the first
                                                    // row.
                                                    sqlite3_reset(all);
                                                }});
            sqlite3_finalize(all);
            print({"walk art 100,000 (47 fields) reading every field", tm[0], tm[1]});
            bench::sameWork("walk art", ne, nr, se, sr);
        }
        if (runs("artquery")) {
            // The article list: SELECT * over art in code order, the report
            // reading the seven fields it prints (as a report does, by value).
            // Raw: a SELECT of those seven; and, for what SQLite itself costs
            // for the query as written, SELECT * reading the same seven.
            db::Database d(&session, QStringLiteral("Lijst"));
            d.setPath(groot);
            d.open();
            const QStringList velden{QStringLiteral("Kode"), QStringLiteral("Omschrijving"), QStringLiteral("Artikelgroepkode"),
                                     QStringLiteral("Eenheid"), QStringLiteral("Verkoopprijs"), QStringLiteral("BTW"),
                                     QStringLiteral("RekeningNrOmzet")};
            std::vector<int> kolom; // in the SELECT *
            std::vector<bool> tekstVeld;
            for (const QString &v : velden) {
                // The position is used as an index right away on the next line, so every name in
                // velden has to exist in art.
                kolom.push_back(fieldNo(art, v.toLatin1().constData()));
                tekstVeld.push_back(db::values::isText(art.fields[kolom.back()].type));
            }
            Sqlite raw(groot);
            sqlite3_stmt *smal = raw.prepare(QStringLiteral("SELECT %1 FROM art ORDER BY Kode").arg(velden.join(QStringLiteral(", "))));
            sqlite3_stmt *alles = raw.prepare(QStringLiteral("SELECT * FROM art ORDER BY Kode"));
            qint64 rijen[3] = {}; // rows read: the engine's list, the seven raw, SELECT * raw
            // One reader for both raw statements, so they differ only in the SQL and in where the
            // columns are found. It returns the sum and leaves the row count in rijen.
            const auto rauw = [&](sqlite3_stmt *st, bool smalle) {
                double s = 0;
                const int n = int(velden.size());
                qint64 &telt = rijen[smalle ? 1 : 2];
                telt = 0;
                for (; sqlite3_step(st) == SQLITE_ROW; ++telt)
                    for (int i = 0; i < n; ++i) {
                        // The narrow SELECT returns the seven fields as columns 0 to 6, in the
                        // order of velden; SELECT * returns them at their positions in the
                        // definition, which kolom holds.
                        const int c = smalle ? i : kolom[size_t(i)];
                        s += tekstVeld[size_t(i)]
                                 ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).size()
                                 : sqlite3_column_double(st, c);
                    }
                sqlite3_reset(st);
                return s;
            };
            double se = 0, sr = 0, sa = 0;
            db::Query q(&d, QStringLiteral("SELECT * FROM art ORDER BY Kode"));
            const auto lijst = [&] {
                se = 0;
                rijen[0] = 0;
                // Closing first makes every turn run the query afresh instead of going on at the
                // end of the previous result.
                q.close();
                q.open();
                // The seven fields are looked up once per run, outside the row loop, so the walk
                // itself does no search by name.
                std::vector<db::Field *> f;
                for (const QString &v : velden)
                    f.push_back(q.findField(v));
                for (; !q.eof(); q.next(), ++rijen[0])
                    for (size_t i = 0; i < f.size(); ++i) {
                        const QVariant v = f[i]->value();
                        se += tekstVeld[i] ? v.toString().size() : v.toDouble();
                    }
            };
            // BENCH_LIST_ROUNDS=n: only the engine's list, n rounds (for a profiler).
            if (const int rounds = envOr("BENCH_LIST_ROUNDS", 0); rounds > 0) {
                for (int r = 0; r < rounds; ++r)
                    lijst();
                // Leaves runRealTables altogether: the timings below and all later parts are
                // skipped, so a profile holds little but the list.
                return;
            }
            // Three in turns: the engine's list, the raw seven and the raw SELECT *. The first
            // printed line divides tm[0] by tm[1], the reference line tm[2] by tm[1].
            const auto tm = bench::timedInTurns({lijst, [&] { sr = rauw(smal, true); }, [&] { sa = rauw(alles, false); }});
            sqlite3_finalize(smal);
            sqlite3_finalize(alles);
            print({"article list: SELECT * over art 100,000, seven fields read", tm[0], tm[1]});
            bench::sameWork("article list", rijen[0], rijen[1], se, sr);
            // Raw on both sides: what SQLite itself costs for the query as
            // written; a reference line, which no engine change can move.
            print({"  reference, raw on both sides: raw SELECT * / the seven", tm[2], tm[1]});
            bench::sameWork("article list, raw SELECT *", rijen[2], rijen[1], sa, sr);
        }
        if (runs("prefix")) {
            // One keystroke of the article search: the filter set, the first
            // grid page (25 rows) read. Raw: the index range of the prefix.
            const QStringList toetsen = zoekToetsen();
            for (const QString &map : {klein, groot}) {
                db::Database d(&session, QStringLiteral("Zoek"));
                d.setPath(map);
                d.open();
                db::Table t(&d, QStringLiteral("art"));
                t.setIndexName(QStringLiteral("OpOmschrijving"));
                // Matches the NOCASE comparison in the raw statement; without it the two sides
                // could find different rows.
                t.setFilterOptions(db::FilterCaseInsensitive);
                t.open();
                Sqlite raw(map);
                // The range takes its lower bound in and leaves its upper bound out, and the LIMIT
                // equals the page of 25 that zoekMotor reads. The rowid settles the order of equal
                // descriptions.
                sqlite3_stmt *st = raw.prepare(QStringLiteral(
                    "SELECT Kode, Omschrijving FROM art WHERE Omschrijving >= ?1 COLLATE NOCASE AND Omschrijving < ?2 COLLATE NOCASE"
                    " ORDER BY Omschrijving COLLATE NOCASE, rowid LIMIT 25"));
                qint64 se = 0, sr = 0, ne = 0, nr = 0;
                const auto motor = [&] { se = zoekMotor(t, toetsen, &ne); };
                const auto rauw = [&] {
                    sr = 0;
                    nr = 0;
                    for (const QString &s : toetsen) {
                        const QByteArray lo = s.toUtf8();
                        QByteArray hi = lo.toLower();
                        // Raising the last letter gives the first text past all those with the
                        // prefix: "bro" becomes "brp", so the range holds everything from "bro" up
                        // to but not including "brp".
                        ++hi.back(); // the keys typed here are lower-case letters
                        sqlite3_bind_text(st, 1, lo.constData(), int(lo.size()), SQLITE_TRANSIENT);
                        sqlite3_bind_text(st, 2, hi.constData(), int(hi.size()), SQLITE_TRANSIENT);
                        for (; sqlite3_step(st) == SQLITE_ROW; ++nr)
                            sr += sqlite3_column_int(st, 0) +
                                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                                                    sqlite3_column_bytes(st, 1)).size();
                        sqlite3_reset(st);
                    }
                };
                // BENCH_PREFIX_ROUNDS=n / BENCH_PREFIX_RAW_ROUNDS=n: the engine's or the raw
                // keystrokes alone, n rounds (for a profiler or an instruction count).
                if (const int rounds = envOr("BENCH_PREFIX_ROUNDS", 0); rounds > 0) {
                    for (int r = 0; r < rounds; ++r)
                        motor();
                    sqlite3_finalize(st);
                    // Goes on to the next folder, so the profiling rounds run on both sizes. This
                    // variable is tested first and wins if the raw one is set as well.
                    continue;
                }
                if (const int rounds = envOr("BENCH_PREFIX_RAW_ROUNDS", 0); rounds > 0) {
                    for (int r = 0; r < rounds; ++r)
                        rauw();
                    sqlite3_finalize(st);
                    continue;
                }
                const auto tm = bench::timedInTurns({motor, rauw}, 100); // a keystroke takes microseconds: many turns
                sqlite3_finalize(st);
                const char *naam = map == klein ? "search keystroke, 1,000 articles (per keystroke)"
                                                : "search keystroke, 100,000 articles (per keystroke)";
                // One timed call covers all eight keystrokes, so the times are divided by their
                // number.
                print({naam, tm[0].per(toetsen.size()), tm[1].per(toetsen.size())});
                bench::sameWork(naam, ne, nr, double(se), double(sr));
            }
        }
    }

    if (runs("ordersave")) {
        // An order's lines typed into the window's cached line table and
        // saved (applied and committed in one transaction); raw: the same
        // lines inserted in one transaction. Typing a line (a post into the
        // cache) should cost the same whatever the order holds.
        const QString map = base + QStringLiteral("/opslaan");
        maakMap(map, c);
        db::Database d(&session, QStringLiteral("Opslaan"));
        d.setPath(map);
        d.open();
        Sqlite raw(map);
        const int nummer = fieldNo(ordrg, "OrderNummer"), regel = fieldNo(ordrg, "RegelNummer"),
                  artikel = fieldNo(ordrg, "ArtikelKode"), aantal = fieldNo(ordrg, "Aantal"),
                  oms = fieldNo(ordrg, "ArtikelOmschrijving");
        QStringList marks;
        for (int i = 0; i < ordrg.fields.size(); ++i)
            marks << QStringLiteral("?");
        sqlite3_stmt *ins = raw.prepare(QStringLiteral("INSERT INTO ordrg VALUES (%1)").arg(marks.join(QLatin1Char(','))));
        sqlite3_stmt *del = raw.prepare(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = ?"));
        // What an order holds as stored: its lines, and a checksum of them.
        sqlite3_stmt *telling = raw.prepare(QStringLiteral(
            "SELECT count(*), total(RegelNummer) + total(ArtikelKode) + total(Aantal) + total(length(ArtikelOmschrijving))"
            " FROM ordrg WHERE OrderNummer = ?"));
        // Reads the stored lines through the raw connection for both sides, so an order saved by
        // the engine counts only once it is committed.
        const auto opgeslagen = [&](int nr, qint64 &rijen, double &som) {
            sqlite3_bind_int(telling, 1, nr);
            // An aggregate without GROUP BY gives exactly one row, even for an order without
            // lines, so the step needs no test.
            sqlite3_step(telling);
            rijen = sqlite3_column_int64(telling, 0);
            som = sqlite3_column_double(telling, 1);
            // Ends the read as well; a statement left on its row would keep a read transaction
            // open on this connection.
            sqlite3_reset(telling);
        };
        // Raised before each use, so every save gets a number not used before, first the engine's
        // and then the raw one. With five rounds the 25-line orders take 2 to 11 and the next size
        // starts at 12.
        int orderNr = 1;
        for (const int lines : {25, 100, 400}) {
            db::Table t(&d, QStringLiteral("ordrg"));
            t.setCachedUpdates(true);
            t.open();
            const OrderRegelVelden velden(ordrg);
            const auto typ = [&](int nr, int r) { typOrderRegel(t, velden, nr, r); };
            // In turns, best of five: the engine's save (apply and commit of
            // the typed lines; the typing timed apart, per line) and the raw
            // save (the lines inserted in one transaction). Each side then
            // deletes its order again, untimed.
            bench::Times opslaan, rauw;
            // Lowest times so far, in milliseconds; the huge start value makes the first
            // measurement always replace it.
            double typen = 1e300, nog = 1e300;
            qint64 rijenMotor = 0, rijenRauw = 0;
            double somMotor = 0, somRauw = 0;
            for (int round = bench::roundsOr(5); round > 0; --round) {
                int nr = ++orderNr;
                // Limits the table to the one new order, which is still empty, much as an order
                // window shows only its own lines.
                t.setRange({nr}, {nr});
                QElapsedTimer e;
                e.start();
                for (int r = 1; r <= lines; ++r)
                    typ(nr, r);
                typen = std::min(typen, e.nsecsElapsed() / 1e6 / lines);
                // Restarted after the typing, so the save is timed alone.
                e.restart();
                // As the editing unit saves: any refusal rolls the whole back.
                d.startTransaction(db::Database::WritesBatched, db::Database::BeginWithFirstStatement);
                // The cached lines are written inside the transaction, so they are stored
                // together. commitUpdates follows the commit and still falls within the timed
                // save.
                t.applyUpdates();
                d.commit();
                t.commitUpdates();
                opslaan.add(e.nsecsElapsed() / 1e6);
                opgeslagen(nr, rijenMotor, somMotor);
                // One more line typed into the saved order of this size.
                e.restart();
                // Typed on top of the saved lines to see what a post costs at this size. It stays
                // in the cache and is cancelled, so it never reaches the file or the checksum,
                // which was taken before.
                typ(nr, lines + 1);
                nog = std::min(nog, e.nsecsElapsed() / 1e6);
                t.cancelUpdates();
                // Removes the order again, so the next save starts from a table as empty as this
                // one did.
                d.execSql(QStringLiteral("DELETE FROM ordrg WHERE OrderNummer = ?"), {nr});

                nr = ++orderNr;
                e.restart();
                // IMMEDIATE takes the write lock at once rather than at the first insert.
                raw.exec("BEGIN IMMEDIATE");
                for (int r = 1; r <= lines; ++r) {
                    // Sets all columns to NULL first, because only five get a value below and the
                    // insert names every column.
                    for (int f = 0; f < ordrg.fields.size(); ++f)
                        sqlite3_bind_null(ins, f + 1);
                    // The same values as typOrderRegel gives line r.
                    sqlite3_bind_int(ins, nummer + 1, nr);
                    sqlite3_bind_int(ins, regel + 1, r);
                    sqlite3_bind_int(ins, artikel + 1, r * 7 % 997);
                    sqlite3_bind_double(ins, aantal + 1, r % 12 + 1);
                    const QByteArray t30 = tekst(30, r);
                    sqlite3_bind_text(ins, oms + 1, t30.constData(), int(t30.size()), SQLITE_TRANSIENT);
                    sqlite3_step(ins);
                    sqlite3_reset(ins);
                }
                raw.exec("COMMIT");
                rauw.add(e.nsecsElapsed() / 1e6);
                opgeslagen(nr, rijenRauw, somRauw);
                // After the clock has been read and the lines have been counted, so neither the
                // check nor the delete weighs on the save.
                sqlite3_bind_int(del, 1, nr);
                sqlite3_step(del);
                sqlite3_reset(del);
            }
            static const char *const namen[] = {"save an order of 25 lines (cached: apply + commit)", "save an order of 100 lines",
                                                "save an order of 400 lines"};
            // The name is chosen by the line count, with 400 as the remaining case, so another
            // size in the loop needs its own name and its own test here and below.
            print({namen[lines == 25 ? 0 : lines == 100 ? 1 : 2], opslaan, rauw});
            bench::sameWork(namen[lines == 25 ? 0 : lines == 100 ? 1 : 2], rijenMotor, rijenRauw, somMotor, somRauw);
            // Holds the engine's count against the number of lines typed; the check above only
            // compares the two sides with each other.
            bench::sameWork("  the lines of the order saved", rijenMotor, lines);
            std::printf("  typing a line: %.3f ms a line while typing %d, %.3f ms for one more after the save\n", typen, lines,
                        nog);
        }
        sqlite3_finalize(ins);
        sqlite3_finalize(del);
        sqlite3_finalize(telling);
    }

    if (runs("ordrgwalk") || runs("zoekveld2")) {
        const int regels = envOr("BENCH_LINES", 3000000);
        // Sets only the number of headers. The order numbers on the lines follow from BENCH_LINES
        // through orderRegel; with the defaults both come to 300,000 orders, ten lines each.
        const int orders = envOr("BENCH_ORDERS", 300000);
        const QString map = base + QStringLiteral("/orders");
        maakMap(map, c);
        {
            // The inner block closes this connection before the engine opens the database. Its
            // cache of 256 MiB serves the fill only; the raw connection made further down has the
            // usual 16 MiB.
            Sqlite raw(map);
            raw.exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
            const int kl = 3000;
            const int nr = fieldNo(debavl, "DebiteurNummer"), z1 = fieldNo(debavl, "Zoekveld1"), z2 = fieldNo(debavl, "Zoekveld2");
            vul(raw.h, debavl, kl, [&](int r, int f, sqlite3_stmt *st) {
                if (f == nr)
                    sqlite3_bind_int(st, f + 1, r + 1);
                else if (f == z1 || f == z2) {
                    // Upper-case search keys of at most six letters. Customer row 15 gets "KOEK"
                    // in Zoekveld1 and, from 15 / 7 = 2, "KRENT" in Zoekveld2. With 24 words over
                    // 3,000 customers many share a key, so the sort meets long runs of equal
                    // values.
                    const QByteArray t = QByteArray(kWoorden[(f == z1 ? r : r / 7) % kAantalWoorden]).left(6).toUpper();
                    sqlite3_bind_text(st, f + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                } else
                    return false;
                return true;
            });
            if (runs("zoekveld2")) {
                const int on = fieldNo(ordhg, "OrderNummer"), deb = fieldNo(ordhg, "DebiteurNummer"),
                          status = fieldNo(ordhg, "Status");
                vul(raw.h, ordhg, orders, [&](int r, int f, sqlite3_stmt *st) {
                    if (f == on)
                        sqlite3_bind_int(st, f + 1, r + 1);
                    else if (f == deb)
                        sqlite3_bind_int(st, f + 1, r * 7 % kl + 1);
                    else if (f == status)
                        sqlite3_bind_int(st, f + 1, r % 4);
                    else
                        return false;
                    return true;
                });
            }
            if (runs("ordrgwalk")) {
                const int on = fieldNo(ordrg, "OrderNummer"), rn = fieldNo(ordrg, "RegelNummer");
                vul(raw.h, ordrg, regels, [&](int r, int f, sqlite3_stmt *st) {
                    // Only the two key fields come from orderRegel; the rest take the defaults by
                    // type.
                    if (f != on && f != rn)
                        return false;
                    int order = 0, regel = 0;
                    orderRegel(r, order, regel);
                    sqlite3_bind_int(st, f + 1, f == on ? order : regel);
                    return true;
                });
            }
            raw.exec("PRAGMA journal_mode=WAL");
        }
        db::Database d(&session, QStringLiteral("Orders"));
        d.setPath(map);
        d.open();
        Sqlite raw(map);
        if (runs("ordrgwalk")) {
            db::Table t(&d, QStringLiteral("ordrg"));
            t.open();
            // One field; then the five a production list reads per line.
            const QStringList een{QStringLiteral("Aantal")};
            const QStringList vijf{QStringLiteral("ArtikelKode"), QStringLiteral("Aantal"), QStringLiteral("DebiteurNummer"),
                                   QStringLiteral("Status"), QStringLiteral("AfleverDatum")};
            // The engine's walk reading the fields named.
            qint64 ne = 0, nr = 0;
            // Returns the sum and leaves the row count in ne. The field pointers are collected
            // before the loop, so the time per row holds no lookup by name.
            const auto engineWalk = [&](const QStringList &velden) {
                double se = 0;
                ne = 0;
                std::vector<db::Field *> f;
                for (const QString &v : velden)
                    f.push_back(&t.fieldByName(v));
                for (t.first(); !t.eof(); t.next(), ++ne)
                    for (db::Field *x : f)
                        se += x->dataType() == db::FieldType::Date ? x->asString().size() : x->asFloat();
                return se;
            };
            // BENCH_WALK_ROUNDS=n: the engine's walks alone, n rounds (for a profiler).
            if (const int rounds = envOr("BENCH_WALK_ROUNDS", 0); rounds > 0) {
                double se = 0;
                for (int r = 0; r < rounds; ++r)
                    for (const QStringList *velden : {&een, &vijf})
                        se += engineWalk(*velden);
                // Printing the sum uses the result of the walks. The return then skips the timings
                // and the order search too.
                std::printf("%f\n", se);
                return;
            }
            // Loops over pointers to the two lists, so that the address can tell further down
            // which label belongs to the run.
            for (const QStringList *velden : {&een, &vijf}) {
                sqlite3_stmt *st = raw.prepare(QStringLiteral("SELECT %1 FROM ordrg ORDER BY OrderNummer, RegelNummer, ArtikelKode")
                                                   .arg(velden->join(QStringLiteral(", "))));
                double se = 0, sr = 0;
                const auto tm = bench::timedInTurns({[&] { se = engineWalk(*velden); },
                                                    [&] {
                                                        sr = 0;
                                                        nr = 0;
                                                        const int n = int(velden->size());
                                                        for (; sqlite3_step(st) == SQLITE_ROW; ++nr)
                                                            for (int i = 0; i < n; ++i)
                                                                sr += sqlite3_column_type(st, i) == SQLITE_TEXT
                                                                          ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                                                                              sqlite3_column_bytes(st, i))
                                                                                .size()
                                                                          : sqlite3_column_double(st, i);
                                                        sqlite3_reset(st);
                                                    }});
                sqlite3_finalize(st);
                const char *naam = velden == &een ? "walk ordrg (30 fields) reading one field"
                                                  : "walk ordrg reading the five fields of a production list";
                print({naam, tm[0], tm[1]});
                bench::sameWork(naam, ne, nr, se, sr);
            }
        }
        if (runs("zoekveld2")) {
            // The order search sorted on Zoekveld2: open and the first page.
            const QString sql = orderzoeken::ZoekSql(orderzoeken::Zoekveld2);
            sqlite3_stmt *st = raw.prepare(sql);
            qint64 se = 0, sr = 0;
            int ne = 0, nr = 0;
            const auto tm = bench::timedInTurns({[&] {
                                                    se = 0;
                                                    // Made inside the timed function, so building and
                                                    // opening the query count too, as for each new
                                                    // search; the raw statement is prepared only once.
                                                    db::Query q(&d, sql);
                                                    q.open();
                                                    for (ne = 0; ne < 25 && !q.eof(); ++ne, q.next())
                                                        se += q.fieldByName(QStringLiteral("OrderNummer")).asInteger();
                                                },
                                                [&] {
                                                    sr = 0;
                                                    // The count is tested before the step, so no 26th
                                                    // row is fetched.
                                                    for (nr = 0; nr < 25 && sqlite3_step(st) == SQLITE_ROW; ++nr)
                                                        sr += sqlite3_column_int(st, 4);
                                                    // Needed even though the result was not read to its
                                                    // end: it drops the unfinished run, and the next
                                                    // turn starts again at the first row.
                                                    sqlite3_reset(st);
                                                }});
            sqlite3_finalize(st);
            print({"order search on Zoekveld2, open and first page", tm[0], tm[1]});
            bench::sameWork("order search on Zoekveld2", ne, nr, double(se), double(sr));
        }
    }
}
