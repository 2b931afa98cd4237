#pragma once
// The run kinds of the invoicing window ("Soort verwerking") and the invoice
// kinds of "Faktuurtype", decided once from the combo boxes' texts: what
// each run kind reads (the order status it looks for, the invoice title it
// prints, whether the status-1 check comes first) and which invoice kinds,
// with their invoice codes, a "Faktuurtype" item runs, in the order week,
// per order, per article.
//
//   const auto soort = invoicing::VerwerkingVan(SoortVerwerkingComboBox->currentText());
//   if (soort && invoicing::RegelVan(*soort).ControleStatusIngevoerd) ...
//   for (FaktuurSoort k : invoicing::FaktuurSoortenVan(FaktuurtypeComboBox->currentText())) ...

#include "invoicing/faktuurloop.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace invoicing {

// The items of "Soort verwerking", in their order.
enum class Verwerking { Concept, Afdrukken, Kopieen, Verwerken, Opschonen, KopieenVerwerkte };

struct VerwerkingRegel {
    Verwerking Soort;
    QString Tekst;                   // the combo's item
    int Status;                      // the status of the orders it reads; none in it: the kind does nothing
    std::optional<QString> Titel;    // FaktuurTitel, set before the status is looked for; none: unchanged
    bool ControleStatusIngevoerd;    // the orders still in status 1 are checked first
};

// Every run kind, in the combo's order.
const QList<VerwerkingRegel> &Verwerkingen();
const VerwerkingRegel &RegelVan(Verwerking soort);
// The run kind of a combo text; none for a text that is no item (no kind
// routine runs).
std::optional<Verwerking> VerwerkingVan(const QString &tekst);
QStringList VerwerkingTeksten();

// The items of "Faktuurtype": "Weekfakturen", "Verzamelfakturen", "Alle fakturen".
QStringList FaktuurtypeTeksten();
// The invoice kinds of a "Faktuurtype" text (their codes: FaktuurKode);
// none for a text that is no item.
QList<FaktuurSoort> FaktuurSoortenVan(const QString &faktuurtype);

} // namespace invoicing
