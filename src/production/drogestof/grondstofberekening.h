#pragma once
// The dough of the production list: per booked order line its recipe (the
// article's own, else its production group's) scaled to the pieces ordered,
// and the grams of every raw material added up per production group and
// raw material in Bklgrdst.

#include "production/drogestof/schaling.h"

#include <QString>

#include <functional>
#include <memory>

namespace db {
class Database;
class Table;
} // namespace db

namespace drogestof {

// An information box, or an error box.
enum class MeldingSoort { Informatie, Fout };
using Melder = std::function<void(MeldingSoort, const QString &)>;

QString ArtikelBestaatNiet(int artikelKode);
QString GeenRecept(int artikelKode);
QString GrondstofOnbekend(const QString &grondstofKode);
QString ReceptZonderDrogeStof(int artikelKode);
// An article without dry matter, in the production list, the dry-matter
// calculation and the price calculation (error boxes).
inline const QString DrogeStofNulProductielijst =
    QStringLiteral("De hoeveelheid droge stof voor dit artikel is nul.\r\rKan de drogestofberekening niet uitvoeren");
inline const QString DrogeStofNulDrogeStofBerekening =
    QStringLiteral("Het verpakkingsgewicht van dit product is nul.\r\rKan de productielijst niet maken");
inline const QString DrogeStofNulPrijsCalculatie =
    QStringLiteral("De hoeveelheid droge stof voor dit artikel is nul.\r\rKan de Prijscalculatie niet uitvoeren");

// The article's dry matter and losses; none when the article does not exist.
// `art` is a table on art, in Kode order.
std::optional<Artikel> LeesArtikel(db::Table &art, int artikelKode);
// The raw material; none when it does not exist. `gsn` in Kode order.
std::optional<Grondstof> LeesGrondstof(db::Table &gsn, const QString &kode);

// One production-list run's dough, into `bklgrdst` (open, emptied by the
// caller, who holds it and frames the run in a transaction). It reads the
// recipes (rec, recign, recp, recpign), raw materials (gsn) and articles
// (art) through cursors of its own on `zarn`.
class GrondstofBerekening
{
public:
    GrondstofBerekening(db::Database &zarn, db::Table &bklgrdst, Melder melder);
    ~GrondstofBerekening();

    // One booked order line. A failure shows its message for the line and
    // clears GrondstofBerekenen (the dough report is then not printed); what
    // the line's recipe could still book stays booked.
    void BerekenGrondstoffen(const QString &produktiegroep, int artikelKode, double aantal);

    bool GrondstofBerekenen = true;

private:
    struct Tabellen;
    std::unique_ptr<Tabellen> m_t;
    db::Table &m_bklgrdst;
    Melder m_melder;

    void Meld(MeldingSoort soort, const QString &tekst);
    void Boek(const QString &produktiegroep, const QString &grondstofKode, double verhouding, double factor,
              const Grondstof &grondstof, double aantal);
};

} // namespace drogestof
