/*
 * Prints a single landscape page with a chart of turnover per article group. The constructor only
 * lays out the page; the dialog then fills the public settings, and at print start the beforePrint
 * callback fetches the company name and the points. The header expressions and grafiek() read
 * those members afterwards, so the settings must be complete before the run starts.
 */
#include "invoicing/statistieken/omzetgrafiekontwerp.h"
#include "platform/format/format.h"

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/report/chart.h"

namespace {
using fmt::S;
// A4 landscape is 297 mm wide, less two margins of 10.
constexpr double Breedte = 277;
} // namespace

TOmzetPerArtikelGroepGrafiekQuickReport::TOmzetPerArtikelGroepGrafiekQuickReport(db::Database &bedrijf)
    : m_bedrijf(bedrijf)
{
    report::Report &r = QuickRep;
    r.setTitle(S("Omzetgrafiek per artikelgroep"));
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    r.setMargins(10, 10, 10, 10);
    r.setFont(QFont(S("Arial"), 9));
    // The page holds the chart only: no rows, one summary.
    r.printIfEmpty = true;
    // An empty list serves as data set, so the chart's summary band does not depend on detail
    // rows.
    r.setDataSet(&m_geenRijen);
    r.beforePrint([this](report::Report &rep) {
        RapportPrinterInstellen(rep, S("DiversenPrinter"));
        m_bedrijfsNaam = lijsten::BedrijfsNaam(*HoofdDataModule->BedrijfsKonstantenTabel, HuidigBedrijfsNummer);
        // The query runs here and not in the constructor, because Selectie is still at its
        // defaults at that point.
        m_punten = statistieken::OmzetPerArtikelgroep(m_bedrijf, Selectie);
        return true;
    });

    report::Band *kop = r.addBand(report::BandType::PageHeader, S("PageHeaderBand"), 22);
    kop->addExpression(S("BedrijfsNaamQRLabel"), [this] { return m_bedrijfsNaam; }, QRectF(0, 0, 120, 5));
    kop->addSysData(S("DatumQRSysData"), report::SysData::Date, QRectF(200, 0, 45, 5), S("Datum : "));
    kop->addSysData(S("BladnrQRSysData"), report::SysData::PageNumber, QRectF(247, 0, 30, 5), S("Bladnr. "))
        ->alignRight();
    kop->addLabel(S("TitelQRLabel"), S("Omzetgrafiek per artikelgroep"), QRectF(0, 7, Breedte, 7))
        ->setFontSize(14)
        ->setBold()
        ->alignCenter();
    kop->addLabel(S("PeriodeQRLabel"), S("Periode :"), QRectF(0, 15, 20, 5));
    kop->addExpression(S("PeriodeVanQRLabel"), [this] { return PeriodeVan; }, QRectF(20, 15, 24, 5));
    kop->addLabel(S("TmQRLabel"), S("t/m"), QRectF(45, 15, 8, 5));
    kop->addExpression(S("PeriodeTotEnMetQRLabel"), [this] { return PeriodeTotEnMet; }, QRectF(54, 15, 24, 5));
    kop->addLine(S("KopQRShape"), QRectF(0, 21, Breedte, 0));

    // The rest of the page: 210 less the margins and the header.
    report::Band *eind = r.addBand(report::BandType::Summary, S("SummaryBand"), 166);
    // The chart ends at 1 + 164 = 165 mm, inside the band of 166. The page leaves 210 - 20 - 22 =
    // 168 mm, so a higher header needs a lower chart.
    eind->addChart(S("GrafiekQRChart"), [this] { return grafiek(); }, QRectF(0, 1, Breedte, 164));
}

report::Chart TOmzetPerArtikelGroepGrafiekQuickReport::grafiek() const
{
    report::Chart c;
    // Clamping keeps the cast within the seven kinds: 9 becomes 6 and -1 becomes 0.
    c.kind = report::Chart::Kind(std::clamp(SoortGrafiek, 0, 6));
    c.marks = Markeringen;
    c.axisLabels = XAsOmschrijving;
    c.legend = Legenda;
    // The colour follows the position in m_punten, so a group left out for a zero total uses up no
    // colour.
    for (int i = 0; i < m_punten.size(); ++i)
        c.points << report::ChartPoint{m_punten[i].label, double(m_punten[i].waarde),
                                       QColor::fromRgb(statistieken::GrafiekKleur(i))};
    return c;
}
