#pragma once
// "Afdrukken artikelen": the articles from one number up to and including
// another in number order, or from one description to another in order of
// description (compared without regard to case or accents).

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

class QRadioButton;

class TOntwerpOverzichtArtikelForm : public lijsten::LijstOntwerp {
public:
    TOntwerpOverzichtArtikelForm();
    // The query's rows, all of them or those of a range of descriptions.
    void ZetOmschrijvingen(bool opOmschrijving, const QString &van, const QString &totEnMet);

private:
    std::unique_ptr<report::Cursor> m_artikelen;
    report::ListCursor m_opOmschrijving;
};

class TAfdrukkenArtikelenForm : public hfd::Venster<TAfdrukkenArtikelenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenArtikelenForm(QWidget *owner = nullptr);
    ~TAfdrukkenArtikelenForm() override;

    QRadioButton *NummerRadioButton;
    QRadioButton *OmschrijvingRadioButton;
    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtArtikelForm> OntwerpOverzichtArtikelForm;

    void NummerRadioButtonClick();
    void OmschrijvingRadioButtonClick();

protected:
    void Uitvoeren() override;
};
