#pragma once
// What the delivery note and the order form share as layouts: a report over
// the selected headers with a page group per order, the lines of the
// current order as a sub-detail (bonrijen.h), the printer of the document
// kind at the print start.

#include "platform/report/report.h"
#include "production/bonnen/bonrijen.h"

#include <QPageSize>

#include <functional>
#include <memory>

namespace db {
class Query;
}

namespace bonnen {

class TBonOpmaak {
public:
    virtual ~TBonOpmaak();

    report::Report QuickRep;

protected:
    // `regelFilter` names the lines shown; `printerSoort` the document kind
    // whose printer and tray the print start sets; `bijStart` runs then too.
    TBonOpmaak(db::Database &zarn, db::Query &hoofden, const QString &regelFilter, const QString &titel,
               const QString &soort, const QString &printerSoort, QPageSize::PageSizeId papier,
               std::function<void()> bijStart);

    QVariant hoofd(const char *veld) const;
    QVariant regel(const char *veld) const { return m_regels.Waarde(veld); }
    // The lines of the current order, one band of that height each.
    report::SubDetail *Regels(double hoogte);

    // Every order on a page of its own; its header band prints nothing.
    report::Group *OrderGroep = nullptr;

private:
    db::Query &m_hoofden;
    BonRegels m_regels;
    std::unique_ptr<report::Cursor> m_hoofdCursor;
};

} // namespace bonnen
