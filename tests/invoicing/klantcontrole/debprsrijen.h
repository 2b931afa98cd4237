#pragma once
// The bookkeeping customers as text, one row per customer in number order:
// "number|name|address|postcode|town|search code 1|search code 2|telephone".

#include "platform/db/db.h"

#include <QStringList>

inline QStringList DebprsRijen(db::Database &lum)
{
    QStringList r;
    db::Query q(&lum, QStringLiteral("SELECT * FROM Debprs ORDER BY DebiteurNummer"));
    for (q.open(); !q.eof(); q.next()) {
        QStringList v;
        for (const char *f : {"DebiteurNummer", "Naam1", "Adres1", "PostKode", "Woonplaats", "Zoekveld1", "Zoekveld2",
                              "DebiteurTelefoonnummer"})
            v << q.fieldByName(QLatin1String(f)).asString();
        r << v.join(u'|');
    }
    return r;
}
