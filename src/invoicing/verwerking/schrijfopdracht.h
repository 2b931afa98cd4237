#pragma once
// A write statement run many times within a walk's transaction: prepared
// once, and counted on its own table, so that the walk's cursors on other
// tables keep their place instead of reading again after every row
// (Database::execSql prepares anew and makes every cursor read again).
// Values as stored: integers, floats, text (null for empty), dates as ISO
// text.
//
//   SchrijfOpdracht uit(bedrijf, "fkrlum", "INSERT INTO fkrlum (Faktnr, Volgnr) VALUES (?, ?)");
//   uit({501, 1});

#include "platform/db/backend.h"
#include "platform/db/session.h"

#include <QString>
#include <QVariantList>

namespace invoicing {

class SchrijfOpdracht
{
public:
    SchrijfOpdracht(db::Database &database, const QString &tabel, const QString &sql)
        : m_db(database), m_teller(database.tableChangeCounter(tabel)), m_sql(sql)
    {
    }

    void operator()(const QVariantList &waarden)
    {
        db::WriteScope w(m_db, m_teller);
        db::backend::Statement &st = m_db.cachedStatement(m_sql);
        for (int i = 0; i < waarden.size(); ++i)
            st.bind(i + 1, waarden[i]);
        while (st.step()) {
        }
        st.reset();
        w.commit();
    }

private:
    db::Database &m_db;
    quint64 *m_teller;
    QString m_sql;
};

} // namespace invoicing
