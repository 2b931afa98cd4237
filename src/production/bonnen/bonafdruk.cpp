/*
 * Turns the typed date and order range into a selection and runs one print job over it. The
 * headers are queried, their order numbers noted, and the caller's `druk` prints or previews them.
 * Only when `druk` answers true do the noted orders go on to the status step. The check builders
 * return lambdas that hold the edits' pointers, so the edits must outlive the checks.
 */
#include "production/bonnen/bonafdruk.h"

#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "production/bonnen/bonstatus.h"

#include <QLineEdit>

namespace bonnen {

QList<InvoerControle> OrderBereikControles(QLineEdit *van, QLineEdit *tot)
{
    // Emptiness comes before the number format, so that a blank edit is reported as missing and
    // not as incorrect.
    return {
        {[van] { return IsLeeg(van); }, QStringLiteral("U heeft niet opgegeven vanaf welk ordernummer\ru wilt afdrukken."),
         van},
        {[tot] { return IsLeeg(tot); },
         QStringLiteral("U heeft niet opgegeven tot en met welk ordernummer\ru wilt afdrukken."), tot},
        {[van] { return IsGeenGeheelGetal(van); },
         QStringLiteral("De waarde vanaf welk ordernummer\ru wilt afdrukken is onjuist."), van},
        {[tot] { return IsGeenGeheelGetal(tot); },
         QStringLiteral("De waarde tot en met welk ordernummer\ru wilt afdrukken is onjuist."), tot},
    };
}

InvoerControle AfleverdatumControle(controls::DatePair *datum)
{
    return {[datum] { return IsGeenDatum(datum); },
            QStringLiteral("De door u opgegeven afleverdatum is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000)."),
            datum->Text};
}

// Gives 0 for text that is no whole number or does not fit an int, hence the checks beforehand.
int Getal(const QLineEdit *edit) { return edit->text().trimmed().toInt(); }

BonSelectie DatumEnOrders(const controls::DatePair *datum, const QLineEdit *van, const QLineEdit *tot)
{
    BonSelectie s;
    s.afleverDatum = datum->date();
    s.orderVan = Getal(van);
    s.orderTotEnMet = Getal(tot);
    return s;
}

void DrukBonnen(const BonSelectie &selectie, const QString &leegMelding,
                const std::function<bool(db::Query &, const BonBedrijf &)> &druk)
{
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    QList<int> gedrukt;
    {
        // Views of its own for each run: nothing stays open or filtered.
        const std::unique_ptr<db::Query> hoofden = BonHoofden(zarn, selectie);
        if (hoofden->eof()) {
            BerichtVenster(QStringLiteral("Afdrukken"), leegMelding, dlg::MB_OK | dlg::MB_ICONINFORMATION);
            return;
        }
        // Noted before printing, because the status step runs when this query no longer exists.
        gedrukt = OrderNummers(*hoofden);
        if (!druk(*hoofden, LeesBonBedrijf(*HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer)))
            return;
    }
    // Outside the block above, so the query on the headers is destroyed before the same table is
    // edited.
    try {
        ZetStatusNaBonAfdruk(zarn, gedrukt);
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
}

} // namespace bonnen
