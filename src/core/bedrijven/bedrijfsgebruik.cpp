#include "core/bedrijven/bedrijfsgebruik.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/serverlocks.h"
#include "platform/db/session.h"

#include <QElapsedTimer>
#include <QThread>

namespace bedrijfsgebruik {

namespace {

constexpr qint32 kWerkKlasse = db::ServerLockManager::kCompanyWorkClass;
constexpr qint32 kSlotKlasse = db::ServerLockManager::kCompanyShutClass;
// A program just killed keeps its locks until the server has seen its
// connection close: a refusal is asked again for a moment.
constexpr qint64 kWachtMs = 100;

qint64 getal(db::Database &d, const QString &sql, const QVariantList &waarden = {})
{
    auto st = d.connection().prepare(sql);
    for (int i = 0; i < waarden.size(); ++i)
        st->bind(i + 1, waarden[i]);
    return st->step() ? st->columnInt64(0) : 0;
}

qint32 sleutel(db::Database &d, const QString &schema)
{
    return qint32(getal(d, QStringLiteral("SELECT hashtext(?)"), {schema.toLower()}));
}

bool probeer(db::Database &d, const QString &sql, qint32 klasse, qint32 key)
{
    QElapsedTimer sinds;
    sinds.start();
    for (;;) {
        if (getal(d, sql, {klasse, key}) != 0)
            return true;
        if (sinds.elapsed() >= kWachtMs)
            return false;
        QThread::msleep(2);
    }
}

// The users of the other programs that hold the lock (klasse, key).
QStringList houders(db::Database &d, qint32 klasse, qint32 key)
{
    return db::ServerLockManager::othersHolding(d, klasse, key);
}

QString huidigSchema(db::Database &d)
{
    auto st = d.connection().prepare(QStringLiteral("SELECT current_schema()"));
    return st->step() ? st->columnText(0) : QString();
}

} // namespace

bool WerkIn(db::Database &bedrijf, QString *bijwerker)
{
    const qint32 key = sleutel(bedrijf, huidigSchema(bedrijf));
    // Nobody takes this lock exclusively: it is always given.
    getal(bedrijf, QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)"), {kWerkKlasse, key});
    // The gate asked after the lock is held: work that shuts the company
    // after this sees this program.
    if (probeer(bedrijf, QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)"), kSlotKlasse, key)) {
        getal(bedrijf, QStringLiteral("SELECT pg_advisory_unlock_shared(?, ?)"), {kSlotKlasse, key});
        return true;
    }
    if (bijwerker)
        *bijwerker = houders(bedrijf, kSlotKlasse, key).join(QStringLiteral(", "));
    getal(bedrijf, QStringLiteral("SELECT pg_advisory_unlock_shared(?, ?)"), {kWerkKlasse, key});
    return false;
}

QString BijgewerktMelding(int nummer, const QString &bijwerker)
{
    return QStringLiteral("Bedrijf %1 wordt bijgewerkt door %2. Probeer het later nog eens.")
        .arg(QString::number(nummer), bijwerker.isEmpty() ? QStringLiteral("een andere PC") : bijwerker);
}

Slot::Slot(db::Database &verbinding, const QString &schema) : m_db(verbinding), m_schema(schema) {}

Slot::~Slot() { geefVrij(); }

void Slot::geefVrij()
{
    if (!m_genomen)
        return;
    m_genomen = false;
    try {
        if (m_db.connected())
            getal(m_db, QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {kSlotKlasse, sleutel(m_db, m_schema)});
    } catch (const db::DbError &) {
        // The lock goes with the connection at the latest.
    }
}

bool Slot::neem(QStringList *anderen)
{
    if (m_schema.isEmpty())
        m_schema = huidigSchema(m_db);
    const qint32 key = sleutel(m_db, m_schema);
    if (!probeer(m_db, QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), kSlotKlasse, key)) {
        if (anderen)
            *anderen = houders(m_db, kSlotKlasse, key);
        return false;
    }
    m_genomen = true;
    // Asked again for a moment: a program just killed is no longer there.
    QElapsedTimer sinds;
    sinds.start();
    QStringList wie;
    for (;;) {
        wie = houders(m_db, kWerkKlasse, key);
        if (wie.isEmpty() || sinds.elapsed() >= kWachtMs)
            break;
        QThread::msleep(2);
    }
    if (wie.isEmpty())
        return true;
    geefVrij();
    if (anderen)
        *anderen = wie;
    return false;
}

QString InGebruikMelding(const QString &wat, const QStringList &anderen)
{
    return wat + QStringLiteral(": ") + anderen.join(QStringLiteral(", ")) + QStringLiteral(" werkt nog in het bedrijf.");
}

} // namespace bedrijfsgebruik
