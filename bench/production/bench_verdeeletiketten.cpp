// The distribution list and the order-line labels for the generated busy day
// (productiedag.h): the list's query walked field by field, and 5,000 labels
// (TmpEtike built in one transaction, then read back in label order and each
// label sent to the recording printer). Each runs through the program's
// rules and as the same statements on the sqlite3 C API, in turns, best of
// five; the ratios program / raw are printed.
//
//   bench_verdeeletiketten [folder]      (default: a temporary folder)

#include "bestof.h"
#include "productiedag.h"
#include "rawsqlite.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"
#include "platform/labels/labels.h"
#include "production/etiketten/besteletiketten.h"
#include "production/lijsten/orderlijsten.h"

#include <QCoreApplication>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

using namespace productiedag;

// Every generated order has kDag as its delivery date and 1 as its ProduktieNummer, and its lines
// name articles 1 to 200, so no generated line falls outside these bounds.
const orderlijsten::VerdeellijstSelectie kSelectie{kDag, 1, 99999999, 1};

// What a walk read, so that neither side can skip a column.
struct Som {
    int rijen = 0;
    qint64 getallen = 0;
    // Compared with != in main. The generated quantities are whole numbers from 1 to 12, so their
    // sum is exact in a double and rounding cannot make the two sides differ.
    double aantal = 0;
    // Counted in UTF-16 units, since both sides measure a QString; counting bytes on one side
    // would give another total for non-ASCII text.
    qint64 tekens = 0;
};

Som Verdeellijst(db::Database &zarn)
{
    db::Query q(&zarn);
    orderlijsten::ZetVerdeellijst(q, kSelectie);
    q.open();
    // The fields are looked up by name once, before the loop. The references follow the query's
    // current row, so next() is enough to make them read new values.
    db::Field &artikel = q.fieldByName(QStringLiteral("ArtikelKode"));
    db::Field &omschrijving = q.fieldByName(QStringLiteral("ArtikelOmschrijving"));
    db::Field &debiteur = q.fieldByName(QStringLiteral("DebiteurNummer"));
    db::Field &naam = q.fieldByName(QStringLiteral("ZarnDebiteurNaam"));
    db::Field &adres = q.fieldByName(QStringLiteral("ZarnDebiteurAdres"));
    db::Field &woonplaats = q.fieldByName(QStringLiteral("ZarnDebiteurWoonplaats"));
    db::Field &order = q.fieldByName(QStringLiteral("OrderNummer"));
    db::Field &aantal = q.fieldByName(QStringLiteral("Aantal"));
    db::Field &opmerking = q.fieldByName(QStringLiteral("Opmerking"));
    Som s;
    for (; !q.eof(); q.next()) {
        ++s.rijen;
        s.getallen += artikel.asInteger() + debiteur.asInteger() + order.asInteger();
        s.aantal += aantal.asFloat();
        s.tekens += omschrijving.asString().size() + naam.asString().size() + adres.asString().size() +
                    woonplaats.asString().size() + opmerking.asString().size();
    }
    return s;
}

// A NULL column becomes a null QString of size 0. The bytes are copied by fromUtf8, which is
// needed because SQLite's pointer holds only until the statement is stepped, reset or finalized.
QString Tekst(sqlite3_stmt *s, int i)
{
    const unsigned char *t = sqlite3_column_text(s, i);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

// The program's query with its named parameters as positional ones.
QByteArray Positioneel(const QString &sql, const QStringList &namen)
{
    // SQLite numbers the placeholders by their place in the SQL text, not by the order of namen,
    // so the bind indexes must follow the text and each name may occur there once. A name that
    // begins with another name must be replaced first: handling dVan before dVanArtikelKode would
    // leave ?ArtikelKode behind.
    QString s = sql;
    for (const QString &n : namen)
        s.replace(QLatin1Char(':') + n, QStringLiteral("?"));
    return s.toUtf8();
}

Som RawVerdeellijst(const bench::Raw &raw)
{
    // Static, so the conversion of the text costs time in the first round only.
    static const QByteArray sql = Positioneel(
        orderlijsten::VerdeellijstSql,
        {QStringLiteral("dProduktieNummer"), QStringLiteral("dAfleverDatum"), QStringLiteral("dVanArtikelKode"),
         QStringLiteral("dTotEnMetArtikelKode")});
    sqlite3_stmt *st = raw.prepare(sql);
    const QByteArray dag = kDag.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_double(st, 1, kSelectie.produktieNummer);
    sqlite3_bind_text(st, 2, dag.constData(), int(dag.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, kSelectie.vanArtikel);
    sqlite3_bind_int(st, 4, kSelectie.totEnMetArtikel);
    Som s;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++s.rijen;
        // Columns are read by position: 0, 2 and 6 must stay the article, customer and order
        // numbers of the program's SELECT, 7 its quantity, and 1, 3, 4, 5 and 8 its texts. The
        // comparison in main is there to show a shift.
        s.getallen += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 2) + sqlite3_column_int64(st, 6);
        s.aantal += sqlite3_column_double(st, 7);
        for (int i : {1, 3, 4, 5, 8})
            s.tekens += Tekst(st, i).size();
    }
    sqlite3_finalize(st);
    return s;
}

