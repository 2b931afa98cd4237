/*
 * Counts the users of a shared table and opens and closes it around them. Teller::Neem opens the
 * table when needed and raises its count in Standen, which the Teller owns and a Gebruik refers to
 * only weakly. Gebruik::GeefTerug lowers that count; the destructor and move assignment go through
 * it too.
 */
#include "core/start/tabelgebruik.h"

#include "platform/db/dataset.h"

namespace tabelgebruik {

struct Gebruik::Standen {
    struct Stand {
        int gebruikers = 0;
        // A use opened it: the last one closes it again.
        bool geopend = false;
        // A freed table's address may come back for another: its count is not that one's.
        QPointer<db::Dataset> tabel;
    };
    QHash<const db::Dataset *, Stand> per;
};

Gebruik::Gebruik(const std::shared_ptr<Standen> &standen, db::Dataset *tabel) : m_standen(standen), m_tabel(tabel) {}

Gebruik::~Gebruik()
{
    try {
        GeefTerug();
    } catch (...) {
        // A window that goes without closing: the table stays as it is.
    }
}

Gebruik::Gebruik(Gebruik &&ander) noexcept
    : m_standen(std::move(ander.m_standen)), m_tabel(std::move(ander.m_tabel))
{
    ander.m_standen.reset();
    ander.m_tabel.clear();
}

Gebruik &Gebruik::operator=(Gebruik &&ander) noexcept
{
    if (this != &ander) {
        try {
            GeefTerug();
        } catch (...) {
        }
        m_standen = std::move(ander.m_standen);
        m_tabel = std::move(ander.m_tabel);
        ander.m_standen.reset();
        ander.m_tabel.clear();
    }
    return *this;
}

bool Gebruik::InGebruik() const { return m_tabel && !m_standen.expired(); }

void Gebruik::GeefTerug()
{
    const std::shared_ptr<Standen> standen = m_standen.lock();
    // Both members are cleared before anything else happens, so a second call, even one made while
    // the table closes, finds nothing to give back.
    m_standen.reset();
    db::Dataset *tabel = m_tabel.data();
    m_tabel.clear();
    if (!standen || !tabel)
        return;
    const auto it = standen->per.find(tabel);
    if (it == standen->per.end() || it->tabel != tabel)
        return;
    if (--it->gebruikers > 0)
        return;
    const bool sluiten = it->geopend;
    // `sluiten` is copied first because erase ends the iterator.
    standen->per.erase(it);
    if (sluiten && tabel->active())
        tabel->close();
}

void Gebruiken::GeefTerug()
{
    std::vector<Gebruik> lijst = std::move(m_lijst);
    m_lijst.clear();
    for (Gebruik &g : lijst)
        g.GeefTerug();
}

Teller::Teller() : m_standen(std::make_shared<Gebruik::Standen>()) {}

Teller::~Teller() = default;

Gebruik Teller::Neem(db::Dataset *tabel)
{
    if (!tabel)
        return {};
    const bool dicht = !tabel->active();
    if (dicht)
        tabel->open();
    Gebruik::Standen::Stand &stand = m_standen->per[tabel];
    if (stand.tabel != tabel)
        stand = {};
    stand.tabel = tabel;
    // Once true this stays true. A closed table taken twice has geopend true and a count of 2; the
    // first return leaves 1 and the table open, the second reaches 0 and closes it.
    stand.geopend = stand.geopend || dicht;
    ++stand.gebruikers;
    return Gebruik(m_standen, tabel);
}

int Teller::Gebruikers(const db::Dataset *tabel) const
{
    const auto it = m_standen->per.constFind(tabel);
    return it == m_standen->per.constEnd() || it->tabel != tabel ? 0 : it->gebruikers;
}

} // namespace tabelgebruik
