#pragma once
// TzknonddebRtsForm ("Zoeken op route"): the routes by description, for the
// route field of the customer window. The window that opens it is its
// owner; choosing a route writes its code into the owner's RouteKodeEdit
// (whose change shows the description there). "&Afsluiten" writes nothing.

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
class Query;
} // namespace db

class TzknonddebRtsForm : public TZoekLijstForm {
    Q_OBJECT
public:
    explicit TzknonddebRtsForm(QWidget *owner = nullptr);
    ~TzknonddebRtsForm() override;

    QLabel *OmschrijvingLabel = nullptr;
    QLineEdit *RouteOmschrijvingEdit2 = nullptr;
    controls::DBNavigator *RouteDBNavigator = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    controls::DBGrid *RouteDBGrid = nullptr;
    db::Query *RouteQuery = nullptr;
    db::DataSource *RouteDataSource = nullptr;

    void RouteOmschrijvingEdit2Change();

protected:
    // The list's current route into the owner's RouteKodeEdit.
    bool Kies() override;
    void Activeer() override;
};
