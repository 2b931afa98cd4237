#pragma once
// The stored lines of one order as "nummer/artikel/type/aantal" in key
// order, read by a query of their own: what a save left in ordrg.

#include "platform/db/db.h"

#include <QStringList>

inline QStringList OpgeslagenRegels(db::Database *database, int order)
{
    db::Query q(database, QStringLiteral("SELECT RegelNummer, ArtikelKode, Type, Aantal FROM ordrg WHERE OrderNummer = %1 "
                                         "ORDER BY RegelNummer, ArtikelKode")
                              .arg(order));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << QStringLiteral("%1/%2/%3/%4").arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                                                 q.field(3).asString());
    return out;
}
