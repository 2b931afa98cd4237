/*
 * Lays out the production list, the list per route and the dough report, and connects each to the
 * table it prints. The shared constructor sets up groups, bands and callbacks; the derived list
 * then hands over its work table, which must happen before printing because the row callback reads
 * from it. At the start of a run VoorAfdruk fills the work table and clears the totals. Printed
 * rows then add to both totals, and each footer shows its own total and resets it.
 */
#include "production/baklijst/baklijstontwerp.h"

#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"
#include "platform/report/datasetcursor.h"

namespace {

// Names both the printed column and the field that is summed, so the subtotals belong to the
// figures on the page.
const QString Aantal = QStringLiteral("Aantal");

// Columns, in mm from the left margin.
const QList<lijsten::Kolom> &Kolommen()
{
    // The last two numbers are start and width: the description runs from 25 to 87, just before
    // the article number at 88, and the remark ends at 190.
    static const QList<lijsten::Kolom> k = {
        lijsten::Kolom(QStringLiteral("Aantal"), Aantal, 0, 20).rechts(),
        lijsten::Kolom(QStringLiteral("Omschrijving"), QStringLiteral("ArtikelOmschrijving"), 25, 62),
        lijsten::Kolom(QStringLiteral("Art.nr."), QStringLiteral("ArtikelKode"), 88, 18).rechts(),
        lijsten::Kolom(QStringLiteral("Opmerking"), QStringLiteral("Opmerking"), 110, 80),
    };
    return k;
}

// A group header: its caption, the code and the description.
report::Band *Kop(report::Group *groep, const QString &naam, const QString &titel, const QString &kode,
                  const QString &omschrijving)
{
    // Element names are put together from the arguments: "Route" and "RouteKode" give
    // "RouteQRLabel" and "RouteKodeQRDBText". The band is returned so that the caller can attach a
    // print condition to it.
    report::Band *b = groep->header();
    b->addLabel(naam + QStringLiteral("QRLabel"), titel, QRectF(0, 1.5, 30, 5))->setBold();
    b->addField(kode + QStringLiteral("QRDBText"), kode, QRectF(31, 1.5, 20, 5))->setBold();
    b->addField(omschrijving + QStringLiteral("QRDBText"), omschrijving, QRectF(52, 1.5, 90, 5))->setBold();
    return b;
}

} // namespace

// --- Both lists ---------------------------------------------------------------

