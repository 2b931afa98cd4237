/*
 * Builds the clipboard text of the rows, decides which keys an exception edit takes and removes a
 * customer's rows without a valid article. MomentopnameTekst joins per row what MomentopnameWaarde
 * makes of each value. The functions share no state; VerwijderRijenZonderArtikel works on the
 * tables it is handed and opens them when they are closed.
 */
#include "orders/standaard/standaardregels.h"

#include "platform/db/db.h"
#include "platform/format/format.h"

namespace standaardbestellingen {

QString MomentopnameWaarde(const QVariant &waarde, bool tekst)
{
    if (tekst)
        return QLatin1Char('"') + waarde.toString() + QLatin1Char('"');
    if (waarde.isNull() || !waarde.isValid())
        return QString();
    if (waarde.typeId() == QMetaType::Double || waarde.typeId() == QMetaType::Float)
        return fmt::floatToStr(waarde.toDouble());
    return waarde.toString();
}

QString MomentopnameTekst(const QList<QVariantList> &rijen, const QList<bool> &tekstVelden)
{
    QString uit;
    for (const QVariantList &rij : rijen) {
        QStringList waarden;
        // value(i) gives false past the end of tekstVelden, so a value without a flag is written
        // unquoted.
        for (int i = 0; i < rij.size(); ++i)
            waarden << MomentopnameWaarde(rij.at(i), tekstVelden.value(i));
        uit += waarden.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return uit;
}

bool UitzonderingToets(QChar toets, bool weekVeld, bool heeftArtikel)
{
    if (!heeftArtikel)
        return false;
    if (toets.isDigit() || toets == QLatin1Char('\b'))
        return true;
    return !weekVeld && (toets == QLatin1Char(',') || toets == QLatin1Char('.'));
}

int VerwijderRijenZonderArtikel(db::Table &rijen, db::Table &artikelen, int klant)
{
    if (!rijen.active())
        rijen.open();
    if (!artikelen.active())
        artikelen.open();
    db::Database *d = rijen.database();
    // A transaction that is already running is joined: committing or rolling it back is then left
    // to the caller, who learns of a failure through the rethrow.
    const bool eigen = d && !d->inTransaction();
    int weg = 0;
    if (eigen)
        d->startTransaction();
    try {
        rijen.setRange({klant}, {klant});
        const int kode = rijen.fieldByName(QStringLiteral("ArtikelKode")).index();
        rijen.first();
        while (!rijen.eof()) {
            const QVariant k = rijen.field(kode).value();
            bool ok = false;
            const int n = k.toInt(&ok);
            if (k.isNull() || !ok || !artikelen.findKey({n})) {
                // No next() after a delete: the loop counts on the following row having become the
                // current one, and a next() here would skip it.
                rijen.deleteRecord();
                ++weg;
            } else {
                rijen.next();
            }
        }
        rijen.cancelRange();
        if (eigen)
            d->commit();
    } catch (...) {
        rijen.cancelRange();
        if (eigen)
            d->rollback();
        throw;
    }
    return weg;
}

} // namespace standaardbestellingen
