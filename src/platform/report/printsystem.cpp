#include "platform/report/printsystem.h"

#include <QFile>
#include <QPainter>
#include <QPrintEngine>
#include <QRegularExpression>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {
PrintSystem *g_system = nullptr;

// Trays of a CUPS queue as its PPD lists them (the InputSlot choices), each
// with its option keyword; numbered 1, 2, ... in the PPD's order. Qt itself
// tells nothing about trays, and a queue without a readable PPD has none.
struct PpdTray {
    QString keyword;
    QString name;
};
QList<PpdTray> ppdTrays(const QString &printer, bool *readable)
{
    QList<PpdTray> out;
    *readable = false;
    if (printer.isEmpty() || printer.contains(u'/') || printer.startsWith(u'.'))
        return out;
    QFile f(QStringLiteral("/etc/cups/ppd/") + printer + QStringLiteral(".ppd"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    *readable = true;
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

bool QtPrintSystem::trays(const QString &printer, QList<Tray> *out) const
{
    out->clear();
    if (QPrinterInfo::printerInfo(printer).isNull())
        return false;
    bool readable = false;
    const QList<PpdTray> list = ppdTrays(printer, &readable);
    for (int i = 0; i < list.size(); ++i)
        out->append(Tray{list[i].name, i + 1});
    return readable;
}

bool QtPrintSystem::print(const QList<Page> &pages, const QPageLayout &layout, const QString &printerName,
                          int tray, const QString &title, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (!printer.isValid()) {
        if (error)
            *error = QStringLiteral("Printer niet beschikbaar: ") + printerName;
        return false;
    }
    printer.setDocName(title);
    printer.setFullPage(true);
    printer.setPageLayout(layout);
    if (tray > 0) {
        bool readable = false;
        const QList<PpdTray> list = ppdTrays(printer.printerName(), &readable);
        if (tray <= list.size())
            printer.printEngine()->setProperty(kCupsOptions,
                                               QStringList{QStringLiteral("InputSlot"), list[tray - 1].keyword});
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Afdrukken op ") + printer.printerName() + QStringLiteral(" is mislukt.");
        return false;
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, pages[i]);
    }
    painter.end();
    return true;
}

StaticPrintSystem::StaticPrintSystem() : m_previous(g_system) { g_system = this; }

StaticPrintSystem::~StaticPrintSystem() { g_system = m_previous; }

void StaticPrintSystem::addPrinter(const QString &name, const QList<Tray> &trays, bool traysReadable)
{
    m_printers.append(Entry{name, trays, traysReadable});
    if (m_default.isEmpty())
        m_default = name;
}

void StaticPrintSystem::removePrinter(const QString &name)
{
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

bool StaticPrintSystem::print(const QList<Page> &pages, const QPageLayout &, const QString &printer, int tray,
                              const QString &title, QString *)
{
    PrintedJob job;
    job.printer = printer.isEmpty() ? m_default : printer;
    job.tray = tray;
    job.title = title;
    job.pageCount = int(pages.size());
    if (!pages.isEmpty())
        job.firstPageText = pages.first().text();
    m_jobs.append(job);
    return true;
}

} // namespace report
