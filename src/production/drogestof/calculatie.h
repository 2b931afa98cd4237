#pragma once
// The dry-matter calculation and the pastry price calculation of one
// article's own recipe for a number of pieces: the recipe scaled into
// drgstf (one row per line), the totals, and for the price the build-up
// from the raw-material cost to a sale price per piece. Everything is
// checked before drgstf is touched; then it is emptied and filled in one
// transaction.

#include "production/drogestof/grondstofberekening.h"
#include "production/drogestof/schaling.h"

#include <QString>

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

// The calculation of `artikelKode` over `regels` for `aantal` pieces.
// Articles (art) and raw materials (gsn) are read on cursors of its own;
// `drgstf` is the caller's, open (and held exclusively). Throws
// CalculatieFout, in this order: no positive count; an article that does
// not exist; an article without dry matter (the message of the kind of
// calculation); a line whose raw material does not exist; a recipe without
// dry matter; in the price calculation a raw material with a price and no
// grams per unit. A DbError of writing leaves drgstf empty and passes on.
CalculatieUitslag Bereken(db::Database &zarn, db::Table &drgstf, Calculatie soort, int artikelKode,
                          const std::vector<CalculatieRegel> &regels, double aantal, double loonPerMinuut = 0);

} // namespace drogestof
