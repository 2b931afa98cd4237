#pragma once
// TOnderhoudForm: what every maintenance window shares. The user finds a
// record by its key in ZoekEdit, then changes, deletes or adds one, always
// in a mode (InvoegModus or WijzigModus) that ends with "&Opslaan" or
// "&Annuleren". A window states its options, its rows and its checks; the
// base builds the controls, the navigator and the buttons:
//
//   TOnderhoudRoutesForm::TOnderhoudRoutesForm(QWidget *owner) : TOnderhoudForm(owner)
//   {
//       OnderhoudOpties o;
//       o.numeriekeSleutel = true;
//       o.vraagVoorToevoegen = false;
//       o.zoekenKnop = true;
//       o.verwijderVraag = QStringLiteral("Wilt U deze Route verwijderen ?");
//       o.navigatorNaam = QStringLiteral("RoutesDBNavigator");
//       ZetOnderhoud(HoofdDataModule->RoutesTabel, QStringLiteral("Kode"), o);
//       BouwVenster(HoofdDataModule->RoutesDS, {
//           onderhoud::Sleutel(QStringLiteral("Kode")),
//           onderhoud::Edit(QStringLiteral("Omschrijving"), "RouteOmschrijvingDBEdit", QStringLiteral("Omschrijving")),
//       });
//   }
//   bool Controleer() override { ... "U moet een omschrijving invullen!" ... }
//
// The rows are described in onderhoudrijen.h. ZetOnderhoud takes a use of
// the table (NeemInGebruik: opened when it is closed) and refreshes it; the
// window gives its uses back when it closes, so a data module table that
// another window still uses stays open.

#include "core/algemeen/bewerking.h"
#include "core/start/tabelgebruik.h"
#include "core/vensters/modusknoppen.h"
#include "core/vensters/onderhoudrijen.h"
#include "core/vensters/toetsen.h"
#include "platform/controls/form.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

// How one window differs from the common behaviour.
struct OnderhoudOpties {
    // The key is a number: text typed in ZoekEdit that is no number is
    // cleared while browsing.
    bool numeriekeSleutel = false;
    // Typing a key in ZoekEdit moves the table to that record while
    // browsing; off, the typed key waits for "&Wijzigen" (text that is no
    // number is still cleared for a numeric key).
    bool zoekenBijTypen = true;
    // A key that "&Wijzigen" does not find is added after this question
    // (Yes: "&Nieuw" with the typed key; No: "&Annuleren"), or at once
    // when the question is empty.
    bool vraagVoorToevoegen = true;
    QString toevoegenVraag;
    // "&Wijzigen" with an empty search field starts a new record (after the
    // question, when there is one); off, it does nothing.
    bool legeSleutelIsNieuw = true;
    // The search field and "&Wijzigen" find a text key without regard to
    // case ("br" finds "BR").
    bool sleutelNegeertHoofdletters = false;
    // Asked by "&Wijzigen" on an empty table (Yes: "&Nieuw"); when empty the
    // table is treated as any key that is not found.
    QString leegVraag;
    // The window has "&Zoeken" (F2).
    bool zoekenKnop = false;
    // Asked before "&Verwijderen" deletes.
    QString verwijderVraag;
    // A failed save: a duplicate key, any other failure. A duplicate with an
    // empty text gets the general one.
    QString dubbeleSleutelMelding;
    // Every database error on saving counts as a duplicate key.
    bool elkeDatabaseFoutIsDubbel = false;
    // Empty: what the database says (DatabaseFoutTekst: a Dutch sentence,
    // then the engine's text).
    QString opslaanFoutMelding = QStringLiteral("Kan record niet opslaan.");
    // "&Afsluiten" in a mode.
    QString sluitWeigering = QStringLiteral("U heeft het Record niet opgeslagen");
    // ZoekEdit is disabled while a record is being changed.
    bool zoekVeldUitBijWijzigen = false;
    // In a mode, Enter moves to the next control and Shift+Enter to the
    // previous one.
    bool enterNaarVolgendVeld = false;
    // The window changes the current record only: "&Wijzigen", "&Opslaan",
    // "&Annuleren" and "&Afsluiten", no search field, "&Nieuw" or
    // "&Verwijderen". "&Wijzigen" on an empty table tells so.
    bool alleenWijzigen = false;
    // "&Afsluiten" stays enabled in a mode (where it refuses); cancelling
    // is then "A&nnuleren" (Alt+N), so that Alt+A stays "&Afsluiten"'s.
    bool afsluitenInModus = false;
    // When the window is first shown the table goes to the record with this
    // key (an invalid value leaves it where it is), and the search field
    // gets the focus.
    std::function<QVariant()> beginSleutel;

