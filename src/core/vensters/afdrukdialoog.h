#pragma once
// What every selection dialog of a printed document shares: the frame (a
// "Selectie:" panel for the inputs, "Naar printer" / "Naar scherm",
// "&Uitvoeren" and "&Afsluiten"), the checks of the inputs in a fixed order,
// the empty-selection message, printing or previewing, and taking back what
// the dialog changed on the shared tables.

#include "platform/controls/form.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QDate;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace controls {
class ChoiceBox;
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
// Runs the checks in order; false at the first that fails.
bool ControleerInvoer(const QList<InvoerControle> &controles);
// Checks a text is empty / no whole number (for the usual range checks).
// Blanks are text: several dialogs start with a range of blanks.
bool IsLeeg(const QLineEdit *edit);
bool IsGeenGeheelGetal(const QLineEdit *edit);
// The date field's text is no date.
bool IsGeenDatum(const controls::DatePair *datum);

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

// A "Ja" / "Nee" radio pair on one row.
struct JaNeeKeuze {
    QRadioButton *Ja = nullptr;
    QRadioButton *Nee = nullptr;
    bool ja() const;
};

// The frame of a selection dialog. A dialog adds its inputs to
// selectieLayout() (or row by row with the voeg...Toe pieces) and does its
// work in Uitvoeren(); it frees itself when closed. The production print
// dialogs are made of these pieces only (see docs/vensters.md).
class TAfdrukDialoog : public controls::Form {
    Q_OBJECT
public:
    explicit TAfdrukDialoog(const QString &caption, QWidget *parent = nullptr);

    QGroupBox *SelectiePanel;
    QWidget *FunctionPanel;
    QRadioButton *PrinterRadioButton;
    QRadioButton *SchermRadioButton;
    QPushButton *UitvoerenBitBtn;
    QPushButton *AfsluitenBitBtn;

    QGridLayout *selectieLayout() const { return m_selectie; }
    // A labelled edit on the next row of the selection panel.
    QLineEdit *voegInvoerToe(const QString &objectName, const QString &label, const QString &tekst,
                             int maxLength = 0);
    // A range on the next row; with `geheleGetallen` both edits take only
    // digits and backspace (customer, order and article bounds).
    Bereik voegBereikToe(const QString &vanNaam, const QString &totNaam, const QString &label,
                         const QString &totLabel, const QString &van, const QString &tot, bool geheleGetallen,
                         int totMaxLength = 0);
    // A whole-number edit on the next row (a batch or production number):
    // digits and backspace only.
    QLineEdit *voegGeheelGetalToe(const QString &objectName, const QString &label, const QString &tekst,
                                  int maxLength = 0);
    // A number edit on the next row: "." typed becomes ",".
    QLineEdit *voegGetalToe(const QString &objectName, const QString &label, const QString &tekst);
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
    bool naarScherm() const;

    void UitvoerenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    virtual void Uitvoeren() = 0;

private:
    QLineEdit *maakInvoer(const QString &objectName, const QString &tekst, int maxLength);
    QGridLayout *m_selectie;
};
