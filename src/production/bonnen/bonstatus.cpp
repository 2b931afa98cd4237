/*
 * Moves printed orders on, header first and then line by line, with one transaction per order. The
 * two tables are opened once and serve the whole list. An order number that occurs twice is
 * harmless, as the second time its header no longer stands at 1.
 */
#include "production/bonnen/bonstatus.h"

#include "platform/db/db.h"

namespace bonnen {

int StatusNaBonAfdruk(const QString &faktuurKode)
{
    const QString kode = faktuurKode.trimmed();
    return kode.isEmpty() || kode == QLatin1String("0") ? 3 : 2;
}

int ZetStatusNaBonAfdruk(db::Database &zarn, const QList<int> &orderNummers, const RegelGeschreven &naRegel)
{
    db::Table hoofd(&zarn, QStringLiteral("ordhg.DB"));
    hoofd.open();
    db::Table regels(&zarn, QStringLiteral("ordrg.DB"));
    regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    regels.open();
    int verplaatst = 0;
    for (const int nummer : orderNummers) {
        zarn.startTransaction();
        try {
            // Read inside the transaction: another workstation may have
            // moved the order since it was printed.
            if (!hoofd.findKey({nummer}) || hoofd.fieldByName(QStringLiteral("Status")).asInteger() != 1) {
                zarn.rollback();
                continue;
            }
            const int status = StatusNaBonAfdruk(hoofd.fieldByName(QStringLiteral("FaktuurKode")).asString());
            hoofd.edit();
            hoofd.fieldByName(QStringLiteral("Status")).setAsInteger(status);
            hoofd.post();
            // The index starts with OrderNummer, so one value spans all lines of the order. Status
            // is not in that index, so writing it does not shift the walk.
            regels.setRange({nummer}, {nummer});
            regels.first();
            int geschreven = 0;
            while (!regels.eof()) {
                regels.edit();
                regels.fieldByName(QStringLiteral("Status")).setAsInteger(status);
                regels.post();
                // Called before the commit: an exception from the callback undoes the whole order.
                if (naRegel)
                    naRegel(nummer, ++geschreven);
                regels.next();
            }
            zarn.commit();
            ++verplaatst;
        } catch (...) {
            // Drops a half-made edit in either table before the transaction is rolled back.
            hoofd.cancel();
            regels.cancel();
            if (zarn.inTransaction())
                zarn.rollback();
            throw;
        }
    }
    return verplaatst;
}

} // namespace bonnen
