#pragma once
// The header of the order window (HoofdGegevensPanel): the dates with their
// day names, the batch, the customer with its search and new-customer
// buttons, transport, time, location, the header step's button and the name
// and address. Its fields are not bound to the table: an order shown is
// copied into them, the header step reads them back (Getypt). The rows are
// declared in tab order in three columns; the fields' own behaviour (the
// batch's default and check, upper-case location, "A"/"B" for the transport,
// the walk-in customer's focus moves) lives here, the window's modes and
// buttons in the window.

#include "core/vensters/onderhoudrijen.h"
#include "orders/invoer/orderinvoer.h"

#include <QFrame>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace controls {
class DateEdit;
}
namespace db {
class Dataset;
}

class TOrderKopPanel : public QFrame {
    Q_OBJECT
public:
    // Entering or changing an order: only then do the fields act on leaving.
    explicit TOrderKopPanel(std::function<bool()> invoer, QWidget *parent = nullptr);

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

    // A stored header: dates, batch, customer, the delivery address, A/B
    // ("Afhalen", "Brengen", else empty), time and location; the name and
    // address closed.
    void Toon(const db::Dataset &hoofd);
    // Every field empty (a new order, or no order at all).
    void Leeg();
    // A new order: batch 1, both dates today.
    void Nieuw();
    orders::HoofdInvoer Getypt() const;
    // The customer's delivery address, empty for none; open for typing for a
    // walk-in customer only.
    void ToonKlant(const db::Dataset *klant);
    void DebiteurVeldenInschakelen(bool aan);
    // The customer a search or the new-customer window gave; 0 (none, or
    // cancelled) leaves the number as it was.
    void ZetKlantNummer(int nummer);
    // Focuses the field a refusal of the header step names, its text
    // selected (none for the company record in use).
    void GaNaar(orders::HoofdWeigering::Veld veld);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Daglabels();

    std::function<bool()> m_invoer;
};
