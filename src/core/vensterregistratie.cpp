#include "core/vensterregistratie.h"

#include "core/bedrijven/bedrijfselectie.h"
#include "core/beheer/tabelupdate.h"
#include "core/hoofdvenster/vensteropdrachten.h"

namespace core {

void registerWindows()
{
    // Windows on hfd::Venster need no line here. The company choice is no
    // command: the main window opens it by name on activation and F3.
    hfd::registerForm<TSelectBedrijfForm>();
    // The table update runs its own steps before its window opens.
    hfd::registerAction(QStringLiteral("Updatetabellen1Click"), [] { StartUpdateTabellen(); });
}

} // namespace core
