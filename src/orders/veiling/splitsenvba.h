#pragma once
// TSplitsenVBAForm ("Splisen regel VBA"): divides the packages of one auction
// line item over up to five clock customers. The processing window shows it
// modally and reads the answer afterwards:
//
//   auto *w = new TSplitsenVBAForm(this, {aantEenh, aantPerEenh, aantTot, omschrijving});
//   dlg::execModal(w);
//   if (w->Geaccepteerd) vbasplitsing::Splits(tabel, w->Rijen);

#include "orders/veiling/vbasplitsing.h"
#include "platform/controls/form.h"

#include <array>

class QComboBox;
class QPushButton;
class TAlignEdit;
namespace db { class Table; }

class TSplitsenVBAForm : public controls::Form {
    Q_OBJECT
public:
    using Regel = vbasplitsing::Regel;

    explicit TSplitsenVBAForm(QWidget *owner = nullptr, const Regel &regel = {});
    ~TSplitsenVBAForm() override;

    // The answer: "&Verwerken" passed its checks and a row has packages;
    // the code and packages of rows 1 to 5.
    bool Geaccepteerd = false;
    QList<vbasplitsing::SplitsRij> Rijen;

    TAlignEdit *TotAantalEenhedenEdit = nullptr;
    TAlignEdit *TotAantalPerEenheidEdit = nullptr;
    TAlignEdit *TotAantalTotaalEdit = nullptr;
    TAlignEdit *OmschrijvingEdit = nullptr;
    std::array<QComboBox *, vbasplitsing::AantalRijen> NaamComboBox{};
    std::array<TAlignEdit *, vbasplitsing::AantalRijen> AantalEenhedenEdit{};
    std::array<TAlignEdit *, vbasplitsing::AantalRijen> AantalPerEenheidEdit{};
    std::array<TAlignEdit *, vbasplitsing::AantalRijen> AantalTotaalEdit{};
    QPushButton *VerwerkenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    db::Table *KlokKlantenTabel = nullptr;

    void AantalEenhedenEditChange();
    void VerwerkenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<vbasplitsing::SplitsRij> LeesRijen() const;
    Regel m_regel;
};
