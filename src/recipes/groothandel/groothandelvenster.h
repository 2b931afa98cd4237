#pragma once
// The base of the windows over a wholesaler's records (his prices, his
// assortment, his purchase order): the head over the wholesalers (the
// number field ZoekEdit with its search, the navigator, the name), the
// editing unit and what its mode enables and disables, Esc in a mode, the
// refusal to close in a mode, and the data module's tables the window
// opened, closed once when it closes. A window states its controls, its
// keys outside a mode (a key table, ZetToetsen) and its commands.

#include "core/algemeen/bewerking.h"
#include "core/start/tabelgebruik.h"
#include "core/vensters/toetsen.h"
#include "platform/controls/form.h"

#include <QList>

#include <functional>
#include <initializer_list>

class QFormLayout;
class QLineEdit;
class QToolButton;

namespace db {
class Dataset;
class Table;
} // namespace db
namespace controls {
class DBLabel;
class DBNavigator;
} // namespace controls

class TGroothandelVenster : public controls::Form {
    Q_OBJECT
public:
    bewerking::Bewerking &Bewerking() { return m_bewerking; }
    const bewerking::Vlag InvoegModus{m_bewerking, &bewerking::Bewerking::InvoegModus};
    const bewerking::Vlag WijzigModus{m_bewerking, &bewerking::Bewerking::WijzigModus};

    QLineEdit *ZoekEdit = nullptr;
    QToolButton *GroothandelZoekenSpeedButton = nullptr;
    controls::DBNavigator *GroothandelDBNavigator = nullptr;
    controls::DBLabel *GroothandelNaamDBText = nullptr;

    void GroothandelZoekenSpeedButtonClick();

protected:
    // `tabel` is the one the editing unit works on; `sluitWeigering` the
    // text that refuses closing in a mode.
    TGroothandelVenster(QWidget *owner, db::Dataset *tabel, const QString &sluitWeigering);

    // The head: ZoekEdit, its search and the navigator on one row, the name
    // under it, as two rows of `kop`. ZoekEdit follows the current
    // wholesaler (ToonNummer) and a number typed there moves to its
    // wholesaler (ZoekTekstGewijzigd).
    void MaakZoekKop(QWidget *parent, QFormLayout *kop, const QString &nummerLabel, const QString &naamLabel);
    // The navigator over the wholesalers and the name, for a head without ZoekEdit.
    controls::DBNavigator *MaakGroothandelNavigator(QWidget *parent);
    controls::DBLabel *MaakGroothandelNaam(QWidget *parent);
    // Takes a use of each shared table (opened when closed) and refreshes
    // it; the uses are given back with the window, so a table another
    // window still uses stays open.
    void OpenTabellen(std::initializer_list<db::Table *> tabellen);
    // The controls a mode disables, and those it enables.
    void ZetModusKnoppen(const QList<QWidget *> &buitenModus, const QList<QWidget *> &inModus);
    void ZetModus(bool inModus);
    // GroothandelTabel on the wholesaler of ZoekEdit's number; false for an
    // empty field or a number no wholesaler has.
    bool ZoekGroothandel() const;
    int GroothandelNummer() const;

    // Esc in a mode.
    virtual void Annuleer() {}
    // The keys outside a mode (core/vensters/toetsen.h); in a mode only Esc
    // acts (Annuleer).
    void ZetToetsen(QList<onderhoud::Toets> toetsen) { m_toetsen = std::move(toetsen); }
    // The keys of a window over the records of `tabel`: Up to its next
    // record and Down to its previous one, Insert `nieuw` and Enter
    // `wijzig` (on a button Enter is that button's).
    QList<onderhoud::Toets> BladerToetsen(db::Dataset *tabel, std::function<void()> nieuw,
                                          std::function<void()> wijzig) const;
    virtual void ToonNummer() {}
    virtual void ZoekTekstGewijzigd(const QString &tekst);
    // How the refusal to close is shown: an information box.
    virtual void MeldSluitWeigering(const QString &tekst);

    bool formKeyDown(QKeyEvent *event) final;
    bool formCloseQuery() final;
    void formClose() override;

private:
    bewerking::Bewerking m_bewerking;
    QList<QWidget *> m_buitenModus;
    QList<QWidget *> m_inModus;
    QList<onderhoud::Toets> m_toetsen;
    bool m_afgesloten = false;
    tabelgebruik::Gebruiken m_gebruiken;
};
