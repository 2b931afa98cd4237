#include "core/vensterregistratie.h"

#include "core/bedrijven/bedrijfselectie.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "core/beheer/systeemmonitor.h"
#include "core/beheer/tabellenconverteren.h"
#include "core/beheer/tabellenophalen.h"
#include "core/beheer/tabelupdate.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/instellingen/verkoopkonstanten.h"

namespace core {

void registerWindows()
{
    hfd::registerForm(SelectBedrijfForm);
    hfd::registerForm(OnderhoudBedrijfsKonstantenForm);
    hfd::registerForm(OnderhoudVerkoopkonstantenForm);
    hfd::registerForm(ConverterenTabellenForm);
    hfd::registerForm(OphalenZarn5TabellenForm);
    hfd::registerForm(BackupMakenForm);
    hfd::registerForm(BackupOphalenForm);
    hfd::registerForm(SysMonForm);
    // The table update runs its own steps before its window opens.
    hfd::registerAction(QStringLiteral("Updatetabellen1Click"), [] { StartUpdateTabellen(); });
}

} // namespace core
