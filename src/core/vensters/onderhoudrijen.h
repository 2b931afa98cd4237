#pragma once
// The rows of a maintenance window, as the window states them; the base
// (TOnderhoudForm::BouwVenster) makes the controls from them, through the
// RijenBouwer below, which a frame that is no maintenance window (the order
// header) uses for its own rows. A row names its
// label, its component name, the field of the record it shows and its kind;
// a row without a field makes the same control unbound (for settings that do
// not live in the table). Tabs, groups and data panels are rows as well; each
// holds the rows after it, up to the next tab or its Einde().
//
//   BouwVenster(HoofdDataModule->RoutesDS, {
//       onderhoud::Sleutel(QStringLiteral("Kode")),
//       onderhoud::Paneel("RoutesDataPanel"),
//       onderhoud::Edit(QStringLiteral("Omschrijving"), "OmschrijvingDBEdit", QStringLiteral("Omschrijving")),
//       onderhoud::Getal(QStringLiteral("Volgorde"), "VolgordeDBEdit", QStringLiteral("Volgorde")).MetEenheid("min"),
//   });
//
// Data controls outside a Paneel are enabled only in a mode, each on its own;
// a Paneel is enabled as a whole. The search field, read-only and computed
// rows stay as they are. The search field's row (Sleutel) takes the same
// buttons, label and read-only field beside it as any other row.

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace db {
class DataSource;
}

namespace onderhoud {

enum class Soort {
    Edit,       // DBEdit (QLineEdit unbound)
    Memo,       // DBMemo
    JN,         // the one-letter choice "J"/"N" (DBChoiceBox, ChoiceBox unbound)
    Keuzelijst, // a list of fixed items (DBComboBox, editable QComboBox unbound)
    Opzoek,     // a list from another table (DBLookupComboBox)
    Datum,      // a date typed as dd-mm-yyyy
    DatumKiezer, // unbound: a date typed as dd-mm-yyyy with a calendar (controls::DateEdit)
    Getal,      // a number with the number keys ("." becomes ","), shown with its picture
    Tekst,      // a field shown read-only (DBLabel)
    Berekend,   // a text computed from the current record (QLabel)
    Sleutel,    // the search field ZoekEdit, which carries the key
    Vrij,       // a widget the window makes itself, for what a row cannot say
    Tab,        // a page of the window's tab control
    Groep,      // a framed group with a caption
    Paneel,     // a data panel: enabled only in a mode
    Kolom,      // a column; Kolom rows that follow each other stand side by side
    Einde,      // closes the innermost Groep, Paneel or Kolom
    Kop,        // a caption on a line of its own over the rows after it ("Recept:")
};

struct Rij {
    Soort soort = Soort::Edit;
    QString label;
    QString naam;  // component name
    QString veld;  // field of the record; empty for an unbound control
    QString picture;
    QString eenheid; // shown after the control ("cm", "%")
    QStringList items;
    int maxLengte = 0;
    // The control's width in characters (0: as wide as the column lets it);
    // `breedteVast` off: at least that wide.
    int breedte = 0;
    bool breedteVast = true;
    // A Kolom's share of the spare width beside the other columns.
    int rek = 1;
    // The control's hint.
    QString hint;
    bool alleenLezen = false;
    // For a one-letter choice: every typed change is checked, not only leaving.
    bool controleBijWijzigen = false;
    // Sleutel with a numeric key: only digits can be typed.
    bool alleenCijfers = false;
    // Sleutel and Edit: letters are typed in capitals (codes).
    bool hoofdletters = false;
    // A button beside the control ("Lettertype", "...", a search).
    QString knopNaam, knopTekst;
    std::function<void()> knopKlik;
    // Small tool buttons beside the control ("...", "+"); without focus their
    // keys work on the control.
    struct SnelKnop {
        QString naam, tekst, hint;
        bool focus = false;
    };
    QList<SnelKnop> snelKnoppen;
    // A label beside the control (a date's day name), its width in characters.
    QString labelNaam;
    int labelBreedte = 0;
    // A read-only field after the control and its buttons, with its label
    // before it: what the typed code stands for (an article's description).
    // Not a tab stop; it takes the row's spare width, at least `tekens` wide.
    QString leesVeldNaam, leesVeldLabel;
    int leesVeldBreedte = 0;
    // Opzoek: the list's data source, the field stored and the field shown.
    db::DataSource *lijstBron = nullptr;
    QString lijstSleutel, lijstVeld;
    // Berekend: the text for the current record.
    std::function<QString()> berekening;
    // Vrij: makes the widget under the given parent.
    std::function<QWidget *(QWidget *)> maak;

