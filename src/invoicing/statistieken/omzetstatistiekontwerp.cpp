/*
 * Prints the turnover per customer and article group as three pairs of quantity and amount: the
 * period, the whole chosen year and the period a year earlier. The constructor opens omzstat and
 * omzsum exclusively, empties the work table and lays out the bands. After the caller has set the
 * selection, the customer range and the heading texts, BerekenOmzetSummary() must run before
 * printing, because only there does the report get its rows. The destructor empties omzsum again
 * and gives up both tables.
 */
#include "invoicing/statistieken/omzetstatistiekontwerp.h"
#include "platform/format/format.h"

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/report/datasetcursor.h"

namespace {

using fmt::S;

constexpr double Breedte = 190;
const QString AantalMasker = QStringLiteral("##,###,###,##0");
const QString BedragMasker = QStringLiteral("##,###,###,##0.00");

// The six figures: field and left edge in mm.
struct Kolom {
    // The field name also forms the names of the heading, detail and total elements, so it must be
    // a column of omzsum and unique in this list.
    const char *veld;
    double links;
    bool bedrag;
};
// Equal to the step between the left edges, so the columns join without a gap: 60 + 21 = 81. The
// last one ends at 165 + 21 = 186, within the width of 190.
constexpr double KolomBreedte = 21;
const Kolom Kolommen[] = {
    {"AantalPM", 60, false}, {"BedragPM", 81, true},  {"AantalPJ", 102, false},
    {"BedragPJ", 123, true}, {"AantalVJ", 144, false}, {"BedragVJ", 165, true},
};

// Adds one total per figure column to a band, summed over the rows of `over`. The suffix keeps the
// element names of the customer totals and the grand totals apart. With lopend the sum is not
// reset after printing and keeps counting; without it, each customer starts again.
void Sommen(report::Band *band, report::Band *over, const char *achtervoegsel, bool lopend)
{
    for (const Kolom &k : Kolommen) {
        report::Element *e = band->addSum(S(k.veld) + S(achtervoegsel), S(k.veld), QRectF(k.links, 0.5, KolomBreedte, 4.5),
                                          k.bedrag ? BedragMasker : AantalMasker);
        e->setSumOver(over)->setBold()->alignRight();
        if (lopend)
            e->setResetAfterPrint(false);
    }
}

} // namespace

