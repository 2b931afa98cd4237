#pragma once
// What the turnover statistics (omzstat) and the invoice register (ftrrgr)
// are read back as: the three-column comparison per customer and article
// group (into the work table omzsum), the totals per article group that the
// chart draws, the purge of old years and the emptying of the register.
// Grouped queries over the company's database; no window.

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace db {
class Database;
class Query;
} // namespace db

namespace statistieken {

// The same date one year earlier; 29-02 becomes 28-02.
QDate VorigJaar(const QDate &datum);

// The selection of the comparison: the period of the chosen year, the
// chosen year, and the same period one year earlier.
struct OmzetSelectie {
    QDate periodeVan, periodeTotEnMet;
    QDate vorigJaarVan, vorigJaarTotEnMet;
    int gekozenJaar = 0;
};

// Fills omzsum afresh: one row per customer and article group that occurs
// anywhere in the statistics (also when all its figures are 0), with
//  - PM: the rows of the chosen year dated within the period,
//  - PJ: every row of the chosen year,
//  - VJ: the rows of the year before dated within the previous-year period,
// the customer's name of the pair's first row by date, and the group's
// description from artgpn ("Onbekend" when the group is not there). The
// customer range is no part of it: the report filters the summary.
void BerekenOmzetSummary(db::Database &bedrijf, const OmzetSelectie &selectie);

// Removes every omzstat row dated in that year or earlier, in one
// transaction: all or nothing. Rows without a date stay. Returns the number
// removed. omzstat is opened exclusively meanwhile, so a user who has it
// open makes the purge fail (db::DbError TableInUse) with nothing removed.
int OpschonenOmzet(db::Database &bedrijf, int totEnMetJaar);

// Empties the invoice register in one transaction.
void OpschonenFaktuurRegister(db::Database &bedrijf);

// The register rows whose invoice date lies in the period (both ends
// included), in invoice-number order. An invalid end or a reversed period
// gives no rows.
std::unique_ptr<db::Query> FaktuurRegisterSelectie(db::Database &bedrijf, const QDate &van, const QDate &totEnMet);

// The selection of the chart.
struct GrafiekSelectie {
    QDate periodeVan, periodeTotEnMet;
    qint64 klantVan = 0, klantTotEnMet = 99999999;
    QString groepVan, groepTotEnMet;   // trimmed empty: no bound; compared as text
    bool bedragen = true;              // amounts, else quantities
};

// A customer bound as the chart dialog reads it: the text as a whole number,
// or `standaard` when it is none.
qint64 KlantGrens(const QString &tekst, qint64 standaard);

// One point of the chart: the group's description ("ONBEKEND" when it has
// none) and its total rounded to a whole number, halves to even.
struct GrafiekPunt {
    QString label;
    qint64 waarde = 0;
};

// The points per article group in code order; groups whose total is 0 give
// none.
QList<GrafiekPunt> OmzetPerArtikelgroep(db::Database &bedrijf, const GrafiekSelectie &selectie);

// The colours of the points (RGB), used in turn and again from the first
// after the last.
inline constexpr std::array<unsigned, 17> GrafiekKleuren = {
    0x000080, 0x0000FF, 0x00FFFF, 0xFF0000, 0x800000, 0x800080, 0x808080, 0x008000, 0xFFFF00,
    0x00FF00, 0xFF00FF, 0x808000, 0x808080, 0x000000, 0xC0C0C0, 0x008080, 0xC0C0C0,
};
inline unsigned GrafiekKleur(int punt) { return GrafiekKleuren[size_t(punt) % GrafiekKleuren.size()]; }

} // namespace statistieken
