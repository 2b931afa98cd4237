#pragma once
// The recipe lists, one recipe per page: "Afdrukken recepten" (the recipes
// of articles, a range of article codes) and "Afdrukken recepten per
// produktiegroep" (a range of production-group codes). Per recipe its
// owner with the owner's description, the preparation text, its ingredient
// lines with the raw material's description and ratio, and "TOTAAL".

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

#include <memory>

namespace db {
class Table;
}

// What the two layouts differ in: the header and line tables with their
// key, and where the owner's description is looked up.
struct ReceptenLijstOpties {
    QString titel;
    QString kop;            // rec, recp
    QString regels;         // recign, recpign
    QString sleutelVeld;    // ArtikelKode, ProduktiegroepKode
    QString eigenaren;      // art, prdgpn
    QString eigenaarOmschrijvingNaam;
};

class TReceptenLijstOntwerp : public lijsten::LijstOntwerp {
public:
    explicit TReceptenLijstOntwerp(const ReceptenLijstOpties &opties);
    ~TReceptenLijstOntwerp() override;

    // Opens the tables for a run with the recipes from `van` up to and
    // including `totEnMet`; closed again when `herstel` runs.
    void Bereik(Herstel &herstel, const QVariant &van, const QVariant &totEnMet);

    report::SubDetail *IngredientenSubDetail = nullptr;

private:
    struct Tabellen;
    ReceptenLijstOpties m_opties;
    std::unique_ptr<Tabellen> m_t;
};

class TOntwerpOverzichtReceptenForm : public TReceptenLijstOntwerp {
public:
    TOntwerpOverzichtReceptenForm();
    report::Report &OverzichtReceptenQuickRep = QuickRep;
};

class TOntwerpOverzichtReceptenProduktiegroepForm : public TReceptenLijstOntwerp {
public:
    TOntwerpOverzichtReceptenProduktiegroepForm();
    report::Report &OverzichtReceptenProduktiegroepQuickRep = QuickRep;
};

class TAfdrukkenReceptenForm : public hfd::Venster<TAfdrukkenReceptenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenReceptenForm(QWidget *owner = nullptr);
    ~TAfdrukkenReceptenForm() override;

    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtReceptenForm> OntwerpOverzichtReceptenForm;

protected:
    void Uitvoeren() override;
};

class TAfdrukkenOverzichtReceptenProduktiegroepForm
    : public hfd::Venster<TAfdrukkenOverzichtReceptenProduktiegroepForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenOverzichtReceptenProduktiegroepForm(QWidget *owner = nullptr);
    ~TAfdrukkenOverzichtReceptenProduktiegroepForm() override;

    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtReceptenProduktiegroepForm> OntwerpOverzichtReceptenProduktiegroepForm;

protected:
    void Uitvoeren() override;
};
