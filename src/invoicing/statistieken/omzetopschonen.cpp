/*
 * Asks for a year, checks it, asks for confirmation and only then calls OpschonenOmzet; leaving at
 * an earlier step changes nothing.
 */
#include "invoicing/statistieken/omzetopschonen.h"

#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "invoicing/statistieken/omzetregels.h"
#include "platform/dialogs/dialogs.h"

namespace statistieken {

void OpschonenOmzetClick()
{
    QString jaar;
    if (!dlg::inputQuery(QStringLiteral("Opschonen omzetstatistieken"), QStringLiteral("Opschonen t/m jaar"), jaar))
        return;
    bool ok = false;
    // Spaces around the year are accepted, but an empty text or "2015a" clears ok and ends in the
    // error message.
    const int totEnMet = jaar.trimmed().toInt(&ok);
    if (!ok) {
        FoutMelding(QStringLiteral("Ongeldig jaar opgegeven. Omzetstatistieken zijn niet veranderd."));
        return;
    }
    if (dlg::messageDlg(QStringLiteral("Wilt u de omzetstatistieken echt opschonen? (hiermee worden alle gegevens van "
                                       "de omzetstatistieken tot en met het jaar ")
                            + jaar + QStringLiteral(" verwijderd.)"),
                        dlg::MsgType::Information, dlg::mbYes | dlg::mbNo)
        != dlg::mrYes)
        return;
    // An error from the purge, such as the table being in use, passes on to the caller.
    OpschonenOmzet(*HoofdDataModule->ZarnDatabase, totEnMet);
}

} // namespace statistieken
