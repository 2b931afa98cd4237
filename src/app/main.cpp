// The program: the application object, then the start-up, which runs the
// checks, makes the program root on a first start, opens the data module,
// shows the main window and runs the event loop.

#include "app/alltables.h"
#include "app/allwindows.h"
#include "core/start/foutafhandeling.h"
#include "core/start/opstarten.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    app::registerAllWindows();
    core::setProgramTables(&app::allTables());
    return QelFact(app, [] {
        db::IniAliasConfig aliases;
        core::prepareProgramRoot(aliases, app::allTables());
    });
}
