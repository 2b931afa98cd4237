#pragma once
// The search windows over master data by description (main groups, sub
// groups, routes): a list of code and description ordered by description,
// narrowed while the user types to the descriptions that begin with the
// text (without regard to case, the text taken literally). Choosing puts
// the data module's table on the chosen row; closing leaves it where it was.
// The caller reads the table's current row after the modal showing
// (zoekkeuze::Toon<T> shows one). The buttons and the list, and choosing
// into the table, are the piece all catalogue searches share (zoekkeuze.h).
//
//   ZoekOpOmschrijvingOpties o;
//   o.titel = QStringLiteral("Zoeken op route omschrijving");
//   o.tabel = QStringLiteral("rts");
//   o.doel = HoofdDataModule->RoutesTabel;
//   ...
//   class TZoekenRouteform : public TZoekenOpOmschrijvingForm { ... : TZoekenOpOmschrijvingForm(owner, o) };

#include "catalogue/zoeklijst.h"
#include "platform/controls/dbgrid.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace controls {
class DBGrid;
class DBNavigator;
} // namespace controls
namespace db {
class DataSource;
class Dataset;
class Query;
class Table;
} // namespace db

struct ZoekOpOmschrijvingOpties {
    QString titel;
    // The table listed ("prdgpn") and the data module's table that the
    // choice positions.
    QString tabel;
    db::Table *doel = nullptr;
    // Component names.
    QString editNaam = QStringLiteral("OmschrijvingEdit");
    QString navigatorNaam;
    QString gridNaam;
    QString sluitNaam = QStringLiteral("AnnulerenBitBtn");
    // Captions of the choose and the close button.
    QString kiesTekst = QStringLiteral("&Selecteren");
    QString sluitTekst = QStringLiteral("&Annuleren");
    // Shown when there is nothing to choose (an empty list); none when empty.
    QString geenKeuzeMelding;
    // Esc closes as the close button does.
    bool escSluit = true;
    // The list opens when the window is made (else when it is first shown).
    bool lijstBijMaken = true;

    // A list that is not code and description of `tabel`: its query, the
    // search field's label, its columns, the filter for a typed text (an
    // empty one shows all rows) and the choice of the list's current row
    // (true when it was taken; by default `doel` goes to the row's Kode).
    QString sql;
    QString zoekLabel = QStringLiteral("Omschrijving");
    QList<controls::GridColumn> kolommen;
    std::function<QString(const QString &)> filter;
    std::function<bool(db::Dataset &)> kies;
};

class TZoekenOpOmschrijvingForm : public TZoekLijstForm {
    Q_OBJECT
public:
    ~TZoekenOpOmschrijvingForm() override;

    QLineEdit *OmschrijvingEdit = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *SluitenBitBtn = nullptr;
    controls::DBNavigator *Navigator = nullptr;
    controls::DBGrid *Grid = nullptr;
    db::Query *ZoekQuery = nullptr;
    db::DataSource *ZoekDS = nullptr;

    void SluitenBitBtnClick() { AfsluitenBitBtnClick(); }
    // Narrows the list to the typed text.
    void OmschrijvingEditChange();

protected:
    TZoekenOpOmschrijvingForm(QWidget *owner, const ZoekOpOmschrijvingOpties &opties);

    // Choosing: the table goes to the list's current row (an empty list
    // tells geenKeuzeMelding).
    bool Kies() override;
    void Activeer() override;
    void NaSluiten() override;
    // Enter chooses wherever the focus is; Esc closes (escSluit).
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLijst();

    ZoekOpOmschrijvingOpties m_opties;
    bool m_getoond = false;
};
