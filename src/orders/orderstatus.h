#pragma once
// What every writer and reader of orders (ordhg, ordrg) relies on: the codes
// of the fields, the status and its texts, a line's amount, the status a new
// or changed order starts with, and every status move with its rule. No
// window in here: order entry, the documents and the invoicing run ask.

#include <QList>
#include <QString>

namespace orders {

// --- Tables ------------------------------------------------------------------

inline const QString OrderHoofdTabelNaam = QStringLiteral("ordhg.DB");
inline const QString OrderRegelTabelNaam = QStringLiteral("ordrg.DB");

// --- Codes -------------------------------------------------------------------

// Type of a line.
inline const QString RegelNormaal = QStringLiteral("N");     // ordinary article line
inline const QString RegelSortering = QStringLiteral("S");   // sorting line
inline const QString RegelBestanddeel = QStringLiteral("B"); // component under a sorting line
inline const QString RegelTekst = QStringLiteral("T");       // text line

// BRCKode of a line: "C" counts negative; "B" is stored for a blank; "R" is
// read as an ordinary line.
inline const QString BrcKrediet = QStringLiteral("C");
inline const QString BrcGewoon = QStringLiteral("B");
inline const QString BrcR = QStringLiteral("R");
// What is stored for a typed credit code: blank becomes "B", the rest as typed
// in upper case.
QString OpgeslagenBrcKode(const QString &getypt);
bool IsKrediet(const QString &brcKode);

// BTW of a line: "H", "L", "N" as the article; "T" on text lines.
inline const QString BtwTekst = QStringLiteral("T");

// AfhalenOfBrengenKeuze.
inline const QString Afhalen = QStringLiteral("A");
inline const QString Brengen = QStringLiteral("B");

// Yes/no flags.
inline const QString Ja = QStringLiteral("J");
inline const QString Nee = QStringLiteral("N");
// A flag reads as yes only when it is "J" (case and surrounding blanks ignored).
bool IsJa(const QString &vlag);
// Only "N" reads as no; a blank flag is neither.
bool IsNee(const QString &vlag);

// FaktuurKode: "0" or blank no invoice, "1" week, "2" per order, "3" per
// article. Blanks around the code are ignored.
bool ZonderFaktuur(const QString &faktuurKode);

// --- Status ------------------------------------------------------------------

enum Status : int {
    Ingevoerd = 1,       // delivery note or order form not printed yet
    NogTeFaktureren = 2, // waiting for the invoicing run
    Gefaktureerd = 3,    // invoiced (or, without invoice, done)
    Verwerkt = 4,        // posted to register, statistics and bookkeeping
    EldersAfgerond = 9,  // finished by a till link; only read
};

// The text the order window shows: "Ingevoerd (1)" ... "Verwerkt (4)";
// empty for 9 and any other number.
QString StatusTekst(int status);
// The order window and the order search show orders below 4 only.
bool Zichtbaar(int status);

// --- Start status ----------------------------------------------------------------

// The customer's current flags that decide the start status.
struct KlantKeuzes {
    QString kontantKeuze;
    QString faktuurKode;
    QString bestelBonKeuze;
    QString afleverBonKeuze;
};

// Status of a new or changed order: 2 for a cash customer; otherwise 1 when
// an order form or delivery note is printed, else 3 without invoice and 2
// with one.
int StartStatus(const KlantKeuzes &klant);

// --- Amounts -----------------------------------------------------------------

struct RegelWaarden {
    QString type;
    QString brcKode;
    double aantal = 0;
    double prijs = 0;
    double korting = 0; // percentage; empty counts 0
};

// A line's part of the order window's total: "N" quantity x price less
// discount; "S" price less discount (its price is the net value of the whole
// sorting); "T" and "B" nothing (the sorting line stands for its
// components); credit lines count negative.
double RegelBedrag(const RegelWaarden &regel);
double OrderTotaal(const QList<RegelWaarden> &regels);
// Net value of one line, whatever its type: quantity x price less discount.
double NettoWaarde(const RegelWaarden &regel);
// The price of a sorting line: the net value of its component lines,
// rounded to three decimals.
double SorteringPrijs(const QList<RegelWaarden> &bestanddelen);

// --- Status moves ----------------------------------------------------------------

inline const QString NietMeerWijzigenMelding = QStringLiteral("Deze order kan niet meer gewijzigd worden!");
inline const QString GeenBonVraag =
    QStringLiteral("Van deze order wordt geen afleverbon of bestelbon afgedrukt.\rWilt u alsnog wijzigen?");
inline const QString AfleverbonVraag =
    QStringLiteral("Van deze order is al een afleverbon afgedrukt.\rWilt u alsnog wijzigen?");
inline const QString BestelbonVraag =
    QStringLiteral("Van deze order is al een bestelbonbon afgedrukt.\rWilt u alsnog wijzigen?");

// What order entry does when a change of a stored order is asked.
struct WijzigBesluit {
    enum Soort {
        Direct,   // status 1: the change begins at once
        Vragen,   // ask `tekst` (OK/Cancel); on OK header 1, lines start status
        Geweigerd // refused with `tekst`
    };
    Soort soort = Direct;
    QString tekst;
};

// The stored order's status, its FaktuurKode, AfleverBonKeuze and
// BestelBonKeuze; `klant` the customer's current flags. Status 4 and up is
// refused, as is status 3 of an order with invoice; a status-2 or -3 order
// asks by what was printed (or, for a customer who prints nothing, whether
// to change anyway), and is refused when neither question applies.
WijzigBesluit WijzigingToegestaan(int status, const QString &orderFaktuurKode, const QString &orderAfleverBon,
                                  const QString &orderBestelBon, const KlantKeuzes &klant);

// Printing delivery notes or order forms: status 1 goes to 2 with an invoice
// and to 3 without; any other status stays.
int StatusNaAfdrukBon(int status, const QString &faktuurKode);
// The invoicing run: status 2 of an order with invoice goes to 3.
int StatusNaFaktureren(int status, const QString &faktuurKode);
// Processing of invoices: status 3 of an order with invoice goes to 4.
int StatusNaVerwerken(int status, const QString &faktuurKode);
// Clean-up: with invoice status 4 and 9 are deleted; without invoice 3 and 9
// (after the turnover statistics).
bool OpruimenVerwijdert(int status, const QString &faktuurKode);
// Order entry deletes any order it shows (below 4).
bool InvoerMagVerwijderen(int status);

} // namespace orders
