#pragma once
// Splitting an auction line item (VBAFact) over several clock customers: the
// checks of the split window and the rewrite of the line item, with its
// quantities, amounts and containers scaled to the packages each customer
// gets. No window in here.
//
//   const vbasplitsing::Controle c = vbasplitsing::Controleer(aantEenh, rijen);
//   if (!c.melding.isEmpty()) ...                 // message, focus on row c.rij
//   if (!vbasplitsing::Splits(vbaTabel, rijen))   // the table stands on the item
//       ... vbasplitsing::NietVerderMelding

#include <QList>
#include <QString>

namespace db { class Table; }

namespace vbasplitsing {

inline const QString NietVolledigMelding = QStringLiteral("Totaal aantal niet volledig uitgesplitst !!");
inline const QString NaamNietIngevuldMelding = QStringLiteral("Naam niet ingevuld !!");
inline const QString NietVerderMelding = QStringLiteral("Deze regel kan niet verder worden gesplitst.");

inline constexpr int AantalRijen = 5;

// The line item being split, as the split window shows it.
struct Regel {
    double aantEenh = 0;
    double aantPerEenh = 0;
    double aantTot = 0;
    QString omschrijving;
};

// One row of the split window: the clock-customer code (empty when none is
// chosen) and the packages it gets.
struct SplitsRij {
    QString kode;
    int eenheden = 0;
};

struct Controle {
    QString melding; // empty: the split may go ahead
    int rij = -1;    // 0-based row whose code is missing
};

// The checks in order: the packages of the rows must add up to the line
// item's packages; a row with packages must have a code.
Controle Controleer(double aantEenh, const QList<SplitsRij> &rijen);
// Whether any row has packages (a split without any changes nothing).
bool HeeftEenheden(const QList<SplitsRij> &rijen);

// The numbers a split of line item `regelNr` may give its new rows: the
// free ones after it, below the next multiple of 10 (the imported rows step
// by 10), in order.
QList<int> VrijeRegelNummers(db::Table &vba, int regelNr);

// Rewrites the line item the table stands on for row 1 and adds one line
// item for each further row with packages, in one transaction. False, with
// nothing changed, when there are not enough free numbers for the new rows.
// The table stands on the line item afterwards.
bool Splits(db::Table &vba, const QList<SplitsRij> &rijen);

} // namespace vbasplitsing
