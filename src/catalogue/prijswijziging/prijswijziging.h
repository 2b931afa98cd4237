#pragma once
// TPrijsWijzigingForm ("Prijs verhoging/verlaging"): raises or lowers the
// sales price of every article of the ticked article groups at once, by an
// amount or a percentage, rounded to two or three decimals. The run itself
// is prijswijziging::VoerUit (one transaction: all prices or none).

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

#include <QStringList>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TPrijsWijzigingForm : public hfd::Venster<TPrijsWijzigingForm, controls::Form> {
    Q_OBJECT
public:
    explicit TPrijsWijzigingForm(QWidget *owner = nullptr);
    ~TPrijsWijzigingForm() override;

    QListWidget *ArtikelGroepenCheckListBox = nullptr;
    QPushButton *SelecteerAllesBitBtn = nullptr;
    QPushButton *SelecteerNietsBitBtn = nullptr;
    QComboBox *VanComboBox = nullptr;
    QComboBox *TotEnMetComboBox = nullptr;
    QPushButton *SelecteerBitBtn = nullptr;
    QRadioButton *PrijsVerhogingRadioButton = nullptr;
    QRadioButton *PrijsVerlagingRadioButton = nullptr;
    QRadioButton *Decimalen2RadioButton = nullptr;
    QRadioButton *Decimalen3RadioButton = nullptr;
    QRadioButton *MutatieBedragRadioButton = nullptr;
    QRadioButton *MutatiePercentageRadioButton = nullptr;
    QLineEdit *MutatieBedragEdit = nullptr;
    QLineEdit *MutatiePercentageEdit = nullptr;
    QPushButton *UitvoerenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    QProgressBar *MutatieProgressBar = nullptr;

    void UitvoerenBitBtnClick();
    void SelecteerBitBtnClick();
    void SelecteerAllesBitBtnClick();
    void SelecteerNietsBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool formKeyDown(QKeyEvent *event) override;

private:
    void vulLijst();
    void vinkAlles(bool aan);
    // The groups in code order: their codes and, as the list shows them,
    // their descriptions.
    QStringList m_kodes;
    QStringList m_omschrijvingen;
};
