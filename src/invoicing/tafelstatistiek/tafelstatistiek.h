#pragma once
// "Tafelstatistiek": per sales table and delivery date the quantity and
// turnover of the order lines booked on it, the standard quantity that the
// factor makes of the turnover, the hours worked at the table and the
// standard quantity per hour, printed or shown as "Tafel - statistiek".
// The factor comes from VizAved.ini and goes back there when the dialog
// closes.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"
#include "invoicing/tafelstatistiek/tafelstatistiekregels.h"

#include <memory>

class QProgressBar;

namespace controls { class DatePair; }

class TOntwerpTafelStatistiekQuickRep : public lijsten::LijstOntwerp {
public:
    TOntwerpTafelStatistiekQuickRep();

    // The rows to print and the factor of the run.
    void ZetRijen(const QList<tafelstatistiek::Rij> &rijen, double factor);

private:
    double waarde(const char *veld) const;
    report::ListCursor m_rijen;
    double m_factor = tafelstatistiek::StandaardFactor;
};

class TAfdrukkenTafelStatistiekForm
    : public hfd::Venster<TAfdrukkenTafelStatistiekForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenTafelStatistiekForm(QWidget *owner = nullptr);
    ~TAfdrukkenTafelStatistiekForm() override;

    controls::DatePair *AfleverdatumVan;
    controls::DatePair *AfleverdatumTotEnMet;
    QLineEdit *TafelNrVanEdit;
    QLineEdit *TafelNrTotEnMetEdit;
    QLineEdit *FactorEdit;
    QProgressBar *VoortgangProgressBar;
    std::unique_ptr<TOntwerpTafelStatistiekQuickRep> OntwerpTafelStatistiekQuickRep;

    // The factor of the last run (at first the stored one); stored on close.
    double Factor = tafelstatistiek::StandaardFactor;

    void MaakTafelStatistiek(const tafelstatistiek::Selectie &selectie);

protected:
    void Uitvoeren() override;
    void formClose() override;
};
