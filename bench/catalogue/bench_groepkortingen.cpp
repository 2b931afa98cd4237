// The discounts per customer: the group-discount window's load and save of
// one customer and the searches of the two single-record windows, side by
// side with the same work on the sqlite3 C API, in one run:
//  - loading one customer with 500 article groups into the work table
//    (groepkorting::LaadAfspraken: the stored rows read by a range, every
//    group listed, one transaction) against DELETE + two INSERT ... SELECT;
//  - saving them (TeBewaren + SchrijfAfspraken: delete and insert in one
//    transaction) against DELETE + INSERT ... SELECT;
//  - each search over 10,000 agreements (the join of the rows with customers
//    and articles or groups, in name, place, description order): opening on
//    the first 30 rows, and narrowing to a typed name (the first 30 rows and
//    the count) against the same SELECT with LIMIT and a WHERE on the name.
// The table of stored discounts holds 20 customers of 500 groups each; no
// step reads it whole. Best of five; the ratio engine/raw.
//
//   bench_groepkortingen [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/groepkortingen/groepkortingregels.h"
#include "catalogue/kortingperklant/kortingperklantregels.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::best;
using bench::Raw;

constexpr int kGroepen = 500;
constexpr int kGroepKlanten = 20;   // x 500 groups: 10,000 discounts
constexpr int kArtikelKlanten = 1000;
constexpr int kArtikelen = 10;      // per customer: 10,000 agreements
constexpr int kPagina = 30;

// Pads the number to three digits: 7 gives "G007" and 500 gives "G500". Up to 999 the codes
// therefore sort as text in the order of their numbers.
QString groep(int i) { return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')); }

void maakGegevens(db::Database &d)
{
    // One transaction covers all five tables, so the 20,000 discounts and agreements are not
    // committed row by row.
    d.startTransaction();
    bench::vul(d, QStringLiteral("artgpn"), kGroepen, [](db::Table &t, int i) {
        t.fieldByName("Kode").setAsString(groep(i));
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Groep %1").arg(i));
    });
    bench::vul(d, QStringLiteral("art"), kArtikelen, [](db::Table &t, int i) {
        t.fieldByName("Kode").setAsInteger(i);
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Artikel %1").arg(i));
    });
    bench::vul(d, QStringLiteral("debavl"), kArtikelKlanten, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger(i);
        t.fieldByName("DebiteurNaam").setAsString(QStringLiteral("KLANT %1").arg(i));
        // Odd customer numbers get one town and even numbers the other. Names are unique through
        // their number, so the town does not decide the order of the searches.
        t.fieldByName("DebiteurWoonplaats").setAsString(i % 2 ? QStringLiteral("UTRECHT") : QStringLiteral("ZEIST"));
    });
    bench::vul(d, QStringLiteral("debkrtag"), kGroepKlanten * kGroepen, [](db::Table &t, int i) {
        // Integer division gives blocks of 500 rows per customer: row 500 is customer 1 with G500,
        // row 501 is customer 2 with G001. The pair of customer and group is thus different for
        // each row.
        t.fieldByName("DebiteurNummer").setAsInteger(1 + (i - 1) / kGroepen);
        t.fieldByName("ArtikelgroepKode").setAsString(groep(1 + (i - 1) % kGroepen));
        // Every seventh row has a discount of 0. For customer 1 that is 71 of the 500 groups, so
        // loading and saving also meet groups without a real discount.
        t.fieldByName("Korting").setAsFloat(i % 7);
    });
    bench::vul(d, QStringLiteral("debkrtar"), kArtikelKlanten * kArtikelen, [](db::Table &t, int i) {
        // The same division in blocks of 10: row 10 is customer 1 with article 10, and row 11 is
        // customer 2 with article 1.
        t.fieldByName("DebiteurNummer").setAsInteger(1 + (i - 1) / kArtikelen);
        t.fieldByName("ArtikelKode").setAsInteger(1 + (i - 1) % kArtikelen);
        t.fieldByName("Prijs").setAsFloat(i % 13);
    });
    d.commit();
}

// sqlite3_exec runs all the statements in one string, separated by semicolons. The load and save
// texts below depend on that.
void exec(const Raw &raw, const char *sql) { sqlite3_exec(raw.h, sql, nullptr, nullptr, nullptr); }

// Times are in milliseconds. A ratio of 2.00 means that the engine took twice as long as the raw
// work.
void regel(const char *wat, double engine, double rauw)
{
    std::printf("%-44s engine %8.2f ms  raw %8.2f ms  ratio %.2f\n", wat, engine, rauw, engine / rauw);
}

// The first rows of the engine's query, as the list shows them.
int leesPagina(db::Query &q)
{
    // Moves back to the first row and reads at most kPagina rows, fewer if the query ends sooner.
    // It counts the rows with a positive customer number, so the result also shows that rows
    // really came back.
    int n = 0;
    for (q.first(); !q.eof() && n < kPagina; q.next())
        n += q.fieldByName(QStringLiteral("DebiteurNummer")).asInteger() > 0;
    return n;
}

