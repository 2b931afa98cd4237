#pragma once
// Printer and paper tray per document kind: GetPrinterIndex and the set-up
// every report runs at its print start, and TPrintersSelectForm, where the
// user picks a printer and a tray for each kind. The choices live in the
// main window's registry store (section "Printer").

#include "platform/controls/form.h"

#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QPushButton;

namespace report { class Report; }
namespace settings { class RegIniFile; }

// The five document kinds, in window order.
inline const QStringList PrinterSoorten = {
    QStringLiteral("FactuurPrinter"), QStringLiteral("AfleverbonPrinter"), QStringLiteral("BestelbonPrinter"),
    QStringLiteral("EtikettenPrinter"), QStringLiteral("DiversenPrinter"),
};
inline const QString StandaardPrinter = QStringLiteral("Standaard printer");
inline const QString PrinterNietGevondenMelding = QStringLiteral(
    "Bij het initialiseren van een afdrukfunctie is de bijbehorende printer niet gevonden. "
    "De standaardprinter van Windows wordt gebruikt.");
inline const QString OngeldigePrinterMelding = QStringLiteral(
    "De door u geselecteerde printer wordt door Zarn herkend als een ongeldige printer. Als u probeert af te "
    "drukken op deze printer, zal uw systeem instabiel worden. Selecteer een andere printer voordat u verdergaat.");
// Where the user chooses each kind's printer, as a print that cannot start
// tells.
inline const QString PrinterKeuzePlaats = QStringLiteral("het menu Systeem, \"Formulieren printers\"");
inline const QString PrinterkeuzeNietOpgeslagenMelding =
    QStringLiteral("De printerkeuze kon niet worden opgeslagen; bij het afdrukken geldt de vorige keuze.");

// The registry store the printer choices are read from and written to: the
// one the main window installed, else a store of its own on the same key
// ("Software\velquist\zarn5", current user).
settings::RegIniFile &PrinterRegIni();
void SetPrinterRegIni(settings::RegIniFile *regIni);

// The kind's printer as an index in the print system's printer list, or -1
// for the default printer. A stored printer that is not installed gives the
// not-found message and -1.
int GetPrinterIndex(const QString &kind);
int GetPrinterIndex(settings::RegIniFile &regIni, const QString &kind);

// The set-up at a report's print start: printer of the kind and, when the
// kind's tray ("<kind>Bak", section "printer") is not 0, that tray.
void RapportPrinterInstellen(report::Report &report, const QString &kind);
void RapportPrinterInstellen(report::Report &report, const QString &kind, settings::RegIniFile &regIni);

// The tray number for a tray text: "bak=N" (any case, blanks around) gives
// N (0 when N is no whole number); otherwise the number of the selected
// list entry, 0 when none is selected.
int BakNummer(const QString &trayText, int selectedIndex, const std::array<int, 10> &bakNummers);

class TPrintersSelectForm : public controls::Form {
    Q_OBJECT
public:
    // regIni null: PrinterRegIni().
    explicit TPrintersSelectForm(settings::RegIniFile *regIni = nullptr, QWidget *parent = nullptr);

    QComboBox *printerChoice(int kind) const { return m_printer[kind]; }
    QComboBox *trayChoice(int kind) const { return m_tray[kind]; }
    QPushButton *AfsluitenBitBtn;

    // Tray numbers of the listed trays, one row per kind.
    std::array<std::array<int, 10>, 5> PrinterBakNummers{};

    void FormCreate();
    void PrinterChange(QComboBox *printer);     // a printer chosen
    void PrinterExit(QComboBox *printer);       // leaving a printer choice
    void BakChange(QComboBox *tray);            // a tray chosen or typed
    void AfsluitenBitBtnClick();
    // Fills the kind's tray list from its printer choice.
    void VulBakken(int kind);
    // The kind of a choice by its name; the first kind when none matches.
    static int SoortVanNaam(const QString &name);

private:
    // Tells once when a write to the store failed.
    void Bewaard(bool gelukt);

    settings::RegIniFile &m_regIni;
    bool m_schrijfFoutGemeld = false;
    std::array<QComboBox *, 5> m_printer{};
    std::array<QComboBox *, 5> m_tray{};
};
