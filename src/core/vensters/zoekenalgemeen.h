#pragma once
// The generic search window: a modal list over a local SQL query on the
// company's tables, narrowed while the user types in up to four search
// edits; Enter, a double click or "&Selecteren" picks a row.
//
//   QString nr = ZoekenAlgemeen(QStringLiteral("Zoek klant"), QStringLiteral("ZarnDatabase"), sql, QString(),
//                               {"Zoekveld1", "Zoekveld2"}, QStringLiteral("Debnr"), huidigNummer, {"", ""},
//                               {50, 150, 60, 60, 100, 50, 125}, 0);
//   if (!nr.isEmpty()) ...   // empty: nothing chosen
//
// The typed text reaches the query as a value of its filter, never as
// filter syntax: a quote in it matches a quote.

#include "platform/controls/form.h"
#include "platform/db/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace controls {
class DBGrid;
class DBNavigator;
} // namespace controls
namespace db {
class DataSource;
class Query;
} // namespace db

// Shows the window and returns the key field's value of the picked row as
// text; the empty text when the user cancels or picks from an empty list.
// huidigeWaarde and optie are accepted for the callers' sake and not used.
QString ZoekenAlgemeen(const QString &caption, const QString &databaseNaam, const QString &sql,
                       const QString &basisFilter, const QStringList &zoekVelden, const QString &sleutelVeld,
                       const QString &huidigeWaarde, const QStringList &aanvullingen, const QList<int> &breedtes,
                       int optie);

namespace zoeken {

// The content width of the window from the grid's column widths: 30 + the
// sum of (width + 2), at least 354; above 500 it becomes 600.
int InhoudBreedte(const QList<int> &kolomBreedtes);

// One search row: its field, the field's type, the completion text and
// what the user typed.
struct ZoekRij {
    QString veld;
    db::FieldType type = db::FieldType::String;
    QString aanvulling;
    QString tekst;
};
// The whole narrowing filter, rebuilt from every row in order: numbers
// (small integer, integer, Boolean, float, currency) as veld=v, other types
// as the prefix test veld='v*'; joined with "and", each part in
// parentheses, the base filter around each row that has text.
QString ZoekFilter(const QString &basisFilter, const QList<ZoekRij> &rijen);
// Whether a search edit on a field of this type takes digits only.
bool AlleenCijfers(db::FieldType type);

} // namespace zoeken

class TFormZoekenAlg : public controls::Form {
    Q_OBJECT
public:
    explicit TFormZoekenAlg(QWidget *owner = nullptr);
    ~TFormZoekenAlg() override;

    QWidget *PanelKnop = nullptr;
    QLabel *LabelZoekveld[4] = {};
    QLineEdit *EditZoekVeld[4] = {};
    QWidget *PanelGeg = nullptr;
    QWidget *PanelKnoppen = nullptr;
    controls::DBNavigator *ProjectHoofdgegevensDBNavigator = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;
    controls::DBGrid *DBGridZoek = nullptr;
    db::Query *QueryZoek = nullptr;
    db::DataSource *DSQueryZoek = nullptr;

    // Steps of the opening, in order; ZoekenAlgemeen runs them.
    void Open(const QString &caption, const QString &databaseNaam, const QString &sql, const QString &basisFilter);
    void ZetKolomBreedtes(const QList<int> &breedtes);
    void ZetZoekVelden(const QStringList &zoekVelden, const QStringList &aanvullingen, const QString &sleutelVeld);

    // Picks the current row (the result becomes its key value) and closes.
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    // Rebuilds the filter from every search edit.
    void EditZoekVeldChange();

    QString Resultaat() const { return m_resultaat; }
    int AantalZoekVelden() const { return int(m_velden.size()); }

protected:
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    db::FieldType typeVan(const QString &veld) const;
    int rijVan(const QObject *edit) const;

    QString m_basisFilter;
    QStringList m_velden;
    QStringList m_aanvullingen;
    QString m_sleutelVeld;
    QString m_resultaat;
};