    // The frame that BouwVenster makes: the component name of the record
    // navigator (none when empty), of the tab control, and whether the
    // navigator and the buttons stand in a column beside the rows instead
    // of in a row below the header.
    QString navigatorNaam;
    QString tabsNaam = QStringLiteral("PageControl1");
    bool knoppenOpzij = false;
};

class TOnderhoudForm : public controls::Form {
    Q_OBJECT
public:
    explicit TOnderhoudForm(QWidget *owner = nullptr);
    ~TOnderhoudForm() override;

private:
    bewerking::Bewerking m_bewerking;

public:
    // The mode, the record lock and the close refusal are the editing
    // unit's; both flags are false while browsing and at most one is true.
    bewerking::Bewerking &Bewerking() { return m_bewerking; }
    const bewerking::Vlag InvoegModus{m_bewerking, &bewerking::Bewerking::InvoegModus};
    const bewerking::Vlag WijzigModus{m_bewerking, &bewerking::Bewerking::WijzigModus};
    bool InModus() const { return m_bewerking.InModus(); }

    // Made here with their object names; the window places them (and may
    // hide "&Zoeken" or others that it lacks: a hidden button's key does
    // nothing either).
    QLineEdit *ZoekEdit = nullptr;
    QPushButton *NieuwBitBtn = nullptr;
    QPushButton *WijzigenBitBtn = nullptr;
    QPushButton *VerwijderenBitBtn = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    QPushButton *ZoekenBitBtn = nullptr;

    db::Dataset *Tabel() const { return m_tabel; }
    QString SleutelVeld() const { return m_sleutel; }
    const OnderhoudOpties &Opties() const { return m_opties; }
    // The record navigator and the data panels, as ZetNavigator and
    // VoegDataPanelToe (or BouwVenster) were given them.
    QWidget *Navigator() const { return m_navigator; }
    QList<QWidget *> DataPanels() const;

    // The handlers of the buttons, as a click and their keys run them. A
    // window without a search field replaces the three that work from it; a
    // window over a header and its lines replaces "&Nieuw" and "&Verwijderen"
    // as well (the recipe windows).
    virtual void NieuwBitBtnClick();
    virtual void WijzigenBitBtnClick();
    virtual void VerwijderenBitBtnClick();
    virtual void OpslaanBitBtnClick();
    virtual void AnnulerenBitBtnClick();
    void AfsluitenBitBtnClick();
    void ZoekenBitBtnClick();

protected:
    // Sets the table, its key field and the window's differences; opens and
    // refreshes the table and shows the browsing state.
    void ZetOnderhoud(db::Dataset *tabel, const QString &sleutelVeld, const OnderhoudOpties &opties);
    // A further shared table the window works on: a use of it is taken
    // (opened when it is closed) and given back when the window closes.
    void GebruikTabel(db::Dataset *tabel);
    // The record navigator (disabled in a mode) and the data panels
    // (enabled only in a mode).
    void ZetNavigator(QWidget *navigator);
    void VoegDataPanelToe(QWidget *panel);
    // Builds the window from its rows over the data source of the table:
    // the header, the navigator and the buttons, the tabs, groups and data
    // panels, the controls with their component names and the tab order.
    void BouwVenster(db::DataSource *bron, const QList<onderhoud::Rij> &rijen);
    db::DataSource *Bron() const { return m_bron; }
    // A control of the window by its component name.
    template<class T = QWidget>
    T *Veld(const char *naam) const { return component<T>(QString::fromLatin1(naam)); }
    // Brings the tab that holds the control forward and focuses it (for the
    // checks: the first that fails shows its field).
    void GaNaar(QWidget *veld);

