#pragma once
// TZoekenOrdersForm ("Zoeken van een Order"): the orders not yet processed,
// narrowed by one field compared with a typed value. Order entry shows it
// modally; on "  &Selecteren" the data module's OrderHoofdgegevensTabel
// stands on the chosen order (after "&Afsluiten", or when the order is gone,
// it stays where it was):
//
//   if (KiesOrder(this)) ... // show the order the header table stands on
//
// The chosen search field and comparison can be stored as the user's
// defaults ("Standaard", the installation's Zarn.ini).

#include "catalogue/zoeklijst.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DBGrid;
class DBNavigator;
} // namespace controls
namespace db {
class DataSource;
class Query;
} // namespace db

// Shows the order search modally over `eigenaar`; true when an order was
// chosen and the header table moved to it.
bool KiesOrder(QWidget *eigenaar);

class TZoekenOrdersForm : public TZoekLijstForm {
    Q_OBJECT
public:
    explicit TZoekenOrdersForm(QWidget *owner = nullptr);
    ~TZoekenOrdersForm() override;

    // The installation's Zarn.ini (InstallatieMap()).
    QString IniBestand;

    QLabel *ZoekenLabel = nullptr;
    QLineEdit *ZoekStringMaskEdit = nullptr;
    QComboBox *ZoekVeldComboBox = nullptr;
    controls::DBNavigator *DebiteurenDBNavigator = nullptr;
    controls::DBGrid *DebiteurenDBGrid = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QComboBox *VergelijkenComboBox = nullptr;
    QPushButton *BitBtn1 = nullptr;
    db::Query *ZoekOrderQuery = nullptr;
    db::DataSource *ZoekOrderDS = nullptr;

    void ZoekVeldComboBoxChange();
    void ZoekStringMaskEditChange();
    void BitBtn1Click();

protected:
    // The header table goes to the chosen order.
    bool Kies() override;
    // The first showing takes the user's defaults and opens the list.
    void Activeer() override;
    void NaSluiten() override;

private:
    int m_zoekveld = -1;
    bool m_getoond = false;
};
