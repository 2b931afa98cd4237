#pragma once
// The searches of the two single-record windows: every row of debkrtar
// (per article) or debkrtag (per article group) with its customer's name and
// place and the description of its article or group, in the order of name,
// place and description, narrowed while the user types a name and a place
// (each "begins with", without regard to case, the texts taken literally).
// Choosing puts the window's rows table on the chosen row; the caller shows
// it (zoekkeuze::Toon<T> shows one).

#include "platform/controls/form.h"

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

class TZoekenKortingPerKlantForm : public controls::Form {
    Q_OBJECT
public:
    ~TZoekenKortingPerKlantForm() override;

    // True when the window closed by choosing a row.
    bool Geselecteerd = false;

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
    void SelecterenBitBtnClick();
    void AfsluitenBitBtnClick();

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

    bool formKeyDown(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void formClose() override;

private:
    void activeer();
    Opties m_opties;
    bool m_gesloten = false;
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
