#pragma once
// Building the production lists: what the bakery makes for a span of
// delivery dates and one batch, per production group, article group,
// article and remark (baklst), with the dough per raw material (Bklgrdst),
// and the same split by route (TempTab). The reports print these tables.

#include "production/baklijst/orderregelboeking.h"
#include "production/drogestof/grondstofberekening.h"

#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Database;
class Field;
class Table;
} // namespace db

namespace baklijst {

// The orders asked for: every status, every customer.
struct Selectie {
    QDate van;
    QDate totEnMet;
    QString batch; // as typed: "01" is not the batch 1
    Produktiegroepen produktiegroepen;
};

// The text of an order's batch as the list compares it ("1", "1,5"; empty
// when it has none).
QString BatchTekst(const db::Field &produktieNummer);
bool HoofdGenomen(const Selectie &selectie, const QDate &afleverDatum, const QString &batchTekst);

// baklst emptied and filled for the selection; with `bklgrdst` also that
// one emptied and filled with the dough of every booked line. Both tables
// are the caller's, open (and held by it). One transaction: a failure
// leaves both empty and is passed on. Returns whether the dough report may
// print: false without `bklgrdst` or when a line's dough failed (each such
// line told through `melder`).
bool BouwProductielijst(db::Database &zarn, const Selectie &selectie, db::Table &baklst, db::Table *bklgrdst,
                        const drogestof::Melder &melder = {});

// The routes asked for, both included.
struct Routes {
    int van = 0;
    int totEnMet = 99999999;
};

// What is told when a new row of the list per route cannot be stored (the
// row is left out and the build goes on).
QString RijNietOpgeslagen(const Route &route, const Boeking &boeking);

// TempTab made anew and filled for the selection, for orders on an existing
// route within the range; one transaction (a failure leaves it empty and is
// passed on).
void BouwProductielijstPerRoute(db::Database &zarn, const Selectie &selectie, const Routes &routes,
                                const std::function<void(const QString &)> &meld = {});

} // namespace baklijst
