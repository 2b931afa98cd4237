#pragma once
// The hours worked per sales table and date (Uren.DB, one row per date and
// table number): the rows of a date as the hours window shows them, the
// total of its hours fields and the save, which replaces the rows the window
// showed by the rows typed, in one transaction.
//
//   const QList<uren::UrenRij> rijen = uren::LeesDatum(urenTabel, datum);
//   const uren::Uitkomst u = uren::SlaOp(urenTabel, datum, regels, getoond);
//   if (u.soort != uren::Uitkomst::Soort::Opgeslagen) ... u.melding ...

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db { class Table; }

namespace uren {

inline constexpr int AantalRegels = 15;

inline const QString DubbeleTafelMelding =
    QStringLiteral("Een tafelnummer komt meerdere keren voor; s.v.p. aanpassen!");
inline const QString BestaatReedsMelding = QStringLiteral("Een record met de door u opgegeven datum bestaat reeds.");
// "Het aantal uren in regel 3 is geen getal."
QString GeenGetalMelding(int regel);

// A stored row.
struct UrenRij {
    int TafelNr = 0;
    QString Beheerder;
    double Uren = 0;
    bool operator==(const UrenRij &) const = default;
};

// A row of the window as typed: table number, manager, hours.
struct Regel {
    QString Tafel;
    QString Beheerder;
    QString Uren;
};

// The rows of the date in table-number order.
QList<UrenRij> LeesDatum(db::Table &uren, const QDate &datum);

// The number an hours text holds (decimal comma); none for a text that is
// no number, such as a lone "-" or ",".
std::optional<double> UrenGetal(const QString &tekst);
// The hours as a field shows them: "0.00" (with a decimal comma).
QString UrenTekst(double uren);
// The sum of the filled hours texts, a text that is no number counting 0.
double Totaal(const QStringList &urenTeksten);
// The total as shown: "#,###,##0.00".
QString TotaalTekst(double totaal);

struct Uitkomst {
    enum class Soort {
        Opgeslagen,
        DubbeleTafel,   // a table number in two filled rows; nothing written
        GeenGetal,      // an hours text that is no number; nothing written
        BestaatReeds,   // a row of that date and table number exists still
        Fout,           // another database error; nothing written
    };
    Soort soort = Soort::Opgeslagen;
    QString melding;    // what to show; empty when saved
};

// Saves the rows typed for the date. The checks come first (a table number
// twice, compared as a number; an hours text that is no number). Then, in
// one transaction, the rows of the date whose table numbers are in
// `getoond` (what the window showed) are deleted and each row with a table
// number is written, its hours 0 when its field is empty. Rows of the date
// the window did not show stay; a typed number that meets one of them is a
// key violation. Any failure rolls back: the date stays as it was.
Uitkomst SlaOp(db::Table &uren, const QDate &datum, const QList<Regel> &regels, const QList<int> &getoond);

} // namespace uren
