/*
 * Supplies a check on the production number and the page footer's caption.
 */
#include "production/lijsten/orderlijstvenster.h"

#include "platform/report/report.h"

#include <QLineEdit>

namespace orderlijsten {

InvoerControle ProduktieNummerControle(QLineEdit *edit)
{
    // True means wrong input; the edit is read when the check runs.
    return {[edit] { return IsGeenGeheelGetal(edit); }, QStringLiteral("De door u opgegeven produktie-nummer is onjuist."),
            edit};
}

void ZetPaginaVoet(report::Report &report)
{
    report.element(QStringLiteral("PaginaQRSysData"))->setCaption(QStringLiteral("Pagina  "));
}

} // namespace orderlijsten
