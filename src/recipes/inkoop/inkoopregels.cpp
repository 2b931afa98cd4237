/*
 * Purchasing helpers between the windows and the tables: they draw sequence numbers, read typed
 * quantities and work out a week number. A new record is stored through InTransactie, with
 * HoogsteNummer reading inside that same transaction. VoorgesteldOrderNummer uses the same reading
 * but opens no transaction, so its number is a proposal and reserves nothing.
 */
#include "recipes/inkoop/inkoopregels.h"

#include "platform/db/db.h"

#include <algorithm>
#include <cmath>

namespace inkoop {

void InTransactie(db::Database &database, const std::function<void()> &stappen)
{
    database.startTransaction();
    try {
        stappen();
        database.commit();
    } catch (...) {
        // A failing step may already have ended the transaction; the test avoids a rollback
        // without one, and the original error goes on to the caller.
        if (database.inTransaction())
            database.rollback();
        throw;
    }
}

int HoogsteNummer(db::Database &database, const QString &tabel, const QString &veld)
{
    db::Query q(&database, QStringLiteral("SELECT MAX(%1) AS Hoogste FROM %2").arg(veld, tabel));
    q.open();
    const db::Field &f = q.fieldByName(QStringLiteral("Hoogste"));
    // MAX over no rows gives NULL, so the first number drawn from an empty table is 0 + 1 = 1.
    return f.isNull() ? 0 : f.asInteger();
}

void SlaOpMetVolgnummer(db::Database &database, db::Table &tabel, const QString &naam, const QString &volgnummerVeld)
{
    // A record being edited keeps the number it has; only an added one draws a new number.
    if (tabel.state() != db::DatasetState::Insert) {
        tabel.post();
        return;
    }
    InTransactie(database, [&] {
        tabel.fieldByName(volgnummerVeld).setAsInteger(HoogsteNummer(database, naam, volgnummerVeld) + 1);
        tabel.post();
    });
}

Aantal LeesAantal(const QString &tekst)
{
    QString t = tekst.trimmed();
    // "2,5" becomes "2.5" and is read; "1.234,5" becomes "1.234.5" and is refused, so thousands
    // separators are not accepted.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    Aantal a;
    a.waarde = t.toDouble(&a.geldig);
    // "inf" and "nan" read as numbers too.
    a.geldig = a.geldig && std::isfinite(a.waarde);
    return a;
}

void NeemInAssortiment(db::Table &assortiment, db::Dataset &prijs, int groothandel, double aantal)
{
    assortiment.append();
    try {
        assortiment.fieldByName(QStringLiteral("GrondstofNummer")).setAsInteger(prijs.fieldByName(QStringLiteral("Grstnr")).asInteger());
        assortiment.fieldByName(QStringLiteral("GroothandelNummer")).setAsInteger(groothandel);
        assortiment.fieldByName(QStringLiteral("AssortimentOmschrijving")).setAsString(prijs.fieldByName(QStringLiteral("Grstoms")).asString());
        assortiment.fieldByName(QStringLiteral("Aantal")).setAsFloat(aantal);
        assortiment.post();
    } catch (...) {
        // Leaves the insert state again, so the half-filled line does not stay pending in the
        // caller's table.
        assortiment.cancel();
        throw;
    }
}

int VoorgesteldOrderNummer(db::Database &database)
{
    const int hoogste = std::max({HoogsteNummer(database, QStringLiteral("bestel"), QStringLiteral("BestOrdernr")),
                                  HoogsteNummer(database, QStringLiteral("besttot"), QStringLiteral("BesttOrdernr")),
                                  HoogsteNummer(database, QStringLiteral("bsl"), QStringLiteral("BestOrderNr")),
                                  HoogsteNummer(database, QStringLiteral("bsltot"), QStringLiteral("BestOrderNr"))});
    return hoogste + 1;
}

int KalenderWeekNummer(const QDate &datum)
{
    const QDate j(datum.year(), 1, 1);
    // Qt counts Monday 1 .. Sunday 7.
    static const int t[] = {0, 7, 8, 9, 10, 4, 5, 6};
    // With 1 January on a Monday, day 0 gives (0 + 7) / 7 = 1 and the next Monday (7 + 7) / 7 = 2.
    // On a Friday, (0 + 4) / 7 = 0, which becomes 1. An invalid date uses entry 0 and also ends at
    // 1.
    const qint64 week = (j.daysTo(datum) + t[j.dayOfWeek()]) / 7;
    return week > 52 || week < 1 ? 1 : int(week);
}

} // namespace inkoop
