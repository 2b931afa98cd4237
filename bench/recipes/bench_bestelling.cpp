// A new purchase order for a wholesaler with 200 current and 200 assortment
// lines (beside 19 other wholesalers' orders and a history of 10,000 lines):
// the current lines moved to the history and the order refilled from the
// assortment, in one transaction, through the program's rule, through the
// same statements on the sqlite3 C API, and through a walk over the lines
// on the C API, each on a folder of its own filled alike. Times are the
// best of five runs in turns; the ratios program / raw are printed.
//
//   bench_bestelling [folder]      (default: a temporary folder)

#include "bestof.h"
#include "rawsqlite.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"
#include "recipes/inkoop/bestelregels.h"
#include "recipes/recipetables.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Wholesalers are numbered 1 to 20 and the measured one is 7. That number must stay within 1 to
// Groothandels, or the move and the refill would find no lines and the times would mean nothing.
constexpr int Groothandels = 20;
constexpr int Regels = 200;
constexpr int Historie = 10000;
constexpr int Groothandel = 7;

// A session and its database on one folder. The order of the members matters: database takes the
// address of sessie, so sessie must be built first, and as members are destroyed in reverse order
// it also goes last.
struct Map {
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&sessie, QStringLiteral("Bedrijf")};
    explicit Map(const QString &map)
    {
        QDir().mkpath(map);
        database.setPath(map);
        database.open();
    }
};

// Appends one order line to t, which may be bsl or bsltot since both hold these fields. The order
// number is set to the wholesaler's number, so the filled orders run from 1 to 20 and stay clear
// of the measured ones, which start at 101. BestAant1 to BestAant3 are left unset. BestNu becomes
// 0 to 8, for example 7001 % 9 = 8.
void regel(db::Table &t, int volgNr, int groothandel, int grondstof)
{
    t.append();
    t.fieldByName(QStringLiteral("BestVolgNr")).setAsInteger(volgNr);
    t.fieldByName(QStringLiteral("BestOrderNr")).setAsInteger(groothandel);
    t.fieldByName(QStringLiteral("BestGrndNr")).setAsInteger(grondstof);
    t.fieldByName(QStringLiteral("BestOrderRef")).setAsString(QStringLiteral("REF %1").arg(groothandel));
    t.fieldByName(QStringLiteral("BestTekst")).setAsString(QStringLiteral("Levering voor de ochtend"));
    t.fieldByName(QStringLiteral("BestGrMemo")).setAsString(QStringLiteral("GRONDSTOF NUMMER %1 IN ZAKKEN").arg(grondstof));
    t.fieldByName(QStringLiteral("BestGrhNr")).setAsInteger(groothandel);
    t.fieldByName(QStringLiteral("BestDat")).setAsDate(QDate(2026, 12, 14));
    t.fieldByName(QStringLiteral("BestLevDat")).setAsDate(QDate(2026, 12, 15));
    t.fieldByName(QStringLiteral("BestNu")).setAsFloat(grondstof % 9);
    t.post();
}

