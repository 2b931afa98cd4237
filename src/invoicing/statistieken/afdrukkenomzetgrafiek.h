#pragma once
// "Omzetgrafiek per artikelgroep": the period, the customers and article
// groups, the kind of chart, its layout and the measure; the chart is always
// shown in the preview, from where the user prints it.

#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

class TAfdrukkenOmzetGrafiekForm : public hfd::Venster<TAfdrukkenOmzetGrafiekForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenOmzetGrafiekForm(QWidget *owner = nullptr);

    controls::DateEdit *PeriodeVanafMaskEdit;
    controls::DateEdit *PeriodeTotEnMetMaskEdit;
    QLineEdit *DebiteurnummerVanEdit;
    QLineEdit *DebiteurnummerTotEnMetEdit;
    QLineEdit *ArtgpnVanEdit;
    QLineEdit *ArtgpnTotEnMetEdit;
    QComboBox *UitvoerComboBox;
    KeuzeGroep SoortGrafiekRadioGroup;   // "Staaf" ... "Snelle lijn"
    QCheckBox *MarkCheckBox;
    QCheckBox *XAsOmsCheckBox;
    QCheckBox *LegendCheckBox;
    KeuzeGroep SelectieRadioGroup;       // quantities, amounts
    QPushButton *DoorgaanBitBtn;         // the frame's buttons under their own names
    QPushButton *SluitenBitBtn;

protected:
    // "&Doorgaan": the checks, then the chart in the preview.
    void Uitvoeren() override;
};
