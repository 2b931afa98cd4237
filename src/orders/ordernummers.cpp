#include "orders/ordernummers.h"

#include "platform/db/db.h"

namespace orders {

namespace {

// The lowest number from `vanaf` up that no order header or line of
// `bedrijf` has: `vanaf` itself or one past a taken number, in one query
// however far the counter is behind. NOT EXISTS, not NOT IN: a server reads
// NOT IN over many taken numbers as a search of all of them for each
// candidate (minutes at 100,000 orders), NOT EXISTS as one join.
int EersteVrijeNummer(db::Database &bedrijf, int vanaf)
{
    db::Query vrij(&bedrijf, QStringLiteral(
        "WITH bezet(n) AS (SELECT OrderNummer FROM ordhg WHERE OrderNummer >= :vanaf "
        "UNION SELECT OrderNummer FROM ordrg WHERE OrderNummer >= :vanaf) "
        "SELECT MIN(k) AS Nummer FROM (SELECT :vanaf AS k UNION SELECT n + 1 FROM bezet) AS kandidaat "
        "WHERE NOT EXISTS (SELECT 1 FROM bezet AS b WHERE b.n = kandidaat.k)"));
    vrij.paramByName(QStringLiteral("vanaf")).setAsInteger(vanaf);
    vrij.open();
    const int nummer = vrij.fieldByName(QStringLiteral("Nummer")).asInteger();
    vrij.close();
    return nummer;
}

} // namespace

int ReserveerOrderNummer(db::Database &bedrijven, int bedrijfsNummer, db::Database &bedrijf)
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
        const int opgehoogd = lezen.fieldByName(QStringLiteral("LaatsteOrderNummer")).asInteger();
        lezen.close();
        // Still under the lock, so nobody else is given the numbers passed over.
        const int nummer = EersteVrijeNummer(bedrijf, opgehoogd);
        if (nummer != opgehoogd) {
            db::Query zetten(&bedrijven, QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = :laatste "
                                                         "WHERE Nummer = :nummer"));
            zetten.paramByName(QStringLiteral("laatste")).setAsInteger(nummer);
            zetten.paramByName(QStringLiteral("nummer")).setAsInteger(bedrijfsNummer);
            zetten.execSql();
        }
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
