#pragma once
// How an order line counts on the production lists and the bake matrix:
// which lines count, under which production group and article group, as
// which article (one piece may contain pieces of another article), and the
// range of production groups asked for; and adding a booked line to a work
// table of the lists.

#include <QString>

#include <optional>

namespace db {
class Database;
class Dataset;
class Table;
} // namespace db

namespace baklijst {

// The production group of a line whose article group is not known.
inline const QString OnbekendeGroep = QStringLiteral("ONBKND");
inline const QString OnbekendeArtikelgroep = QStringLiteral("Onbekende artikelgroep");
inline const QString OnbekendeProduktiegroep = QStringLiteral("Onbekende produktiegroep");

// What the lists read of an order line (ordrg).
struct Orderregel {
    QString type;
    double aantal = 0;
    QString brcKode;
    int artikelKode = 0;
    QString artikelOmschrijving;
    QString artikelGroepKode;
    QString opmerking;

    // The current line of an order-line table or query.
    static Orderregel Van(db::Dataset &regels);
};

// Sortings and text lines are made through their components or not at all,
// credit lines and lines of no quantity make nothing.
bool TeltMee(const Orderregel &regel);

// The production groups asked for, as typed. A group counts when, upper-cased
// (a to z only), it is not below "van" and not above "tot en met"; the
// unknown group passes the upper bound always. Blank sorts first, so a
// lower bound of blanks leaves out lines without production group.
struct Produktiegroepen {
    QString van;
    QString totEnMet;
    bool Bevat(const QString &produktiegroep) const;
};

// A line as it is booked.
struct Boeking {
    QString produktiegroepKode;
    QString artikelgroepKode;
    int artikelKode = 0;
    QString opmerking;
    QString artikelOmschrijving;
    QString pgOmschrijving;
    QString agOmschrijving;
    double aantal = 0; // not rounded
};

// Books order lines of one build against the company's articles (art),
// article groups (artgpn) and production groups (prdgpn), through cursors
// of its own on `zarn`.
class OrderregelBoeking
{
public:
    explicit OrderregelBoeking(db::Database &zarn);
    ~OrderregelBoeking();
    OrderregelBoeking(const OrderregelBoeking &) = delete;
    OrderregelBoeking &operator=(const OrderregelBoeking &) = delete;

    // The line as booked, or none when it does not count or its production
    // group lies outside the range. The line's article group is looked up
    // without regard to case; an article containing `BevatAantal` (above 0)
    // pieces of an existing article `BevatKode` is booked as that many of
    // that one, under its groups looked up exactly (one level deep).
    std::optional<Boeking> Boek(const Orderregel &regel, const Produktiegroepen &bereik);
    // The line as booked, whether it counts or not and whatever its group.
    Boeking Als(const Orderregel &regel);

private:
    void ZetGroepen(Boeking &boeking, bool hoofdletterGevoelig);

    struct Tabellen;
    Tabellen *m_t;
};

// Rounded to cents as the program rounds amounts (half away from zero, as
// the value is written with two decimals); 0 for a value that cannot be
// rounded.
double OpCenten(double waarde);

// Adds a booked line to the production list's table (baklst): the row of
// its key (production group, article group, article code, remark, matched
// exactly) gets the quantity added and rounded to cents, or is added with
// the line's descriptions and its quantity rounded to cents.
void TelOp(db::Table &baklst, const Boeking &boeking);

// The route of an order header, for the list per route.
struct Route {
    int kode = 0;
    QString omschrijving;
};

// The same for the list per route (TempTab): the route first in the key,
// the quantities summed as they are. A new row that cannot be stored is
// abandoned and the DbError passed on.
void TelOp(db::Table &tempTab, const Route &route, const Boeking &boeking);

} // namespace baklijst
