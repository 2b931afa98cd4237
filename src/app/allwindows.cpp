/*
 * Registers the declared forms first, then the windows of core and four subsystems; the program
 * calls it before the start-up shows its main window.
 */
#include "app/allwindows.h"

#include "catalogue/vensterregistratie.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/vensterregistratie.h"
#include "invoicing/vensterregistratie.h"
#include "orders/vensterregistratie.h"
#include "recipes/vensterregistratie.h"

namespace app {

void registerAllWindows()
{
    hfd::registerDeclaredForms();
    core::registerWindows();
    catalogue::registerWindows();
    orders::registerWindows();
    invoicing::registerWindows();
    recipes::registerWindows();
}

} // namespace app
