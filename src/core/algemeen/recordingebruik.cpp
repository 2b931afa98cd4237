#include "core/algemeen/recordingebruik.h"

#include "core/algemeen/routines.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"

#include <exception>

namespace {

bool meldInGebruik(const QString &foutmelding)
{
    dlg::messageDlg(QStringLiteral("Scherm is in gebruik door: ") + GebruikerUitFoutmelding(foutmelding) +
                        QStringLiteral(".") + QStringLiteral("\r") + QStringLiteral("Probeer het later nog eens"),
                    dlg::MsgType::Information, dlg::mbOK);
    return true;
}

} // namespace

bool RecordInGebruik(db::Dataset &tabel)
{
    // Cancelling an edit the window already has open would throw its input away.
    if (tabel.state() == db::DatasetState::Edit || tabel.state() == db::DatasetState::Insert)
        return false;
    try {
        tabel.edit();
    } catch (const db::DbError &e) {
        return meldInGebruik(e.message());
    } catch (const std::exception &e) {
        return meldInGebruik(QString::fromUtf8(e.what()));
    }
    tabel.cancel();
    return false;
}
