/*
 * Guards the editing of a record from start to finish: it takes the lock, keeps the mode, holds a
 * reserved number and writes or drops cached changes. Nieuw or Wijzig starts the work; PasToe
 * writes the cached tables in one transaction and Opgeslagen then returns to browsing, while
 * Annuleer undoes everything. Refusals come back as text for the user, with an empty optional
 * meaning success, but errors in PasToe are thrown on to the caller. Each naModus callback runs
 * after the mode has changed, so it sees the new one.
 */
#include "core/algemeen/bewerking.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <exception>

namespace bewerking {

// Takes what follows "User:" and one more character: in "Locked, User: BALIE" the marker is at 8,
// so the text from 14 on, "BALIE", remains. Without the marker the first five characters are
// dropped, and a shorter message gives an empty name.
QString GebruikerUitFoutmelding(const QString &melding)
{
    const qsizetype p = melding.indexOf(QLatin1String("User:"));
    return p < 0 ? melding.mid(5) : melding.mid(p + 6);
}

QString InGebruikMelding(const QString &foutmelding)
{
    return QStringLiteral("Scherm is in gebruik door: ") + GebruikerUitFoutmelding(foutmelding)
        + QStringLiteral(".\rProbeer het later nog eens");
}

namespace {

bool bewerkt(const db::Dataset &t)
{
    return t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert;
}

// Puts the record into edit state; the refusal text when that fails.
std::optional<QString> neemBewerking(db::Dataset &tabel)
{
    try {
        tabel.edit();
    } catch (const db::DbError &e) {
        return InGebruikMelding(e.message());
    } catch (const std::exception &e) {
        return InGebruikMelding(QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// Null for no dataset, for one that is not a db::Table and for a table without cached updates;
// callers use it to choose the way of locking.
db::Table *cacheTabel(db::Dataset *t)
{
    auto *tabel = qobject_cast<db::Table *>(t);
    return tabel && tabel->cachedUpdates() ? tabel : nullptr;
}

} // namespace

// Tests the lock by entering edit state and cancelling at once. Nothing stays locked, so success
// only says that the record was free at that moment.
std::optional<QString> ProbeerSlot(db::Dataset &tabel)
{
    // Cancelling an edit the window already has open would throw its input away.
    if (bewerkt(tabel))
        return std::nullopt;
    if (auto weigering = neemBewerking(tabel))
        return weigering;
    tabel.cancel();
    return std::nullopt;
}

Bewerking::Bewerking(db::Dataset *tabel) : m_tabel(tabel) {}
Bewerking::~Bewerking() = default;
void Bewerking::ZetTabel(db::Dataset *tabel) { m_tabel = tabel; }
db::Dataset *Bewerking::Tabel() const { return m_tabel; }

// The order matters: PasToe writes from first to last and Annuleer undoes from last to first, so a
// header belongs before its lines.
void Bewerking::ZetCache(db::Database *database, const QList<db::Dataset *> &tabellen)
{
    m_database = database;
    m_cache.clear();
    for (db::Dataset *t : tabellen)
        m_cache << t;
}

void Bewerking::Nieuw(const std::function<void()> &naModus, bool record)
{
    m_modus = Modus::Invoegen;
    // Forgets an earlier reservation, so the new record gets its own number from ReserveerNummer.
    m_nummer.reset();
    m_geefTerug = nullptr;
    if (naModus)
        naModus();
    if (record && m_tabel)
        m_tabel->insert();
}

std::optional<QString> Bewerking::Wijzig(const std::function<void()> &naModus)
{
    if (m_tabel) {
        // A cached table's record is kept by its lock; a plain table's by its
        // edit state, which also stores the changes.
        if (cacheTabel(m_tabel)) {
            // A refusal returns before the mode changes, so the window stays in the mode it was
            // in.
            if (auto weigering = NeemSlot())
                return weigering;
        } else {
            if (auto weigering = neemBewerking(*m_tabel))
                return weigering;
            m_slot = true;
        }
    }
    m_modus = Modus::Wijzigen;
    if (naModus)
        naModus();
    return std::nullopt;
}

// Only a cached table is really locked here and sets m_slot; for a plain table this is no more
// than the probe.
std::optional<QString> Bewerking::NeemSlot()
{
    if (!m_tabel)
        return std::nullopt;
    if (auto weigering = ProbeerSlot(*m_tabel))
        return weigering;
    if (db::Table *t = cacheTabel(m_tabel)) {
        try {
            t->lockCurrentRecord();
        } catch (const db::DbError &e) {
            // Taken right after the probe.
            return InGebruikMelding(e.message());
        }
        m_slot = true;
    }
    return std::nullopt;
}

// Reserves once per record: if the first call gets 41, later calls return 41 without running their
// callbacks. geefTerug is kept for Annuleer.
int Bewerking::ReserveerNummer(const std::function<int()> &reserveer, const std::function<void(int)> &geefTerug)
{
    if (!m_nummer) {
        m_nummer = reserveer();
        m_geefTerug = geefTerug;
    }
    return *m_nummer;
}

void Bewerking::PasToe()
{
    if (!m_database)
        return;
    // Any refusal rolls the whole back, and nothing but the tables' own
    // statements runs: on a server the begin, the tables' writes and the
    // commit go together.
    m_database->startTransaction(db::Database::WritesBatched, db::Database::BeginWithFirstStatement);
    try {
        for (const QPointer<db::Dataset> &t : std::as_const(m_cache))
            if (t)
                t->applyUpdates();
        m_database->commit();
    } catch (...) {
        // The error may have left no open transaction, hence the check. The caches have not been
        // through commitUpdates and m_slot is still set, so Annuleer can still drop the changes.
        if (m_database->inTransaction())
            m_database->rollback();
        throw;
    }
    // Waits for the commit, because until then the cached changes may still be needed.
    for (const QPointer<db::Dataset> &t : std::as_const(m_cache))
        if (t)
            t->commitUpdates();
    m_slot = false;
}

// Drops the number without giving it back: after saving it is in use, and Annuleer copies it
// beforehand.
void Bewerking::naarBladeren()
{
    m_modus = Modus::Bladeren;
    m_slot = false;
    m_nummer.reset();
    m_geefTerug = nullptr;
}

void Bewerking::Opgeslagen() { naarBladeren(); }

void Bewerking::Annuleer(const std::function<void()> &naModus)
{
    // These copies must be made before naarBladeren, which clears the mode, the lock flag, the
    // number and its callback.
    const bool werk = InModus() || m_slot;
    const bool terugGeven = InvoegModus() && m_nummer && m_geefTerug;
    const int nummer = m_nummer.value_or(0);
    const std::function<void(int)> geefTerug = m_geefTerug;
    naarBladeren();
    if (naModus)
        naModus();
    // With nothing in progress only the mode and the callback have run; the tables are left alone.
    if (!werk)
        return;
    if (m_tabel && bewerkt(*m_tabel))
        m_tabel->cancel();
    // The lines before the header they belong to.
    for (qsizetype i = m_cache.size() - 1; i >= 0; --i) {
        db::Dataset *t = m_cache.at(i);
        if (!t)
            continue;
        if (bewerkt(*t))
            t->cancel();
        t->cancelUpdates();
    }
    // Comes last, when the record that used the number has been cancelled.
    if (terugGeven)
        geefTerug(nummer);
}

std::optional<QString> Bewerking::SluitWeigering() const
{
    if (!InModus())
        return std::nullopt;
    return m_sluitWeigering;
}

// An empty question text means that cancelling needs no confirmation.
std::optional<QString> Bewerking::AnnuleerVraag() const
{
    if (!InModus() || m_annuleerVraag.isEmpty())
        return std::nullopt;
    return m_annuleerVraag;
}

} // namespace bewerking
