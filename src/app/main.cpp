// The program: the application object, then the start-up, which runs the
// checks, makes the program root on a first start, opens the data module,
// shows the main window and runs the event loop.

#include "app/alltables.h"
#include "core/bupmkn.h"
#include "core/bupopn.h"
#include "core/cnvtab.h"
#include "core/exchandler.h"
#include "core/hlntbln.h"
#include "core/ondbdrkn.h"
#include "core/ondvrkkn.h"
#include "core/programroot.h"
#include "core/qelfact.h"
#include "core/sltbdr.h"
#include "core/sysmon.h"
#include "core/updtabel.h"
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