// The labels as the labels window prints them.
void Etiketten(db::Database &zarn)
{
    auto printer = labels::maakPrinter(labels::Instellingen{});
    printer->openLabelFile(printer->currentLabelFile());
    // RawEtiketten binds the bounds of the same default Selectie, so both sides choose from the
    // same range of orders and articles.
    besteletiketten::BouwWerkTabel(zarn, besteletiketten::Selectie{});
    db::Table werk(&zarn, besteletiketten::TabelNaam);
    werk.setExclusive(true);
    werk.open();
    // The row order matters: main compares the labels one by one with those of RawEtiketten, which
    // sorts by ArtikelKode, KassaLocatie and Volgnr.
    for (werk.first(); !werk.eof(); werk.next()) {
        printer->setText(printer->objectNames(false), besteletiketten::LabelTekst(werk));
        printer->print(1, true);
    }
    werk.close();
}

void RawEtiketten(const bench::Raw &raw, db::Database &zarn, QStringList &uit)
{
    uit.clear();
    // The table made anew as the program makes it (its DDL is no part of the walk).
    db::recreateTable(zarn, besteletiketten::TmpEtikeDefinitie());
    // Comes after recreateTable, because SQLite allows one writer at a time and this lock would
    // shut out zarn's connection. One transaction around the inserts saves a commit per row.
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Type needs its own NULL test, since NULL <> 'B' is not true in SQL and such lines would drop
    // out. The LEFT JOIN keeps lines that have no order header, and the sort decides which line
    // gets which Volgnr.
    sqlite3_stmt *regels = raw.prepare(
        "SELECT ordrg.ArtikelKode, ordhg.KassaLocatie, ordrg.OrderNummer, ordhg.DebiteurNummer, "
        "ordhg.ZarnDebiteurNaam, ordrg.Aantal, ordrg.ArtikelOmschrijving, ordrg.Opmerking FROM ordrg "
        "LEFT JOIN ordhg ON ordhg.OrderNummer = ordrg.OrderNummer "
        "WHERE (ordrg.OrderNummer BETWEEN ? AND ?) AND (ordrg.ArtikelKode BETWEEN ? AND ?) AND "
        "(ordrg.Type IS NULL OR (ordrg.Type <> 'B' AND ordrg.Type <> 'T')) "
        "ORDER BY ordrg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode");
    const besteletiketten::Selectie s;
    sqlite3_bind_int(regels, 1, s.vanOrder);
    sqlite3_bind_int(regels, 2, s.totEnMetOrder);
    sqlite3_bind_int(regels, 3, s.vanArtikel);
    sqlite3_bind_int(regels, 4, s.totEnMetArtikel);
    sqlite3_stmt *nieuw = raw.prepare(
        "INSERT INTO TmpEtike (ArtikelKode, KassaLocatie, OrderNummer, DebiteurNummer, ZarnDebiteurNaam, Aantal, "
        "ArtikelOmschrijving, Volgnr, Opmerking) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int volgnr = 0;
    while (sqlite3_step(regels) == SQLITE_ROW) {
        // SQLite refuses new bindings on a statement that was stepped and not reset. A reset keeps
        // the old values, but all nine are bound again for each row, so nothing carries over.
        sqlite3_reset(nieuw);
        // Columns 0 to 6 go to parameters 1 to 7 with their own types, so a NULL stays NULL.
        for (int i = 0; i < 7; ++i)
            sqlite3_bind_value(nieuw, i + 1, sqlite3_column_value(regels, i));
        sqlite3_bind_int(nieuw, 8, volgnr++);
        const QByteArray opmerking = Tekst(regels, 7).left(40).toUtf8();
        // The column itself is asked, because Tekst has already turned NULL into an empty string,
        // which would be stored as empty text.
        if (sqlite3_column_type(regels, 7) == SQLITE_NULL)
            sqlite3_bind_null(nieuw, 9);
        else
            sqlite3_bind_text(nieuw, 9, opmerking.constData(), int(opmerking.size()), SQLITE_TRANSIENT);
        sqlite3_step(nieuw);
    }
    sqlite3_finalize(nieuw);
    sqlite3_finalize(regels);
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);

    sqlite3_stmt *lees = raw.prepare("SELECT KassaLocatie, Aantal, ArtikelKode, ArtikelOmschrijving, Opmerking, "
                                     "OrderNummer, ZarnDebiteurNaam FROM TmpEtike "
                                     "ORDER BY ArtikelKode, KassaLocatie, Volgnr");
    const QChar cr(13);
    while (sqlite3_step(lees) == SQLITE_ROW)
        uit << Tekst(lees, 0) + cr + QStringLiteral("Aantal:  ") + fmt::floatToStr(sqlite3_column_double(lees, 1)) +
                   QStringLiteral(" st.") + QStringLiteral("       Artnr:   ") + Tekst(lees, 2) + cr +
                   Tekst(lees, 3) + cr + Tekst(lees, 4) + cr + Tekst(lees, 5) + QStringLiteral(" ") +
                   Tekst(lees, 6);
    sqlite3_finalize(lees);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Makes and fills the tables here, outside the timed rounds.
    Dag dag(argc, argv);
    db::Database &zarn = dag.zarn;
    const bench::Raw &raw = dag.raw;

    Som lijst, rawLijst;
    // The results come back in the order of the lambdas: index 0 is the program, index 1 the raw
    // side. Each round overwrites lijst and rawLijst, so the last round is compared.
    const std::vector<double> verdeel = bench::bestInTurns({
        [&] { lijst = Verdeellijst(zarn); },
        [&] { rawLijst = RawVerdeellijst(raw); },
    });
    if (lijst.rijen != rawLijst.rijen || lijst.getallen != rawLijst.getallen || lijst.tekens != rawLijst.tekens ||
        lijst.aantal != rawLijst.aantal)
        std::printf("raw and program differ: %d / %d distribution rows\n", lijst.rijen, rawLijst.rijen);

    labels::RecordingPrinter opname;
    QStringList rawLabels;
    const std::vector<double> etiketten = bench::bestInTurns({
        [&] {
            // The lambda runs once per round; without this the labels of earlier rounds would pile
            // up and the comparison would fail.
            opname.labels.clear();
            Etiketten(zarn);
        },
        [&] { RawEtiketten(raw, zarn, rawLabels); },
    });
    // Compares texts and order as well as the number, so the two counts printed can be equal. A
    // difference is only reported: the timings still follow and the exit code stays 0.
    if (opname.labels != rawLabels)
        std::printf("raw and program differ: %lld / %lld labels\n", static_cast<long long>(opname.labels.size()),
                    static_cast<long long>(rawLabels.size()));

    // A ratio above 1 means the program took longer than the raw statements.
    std::printf("distribution list, %d lines: %.1f ms, raw %.1f ms, ratio %.2f\n", lijst.rijen, verdeel[0],
                verdeel[1], verdeel[0] / verdeel[1]);
    std::printf("order-line labels, %lld labels: %.1f ms, raw %.1f ms, ratio %.2f\n",
                static_cast<long long>(opname.labels.size()), etiketten[0], etiketten[1],
                etiketten[0] / etiketten[1]);
    return 0;
}
