/*
 * Sets up the report that both kinds of form build on: the headers drive it, each order forms a
 * group, and the line cursor follows the current header. The layout refers to the caller's header
 * query without owning it, so that query must outlive the layout.
 */
#include "production/bonnen/bonontwerp.h"

#include "core/instellingen/printerkeuze.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

namespace bonnen {

TBonOpmaak::TBonOpmaak(db::Database &zarn, db::Query &hoofden, const QString &regelFilter, const QString &titel,
                       const QString &soort, const QString &printerSoort, QPageSize::PageSizeId papier,
                       std::function<void()> bijStart)
    : m_hoofden(hoofden), m_regels(zarn, regelFilter), m_hoofdCursor(std::make_unique<report::DatasetCursor>(hoofden))
{
    QuickRep.setTitle(titel);
    QuickRep.setDocumentKind(soort);
    QuickRep.setPageSize(papier);
    QuickRep.setOrientation(QPageLayout::Portrait);
    QuickRep.setMargins(10, 10, 10, 10);
    QuickRep.setDataSet(m_hoofdCursor.get());
    QuickRep.beforePrint([printerSoort, bijStart = std::move(bijStart)](report::Report &r) {
        // The printer is chosen first, so `bijStart` runs with it already set.
        RapportPrinterInstellen(r, printerSoort);
        if (bijStart)
            bijStart();
        return true;
    });
    OrderGroep = QuickRep.addGroup(QStringLiteral("OrderQRGroup"), QStringLiteral("OrderNummer"), 0);
    OrderGroep->header()->setForceNewPage(true);
    // The band exists to force the new page; answering false keeps the band itself from printing.
    OrderGroep->header()->beforePrint([](report::Band &) { return false; });
}

TBonOpmaak::~TBonOpmaak() = default;

QVariant TBonOpmaak::hoofd(const char *veld) const { return m_hoofden.fieldByName(QString::fromLatin1(veld)).value(); }

report::SubDetail *TBonOpmaak::Regels(double hoogte)
{
    report::SubDetail *regels = QuickRep.addSubDetail(QStringLiteral("RegelQRSubDetail"), m_regels.Cursor(), hoogte);
    // Reads the order number from the current header row, so the link must run after the header
    // cursor has moved.
    regels->setLink([this] { m_regels.ZetOrder(hoofd("OrderNummer").toInt()); });
    return regels;
}

} // namespace bonnen
