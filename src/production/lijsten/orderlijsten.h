#pragma once
// The selections of the lists for loading, delivering and chasing orders:
// the distribution list (per article, who gets how many on a day), the route
// list (per route, the orders of a day) and the open-order list (orders not
// yet processed, with what still has to happen).

#include <QDate>
#include <QString>

namespace db {
class Query;
} // namespace db

namespace orderlijsten {

struct VerdeellijstSelectie {
    QDate afleverDatum;
    int vanArtikel = 1;
    int totEnMetArtikel = 99999999;
    double produktieNummer = 1;
};
// The order lines of the day's batch within the article range, joined to
// their headers; no sorting ("S") or text line ("T"), no credit line; by
// article, then order.
extern const QString VerdeellijstSql;
void ZetVerdeellijst(db::Query &query, const VerdeellijstSelectie &s);

struct RoutelijstSelectie {
    QDate afleverDatum;
    int vanRoute = 1;
    int totEnMetRoute = 99;
    double produktieNummer = 1;
};
// The order headers of the day's batch on the routes of the range, with the
// route's description, by route then order number. The order number's
// bounds 1 .. 99999999 are those of the route order's key range.
extern const QString RoutelijstSql;
void ZetRoutelijst(db::Query &query, const RoutelijstSelectie &s);

// Article and sorting lines of the orders below status 4 dated on or before
// the day, by order then line.
extern const QString OverzichtBestellingenSql;
void ZetOverzichtBestellingen(db::Query &query, const QDate &totEnMetOrderDatum);

// What still has to happen to an order of this status; empty for others.
QString StatusTekst(int status);

} // namespace orderlijsten
