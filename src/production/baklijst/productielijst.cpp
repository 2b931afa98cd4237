/*
 * Fills the production list tables by walking the order headers through one cursor and the lines
 * of each taken header through a second. LoopOrders does the walk and hands every booked line to a
 * callback; the two build functions supply callbacks that add it to baklst, with the dough if
 * asked, or to TempTab per route. Both run inside InEenTransactie, which empties the work tables
 * before the fill and again after a failure.
 */
#include "production/baklijst/productielijst.h"

#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"
#include "production/productiontables.h"

namespace baklijst {

// A null number gives an empty text, so an empty batch in the selection takes orders without a
// number, not those with number 0.
QString BatchTekst(const db::Field &produktieNummer)
{
    return produktieNummer.isNull() ? QString() : fmt::floatToStr(produktieNummer.asFloat());
}

bool HoofdGenomen(const Selectie &selectie, const QDate &afleverDatum, const QString &batchTekst)
{
    return afleverDatum.isValid() && selectie.van <= afleverDatum && afleverDatum <= selectie.totEnMet &&
           batchTekst == selectie.batch;
}

namespace {

// Every taken order header in order-number order, its lines in their order;
// `neem` may refuse a header the selection takes, `boek` gets each line as
// booked.
void LoopOrders(db::Database &zarn, const Selectie &selectie, const std::function<bool(db::Table &)> &neem,
                const std::function<void(db::Table &, const Boeking &)> &boek)
{
    OrderregelBoeking boeking(zarn);
    db::Table hoofd(&zarn, QStringLiteral("ordhg"));
    hoofd.setIndexFieldNames(QStringLiteral("OrderNummer"));
    hoofd.open();
    db::Table regels(&zarn, QStringLiteral("ordrg"));
    regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    regels.open();
    const db::Field &datum = hoofd.fieldByName(QStringLiteral("AfleverDatum"));
    const db::Field &batch = hoofd.fieldByName(QStringLiteral("ProduktieNummer"));
    const db::Field &nummer = hoofd.fieldByName(QStringLiteral("OrderNummer"));
    for (; !hoofd.eof(); hoofd.next()) {
        // `neem` is asked last, so it sees only headers that fit the dates and batch. The route
        // build relies on it having run before the lines of that header are booked.
        if (!HoofdGenomen(selectie, datum.asDate(), BatchTekst(batch)) || !neem(hoofd))
            continue;
        const int orderNummer = nummer.asInteger();
        // Only the first field of the index is bound, so the range holds the lines of this order,
        // still sorted by line number and article code.
        regels.setRange({orderNummer}, {orderNummer});
        for (; !regels.eof(); regels.next())
            if (const std::optional<Boeking> b = boeking.Boek(Orderregel::Van(regels), selectie.produktiegroepen))
                boek(hoofd, *b);
    }
}

// The work tables written in one transaction; on failure rolled back and
// left empty.
void InEenTransactie(db::Database &zarn, const QStringList &werktabellen, const std::function<void()> &bouw)
{
    zarn.startTransaction();
    try {
        for (const QString &t : werktabellen)
            db::emptyTable(zarn, t);
        bouw();
        zarn.commit();
    } catch (...) {
        // Rolled back only while a transaction is still open, as the failure may also come from
        // commit.
        if (zarn.inTransaction())
            zarn.rollback();
        // The rollback undoes the first emptying too and so brings back the rows from before the
        // build. They are emptied once more, so that an old list cannot be taken for the new one.
        try {
            for (const QString &t : werktabellen)
                db::emptyTable(zarn, t);
        } catch (const db::DbError &) {
            // What failed first is what the user is told.
        }
        // Passes on the first failure: the inner catch has ended by now, so the outer exception is
        // the current one again.
        throw;
    }
}

} // namespace

bool BouwProductielijst(db::Database &zarn, const Selectie &selectie, db::Table &baklst, db::Table *bklgrdst,
                        const drogestof::Melder &melder)
{
    QStringList werktabellen{baklst.tableName()};
    if (bklgrdst)
        werktabellen << bklgrdst->tableName();
    bool grondstofBerekenen = bklgrdst != nullptr;
    InEenTransactie(zarn, werktabellen, [&] {
        std::optional<drogestof::GrondstofBerekening> grondstoffen;
        if (bklgrdst)
            grondstoffen.emplace(zarn, *bklgrdst, melder);
        LoopOrders(
            zarn, selectie, [](db::Table &) { return true; },
            [&](db::Table &, const Boeking &b) {
                // baklst holds rounded sums, while the dough is worked out from the unrounded
                // quantity of each line.
                TelOp(baklst, b);
                if (grondstoffen)
                    grondstoffen->BerekenGrondstoffen(b.produktiegroepKode, b.artikelKode, b.aantal);
            });
        if (grondstoffen)
            grondstofBerekenen = grondstoffen->GrondstofBerekenen;
    });
    return grondstofBerekenen;
}

QString RijNietOpgeslagen(const Route &route, const Boeking &b)
{
    return QStringLiteral("Er is een fout opgetreden!\rProduktiegroepkode ") + b.produktiegroepKode +
           QStringLiteral("\rArtikelgroepKode ") + b.artikelgroepKode + QStringLiteral("\rArtikelKode ") +
           QString::number(b.artikelKode) + QLatin1Char(' ') + b.agOmschrijving + QStringLiteral("\rRoute ") +
           QString::number(route.kode) + QLatin1Char(' ') + route.omschrijving;
}

void BouwProductielijstPerRoute(db::Database &zarn, const Selectie &selectie, const Routes &routes,
                                const std::function<void(const QString &)> &meld)
{
    db::recreateTable(zarn, production::TempTabDefinitie());
    db::Table tempTab(&zarn, QStringLiteral("TempTab"));
    db::Table rts(&zarn, QStringLiteral("rts"));
    rts.setIndexFieldNames(QStringLiteral("Kode"));
    // Carries the route from the header callback, which sets it, to the line callback, which books
    // under it.
    Route route;
    InEenTransactie(zarn, {QStringLiteral("TempTab")}, [&] {
        tempTab.open();
        rts.open();
        LoopOrders(
            zarn, selectie,
            [&](db::Table &hoofd) {
                const int kode = hoofd.fieldByName(QStringLiteral("RouteKode")).asInteger();
                // A null route is refused by itself, so that it is not looked up under whatever
                // number asInteger gives for it. A successful findKey also leaves rts on the row
                // whose description is read below.
                if (hoofd.fieldByName(QStringLiteral("RouteKode")).isNull() || !rts.findKey({kode}))
                    return false;
                if (kode < routes.van || kode > routes.totEnMet)
                    return false;
                route = {kode, rts.fieldByName(QStringLiteral("Omschrijving")).asString()};
                return true;
            },
            [&](db::Table &, const Boeking &b) {
                // Caught per booking, so one row that cannot be stored does not undo the rest.
                // Other exceptions reach InEenTransactie and end the build.
                try {
                    TelOp(tempTab, route, b);
                } catch (const db::DbError &) {
                    if (meld)
                        meld(RijNietOpgeslagen(route, b));
                }
            });
    });
}

} // namespace baklijst
