#include "orders/vensterregistratie.h"

#include "core/hoofdvenster/vensteropdrachten.h"
#include "orders/veiling/vbafacturen.h"
#include "orders/veiling/verwerkenvbafactuur.h"

namespace orders {

void registerWindows()
{
    // The header values are those of the file the reader has just read.
    hfd::registerWindow(hfd::formClassName<TVerwerkenVBAFactuurForm>(), []() -> QWidget * {
        TVerwerkenVBAFactuurForm::Kop kop;
        if (const TVBAFacturenForm *lezer = TVBAFacturenForm::Huidig())
            kop = {lezer->VBAFactuurDatum, lezer->VBAFactuurTijd, lezer->VBAFactuurID};
        auto *w = new TVerwerkenVBAFactuurForm(nullptr, kop);
        controls::formVariable<TVerwerkenVBAFactuurForm> = w;
        return w;
    });
}

} // namespace orders
