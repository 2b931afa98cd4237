#pragma once
// TVerwerkenVBAFactuurForm ("Verwerken VBA Factuur"): the line items an
// auction invoice file put into VBAFact, in a grid where each gets the code
// of the clock customer it was bought for, F5 splits one over several clock
// customers, and "&Verwerken" writes one order per clock customer. The
// reader opens it modally by its class name once a file has been read
// (orders::registerWindows), with the header values of the reader
// (TVBAFacturenForm::Huidig()):
//
//   if (QWidget *w = hfd::createWindow("TVerwerkenVBAFactuurForm"))
//       dlg::execModal(w);

#include "platform/controls/form.h"

class QLineEdit;
class QPushButton;
namespace controls { class DBGrid; }
namespace db {
class DataSource;
class Table;
} // namespace db

class TVerwerkenVBAFactuurForm : public controls::Form {
    Q_OBJECT
public:
    // The invoice's header values as the reader holds them: date
    // "dd-mm-yyyy", time "HH:MM", document number.
    struct Kop {
        QString datum;
        QString tijd;
        QString factuurID;
    };

    explicit TVerwerkenVBAFactuurForm(QWidget *owner = nullptr, const Kop &kop = {});
    ~TVerwerkenVBAFactuurForm() override;

    // Customer order (KlantIdx) instead of clock order (KlokIdx).
    bool KlantVolgorde = false;

    QLineEdit *DatumEdit = nullptr;
    QLineEdit *TijdEdit = nullptr;
    QLineEdit *FactuurIDEdit = nullptr;
    controls::DBGrid *FactHfdDBGrid = nullptr;
    QPushButton *VolgordeBitBtn = nullptr;
    QPushButton *VerwerkenBitBtn = nullptr;
    QPushButton *TellingBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    db::Table *VBAFactuurTable = nullptr;
    db::DataSource *VBAFactuurTableDS = nullptr;

    void VolgordeBitBtnClick();
    void VerwerkenBitBtnClick();
    void TellingBitBtnClick();
    void AfsluitenBitBtnClick();
    // F5: splits the current line item over several clock customers.
    void SplitsRegel();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void formClose() override;

private:
    void PostWijziging();
    void ZetKnoppen(bool aan);
    void Herlaad();
    Kop m_kop;
};
