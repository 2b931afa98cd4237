#pragma once
// A report of bands over a data cursor: title, page header, column header,
// nested groups with headers and footers, detail, sub-details over a second
// cursor, child bands, summary and page footer. A layout declares its bands
// and elements in code; hooks before and after each band do what a layout's
// print events did (suppress a band, change a text, start a new page, move
// the print position). The result is a list of pages that go to a printer,
// a PDF file, a preview or, for tests, to text.

#include "platform/report/chart.h"
#include "platform/report/cursor.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/printjob.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class Band;
class ProgressWindow;
class Report;

enum class SysData { PageNumber, Date, Time, DateTime, RecordNumber };

class Element {
public:
    enum class Kind { Label, Field, Expression, SysData, Sum, Line, Frame, Image, Chart };

    Element(Band *band, Kind kind, const QString &name, const QRectF &geometry);

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    Band *band() const { return m_band; }

    // Geometry in mm within the band.
    QRectF geometry() const { return m_geometry; }
    Element *setGeometry(const QRectF &g) { m_geometry = g; return this; }
    Element *setTop(double top) { m_geometry.moveTop(top); return this; }
    Element *setLeft(double left) { m_geometry.moveLeft(left); return this; }

    QFont font() const { return m_font; }
    Element *setFont(const QFont &f) { m_font = f; return this; }
    Element *setFontSize(double points) { m_font.setPointSizeF(points); return this; }
    // A font height in screen pixels as layouts give it (-19 is 14.25 point).
    Element *setFontPixelHeight(int pixels) { m_font.setPointSizeF(std::abs(pixels) * 72.0 / 96.0); return this; }
    Element *setBold(bool bold = true) { m_font.setBold(bold); return this; }
    int alignment() const { return m_alignment; }
    Element *setAlignment(int qtAlignment) { m_alignment = qtAlignment; return this; }
    Element *alignRight() { m_alignment = Qt::AlignRight | Qt::AlignTop; return this; }
    Element *alignCenter() { m_alignment = Qt::AlignHCenter | Qt::AlignTop; return this; }
    // A stretching element wraps its text and makes its band as tall as the
    // text needs.
    bool autoStretch() const { return m_stretch; }
    Element *setAutoStretch(bool on = true) { m_stretch = on; return this; }
    bool isVisible() const { return m_visible; }
    Element *setVisible(bool on) { m_visible = on; return this; }
    QColor color() const { return m_color; }
    Element *setColor(const QColor &c) { m_color = c; return this; }
    // Frames: fill colour (invalid: none) and outline width in mm (0: none).
    Element *setFill(const QColor &c) { m_fill = c; return this; }
    Element *setPenWidth(double mm) { m_penWidth = mm; return this; }

    // Label text, or the text put before a field, expression, sum or
    // system value ("Pagina ").
    QString caption() const { return m_caption; }
    Element *setCaption(const QString &c) { m_caption = c; return this; }
    QString mask() const { return m_mask; }
    Element *setMask(const QString &m) { m_mask = m; return this; }
    QString field() const { return m_field; }
    Element *setField(const QString &f) { m_field = f; return this; }
    // Fields read the band's cursor unless given one of their own (a lookup
    // table such as the company constants).
    Element *setDataSet(Cursor *c) { m_dataSet = c; return this; }
    Cursor *dataSet() const { return m_dataSet; }
    Element *setExpression(std::function<QVariant()> e) { m_expression = std::move(e); return this; }
    Element *setImage(const QImage &img) { m_image = img; return this; }
    // Charts: the chart to draw, asked for when the band prints.
    Element *setChart(std::function<Chart()> chart) { m_chart = std::move(chart); return this; }
    SysData sysData() const { return m_sys; }
    Element *setSysData(SysData s) { m_sys = s; return this; }

    // Sums: the summed value (a field of the band summed over, or an
    // expression); the band whose printing adds to the sum (the report's
    // detail band unless set); whether the sum restarts after it printed.
    Element *setSumOver(Band *band) { m_sumOver = band; return this; }
    Band *sumOver() const { return m_sumOver; }
    Element *setResetAfterPrint(bool on) { m_resetAfterPrint = on; return this; }
    double total() const { return m_total; }
    void resetTotal() { m_total = 0; }
    void accumulate();

