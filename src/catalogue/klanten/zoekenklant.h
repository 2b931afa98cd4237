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

#include "platform/controls/form.h"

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

class TZoekenDebiteurenForm : public controls::Form {
    Q_OBJECT
public:
    explicit TZoekenDebiteurenForm(QWidget *owner = nullptr);
    ~TZoekenDebiteurenForm() override;

    // The answer: a customer was chosen, and its number (0 after "&Afsluiten").
    bool Geselecteerd = false;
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
    void SelecterenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void formClose() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void activeer();
    bool m_gesloten = false;
};
