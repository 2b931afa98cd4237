#pragma once
// "Onderhoud klantgegevens": the customers (debavl, and Aanvdeb where the
// company folder has it). Its controls are not bound to the table: showing
// a record copies it into them, "&Opslaan" copies them back and writes the
// customer and its Aanvdeb row in one transaction. "&Wijzigen" holds the
// record's lock until the save or the cancel, so a lock never costs the
// user what was typed.
//
// Order entry makes a customer on the fly:
//
//   const int nummer = NieuweKlant(this);   // 0: cancelled
//
// which creates the window, starts it in new mode, shows it modally and
// answers the number in ZoekEdit, unless something was cancelled in it.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

#include <QList>
#include <QMap>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace controls {
class ChoiceBox;
}
namespace db {
class DataSource;
class Table;
} // namespace db

// Opens the window in new mode over `eigenaar` and shows it modally; the
// saved customer's number, 0 when the user cancelled.
int NieuweKlant(QWidget *eigenaar);

class TOnderhoudDebiteurenForm : public hfd::Venster<TOnderhoudDebiteurenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudDebiteurenForm(QWidget *owner = nullptr);
    ~TOnderhoudDebiteurenForm() override;

    // Decided when the window is made: the company folder has Aanvdeb.
    bool AanvdebAanwezig = false;
    // Set once a new or changed customer was cancelled in this window; a
    // later save does not clear it (NieuweKlant then answers 0).
    bool KlantGeannuleerd = false;

    // The window's own tables on debavl (the customers, and one the save
    // checks look numbers up in) and on Aanvdeb (null without it).
    db::Table *DebiteurenTabel = nullptr;
    db::Table *ZoekDebTabel = nullptr;
    db::Table *AanvDebTable = nullptr;
    // Its own cursors on the routes, the titles and the company record; it
    // never moves, closes or reopens the data module's.
    db::Table *RoutesTabel = nullptr;
    db::Table *TitelsTabel = nullptr;
    db::Table *BedrijfTabel = nullptr;
    db::DataSource *DebiteurenDS = nullptr;

    QLineEdit *RouteKodeEdit = nullptr;

    void OpslaanBitBtnClick() override;
    // The route search (F2 in the route field, its button, a double click).
    void RouteZoekenSpeedButtonClick();

protected:
    void BijNieuw(bool sleutelBehouden) override;
    void Zoeken() override;
    void ModusGewijzigd() override;
    void RecordGewijzigd() override;
    void NaAnnuleren() override;
    bool MagVerwijderen() override;
    void VoorVerwijderen() override;
    bool formKeyDown(QKeyEvent *event) override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bouw();
    void toonRecord();
    void leegControls();
    void toonDBTeksten(bool zichtbaar);
    void pasAfhankelijkeToe();
    void zetFaktuurKode(const QString &tekst);
    void vulTitels();
    void toonTitel(const QString &kode);
    void titelGewijzigd();
    void routeGewijzigd();
    void focusGewijzigd(QWidget *oud, QWidget *nieuw);
    QString tekstVan(const QString &veld) const;
    void zetTekst(const QString &veld, const QString &tekst);
    QWidget *veldVoor(int fout) const;

    struct Titel {
        QString kode, tekst, aanhef;
    };
    QList<Titel> m_titels;
    // The title entry picked or shown; -1 for a typed text.
    int m_gekozenTitel = -1;
    // The controls by the debavl field they show.
    QMap<QString, QWidget *> m_velden;
    QLabel *m_titelKode = nullptr;
    QLineEdit *m_verborgenNummer = nullptr;
    bool m_gesloten = false;
};