    // Called with the text about to print; may change it.
    Element *onPrint(std::function<void(Element &, QString &)> hook) { m_onPrint = std::move(hook); return this; }

    // The text the element prints now.
    QString text() const;
    void afterBandPrinted();

private:
    friend class Report;
    Band *m_band;
    Kind m_kind;
    QString m_name;
    QRectF m_geometry;
    QFont m_font;
    int m_alignment = 0;
    bool m_stretch = false;
    bool m_visible = true;
    QColor m_color = Qt::black;
    QColor m_fill;
    double m_penWidth = 0.2;
    QString m_caption;
    QString m_mask;
    QString m_field;
    Cursor *m_dataSet = nullptr;
    std::function<QVariant()> m_expression;
    QImage m_image;
    std::function<Chart()> m_chart;
    SysData m_sys = SysData::PageNumber;
    Band *m_sumOver = nullptr;
    bool m_resetAfterPrint = true;
    double m_total = 0;
    std::function<void(Element &, QString &)> m_onPrint;
};

class Band {
public:
    Band(Report *report, BandType type, const QString &name, double height);
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Report *report() const { return m_report; }
    BandType type() const { return m_type; }
    const QString &name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    // Starts on a new page unless the page holds nothing but its headers.
    bool forceNewPage() const { return m_forceNewPage; }
    void setForceNewPage(bool on) { m_forceNewPage = on; }
    // The cursor the band's fields read; the report's unless set.
    Cursor *cursor() const;
    void setCursor(Cursor *c) { m_cursor = c; }

    // Hooks: before printing (return false to leave the band out) and after
    // (told whether it printed).
    void beforePrint(std::function<bool(Band &)> hook) { m_before = std::move(hook); }
    void afterPrint(std::function<void(Band &, bool printed)> hook) { m_after = std::move(hook); }

    Element *addLabel(const QString &name, const QString &text, const QRectF &geometry);
    Element *addField(const QString &name, const QString &field, const QRectF &geometry,
                      const QString &mask = QString());
    Element *addExpression(const QString &name, std::function<QVariant()> expression, const QRectF &geometry,
                           const QString &mask = QString());
    Element *addSysData(const QString &name, SysData what, const QRectF &geometry,
                        const QString &caption = QString());
    Element *addSum(const QString &name, const QString &field, const QRectF &geometry,
                    const QString &mask = QString());
    Element *addSum(const QString &name, std::function<QVariant()> expression, const QRectF &geometry,
                    const QString &mask = QString());
    Element *addLine(const QString &name, const QRectF &geometry);   // from top left to bottom right
    Element *addFrame(const QString &name, const QRectF &geometry);
    Element *addImage(const QString &name, const QImage &image, const QRectF &geometry);
    // A chart over the element's rectangle (see chart.h).
    Element *addChart(const QString &name, std::function<Chart()> chart, const QRectF &geometry);

    Element *element(const QString &name) const;
    QList<Element *> elements() const;

    // A band that gets its turn right after this one, whether or not this
    // one printed.
    Band *addChild(const QString &name, double height);
    Band *child() const { return m_child; }

private:
    friend class Report;
    Element *add(Element::Kind kind, const QString &name, const QRectF &geometry);
    Report *m_report;
    BandType m_type;
    QString m_name;
    double m_height;
    bool m_forceNewPage = false;
    Cursor *m_cursor = nullptr;
    std::function<bool(Band &)> m_before;
    std::function<void(Band &, bool)> m_after;
    std::vector<std::unique_ptr<Element>> m_elements;
    Band *m_child = nullptr;
};

