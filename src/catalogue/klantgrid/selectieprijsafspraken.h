#pragma once
// "Gegevens kopiëren": where the rows of a customer without rows come from,
// all articles ("van artikelen") or another customer that has rows ("van
// klant"). One dialog serves the price agreements (copy mode 1, debkrtar)
// and the standard orders (copy mode 0, stdbst); the caller sets the mode,
// shows it modally and reads BronSoort and BronKlant.

#include "platform/controls/form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

class TSelectiePrijsAfsprakenForm : public controls::Form {
    Q_OBJECT
public:
    explicit TSelectiePrijsAfsprakenForm(QWidget *owner = nullptr);

    void ZetKopieerModus(quint8 modus) { m_modus = modus; }
    // 0 "van artikelen", 1 "van klant", -1 cancelled; the customer chosen,
    // -1 when none (meaningful with 1 only).
    int BronSoort = -1;
    int BronKlant = -1;

    QGroupBox *SoortKeuzeRadioGroup = nullptr;
    QRadioButton *VanArtikelenRadioButton = nullptr;
    QRadioButton *VanKlantRadioButton = nullptr;
    QLineEdit *DebnrEdit = nullptr;
    QLineEdit *DebnaamEdit = nullptr;
    QPushButton *ZoekdebBitBtn = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;

    void SoortKeuzeRadioGroupClick();
    void DebnrEditChange();
    void ZoekdebBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();

private:
    quint8 m_modus = 1;
};
