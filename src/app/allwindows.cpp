#include "app/allwindows.h"

#include "catalogue/vensterregistratie.h"
#include "core/vensterregistratie.h"

namespace app {

void registerAllWindows()
{
    core::registerWindows();
    catalogue::registerWindows();
}

} // namespace app
