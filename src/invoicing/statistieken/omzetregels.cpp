/*
 * Holds the queries behind the turnover statistics, the chart and the invoice register. Dates go
 * through opgeslagen() to the text form in which they are compared, and the writes go through
 * inTransactie(), which joins a running transaction or opens its own. BerekenOmzetSummary refills
 * the work table omzsum for the comparison report, whereas OmzetPerArtikelgroep and
 * FaktuurRegisterSelectie only read. The two clearing functions delete rows for good once their
 * transaction is committed.
 */
#include "invoicing/statistieken/omzetregels.h"

#include "core/algemeen/rekenregels.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"

#include <QVariant>

namespace statistieken {

namespace {

// A date as the engine stores it; null (which no comparison passes) for no
// date, so that an invalid bound selects nothing.
QVariant opgeslagen(const QDate &datum)
{
    // Dates are compared as text, and text order equals date order only while every year has four
    // digits; that is why years outside 1 to 9999 count as no date.
    if (!datum.isValid() || datum.year() < 1 || datum.year() > 9999)
        return QVariant(QMetaType(QMetaType::QString));
    return datum.toString(QStringLiteral("yyyy-MM-dd"));
}

// Runs a write in the caller's transaction or in one of its own.
template<class F>
void inTransactie(db::Database &bedrijf, F &&werk)
{
    // Within a caller's transaction nothing is committed or rolled back here: an error just passes
    // through, and the caller decides about the whole.
    if (bedrijf.inTransaction()) {
        werk();
        return;
    }
    bedrijf.startTransaction();
    try {
        werk();
        bedrijf.commit();
    } catch (...) {
        // The transaction may already have ended when the error arrives, hence the check before
        // rolling back.
        if (bedrijf.inTransaction())
            bedrijf.rollback();
        throw;
    }
}

// The sum of a field over the rows of the selection's column.
QString kolom(const char *veld, const char *voorwaarde)
{
    // ELSE 0 makes a pair without matching rows give 0 instead of null. For example, Aantal with
    // the condition pj becomes SUM(CASE WHEN s.Datum >= :jvan AND s.Datum <= :jtm THEN s.Aantal
    // ELSE 0 END).
    return QStringLiteral("SUM(CASE WHEN %2 THEN s.%1 ELSE 0 END)").arg(QLatin1String(veld), QLatin1String(voorwaarde));
}

} // namespace

QDate VorigJaar(const QDate &datum) { return datum.addYears(-1); }

void BerekenOmzetSummary(db::Database &bedrijf, const OmzetSelectie &selectie)
{
    const int jaar = selectie.gekozenJaar;
    // Both the year and the period limit these rows. With chosen year 2024 and a period from
    // 2023-11-01 to 2024-02-28, only 2024-01-01 to 2024-02-28 counts; vj does the same for the
    // year before.
    const char *pm = "s.Datum >= :jvan AND s.Datum <= :jtm AND s.Datum >= :pvan AND s.Datum <= :ptm";
    const char *pj = "s.Datum >= :jvan AND s.Datum <= :jtm";
    const char *vj = "s.Datum >= :vjvan AND s.Datum <= :vjtm AND s.Datum >= :vvan AND s.Datum <= :vtm";
    // One grouped pass over the statistics; the name is that of the pair's
    // first row by date, the description the group's or "Onbekend".
    const QString sql =
        QStringLiteral("INSERT INTO omzsum (DebiteurNummer, DebiteurNaam, ArtikelgroepKode, ArtikelgroepOmschrijving, "
                       "AantalPM, BedragPM, AantalPJ, BedragPJ, AantalVJ, BedragVJ)\n"
                       "SELECT t.DebiteurNummer, "
                       "(SELECT n.DebiteurNaam FROM omzstat n WHERE n.DebiteurNummer = t.DebiteurNummer "
                       "AND (n.ArtikelgroepKode = t.ArtikelgroepKode OR (n.ArtikelgroepKode IS NULL "
                       "AND t.ArtikelgroepKode IS NULL)) ORDER BY n.Datum LIMIT 1), "
                       "t.ArtikelgroepKode, CASE WHEN g.Kode IS NULL THEN 'Onbekend' ELSE g.Omschrijving END, "
                       "t.apm, t.bpm, t.apj, t.bpj, t.avj, t.bvj\n"
                       "FROM (SELECT s.DebiteurNummer, s.ArtikelgroepKode, %1 AS apm, %2 AS bpm, %3 AS apj, %4 AS bpj, "
                       "%5 AS avj, %6 AS bvj FROM omzstat s GROUP BY s.DebiteurNummer, s.ArtikelgroepKode) t\n"
                       "LEFT JOIN artgpn g ON g.Kode = t.ArtikelgroepKode")
            .arg(kolom("Aantal", pm), kolom("Bedrag", pm), kolom("Aantal", pj), kolom("Bedrag", pj),
                 kolom("Aantal", vj), kolom("Bedrag", vj));
    inTransactie(bedrijf, [&] {
        // Clearing and refilling share one transaction, so a failing insert does not leave omzsum
        // empty when the transaction is rolled back.
        bedrijf.execSql(QStringLiteral("DELETE FROM omzsum"));
        db::Query q(&bedrijf, sql);
        // The conditions recur in several sums, but each named parameter is set once. A null bound
        // makes its condition fail, so those figures come out as 0 and the pair keeps its row.
        q.paramByName(QStringLiteral("jvan")).setValue(opgeslagen(QDate(jaar, 1, 1)));
        q.paramByName(QStringLiteral("jtm")).setValue(opgeslagen(QDate(jaar, 12, 31)));
        q.paramByName(QStringLiteral("pvan")).setValue(opgeslagen(selectie.periodeVan));
        q.paramByName(QStringLiteral("ptm")).setValue(opgeslagen(selectie.periodeTotEnMet));
        q.paramByName(QStringLiteral("vjvan")).setValue(opgeslagen(QDate(jaar - 1, 1, 1)));
        q.paramByName(QStringLiteral("vjtm")).setValue(opgeslagen(QDate(jaar - 1, 12, 31)));
        q.paramByName(QStringLiteral("vvan")).setValue(opgeslagen(selectie.vorigJaarVan));
        q.paramByName(QStringLiteral("vtm")).setValue(opgeslagen(selectie.vorigJaarTotEnMet));
        q.execSql();
    });
}

int OpschonenOmzet(db::Database &bedrijf, int totEnMetJaar)
{
    // This table object is opened only to hold the exclusive lock; the deleting itself is done by
    // the query below.
    db::Table omzet(&bedrijf, QStringLiteral("omzstat.db"));
    omzet.setExclusive(true);
    omzet.open();
    int weg = 0;
    try {
        inTransactie(bedrijf, [&] {
            // The year is the first four characters of the stored date. With :jaar 2019,
            // 2019-12-31 goes and 2020-01-01 stays; a null date gives null and is not deleted.
            db::Query q(&bedrijf, QStringLiteral("DELETE FROM omzstat WHERE CAST(substr(Datum, 1, 4) AS INTEGER) <= :jaar"));
            q.paramByName(QStringLiteral("jaar")).setValue(totEnMetJaar);
            q.execSql();
            weg = q.rowsAffected();
        });
    } catch (...) {
        // The lock must also be released after a failure, before the error goes on to the caller.
        omzet.close();
        throw;
    }
    omzet.close();
    return weg;
}

void OpschonenFaktuurRegister(db::Database &bedrijf)
{
    inTransactie(bedrijf, [&] { db::emptyTable(bedrijf, QStringLiteral("ftrrgr.DB")); });
}

std::unique_ptr<db::Query> FaktuurRegisterSelectie(db::Database &bedrijf, const QDate &van, const QDate &totEnMet)
{
    // Only the first ten characters are compared, so a time after the date does no harm:
    // 2024-03-31 14:00 as a whole would sort after the bound 2024-03-31 and drop out on the last
    // day. The query is returned unopened; the caller owns it and opens it.
    auto q = std::make_unique<db::Query>(
        &bedrijf, QStringLiteral("SELECT * FROM ftrrgr WHERE substr(FaktuurDatum, 1, 10) >= :van "
                                 "AND substr(FaktuurDatum, 1, 10) <= :tm ORDER BY FaktuurNummer"));
    q->paramByName(QStringLiteral("van")).setValue(opgeslagen(van));
    q->paramByName(QStringLiteral("tm")).setValue(opgeslagen(totEnMet));
    return q;
}

qint64 KlantGrens(const QString &tekst, qint64 standaard)
{
    // A text such as " 42 " gives 42; an empty text or "12a" gives the default, not 0.
    bool ok = false;
    const qint64 n = tekst.trimmed().toLongLong(&ok);
    return ok ? n : standaard;
}

QList<GrafiekPunt> OmzetPerArtikelgroep(db::Database &bedrijf, const GrafiekSelectie &selectie)
{
    const QString van = selectie.groepVan.trimmed();
    const QString tm = selectie.groepTotEnMet.trimmed();
    // The left join keeps turnover whose group is not in artgpn. MIN picks one description, as the
    // grouping is by code alone.
    QString sql = QStringLiteral("SELECT s.ArtikelgroepKode, MIN(g.Omschrijving) AS Omschrijving, SUM(s.%1) AS Totaal "
                                 "FROM omzstat s LEFT JOIN artgpn g ON g.Kode = s.ArtikelgroepKode "
                                 "WHERE s.Datum >= :van AND s.Datum <= :tm "
                                 "AND s.DebiteurNummer >= :kvan AND s.DebiteurNummer <= :ktm")
                      .arg(selectie.bedragen ? QStringLiteral("Bedrag") : QStringLiteral("Aantal"));
    // A bound is added only when filled in, and the same test below decides whether its parameter
    // is set; the two must stay equal. Any group bound also drops rows without a group code.
    if (!van.isEmpty())
        sql += QStringLiteral(" AND s.ArtikelgroepKode >= :gvan");
    if (!tm.isEmpty())
        sql += QStringLiteral(" AND s.ArtikelgroepKode <= :gtm");
    sql += QStringLiteral(" GROUP BY s.ArtikelgroepKode ORDER BY s.ArtikelgroepKode");
    db::Query q(&bedrijf, sql);
    q.paramByName(QStringLiteral("van")).setValue(opgeslagen(selectie.periodeVan));
    q.paramByName(QStringLiteral("tm")).setValue(opgeslagen(selectie.periodeTotEnMet));
    q.paramByName(QStringLiteral("kvan")).setValue(selectie.klantVan);
    q.paramByName(QStringLiteral("ktm")).setValue(selectie.klantTotEnMet);
    if (!van.isEmpty())
        q.paramByName(QStringLiteral("gvan")).setValue(van);
    if (!tm.isEmpty())
        q.paramByName(QStringLiteral("gtm")).setValue(tm);
    q.open();
    QList<GrafiekPunt> punten;
    for (; !q.eof(); q.next()) {
        // The test is on the unrounded total: 125 and -125 cancel out and give no point, but a
        // total of 0.30 does give one, with value 0.
        const double totaal = q.fieldByName(QStringLiteral("Totaal")).asFloat();
        if (totaal == 0)
            continue;
        GrafiekPunt p;
        p.label = q.fieldByName(QStringLiteral("Omschrijving")).asString();
        // Groups without a description are not merged: each code keeps its own point under this
        // label.
        if (p.label.isEmpty())
            p.label = QStringLiteral("ONBEKEND");
        p.waarde = Afronden(totaal);
        punten << p;
    }
    q.close();
    return punten;
}

} // namespace statistieken
