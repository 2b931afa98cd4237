#include "orders/ordernummers.h"

#include "platform/db/db.h"

namespace orders {

int ReserveerOrderNummer(db::Database &bedrijven, int bedrijfsNummer)
{
    if (bedrijven.inTransaction())
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("An order number is reserved in a transaction of its own"));
    bedrijven.startTransaction();
    try {
        // Raise and read under the one write lock: nobody can raise in
        // between, whatever copy of the record others hold.
        db::Query ophogen(&bedrijven,
                          QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = COALESCE(LaatsteOrderNummer, 0) + 1 "
                                         "WHERE Nummer = :nummer"));
        ophogen.paramByName(QStringLiteral("nummer")).setAsInteger(bedrijfsNummer);
        ophogen.execSql();
        if (ophogen.rowsAffected() != 1)
            throw db::DbError(db::ErrorKind::General,
                              QStringLiteral("Company %1 not found in the company list").arg(bedrijfsNummer));
        db::Query lezen(&bedrijven, QStringLiteral("SELECT LaatsteOrderNummer FROM bdrksn WHERE Nummer = :nummer"));
        lezen.paramByName(QStringLiteral("nummer")).setAsInteger(bedrijfsNummer);
        lezen.open();
        const int nummer = lezen.fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger();
        lezen.close();
        bedrijven.commit();
        return nummer;
    } catch (...) {
        bedrijven.rollback();
        throw;
    }
}

bool GeefOrderNummerTerug(db::Database &bedrijven, int bedrijfsNummer, int nummer)
{
    // One statement: it compares and lowers under the write lock.
    db::Query terug(&bedrijven, QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = LaatsteOrderNummer - 1 "
                                                "WHERE Nummer = :nummer AND LaatsteOrderNummer = :laatste"));
    terug.paramByName(QStringLiteral("nummer")).setAsInteger(bedrijfsNummer);
    terug.paramByName(QStringLiteral("laatste")).setAsInteger(nummer);
    terug.execSql();
    return terug.rowsAffected() == 1;
}

} // namespace orders
