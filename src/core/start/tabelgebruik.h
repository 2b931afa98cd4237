#pragma once
// Who uses a shared table. Several windows work on the same table of the
// data module at once; a window takes a use of it when it opens and gives
// it back when it closes. Taking a use opens the table when it is closed;
// it closes again when the last use is given back, and only when one of the
// uses opened it: a table the program had open before stays open.
//
//   tabelgebruik::Gebruik artikelen = NeemInGebruik(HoofdDataModule->ArtikelTabel);
//   ...
//   artikelen.GeefTerug();            // or when `artikelen` goes
//
// A use outlives neither its count nor its table: once either is gone,
// giving it back does nothing.

#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

namespace db {
class Dataset;
}

namespace tabelgebruik {

class Teller;

// One use of one table; given back when it is destroyed. Moved, not copied.
class Gebruik {
public:
    Gebruik() = default;
    ~Gebruik();
    Gebruik(Gebruik &&ander) noexcept;
    Gebruik &operator=(Gebruik &&ander) noexcept;
    Gebruik(const Gebruik &) = delete;
    Gebruik &operator=(const Gebruik &) = delete;

    // Gives the use back (once; later calls do nothing).
    void GeefTerug();
    // Whether this use still holds its table.
    bool InGebruik() const;

private:
    friend class Teller;
    struct Standen;
    Gebruik(const std::shared_ptr<Standen> &standen, db::Dataset *tabel);

    std::weak_ptr<Standen> m_standen;
    QPointer<db::Dataset> m_tabel;
};

// The uses one window holds, given back together in the order they were
// taken (a master before its details, as a window closes them).
class Gebruiken {
public:
    void Voeg(Gebruik gebruik) { m_lijst.push_back(std::move(gebruik)); }
    void GeefTerug();

private:
    std::vector<Gebruik> m_lijst;
};

// The count of uses per table.
class Teller {
public:
    Teller();
    ~Teller();
    Teller(const Teller &) = delete;
    Teller &operator=(const Teller &) = delete;

    // A use of `tabel`; opens it when it is closed (an open that fails
    // throws as db::Dataset::open does, and nothing is counted).
    Gebruik Neem(db::Dataset *tabel);
    // The uses of `tabel` not given back.
    int Gebruikers(const db::Dataset *tabel) const;

private:
    std::shared_ptr<Gebruik::Standen> m_standen;
};

} // namespace tabelgebruik
