#include "recipes/vensterregistratie.h"

#include "core/hoofdvenster/vensteropdrachten.h"
#include "recipes/bestellingen/bestellingenontwerp.h"

namespace recipes {

void registerWindows()
{
    // The purchase orders of all wholesalers, previewed; no window of its own.
    hfd::registerAction(QStringLiteral("BestellenAfdrukkenBestellingenMIClick"), [] { BestellenAfdrukkenBestellingen(); });
}

} // namespace recipes