// Fills one folder by fixed formulas, without random values, so that calling it for three folders
// gives three equal sets of rows to compare.
void vul(const QString &map)
{
    Map m(map);
    core::TableCatalog catalogus;
    recipes::registerRecipeTables(catalogus);
    // The tables have to exist before they are opened by name below, and the catalogue must have
    // been filled by registerRecipeTables before it is handed over here.
    core::createMissingTables(m.database, catalogus, core::TableFolder::Company);
    db::Database &d = m.database;
    // One transaction covers the 18,000 rows: 4,000 current lines, 10,000 history lines and 4,000
    // assortment lines.
    d.startTransaction();
    db::Table bsl(&d, QStringLiteral("bsl"));
    bsl.open();
    // The line number runs on across the wholesalers, so it is unique in bsl: wholesaler 7 gets
    // 1201 to 1400, with raw materials 7001 to 7200.
    int volgNr = 0;
    for (int g = 1; g <= Groothandels; ++g)
        for (int i = 1; i <= Regels; ++i)
            regel(bsl, ++volgNr, g, g * 1000 + i);
    db::Table bsltot(&d, QStringLiteral("bsltot"));
    bsltot.open();
    for (int i = 1; i <= Historie; ++i)
        regel(bsltot, i, i % Groothandels + 1, i);
    db::Table ass(&d, QStringLiteral("ass"));
    ass.open();
    for (int g = 1; g <= Groothandels; ++g)
        for (int i = 1; i <= Regels; ++i) {
            ass.append();
            // The same number formula as for the current lines, so the assortment of wholesaler 7
            // is again 7001 to 7200.
            ass.fieldByName(QStringLiteral("GrondstofNummer")).setAsInteger(g * 1000 + i);
            ass.fieldByName(QStringLiteral("GroothandelNummer")).setAsInteger(g);
            ass.fieldByName(QStringLiteral("AssortimentOmschrijving"))
                .setAsString(QStringLiteral("GRONDSTOF NUMMER %1 IN ZAKKEN").arg(i));
            ass.fieldByName(QStringLiteral("Aantal")).setAsFloat(i % 5 + 1);
            ass.post();
        }
    d.commit();
}

// The order of these names is relied on twice: rauwSet cuts off the first name to put a new number
// in its place, and rauw copies the columns by position. A name added here also needs AantalVelden
// raised and one more placeholder in rauw's insert.
const char *const Velden = "BestVolgNr, BestOrderNr, BestGrndNr, BestOrderRef, BestTekst, BestGrMemo, BestGrhNr, "
                           "BestDat, BestLevDat, BestAant1, BestAant2, BestAant3, BestNu";
constexpr int AantalVelden = 13;

