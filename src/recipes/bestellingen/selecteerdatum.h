#pragma once
// "Selecteer datum": the date picker of the purchase-order dialogs. A month
// calendar with weeks from Sunday, the chosen date above it, steps of a year
// and a month and "Vandaag"; once the calendar's date changes the caption
// shows its week number (KalenderWeekNummer) in place of "Selecteer datum".
// OK puts the date in GekozenDatum.

#include "platform/controls/form.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The date last confirmed in the picker; it keeps its value while the
// program runs.
inline QDate GekozenDatum;

class TSelecteerDatumForm : public controls::Form {
    Q_OBJECT
public:
    explicit TSelecteerDatumForm(QWidget *owner = nullptr);

    QLabel *DatumLabel = nullptr;
    QCalendarWidget *Kalender = nullptr;
    QPushButton *VorigJaarBitBtn = nullptr;
    QPushButton *VolgendJaarBitBtn = nullptr;
    QPushButton *VorigeMaandBitBtn = nullptr;
    QPushButton *VolgendeMaandBitBtn = nullptr;
    QPushButton *VandaagBitBtn = nullptr;
    QPushButton *OKBitBtn = nullptr;

    // The calendar's date, as the caller sets it before showing (the date it
    // holds already changes nothing).
    void ZetDatum(const QDate &datum);
    QDate Datum() const;

private:
    void datumGewijzigd();
};
