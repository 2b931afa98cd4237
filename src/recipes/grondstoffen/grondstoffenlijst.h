#pragma once
// "Afdrukken grondstoffen": the raw materials from one code up to and
// including another, in code order, with their dry matter, weight and price.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

class TOntwerpOverzichtGrondstoffenForm : public lijsten::LijstOntwerp {
public:
    TOntwerpOverzichtGrondstoffenForm();

private:
    std::unique_ptr<report::Cursor> m_grondstoffen;
};

class TAfdrukkenGrondstoffenForm : public hfd::Venster<TAfdrukkenGrondstoffenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenGrondstoffenForm(QWidget *owner = nullptr);
    ~TAfdrukkenGrondstoffenForm() override;

    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtGrondstoffenForm> OntwerpOverzichtGrondstoffenForm;

protected:
    void Uitvoeren() override;
};