TOntwerpOmzetStatistiekForm::TOntwerpOmzetStatistiekForm(db::Database &bedrijf) : m_bedrijf(bedrijf)
{
    OmzetStatistiekenTable = std::make_unique<db::Table>(&bedrijf, S("omzstat.db"));
    OmzetStatistiekenTable->setIndexFieldNames(S("DebiteurNummer;ArtikelgroepKode;Datum"));
    // Exclusive for the whole life of this object, so that no other user changes the statistics
    // between the calculation and the print. If someone else has the table open, the constructor
    // fails.
    OmzetStatistiekenTable->setExclusive(true);
    OmzetSummaryTable = std::make_unique<db::Table>(&bedrijf, S("omzsum.db"));
    OmzetSummaryTable->setExclusive(true);
    OmzetStatistiekenTable->open();
    // The destructor does not run when a constructor throws, so the first table has to be closed
    // by hand here.
    try {
        OmzetSummaryTable->open();
    } catch (...) {
        OmzetStatistiekenTable->close();
        throw;
    }
    // Removes rows that an earlier run could not clear up.
    db::emptyTable(bedrijf, S("omzsum.db"));
    m_bedrijfsNaam = lijsten::BedrijfsNaam(*HoofdDataModule->BedrijfsKonstantenTabel, HuidigBedrijfsNummer);

    report::Report &r = OmzetQuickRep;
    r.setTitle(S("Omzet statistiek"));
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    r.setFont(QFont(S("Arial"), 8));
    r.printIfEmpty = true;
    r.beforePrint([](report::Report &rep) {
        RapportPrinterInstellen(rep, S("DiversenPrinter"));
        return true;
    });

    report::Band *kop = r.addBand(report::BandType::PageHeader, S("PageHeaderBand"), 30);
    kop->addExpression(S("BedrijfsNaamQRLabel"), [this] { return m_bedrijfsNaam; }, QRectF(0, 0, 100, 5));
    kop->addSysData(S("DatumQRSysData"), report::SysData::Date, QRectF(140, 0, 22, 5));
    kop->addSysData(S("TijdQRSysData"), report::SysData::Time, QRectF(165, 0, 25, 5))->alignRight();
    // The heading texts are members that the caller fills after construction, which is why the
    // three headings below are expressions and not fixed labels.
    kop->addLabel(S("TitelQRLabel"), S("Omzet statistiek"), QRectF(0, 7, Breedte, 7))->setFontSize(12)->setBold()->alignCenter();
    // The three column headings are set at print start.
    kop->addExpression(S("PeriodeQRLabel"), [this] { return PeriodeVan + S(" t/m ") + PeriodeTotEnMet; },
                       QRectF(60, 16, 42, 5))
        ->alignCenter();
    kop->addExpression(S("JaarQRLabel"), [this] { return S("----  ") + GekozenJaar + S("  ----"); },
                       QRectF(102, 16, 42, 5))
        ->alignCenter();
    kop->addExpression(S("VorigJaarQRLabel"), [this] { return VorigJaarVan + S(" t/m ") + VorigJaarTotEnMet; },
                       QRectF(144, 16, 42, 5))
        ->alignCenter();
    kop->addLabel(S("KlantQRLabel"), S("Klant"), QRectF(0, 22, 20, 5));
    kop->addLabel(S("ArtikelgroepQRLabel"), S("Artikelgroep"), QRectF(20, 22, 38, 5));
    for (const Kolom &k : Kolommen)
        kop->addLabel(S(k.veld) + S("TitelQRLabel"), k.bedrag ? S("Bedrag") : S("Aantal"),
                      QRectF(k.links, 22, KolomBreedte, 5))
            ->alignRight();
    kop->addLine(S("KopQRShape"), QRectF(0, 28, Breedte, 0));

    // A new group starts when DebiteurNummer changes from one row to the next. This relies on the
    // ORDER BY in BerekenOmzetSummary(); unsorted rows would split a customer over several groups.
    report::Group *klant = r.addGroup(S("KlantGroupHeaderBand"), S("DebiteurNummer"), 5);
    klant->header()->addField(S("DebiteurNummerQRDBText"), S("DebiteurNummer"), QRectF(0, 0.5, 18, 4.5), S("0"))->setBold();
    klant->header()->addField(S("DebiteurNaamQRDBText"), S("DebiteurNaam"), QRectF(20, 0.5, 60, 4.5))->setBold();

    report::Band *detail = r.addBand(report::BandType::Detail, S("DetailBand"), 4.5);
    detail->addField(S("ArtikelgroepOmschrijvingQRDBText"), S("ArtikelgroepOmschrijving"), QRectF(20, 0, 40, 4.5));
    for (const Kolom &k : Kolommen)
        detail->addField(S(k.veld) + S("QRDBText"), S(k.veld), QRectF(k.links, 0, KolomBreedte, 4.5),
                         k.bedrag ? BedragMasker : AantalMasker)
            ->alignRight();

    report::Band *klantVoet = klant->addFooter(S("KlantGroupFooterBand"), 7);
    klantVoet->addLabel(S("TotaalKlantQRLabel"), S("Totaal klant"), QRectF(20, 0.5, 38, 4.5))->setBold();
    // Customer totals and grand totals both add up the detail rows, not each other; they differ
    // only in the reset.
    Sommen(klantVoet, detail, "KlantQRExpr", false);

    report::Band *eind = r.addBand(report::BandType::Summary, S("SummaryBand"), 8);
    eind->addLine(S("EindQRShape"), QRectF(0, 0, Breedte, 0));
    eind->addLabel(S("TotaalGeneraalQRLabel"), S("Totaal  generaal"), QRectF(20, 0.5, 38, 4.5))->setBold();
    Sommen(eind, detail, "GeneraalQRExpr", true);

    report::Band *voet = r.addBand(report::BandType::PageFooter, S("PageFooterBand"), 8);
    voet->addSysData(S("PaginaQRSysData"), report::SysData::PageNumber, QRectF(0, 2, Breedte, 5), S("Pagina "))
        ->alignCenter();
}

TOntwerpOmzetStatistiekForm::~TOntwerpOmzetStatistiekForm()
{
    // Release runs from user to source: first the cursor, then the query it reads, then the
    // tables.
    m_rijen.reset();
    // Null when BerekenOmzetSummary() was never called, for instance when the run was broken off
    // before it.
    if (m_summary)
        m_summary->close();
    OmzetStatistiekenTable->close();
    // An exception must not leave a destructor, as that would end the program. The emptying comes
    // before OmzetSummaryTable is closed, so the exclusive hold still applies.
    try {
        db::emptyTable(m_bedrijf, S("omzsum.db"));
    } catch (...) {
        // The summary is a work table: what is left goes at the next run.
    }
    OmzetSummaryTable->close();
}

void TOntwerpOmzetStatistiekForm::BerekenOmzetSummary()
{
    // Calculates all customers; the range only filters what is read back below. Selectie must be
    // filled by now.
    statistieken::BerekenOmzetSummary(m_bedrijf, Selectie);
    // The range is bound as numbers, never pasted from the typed text.
    m_summary = std::make_unique<db::Query>(
        &m_bedrijf, S("SELECT * FROM omzsum WHERE DebiteurNummer >= :van AND DebiteurNummer <= :tm "
                      "ORDER BY DebiteurNummer, ArtikelgroepKode"));
    // A text that is no number reads as 0 here, without an error. An empty upper bound would thus
    // select nothing above customer 0, so the caller must supply both bounds filled in.
    m_summary->paramByName(S("van")).setValue(KlantVan.trimmed().toLongLong());
    m_summary->paramByName(S("tm")).setValue(KlantTotEnMet.trimmed().toLongLong());
    m_summary->open();
    // The cursor works on the opened query, and the report keeps only a plain pointer to it;
    // m_summary and m_rijen therefore stay members until the destructor.
    m_rijen = std::make_unique<report::DatasetCursor>(*m_summary);
    OmzetQuickRep.setDataSet(m_rijen.get());
}
