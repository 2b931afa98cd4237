/*
 * Lays out a banded report over a data cursor and delivers it page by page. print(), exportPdf(),
 * output(), capture(), prepare() and preview() create a job with startJob() and then call run(),
 * which walks the rows and prints group headers, details, group footers and the summary through
 * printBand(). That makes room, adds to the sums and places the band's items on the open page.
 * endPage() hands the finished page to the sink, if there is one, and to the job. Positions are in
 * millimetres from the paper's top left corner, with m_y as the next free height.
 */
#include "platform/report/report.h"

#include "platform/report/capture.h"
#include "platform/report/format.h"
#include "platform/report/preview.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/printsystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace report {

namespace {

// A lasting empty list, so that Report::pages() can return a reference before there is a job.
const QList<Page> &noPages()
{
    static const QList<Page> none;
    return none;
}

// Text heights are measured on a fixed 300 dpi device so that a band's
// height does not depend on the screen.
double textHeightMm(const QFont &font, const QString &text, double widthMm)
{
    // Built once, at the first measurement; 11811 dots per metre is 300 / 0.0254.
    static QImage device = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        return img;
    }();
    const double dpmm = 300.0 / 25.4;
    QFontMetricsF fm(font, &device);
    // A width of 50 mm becomes about 591 dots, and a result of 118 dots is about 10 mm. The huge
    // height lets the text wrap over as many lines as it needs.
    const QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * dpmm, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
    return r.height() / dpmm;
}

// The kinds whose text may wrap and so make a band taller in bandHeight().
bool isTextKind(Element::Kind k)
{
    return k == Element::Kind::Label || k == Element::Kind::Field || k == Element::Kind::Expression
        || k == Element::Kind::SysData || k == Element::Kind::Sum;
}

} // namespace