// A group of rows with the same key: its header prints when the key
// changes, its footer after the group's last row.
class Group {
public:
    Group(Band *header, std::function<QVariant()> key) : m_header(header), m_key(std::move(key)) {}
    Band *header() const { return m_header; }
    Band *footer() const { return m_footer; }
    Band *addFooter(const QString &name, double height);
    QVariant key() const { return m_key ? m_key() : QVariant(); }
    // The page within the group's key (an invoice's or an order's own page
    // count): 1 on the first page of a key -- its page header, printed
    // before the group header is reached, already counts it -- and one up on
    // every further page while the key stays.
    int pageNumber() const { return m_page; }
    // True once the key's last row and its footer have printed on the
    // current page (the key closes here), false again when a page starts:
    // a page footer that carries an amount over to the next page of an
    // invoice asks it.
    bool closedOnPage() const { return m_closedOnPage; }

private:
    friend class Report;
    int m_page = 0;
    bool m_closedOnPage = false;
    QVariant m_pageKey;
    bool m_pageKeyRead = false;
    Band *m_header;
    Band *m_footer = nullptr;
    std::function<QVariant()> m_key;
};

// Rows of a second cursor printed under each detail row (the lines of an
// order under its header). The link hook narrows the cursor to the current
// master row before it is walked; a cursor already bound to its master needs
// none.
class SubDetail {
public:
    SubDetail(Band *detail, Cursor *cursor) : m_detail(detail), m_cursor(cursor) {}
    Band *detail() const { return m_detail; }
    Band *header() const { return m_header; }
    Band *footer() const { return m_footer; }
    Band *addHeader(const QString &name, double height);
    Band *addFooter(const QString &name, double height);
    Cursor *cursor() const { return m_cursor; }
    void setLink(std::function<void()> link) { m_link = std::move(link); }
    void link() const { if (m_link) m_link(); }
    // With printIfEmpty off, header and footer are left out for a master row
    // without sub rows.
    bool printIfEmpty = false;

private:
    Band *m_detail;
    Band *m_header = nullptr;
    Band *m_footer = nullptr;
    Cursor *m_cursor;
    std::function<void()> m_link;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // --- Layout ---------------------------------------------------------
    QString title() const { return m_title; }
    void setTitle(const QString &t) { m_title = t; }
    // The kind of document ("Faktuur"), naming the files of a captured job;
    // the title when not set.
    QString documentKind() const { return m_kind.isEmpty() ? m_title : m_kind; }
    void setDocumentKind(const QString &kind) { m_kind = kind; }
    void setPageSize(QPageSize::PageSizeId id);
    void setOrientation(QPageLayout::Orientation o);
    void setMargins(double left, double top, double right, double bottom);   // mm
    QPageLayout pageLayout() const { return m_layout; }
    double paperWidth() const;    // mm, as oriented
    double paperHeight() const;
    QFont font() const { return m_font; }
    void setFont(const QFont &f) { m_font = f; }   // for elements added afterwards
    // The page header prints on the first page too, the page footer on the
    // last page too; an empty cursor prints nothing unless printIfEmpty.
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    bool printIfEmpty = false;

    void setDataSet(Cursor *cursor) { m_cursor = cursor; }
    Cursor *dataSet() const { return m_cursor; }

    // One band of each of these kinds: Title, PageHeader, ColumnHeader,
    // Detail, Summary, PageFooter.
    Band *addBand(BandType type, const QString &name, double height);
    Band *band(BandType type) const;
    Band *findBand(const QString &name) const;
    // Groups nest in the order they are added (outermost first).
    Group *addGroup(const QString &headerName, const QString &keyField, double headerHeight);
    Group *addGroup(const QString &headerName, std::function<QVariant()> key, double headerHeight);
    SubDetail *addSubDetail(const QString &name, Cursor *cursor, double height);
    QList<Element *> elements() const;
    Element *element(const QString &name) const;

    // Report events: before the run (false cancels it) and after it.
    void beforePrint(std::function<bool(Report &)> hook) { m_before = std::move(hook); }
    void afterPrint(std::function<void(Report &)> hook) { m_after = std::move(hook); }

    // --- While running (for hooks) --------------------------------------
    int pageNumber() const { return m_pageNo; }
    // Ends the current page; the next band starts a fresh one.
    void newPage();
    double printPosition() const { return m_y; }          // mm from the paper's top
    void setPrintPosition(double mm);
    double pageFooterTop() const;                         // where the footer area starts
    bool isRunning() const { return m_running; }

