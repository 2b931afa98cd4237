// The program: the application object, then the start-up, which runs the
// checks, makes the program root on a first start, opens the data module,
// shows the main window and runs the event loop.

#include "app/alltables.h"
#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "core/beheer/tabellenconverteren.h"
#include "core/start/foutafhandeling.h"
#include "core/beheer/tabellenophalen.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/instellingen/verkoopkonstanten.h"
#include "core/start/programmamap.h"
#include "core/start/opstarten.h"
#include "core/bedrijven/bedrijfselectie.h"
#include "core/beheer/systeemmonitor.h"
#include "core/beheer/tabelupdate.h"
#include "platform/db/aliases.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    registreerSelectBedrijf();
    registreerOnderhoudBedrijfsKonstanten();
    registreerOnderhoudVerkoopkonstanten();
    registreerUpdataTabel();
    registreerConverterenTabellen();
    registreerOphalenZarn5Tabellen();
    registreerBackupMaken();
    registreerBackupOphalen();
    registreerSysMon();
    return QelFact(app, [] {
        db::IniAliasConfig aliases;
        core::prepareProgramRoot(aliases, app::allTables());
    });
}