BaklijstOpmaak::BaklijstOpmaak(const QString &soort, bool perRoute, db::Table *bedrijven)
    : LijstOntwerp(lijsten::OntwerpOpties(soort).zonderSelectieRegel().metBedrijven(bedrijven))
{
    QuickRep.setDocumentKind(soort);
    // The leading colons pick the function above; without them the name would find the inherited
    // member.
    Kolommen(::Kolommen());

    // Groups are added from the outside in, following the work table's key: route, production
    // group, article group. Rows of one group must lie together in that order, or its header and
    // subtotal would appear more than once.
    if (perRoute) {
        RouteGroep = QuickRep.addGroup(QStringLiteral("RouteGroupHeaderBand"), QStringLiteral("RouteKode"), 8);
        Kop(RouteGroep, QStringLiteral("Route"), QStringLiteral("Routekode"), QStringLiteral("RouteKode"),
            QStringLiteral("RouteOmschrijving"));
    }
    ProduktiegroepGroep =
        QuickRep.addGroup(QStringLiteral("ProduktiegroepGroupHeaderBand"), QStringLiteral("ProduktiegroepKode"), 8);
    // The condition runs while printing, not now. By then the derived object is complete, so its
    // own ProduktiegroepenTonen is called, and switches set after construction still count.
    Kop(ProduktiegroepGroep, QStringLiteral("Produktiegroep"), QStringLiteral("Produktiegroep:"),
        QStringLiteral("ProduktiegroepKode"), QStringLiteral("PgOmschrijving"))
        ->beforePrint([this](report::Band &) { return ProduktiegroepenTonen(); });
    ArtikelgroepGroep =
        QuickRep.addGroup(QStringLiteral("ArtikelgroepGroupHeaderBand"), QStringLiteral("ArtikelgroepKode"), 7);
    Kop(ArtikelgroepGroep, QStringLiteral("Artikelgroep"), QStringLiteral("Artikelgroep:"),
        QStringLiteral("ArtikelgroepKode"), QStringLiteral("AgOmschrijving"))
        ->beforePrint([this](report::Band &) { return ProduktiegroepenTonen() && !Gecomprimeerd; });
    m_buitenste = perRoute ? RouteGroep : ProduktiegroepGroep;

    DetailBand->afterPrint([this](report::Band &, bool geprint) {
        if (!geprint)
            return;
        // Adds only rows that were printed. Quantities 10 and 5 in one article group and 7 in the
        // next give article subtotals of 15 and 7, and 22 for the production group.
        const double a = m_rijen->value(Aantal).toDouble();
        m_agTotaal += a;
        m_pgTotaal += a;
    });

    // The subtotals of what printed; each total starts again after its
    // footer, also when the footer is left out.
    report::Band *ag = ArtikelgroepGroep->addFooter(QStringLiteral("ArtikelgroepGroupFooterBand"), 7);
    ag->addExpression(QStringLiteral("SubtotaalArtikelgroepQRExpr"),
                      [this] { return QStringLiteral("Subtotaal artikelgroep: ") + fmt::floatToStr(m_agTotaal); },
                      QRectF(0, 1, 120, 5))
        ->setBold();
    ag->beforePrint([this](report::Band &) { return ProduktiegroepenTonen() && !Gecomprimeerd; });
    ag->afterPrint([this](report::Band &, bool) { m_agTotaal = 0; });

    report::Band *pg = ProduktiegroepGroep->addFooter(QStringLiteral("ProduktiegroepGroupFooterBand"), 9);
    pg->addExpression(QStringLiteral("SubtotaalProduktiegroepQRExpr"),
                      [this] { return QStringLiteral("Subtotaal produktiegroep: ") + fmt::floatToStr(m_pgTotaal); },
                      QRectF(0, 2, 120, 5))
        ->setBold();
    pg->beforePrint([this](report::Band &) { return ProduktiegroepenTonen(); });
    pg->afterPrint([this](report::Band &, bool) { m_pgTotaal = 0; });
}

// Defined here because the header only forward-declares DatasetCursor, and unique_ptr needs the
// complete type to delete it.
BaklijstOpmaak::~BaklijstOpmaak() = default;

void BaklijstOpmaak::ZetWerkTabel(db::Table &werkTabel)
{
    // The report receives a plain pointer; the cursor stays owned by this object.
    m_rijen = std::make_unique<report::DatasetCursor>(werkTabel);
    QuickRep.setDataSet(m_rijen.get());
}

void BaklijstOpmaak::ZetTitel(const QString &titel)
{
    // The report's own title and the caption printed in the page header are separate, so both are
    // set.
    QuickRep.setTitle(titel);
    QuickRep.element(QStringLiteral("TitelQRLabel"))->setCaption(titel);
}

// --- The production list ------------------------------------------------------

TOntwerpBaklijstForm::TOntwerpBaklijstForm(db::Database &zarn, db::Table *bedrijven)
    : BaklijstOpmaak(QStringLiteral("Productielijst"), false, bedrijven), m_zarn(zarn)
{
    BakTable = std::make_unique<db::Table>(&zarn, QStringLiteral("baklst"));
    BakTable->setIndexFieldNames(QStringLiteral("ProduktiegroepKode;ArtikelgroepKode;ArtikelKode;Opmerking"));
    // Must precede the open, which is where the exclusive hold is taken. If that fails the
    // exception leaves the constructor and no layout exists.
    BakTable->setExclusive(true);
    BakTable->open();
    ZetWerkTabel(*BakTable);
}

TOntwerpBaklijstForm::~TOntwerpBaklijstForm()
{
    // An exception escaping a destructor would end the program, so a database error stops here.
    // The rows are removed before the close, while the table is still held.
    try {
        db::emptyTable(m_zarn, BakTable->tableName());
        BakTable->close();
    } catch (const db::DbError &) {
        // The rows go at the next run all the same.
    }
}

