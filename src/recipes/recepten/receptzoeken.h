#pragma once
// The two recipe searches: "Een recept zoeken" (the recipes of articles, by
// the article's description) and "Een recept per produktiegroep zoeken"
// (the recipes of production groups, by the group's description). Both
// list code and description under a text field; choosing, a double click on
// the list or coming back to the text field from the list takes the list's
// row, "&Afsluiten" takes nothing. What the choice does is the search's own.

#include "platform/controls/form.h"

#include <QString>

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

class TReceptZoekenForm : public controls::Form {
    Q_OBJECT
public:
    QLineEdit *ReceptOmschrijvingEdit = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    controls::DBNavigator *Navigator = nullptr;
    controls::DBGrid *Grid = nullptr;

    void SelecterenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    // `bron` shows the list, a query.
    TReceptZoekenForm(QWidget *owner, const QString &titel, const QString &gridNaam, db::DataSource *bron);
    db::Query *Lijst() const { return m_lijst; }
    // The list for the text typed.
    virtual void Vernieuw() = 0;
    // Takes the list's row as the choice.
    virtual void Kies() = 0;

    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    db::Query *m_lijst;
    bool m_getoond = false;
};

class TZoekenReceptenForm : public TReceptZoekenForm {
    Q_OBJECT
public:
    explicit TZoekenReceptenForm(QWidget *owner = nullptr);

    // True when the window closed by choosing (ReceptenTabel then stands on
    // the chosen recipe, or where it was for an empty list).
    bool Geselecteerd = false;

protected:
    void Vernieuw() override;
    void Kies() override;
    void formClose() override;
};

class TZoekenProduktieGroepReceptenForm : public TReceptZoekenForm {
    Q_OBJECT
public:
    explicit TZoekenProduktieGroepReceptenForm(QWidget *owner = nullptr);

    db::Query *ReceptPerProduktiegroepQuery = nullptr;
    // The chosen production group's code (at most 20 characters), empty
    // without a choice. Closing writes it into the maintenance window.
    QString Keuze;
    bool Geselecteerd = false;

protected:
    void Vernieuw() override;
    void Kies() override;
    void formClose() override;
};
