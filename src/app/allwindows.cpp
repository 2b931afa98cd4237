#include "app/allwindows.h"

#include "core/vensterregistratie.h"

namespace app {

void registerAllWindows()
{
    core::registerWindows();
}

} // namespace app
