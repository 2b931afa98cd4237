#pragma once
// "Afdrukken routes": the routes from one number up to and including
// another, in number order. The layout has its own route and company tables.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

namespace db {
class Table;
}

class TOntwerpRoutesForm : public lijsten::LijstOntwerp {
public:
    // The tables come from the dialog, which opens and closes them.
    TOntwerpRoutesForm(db::Table *routes, db::Table *bedrijf);

private:
    std::unique_ptr<report::Cursor> m_routes;
};

class TAfdrukkenRoutesForm : public hfd::Venster<TAfdrukkenRoutesForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenRoutesForm(QWidget *owner = nullptr);
    ~TAfdrukkenRoutesForm() override;

    QLineEdit *RoutenummerVanEdit;
    QLineEdit *RoutenummerTotEnMetEdit;
    db::Table *RoutesTable;
    db::Table *BedrijfTable;
    std::unique_ptr<TOntwerpRoutesForm> OntwerpRoutesForm;

protected:
    void Uitvoeren() override;
};
