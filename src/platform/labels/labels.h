#pragma once
// The label printer: a label file (template) is opened, the text of its text
// object set, and the label printed. Knows nothing of what is on the labels.
//
//   auto printer = labels::maakPrinter(labels::Instellingen::uit(ini));   // throws PrinterFout
//   printer->openLabelFile(printer->currentLabelFile());
//   printer->setText(printer->objectNames(false), tekst);
//   if (!printer->print(1, true)) ...
//
// Backends: a serial printer on a device (serialport.h); a recording
// backend that a test installs; with the report capture folder set, each
// label is written there as a text file and no device is opened.

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace labels {

// The placeholder of the text object in a template.
inline const QString TekstObject = QStringLiteral("TEKST");

// A printer that cannot be reached; `reden` says why.
class PrinterFout : public std::runtime_error {
public:
    PrinterFout(const QString &poort, const QString &reden);
    QString poort, reden;
};

class LabelPrinter {
public:
    virtual ~LabelPrinter() = default;
    // The label file that is open or was chosen last.
    virtual QString currentLabelFile() = 0;
    virtual bool openLabelFile(const QString &file) = 0;
    // The name of the label's text object; empty when it has none.
    virtual QString objectNames(bool variableOnly) = 0;
    virtual bool setText(const QString &object, const QString &text) = 0;
    // True when the label was printed.
    virtual bool print(int copies, bool showDialogs) = 0;
};

// The settings of the printer: section ETIKETTEN of the settings file.
struct Instellingen {
    QString poort;                 // "Poort": the device
    int baudrate = 9600;           // "Baudrate"
    QString sjabloon;              // "Sjabloon": the template file; none: the text and a form feed
    static Instellingen uit(const QString &iniBestand);
};

// What a label's template makes of the text: {TEKST} replaced by it, or the
// text and a form feed without a template (or one without {TEKST}).
QByteArray Vul(const QString &sjabloon, const QString &tekst);

// The printer for these settings: the recording backend when one is
// installed, the capture folder when set, otherwise the serial device,
// opened now (PrinterFout when it is not set or cannot be opened).
std::unique_ptr<LabelPrinter> maakPrinter(const Instellingen &instellingen);

// For tests: while it exists, maakPrinter hands out printers that record
// every label's text (and answer false for the labels numbered in `mislukt`,
// counted from 1 over all labels printed).
class RecordingPrinter {
public:
    RecordingPrinter();
    ~RecordingPrinter();
    RecordingPrinter(const RecordingPrinter &) = delete;
    RecordingPrinter &operator=(const RecordingPrinter &) = delete;

    QStringList labels;            // the text of each label printed (or refused)
    QSet<int> mislukt;
    int geopend = 0;               // printers made
};

} // namespace labels
