#pragma once
// The machine's printers and their trays, and the sending of pages to one of
// them. The program uses Qt's print system (CUPS on Linux); tests install a
// fixed list and read back what was printed.

#include "platform/report/document.h"
#include "platform/report/output.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace report {

struct Tray {
    QString name;   // as the print system names it
    int bin = 0;    // the number the print system gives it
};

// What a print request carried, as a test reads it.
struct PrintedJob {
    QString printer;
    int tray = 0;
    QString title;
    int pageCount = 0;
    QString firstPageText;
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // Installed printers in the print system's order.
    virtual QStringList printers() const = 0;
    // The printer an empty name prints on; empty when none is set.
    virtual QString defaultPrinter() const = 0;
    // The trays of a printer in the driver's order; false when they cannot
    // be read (no such printer, or a driver that does not tell).
    virtual bool trays(const QString &printer, QList<Tray> *out) const = 0;
    // Starts a print on a printer (empty name: the default) from a tray
    // (0: the printer's own choice); the pages follow one by one. Null with
    // a reason when the printer cannot be used.
    virtual std::unique_ptr<PageSink> startPrint(const QPageLayout &layout, const QString &printer, int tray,
                                                 const QString &title, QString *error) = 0;
    // Prints pages that are at hand (a preview's).
    bool print(const QList<Page> &pages, const QPageLayout &layout, const QString &printer, int tray,
               const QString &title, QString *error);
};

// The message for a printer that cannot take a job, or that failed while
// taking it.
QString printerError(const QString &printer);
// Why a print could not start, for the user: the printer named, or that no
// printer is installed, or that none is chosen and there is no default one;
// and what to do. `kind` is the kind of document as the printer choice
// names it ("Facturen"), `whereChosen` where the user chooses its printer;
// both may be empty.
QString printStartError(const QString &printer, const QString &kind, const QString &whereChosen);
QString printerLostError(const QString &printer, int page);

// The print system in use: Qt's unless a test installed another.
PrintSystem &printSystem();
// Installs a print system (nullptr goes back to Qt's); not owned.
void setPrintSystem(PrintSystem *system);

// Qt's print system: printers from QPrinterInfo; trays as far as the
// driver tells Qt; printing through QPrinter.
class QtPrintSystem : public PrintSystem {
public:
    QStringList printers() const override;
    QString defaultPrinter() const override;
    bool trays(const QString &printer, QList<Tray> *out) const override;
    std::unique_ptr<PageSink> startPrint(const QPageLayout &layout, const QString &printer, int tray,
                                         const QString &title, QString *error) override;
};

// A fixed set of printers and trays that records what it is asked to print;
// the first printer added is the default printer. A print on a printer that
// is not there (or on the default when there is none) does not start; a
// printer removed while a job prints on it fails that job at its next page,
// as a printer that went away. Installs itself for its lifetime.
class StaticPrintSystem : public PrintSystem {
public:
    StaticPrintSystem();
    ~StaticPrintSystem() override;
    StaticPrintSystem(const StaticPrintSystem &) = delete;
    StaticPrintSystem &operator=(const StaticPrintSystem &) = delete;

    void addPrinter(const QString &name, const QList<Tray> &trays = {}, bool traysReadable = true);
    void removePrinter(const QString &name);
    // Empty: printers without a default one.
    void setDefaultPrinter(const QString &name) { m_default = name; }
    const QList<PrintedJob> &jobs() const { return m_jobs; }

    QStringList printers() const override;
    QString defaultPrinter() const override { return m_default; }
    bool trays(const QString &printer, QList<Tray> *out) const override;
    std::unique_ptr<PageSink> startPrint(const QPageLayout &layout, const QString &printer, int tray,
                                         const QString &title, QString *error) override;

private:
    class Sink;
    struct Entry {
        QString name;
        QList<Tray> trays;
        bool readable = true;
    };
    QList<Entry> m_printers;
    QString m_default;
    QList<PrintedJob> m_jobs;
    PrintSystem *m_previous = nullptr;
};

} // namespace report
