/*
 * Goes through the pairs in the order given and stops at the first invalid date, so one call shows
 * at most one message.
 */
#include "invoicing/statistieken/periodetekst.h"

#include "core/algemeen/routines.h"

#include <QWidget>

namespace statistieken {

bool ControleerDatums(std::initializer_list<std::pair<QWidget *, QDate>> velden)
{
    for (const auto &[veld, datum] : velden) {
        if (!datum.isValid()) {
            FoutMelding(OnjuisteDatumMelding);
            veld->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace statistieken