    // --- Output ---------------------------------------------------------
    // Runs the report into a new print job that keeps every page, and
    // returns it (owned by the report until the next run). Null when
    // beforePrint cancelled.
    PrintJob *prepare();
    PrintJob *job() const { return m_job.get(); }
    // The pages of the last run when it kept them (prepare); a print or a
    // PDF keeps none.
    const QList<Page> &pages() const;
    int pageCount() const { return m_job ? m_job->pageCount() : 0; }
    QString text() const;   // every page's text, pages separated by a form feed

    // Printer by index in the print system's list (-1: the default printer)
    // and tray (0: the printer's own choice), as the report's setup chose.
    void setPrinterIndex(int index) { m_printerIndex = index; }
    int printerIndex() const { return m_printerIndex; }
    void setOutputBin(int tray) { m_tray = tray; }
    int outputBin() const { return m_tray; }
    QString printerName() const;   // of the index; empty for the default
    // The kind of document as the user chooses its printer ("Facturen") and
    // where that choice is made, named when a print cannot start.
    void setPrinterKind(const QString &kind, const QString &whereChosen)
    {
        m_printerKind = kind;
        m_whereChosen = whereChosen;
    }
    QString printerKind() const { return m_printerKind; }

    // A report that takes a while shows a progress window while it is made
    // and written (not with a custom preview, which shows its own).
    bool showProgress = true;

    // Printing and the PDF hand every page over as it is finished. A job
    // that fails halfway stops there and tells why; a PDF is written under
    // a temporary name and takes its own name only when complete. With
    // FACTURERING_RAPPORT_MAP set, print() and preview() write the job into
    // that folder instead (see capture.h).
    bool print(QString *error = nullptr);
    bool exportPdf(const QString &path, QString *error = nullptr);
    // Runs the report into a sink of one's own.
    bool output(PageSink &sink, QString *error = nullptr);
    // A custom preview (the report's preview event): gets the job before
    // the pages are made and is expected to show it; preview() returns when
    // the job is closed. Without one the standard preview is shown.
    void setPreviewHandler(std::function<void(PrintJob &)> handler) { m_previewHandler = std::move(handler); }
    void preview();

private:
    // A fresh job; false (and no job) when beforePrint cancelled.
    bool startJob();
    PrintJob *prepare(ProgressWindow *progress);
    // Runs into the sink (none: the job keeps what its mode says); false
    // with the sink's reason when it failed.
    bool runInto(PageSink *sink, QString *error);
    bool capture(QString *error);
    void run(bool incremental);
    void printRows();
    void startPage();
    void endPage(bool last);
    bool printBand(Band *band);
    // A body band that does not fit on the page starts a fresh one.
    void makeRoomFor(Band *band);
    void placeBand(Band *band, bool pageBand);
    double bandHeight(Band *band) const;
    void printSubDetails(Band *detail);
    void printDetail();
    void accumulateSums(Band *printed);

    QString m_title;
    QString m_kind;
    QPageLayout m_layout;
    QFont m_font;
    Cursor *m_cursor = nullptr;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<std::unique_ptr<SubDetail>> m_subDetails;
    std::function<bool(Report &)> m_before;
    std::function<void(Report &)> m_after;
    std::function<void(PrintJob &)> m_previewHandler;
    std::unique_ptr<PrintJob> m_job;
    int m_printerIndex = -1;
    int m_tray = 0;
    QString m_printerKind;
    QString m_whereChosen;

    // run state
    bool m_running = false;
    bool m_incremental = false;
    bool m_pageOpen = false;
    bool m_bodyOnPage = false;
    bool m_inPageBand = false;
    int m_pageNo = 0;
    double m_y = 0;
    double m_pendingY = -1;
    Page m_page;
    int m_lastProgress = -1;
    PageSink *m_sink = nullptr;
    bool m_failed = false;
    QString m_error;
};

} // namespace report
