#pragma once
// TZoekenDebiteurenForm ("Een klant zoeken"): finds a customer by its two
// search keys and hands its number back to the window that opened it (the
// customer window, order entry, the single-record price windows):
//
//   const int nummer = KiesKlant(this);   // 0: none chosen
//
// or, as the callers of old, create it (controls::createForm with
// controls::formVariable<TZoekenDebiteurenForm>), show it modally and read
// Geselecteerd and GekozenKlantNummer right after the showing returns.
// The window walks a table of its own on debavl in the order of the search
// keys, narrowed as the user types; it never reads the whole table.

#include "catalogue/zoeklijst.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DBGrid;
class DBNavigator;
} // namespace controls
namespace db {
class DataSource;
class Table;
} // namespace db

// Shows the customer search modally over `eigenaar`; the chosen customer's
// number, 0 when none was chosen.
int KiesKlant(QWidget *eigenaar);

class TZoekenDebiteurenForm : public TZoekLijstForm {
    Q_OBJECT
public:
    explicit TZoekenDebiteurenForm(QWidget *owner = nullptr);
    ~TZoekenDebiteurenForm() override;

    // The chosen customer's number (0 after "&Afsluiten").
    int GekozenKlantNummer = 0;

    QLabel *ZoekveldenLabel = nullptr;
    QLineEdit *DebiteurenZoekveld1Edit = nullptr;
    QLineEdit *DebiteurenZoekveld2Edit = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    controls::DBNavigator *DebiteurenDBNavigator = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    controls::DBGrid *DebiteurenDBGrid = nullptr;
    db::Table *DebiteurenTabel = nullptr;
    db::DataSource *DebiteurenDS = nullptr;

    // The search rule, on every change of either search key.
    void ZoekveldChange();

protected:
    // The customer of the list's current row; "Er is geen klant
    // geselecteerd" when there is none.
    bool Kies() override;
    void Activeer() override;
    // The next opening starts from every customer.
    void NaSluiten() override;
};
