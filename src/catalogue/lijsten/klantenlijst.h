#pragma once
// "Afdrukken klanten": the customers with their addresses, search fields,
// delivery address, contact, route and invoicing, from one customer number
// up to and including another, or by ranges of the two search fields
// (compared without regard to case or accents).

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

class QTabWidget;

class TOntwerpOverzichtDebiteurenForm : public lijsten::LijstOntwerp {
public:
    TOntwerpOverzichtDebiteurenForm();
    // Every customer of the table as it stands, or those whose search
    // fields lie within both ranges.
    void ZetZoekvelden(bool opZoekvelden, const QString &van1, const QString &tot1, const QString &van2,
                       const QString &tot2);

private:
    std::unique_ptr<report::Cursor> m_klanten;
    std::unique_ptr<report::Cursor> m_opZoekvelden;
};

class TAfDrukkenDebiteurenForm : public hfd::Venster<TAfDrukkenDebiteurenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfDrukkenDebiteurenForm(QWidget *owner = nullptr);
    ~TAfDrukkenDebiteurenForm() override;

    QTabWidget *SelectiePageControl;
    QWidget *SelectieOpNummerTabSheet;
    QWidget *SelectieOpZoekveldenTabSheet;
    QLineEdit *DebiteurnummerVanEdit;
    QLineEdit *DebiteurnummerTotEnMetEdit;
    QLineEdit *Zoekveld1VanEdit;
    QLineEdit *Zoekveld1TotEnMetEdit;
    QLineEdit *Zoekveld2VanEdit;
    QLineEdit *Zoekveld2TotEnMetEdit;
    std::unique_ptr<TOntwerpOverzichtDebiteurenForm> OntwerpOverzichtDebiteurenForm;

protected:
    void Uitvoeren() override;

private:
    bool ControleerNummers();
    bool ControleerZoekvelden();
};
