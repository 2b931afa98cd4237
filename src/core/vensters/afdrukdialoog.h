#pragma once
// What every selection dialog of a printed document shares: the frame (a
// "Selectie:" panel for the inputs, "Naar printer" / "Naar scherm",
// "&Uitvoeren" and "&Afsluiten"), the checks of the inputs in a fixed order,
// the empty-selection message, printing or previewing, and taking back what
// the dialog changed on the shared tables.

#include "platform/controls/form.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDate;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace controls {
class ChoiceBox;
class DateEdit;
class DatePair;
} // namespace controls

namespace report {
class Cursor;
class Report;
} // namespace report

inline const QString LegeSelectieMelding = QStringLiteral("De door u opgegeven selectie is leeg.");

// One check of an input: when `fout` holds, `melding` is shown as an error
// and `veld` gets the focus.
struct InvoerControle {
    std::function<bool()> fout;
    QString melding;
    QWidget *veld = nullptr;
};
// Runs the checks in order; false at the first that fails. The message is
// an error box, or told by `melden` (a plain message: dlg::showMessage).
bool ControleerInvoer(const QList<InvoerControle> &controles,
                      const std::function<void(const QString &)> &melden = {});
// Checks a text is empty / no whole number (for the usual range checks).
// Blanks are text: several dialogs start with a range of blanks.
bool IsLeeg(const QLineEdit *edit);
bool IsGeenGeheelGetal(const QLineEdit *edit);
// The date field's text is no date.
bool IsGeenDatum(const controls::DatePair *datum);
bool IsGeenDatum(const controls::DateEdit *datum);

// "De door u opgegeven selectie is leeg." as an information box.
void MeldLegeSelectie(const QString &titel = QStringLiteral("Afdrukken"));
// True when the cursor holds no row (it is left on its first row).
bool SelectieIsLeeg(report::Cursor &selectie);

// Prints the report ("Naar printer") or previews it ("Naar scherm"). A
// printer that fails is reported with an error box; returns whether the
// report went out.
bool AfdrukkenOfTonen(report::Report &report, bool naarScherm);

// Takes back, in reverse order, what was registered, when it goes out of
// scope (also when printing throws) or when asked.
class Herstel {
public:
    Herstel() = default;
    ~Herstel();
    Herstel(const Herstel &) = delete;
    Herstel &operator=(const Herstel &) = delete;
    void bijAfloop(std::function<void()> terugzetten);
    void nu();

private:
    std::vector<std::function<void()>> m_acties;
};

// A range of two edits on one row ("Ordernummer van" [1] "t/m" [99999999]).
struct Bereik {
    QLineEdit *Van = nullptr;
    QLineEdit *TotEnMet = nullptr;
};

// A range of two date fields on one row ("Periode" [..] "t / m" [..]).
struct DatumBereik {
    controls::DateEdit *Van = nullptr;
    controls::DateEdit *TotEnMet = nullptr;
};

// One radio button or check box of a group: its component name and text.
struct GroepKeuze {
    QString naam;
    QString tekst;
};

// A framed group of radio buttons of their own ("Soort grafiek").
struct KeuzeGroep {
    QGroupBox *Groep = nullptr;
    QList<QRadioButton *> Knoppen;
    // The index of the chosen button (0 when none is).
    int gekozen() const;
};

// Where a group goes: on a row of its own under the selection panel (and
// the groups before it), or beside the group before it.
enum class GroepPlaats { Onder, Ernaast };

// The frame's names and captions where a dialog's own differ, and whether
// it offers printer or screen:
//   AfdrukDialoogOpties(S("Omzetgrafiek per artikelgroep")).selectie("SelectieGroupBox", S("Selectie"))
//       .knoppen("DoorgaanBitBtn", S("&Doorgaan"), "SluitenBitBtn", S("&Afsluiten")).alleenScherm()
struct AfdrukDialoogOpties {
    explicit AfdrukDialoogOpties(const QString &caption) : titel(caption) {}
    // The selection panel's component name and caption.
    AfdrukDialoogOpties &selectie(const char *naam, const QString &tekst)
    {
        selectieNaam = naam;
        selectieTitel = tekst;
        return *this;
    }
    // The component names and captions of "&Uitvoeren" and "&Afsluiten".
    AfdrukDialoogOpties &knoppen(const char *uitvoerenNaam, const QString &uitvoeren, const char *afsluitenNaam,
                                 const QString &afsluiten)
    {
        uitvoerenKnopNaam = uitvoerenNaam;
        uitvoerenTekst = uitvoeren;
        afsluitenKnopNaam = afsluitenNaam;
        afsluitenTekst = afsluiten;
        return *this;
    }
    // No "Naar printer" / "Naar scherm" (the buttons at the top): the
    // report always goes to the preview, from where the user prints it.
    AfdrukDialoogOpties &alleenScherm()
    {
        printerKeuze = false;
        return *this;
    }

    QString titel;
    QByteArray selectieNaam = "SelectiePanel";
    QString selectieTitel = QStringLiteral("Selectie:");
    QByteArray uitvoerenKnopNaam = "UitvoerenBitBtn";
    QString uitvoerenTekst = QStringLiteral("&Uitvoeren");
    QByteArray afsluitenKnopNaam = "AfsluitenBitBtn";
    QString afsluitenTekst = QStringLiteral("&Afsluiten");
    bool printerKeuze = true;
};