// Reads to the end of the statement, so a page must be limited by LIMIT in the SQL itself. For a
// COUNT(*) statement the result is 1 or 0, not the count, because there is a single row. The reset
// at the end lets the caller bind and run the statement again.
int leesRauw(sqlite3_stmt *st)
{
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        n += sqlite3_column_int(st, 0) > 0;
    sqlite3_reset(st);
    return n;
}

// sql is the whole query for the engine. The raw side gets the same query in three pieces, so that
// a condition can be put in before the order, or the columns replaced by COUNT(*). from must end
// in its WHERE part, as further conditions are added with AND. A change to the query has to be
// made in both forms.
struct Zoeken {
    const char *naam;
    QString sql;
    QByteArray select, from, order;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    maakGegevens(d);
    // A second connection to the same data, opened after the fill has been committed, so it sees
    // all the rows.
    Raw raw(map);
    // Adds up the rows read by all the steps; the exit code at the end depends on it.
    long long controle = 0;

    // Load and save of customer 1 (500 groups).
    const QString werkNaam = groepkorting::WerkTabelNaam();
    // The work table is made in the company database itself, so the raw connection can fill and
    // read the same table.
    db::recreateTable(d, groepkorting::WerkTabelDef(werkNaam));
    db::Table werk(&d, werkNaam);
    werk.setIndexFieldNames(QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
    werk.open();
    db::Table opgeslagen(&d, QStringLiteral("debkrtag"));
    opgeslagen.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelgroepKode"));
    opgeslagen.open();
    db::Table groepen(&d, QStringLiteral("artgpn"));
    groepen.setIndexFieldNames(QStringLiteral("Kode"));
    groepen.open();
    const double laad = best([&] { groepkorting::LaadAfspraken(werk, opgeslagen, groepen, 1); });
    // A table name cannot be a bound parameter, so it is joined into the SQL text.
    const QByteArray w = werkNaam.toUtf8();
    // Three steps: empty the table, copy the customer's stored discounts, then add the groups
    // without one at 0. The LEFT JOIN keeps a stored discount whose group no longer exists and
    // leaves its description NULL; the save below leaves such a row out.
    const QByteArray laadSql =
        "DELETE FROM " + w + ";"
        "INSERT INTO " + w + " (Debiteurnummer, ArtikelgroepKode, Omschrijving, Korting, KortingJaNee, Geselecteerd) "
        "SELECT k.DebiteurNummer, k.ArtikelgroepKode, g.Omschrijving, k.Korting, k.Korting <> 0, 0 "
        "FROM debkrtag k LEFT JOIN artgpn g ON g.Kode = k.ArtikelgroepKode WHERE k.DebiteurNummer = 1;"
        "INSERT INTO " + w + " (Debiteurnummer, ArtikelgroepKode, Omschrijving, Korting, KortingJaNee, Geselecteerd) "
        "SELECT 1, g.Kode, g.Omschrijving, 0, 0, 0 FROM artgpn g WHERE NOT EXISTS "
        "(SELECT 1 FROM debkrtag k WHERE k.DebiteurNummer = 1 AND k.ArtikelgroepKode = g.Kode);";
    // The explicit transaction turns the three statements into one commit. IMMEDIATE takes the
    // write lock at the start rather than at the first write.
    const double laadRaw = best([&] {
        exec(raw, "BEGIN IMMEDIATE");
        exec(raw, laadSql.constData());
        exec(raw, "COMMIT");
    });
    regel("load one customer, 500 groups:", laad, laadRaw);

    // The raw runs were the last to fill the work table. It is loaded through the engine again, so
    // that the save starts from the engine's own contents.
    groepkorting::LaadAfspraken(werk, opgeslagen, groepen, 1);
    // Collecting the rows from the work table is part of the time, as the raw INSERT ... SELECT
    // also has to read them.
    const double bewaar = best([&] {
        const QList<groepkorting::Korting> rijen = groepkorting::TeBewaren(werk);
        controle += rijen.size();
        groepkorting::SchrijfAfspraken(opgeslagen, 1, rijen);
    });
    // Writes back only rows that are switched on, differ from zero and have a description. Of
    // customer 1's 500 groups the 71 at zero drop out, which leaves 429.
    const QByteArray bewaarSql = "DELETE FROM debkrtag WHERE DebiteurNummer = 1;"
                                 "INSERT INTO debkrtag (DebiteurNummer, ArtikelgroepKode, Korting) "
                                 "SELECT 1, ArtikelgroepKode, Korting FROM " + w +
                                 " WHERE KortingJaNee AND Korting <> 0 AND Omschrijving IS NOT NULL"
                                 " ORDER BY Debiteurnummer, ArtikelgroepKode;";
    const double bewaarRaw = best([&] {
        exec(raw, "BEGIN IMMEDIATE");
        exec(raw, bewaarSql.constData());
        exec(raw, "COMMIT");
    });
    regel("save one customer, 500 groups:", bewaar, bewaarRaw);
    // Closed before the table is removed, so that no open table object still refers to it.
    werk.close();
    groepkorting::VerwijderWerkTabel(d, werkNaam);

    // The two searches.
    const Zoeken zoeken[] = {
        {"per article",
         QStringLiteral("SELECT Debkrtar.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, "
                        "Debkrtar.ArtikelKode, Art.Omschrijving FROM Art, Debkrtar, DebAvl "
                        "WHERE Art.Kode = Debkrtar.Artikelkode AND Debkrtar.DebiteurNummer = DebAvl.DebiteurNummer "
                        "ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, Art.Omschrijving"),
         "SELECT Debkrtar.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, Debkrtar.ArtikelKode, "
         "Art.Omschrijving",
         " FROM Art, Debkrtar, DebAvl WHERE Art.Kode = Debkrtar.Artikelkode "
         "AND Debkrtar.DebiteurNummer = DebAvl.DebiteurNummer",
         " ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, Art.Omschrijving"},
        {"per article group",
         QStringLiteral("SELECT Debkrtag.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, "
                        "Debkrtag.ArtikelgroepKode, ArtGpn.Omschrijving FROM ArtGpn, Debkrtag, DebAvl "
                        "WHERE ArtGpn.Kode = Debkrtag.Artikelgroepkode "
                        "AND Debkrtag.DebiteurNummer = DebAvl.DebiteurNummer "
                        "ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, ArtGpn.Omschrijving"),
         "SELECT Debkrtag.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, Debkrtag.ArtikelgroepKode, "
         "ArtGpn.Omschrijving",
         " FROM ArtGpn, Debkrtag, DebAvl WHERE ArtGpn.Kode = Debkrtag.Artikelgroepkode "
         "AND Debkrtag.DebiteurNummer = DebAvl.DebiteurNummer",
         " ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, ArtGpn.Omschrijving"},
    };
    // Eight characters that fit KLANT 12 and KLANT 120 to 129. Per article that is 11 customers of
    // 10 agreements, 110 rows; per group only customer 12 has discounts, 500 rows. Both are more
    // than one page, so the count has to go beyond the rows shown.
    const QString naam = QStringLiteral("KLANT 12");
    for (const Zoeken &z : zoeken) {
        db::Query q(&d, z.sql);
        q.setFilterOptions(db::FilterCaseInsensitive);
        // Closing first makes each run execute the query again instead of reading from one that is
        // already open.
        const double open = best([&] {
            q.close();
            q.setFiltered(false);
            q.open();
            controle += leesPagina(q);
        });
        // Prepared once, outside the timing. The 30 must stay equal to kPagina, or the two sides
        // would read different numbers of rows.
        sqlite3_stmt *alles = raw.prepare(z.select + z.from + z.order + " LIMIT 30");
        const double openRaw = best([&] { controle += leesRauw(alles); });
        sqlite3_finalize(alles);
        std::printf("search %s, 10,000 rows\n", z.naam);
        regel("  opening, first 30 rows:", open, openRaw);

        // The query stays open and only the filter changes. The filter is switched off at the end,
        // so that the next run has to narrow the full list again.
        const double smal = best([&] {
            q.setFilter(kortingperklant::ZoekFilter(naam, QString()));
            q.setFiltered(true);
            controle += leesPagina(q) + q.recordCount();
            q.setFiltered(false);
        });
        // The 8 is the length of "KLANT 12" and must change together with naam. lower on both
        // sides matches the engine's case-insensitive filter.
        sqlite3_stmt *gefilterd =
            raw.prepare(z.select + z.from + " AND lower(substr(DebAvl.DebiteurNaam, 1, 8)) = lower(?)" + z.order +
                        " LIMIT 30");
        sqlite3_stmt *teller = raw.prepare(
            "SELECT COUNT(*)" + z.from + " AND lower(substr(DebAvl.DebiteurNaam, 1, 8)) = lower(?)");
        const QByteArray n = naam.toUtf8();
        // A length of -1 lets SQLite read up to the closing zero byte. Binding again is allowed in
        // each run because leesRauw has reset the statement. Two statements are needed, as the
        // LIMIT would hide the total.
        const double smalRaw = best([&] {
            sqlite3_bind_text(gefilterd, 1, n.constData(), -1, SQLITE_TRANSIENT);
            controle += leesRauw(gefilterd);
            sqlite3_bind_text(teller, 1, n.constData(), -1, SQLITE_TRANSIENT);
            controle += leesRauw(teller);
        });
        sqlite3_finalize(gefilterd);
        sqlite3_finalize(teller);
        regel("  a name typed, first 30 rows and count:", smal, smalRaw);
    }
    // If not a single row was counted, the times mean nothing and the program ends with an error
    // code.
    return controle == 0 ? 1 : 0;
}
