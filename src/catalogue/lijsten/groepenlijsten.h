#pragma once
// "Afdrukken hoofdgroepen" and "Afdrukken subgroepen": the main groups
// (prdgpn) and sub groups (artgpn) in code order from one code up to and
// including another; a sub group shows its main group's description.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

class TOntwerpOverzichtProduktieGroepenForm : public lijsten::LijstOntwerp {
public:
    TOntwerpOverzichtProduktieGroepenForm();

private:
    std::unique_ptr<report::Cursor> m_groepen;
};

class TOntwerpOverzichtArtikelGroepenForm : public lijsten::LijstOntwerp {
public:
    TOntwerpOverzichtArtikelGroepenForm();

private:
    std::unique_ptr<report::Cursor> m_groepen;
};

class TAfdrukkenProduktieGroepenForm
    : public hfd::Venster<TAfdrukkenProduktieGroepenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenProduktieGroepenForm(QWidget *owner = nullptr);
    ~TAfdrukkenProduktieGroepenForm() override;

    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtProduktieGroepenForm> OntwerpOverzichtProduktieGroepenForm;

protected:
    void Uitvoeren() override;
};

class TAfdrukkenArtikelGroepenForm : public hfd::Venster<TAfdrukkenArtikelGroepenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenArtikelGroepenForm(QWidget *owner = nullptr);
    ~TAfdrukkenArtikelGroepenForm() override;

    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtArtikelGroepenForm> OntwerpOverzichtArtikelGroepenForm;

protected:
    void Uitvoeren() override;
};
