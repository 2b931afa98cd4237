/*
 * Builds the invoice register report from the rows that FaktuurRegisterSelectie returns for the
 * period. The constructor opens the query, puts a cursor over it and hands that to QuickRep, then
 * lays out the header, detail and footer bands. One table of columns drives the captions, the
 * fields and the totals, so these stay aligned. The report reads through the cursor while it
 * prints, so the object must live until printing or previewing is over; the destructor then
 * releases the cursor and closes the query.
 */
#include "invoicing/statistieken/faktuurregisterontwerp.h"
#include "platform/format/format.h"

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "invoicing/statistieken/omzetregels.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

namespace {
using fmt::S;
// Usable width in mm: A4 portrait is 210 wide, less the two side margins of 10 set below.
constexpr double Breedte = 190;
} // namespace

// The texts and the dates are independent inputs: vanTekst and totEnMetTekst are only printed in
// the header, while van and totEnMet alone decide which rows are selected. The caller has to keep
// the two in step.
TFaktuurregisterQuickRep::TFaktuurregisterQuickRep(db::Database &bedrijf, const QString &vanTekst,
                                                   const QString &totEnMetTekst, const QDate &van,
                                                   const QDate &totEnMet)
    : FactuurRegisterTable(statistieken::FaktuurRegisterSelectie(bedrijf, van, totEnMet))
{
    FactuurRegisterTable->open();
    m_rijen = std::make_unique<report::DatasetCursor>(*FactuurRegisterTable);
    m_bedrijfsNaam = lijsten::BedrijfsNaam(*HoofdDataModule->BedrijfsKonstantenTabel, HuidigBedrijfsNummer);

    report::Report &r = QuickRep;
    r.setTitle(S("Overzicht faktuurregister"));
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    r.setFont(QFont(S("Arial"), 8));
    r.printIfEmpty = true;
    r.setDataSet(m_rijen.get());
    r.beforePrint([](report::Report &rep) {
        RapportPrinterInstellen(rep, S("DiversenPrinter"));
        return true;
    });

    report::Band *kop = r.addBand(report::BandType::PageHeader, S("PageHeaderBand"), 30);
    // The expression captures this, so the name is read from the member when the band is printed,
    // not copied here.
    kop->addExpression(S("BedrijfsNaamQRLabel"), [this] { return m_bedrijfsNaam; }, QRectF(0, 0, 100, 5));
    kop->addSysData(S("TijdQRSysData"), report::SysData::Time, QRectF(140, 0, 22, 5));
    kop->addSysData(S("DatumQRSysData"), report::SysData::Date, QRectF(165, 0, 25, 5))->alignRight();
    kop->addLabel(S("TitelQRLabel"), S("Overzicht faktuurregister"), QRectF(0, 7, Breedte, 7))
        ->setFontSize(12)
        ->setBold()
        ->alignCenter();
    kop->addLabel(S("PeriodeQRLabel"), S("Periode :"), QRectF(0, 15, 20, 5));
    kop->addLabel(S("PeriodeVanQRLabel"), vanTekst, QRectF(20, 15, 22, 5));
    kop->addLabel(S("TmQRLabel"), S("t/m"), QRectF(43, 15, 8, 5));
    kop->addLabel(S("PeriodeTotEnMetQRLabel"), totEnMetTekst, QRectF(52, 15, 22, 5));
    kop->addLine(S("KopQRShape"), QRectF(0, 21, Breedte, 0));
    kop->addFrame(S("KolomQRShape"), QRectF(0, 23, Breedte, 6))->setPenWidth(0.2);

    // Columns: left edge, width, caption, field, right aligned.
    struct Kolom {
        // Positions are in mm from the left margin; veld must be a column name of ftrrgr, as it is
        // also the name the detail field and the sum read.
        double links, breedte;
        const char *titel, *veld;
        bool bedrag;
    };
    // Each column ends 1 mm before the next begins: Netto runs from 89 to 108 and Korting starts
    // at 109. The last one ends at 169 + 20 = 189, within the width of 190. A wider column means
    // moving all those to its right.
    const Kolom kolommen[] = {
        {1, 14, "Fakt.nr.", "FaktuurNummer", false}, {16, 18, "Datum", "FaktuurDatum", false},
        {35, 12, "Klant", "DebiteurNummer", false},  {48, 40, "", "DebiteurNaam", false},
        {89, 19, "Netto", "BedragNetto", true},      {109, 19, "Korting", "BedragKorting", true},
        {129, 19, "BTW Hoog", "BedragBTWHoog", true}, {149, 19, "BTW Laag", "BedragBTWLaag", true},
        {169, 20, "Faktuur", "BedragBruto", true},
    };
    report::Band *detail = r.addBand(report::BandType::Detail, S("DetailBand"), 4.5);
    report::Band *voet = r.addBand(report::BandType::PageFooter, S("PageFooterBand"), 14);
    voet->addLabel(S("TotaalQRLabel"), S("Totaal"), QRectF(48, 1, 30, 5))->setBold();
    // The detail and footer bands exist before this loop because one pass adds to all three bands.
    for (const Kolom &k : kolommen) {
        // The customer name has an empty caption and so gets no label; it stands to the right of
        // the number under "Klant".
        if (k.titel[0])
            kop->addLabel(S(k.veld) + S("TitelQRLabel"), S(k.titel), QRectF(k.links, 24, k.breedte, 5))
                ->setAlignment(k.bedrag ? int(Qt::AlignRight | Qt::AlignTop) : int(Qt::AlignLeft | Qt::AlignTop));
        report::Element *veld = detail->addField(S(k.veld) + S("QRDBText"), S(k.veld),
                                                 QRectF(k.links, 0, k.breedte, 4.5), k.bedrag ? S("0.00") : QString());
        // Amount columns also get a footer total with the same left edge and width, which puts it
        // straight below its figures.
        if (k.bedrag) {
            veld->alignRight();
            // Running from the first page: the footer of every page shows the
            // rows printed so far.
            voet->addSum(S(k.veld) + S("QRExpr"), S(k.veld), QRectF(k.links, 1, k.breedte, 5), S("0.00"))
                ->setSumOver(detail)
                ->setResetAfterPrint(false)
                ->setBold()
                ->alignRight();
        }
    }
    voet->addLine(S("VoetQRShape"), QRectF(0, 7, Breedte, 0));
    voet->addSysData(S("PaginaQRSysData"), report::SysData::PageNumber, QRectF(0, 8.5, Breedte, 5), S("Pagina "))
        ->alignCenter();
}

TFaktuurregisterQuickRep::~TFaktuurregisterQuickRep()
{
    // The cursor was built on the query, so it goes before the query is closed.
    m_rijen.reset();
    FactuurRegisterTable->close();
}
