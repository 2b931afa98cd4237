#include "invoicing/faktuurnummers.h"

#include "invoicing/loopweigering.h"
#include "platform/db/db.h"

#include <algorithm>

namespace invoicing {

FaktuurNummers::FaktuurNummers(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer)
    : m_bedrijf(bedrijf), m_bedrijven(bedrijven), m_bedrijfsNummer(bedrijfsNummer)
{
}

int FaktuurNummers::Record()
{
    // One row is written; the largest of any there are counts all the same.
    db::Query q(&m_bedrijf, QStringLiteral("SELECT MAX(LaatsteFaktuurNummer) AS Laatste FROM fkrnum"));
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("Laatste")).asInteger();
}

int FaktuurNummers::Teller()
{
    // As the file holds it: a text in the number field is not read as 0.
    db::Query q(&m_bedrijven, QStringLiteral("SELECT CAST(LaatsteFaktuurNummer AS TEXT) AS Teller FROM bdrksn "
                                             "WHERE Nummer = :nummer"));
    q.paramByName(QStringLiteral("nummer")).setAsInteger(m_bedrijfsNummer);
    q.open();
    if (q.isEmpty())
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("Bedrijf %1 staat niet in de bedrijfskonstanten.").arg(m_bedrijfsNummer));
    // A counter that holds no number cannot say which numbers were used:
    // counting on from 0 would hand them out again.
    const QString tekst = q.fieldByName(QStringLiteral("Teller")).asString().trimmed();
    if (tekst.isEmpty())
        return 0;
    bool getal = false;
    const int teller = tekst.toInt(&getal);
    if (!getal || teller < 0)
        throw LoopWeigering(QStringLiteral("De teller van de faktuurnummers van bedrijf %1 (\"Laatste Factuurnummer\" "
                                           "in de bedrijfskonstanten) is beschadigd: \"%2\". Er is niets gewijzigd; "
                                           "herstel eerst de teller.")
                                .arg(m_bedrijfsNummer)
                                .arg(tekst.left(40)));
    return teller;
}

int FaktuurNummers::NieuwFaktuurNummer()
{
    // Outside the invoice's transaction a number would outlive a failed
    // invoice (a gap) or reach a second writer before it is used (a double).
    if (!m_bedrijf.inTransaction())
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("An invoice number is drawn only inside the transaction that writes the invoice"));
    const int nummer = std::max(Teller(), Record()) + 1;
    db::Query ophogen(&m_bedrijf, QStringLiteral("UPDATE fkrnum SET LaatsteFaktuurNummer = :nummer"));
    ophogen.paramByName(QStringLiteral("nummer")).setAsInteger(nummer);
    ophogen.execSql();
    if (ophogen.rowsAffected() == 0)
        m_bedrijf.execSql(QStringLiteral("INSERT INTO fkrnum (LaatsteFaktuurNummer) VALUES (?)"), {nummer});
    return nummer;
}

int FaktuurNummers::LaatsteFaktuurNummer() { return std::max(Teller(), Record()); }

void FaktuurNummers::VolgBedrijfsKonstanten()
{
    if (m_bedrijf.inTransaction())
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("The company list follows the invoice numbers only after their commit"));
    // Compared and raised in one statement, under the company list's write
    // lock: a later number that another user put there stays.
    db::Query volgen(&m_bedrijven, QStringLiteral("UPDATE bdrksn SET LaatsteFaktuurNummer = :laatste "
                                                  "WHERE Nummer = :nummer AND COALESCE(LaatsteFaktuurNummer, 0) < :laatste"));
    volgen.paramByName(QStringLiteral("laatste")).setAsInteger(Record());
    volgen.paramByName(QStringLiteral("nummer")).setAsInteger(m_bedrijfsNummer);
    volgen.execSql();
}

} // namespace invoicing
