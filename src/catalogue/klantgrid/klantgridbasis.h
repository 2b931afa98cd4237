#pragma once
// What every customer-grid window shares: one customer at a time (number,
// search, first/previous/next/last, read-only name, address and place) over
// a grid of that customer's rows, the buttons of the mode on the right, and
// the mode itself in the editing unit. Closing in a mode is refused without
// a word; Esc in a mode asks "Wilt u de huidige bewerking ongedaan maken?"
// before it cancels. The article rows (TKlantGridForm) and the discounts per
// article group are built on it; each window makes its grid and its tables
// and states what its buttons do.

#include "core/algemeen/bewerking.h"
#include "platform/controls/dbgrid.h"
#include "platform/controls/form.h"

#include <QColor>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace db {
class Table;
} // namespace db

// The parts a customer grid window is made of.
namespace klantgrid {

// The grey of the read-only fields and the computed columns.
inline const QColor Licht3D{227, 227, 227};

// The buttons of a customer-grid window with their component names and
// captions: "  &Zoeken", the four customer moves, four buttons of the mode
// (the fourth, `extra`, differs per window), and "&Afsluiten". None takes the
// focus: the number edit and the grid keep it.
struct Knoppen {
    QPushButton *Zoeken, *First, *Vorige, *Volgende, *Last;
    QPushButton *Invoegen, *Wijzigen, *Verwijderen, *Extra, *Opslaan, *Annuleren, *Afsluiten;
};
Knoppen MaakKnoppen(QWidget *venster, const char *extraNaam, const QString &extraTekst);
// The window's layout: the customer panel over the grid, the buttons right.
void Schik(QWidget *venster, QWidget *zoekPanel, QWidget *grid, const Knoppen &k);
// A grid column: field, title, width and number picture ("0.000").
controls::GridColumn Kolom(const char *veld, const char *titel, int breedte, const char *formaat = "");

// The customer panel at the top, "ZoekPanel": the label, the number edit
// "DebiteurnummerEdit" (up to 8 digits), the search button
// "DebiteurZoekenSpeedButton" ("...") and the three read-only grey edits for
// name, address and place under the names the window gives them.
struct KlantPaneel {
    QWidget *Paneel;
    QLineEdit *Nummer;
    QPushButton *Zoeken;
    QLineEdit *Naam, *Adres, *Plaats;
};
KlantPaneel MaakKlantPaneel(QWidget *venster, const QString &label, const char *naamNaam, const char *adresNaam,
                            const char *plaatsNaam);
// "Zoek klant" over the customers, starting at the number in `nummer`; the
// customer chosen goes into it.
void ZoekKlant(QLineEdit *nummer);

// The mode of the editing unit as the number the windows compare
// (`Modus <= 1`): 0 changing, 1 adding, 2 browsing.
class ModusNummer {
public:
    explicit ModusNummer(const bewerking::Bewerking &b) : m_b(&b) {}
    ModusNummer(const ModusNummer &) = delete;
    ModusNummer &operator=(const ModusNummer &) = delete;
    operator int() const;
    static bewerking::Modus Van(int nummer);

private:
    const bewerking::Bewerking *m_b;
};

} // namespace klantgrid

class TKlantGridBasisForm : public controls::Form {
    Q_OBJECT
public:
    explicit TKlantGridBasisForm(QWidget *owner = nullptr);
    ~TKlantGridBasisForm() override;

    QWidget *ZoekPanel = nullptr;
    QLineEdit *DebiteurnummerEdit = nullptr;
    QPushButton *DebiteurZoekenSpeedButton = nullptr;
    QPushButton *ZoekenBitBtn = nullptr;
    QPushButton *FirstBitBtn = nullptr;
    QPushButton *VorigeBitBtn = nullptr;
    QPushButton *VolgendeBitBtn = nullptr;
    QPushButton *LastBitBtn = nullptr;
    QPushButton *InvoegenBitBtn = nullptr;
    QPushButton *WijzigenBitbtn = nullptr;
    QPushButton *VerwijderenBitBtn = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;
    // The customers ("debavl.db", by number).
    db::Table *DebiTable = nullptr;

private:
    bewerking::Bewerking m_bewerking;

public:
    bewerking::Bewerking &Bewerking() { return m_bewerking; }
    const klantgrid::ModusNummer Modus{m_bewerking};
    void ZetModus(int modus) { m_bewerking.ZetModus(klantgrid::ModusNummer::Van(modus)); }

    // The customer of the number text exists in debavl.
    bool KlantBestaat(const QString &tekst);
    // "Zoek klant", from the number shown; the choice goes into the number edit.
    void ZoekenBitBtnClick();
    virtual void AnnulerenBitBtnClick() = 0;

protected:
    // The customers' table, the customer panel (with the names of its three
    // read-only edits) and the buttons (the fourth of the mode is the
    // window's own). The number edit's changes go to NummerGewijzigd.
    struct Klantdeel {
        QLineEdit *Naam, *Adres, *Plaats;
        QPushButton *Extra;
    };
    Klantdeel BouwKlantdeel(const QString &label, const char *naamNaam, const char *adresNaam, const char *plaatsNaam,
                            const char *extraNaam, const QString &extraTekst);
    // The customer panel over the grid, the buttons right.
    void Schik(QWidget *grid);
    virtual void NummerGewijzigd() = 0;

    // The customer number shown, when the text is one.
    std::optional<int> Klant() const;
    // Name, address and place of the customer of the number text, or
    // empty; `adresInkorten` trims the address of street and house number.
    void ToonKlantGegevens(const QString &tekst, bool adresInkorten = true);
    // A warning (OK); then the customer panel is enabled and the number
    // edit has the focus. Gives false, for the checks that end with it.
    bool Waarschuw(const QString &tekst);

    // Esc in a mode asks before it cancels.
    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;

private:
    QLineEdit *m_naam = nullptr;
    QLineEdit *m_adres = nullptr;
    QLineEdit *m_plaats = nullptr;
    klantgrid::Knoppen m_knoppen{};
};
