#pragma once
// What the printed invoices decide besides their totals (those come from
// OrderTotalenTeller): which rows print, the discount line, the closing
// lines, the caption of the surcharge, the day captions of the week invoice,
// where the blocks of a layout are moved to, and the look-ups of a row's
// customer and its clock-customer crate setting.

#include "invoicing/ordertotalen.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace db { class Table; }

namespace invoicing {

// "ma" ... "zo", Monday to Sunday.
extern const QStringList DagAfkortingen;

// The captions of the seven day columns of a week invoice up to and
// including `totEnMet`: column k is the day totEnMet - 7 + k.
QStringList DagKolomTitels(const QDate &totEnMet);

// A crate line of the per-order invoice ("(Huur)", "(Eenmalig)" or
// "(Statiegeld)" in its description): summed in the crate row, never printed
// as a line.
bool IsFustRegel(const QString &omschrijving);

// The discount line shows only for a customer with discount, a discount
// total other than 0 and the setting that asks for it.
bool KortingsRegelTonen(bool kortingKlant, double kortingTotaal, bool kortingBedragTonen);

// The two closing lines: the customer's own line as the second one, else
// the company's two invoice texts.
struct SlotRegels {
    QString Regel1;
    QString Regel2;
    bool operator==(const SlotRegels &) const = default;
};
SlotRegels BepaalSlotRegels(const QString &slotRegelFaktuur, const QString &faktuurTekst1,
                            const QString &faktuurTekst2);

// The caption and the rate beside the surcharge amount: "vak" with the
// surcharge percentage as typed, or "com" with the commission percentage of
// a commission customer.
struct ToeslagKop {
    QString Kop;
    QString Percentage;
    bool operator==(const ToeslagKop &) const = default;
};
ToeslagKop BepaalToeslagKop(const TotaalKlant &klant, const QString &vuilafvoerkostenTekst);

// The surcharge percentage as typed ("2,75"): empty for an empty text;
// `ok` false for a text that is no number.
std::optional<double> LeesVuilafvoerkosten(const QString &tekst, bool *ok);

// How far a block moves so that its anchor stands `doel` mm from the paper's
// edge: 0 when doel is 0 or less (the block stays).
double BlokVerschuiving(double doel, double marge, double anker);

// A place setting of the logo in VizAved.ini (cm with a decimal comma) in
// mm: a key that is there with an empty value counts as 1 cm; a missing key
// (read with the default "0") or a text that is no number as 0.
double PlaatsingInMm(const QString &tekst);

// The customer of an invoice row as the layouts read it; an empty one (not
// VAT-liable, no discount, no closing line) when the number is not found.
struct FaktuurKlant {
    bool Gevonden = false;
    TotaalKlant Totalen;       // Fust is left "N"; see KlokKlantFust
    QString KortingKeuze;
    QString SlotRegelFaktuur;
};
// Looks the customer up on an open customer table ordered by DebiteurNummer.
FaktuurKlant LeesFaktuurKlant(db::Table &debiteuren, int debiteurNummer);
// The crate setting: Fust of the first clock-customer record whose DebNr is
// the customer, "N" when there is none.
QString KlokKlantFust(db::Table &klokKlanten, int debiteurNummer);

} // namespace invoicing
