/*
 * Probes a record's lock through the editing unit and shows a refusal in a message box.
 */
#include "core/algemeen/recordingebruik.h"

#include "core/algemeen/bewerking.h"
#include "platform/dialogs/dialogs.h"

bool RecordInGebruik(db::Dataset &tabel)
{
    const auto weigering = bewerking::ProbeerSlot(tabel);
    if (weigering)
        dlg::messageDlg(*weigering, dlg::MsgType::Information, dlg::mbOK);
    return weigering.has_value();
}
