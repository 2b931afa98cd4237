#pragma once
// The totals of an invoiced order: net amount, VAT bases per rate, crate
// amounts, the waste-disposal surcharge or the commission, VAT and gross.
// The invoice register, the bookkeeping transfer and the printed invoices
// all count them, each a little differently; the differences are the kinds
// below, so that one rule serves them all.
//
//   OrderTotalenTeller teller(Totaalsoort::Register, klant, instellingen);
//   for (each line) teller.Tel(regel);
//   const OrderTotalen t = teller.Totalen();

#include <QString>

#include <optional>
#include <span>

namespace invoicing {

enum class Totaalsoort {
    // Posted to the invoice register: VAT unrounded, with the discount
    // figure. Sorting and text lines count nowhere; a crate deposit counts 0
    // when the crate setting is "N", and is left out of the commission base
    // when it is "J".
    Register,
    // Posted to the bookkeeping transfer: as the register, with each VAT
    // amount rounded to cents per order and no discount figure.
    Overboeking,
    // The totals block of the printed invoice per order: rows of quantity 0
    // count nowhere; crate rent, one-off crates and deposits are summed by
    // kind; a deposit counts only when the crate setting is "J"; the
    // commission also raises the zero-rate base.
    AfdrukPerOrder,
    // The printed per-article and week invoices: high and low bases only,
    // no crate amounts, no surcharge, no commission.
    AfdrukPerArtikel,
};

// The order's customer as the totals read it; an empty one for a customer
// that is not found.
struct TotaalKlant {
    QString BTWPlichtig;                 // "J" (any case): VAT applies
    QString OpBakMatrix;                 // "J" waste-disposal surcharge, "C" commission customer
    std::optional<double> CommissiePerc; // empty when not set
    // The crate setting: Fust of the customer's first clock-customer record,
    // "N" when there is none.
    QString Fust = QStringLiteral("N");
};

struct TotaalInstellingen {
    double BTWHoog = 0; // percent
    double BTWLaag = 0;
    // The surcharge percentage; empty when its text is empty.
    std::optional<double> VuilafvoerkostenPercentage;
};

// One line or invoice row as the totals read it.
struct TotaalRegel {
    double Netto = 0;              // the net line amount, or the row's NettoBedrag
    double KortingsBedrag = 0;     // printed kinds: the row's KortingsBedrag
    std::optional<double> Korting; // posted kinds: the discount percentage
    QString BTW;
    QString Type;                  // posted kinds: the order line's Type
    double Aantal = 0;             // printed kinds: the row's quantity (week: AantalTotaal)
    // Where the crate markers stand: the order line's Opmerking for the
    // posted kinds, the row's ArtikelOmschrijving for the printed ones.
    QString Tekst;
};

struct OrderTotalen {
    double Goederen = 0; // the counted lines: "netto bedrag" on the printed invoice
    double Netto = 0;    // Goederen plus the surcharge or the commission
    double BasisHoog = 0;
    double BasisLaag = 0;
    double BasisNul = 0;
    double FustHuur = 0;
    double FustEenmalig = 0;
    double FustStatiegeld = 0;
    double VAKBedrag = 0;
    double CommissieBedrag = 0;
    double BTWHoog = 0; // VAT amounts (rounded to cents only for Overboeking)
    double BTWLaag = 0;
    double BTWTotaal = 0;
    double Bruto = 0;          // the invoice amount
    double KortingsCijfer = 0; // Register: the order's discount figure
    double KortingTotaal = 0;  // printed kinds: the sum of the rows' discount amounts
};

// A crate-deposit line: "(Statiegeld)" in its text, exactly as written.
bool IsStatiegeldRegel(const QString &tekst);

class OrderTotalenTeller
{
public:
    OrderTotalenTeller(Totaalsoort soort, const TotaalKlant &klant, const TotaalInstellingen &instellingen);

    // Counts the next line, in line order.
    void Tel(const TotaalRegel &regel);
    // The totals after the lines counted so far.
    OrderTotalen Totalen() const;

private:
    Totaalsoort m_soort;
    TotaalKlant m_klant;
    TotaalInstellingen m_instellingen;
    bool m_btwPlichtig;
    OrderTotalen m_som;
};

OrderTotalen BerekenOrderTotalen(Totaalsoort soort, const TotaalKlant &klant, const TotaalInstellingen &instellingen,
                                 std::span<const TotaalRegel> regels);

} // namespace invoicing
