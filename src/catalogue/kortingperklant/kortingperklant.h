#pragma once
// What the two single-record windows for a customer's prices share: one
// row of debkrtar (a price agreement per article) or of debkrtag (a
// discount per article group) at a time, found by the customer number and
// the second key typed in two fields. The fields are not bound to the
// table: RefreshDataOnScreen puts the current row in them, and "&Opslaan"
// inserts or changes the row from their texts. Typing a customer moves to
// its first row; typing the second key as well moves to that row.
//
// Built on the maintenance window (onderhoud.h) for its buttons, navigator,
// modes and the refusal to close in a mode, but without a search field and
// without a lock probe: the engine's lock when the row is written is the
// only one. Each window states its rows, the second key and its texts, and
// the steps where the two differ.

#include "core/vensters/onderhoud.h"

#include <QLineEdit>
#include <QString>

#include <optional>

class QPushButton;

namespace db {
class Table;
} // namespace db

class TKortingPerKlantForm : public TOnderhoudForm {
    Q_OBJECT
public:
    explicit TKortingPerKlantForm(QWidget *owner = nullptr);
    ~TKortingPerKlantForm() override;

    QLineEdit *DebiteurNummerEdit = nullptr;
    QPushButton *DebiteurZoekenSpeedButton = nullptr;
    QLineEdit *DebiteurNaamEdit = nullptr;
    QLineEdit *DebiteurAdresEdit = nullptr;
    QLineEdit *DebiteurWoonplaatsEdit = nullptr;
    // The second key (article code or group code) and its description.
    QLineEdit *KodeEdit = nullptr;
    QPushButton *KodeZoekenSpeedButton = nullptr;
    QLineEdit *OmschrijvingEdit = nullptr;

    // The current row in the fields (or empty fields on an empty table).
    void RefreshDataOnScreen();
    // Empties the customer number, the second key and the values.
    void ClearDataOnScreen();

    void NieuwClick();
    void WijzigenBitBtnClick() override;
    void VerwijderenClick();
    void AnnulerenBitBtnClick() override;

    void DebiteurZoeken();
    void KodeZoekenClick();

protected:
    struct Velden {
        const char *klant, *klantKnop, *naam, *adres, *plaats;
        const char *kode, *kodeKnop, *omschrijving;
    };
    struct Teksten {
        // The second key's field in the rows table.
        QString kodeVeld;
        // "&Wijzigen" for a customer without rows, and for a missing pair
        // (the description shown is put in).
        QString klantVraag;
        QString kodeVraag;
    };
    // After BouwVenster: finds the shared controls and connects them.
    void Koppel(const Velden &velden, const Teksten &teksten);

    // The customer number typed, if it is one.
    std::optional<int> Klant() const;
    bool KlantBestaat() const;
    // The second key as the table stores it (a number or a text); an
    // invalid QVariant for a text that cannot be one.
    virtual QVariant Kode() const = 0;
    // Looks up the second key: shows its description (and what else the
    // window shows of it) and gives whether it exists.
    virtual bool ToonKode() = 0;
    // The values of the current row into their fields, and empty.
    virtual void ToonWaarden() = 0;
    virtual void LeegWaarden() = 0;
    // The values of the fields into the table's row being written.
    virtual void SchrijfWaarden(db::Table &rijen) = 0;
    // The search over the second key; true when one was chosen.
    virtual bool KiesKode() = 0;
    // The enabled controls of the window as the mode and the second key
    // leave them.
    virtual void ZetBesturing() = 0;
    // The value field that editing starts in.
    virtual QWidget *WaardeVeld() const = 0;
    // A customer field emptied by the second key as well (the group window).
    virtual bool LegeKodeWistAlles() const { return false; }
    // "&Wijzigen" without a customer number does nothing (the group window);
    // otherwise the empty number counts as 0.
    virtual bool KlantNodig() const { return false; }
    // "&Wijzigen" added the missing pair: the focus goes to the values.
    virtual void NaNieuwPaar() { WaardeVeld()->setFocus(); }

    // Both the customer and the second key have a row; the table stands on it.
    bool ZoekRij();
    // "&Nieuw" with the customer number and the second key kept as they are
    // typed (when asked), the focus given.
    void StartNieuw(bool klantBehouden, bool kodeBehouden, QWidget *focus);
    void StartWijzig();

    void ZetSleutel(const QString &) override {}
    bool Bewaar() override;
    void NaOpslaan(bool nieuw) override;
    void NaOpslaanFout() override;
    void ModusGewijzigd() override;
    void RecordGewijzigd() override;
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;


private:
    void klantGewijzigd();
    void kodeGewijzigd();
    void toonKlant();
    void naarBrowse();
    bool isOns(QObject *o) const;

    Teksten m_teksten;
    // Counts the handlers that put texts in the fields themselves.
    int m_bezig = 0;
    bool m_klantZoekenOpen = false;
};