bool TOntwerpBaklijstForm::VoorAfdruk()
{
    m_buitenste->header()->setForceNewPage(NieuwePagina);
    // Without a dough table the result is false, which keeps the caller from printing the dough
    // report. The rows are written after the cursor was attached, hence the refresh before
    // printing goes on.
    GrondstofBerekenen = baklijst::BouwProductielijst(m_zarn, Selectie, *BakTable, DrogeStofTable, Melder);
    BakTable->refresh();
    // The footers clear the totals as they pass, but a run that broke off before its last footer
    // would otherwise carry its amounts into this one.
    BeginTotalen();
    return true;
}

// --- The dough per production group -------------------------------------------

TDrogestofperproduktiegroepQuickReport::TDrogestofperproduktiegroepQuickReport(db::Table &bklgrdst,
                                                                               db::Table *bedrijven)
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Drogestof per produktiegroep"))
                       .zonderSelectieRegel()
                       .metBedrijven(bedrijven))
{
    QuickRep.setDocumentKind(QStringLiteral("Drogestof per produktiegroep"));
    // The table belongs to the caller and must outlive this report. It may still be closed here,
    // but has to be open and filled before printing.
    m_rijen = std::make_unique<report::DatasetCursor>(bklgrdst);
    QuickRep.setDataSet(m_rijen.get());
    Kolommen({
        lijsten::Kolom(QStringLiteral("Grondstofkd."), QStringLiteral("GrondStofKode"), 0, 22),
        lijsten::Kolom(QStringLiteral("Omschrijving"), QStringLiteral("GrondstofOmschrijving"), 25, 62),
        lijsten::Kolom(QStringLiteral("Gram"), QStringLiteral("SUMGrammenDeeg"), 90, 25).rechts(),
    });
    // Grouping on this field expects the table in an order that begins with ProduktieGroepKode,
    // which the caller sets through the index.
    ProduktiegroepGroep =
        QuickRep.addGroup(QStringLiteral("ProduktiegroepGroupHeaderBand"), QStringLiteral("ProduktieGroepKode"), 8);
    report::Band *kop = ProduktiegroepGroep->header();
    kop->addLabel(QStringLiteral("ProduktiegroepQRLabel"), QStringLiteral("Produktiegroep:"), QRectF(0, 1.5, 30, 5))
        ->setBold();
    kop->addField(QStringLiteral("ProduktieGroepKodeQRDBText"), QStringLiteral("ProduktieGroepKode"),
                  QRectF(31, 1.5, 20, 5))
        ->setBold();
}

TDrogestofperproduktiegroepQuickReport::~TDrogestofperproduktiegroepQuickReport() = default;

void TDrogestofperproduktiegroepQuickReport::ZetTitel(const QString &titel)
{
    QuickRep.setTitle(titel);
    QuickRep.element(QStringLiteral("TitelQRLabel"))->setCaption(titel);
}

bool TDrogestofperproduktiegroepQuickReport::VoorAfdruk()
{
    // Unlike the two lists, this report builds nothing at its start; it prints the rows the
    // production list's run left in the table.
    ProduktiegroepGroep->header()->setForceNewPage(NieuwePagina);
    return true;
}

// --- The list per route -------------------------------------------------------

TBaklijstOpRoutekodeQuickRep::TBaklijstOpRoutekodeQuickRep(db::Database &zarn, db::Table *bedrijven)
    : BaklijstOpmaak(QStringLiteral("Baklijst op route"), true, bedrijven), m_zarn(zarn)
{
    // The table is not opened here, since each run makes it anew. RouteKode leads the key because
    // the route is the outermost group.
    TempTab = std::make_unique<db::Table>(&zarn, QStringLiteral("TempTab"));
    TempTab->setIndexFieldNames(QStringLiteral("RouteKode;ProduktiegroepKode;ArtikelgroepKode;ArtikelKode;Opmerking"));
    ZetWerkTabel(*TempTab);
}

TBaklijstOpRoutekodeQuickRep::~TBaklijstOpRoutekodeQuickRep() = default;

bool TBaklijstOpRoutekodeQuickRep::VoorAfdruk()
{
    m_buitenste->header()->setForceNewPage(NieuwePagina);
    // The order matters: the table is closed while it is made anew and opened only when it is
    // filled, so the cursor reads this run's rows. If the build throws, the table stays closed and
    // nothing is printed.
    TempTab->close();
    baklijst::BouwProductielijstPerRoute(m_zarn, Selectie, Routes, Meld);
    TempTab->open();
    BeginTotalen();
    return true;
}
