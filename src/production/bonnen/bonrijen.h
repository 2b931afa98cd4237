#pragma once
// The lines of one order as a note prints them: a cursor of its own over
// the order lines, narrowed to the current header's order and to the line
// types the note shows.

#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QStringList>

namespace bonnen {

class BonRegels {
public:
    // `filter` names the lines shown (a table filter on ordrg).
    BonRegels(db::Database &zarn, const QString &filter)
        : m_tabel(&zarn, QStringLiteral("ordrg.DB")), m_cursor(m_tabel)
    {
        m_tabel.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
        m_tabel.setFilter(filter);
        m_tabel.setFiltered(true);
        m_tabel.open();
    }
    // To the lines of that order.
    void ZetOrder(int orderNummer) { m_tabel.setRange({orderNummer}, {orderNummer}); }
    report::Cursor *Cursor() { return &m_cursor; }
    QVariant Waarde(const char *veld) const { return m_tabel.fieldByName(QString::fromLatin1(veld)).value(); }

private:
    db::Table m_tabel;
    report::DatasetCursor m_cursor;
};

} // namespace bonnen
