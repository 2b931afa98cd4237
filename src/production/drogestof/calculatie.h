#pragma once
// The dry-matter calculation and the pastry price calculation of one
// article's own recipe for a number of pieces: the recipe scaled into
// drgstf (one row per line), the totals, and for the price the build-up
// from the raw-material cost to a sale price per piece. The article, the
// lines and their raw materials are read and checked in the transaction
// that then empties and fills drgstf; a refusal leaves drgstf as it was.

#include "production/drogestof/grondstofberekening.h"
#include "production/drogestof/schaling.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Database;
class Table;
} // namespace db

namespace drogestof {

enum class Calculatie { DrogeStof, Prijs };

// A calculation that cannot be made: the message to show and its kind.
class CalculatieFout : public std::runtime_error {
public:
    CalculatieFout(MeldingSoort soort, const QString &melding)
        : std::runtime_error(melding.toStdString()), soort(soort), melding(melding)
    {
    }
    MeldingSoort soort;
    QString melding;
};

// The per-piece values divide by the count.
inline const QString OngeldigAantal = QStringLiteral("U moet een geldig aantal opgeven.");
// A raw material with a price but no grams per unit: its cost is unknown.
QString GeenGewichtPerEenheid(const QString &grondstofKode);

// The VAT of the build-up, the same for every article.
inline constexpr double OmzetBelastingProcent = 6;

// One recipe line as the recipe holds it (its cached changes included).
struct CalculatieRegel {
    int volgNr = 0;
    QString grondstofKode;
    double verhouding = 0;   // an empty ratio counts 0
};

// The article's costs per kg of dough (art).
struct Kosten {
    double minutenPerKG = 0;
    double diverseKostenProcent = 0;
    double verkoopkostenPerKG = 0;
    double winstOpslagProcent = 0;
};

// The thirteen steps from the raw materials to the price per piece, carried
// unrounded.
struct PrijsOpbouw {
    double grondstof = 0;
    double minuten = 0;
    double produktieLoon = 0;
    double subtotaal1 = 0;
    double diverseKosten = 0;
    double verpakkingskosten = 0;
    double kostprijs = 0;
    double winstOpslag = 0;
    double verkoopprijs = 0;
    double omzetBelasting = 0;
    double stuks = 0;
    double verkoopprijsInclBtw = 0;
    double perStuk = 0;
};
// `totaalDeeg` is the dough after the yeast loss.
PrijsOpbouw BouwPrijsOp(double grondstofKosten, qint64 totaalDeeg, const Kosten &kosten, double loonPerMinuut,
                        double aantal);

struct CalculatieUitslag {
    QString omschrijving;   // the article's
    Artikel artikel;
    Kosten kosten;
    Totalen totalen;
    std::optional<PrijsOpbouw> opbouw;   // the price calculation only
};

// The lines of a recipe as `regels` holds them, from its first record on.
std::vector<CalculatieRegel> LeesCalculatieRegels(db::Table &regels);

// The tables calculations read, opened once for any number of them: the
// articles (art), the raw materials (gsn) and the recipe lines (recign) on
// cursors of their own, looked up by key for every calculation, so each one
// reads the stored values as they are then (another workstation's new price
// included); nothing read is kept from one calculation to the next. `drgstf`
// is the caller's, open (and held exclusively) while the tables live. Not
// inside a transaction of the caller's: each calculation is one of its own.
class CalculatieTabellen
{
public:
    CalculatieTabellen(db::Database &zarn, db::Table &drgstf);
    ~CalculatieTabellen();
    CalculatieTabellen(const CalculatieTabellen &) = delete;
    CalculatieTabellen &operator=(const CalculatieTabellen &) = delete;

    // The calculation of `artikelKode` over `regels` for `aantal` pieces.
    // Throws CalculatieFout, in this order: no positive count; an article
    // that does not exist; an article without dry matter (the message of the
    // kind of calculation); a line whose raw material does not exist; a
    // recipe without dry matter; in the price calculation a raw material
    // with a price and no grams per unit. A DbError of writing leaves drgstf
    // empty and passes on.
    CalculatieUitslag Bereken(Calculatie soort, int artikelKode, const std::vector<CalculatieRegel> &regels,
                              double aantal, double loonPerMinuut = 0);
    // The same over the article's own recipe lines as stored.
    CalculatieUitslag BerekenRecept(Calculatie soort, int artikelKode, double aantal, double loonPerMinuut = 0);

private:
    CalculatieUitslag Reken(Calculatie soort, int artikelKode, const std::vector<CalculatieRegel> *regels,
                            double aantal, double loonPerMinuut);
    struct Cursors;
    std::unique_ptr<Cursors> m_c;
    db::Database &m_zarn;
    db::Table &m_drgstf;
};

// One calculation on tables opened for it alone.
CalculatieUitslag Bereken(db::Database &zarn, db::Table &drgstf, Calculatie soort, int artikelKode,
                          const std::vector<CalculatieRegel> &regels, double aantal, double loonPerMinuut = 0);

} // namespace drogestof
