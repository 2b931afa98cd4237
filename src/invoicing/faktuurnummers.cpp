#include "invoicing/faktuurnummers.h"

#include "invoicing/loopweigering.h"
#include "platform/db/db.h"

#include <algorithm>

namespace invoicing {

namespace {

const QString TellerSql = QStringLiteral("SELECT CAST(LaatsteFaktuurNummer AS TEXT) FROM bdrksn WHERE Nummer = ?");

} // namespace

FaktuurNummers::FaktuurNummers(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer)
    : m_bedrijf(bedrijf), m_bedrijven(bedrijven), m_bedrijfsNummer(bedrijfsNummer)
{
}

FaktuurNummers::~FaktuurNummers()
{
    // A read still on its way is let go; the statement serves the next object.
    if (m_teller && m_bedrijven.connected())
        m_bedrijven.parkStatement(&m_bedrijven.connection(), TellerSql, std::move(m_teller));
}

namespace {

// The first column of the first row of sql, or an invalid value when there is
// no row. Prepared once per database (a run draws a number per customer) and
// read afresh: outside a transaction no statement of the connection keeps an
// older view, so what other users committed is seen.
QVariant EersteWaarde(db::Database &database, const QString &sql, const QVariantList &waarden = {})
{
    if (!database.inTransaction() && !database.connection().readIsCurrent())
        database.releaseReaders(db::ReadRelease::FreshRead);
    db::backend::Statement &st = database.cachedStatement(sql);
    const db::backend::ResetAtEnd resetting{st};
    for (int i = 0; i < waarden.size(); ++i)
        st.bind(i + 1, waarden[i]);
    if (!st.step())
        return {};
    return st.columnIsNull(0) ? QVariant(QMetaType(QMetaType::QString)) : st.column(0);
}

} // namespace

int FaktuurNummers::Record()
{
    // One row is written; the largest of any there are counts all the same.
    const QVariant laatste = EersteWaarde(m_bedrijf, QStringLiteral("SELECT MAX(LaatsteFaktuurNummer) FROM fkrnum"));
    return laatste.isNull() ? 0 : int(laatste.toLongLong());
}

int FaktuurNummers::Teller()
{
    // As the file holds it: a text in the number field is not read as 0.
    // A read sent ahead after the draw before, in the same transaction, saw
    // what was committed by then; any other is read afresh.
    const quint64 transactie = m_bedrijf.transactionSerial();
    const bool vooruit = std::exchange(m_tellerVooruit, false) && transactie != 0 && transactie == m_tellerVooruitIn;
    if (!m_teller) {
        m_teller = m_bedrijven.takeParkedStatement(TellerSql);
        if (!m_teller)
            m_teller = m_bedrijven.connection().prepare(TellerSql);
    }
    db::backend::Statement &st = *m_teller;
    if (!m_bedrijven.inTransaction() && !m_bedrijven.connection().readIsCurrent())
        m_bedrijven.releaseReaders(db::ReadRelease::FreshRead);
    if (!vooruit) {
        st.reset();
        st.bind(1, m_bedrijfsNummer);
    }
    QVariant waarde;
    {
        const db::backend::ResetAtEnd resetting{st};
        if (st.step())
            waarde = st.columnIsNull(0) ? QVariant(QMetaType(QMetaType::QString)) : st.column(0);
    }
    if (!waarde.isValid())
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("Bedrijf %1 staat niet in de bedrijfskonstanten.").arg(m_bedrijfsNummer));
    // A counter that holds no number cannot say which numbers were used:
    // counting on from 0 would hand them out again.
    const QString tekst = waarde.toString().trimmed();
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
    // Within the transaction that wrote the last number the record holds
    // that number: the transaction's write lock keeps every other writer
    // out. It is not read again, and raising it needs no answer of its own:
    // it goes to the server with what follows (a print draws a number per
    // customer between its reads).
    const quint64 transactie = m_bedrijf.transactionSerial();
    const bool bekend = transactie != 0 && transactie == m_geschrevenIn;
    const int nummer = std::max(Teller(), bekend ? m_geschreven : Record()) + 1;
    // Counted on its own table: the run's walks over the orders keep their place.
    db::WriteScope schrijven(m_bedrijf, m_bedrijf.tableChangeCounter(QStringLiteral("fkrnum")));
    db::backend::Statement &ophogen =
        m_bedrijf.cachedStatement(QStringLiteral("UPDATE fkrnum SET LaatsteFaktuurNummer = ?"));
    int geschreven = 0;
    {
        const db::backend::ResetAtEnd resetting{ophogen};
        ophogen.bindInt64(1, nummer);
        if (bekend) {
            ophogen.send(db::requireChanged);
            geschreven = 1;
        } else {
            while (ophogen.step()) {
            }
            geschreven = m_bedrijf.connection().changes();
        }
    }
    schrijven.commit();
    if (geschreven == 0)
        m_bedrijf.execSql(QStringLiteral("INSERT INTO fkrnum (LaatsteFaktuurNummer) VALUES (?)"), {nummer});
    m_geschreven = nummer;
    m_geschrevenIn = transactie;
    // The counter's read for the next draw goes now; the server answers it
    // while this invoice is made.
    m_teller->reset();
    m_teller->bind(1, m_bedrijfsNummer);
    m_teller->sendAhead();
    m_tellerVooruit = true;
    m_tellerVooruitIn = transactie;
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