// A progress window that appears only when the work lasts longer than half
// a second; it repaints as the report reports progress.
class ProgressWindow {
public:
    ProgressWindow(bool on, const QString &title)
    {
        // A widget needs a QApplication. Without one, or when switched off, m_dialog stays null
        // and the other methods do nothing.
        if (!on || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        m_dialog = std::make_unique<QProgressDialog>();
        m_dialog->setObjectName(QStringLiteral("RapportVoortgang"));
        m_dialog->setWindowTitle(title.isEmpty() ? QStringLiteral("Afdrukken") : title);
        m_dialog->setLabelText(QStringLiteral("Het rapport wordt aangemaakt..."));
        m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowModality(Qt::NonModal);
        m_dialog->setMinimumDuration(500);
        m_dialog->setRange(0, 100);
        m_dialog->setValue(0);
    }
    void follow(PrintJob &job)
    {
        // The dialog is the connection's context, so the connection ends with this window although
        // the report keeps its job longer.
        if (m_dialog)
            QObject::connect(&job, &PrintJob::progressChanged, m_dialog.get(), [this](int v) { set(v); });
    }
    void set(int v)
    {
        if (!m_dialog || v == m_dialog->value())
            return;
        // Reaching the maximum also hides the dialog, as QProgressDialog resets and closes itself
        // by default.
        m_dialog->setValue(std::min(v, m_dialog->maximum()));
        // Repaint a few times a second, not for every page.
        if (m_dialog->isVisible() && (!m_repaint.isValid() || m_repaint.elapsed() > 100)) {
            m_repaint.start();
            // setValue() does not process events for a dialog that is not modal, so the repaint
            // needs this call. User input stays queued, which keeps clicks from starting something
            // in the middle of the run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_repaint;
};

// ---------------------------------------------------------------- Element

Element::Element(Band *band, Kind kind, const QString &name, const QRectF &geometry)
    : m_band(band), m_kind(kind), m_name(name), m_geometry(geometry), m_font(band->report()->font())
{
}

// Adds the current row's value to the total. A field goes before an expression, and its cursor is
// the element's own, else that of the band summed over, else that of the band it stands in. A
// value that does not convert to a number leaves the total as it was.
void Element::accumulate()
{
    QVariant v;
    if (!m_field.isEmpty()) {
        Cursor *c = m_dataSet ? m_dataSet : (m_sumOver ? m_sumOver->cursor() : m_band->cursor());
        if (c)
            v = c->value(m_field);
    } else if (m_expression) {
        v = m_expression();
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        m_total += d;
}

// Computed afresh at each call. For a stretching element bandHeight() calls it as well as
// placeBand(), so an expression can run several times for one printed band and should give the
// same answer each time.
QString Element::text() const
{
    auto withCaption = [&](const QString &value) { return m_caption + value; };
    switch (m_kind) {
    case Kind::Label:
        return m_caption;
    case Kind::Field: {
        Cursor *c = m_dataSet ? m_dataSet : m_band->cursor();
        return withCaption(c ? formatValue(c->value(m_field), m_mask) : QString());
    }
    case Kind::Expression:
        return withCaption(m_expression ? formatValue(m_expression(), m_mask) : QString());
    case Kind::Sum:
        return withCaption(formatValue(QVariant(m_total), m_mask));
    case Kind::SysData: {
        const QDateTime now = QDateTime::currentDateTime();
        switch (m_sys) {
        case SysData::PageNumber:
            return withCaption(QString::number(m_band->report()->pageNumber()));
        case SysData::Date:
            return withCaption(formatValue(now.date()));
        case SysData::Time:
            return withCaption(formatValue(now.time()));
        case SysData::DateTime:
            return withCaption(formatValue(now));
        case SysData::RecordNumber: {
            Cursor *c = m_band->cursor();
            return withCaption(QString::number(c ? c->recNo() : 0));
        }
        }
        return QString();
    }
    case Kind::Line:
    case Kind::Frame:
    case Kind::Image:
    case Kind::Chart:
        break;
    }
    return QString();
}

// Called for bands that really printed; a total in a footer suppressed by its hook carries on to
// the next one.
void Element::afterBandPrinted()
{
    if (m_kind == Kind::Sum && m_resetAfterPrint)
        m_total = 0;
}

// ---------------------------------------------------------------- Band

Band::Band(Report *report, BandType type, const QString &name, double height)
    : m_report(report), m_type(type), m_name(name), m_height(height)
{
}

// A band without a cursor of its own reads the report's rows.
Cursor *Band::cursor() const { return m_cursor ? m_cursor : m_report->dataSet(); }

Element *Band::add(Element::Kind kind, const QString &name, const QRectF &g)
{
    // Elements are held by pointer, so the returned address stays good when more are added. Their
    // order here is the order of the items on the page.
    m_elements.push_back(std::make_unique<Element>(this, kind, name, g));
    return m_elements.back().get();
}

Element *Band::addLabel(const QString &name, const QString &text, const QRectF &g)
{
    return add(Element::Kind::Label, name, g)->setCaption(text);
}

Element *Band::addField(const QString &name, const QString &field, const QRectF &g, const QString &mask)
{
    return add(Element::Kind::Field, name, g)->setField(field)->setMask(mask);
}

Element *Band::addExpression(const QString &name, std::function<QVariant()> expression, const QRectF &g,
                             const QString &mask)
{
    return add(Element::Kind::Expression, name, g)
        ->setExpression(std::move(expression))
        ->setMask(mask);
}

Element *Band::addSysData(const QString &name, SysData what, const QRectF &g, const QString &caption)
{
    return add(Element::Kind::SysData, name, g)->setSysData(what)->setCaption(caption);
}

Element *Band::addSum(const QString &name, const QString &field, const QRectF &g, const QString &mask)
{
    return add(Element::Kind::Sum, name, g)->setField(field)->setMask(mask);
}

Element *Band::addSum(const QString &name, std::function<QVariant()> expression, const QRectF &g,
                      const QString &mask)
{
    return add(Element::Kind::Sum, name, g)
        ->setExpression(std::move(expression))
        ->setMask(mask);
}

Element *Band::addLine(const QString &name, const QRectF &g)
{
    return add(Element::Kind::Line, name, g);
}

Element *Band::addFrame(const QString &name, const QRectF &g)
{
    return add(Element::Kind::Frame, name, g);
}

Element *Band::addImage(const QString &name, const QImage &image, const QRectF &g)
{
    return add(Element::Kind::Image, name, g)->setImage(image);
}

Element *Band::addChart(const QString &name, std::function<Chart()> chart, const QRectF &g)
{
    return add(Element::Kind::Chart, name, g)->setChart(std::move(chart));
}

Element *Band::element(const QString &name) const
{
    for (const auto &e : m_elements)
        if (e->name() == name)
            return e.get();
    return nullptr;
}

QList<Element *> Band::elements() const
{
    QList<Element *> out;
    for (const auto &e : m_elements)
        out << e.get();
    return out;
}

Band *Band::addChild(const QString &name, double height)
{
    // The child does not take over its parent's cursor: below a sub-detail band it reads the
    // report's rows unless given a cursor itself.
    m_child = m_report->addBand(BandType::Child, name, height);
    return m_child;
}

Band *Group::addFooter(const QString &name, double height)
{
    m_footer = m_header->report()->addBand(BandType::GroupFooter, name, height);
    return m_footer;
}

Band *SubDetail::addHeader(const QString &name, double height)
{
    // It has the type of a group header but is not in m_groups, so printDetail() prints it and
    // printRows() leaves it alone. It gets the sub-detail's cursor, as its fields would otherwise
    // read the main rows.
    m_header = m_detail->report()->addBand(BandType::GroupHeader, name, height);
    m_header->setCursor(m_cursor);
    return m_header;
}

Band *SubDetail::addFooter(const QString &name, double height)
{
    m_footer = m_detail->report()->addBand(BandType::GroupFooter, name, height);
    m_footer->setCursor(m_cursor);
    return m_footer;
}

// ---------------------------------------------------------------- Report

Report::Report()
    : m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
      m_font(QStringLiteral("Arial"), 10)
{
}

Report::~Report() = default;

void Report::setPageSize(QPageSize::PageSizeId id) { m_layout.setPageSize(QPageSize(id), QMarginsF(0, 0, 0, 0)); }

void Report::setOrientation(QPageLayout::Orientation o) { m_layout.setOrientation(o); }

void Report::setMargins(double left, double top, double right, double bottom)
{
    // setMargins() takes its numbers in the layout's current unit, so the unit is set first.
    m_layout.setUnits(QPageLayout::Millimeter);
    m_layout.setMargins(QMarginsF(left, top, right, bottom));
}

double Report::paperWidth() const { return m_layout.fullRect(QPageLayout::Millimeter).width(); }

double Report::paperHeight() const { return m_layout.fullRect(QPageLayout::Millimeter).height(); }

Band *Report::addBand(BandType type, const QString &name, double height)
{
    // These types exist once per report. Adding one again renames and resizes the existing band,
    // which keeps its elements; the other types get a new band at each call.
    const bool single = type == BandType::Title || type == BandType::PageHeader || type == BandType::ColumnHeader
        || type == BandType::Detail || type == BandType::Summary || type == BandType::PageFooter;
    if (single)
        if (Band *old = band(type)) {
            old->m_name = name;
            old->m_height = height;
            return old;
        }
    m_bands.push_back(std::make_unique<Band>(this, type, name, height));
    return m_bands.back().get();
}

Band *Report::band(BandType type) const
{
    for (const auto &b : m_bands)
        if (b->type() == type)
            return b.get();
    return nullptr;
}

Band *Report::findBand(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

Group *Report::addGroup(const QString &headerName, const QString &keyField, double headerHeight)
{
    // The cursor is looked up when the key is read, so it may be set after the group is added.
    // Without one the key is an empty value.
    return addGroup(headerName, [this, keyField] { return m_cursor ? m_cursor->value(keyField) : QVariant(); },
                    headerHeight);
}

Group *Report::addGroup(const QString &headerName, std::function<QVariant()> key, double headerHeight)
{
    Band *header = addBand(BandType::GroupHeader, headerName, headerHeight);
    // The order of adding is the nesting: the first group is the outermost.
    m_groups.push_back(std::make_unique<Group>(header, std::move(key)));
    return m_groups.back().get();
}

SubDetail *Report::addSubDetail(const QString &name, Cursor *cursor, double height)
{
    Band *detail = addBand(BandType::SubDetail, name, height);
    detail->setCursor(cursor);
    m_subDetails.push_back(std::make_unique<SubDetail>(detail, cursor));
    return m_subDetails.back().get();
}

QList<Element *> Report::elements() const
{
    QList<Element *> out;
    for (const auto &b : m_bands)
        out << b->elements();
    return out;
}

Element *Report::element(const QString &name) const
{
    for (const auto &b : m_bands)
        if (Element *e = b->element(name))
            return e;
    return nullptr;
}

// The lower limit for body bands. On A4 with a 10 mm margin and a 15 mm footer it is 297 - 10 - 15
// = 272 mm. The footer's room is also kept free on a last page that does not print it.
double Report::pageFooterTop() const
{
    const QMarginsF m = m_layout.margins(QPageLayout::Millimeter);
    const Band *footer = band(BandType::PageFooter);
    return paperHeight() - m.bottom() - (footer ? footer->height() : 0.0);
}

void Report::newPage()
{
    // In a page band's hook a new page would end the page that is just being started or ended. A
    // second call in a row finds no page open and leaves no blank sheet; the next page starts with
    // the next band.
    if (!m_running || m_inPageBand)
        return;
    endPage(false);
}

void Report::setPrintPosition(double mm)
{
    // Asked for between pages (right after newPage): it holds for the next
    // page, below its headers.
    if (m_running && !m_pageOpen)
        m_pendingY = mm;
    else
        m_y = mm;
}

const QList<Page> &Report::pages() const { return m_job ? m_job->pages() : noPages(); }

QString Report::text() const
{
    QStringList out;
    for (const Page &p : pages())
        out << p.text();
    return out.join(u'\f');
}

QString Report::printerName() const
{
    // The index counts in the print system's current list. Outside it the name is empty, which
    // stands for the default printer.
    const QStringList list = printSystem().printers();
    if (m_printerIndex >= 0 && m_printerIndex < list.size())
        return list[m_printerIndex];
    return QString();
}

PrintJob *Report::prepare() { return prepare(nullptr); }

// Replaces the previous job, so a pointer from an earlier prepare() is no longer good after this.
// The m_before hook can call the run off; the job is then dropped and false returned.
bool Report::startJob()
{
    m_job = std::make_unique<PrintJob>();
    m_job->setTitle(m_title);
    m_job->setPageLayout(m_layout);
    if (m_before && !m_before(*this)) {
        m_job.reset();
        return false;
    }
    return true;
}

// Leaves the job's keep mode at its default, All, so the pages can be read afterwards. The report
// owns the returned job.
PrintJob *Report::prepare(ProgressWindow *progress)
{
    if (!startJob())
        return nullptr;
    if (progress)
        progress->follow(*m_job);
    run(false);
    return m_job.get();
}

// Runs the report with its pages going to a sink. A run called off by the hook counts as success
// and does not touch the sink. Otherwise the sink gets finish() after a good run, and abort() when
// a page or finish() itself failed.
bool Report::runInto(PageSink *sink, QString *error)
{
    ProgressWindow progress(showProgress, m_title);
    if (!startJob())
        return true;
    // The sink takes the pages as they are made, so the job just counts them.
    m_job->setKeep(PrintJob::Keep::None);
    progress.follow(*m_job);
    m_sink = sink;
    m_failed = false;
    m_error.clear();
    run(false);
    m_sink = nullptr;
    if (!m_failed && !sink->finish(&m_error))
        m_failed = true;
    if (m_failed) {
        sink->abort();
        if (error)
            *error = m_error;
    }
    return !m_failed;
}

bool Report::capture(QString *error)
{
    CaptureSink sink(captureFolder(), documentKind(), m_layout, m_title);
    return runInto(&sink, error);
}

bool Report::print(QString *error)
{
    if (!captureFolder().isEmpty())
        return capture(error);
    // The printer is asked for at the first page: an empty report sends
    // nothing.
    class PrinterOnDemand : public PageSink {
    public:
        explicit PrinterOnDemand(Report &r) : m_r(r) {}
        bool addPage(const Page &page, QString *error) override
        {
            if (!m_sink) {
                const QString printer = m_r.printerName();
                m_sink = printSystem().startPrint(m_r.m_layout, printer, m_r.m_tray, m_r.m_title, error);
                if (!m_sink) {
                    // Replaces the print system's text by one that also says where to choose
                    // another printer.
                    if (error)
                        *error = printStartError(printer, m_r.m_printerKind, m_r.m_whereChosen);
                    return false;
                }
            }
            return m_sink->addPage(page, error);
        }
        // Without a first page there is no print to finish, and that is a success.
        bool finish(QString *error) override { return !m_sink || m_sink->finish(error); }
        void abort() override { m_sink.reset(); }

    private:
        Report &m_r;
        std::unique_ptr<PageSink> m_sink;
    } printer(*this);
    return runInto(&printer, error);
}

bool Report::exportPdf(const QString &path, QString *error)
{
    PdfFileSink pdf(path, m_layout, m_title);
    if (!runInto(&pdf, error))
        return false;
    // Unlike print(), an export without pages is a failure. A run that the m_before hook called
    // off also ends up here.
    if (pdf.pageCount() == 0) {
        if (error)
            *error = QStringLiteral("Het rapport bevat geen pagina's.");
        return false;
    }
    return true;
}

bool Report::output(PageSink &sink, QString *error) { return runInto(&sink, error); }

void Report::preview()
{
    if (!captureFolder().isEmpty()) {
        // The capture takes the preview's job, and the run goes on as if
        // the user had looked and closed it.
        QString error;
        if (!capture(&error))
            dlg::messageBox(nullptr, QStringLiteral("Afdrukvoorbeeld"), error, dlg::MB_OK | dlg::MB_ICONERROR);
        return;
    }
    if (m_previewHandler) {
        if (!startJob())
            return;
        m_job->setKeep(PrintJob::Keep::Packed);
        // The handler comes before the run, so that its window can attach to the job and follow
        // the pages. run(true) handles events along the way, and waitClosed() then holds the
        // caller until the window closes the job.
        m_previewHandler(*m_job);
        run(true);
        m_job->waitClosed();
    } else {
        ProgressWindow progress(showProgress, m_title);
        if (!startJob())
            return;
        // Set before the run, since addPage() stores a page by the mode in force at that moment.
        m_job->setKeep(PrintJob::Keep::Packed);
        progress.follow(*m_job);
        run(false);
        showStandardPreview(*m_job, printerName(), m_printerKind, m_whereChosen);
    }
}

// Resets what an earlier run left, so a report can run again. Without a cursor the report counts
// as empty; an empty report gives no pages unless printIfEmpty is set, and then has its headers,
// summary and footer. The job is finished and m_after called in either case, also after a failed
// sink.
void Report::run(bool incremental)
{
    m_running = true;
    m_incremental = incremental;
    m_pageOpen = false;
    m_bodyOnPage = false;
    m_inPageBand = false;
    m_pageNo = 0;
    m_pendingY = -1;
    m_lastProgress = -1;
    for (Element *e : elements())
        e->resetTotal();
    for (auto &g : m_groups) {
        g->m_page = 0;
        g->m_pageKeyRead = false;
        g->m_closedOnPage = false;
    }

    Cursor *c = m_cursor;
    bool empty = true;
    if (c) {
        c->first();
        empty = c->eof();
    }
    if (!empty || printIfEmpty) {
        startPage();
        if (!empty)
            printRows();
        // Once the sink has refused a page, the summary and the last page are left out.
        if (!m_failed) {
            printBand(band(BandType::Summary));
            endPage(true);
        }
    }
    // Cleared before the m_after hook, where newPage() then has no effect.
    m_running = false;
    m_job->setProgress(100);
    m_job->finish();
    if (m_after)
        m_after(*this);
}

// Prints the rows with their group headers and footers. level is the outermost group whose header
// is due, at first 0 for the whole set. With groups customer and order and rows (A,1), (A,2),
// (B,2), the step to row 2 gives level 1: order footer, order header. The step to row 3 gives
// level 0, and both groups close and open although the order key is still 2.
void Report::printRows()
{
    Cursor *c = m_cursor;
    const int total = c->count();
    int done = 0;
    const int n = int(m_groups.size());
    int level = 0;
    while (!c->eof() && !m_failed) {
        for (int i = level; i < n; ++i)
            printBand(m_groups[i]->header());
        printDetail();
        ++done;
        if (total > 0) {
            // Row 1 of 3 gives 33. The 64-bit product avoids overflow with many rows. Signals go
            // out when the percentage changes and not for each row, and 100 is left to run(),
            // after the last page.
            const int pct = int(qint64(done) * 100 / total);
            if (pct != m_lastProgress) {
                m_lastProgress = pct;
                if (pct < 100)
                    m_job->setProgress(pct);
                if (m_incremental)
                    QCoreApplication::processEvents();
            }
        }
        // The keys have to be read before the cursor moves on, as they are compared with those of
        // the next row.
        QVariantList keys;
        keys.reserve(n);
        for (const auto &g : m_groups)
            keys << g->key();
        c->next();
        int changed = n;
        if (c->eof()) {
            // After the last row the groups close from the innermost to the outermost.
            changed = 0;
        } else {
            for (int i = 0; i < n; ++i)
                if (m_groups[i]->key() != keys[i]) {
                    changed = i;
                    break;
                }
        }
        if (changed < n) {
            // Footers print with the cursor on the group's last row.
            c->prior();
            for (int i = n - 1; i >= changed; --i) {
                printBand(m_groups[i]->footer());
                m_groups[i]->m_closedOnPage = true;   // on the page the footer ended up on
            }
            c->next();
        }
        level = changed;
    }
}


void Report::printDetail()
{
    Band *detail = band(BandType::Detail);
    if (detail)
        printBand(detail);
    for (const auto &sd : m_subDetails) {
        Cursor *sc = sd->cursor();
        if (!sc)
            continue;
        // link() goes before first(), so that the test for rows sees them as link() leaves them. A
        // sub-detail without rows then prints neither header nor footer, unless it asks to.
        sd->link();
        sc->first();
        if (sc->eof() && !sd->printIfEmpty)
            continue;
        printBand(sd->header());
        while (!sc->eof()) {
            printBand(sd->detail());
            sc->next();
        }
        printBand(sd->footer());
    }
}

// Looks through the whole report, so a sum in a page footer or the summary grows as the details
// print. A sum without a band to sum over follows the Detail band. Hidden sum elements count too.
void Report::accumulateSums(Band *printed)
{
    Band *detail = band(BandType::Detail);
    for (const auto &b : m_bands)
        for (const auto &e : b->m_elements)
            if (e->kind() == Element::Kind::Sum && (e->sumOver() ? e->sumOver() : detail) == printed)
                e->accumulate();
}

// Prints one band with its hooks, sums and child. A missing band is allowed, so callers need not
// check for optional ones. A band refused by its m_before hook adds nothing to the sums and keeps
// its totals, but m_after still runs, with false.
bool Report::printBand(Band *b)
{
    if (!b)
        return false;
    // Page bands are printed from startPage() and endPage(); starting a page for them would call
    // those again without end.
    const bool pageBand = b->type() == BandType::PageHeader || b->type() == BandType::PageFooter
        || b->type() == BandType::ColumnHeader || (b->type() == BandType::Title && m_inPageBand);
    // A band that starts a new page sees that page begun (its header printed)
    // when its hook runs.
    if (!pageBand) {
        if (!m_pageOpen)
            startPage();
        // On a page with nothing but its headers the band is already at the top, and a break would
        // leave an empty page.
        if (b->forceNewPage() && m_bodyOnPage) {
            endPage(false);
            startPage();
        }
    }
    bool print = b->m_before ? b->m_before(*b) : true;
    if (print) {
        // The page break comes before the band's values are summed, so that
        // the footer of the page it leaves does not count them.
        if (!pageBand)
            makeRoomFor(b);
        accumulateSums(b);
        placeBand(b, pageBand);
        for (const auto &e : b->m_elements)
            e->afterBandPrinted();
    }
    if (b->m_after)
        b->m_after(*b, print);
    // A child band gets its turn whether or not its parent printed; its own
    // hook decides (a text line under a suppressed amount line).
    if (b->child())
        printBand(b->child());
    return print;
}

// The set height is a minimum. In a band of 6 mm, a stretching text at 1 mm from the top that
// wraps to 12 mm gives 13 mm.
double Report::bandHeight(Band *b) const
{
    double h = b->height();
    for (const auto &e : b->m_elements) {
        if (!e->isVisible() || !e->autoStretch() || !isTextKind(e->kind()))
            continue;
        const QRectF g = e->geometry();
        h = std::max(h, g.top() + std::max(g.height(), textHeightMm(e->font(), e->text(), g.width())));
    }
    return h;
}

void Report::makeRoomFor(Band *b)
{
    if (!m_pageOpen)
        startPage();   // the band's hook asked for a new page
    // With the limit at 272 mm and m_y at 268, a band of 4 mm still fits and one of 5 mm moves on.
    // The small margin absorbs rounding in the added heights. A band taller than the page prints
    // on a fresh one, because m_bodyOnPage is false there and no further break follows.
    if (m_bodyOnPage && m_y + bandHeight(b) > pageFooterTop() + 1e-6) {
        endPage(false);
        startPage();
    }
}

void Report::placeBand(Band *b, bool pageBand)
{
    // Checked again after the sums: a stretching sum that has grown may need more height than
    // before.
    if (!pageBand)
        makeRoomFor(b);
    double h = bandHeight(b);
    const double left = m_layout.margins(QPageLayout::Millimeter).left();
    PrintedBand pb;
    pb.name = b->name();
    pb.type = b->type();
    pb.top = m_y;
    pb.height = h;
    for (const auto &ep : b->m_elements) {
        Element &e = *ep;
        if (!e.isVisible())
            continue;
        Item it;
        // Element positions are relative to the band; the left margin and the band's top make them
        // positions on the paper.
        QRectF g = e.geometry().translated(left, m_y);
        it.color = e.color();
        switch (e.kind()) {
        case Element::Kind::Line:
            it.kind = Item::Line;
            it.penWidth = e.m_penWidth;
            break;
        case Element::Kind::Frame:
            it.kind = Item::Frame;
            it.fill = e.m_fill;
            it.penWidth = e.m_penWidth;
            break;
        case Element::Kind::Image:
            it.kind = Item::Image;
            it.image = e.m_image;
            break;
        case Element::Kind::Chart: {
            auto chart = std::make_shared<const Chart>(e.m_chart ? e.m_chart() : Chart());
            it.kind = Item::Chart;
            // Taken before the chart is moved into the item on the next line.
            it.text = chart->text();
            it.chart = std::move(chart);
            break;
        }
        default: {
            it.kind = Item::Text;
            QString t = e.text();
            // The hook may change the printed text, but the band's height was already measured
            // from the text before it.
            if (e.m_onPrint)
                e.m_onPrint(e, t);
            it.text = t;
            it.font = e.font();
            it.alignment = e.alignment();
            it.wordWrap = e.autoStretch();
            // Lets a stretching text reach the band's bottom: with h at 13 and the top at 1 it
            // becomes at least 12 mm high.
            if (e.autoStretch())
                g.setHeight(std::max(g.height(), h - e.geometry().top()));
            break;
        }
        }
        it.rect = g;
        pb.items << it;
    }
    m_page.bands << pb;
    m_y += h;
    if (!pageBand)
        m_bodyOnPage = true;
}

// Opens a page and prints its header, the title on page 1, and the column header. m_y ends up
// below them, ready for body bands.
void Report::startPage()
{
    ++m_pageNo;
    m_page = Page();
    m_page.number = m_pageNo;
    m_pageOpen = true;
    m_bodyOnPage = false;
    m_y = m_layout.margins(QPageLayout::Millimeter).top();
    m_inPageBand = true;
    for (auto &g : m_groups) {
        g->m_closedOnPage = false;
        const QVariant key = g->key();
        // Counts the pages in a row that open with the same key: pages opening on A, A, B get 1,
        // 2, 1. m_pageKeyRead marks the first page of the run, when there is no earlier key to
        // compare with.
        if (!g->m_pageKeyRead || key != g->m_pageKey) {
            g->m_page = 1;
            g->m_pageKey = key;
            g->m_pageKeyRead = true;
        } else {
            ++g->m_page;
        }
    }
    if (m_pageNo > 1 || firstPageHeader)
        printBand(band(BandType::PageHeader));
    if (m_pageNo == 1)
        printBand(band(BandType::Title));
    printBand(band(BandType::ColumnHeader));
    m_inPageBand = false;
    if (m_pendingY >= 0) {
        // A position asked for between pages cannot go above the end of the headers.
        m_y = std::max(m_y, m_pendingY);
        m_pendingY = -1;
    }
}

void Report::endPage(bool last)
{
    if (!m_pageOpen)
        return;
    m_inPageBand = true;
    if (Band *footer = band(BandType::PageFooter); footer && (!last || lastPageFooter)) {
        // The footer stands at a fixed height at the bottom, however far the body came.
        m_y = pageFooterTop();
        printBand(footer);
    }
    m_inPageBand = false;
    m_pageOpen = false;
    // After a failure no further page goes to the sink, while the job still counts the pages made
    // until the run stops.
    if (m_sink && !m_failed && !m_sink->addPage(m_page, &m_error))
        m_failed = true;   // the run stops at the next row
    m_job->addPage(m_page);
    m_page = Page();
    // Gives an attached preview the chance to draw the new page while the report runs on.
    if (m_incremental)
        QCoreApplication::processEvents();
}

} // namespace report
