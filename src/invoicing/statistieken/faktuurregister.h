#pragma once
// "Faktuurregister": prints the invoice register over a period and empties
// it on request.

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

class QPushButton;

namespace controls {
class DateEdit;
}

class TFaktuurRegisterForm : public hfd::Venster<TFaktuurRegisterForm, controls::Form> {
    Q_OBJECT
public:
    explicit TFaktuurRegisterForm(QWidget *owner = nullptr);

    controls::DateEdit *DatumVanafMaskEdit;
    controls::DateEdit *DatumTotEnMetMaskEdit;
    QPushButton *AfdrukkenBitBtn;
    QPushButton *OpschonenBitBtn;
    QPushButton *AfsluitenBitBtn;

    void AfdrukkenBitBtnClick();
    void OpschonenBitBtnClick();
    void AfsluitenBitBtnClick();
};

// The two period texts of the last print, kept until the next one.
extern QString FaktuurRegisterPeriodeVan;
extern QString FaktuurRegisterPeriodeTotEnMet;
