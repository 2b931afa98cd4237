/*
 * Fills the production list tables from one query that joins order headers and lines, sorted by
 * order. LoopOrders decides once per order whether it is taken and passes each booked line to a
 * callback. For the plain list the callback adds straight to baklst and, if asked, works out the
 * dough; for the list per route RouteRijen first gathers the sums in memory and Schrijf writes
 * them after the walk. Both fills happen within VulInEenTransactie.
 */
#include "production/baklijst/produktielijst.h"

#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"
#include "production/productiontables.h"

#include <QHash>

#include <optional>

#include <utility>
#include <vector>

namespace baklijst {

QString BatchTekst(const db::Field &produktieNummer)
{
    return produktieNummer.isNull() ? QString() : fmt::floatToStr(produktieNummer.asFloat());
}

// For the walk below the query has already bounded the dates, but not the batch, so that is
// decided here. It is compared as text, and an order without a number matches just an empty batch.
bool HoofdGenomen(const Selectie &selectie, const QDate &afleverDatum, const QString &batchTekst)
{
    return afleverDatum.isValid() && selectie.van <= afleverDatum && afleverDatum <= selectie.totEnMet &&
           batchTekst == selectie.batch;
}

namespace {

// Every taken order header in order-number order, its lines in their order;
// `neem` may refuse a header the selection takes, `boek` gets each line as
// booked. One statement over headers and lines: a range of the lines per
// header would make the engine build a walk for every order.
const QString OrderregelsSql = QStringLiteral(
    "SELECT ordhg.OrderNummer, ordhg.AfleverDatum, ordhg.ProduktieNummer, ordhg.RouteKode, ordrg.Type, "
    "ordrg.Aantal, ordrg.BRCKode, ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, ordrg.ArtikelGroepKode, "
    "ordrg.Opmerking FROM ordhg\n"
    "JOIN ordrg ON ordrg.OrderNummer = ordhg.OrderNummer\n"
    "WHERE ordhg.AfleverDatum BETWEEN :van AND :totEnMet\n"
    "ORDER BY ordhg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode");

void LoopOrders(db::Database &zarn, const Selectie &selectie, const std::function<bool(db::Dataset &)> &neem,
                const std::function<void(const Boeking &)> &boek)
{
    OrderregelBoeking boeking(zarn);
    db::Query regels(&zarn, OrderregelsSql);
    regels.paramByName(QStringLiteral("van")).setAsDate(selectie.van);
    regels.paramByName(QStringLiteral("totEnMet")).setAsDate(selectie.totEnMet);
    regels.open();
    const db::Field &datum = regels.fieldByName(QStringLiteral("AfleverDatum"));
    const db::Field &batch = regels.fieldByName(QStringLiteral("ProduktieNummer"));
    const db::Field &nummer = regels.fieldByName(QStringLiteral("OrderNummer"));
    // Starts empty, which differs from every number, so the first row counts as a new order.
    std::optional<int> order;
    bool genomen = false;
    for (; !regels.eof(); regels.next()) {
        // Relies on the ORDER BY: the rows of an order come together, so an order of three lines
        // is judged on its first row and the answer kept for the other two. A header without lines
        // yields no row in the join and is never offered to `neem`.
        if (order != nummer.asInteger()) {
            order = nummer.asInteger();
            genomen = HoofdGenomen(selectie, datum.asDate(), BatchTekst(batch)) && neem(regels);
        }
        if (!genomen)
            continue;
        if (const std::optional<Boeking> b = boeking.Boek(Orderregel::Van(regels), selectie.produktiegroepen))
            boek(*b);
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
    production::VulInEenTransactie(zarn, werktabellen, [&] {
        std::optional<drogestof::GrondstofBerekening> grondstoffen;
        if (bklgrdst)
            grondstoffen.emplace(zarn, *bklgrdst, melder);
        LoopOrders(
            zarn, selectie, [](db::Dataset &) { return true; },
            [&](const Boeking &b) {
                TelOp(baklst, b);
                if (grondstoffen)
                    grondstoffen->BerekenGrondstoffen(b.produktiegroepKode, b.artikelKode, b.aantal);
            });
        // Taken over after the walk, as the dough of any line, even the last, can still fail and
        // change the answer.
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

namespace {

// The rows of the list per route, summed in memory while the orders are
// walked and each written once at the end: TempTab is this build's own (made
// anew and held), so nothing reads it meanwhile, and a row's sum comes out
// as the same additions in the same order.
class RouteRijen {
public:
    void TelOp(const Route &route, const Boeking &b)
    {
        // The separator keeps the parts apart: route 1 with group "2A" and route 12 with group "A"
        // would otherwise both start the key with 12A.
        const QChar s(0x1f);
        const QString sleutel = QString::number(route.kode) + s + b.produktiegroepKode + s + b.artikelgroepKode + s +
                                QString::number(b.artikelKode) + s + b.opmerking;
        const auto gevonden = m_index.constFind(sleutel);
        if (gevonden != m_index.constEnd()) {
            // Only the quantity grows; the descriptions stay those of the first booking with this
            // key.
            m_rijen[*gevonden].second.aantal += b.aantal;
            return;
        }
        // The size before emplace_back is the place the new row gets. A place, unlike a pointer,
        // stays good when the vector grows.
        m_index.insert(sleutel, qsizetype(m_rijen.size()));
        m_rijen.emplace_back(route, b);
    }

    void Schrijf(db::Table &tempTab, const std::function<void(const QString &)> &meld) const
    {
        for (const auto &[route, b] : m_rijen) {
            try {
                // Qualified because the member TelOp hides the free function. Each key has one row
                // in memory, so a failure costs and reports the whole sum of that row, not a
                // single order line.
                baklijst::TelOp(tempTab, route, b);
            } catch (const db::DbError &) {
                if (meld)
                    meld(RijNietOpgeslagen(route, b));
            }
        }
    }

private:
    std::vector<std::pair<Route, Boeking>> m_rijen;
    QHash<QString, qsizetype> m_index;
};

} // namespace

void BouwProductielijstPerRoute(db::Database &zarn, const Selectie &selectie, const Routes &routes,
                                const std::function<void(const QString &)> &meld)
{
    db::recreateTable(zarn, production::TempTabDefinitie());
    db::Table tempTab(&zarn, QStringLiteral("TempTab"));
    db::Table rts(&zarn, QStringLiteral("rts"));
    rts.setIndexFieldNames(QStringLiteral("Kode"));
    // Shared by the two callbacks below: accepting an order sets it, and the lines of that order
    // are then booked under it. RouteRijen copies it, so the next order can overwrite it.
    Route route;
    production::VulInEenTransactie(zarn, {QStringLiteral("TempTab")}, [&] {
        tempTab.open();
        rts.open();
        RouteRijen rijen;
        LoopOrders(
            zarn, selectie,
            [&](db::Dataset &hoofd) {
                const int kode = hoofd.fieldByName(QStringLiteral("RouteKode")).asInteger();
                if (hoofd.fieldByName(QStringLiteral("RouteKode")).isNull() || !rts.findKey({kode}))
                    return false;
                if (kode < routes.van || kode > routes.totEnMet)
                    return false;
                route = {kode, rts.fieldByName(QStringLiteral("Omschrijving")).asString()};
                return true;
            },
            [&](const Boeking &b) { rijen.TelOp(route, b); });
        // Has to come after the walk, since no sum is certain to be complete before then, and
        // inside the transaction, so that a failure takes the written rows with it.
        rijen.Schrijf(tempTab, meld);
    });
}

} // namespace baklijst
