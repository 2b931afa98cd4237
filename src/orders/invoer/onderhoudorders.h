#pragma once
// "Invoeren orders": an order is entered header first. "&Nieuw" opens the
// header, the header step (HoofdNaarRegelsSpeedButton) checks it, reserves
// the order number and posts the header into the window's cache; "&Opslaan"
// applies header and lines, "&Annuleren" drops the cache and gives a
// reserved number back while it is still the last one issued. "&Wijzigen"
// and "&Verwijderen" hold the header's record lock until save or cancel,
// so two PCs never change one order at once. The header's controls are not
// bound to the table: showing an order copies it into them, the header step
// copies them back. The lines are typed in twelve rows (TOrderRegelRijen).
// A new order's first header step offers the customer's standard orders as
// lines; saving a cash customer's order has the invoicing service print its
// invoice at once. The rules and the mode are orders::OrderInvoer's; this
// window reads its fields, asks and shows.

#include "core/vensters/modusknoppen.h"
#include "core/vensters/toetsen.h"
#include "core/vensters/venster.h"
#include "orders/invoer/orderinvoer.h"
#include "platform/controls/form.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TOrderKopPanel;
class TOrderRegelRijen;

namespace controls {
class DBNavigator;
}
namespace db {
class Table;
}

class TOnderhoudOrdersForm : public hfd::Venster<TOnderhoudOrdersForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOnderhoudOrdersForm(QWidget *owner = nullptr);
    ~TOnderhoudOrdersForm() override;

private:
    std::unique_ptr<orders::OrderInvoer> m_invoer;

public:
    // The order being entered: the mode and lock (its editing unit), the
    // reserved number, the start status and the lines' header.
    orders::OrderInvoer &Invoer() { return *m_invoer; }
    bewerking::Bewerking &Bewerking() { return m_invoer->Bewerking(); }
    const bewerking::Vlag InvoegModus{m_invoer->Bewerking(), &bewerking::Bewerking::InvoegModus};
    const bewerking::Vlag WijzigModus{m_invoer->Bewerking(), &bewerking::Bewerking::WijzigModus};

    void ZoekenBitBtnClick();
    void NieuwBitBtnClick();
    void HoofdNaarRegelsSpeedButtonClick();
    void WijzigenBitbtnClick();
    void VerwijderenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    void AfsluitenBitBtnClick();
    void DebiteurZoekenSpeedButtonClick();
    void DebiteurAanmakenSpeedButtonClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool InModus() const { return m_invoer->Bewerking().InModus(); }
    void bouw();
    void ZetToetsen();
    void ClearDataOnScreen();
    void OrdersDebiteurNummerEditChange();
    void ZoekEditChange();
    void ToonOrder();
    // The buttons, panels and focus of browsing or of a mode.
    void ZetKnoppen() { m_knoppen.Zet(InModus()); }
    void NaarBladerModus();

    db::Table *m_hoofd = nullptr;
    onderhoud::ModusKnoppen m_knoppen;
    QList<onderhoud::Toets> m_toetsen;

    controls::DBNavigator *OrdersDBNavigator = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    TOrderKopPanel *HoofdGegevensPanel = nullptr;
    QFrame *RegelsPanel = nullptr;
    QLineEdit *OrdersOrderNummerEdit = nullptr;
    QLabel *OrderStatLabel = nullptr;
    TOrderRegelRijen *RegelRijen = nullptr;
    QLabel *TotaalLabel = nullptr;
    QLabel *RegelNummerLabel = nullptr;
};