    Rij &MetEenheid(const QString &e) { eenheid = e; return *this; }
    Rij &MetLengte(int n) { maxLengte = n; return *this; }
    // Narrow fields (numbers with a unit) leave room for the others; beside
    // a button the control is at least this wide.
    Rij &Breedte(int tekens, bool vast = true)
    {
        breedte = tekens;
        breedteVast = vast;
        return *this;
    }
    Rij &Rek(int r) { rek = r; return *this; }
    Rij &MetHint(const QString &h) { hint = h; return *this; }
    Rij &MetSnelKnop(const char *naam, const QString &tekst, const QString &hint, bool focus = false)
    {
        snelKnoppen << SnelKnop{QString::fromLatin1(naam), tekst, hint, focus};
        return *this;
    }
    Rij &MetLabel(const char *naam, int tekens)
    {
        labelNaam = QString::fromLatin1(naam);
        labelBreedte = tekens;
        return *this;
    }
    Rij &MetLeesVeld(const char *naam, const QString &label, int tekens)
    {
        leesVeldNaam = QString::fromLatin1(naam);
        leesVeldLabel = label;
        leesVeldBreedte = tekens;
        return *this;
    }
    Rij &AlleenLezen() { alleenLezen = true; return *this; }
    Rij &ControleBijWijzigen() { controleBijWijzigen = true; return *this; }
    Rij &AlleenCijfers() { alleenCijfers = true; return *this; }
    Rij &Hoofdletters() { hoofdletters = true; return *this; }
    Rij &MetKnop(const char *naam, const QString &tekst, std::function<void()> klik)
    {
        knopNaam = QString::fromLatin1(naam);
        knopTekst = tekst;
        knopKlik = std::move(klik);
        return *this;
    }
};

Rij Edit(const QString &label, const char *naam, const QString &veld = {});
Rij Memo(const QString &label, const char *naam, const QString &veld = {});
Rij JN(const QString &label, const char *naam, const QString &veld = {});
Rij Keuzelijst(const QString &label, const char *naam, const QString &veld, const QStringList &items);
Rij Opzoek(const QString &label, const char *naam, const QString &veld, db::DataSource *lijst,
           const QString &lijstSleutel, const QString &lijstVeld);
Rij Datum(const QString &label, const char *naam, const QString &veld = {});
Rij DatumKiezer(const QString &label, const char *naam);
Rij Getal(const QString &label, const char *naam, const QString &veld = {}, const QString &picture = {});
Rij Tekst(const QString &label, const char *naam, const QString &veld);
Rij Berekend(const QString &label, const char *naam, std::function<QString()> berekening);
Rij Sleutel(const QString &label);
Rij Vrij(const QString &label, std::function<QWidget *(QWidget *)> maak);
Rij Tab(const char *naam, const QString &titel);
Rij Groep(const char *naam, const QString &titel);
Rij Paneel(const char *naam);
Rij Kolom(const char *naam);
Rij Einde();
Rij Kop(const QString &tekst);

// A control as wide as `tekens` digits and its frame (the width of a row's
// Breedte); `vast`: no wider either.
void ZetBreedte(QWidget *w, int tekens, bool vast = true);

// Builds rows into a widget and its layout: the tabs, groups, data panels
// and columns, each control with its component name, width, unit, label and
// buttons, and the focus order of the rows. The hooks are what the owner
// does with what is made; without them the rows are plain controls.
//
//   auto *lay = new QVBoxLayout(frame);
//   onderhoud::RijenBouwer b(frame, lay, nullptr, {});
//   b.Bouw({onderhoud::Kolom("Links"), onderhoud::Edit("Tijd", "TijdEdit").MetLengte(5).Breedte(5), ...});
//   b.ZetFocusVolgorde();
class RijenBouwer {
public:
    struct Haken {
        // The control of a Sleutel row (TOnderhoudForm: its search field, set
        // up for the row); none: the row makes nothing.
        std::function<QWidget *(const Rij &, QWidget *ouder)> sleutel;
        // A data panel, or a data row outside one: enabled only in a mode.
        std::function<void(QWidget *)> dataPaneel;
        // Right before the first tab, group or panel of the top level (the
        // window's buttons go there, below the header rows).
        std::function<void()> voorBlok;
        // The component name of the tab control.
        QString tabsNaam = QStringLiteral("PageControl1");
        // The space between rows (negative: the style's).
        int rijAfstand = -1;
    };

    RijenBouwer(QWidget *basis, QVBoxLayout *inhoud, db::DataSource *bron, Haken haken);
    ~RijenBouwer();
    RijenBouwer(const RijenBouwer &) = delete;
    RijenBouwer &operator=(const RijenBouwer &) = delete;

    void Bouw(const QList<Rij> &rijen);
    // Tab follows the rows: each control, then its buttons that take the focus.
    void ZetFocusVolgorde() const;

    QTabWidget *Tabs() const;
    const QList<QWidget *> &FocusVolgorde() const;
    // The first field of each tab page (null without tabs), in the rows' order.
    const QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> &EersteVelden() const;

private:
    struct Staat;
    std::unique_ptr<Staat> d;
};

// A row that shows the record (and so is enabled only in a mode when it
// stands outside a data panel).
bool IsGegevensRij(const Rij &rij);

} // namespace onderhoud
