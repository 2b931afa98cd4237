/*
 * Defines the catalogue's registration hook; its body is empty, so calling it registers nothing.
 */
#include "catalogue/vensterregistratie.h"

#include "core/hoofdvenster/vensteropdrachten.h"

namespace catalogue {

void registerWindows()
{
}

} // namespace catalogue