    // Hooks. The defaults are the common behaviour.
    // The search field's text becomes the record's key.
    virtual void ZetSleutel(const QString &tekst);
    // The key of the current record as the search field shows it.
    virtual QString HuidigeSleutel() const;
    // Required-field checks in the window's order: the first that fails shows
    // its message, focuses its control and returns false.
    virtual bool Controleer() { return true; }
    // Right before the record is written (fields the window derives).
    virtual void VoorOpslaan() {}
    // Writes the record (by default: posts it). A window that makes more
    // than the record writes both here; false when it refused and told the
    // user why (the window stays in its mode). A database error goes to
    // the save messages as the post's would.
    virtual bool Bewaar();
    // After a successful save, back in browsing; `nieuw` for an added record.
    virtual void NaOpslaan(bool /*nieuw*/) {}
    // The message for a duplicate key; by default dubbeleSleutelMelding (a
    // window whose message names the key builds it here).
    virtual QString DubbeleSleutelMelding() const { return m_opties.dubbeleSleutelMelding; }
    // After a failed save was reported, still in the mode (where the focus goes).
    virtual void NaOpslaanFout() {}
    // After "&Verwijderen" was confirmed, before the record goes: false keeps
    // the record. MagVerwijderen runs after the lock probe, before the question.
    virtual bool MagVerwijderen() { return true; }
    virtual void VoorVerwijderen() {}
    // The control that gets the focus when a mode starts (for "&Nieuw" with
    // a typed key as well).
    // By default the first field of the tab showing (or of the window).
    virtual QWidget *EersteVeld();
    // "&Nieuw": prepare the search field; by default it is emptied and
    // focused. `sleutelBehouden` when "&Wijzigen" adds the typed key.
    virtual void BijNieuw(bool sleutelBehouden);
    // "&Zoeken": the window's own search window.
    virtual void Zoeken() {}
    // Every mode change, after the common controls were set.
    virtual void ModusGewijzigd() {}
    // Another record became current while browsing (after the search field
    // shows its key): windows with plain edits fill them here.
    virtual void RecordGewijzigd() {}
    // "&Annuleren" ended a mode, after the record's changes were cancelled.
    virtual void NaAnnuleren() {}

    // The windows' messages and refusals: information icon, OK.
    static void Informatie(const QString &tekst);
    // An empty table tells the user "Er zijn geen gegevens ingevoerd" and
    // gives true.
    bool MeldLegeTabel();
    // The current record: takes its lock and, when it is free, puts it into
    // edit mode with WijzigModus and focuses EersteVeld; a held record is
    // told (who holds it) and the window stays browsing.
    void StartWijzigen();
    // "&Nieuw" under the key the user typed, as "&Wijzigen" adds a key it
    // does not find. The text is read before any question: leaving the
    // search field for a message puts the current key back into it.
    void NieuwMetSleutel(const QString &tekst);

    // A click on a button or its Alt key does not leave the field the user is
    // in: a choice box there is checked as leaving it would be (its message,
    // the focus kept) and false when it refuses. "&Opslaan" asks it first.
    bool KeuzesGeldig();

    // Switches the enabled state of the common controls (and the panels).
    void ZetModus(bool inModus);
    // The search field shows the current record's key.
    void ToonSleutel();

    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void startNieuw(bool sleutelBehouden);
    void zoekTekstGewijzigd(const QString &tekst);
    void zoekVeldVerlaten();
    void focusEersteVeld();
    bool isBeschikbaar(QPushButton *knop) const;
    db::LocateOptions zoekOpties() const;

    QPointer<db::Dataset> m_tabel;
    QString m_sleutel;
    OnderhoudOpties m_opties;
    QPointer<QWidget> m_navigator;
    QList<QPointer<QWidget>> m_panels;
    // The buttons, navigator and panels each mode enables.
    onderhoud::ModusKnoppen m_knoppen;
    // The keys of every maintenance window.
    QList<onderhoud::Toets> m_toetsen;
    bool m_afgesloten = false;
    // The window's table, given back first, and the further shared tables
    // it works on.
    tabelgebruik::Gebruik m_tabelGebruik;
    tabelgebruik::Gebruiken m_gebruiken;
    bool m_typend = false;
    bool m_getoond = false;
    QPointer<db::DataSource> m_bron;
    QPointer<QTabWidget> m_tabs;
    // The first field per tab page (null without tabs), in the rows' order.
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> m_eersteVelden;
};

