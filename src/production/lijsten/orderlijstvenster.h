#pragma once
// What the order lists' dialogs and layouts share.

#include "core/vensters/afdrukdialoog.h"

class QLineEdit;

namespace report {
class Report;
}

namespace orderlijsten {

// "De door u opgegeven produktie-nummer is onjuist." for a production number
// that is no whole number.
InvoerControle ProduktieNummerControle(QLineEdit *edit);

// The page footer reads "Pagina  " and the page number.
void ZetPaginaVoet(report::Report &report);

} // namespace orderlijsten
