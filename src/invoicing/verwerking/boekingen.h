#pragma once
// What a processed order posts: its turnover statistics (per article group
// and date), its share of the invoice register row and, while the link with
// the bookkeeping program is active, its customer row and journal postings
// for the transfer. Plain values in, plain values out; VerwerkLoop writes
// them in the transaction that moves the order to status 4.
//
//   const BoekOrder order = ...;                    // header and lines as read
//   for (const StatistiekBoeking &b : OmzetStatistiekBoekingen(order, klant, instellingen)) ...
//   const RegisterBoeking r = FaktuurregisterBoeking(order, klant, instellingen);
//   const LumBoeking lum = LumBoekingen(order, klant, instellingen, rekeningen);

#include "invoicing/ordertotalen.h"
#include "invoicing/regelbedrag.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace invoicing {

// One order line as the postings read it.
struct BoekRegel {
    int RegelNummer = 0;
    QString Type;             // "S" sorting, "T" text
    QString Opmerking;        // where the crate markers stand
    QString ArtikelGroepKode;
    QString BTW;
    QString BRCKode;          // "C" a credit line
    double Aantal = 0;
    double Prijs = 0;
    std::optional<double> Korting;
    int FaktuurNummer = 0;
    std::optional<int> RekeningNrOmzet; // empty when not filled
};

// A line that is posted: no sorting or text line.
bool Telt(const BoekRegel &r);

// A processed order: its header and its lines in line order.
struct BoekOrder {
    int OrderNummer = 0;
    int DebiteurNummer = 0;
    QDate OrderDatum;
    QDate AfleverDatum;
    QString KortingKeuze;
    QString LumDebiteurNaam;
    QString LumDebiteurAdres;
    QString LumDebiteurPostcode;
    QString LumDebiteurWoonplaats;
    std::vector<BoekRegel> Regels;

    // The invoice number the postings use: the last line's (0 without lines).
    int FaktuurNummer() const { return Regels.empty() ? 0 : Regels.back().FaktuurNummer; }
};

// The order's customer: what the totals read, and its name for new
// statistics rows. Gevonden false when the number is not in the customers.
struct BoekKlant {
    bool Gevonden = false;
    QString DebiteurNaam;
    TotaalKlant Totalen;
};

// The run's settings: prices and rates of the company constants, the
// surcharge percentage as typed (empty when its text is), and the invoice
// date typed in the window (invalid when the text is no date).
struct BoekInstellingen {
    PrijsKonstanten Prijs;
    std::optional<double> VuilafvoerkostenPercentage;
    QDate Faktuurdatum;
};

// The company's ledger accounts of the transfer.
struct LumRekeningen {
    int GBNummerKas = 0;
    int GBNummerBTWHoog = 0;
    int GBNummerBTWLaag = 0;
};

// The account for turnover of a line without turnover account, and the
// surcharge; the account of the commission.
inline const QString RekeningOnbekendeOmzet = QStringLiteral("89999");
inline const QString RekeningCommissie = QStringLiteral("89998");
inline const QString OmschrijvingFakturering = QStringLiteral("Fakturering");
inline const QString OmschrijvingOnbekendeOmzet = QStringLiteral("Fakturering (onbekende omz.rek.)");

// The net amount of an order line (credit lines negative).
double NettoBedrag(const BoekInstellingen &instellingen, const QString &kortingKeuze, const BoekRegel &regel);

// One line's addition to the turnover statistics row of customer, article
// group and date.
struct StatistiekBoeking {
    QString ArtikelgroepKode;
    QDate Datum;
    double Aantal = 0;
    double Bedrag = 0; // rounded to cents
};
// The statistics date: the invoice date, else the order date.
QDate StatistiekDatum(const BoekInstellingen &instellingen, const BoekOrder &order);
// Every line whatever its type, in line order, except crate deposits of a
// customer whose crate setting is "N".
std::vector<StatistiekBoeking> OmzetStatistiekBoekingen(const BoekOrder &order, const BoekKlant &klant,
                                                        const BoekInstellingen &instellingen);

// The order's addition to the register row of its invoice number; Datum is
// the date of a new row (the invoice date, else the delivery date).
struct RegisterBoeking {
    int FaktuurNummer = 0;
    int DebiteurNummer = 0;
    QString DebiteurNaam;
    double Netto = 0, Korting = 0, BTWHoog = 0, BTWLaag = 0, Bruto = 0;
    QDate Datum;
};
RegisterBoeking FaktuurregisterBoeking(const BoekOrder &order, const BoekKlant &klant,
                                       const BoekInstellingen &instellingen);

// One journal posting of the transfer.
struct JournaalBoeking {
    QString Rekeningnummer;
    QString Omschrijving; // of a row the posting makes
    QString Type;         // "D" or "C"
    double Bedrag = 0;
};
// The order's share of the transfer: its customer row's amounts and its
// journal postings in posting order (the turnover per counted line, then
// cash, VAT high, VAT low, surcharge, commission), zero amounts left out and
// the postings to one account summed into the first of them, as they add up
// in the journal row of the account and date. A sum of 0 stays: its parts
// make the row. The date must be valid.
struct LumBoeking {
    int Faktnr = 0;
    QDate FaktDatum;
    double BedrExclBtw = 0, BTWH = 0, BTWL = 0, BedrInclBtw = 0;
    std::vector<JournaalBoeking> Journaal;
};
LumBoeking LumBoekingen(const BoekOrder &order, const BoekKlant &klant, const BoekInstellingen &instellingen,
                        const LumRekeningen &rekeningen);

} // namespace invoicing