// Returns the first column of the first row as an integer. MAX over an empty table still yields
// one row, holding NULL, which sqlite3_column_int reads as 0, so numbering then starts at 1.
// telRegels uses it for a COUNT as well.
int hoogste(const bench::Raw &raw, const char *sql)
{
    sqlite3_stmt *st = raw.prepare(sql);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The rule's own three statements.
void rauwSet(const bench::Raw &raw, int orderNummer)
{
    // sizeof counts the closing zero of the literal, hence the minus one: 13 - 1 = 12 characters
    // are dropped, and the list then starts at BestOrderNr.
    const QByteArray velden = QByteArray(Velden).mid(sizeof "BestVolgNr, " - 1);
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *naarHistorie = raw.prepare("INSERT INTO bsltot (BestVolgNr, " + velden +
                                             ") SELECT (SELECT COALESCE(MAX(BestVolgNr), 0) FROM bsltot) + "
                                             "ROW_NUMBER() OVER (ORDER BY BestVolgNr), " + velden +
                                             " FROM bsl WHERE BestGrhNr = ?");
    sqlite3_stmt *weg = raw.prepare("DELETE FROM bsl WHERE BestGrhNr = ?");
    // The seven parameters are numbered in the order they stand in the text: order number,
    // reference, text, wholesaler, two dates, and last the wholesaler again for the WHERE.
    sqlite3_stmt *nieuw = raw.prepare("INSERT INTO bsl (BestVolgNr, BestOrderNr, BestGrndNr, BestOrderRef, BestTekst, "
                                      "BestGrMemo, BestGrhNr, BestDat, BestLevDat, BestNu) "
                                      "SELECT (SELECT COALESCE(MAX(BestVolgNr), 0) FROM bsl) + "
                                      "ROW_NUMBER() OVER (ORDER BY rowid), ?, GrondstofNummer, ?, ?, "
                                      "AssortimentOmschrijving, ?, ?, ?, Aantal FROM ass WHERE GroothandelNummer = ? "
                                      "ORDER BY rowid");
    sqlite3_bind_int(naarHistorie, 1, Groothandel);
    sqlite3_bind_int(weg, 1, Groothandel);
    sqlite3_bind_int(nieuw, 1, orderNummer);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which is right for a literal
    // because it outlives the statement.
    sqlite3_bind_text(nieuw, 2, "REF", -1, SQLITE_STATIC);
    sqlite3_bind_text(nieuw, 3, "Levering voor de ochtend", -1, SQLITE_STATIC);
    sqlite3_bind_int(nieuw, 4, Groothandel);
    sqlite3_bind_text(nieuw, 5, "2026-12-21", -1, SQLITE_STATIC);
    sqlite3_bind_text(nieuw, 6, "2026-12-22", -1, SQLITE_STATIC);
    sqlite3_bind_int(nieuw, 7, Groothandel);
    // The order is essential: copy, delete, refill. A delete before the copy would lose the lines,
    // and a delete after the refill would take the new ones too. MAX in the refill is worked out
    // when it is stepped, so after the delete: 4,000, giving 4,001 to 4,200 on each run. One step
    // completes a statement, as none of them returns rows.
    for (sqlite3_stmt *st : {naarHistorie, weg, nieuw}) {
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// The same move and refill walked line by line.
void rauw(const bench::Raw &raw, int orderNummer)
{
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int volgNr = hoogste(raw, "SELECT MAX(BestVolgNr) FROM bsltot");
    // With rowid in front, the field at place k of Velden, counted from 0, is result column k + 1.
    sqlite3_stmt *lees = raw.prepare(QByteArray("SELECT rowid, ") + Velden +
                                     " FROM bsl WHERE BestGrhNr = ? ORDER BY BestGrhNr, BestVolgNr");
    sqlite3_stmt *naarHistorie = raw.prepare(QByteArray("INSERT INTO bsltot (") + Velden +
                                             ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt *weg = raw.prepare("DELETE FROM bsl WHERE rowid = ?");
    sqlite3_bind_int(lees, 1, Groothandel);
    // The rowids are kept so that deleting starts after the reading has finished, and the cursor
    // never walks over a table that is being changed under it.
    std::vector<sqlite3_int64> rijen;
    while (sqlite3_step(lees) == SQLITE_ROW) {
        rijen.push_back(sqlite3_column_int64(lees, 0));
        // Starts at 1 to skip BestVolgNr, which gets a new number below. Columns count from 0
        // behind the rowid and parameters from 1, so both come to k + 1: BestOrderNr is k = 1,
        // column 2, parameter 2. Binding the value itself keeps its type, NULL included.
        for (int k = 1; k < AantalVelden; ++k)
            sqlite3_bind_value(naarHistorie, k + 1, sqlite3_column_value(lees, k + 1));
        sqlite3_bind_int(naarHistorie, 1, ++volgNr);
        sqlite3_step(naarHistorie);
        // A statement must be reset before it can be bound again.
        sqlite3_reset(naarHistorie);
    }
    for (const sqlite3_int64 rij : rijen) {
        sqlite3_bind_int64(weg, 1, rij);
        sqlite3_step(weg);
        sqlite3_reset(weg);
    }
    // Read after the deletes, so the new lines get the same numbers as in rauwSet.
    int nieuwNr = hoogste(raw, "SELECT MAX(BestVolgNr) FROM bsl");
    sqlite3_stmt *assortiment = raw.prepare("SELECT GrondstofNummer, AssortimentOmschrijving, Aantal FROM ass "
                                            "WHERE GroothandelNummer = ? ORDER BY GroothandelNummer, rowid");
    sqlite3_stmt *nieuw = raw.prepare("INSERT INTO bsl (BestVolgNr, BestOrderNr, BestGrndNr, BestOrderRef, BestTekst, "
                                      "BestGrMemo, BestGrhNr, BestDat, BestLevDat, BestNu) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?)");
    sqlite3_bind_int(assortiment, 1, Groothandel);
    while (sqlite3_step(assortiment) == SQLITE_ROW) {
        sqlite3_bind_int(nieuw, 1, ++nieuwNr);
        sqlite3_bind_int(nieuw, 2, orderNummer);
        sqlite3_bind_value(nieuw, 3, sqlite3_column_value(assortiment, 0));
        sqlite3_bind_text(nieuw, 4, "REF", -1, SQLITE_STATIC);
        sqlite3_bind_text(nieuw, 5, "Levering voor de ochtend", -1, SQLITE_STATIC);
        sqlite3_bind_value(nieuw, 6, sqlite3_column_value(assortiment, 1));
        sqlite3_bind_int(nieuw, 7, Groothandel);
        sqlite3_bind_text(nieuw, 8, "2026-12-21", -1, SQLITE_STATIC);
        sqlite3_bind_text(nieuw, 9, "2026-12-22", -1, SQLITE_STATIC);
        sqlite3_bind_value(nieuw, 10, sqlite3_column_value(assortiment, 2));
        sqlite3_step(nieuw);
        sqlite3_reset(nieuw);
    }
    for (sqlite3_stmt *st : {lees, naarHistorie, weg, assortiment, nieuw})
        sqlite3_finalize(st);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// The table name is pasted into the text because SQLite can't bind a name as a parameter. The
// callers pass literals.
int telRegels(const bench::Raw &raw, const char *tabel)
{
    return hoogste(raw, QByteArray("SELECT COUNT(*) FROM ") + tabel + " WHERE BestGrhNr = " +
                            QByteArray::number(Groothandel));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the connections below, so it is destroyed after them and the folder is
    // removed last.
    QTemporaryDir tijdelijk;
    const QString basis = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tijdelijk.path();
    const QString motorMap = QDir(basis).filePath(QStringLiteral("motor"));
    const QString rauwMap = QDir(basis).filePath(QStringLiteral("rauw"));
    const QString loopMap = QDir(basis).filePath(QStringLiteral("loop"));
    vul(motorMap);
    vul(rauwMap);
    vul(loopMap);

    Map motor(motorMap);
    bench::Raw raw(rauwMap);
    bench::Raw loop(loopMap);
    // These values must stay equal to the ones bound in rauwSet and rauw, or the three sides would
    // no longer write the same lines.
    inkoop::LopendeBestelling b;
    b.groothandel = Groothandel;
    b.bestelDatum = QDate(2026, 12, 21);
    b.leverDatum = QDate(2026, 12, 22);
    b.referentie = QStringLiteral("REF");
    b.tekst = QStringLiteral("Levering voor de ochtend");
    int order = 100;
    // The program's run comes first and raises order; the two raw runs take the number it left, so
    // a round shares one order number. A raw run leaves 200 current lines and adds 200 to the
    // history, so five runs bring wholesaler 7 from 500 history lines to 1,500.
    const std::vector<double> t = bench::bestInTurns({
        [&] {
            b.orderNummer = ++order;
            inkoop::NieuweBestelling(motor.database, b, true);
        },
        [&] { rauwSet(raw, order); },
        [&] { rauw(loop, order); },
    });
    // Opens the program's folder through the C API as well, so that the three sides are counted in
    // the same way.
    bench::Raw controle(motorMap);
    std::printf("new order, %d current and %d assortment lines, best of 5, ms\n", Regels, Regels);
    std::printf("  program %.2f, raw statements %.2f, raw walk %.2f; program/raw %.2f, program/walk %.2f\n", t[0],
                t[1], t[2], t[0] / t[1], t[0] / t[2]);
    std::printf("  lines of the wholesaler after: program %d current, %d history; raw %d, %d; walk %d, %d\n",
                telRegels(controle, "bsl"), telRegels(controle, "bsltot"), telRegels(raw, "bsl"),
                telRegels(raw, "bsltot"), telRegels(loop, "bsl"), telRegels(loop, "bsltot"));
    return 0;
}
