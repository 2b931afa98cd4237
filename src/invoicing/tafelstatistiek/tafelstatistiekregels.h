#pragma once
// The table statistics: per sales table and delivery date the net quantity
// and turnover of the order lines booked on that table, with the hours
// worked there (Uren.DB), and the figures the report derives from them: the
// standard quantity (turnover / factor) and the standard quantity per hour.
// A line without a table number counts as table 0; text lines never count;
// a credit line ("C") counts negative.
//
//   tafelstatistiek::Selectie s{van, totEnMet, 0, 99};
//   const QList<tafelstatistiek::Rij> rijen = tafelstatistiek::MaakTafelStatistiek(zarn, s);

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db { class Database; }

namespace tafelstatistiek {

inline const QString Sectie = QStringLiteral("TAFELSTATISTIEK");
inline const QString Sleutel = QStringLiteral("FACTOR");
inline constexpr double StandaardFactor = 0.21;

inline const QString TafelnummerLeegMelding = QStringLiteral("Vul een tafelnummer in.");
inline const QString FactorMelding = QStringLiteral("De factor moet een getal groter dan 0 zijn.");
inline const QString TafelVolgordeMelding =
    QStringLiteral("Tafelnummer vanaf is groter dan tafelnummer tot en met\rVoer de juiste gegevens in");
inline const QString DatumVolgordeMelding =
    QStringLiteral("De door u ingevoerde begindatum is groter dan de einddatum!\rVoer de juiste data in");
inline const QString VanDatumMelding = QStringLiteral(
    "De door u opgegeven afleverdatum-vanaf is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).");
inline const QString TotDatumMelding = QStringLiteral(
    "De door u opgegeven afleverdatum-tot-en-met is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).");

struct Selectie {
    QDate Van;
    QDate TotEnMet;
    int TafelVan = 0;
    int TafelTotEnMet = 99;
};

// One table on one delivery date.
struct Rij {
    int TafelNr = 0;
    QDate Datum;
    double Aantal = 0;
    double Omzet = 0;   // price times quantity, summed
    double Uren = 0;    // 0 when no hours were recorded
    bool operator==(const Rij &) const = default;
};

// The rows of the selection in the order of table number and date. Hours
// recorded for a table and date without order lines do not appear.
QList<Rij> MaakTafelStatistiek(db::Database &zarn, const Selectie &selectie);

// The factor as the settings hold it ("0,21"); the default when the key is
// missing or holds no number above 0.
double FactorUitInstelling(const QString &tekst);
// The factor as typed; none when empty, no number or not above 0.
std::optional<double> FactorUitInvoer(const QString &tekst);
// The factor as it is shown and stored: rounded to cents, "0.00".
QString FactorTekst(double factor);

// Turnover / factor, as printed ("###,###,##0").
QString StAantTekst(double omzet, double factor);
// Turnover / factor / hours ("###,###,##0.00"); "0.00" without hours.
QString NormTekst(double omzet, double factor, double uren);
// The turnover as it enters the sums of the report: four decimals.
double OmzetVoorSom(double omzet);

} // namespace tafelstatistiek
