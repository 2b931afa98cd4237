/*
 * Finds printers and trays and feeds pages to a print, either through Qt and CUPS or into a
 * recorded list. Callers get the current system from printSystem(), start a print with
 * startPrint(), and hand the returned sink its pages followed by finish(). A Qt sink destroyed
 * before finish() aborts its print; a recording sink adds its job to the list in finish(). The
 * message functions build the Dutch texts shown when a print does not start or breaks off.
 */
#include "platform/report/printsystem.h"

#include <QFile>
#include <QPainter>
#include <QPrintEngine>
#include <QRegularExpression>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {
// Null means Qt's system. The pointer is not owned, so an installed system has to be taken out
// before it is destroyed.
PrintSystem *g_system = nullptr;

// Trays of a CUPS queue as its PPD lists them (the InputSlot choices), each
// with its option keyword; numbered 1, 2, ... in the PPD's order. Qt itself
// tells nothing about trays, and a queue without a readable PPD has none.
struct PpdTray {
    // The keyword goes to CUPS as the option value; the name is what the user sees.
    QString keyword;
    QString name;
};
// Sets readable as soon as the PPD opens, so an empty list with readable true means a printer
// without tray choices, and readable false means that nothing is known.
QList<PpdTray> ppdTrays(const QString &printer, bool *readable)
{
    QList<PpdTray> out;
    *readable = false;
    // The name becomes part of a file path, so one with a slash or a leading dot is turned down.
    if (printer.isEmpty() || printer.contains(u'/') || printer.startsWith(u'.'))
        return out;
    QFile f(QStringLiteral("/etc/cups/ppd/") + printer + QStringLiteral(".ppd"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    *readable = true;
    // "*InputSlot Tray1/Lade 1: ..." gives keyword Tray1 and name "Lade 1"; "*InputSlot Tray2:
    // ..." has no name and shows its keyword. A "*DefaultInputSlot" line does not match.
    static const QRegularExpression choice(QStringLiteral("^\\*InputSlot\\s+([^/:\\s]+)(?:/([^:]*))?:"));
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        const auto m = choice.match(line);
        if (m.hasMatch()) {
            const QString name = m.captured(2).trimmed();
            out.append(PpdTray{m.captured(1), name.isEmpty() ? m.captured(1) : name});
        }
    }
    return out;
}

// Qt's CUPS print engine takes extra job options (name, value, name, ...)
// under this property key.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

PrintSystem &printSystem()
{
    static QtPrintSystem qtSystem;
    return g_system ? *g_system : qtSystem;
}

void setPrintSystem(PrintSystem *system) { g_system = system; }

QStringList QtPrintSystem::printers() const { return QPrinterInfo::availablePrinterNames(); }

QString QtPrintSystem::defaultPrinter() const { return QPrinterInfo::defaultPrinterName(); }

bool QtPrintSystem::trays(const QString &printer, QList<Tray> *out) const
{
    out->clear();
    if (QPrinterInfo::printerInfo(printer).isNull())
        return false;
    bool readable = false;
    const QList<PpdTray> list = ppdTrays(printer, &readable);
    // Bins count from 1 because 0 means the printer's own choice; startPrint() takes 1 off again
    // to find the keyword.
    for (int i = 0; i < list.size(); ++i)
        out->append(Tray{list[i].name, i + 1});
    return readable;
}

namespace {

// A QPrinter job: pages are painted as they come; CUPS gets the job when it
// ends.
class QtPrintSink : public PageSink {
public:
    // Declared before the painter, so that the painter, which draws on it, is destroyed first.
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    PagePainter pagePainter;
    int pages = 0;

    // Tells whether the printer has gone into an error or aborted state, and if so fills in the
    // message with the number of pages painted so far.
    bool lost(QString *error)
    {
        if (printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted)
            return false;
        if (error)
            *error = printerLostError(printer.printerName(), pages);
        return true;
    }
    bool addPage(const Page &page, QString *error) override
    {
        // The painter's begin() already opened the first page, so a new one is asked for from the
        // second on. If that fails on the third page, the message says that 2 pages were done,
        // even when the printer state shows no error.
        if (pages > 0 && !printer.newPage()) {
            if (!lost(error) && error)
                *error = printerLostError(printer.printerName(), pages);
            return false;
        }
        pagePainter.paint(painter, page);
        ++pages;
        pdfPageDone(pages);
        return !lost(error);
    }
    bool finish(QString *error) override
    {
        if (!painter.isActive())
            return true;
        if (!painter.end() || lost(error)) {
            // A failed end() skips lost(), so the message may still be empty here; one that is
            // already there stays.
            if (error && error->isEmpty())
                *error = printerLostError(printer.printerName(), pages);
            return false;
        }
        return true;
    }
    // A painter still active means that finish() did not end the job, so the print is aborted
    // instead of going to CUPS half done. The heap call belongs with prepareHeapForPdf() in
    // startPrint().
    ~QtPrintSink() override
    {
        if (painter.isActive()) {
            printer.abort();
            painter.end();
        }
        releaseHeapAfterPdf();
    }
};

} // namespace

QString printerError(const QString &printer)
{
    return QStringLiteral("Afdrukken op ") + printer + QStringLiteral(" is mislukt.");
}

// The parts start with their own space so that an empty one leaves no gap. Kind "Facturen" chosen
// under "Instellingen" gives ` onder Instellingen bij "Facturen"`. An empty printer name is first
// replaced by the default printer; if there is none, the text depends on whether printers are
// installed at all.
QString printStartError(const QString &printer, const QString &kind, const QString &whereChosen)
{
    const PrintSystem &system = printSystem();
    const QString voor = kind.isEmpty() ? QString() : QStringLiteral(" voor \"%1\"").arg(kind);
    QString kies = whereChosen.isEmpty() ? QString() : QStringLiteral(" onder ") + whereChosen;
    if (!kind.isEmpty() && !kies.isEmpty())
        kies += QStringLiteral(" bij \"%1\"").arg(kind);
    QString naam = printer.isEmpty() ? system.defaultPrinter() : printer;
    if (naam.isEmpty()) {
        if (system.printers().isEmpty())
            return QStringLiteral("Er kan niet worden afgedrukt: op deze computer is geen printer ge\u00efnstalleerd. "
                                  "Installeer een printer en kies die") +
                   (kies.isEmpty() ? QStringLiteral(" als standaardprinter.") : kies + u'.');
        return QStringLiteral("Er kan niet worden afgedrukt: er is geen printer") + voor +
               QStringLiteral(" gekozen en er is geen standaardprinter ingesteld. Kies een printer") +
               (kies.isEmpty() ? QStringLiteral(" als standaardprinter.") : kies + u'.');
    }
    const QString welke = voor.isEmpty() ? QString() : QStringLiteral(" (de printer") + voor + u')';
    // The three values go in with one arg() call, so a percent sign in a printer name is not taken
    // for a place marker.
    return QStringLiteral("Afdrukken op %1%2 is mislukt. Controleer of de printer aanstaat en bereikbaar is, of "
                          "kies een andere printer%3.")
        .arg(naam, welke, kies);
}

QString printerLostError(const QString &printer, int page)
{
    return QStringLiteral("Afdrukken op %1 is mislukt na %2 pagina('s): de printer is niet meer beschikbaar.")
        .arg(printer)
        .arg(page);
}

// On a refused page the sink is simply dropped, which for Qt's sink aborts the print.
bool PrintSystem::print(const QList<Page> &pages, const QPageLayout &layout, const QString &printer, int tray,
                        const QString &title, QString *error)
{
    auto sink = startPrint(layout, printer, tray, title, error);
    if (!sink)
        return false;
    for (const Page &p : pages)
        if (!sink->addPage(p, error))
            return false;
    return sink->finish(error);
}

std::unique_ptr<PageSink> QtPrintSystem::startPrint(const QPageLayout &layout, const QString &printerName, int tray,
                                                    const QString &title, QString *error)
{
    auto sink = std::make_unique<QtPrintSink>();
    QPrinter &printer = sink->printer;
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (!printer.isValid()) {
        if (error)
            *error = QStringLiteral("Printer niet beschikbaar: ") + printerName;
        return nullptr;
    }
    printer.setDocName(title);
    // Report items carry positions from the paper's edge with the margins already added, so the
    // origin has to be the paper's corner and not that of the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(layout);
    if (tray > 0) {
        bool readable = false;
        // Asks by the QPrinter's own name, since printerName may be empty for the default. A tray
        // number beyond the list sets no option and leaves the choice to the printer.
        const QList<PpdTray> list = ppdTrays(printer.printerName(), &readable);
        if (tray <= list.size())
            printer.printEngine()->setProperty(kCupsOptions,
                                               QStringList{QStringLiteral("InputSlot"), list[tray - 1].keyword});
    }
    prepareHeapForPdf();   // CUPS gets the job as a PDF from Qt's engine
    if (!sink->painter.begin(&printer)) {
        if (error)
            *error = printerError(printer.printerName());
        return nullptr;
    }
    return sink;
}

// Records the job when it is complete; fails when its printer is removed
// while the job runs.
class StaticPrintSystem::Sink : public PageSink {
public:
    // Holds a reference to the system, which therefore has to outlive the sink.
    Sink(StaticPrintSystem &system, PrintedJob job) : m_system(system), m_job(std::move(job)) {}
    bool addPage(const Page &page, QString *error) override
    {
        // Looked up anew for each page, so that removePrinter() during a job takes effect at the
        // next page. The page count is still that of the pages accepted before.
        if (!m_system.printers().contains(m_job.printer)) {
            if (error)
                *error = printerLostError(m_job.printer, m_job.pageCount);
            return false;
        }
        if (m_job.pageCount++ == 0)
            m_job.firstPageText = page.text();
        return true;
    }
    bool finish(QString *) override
    {
        m_system.m_jobs.append(m_job);
        return true;
    }

private:
    StaticPrintSystem &m_system;
    PrintedJob m_job;
};

// Remembers the system it replaces, so instances can be nested as long as they are destroyed in
// reverse order.
StaticPrintSystem::StaticPrintSystem() : m_previous(g_system) { g_system = this; }

StaticPrintSystem::~StaticPrintSystem() { g_system = m_previous; }

void StaticPrintSystem::addPrinter(const QString &name, const QList<Tray> &trays, bool traysReadable)
{
    m_printers.append(Entry{name, trays, traysReadable});
    // After setDefaultPrinter with an empty name, the next printer added becomes the default
    // again; clear the default after adding.
    if (m_default.isEmpty())
        m_default = name;
}

void StaticPrintSystem::removePrinter(const QString &name)
{
    // The default name stays as it is, so a print on a removed default printer fails in
    // startPrint().
    m_printers.removeIf([&](const Entry &e) { return e.name == name; });
}

QStringList StaticPrintSystem::printers() const
{
    QStringList out;
    for (const Entry &e : m_printers)
        out << e.name;
    return out;
}

bool StaticPrintSystem::trays(const QString &printer, QList<Tray> *out) const
{
    out->clear();
    for (const Entry &e : m_printers)
        if (e.name == printer) {
            if (!e.readable)
                return false;
            *out = e.trays;
            return true;
        }
    return false;
}

std::unique_ptr<PageSink> StaticPrintSystem::startPrint(const QPageLayout &, const QString &printer, int tray,
                                                        const QString &title, QString *error)
{
    PrintedJob job;
    job.printer = printer.isEmpty() ? m_default : printer;
    if (!printers().contains(job.printer)) {
        if (error)
            *error = printerError(job.printer);
        return nullptr;
    }
    job.tray = tray;
    job.title = title;
    return std::make_unique<Sink>(*this, job);
}

} // namespace report
