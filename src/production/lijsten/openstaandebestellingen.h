#pragma once
// "Afdrukken openstaande bestellingen": every order not processed yet, up to
// an order date, with what still has to happen to it.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

#include <memory>

class QLabel;

namespace db {
class Query;
} // namespace db

// The layout over an opened selection (orderlijsten::OverzichtBestellingenSql):
// a group per order with its status text, a line per order line.
class TOntwerpOverzichtBestellingenForm : public lijsten::LijstOntwerp {
public:
    explicit TOntwerpOverzichtBestellingenForm(db::Query &selectie);
    ~TOntwerpOverzichtBestellingenForm() override;

    report::Group *OrderGroup = nullptr;

private:
    std::unique_ptr<report::Cursor> m_rijen;
};

class TAfdrukkenOverzichtBestellingenForm
    : public hfd::Venster<TAfdrukkenOverzichtBestellingenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenOverzichtBestellingenForm(QWidget *owner = nullptr);

    controls::DatePair *OrderTotEnMet;
    QLineEdit *OrderdatumTotEnMetEdit;
    QLabel *Daglabel;

protected:
    void Uitvoeren() override;
};
