#include "catalogue/vensterregistratie.h"

#include "catalogue/artikelen/artikelen.h"
#include "core/hoofdvenster/vensteropdrachten.h"

namespace catalogue {

void registerWindows()
{
    hfd::registerForm(OnderhoudArtikelenForm);
}

} // namespace catalogue
