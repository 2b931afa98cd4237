#pragma once
// "Afdrukken routelijst": per route, the orders to deliver on one date, with
// a column for the receiver's signature.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

#include <memory>

class QLabel;

namespace db {
class Query;
} // namespace db

// The layout over an opened selection (orderlijsten::RoutelijstSql): a
// group per route, each on a page of its own.
class TOntwerpRoutelijstForm : public lijsten::LijstOntwerp {
public:
    TOntwerpRoutelijstForm(db::Query &selectie, const QString &titel);
    ~TOntwerpRoutelijstForm() override;

    report::Group *RouteGroup = nullptr;

private:
    std::unique_ptr<report::Cursor> m_rijen;
};

class TAfdrukkenRoutelijstForm : public hfd::Venster<TAfdrukkenRoutelijstForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenRoutelijstForm(QWidget *owner = nullptr);

    controls::DatePair *Afleverdatum;
    QLineEdit *AfleverdatumEdit;
    QLabel *Daglabel;
    QLineEdit *RoutenummerVanEdit;
    QLineEdit *RoutenummerTotEnMetEdit;
    QLineEdit *ProduktieNummerEdit;

protected:
    void Uitvoeren() override;
};
