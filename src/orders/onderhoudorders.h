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
// invoice at once.

#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/controls/form.h"

class QComboBox;
class QDate;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TOrderRegelRijen;

namespace controls {
class DateEdit;
class DBNavigator;
} // namespace controls
namespace db {
class Table;
}
namespace orders {
struct OrderKop;
}

class TOnderhoudOrdersForm : public hfd::Venster<TOnderhoudOrdersForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOnderhoudOrdersForm(QWidget *owner = nullptr);
    ~TOnderhoudOrdersForm() override;

    // Window state.
    bool InvoegModus = false;
    bool WijzigModus = false;
    bool NummerGereserveerd = false;
    int GereserveerdOrderNummer = 0;
    int BeginStatus = 0;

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
    void bouw();
    void RefreshHoofdDataOnScreen();
    void ClearDataOnScreen();
    void Daglabels();
    void ToonOrderStatus();
    void DebiteurVeldenInschakelen(bool aan);
    void OrdersDebiteurNummerEditChange();
    void ZoekEditChange();
    void ToonOrder();
    void ZetKnoppen();
    void NaarBladerModus();
    // The header step's checks, in order; false after the refusal was shown.
    bool ControleerHoofd();
    // Every line of the order (component lines too) gets the customer's
    // choices, and with nieuwePrijzen the price rule's price and discount.
    void WerkRegelsBij(bool nieuwePrijzen);
    // Each line of the shown order (the line filter lifted) through `doe`.
    template <class F>
    void VoorAlleRegels(F doe);
    void SchrijfHoofd();
    // What the lines take from the order: number, date, customer, start
    // status and the header's customer flags.
    orders::OrderKop RegelKop() const;
    bool NeemOrderSlot();
    void GeefSlotVrij();
    // Header and lines in one transaction; false after the error was shown.
    bool PasToe();
    void OpenTabellen();
    // The cash customer's invoice of the order just saved, by the invoicing run.
    void DrukKontanteFaktuurAf(int nummer, const QDate &lever);
    // New order: the lines from the customer's standard orders, when wanted.
    void StandaardBestellingenOphalen();

    db::Table *m_hoofd = nullptr;
    db::Table *m_regels = nullptr;
    db::Table *m_klanten = nullptr;
    bool m_hoofdInCache = false;   // the new order's header is posted into the cache
    bool m_slot = false;           // the header's record lock is held
    QString m_regelFilter;

    QPushButton *ZoekenBitBtn = nullptr;
    controls::DBNavigator *OrdersDBNavigator = nullptr;
    QPushButton *NieuwBitBtn = nullptr;
    QPushButton *WijzigenBitbtn = nullptr;
    QPushButton *VerwijderenBitBtn = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    QFrame *ZoekPanel = nullptr;
    QFrame *HoofdGegevensPanel = nullptr;
    QFrame *RegelsPanel = nullptr;
    QLineEdit *OrdersOrderNummerEdit = nullptr;
    controls::DateEdit *OrdersOrderDatumEdit = nullptr;
    controls::DateEdit *OrdersAfleverDatumEdit = nullptr;
    QLabel *Daglabel1 = nullptr;
    QLabel *Daglabel2 = nullptr;
    QLineEdit *ProduktieNummerEdit = nullptr;
    QLineEdit *OrdersDebiteurNummerEdit = nullptr;
    QToolButton *DebiteurZoekenSpeedButton = nullptr;
    QToolButton *DebiteurAanmakenSpeedButton = nullptr;
    QComboBox *OrdersVervoerComboBox = nullptr;
    QLineEdit *OrdersTijdEdit = nullptr;
    QLineEdit *OrdersLocatieEdit = nullptr;
    QToolButton *HoofdNaarRegelsSpeedButton = nullptr;
    QLineEdit *DebiteurenNaamEdit = nullptr;
    QLineEdit *DebiteurenNaam2Edit = nullptr;
    QLineEdit *DebiteurenAdresEdit = nullptr;
    QLineEdit *DebiteurenPostcodeEdit = nullptr;
    QLineEdit *DebiteurenWoonplaatsEdit = nullptr;
    QLabel *OrderStatLabel = nullptr;
    TOrderRegelRijen *RegelRijen = nullptr;
    QLabel *TotaalLabel = nullptr;
    QLabel *RegelNummerLabel = nullptr;
};
