#pragma once
// The searches of the two single-record windows: every row of debkrtar
// (per article) or debkrtag (per article group) with its customer's name and
// place and the description of its article or group, in the order of name,
// place and description, narrowed while the user types a name and a place
// (each "begins with", without regard to case, the texts taken literally).
// Choosing puts the window's rows table on the chosen row; the caller shows
// it (zoekkeuze::Toon<T> shows one).

#include "catalogue/zoeklijst.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DBGrid;
class DBNavigator;
struct GridColumn;
} // namespace controls
namespace db {
class DataSource;
class Query;
class Table;
} // namespace db

class TZoekenKortingPerKlantForm : public TZoekLijstForm {
    Q_OBJECT
public:
    ~TZoekenKortingPerKlantForm() override;

    QLabel *ZoekveldenLabel = nullptr;
    QLineEdit *DebiteurenZoekveld1Edit = nullptr;
    QLineEdit *DebiteurenZoekveld2Edit = nullptr;
    controls::DBNavigator *Navigator = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    controls::DBGrid *Grid = nullptr;
    db::Query *ZoekQuery = nullptr;
    db::DataSource *ZoekDS = nullptr;

    // The filter of the two fields, on every change of either.
    void ZoekveldChange();

protected:
    struct Opties {
        QString titel;
        QString sql;
        // The rows table the choice positions, and its second key field.
        db::Table *doel = nullptr;
        QString kodeVeld;
        QList<controls::GridColumn> kolommen;
        QString navigatorNaam, gridNaam;
    };
    TZoekenKortingPerKlantForm(QWidget *owner, const Opties &opties);

    // The rows table goes to the chosen customer and code.
    bool Kies() override;
    void Activeer() override;
    void NaSluiten() override;

private:
    Opties m_opties;
};

// "Zoeken Kortingen per klant/artikel": the price agreements per article.
class TZoekenKortingPerKlantPerArtikelForm : public TZoekenKortingPerKlantForm {
    Q_OBJECT
public:
    explicit TZoekenKortingPerKlantPerArtikelForm(QWidget *owner = nullptr);
};

// "Zoeken Kortingen per klant/artikelgroep": the discounts per article group.
class TZoekenKortingPerKlantPerArtikelgroepForm : public TZoekenKortingPerKlantForm {
    Q_OBJECT
public:
    explicit TZoekenKortingPerKlantPerArtikelgroepForm(QWidget *owner = nullptr);
};