// A "Ja" / "Nee" radio pair on one row.
struct JaNeeKeuze {
    QRadioButton *Ja = nullptr;
    QRadioButton *Nee = nullptr;
    bool ja() const;
};

// The frame of a selection dialog. A dialog adds its inputs to
// selectieLayout() (or row by row with the voeg...Toe pieces), framed groups
// of choices under it, and does its work in Uitvoeren(); it frees itself
// when closed. The production print dialogs are made of these pieces only
// (see docs/vensters.md).
class TAfdrukDialoog : public controls::Form {
    Q_OBJECT
public:
    explicit TAfdrukDialoog(const QString &caption, QWidget *parent = nullptr);
    explicit TAfdrukDialoog(const AfdrukDialoogOpties &opties, QWidget *parent = nullptr);

    QGroupBox *SelectiePanel;
    QWidget *FunctionPanel;
    // Null with AfdrukDialoogOpties::alleenScherm().
    QRadioButton *PrinterRadioButton = nullptr;
    QRadioButton *SchermRadioButton = nullptr;
    QPushButton *UitvoerenBitBtn;
    QPushButton *AfsluitenBitBtn;

    QGridLayout *selectieLayout() const { return m_selectie; }
    // A labelled edit on the next row of the selection panel.
    QLineEdit *voegInvoerToe(const QString &objectName, const QString &label, const QString &tekst,
                             int maxLength = 0);
    // A range on the next row; with `geheleGetallen` both edits take only
    // digits and backspace (customer, order and article bounds). The
    // lengths are each edit's most characters (0: no limit).
    Bereik voegBereikToe(const QString &vanNaam, const QString &totNaam, const QString &label,
                         const QString &totLabel, const QString &van, const QString &tot, bool geheleGetallen,
                         int totMaxLength = 0, int vanMaxLength = 0);
    // A whole-number edit on the next row (a batch or production number):
    // digits and backspace only.
    QLineEdit *voegGeheelGetalToe(const QString &objectName, const QString &label, const QString &tekst,
                                  int maxLength = 0);
    // A number edit on the next row: "." typed becomes ",".
    QLineEdit *voegGetalToe(const QString &objectName, const QString &label, const QString &tekst);
    // Two of the program's date fields (each with its calendar button) on
    // the next row, as a range's edits stand, holding `van` and `tot`.
    DatumBereik voegDatumBereikToe(const QString &vanNaam, const QString &totNaam, const QString &label,
                                   const QString &totLabel, const QDate &van, const QDate &tot);
    // A list of fixed items on the next row, the first chosen.
    QComboBox *voegKeuzelijstToe(const QString &objectName, const QString &label, const QStringList &items);
    // A date field with its picker on the next row, holding `datum`; a
    // non-empty `dagLabelNaam` adds the weekday label after the picker.
    controls::DatePair *voegDatumToe(const QString &tekstNaam, const QString &kiezerNaam, const QString &label,
                                     const QDate &datum, const QString &dagLabelNaam = {});
    // A J/N box on the next row holding `letter` (first letter kept in
    // capitals, double click J <-> N, any other letter refused on leaving).
    controls::ChoiceBox *voegKeuzeToe(const QString &objectName, const QString &label, const QString &letter);
    // "Ja" / "Nee" on the next row under a question; `ja` chooses "Ja".
    JaNeeKeuze voegJaNeeToe(const QString &jaNaam, const QString &neeNaam, const QString &vraag, bool ja);
    // A check box on the next row.
    QCheckBox *voegVinkToe(const QString &objectName, const QString &tekst, bool aan = false);
    // A framed group of radio buttons of their own under the selection
    // panel, `gekozen` chosen; with `rijen` the buttons fill columns of that
    // many rows (0: one column).
    KeuzeGroep voegKeuzeGroepToe(const QString &groepNaam, const QString &titel, const QList<GroepKeuze> &keuzes,
                                 int gekozen, int rijen = 0, GroepPlaats plaats = GroepPlaats::Onder);
    // A framed group of check boxes under each other, under the selection
    // panel; `aan`: all checked.
    QList<QCheckBox *> voegVinkGroepToe(const QString &groepNaam, const QString &titel,
                                        const QList<GroepKeuze> &vinken, bool aan,
                                        GroepPlaats plaats = GroepPlaats::Onder);
    // "Naar scherm" chosen, or no choice offered.
    bool naarScherm() const;

    void UitvoerenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    virtual void Uitvoeren() = 0;

private:
    QLineEdit *maakInvoer(const QString &objectName, const QString &tekst, int maxLength);
    // The next row: label, first field, the second's label, second field.
    void plaatsBereik(const QString &label, QWidget *van, const QString &totLabel, QWidget *tot);
    QGroupBox *maakGroep(const QString &groepNaam, const QString &titel, GroepPlaats plaats);
    QGridLayout *m_selectie;
    // The column of the selection panel and the groups under it; the row
    // of groups that the last group went into.
    QVBoxLayout *m_links;
    QHBoxLayout *m_groepenRij = nullptr;
};
