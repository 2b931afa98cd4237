#pragma once
// "Afdrukken omzetstatistieken": the customer range, the period, the year,
// and printer or screen for the comparison of turnover per customer and
// article group.

#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

#include <memory>

class QLineEdit;
class TOntwerpOmzetStatistiekForm;

namespace controls {
class DatePair;
}

class TAfdrukkenOmzetStatistiekenForm
    : public hfd::Venster<TAfdrukkenOmzetStatistiekenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenOmzetStatistiekenForm(QWidget *owner = nullptr);
    ~TAfdrukkenOmzetStatistiekenForm() override;

    QLineEdit *DebiteurnummerVanEdit;
    QLineEdit *DebiteurnummerTotEnMetEdit;
    controls::DatePair *DatumVan;        // DatumVanEdit, DatumVanDateTimePicker
    controls::DatePair *DatumTotEnMet;   // DatumTotEnMetEdit, DatumTotEnMetDateTimePicker
    QLineEdit *JaarEdit;
    std::unique_ptr<TOntwerpOmzetStatistiekForm> OntwerpOmzetStatistiekForm;

protected:
    void Uitvoeren() override;
};
