#pragma once
// "Omzetgrafiek per artikelgroep": the period, the customers and article
// groups, the kind of chart, its layout and the measure; the chart is always
// shown in the preview, from where the user prints it.

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class DateEdit;
}

class TAfdrukkenOmzetGrafiekForm : public hfd::Venster<TAfdrukkenOmzetGrafiekForm, controls::Form> {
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
    QList<QRadioButton *> SoortGrafiekRadioGroup;   // "Staaf" ... "Snelle lijn"
    QCheckBox *MarkCheckBox;
    QCheckBox *XAsOmsCheckBox;
    QCheckBox *LegendCheckBox;
    QList<QRadioButton *> SelectieRadioGroup;       // quantities, amounts
    QPushButton *DoorgaanBitBtn;
    QPushButton *SluitenBitBtn;

    void DoorgaanBitBtnClick();
    void SluitenBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
