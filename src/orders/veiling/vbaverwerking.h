#pragma once
// The line items of an auction invoice (VBAFact) turned into orders: one
// order per clock-customer code, one line (article 999999) per line item,
// then one line per kind, text and price of container charged. No window in here:
// the processing window and the tests ask.
//
//   vbaverwerking::VBAVerwerking v(zarn, bedrijven, HuidigBedrijfsNummer);
//   v.meld = [](const QString &tekst) { Informatie(tekst); };
//   if (!v.ControleerKodes()) ...          // "Er zijn verkeerde klantkodes ..."
//   const QList<int> nummers = v.MaakOrders(factuurDatum);
//
// An invoice (its Factuur-ID) that was processed before is asked about
// first (vraagNogmaals); No writes nothing. The messages about unknown
// customers and the missing article are given while the orders are put
// together, before anything is written; the orders and their lines are then
// written in one transaction of the company database, each header taking its
// number from the counter when it is written, together with the record of
// the invoice in VBAVerwerkt. A failure writes no order and gives the numbers
// back while they are still the last ones issued.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db {
class Database;
struct TableDef;
} // namespace db

namespace vbaverwerking {

inline const QString VBAFactTabelNaam = QStringLiteral("VBAFact.DB");
inline const QString KlokKlantenTabelNaam = QStringLiteral("Commis.db");
// The invoices made into orders: Factuur-ID (key) and the date it was done.
// The company's own table; a company made before it existed gets it from
// the first run that records an invoice.
inline const QString VerwerktTabelNaam = QStringLiteral("VBAVerwerkt");
db::TableDef VerwerktTabel();

// The article that stands for an auction purchase or a container charge.
inline constexpr int VeilingArtikel = 999999;
// The account of container lines.
inline constexpr int FustRekeningNr = 80810;

inline const QString VerkeerdeKodesMelding =
    QStringLiteral("Er zijn verkeerde klantkodes ingevoerd; eerst aanpassen aub!");
inline const QString KlantKomtNietVoorMelding = QStringLiteral("Het klantnummer komt niet voor! ");
inline const QString KlantOngeldigMelding = QStringLiteral("Het klantnummer is ongeldig! ");
inline const QString PluKomtNietVoorMelding = QStringLiteral("De plu komt niet voor! 999999");
inline const QString PluOngeldigMelding = QStringLiteral("De plu is ongeldig! 999999");
inline const QString OrdersAangemaaktMelding = QStringLiteral("De orders zijn aangemaakt!");
// The question before an invoice is processed again; No is the default.
QString NogmaalsVraag(const QString &factuurID, const QDate &verwerkt);
// Another run recorded the invoice between the question and the writing.
QString IntussenVerwerktMelding(const QString &factuurID);
inline const QString GeenFactuurDatumMelding =
    QStringLiteral("De VBA-factuur heeft geen geldige factuurdatum; er zijn geen orders aangemaakt.");

// --- Containers ------------------------------------------------------------------

// One entry of an order's container list: containers of the same kind
// letter, text and price are summed, so that the order bills each at the
// price the auction charged.
struct FustPost {
    QString soort; // second character of the container code: "H", "E", "S"
    QString tekst;
    double aantal = 0;
    double prijs = 0;
};

// Adds a container to the list (summing it into the entry of the same kind,
// text and price, else appending one). The list has no limit.
void VoegFustToe(QList<FustPost> &lijst, const QString &fustCode, const QString &tekst, double aantal, double prijs);
// The remark of a container line: the first 39 characters of the text, for
// "H", "E" and "S" trimmed and followed by " (Huur)", " (Eenmalig)" or
// " (Statiegeld)".
QString FustOpmerking(const FustPost &post);
// VAT of a container line: "N" for a deposit, else "L".
QString FustBtw(const FustPost &post);

// --- The run ---------------------------------------------------------------------

class VBAVerwerking {
public:
    // zarn: the company's database (VBAFact, Commis, debavl, art, ordhg,
    // ordrg); bedrijven: the company list with the order-number counter.
    VBAVerwerking(db::Database &zarn, db::Database &bedrijven, int bedrijfsNummer);

    // Information messages given during the run, in order.
    std::function<void(const QString &)> meld;
    // Asked for each invoice of the coded line items that was processed
    // before, with the date it was; true processes it again. Unset: No.
    std::function<bool(const QString &factuurID, const QDate &verwerkt)> vraagNogmaals;

    // Stores every line item's code in upper case and looks each one up in
    // the clock customers; false when a code is not there (nothing else is
    // done). Line items without a code take no part.
    bool ControleerKodes();

    // Writes one order per clock-customer code of the line items, in code
    // order, the line items in invoice order; line items without a code are
    // passed over. Returns the order numbers written. Throws when the run
    // fails; then no order is written (an invalid date: std::invalid_argument
    // with GeenFactuurDatumMelding; an article number that is no whole
    // number: the engine's db::DbError).
    QList<int> MaakOrders(const QDate &factuurDatum);
    // The last MaakOrders was not made: its invoice had been processed
    // before and the question was answered No. Nothing was changed.
    bool NietNogmaals() const { return m_nietNogmaals; }

    // The date the invoice was made into orders before; none when it was
    // not (also when the company has no VBAVerwerkt yet).
    std::optional<QDate> EerderVerwerkt(const QString &factuurID);

private:
    // Inside the run's transaction: each invoice recorded with today's date.
    void LegVast(const QStringList &facturen, const QHash<QString, QDate> &eerder);

    bool m_nietNogmaals = false;
    db::Database &m_zarn;
    db::Database &m_bedrijven;
    int m_bedrijfsNummer;
};

} // namespace vbaverwerking
