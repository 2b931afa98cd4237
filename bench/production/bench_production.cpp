// The production list with its dough and the list per route for a busy day:
// 300 customers, one order each, 5,000 lines over 200 articles (every tenth
// a box of another), recipes of 6 lines (100 articles their own, the rest
// their production group's). Each build runs through the program's rules
// and as the same walk, look-ups and upserts written on the sqlite3 C API,
// in turns, best of five; the ratios program / raw are printed. Then the
// bake matrix of that day (a column per customer) is built the same way
// against raw statements, and built and made to text in each of its
// layouts, with its page sets and pages.
//
//   bench_production [folder]      (the program root; default: a temporary folder)

#include "bestof.h"
#include "productiedag.h"
#include "programmaroot.h"
#include "rawsqlite.h"
#include "core/algemeen/rekenregels.h"
#include "orders/ordertables.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"
#include "production/baklijst/produktielijst.h"
#include "production/bakmatrix/bakmatrix.h"
#include "production/bakmatrix/bakmatrixontwerp.h"
#include "production/drogestof/schaling.h"
#include "production/productiontables.h"
#include "recipes/recipetables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace productiedag;

// ---- The raw side ----------------------------------------------------------

struct Stmt {
    // Owned by this object: prepared in the constructor and finalized in the destructor. The end
    // of a scope therefore decides when a statement is released, which the functions below use to
    // release theirs before COMMIT.
    sqlite3_stmt *s = nullptr;
    Stmt(const bench::Raw &raw, const char *sql) : s(raw.prepare(sql)) {}
    ~Stmt() { sqlite3_finalize(s); }
    // A copy would hold the same pointer and finalize it a second time.
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    // Hands out the statement ready for new bindings. Calling it again ends the walk in progress
    // on the same statement, so column values must be read or copied before the next call.
    sqlite3_stmt *operator()()
    {
        sqlite3_reset(s);
        // A reset alone keeps the old bindings; clearing them makes a parameter that is not bound
        // this time NULL instead of the value of the previous row.
        sqlite3_clear_bindings(s);
        return s;
    }
};

// Binds an empty text as NULL, the counterpart of Text, which reads NULL as empty. A comparison
// with = then matches nothing for an empty code, so look-ups that must find such rows use IS.
// SQLITE_TRANSIENT makes SQLite copy the bytes, as callers also pass temporaries.
void BindText(sqlite3_stmt *s, int i, const QByteArray &t)
{
    if (t.isEmpty())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// Copies the column, because SQLite's pointer is valid only until the statement is stepped or
// reset. NULL comes back as an empty text.
QByteArray Text(sqlite3_stmt *s, int i)
{
    const unsigned char *t = sqlite3_column_text(s, i);
    return t ? QByteArray(reinterpret_cast<const char *>(t)) : QByteArray();
}

// Keeps NULL apart from 0, which sqlite3_column_double alone would not do.
std::optional<double> Real(sqlite3_stmt *s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(s, i);
}

// One line on its way to the lists. It starts with the codes of the order line; when the article
// is a box, its article, group, description and amount are replaced by those of the contents.
struct RawBoeking {
    QByteArray pg, ag, oms, pgOms, agOms, opm;
    int artikel = 0;
    double aantal = 0;
};

// The walk of the list with its look-ups, the booking of each line handed
// to `boek` with the header's route.
struct RawLijst {
    explicit RawLijst(const bench::Raw &r) : raw(r) {}
    // Must stay the first member: the statements below are prepared from it by their initialisers,
    // and members are initialised in order of declaration.
    const bench::Raw &raw;
    // Headers and lines in one statement, as the program walks them.
    Stmt regels{raw, "SELECT ordhg.OrderNummer, ordhg.AfleverDatum, ordhg.ProduktieNummer, ordhg.RouteKode, "
                     "ordrg.Type, ordrg.Aantal, ordrg.BRCKode, ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, "
                     "ordrg.ArtikelGroepKode, ordrg.Opmerking FROM ordhg "
                     "JOIN ordrg ON ordrg.OrderNummer = ordhg.OrderNummer "
                     "WHERE ordhg.AfleverDatum BETWEEN ? AND ? "
                     "ORDER BY ordhg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode"};
    // Two versions of the group look-ups: without regard to case for the code on an order line,
    // and exact for the group that comes from the article table.
    Stmt artgpnNocase{raw, "SELECT ProduktieGroepKode, Omschrijving FROM artgpn WHERE Kode = ? COLLATE NOCASE "
                           "ORDER BY Kode LIMIT 1"};
    Stmt artgpn{raw, "SELECT ProduktieGroepKode, Omschrijving FROM artgpn WHERE Kode = ? ORDER BY Kode LIMIT 1"};
    Stmt prdgpnNocase{raw, "SELECT Omschrijving FROM prdgpn WHERE Kode = ? COLLATE NOCASE ORDER BY Kode LIMIT 1"};
    Stmt prdgpn{raw, "SELECT Omschrijving FROM prdgpn WHERE Kode = ? ORDER BY Kode LIMIT 1"};
    Stmt art{raw, "SELECT BevatKode, BevatAantal, Artikelgroepkode, Omschrijving FROM art WHERE Kode = ?"};

    // Kept for the run, as the program keeps them.
    struct G {
        QByteArray pg, agOms, pgOms;
    };
    // Indexed by the bool exact, so 0 holds the answers found without regard to case and 1 the
    // exact ones. They are kept apart because one spelling can be found in the first way and be
    // unknown in the second.
    QHash<QByteArray, G> groepen[2];
    struct A {
        int bevat;
        double maal;
        QByteArray groep, oms;
    };
    // An empty optional is stored for an article that does not exist, so a missing code is also
    // looked up just once.
    QHash<int, std::optional<A>> artikelen;

    // Returns a reference into the hash. A later call for a new code may insert and move the
    // entries, so callers copy what they need before they ask for another article.
    const std::optional<A> &Artikel(int kode)
    {
        auto it = artikelen.find(kode);
        if (it != artikelen.end())
            return *it;
        sqlite3_stmt *a = art();
        sqlite3_bind_int(a, 1, kode);
        std::optional<A> w;
        if (sqlite3_step(a) == SQLITE_ROW)
            w = A{sqlite3_column_int(a, 0), sqlite3_column_double(a, 1), Text(a, 2), Text(a, 3)};
        return *artikelen.insert(kode, w);
    }

    // Fills in the production group and both descriptions for the article group in b.ag, from the
    // cache or through LeesGroepen. The code in b.ag is the key and is not changed.
    void Groepen(RawBoeking &b, bool exact)
    {
        auto it = groepen[exact].find(b.ag);
        if (it == groepen[exact].end()) {
            RawBoeking z = b;
            LeesGroepen(z, exact);
            it = groepen[exact].insert(b.ag, G{z.pg, z.agOms, z.pgOms});
        }
        b.pg = it->pg;
        b.agOms = it->agOms;
        b.pgOms = it->pgOms;
    }

    void LeesGroepen(RawBoeking &b, bool exact)
    {
        sqlite3_stmt *g = exact ? artgpn() : artgpnNocase();
        BindText(g, 1, b.ag);
        // An unknown article group gives ONBKND with both descriptions unknown. An empty code ends
        // here too, as it is bound as NULL and equals nothing.
        if (sqlite3_step(g) != SQLITE_ROW) {
            b.pg = "ONBKND";
            b.agOms = "Onbekende artikelgroep";
            b.pgOms = "Onbekende produktiegroep";
            return;
        }
        b.pg = Text(g, 0);
        b.agOms = Text(g, 1);
        sqlite3_stmt *p = exact ? prdgpn() : prdgpnNocase();
        BindText(p, 1, b.pg);
        // Here the article group was found, so its production group code is kept even if that
        // group has no row; just the description then says unknown.
        b.pgOms = sqlite3_step(p) == SQLITE_ROW ? Text(p, 0) : QByteArray("Onbekende produktiegroep");
    }

    // Walks the day's lines in order of order number. neem is asked once per order, with its route
    // code, whether the lines count, and boek gets each line that passes. An order without lines
    // does not come out of the join, so neem is not called for it.
    template <class Neem, class Boek>
    void Loop(Neem neem, Boek boek)
    {
        const QByteArray van = kDag.toString(Qt::ISODate).toUtf8();
        sqlite3_stmt *r = regels();
        BindText(r, 1, van);
        BindText(r, 2, van);
        // No order seen yet. The join repeats the header on each line, so the header checks run
        // when the number changes and their outcome is kept in genomen. This relies on the ORDER
        // BY starting with the order number.
        int order = -1;
        bool genomen = false;
        while (sqlite3_step(r) == SQLITE_ROW) {
            if (sqlite3_column_int(r, 0) != order) {
                order = sqlite3_column_int(r, 0);
                const QByteArray datum = Text(r, 1);
                // The conditions stop at the first that fails, so neem runs only for an order with
                // the right date and production number. The NULL test comes first because a NULL
                // number would otherwise read as 0.
                genomen = datum >= van && datum <= van && sqlite3_column_type(r, 2) != SQLITE_NULL &&
                          fmt::floatToStr(sqlite3_column_double(r, 2)) == QLatin1String("1") &&
                          neem(sqlite3_column_int(r, 3));
            }
            if (!genomen)
                continue;
            const QByteArray type = Text(r, 4);
            const double aantal = sqlite3_column_double(r, 5);
            // A NULL amount reads as 0 and is skipped here as well. Lines of type B are not in
            // this test and do count for production.
            if (type == "S" || type == "T" || aantal <= 0 || Text(r, 6) == "C")
                continue;
            // The fields follow the declaration order of RawBoeking; the production group and the
            // two group descriptions stay empty until Groepen fills them.
            RawBoeking b{{}, Text(r, 9), Text(r, 8), {}, {}, Text(r, 10), sqlite3_column_int(r, 7), aantal};
            Groepen(b, false);
            // An article with a positive BevatAantal is a box: 3 boxes of 12 are booked as 36 of
            // the article inside. This goes one level deep, and when the article inside does not
            // exist the line stays booked as the box.
            if (const std::optional<A> &a = Artikel(b.artikel); a && a->maal > 0) {
                // Copied first, since the next call of Artikel may insert into the hash and leave
                // the reference a invalid.
                const int bevat = a->bevat;
                const double maal = a->maal;
                if (const std::optional<A> &c = Artikel(bevat)) {
                    b.artikel = bevat;
                    b.ag = c->groep.isEmpty() ? QByteArray("ONBKND") : c->groep;
                    b.oms = c->oms;
                    b.aantal = aantal * maal;
                    // The group now comes from the contents, so production group and descriptions
                    // are looked up again, this time by exact spelling.
                    Groepen(b, true);
                }
            }
            const QByteArray pg = Hoofdletters(QString::fromUtf8(b.pg)).toUtf8();
            // An empty production group compares below three spaces and is dropped here. That
            // happens when the article group exists but has no production group code.
            if (pg < "   " || (pg > "ZZZZZZZZ" && b.pg != "ONBKND"))
                continue;
            boek(b);
        }
    }
};

// The dough of one booked line, as the rules compute it, on raw statements.
struct RawDeeg {
    explicit RawDeeg(const bench::Raw &r) : raw(r) {}
    // First member for the same reason as in RawLijst: the statements are prepared from it.
    const bench::Raw &raw;
    Stmt rec{raw, "SELECT 1 FROM rec WHERE ArtikelKode = ?"};
    Stmt recign{raw, "SELECT GrondstofKode, Verhouding FROM recign WHERE ArtikelKode = ? ORDER BY VolgNr"};
    // Finds the group's recipe without regard to case and returns the code as stored, which the
    // exact look-up of its lines in recpign then uses.
    Stmt recp{raw, "SELECT ProduktiegroepKode FROM recp WHERE ProduktiegroepKode = ? COLLATE NOCASE "
                   "ORDER BY ProduktiegroepKode LIMIT 1"};
    Stmt recpign{raw, "SELECT GrondstofKode, Verhouding FROM recpign WHERE ProduktiegroepKode = ? ORDER BY VolgNr"};
    Stmt art{raw, "SELECT Drogestof, Gistverlies, Afweegspeling FROM art WHERE Kode = ?"};
    Stmt gsn{raw, "SELECT Omschrijving, PercentageDrogeStof, Gram, Prijs FROM gsn WHERE Kode = ?"};
    Stmt zoek{raw, "SELECT rowid, Aantal, SUMGrammenDeeg FROM Bklgrdst WHERE ProduktieGroepKode = ? COLLATE NOCASE "
                   "AND GrondStofKode = ? COLLATE NOCASE ORDER BY ProduktieGroepKode, GrondStofKode LIMIT 1"};
    Stmt wijzig{raw, "UPDATE Bklgrdst SET GrondstofOmschrijving = ?, PercentageDeeg = ?, GrammenDeeg = ?, "
                     "PercentageDrogeStof = ?, GrammenDrogeStof = ?, Prijs = ?, Aantal = ?, SUMGrammenDeeg = ? "
                     "WHERE rowid = ?"};
    Stmt nieuw{raw, "INSERT INTO Bklgrdst (ProduktieGroepKode, GrondStofKode, GrondstofOmschrijving, PercentageDeeg, "
                    "GrammenDeeg, PercentageDrogeStof, GrammenDrogeStof, Prijs, Aantal, SUMGrammenDeeg) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};

    using Lijst = std::vector<std::pair<QByteArray, double>>;
    QHash<QByteArray, std::optional<drogestof::Grondstof>> grondstoffen;
    // Here and for groep, an empty optional means there is no recipe, while a present but empty
    // list means a recipe without lines. Bereken falls back to the group in the first case and not
    // in the second.
    QHash<int, std::optional<Lijst>> eigen;
    QHash<QByteArray, std::optional<Lijst>> groep;
    QHash<int, std::optional<drogestof::Artikel>> artikelen;

    // Expects a statement with its parameter bound and reads it to the end, keeping the order of
    // VolgNr.
    static Lijst LeesLijst(sqlite3_stmt *l)
    {
        Lijst uit;
        while (sqlite3_step(l) == SQLITE_ROW)
            uit.emplace_back(Text(l, 0), sqlite3_column_double(l, 1));
        return uit;
    }

    const std::optional<Lijst> &Eigen(int artikelKode)
    {
        auto it = eigen.find(artikelKode);
        if (it != eigen.end())
            return *it;
        std::optional<Lijst> w;
        sqlite3_stmt *r = rec();
        sqlite3_bind_int(r, 1, artikelKode);
        if (sqlite3_step(r) == SQLITE_ROW) {
            sqlite3_stmt *l = recign();
            sqlite3_bind_int(l, 1, artikelKode);
            w = LeesLijst(l);
        }
        return *eigen.insert(artikelKode, w);
    }

    // Cached under the code as booked, so two spellings of one group are each looked up once and
    // give the same list.
    const std::optional<Lijst> &Groep(const QByteArray &pg)
    {
        auto it = groep.find(pg);
        if (it != groep.end())
            return *it;
        std::optional<Lijst> w;
        sqlite3_stmt *p = recp();
        BindText(p, 1, pg);
        if (sqlite3_step(p) == SQLITE_ROW) {
            sqlite3_stmt *l = recpign();
            BindText(l, 1, Text(p, 0));
            w = LeesLijst(l);
        }
        return *groep.insert(pg, w);
    }

    const std::optional<drogestof::Artikel> &Artikel(int kode)
    {
        auto it = artikelen.find(kode);
        if (it != artikelen.end())
            return *it;
        std::optional<drogestof::Artikel> w;
        sqlite3_stmt *a = art();
        sqlite3_bind_int(a, 1, kode);
        if (sqlite3_step(a) == SQLITE_ROW)
            w = drogestof::Artikel{sqlite3_column_int(a, 0), Real(a, 1), Real(a, 2)};
        return *artikelen.insert(kode, w);
    }

    // Returns a copy, so the result stays good when later ingredients are inserted into the hash.
    std::optional<drogestof::Grondstof> Lees(const QByteArray &kode)
    {
        auto it = grondstoffen.find(kode);
        if (it != grondstoffen.end())
            return *it;
        return *grondstoffen.insert(kode, LeesGrondstof(kode));
    }

    std::optional<drogestof::Grondstof> LeesGrondstof(const QByteArray &kode)
    {
        sqlite3_stmt *g = gsn();
        BindText(g, 1, kode);
        if (sqlite3_step(g) != SQLITE_ROW)
            return std::nullopt;
        return drogestof::Grondstof{QString::fromUtf8(Text(g, 0)), sqlite3_column_double(g, 1), Real(g, 2),
                                    Real(g, 3)};
    }

    // Adds the dough for n pieces of an article to Bklgrdst. The article's own recipe goes before
    // that of its production group; without either nothing is written. A first pass over the
    // ingredients gives the factor, a second scales each of them and updates or inserts its row.
    void Bereken(const QByteArray &pg, int artikelKode, double n)
    {
        const std::optional<Lijst> *recept = &Eigen(artikelKode);
        if (!*recept)
            recept = &Groep(pg);
        if (!*recept)
            return;
        // The recipe and the article are copied, so the loops below hold no references into the
        // caches.
        const Lijst lijst = **recept;
        const std::optional<drogestof::Artikel> gevonden = Artikel(artikelKode);
        if (!gevonden || gevonden->drogestof == 0)
            return;
        const drogestof::Artikel artikel = *gevonden;
        std::vector<drogestof::Deel> delen;
        // An ingredient without a row in gsn is left out of the factor here and gets no row in the
        // second pass either.
        for (const auto &[kode, verhouding] : lijst)
            if (const auto g = Lees(kode))
                delen.push_back({verhouding, g->percentageDrogeStof});
        // Worked from the inside out: the dry matter of the parts, then the losses of the article,
        // then the factor for n pieces. Without a factor the line adds no dough.
        const auto f = drogestof::Factor(artikel, n, drogestof::NaVerliezen(drogestof::DrogeStof(delen), artikel));
        if (!f)
            return;
        for (const auto &[kode, verhouding] : lijst) {
            const auto g = Lees(kode);
            if (!g)
                continue;
            const drogestof::Uitkomst u = drogestof::Schaal(verhouding, *f, *g);
            const QByteArray oms = g->omschrijving.toUtf8();
            sqlite3_stmt *z = zoek();
            BindText(z, 1, pg);
            BindText(z, 2, kode);
            // On an existing row the amounts per booking are overwritten and just Aantal and
            // SUMGrammenDeeg grow. A booking of 10 pieces with 400 grams, then one of 5 with 200,
            // leaves Aantal 15, GrammenDeeg 200 and SUMGrammenDeeg 600.
            if (sqlite3_step(z) == SQLITE_ROW) {
                sqlite3_stmt *w = wijzig();
                BindText(w, 1, oms);
                sqlite3_bind_double(w, 2, verhouding);
                sqlite3_bind_int64(w, 3, u.grammenDeeg);
                sqlite3_bind_double(w, 4, g->percentageDrogeStof);
                sqlite3_bind_int64(w, 5, u.grammenDrogeStof);
                sqlite3_bind_double(w, 6, u.prijs);
                // The old values are read from the look-up's current row, so zoek must not be
                // called again before these bindings are made.
                sqlite3_bind_double(w, 7, sqlite3_column_double(z, 1) + n);
                sqlite3_bind_int64(w, 8, sqlite3_column_int64(z, 2) + u.grammenDeeg);
                sqlite3_bind_int64(w, 9, sqlite3_column_int64(z, 0));
                sqlite3_step(w);
            } else {
                sqlite3_stmt *w = nieuw();
                BindText(w, 1, pg);
                BindText(w, 2, kode);
                BindText(w, 3, oms);
                sqlite3_bind_double(w, 4, verhouding);
                sqlite3_bind_int64(w, 5, u.grammenDeeg);
                sqlite3_bind_double(w, 6, g->percentageDrogeStof);
                sqlite3_bind_int64(w, 7, u.grammenDrogeStof);
                sqlite3_bind_double(w, 8, u.prijs);
                sqlite3_bind_double(w, 9, n);
                sqlite3_bind_int64(w, 10, u.grammenDeeg);
                sqlite3_step(w);
            }
        }
    }
};

// An upsert of a booked line into baklst or TempTab.
struct RawOptellen {
    RawOptellen(const bench::Raw &r, bool route) : raw(r), perRoute(route) {}
    const bench::Raw &raw;
    bool perRoute;
    // IS instead of = for the codes and the remark, because BindText turns an empty text into
    // NULL. With = a line without a remark would never find its row and each booking would insert
    // another one.
    Stmt zoekLijst{raw, "SELECT rowid, Aantal FROM baklst WHERE ProduktiegroepKode IS ? AND ArtikelgroepKode IS ? "
                        "AND ArtikelKode = ? AND Opmerking IS ?"};
    Stmt zoekRoute{raw, "SELECT rowid, Aantal FROM TempTab WHERE RouteKode = ? AND ProduktiegroepKode IS ? "
                        "AND ArtikelgroepKode IS ? AND ArtikelKode = ? AND Opmerking IS ?"};
    Stmt wijzigLijst{raw, "UPDATE baklst SET Aantal = ? WHERE rowid = ?"};
    Stmt wijzigRoute{raw, "UPDATE TempTab SET Aantal = ? WHERE rowid = ?"};
    Stmt nieuwLijst{raw, "INSERT INTO baklst (ProduktiegroepKode, ArtikelgroepKode, ArtikelKode, Opmerking, "
                         "ArtikelOmschrijving, PgOmschrijving, AgOmschrijving, Aantal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"};
    Stmt nieuwRoute{raw, "INSERT INTO TempTab (ProduktiegroepKode, ArtikelgroepKode, ArtikelKode, Opmerking, "
                         "ArtikelOmschrijving, PgOmschrijving, AgOmschrijving, Aantal, RouteKode, RouteOmschrijving) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};

    // Looks for the row with the same key and adds the amount, or inserts a new one. The
    // descriptions are written just at the insert, so those of the first booking stay.
    void TelOp(const RawBoeking &b, int route, const QByteArray &routeOms)
    {
        sqlite3_stmt *z = perRoute ? zoekRoute() : zoekLijst();
        // The route is the first parameter of the look-up in TempTab, so the others move up one
        // place: the article is parameter 3 for baklst and 4 for TempTab.
        const int o = perRoute ? 1 : 0;
        if (perRoute)
            sqlite3_bind_int(z, 1, route);
        BindText(z, 1 + o, b.pg);
        BindText(z, 2 + o, b.ag);
        sqlite3_bind_double(z, 3 + o, b.artikel);
        BindText(z, 4 + o, b.opm);
        if (sqlite3_step(z) == SQLITE_ROW) {
            const double som = sqlite3_column_double(z, 1) + b.aantal;
            sqlite3_stmt *w = perRoute ? wijzigRoute() : wijzigLijst();
            // For baklst the sum is rounded at each booking and the next one adds to the rounded
            // value; TempTab keeps the plain sum. If rounding gives no value, 0 is stored.
            sqlite3_bind_double(w, 1, perRoute ? som : fmt::roundAsWritten(som, 2, 10).value_or(0));
            sqlite3_bind_int64(w, 2, sqlite3_column_int64(z, 0));
            sqlite3_step(w);
            return;
        }
        sqlite3_stmt *w = perRoute ? nieuwRoute() : nieuwLijst();
        BindText(w, 1, b.pg);
        BindText(w, 2, b.ag);
        sqlite3_bind_double(w, 3, b.artikel);
        BindText(w, 4, b.opm);
        BindText(w, 5, b.oms);
        BindText(w, 6, b.pgOms);
        BindText(w, 7, b.agOms);
        sqlite3_bind_double(w, 8, perRoute ? b.aantal : fmt::roundAsWritten(b.aantal, 2, 10).value_or(0));
        // At the insert the route columns come last, so parameters 1 to 8 are the same for both
        // tables and need no shift.
        if (perRoute) {
            sqlite3_bind_int(w, 9, route);
            BindText(w, 10, routeOms);
        }
        sqlite3_step(w);
    }
};

// Empties and fills baklst and Bklgrdst in one transaction. Each booked line first adds to the
// list and then to the dough, under the article and group it has after a box is replaced by its
// contents.
void RawProductielijst(const bench::Raw &raw)
{
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE; DELETE FROM baklst; DELETE FROM Bklgrdst;", nullptr, nullptr, nullptr);
    {
        RawLijst lijst(raw);
        RawOptellen optellen(raw, false);
        RawDeeg deeg(raw);
        // Accepts each order, whatever its route; the per-route build is the one that refuses
        // some.
        lijst.Loop([](int) { return true; },
                   [&](const RawBoeking &b) {
                       optellen.TelOp(b, 0, {});
                       deeg.Bereken(b.pg, b.artikel, b.aantal);
                   });
    }
    // Comes after the block, which has finalized the statements of all three helpers, so no read
    // is still open at the commit.
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

void RawPerRoute(const bench::Raw &raw, db::Database &zarn)
{
    // The table made anew as the program makes it (its DDL is no part of the walk).
    db::recreateTable(zarn, production::TempTabDefinitie());
    // This follows the making of the table on the other connection: once raw holds the write lock,
    // that connection could not change the same database.
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE; DELETE FROM TempTab;", nullptr, nullptr, nullptr);
    {
        RawLijst lijst(raw);
        RawOptellen optellen(raw, true);
        Stmt rts(raw, "SELECT Omschrijving FROM rts WHERE Kode = ?");
        // Set when an order is accepted and read when its lines are booked. Loop asks for the
        // order before it hands over the lines, so they belong to the current order.
        int route = 0;
        QByteArray routeOms;
        struct RouteRij {
            RawBoeking b;
            int route;
            QByteArray oms;
        };
        std::vector<RouteRij> rijen;
        // Maps a key to a position in rijen, not to a pointer, since the vector moves its elements
        // as it grows. The \x1f between the parts of the key keeps "A" with "BC" apart from "AB"
        // with "C".
        QHash<QByteArray, qsizetype> index;
        lijst.Loop(
            [&](int kode) {
                sqlite3_stmt *s = rts();
                sqlite3_bind_int(s, 1, kode);
                // An order whose route does not exist is skipped with all its lines.
                if (sqlite3_step(s) != SQLITE_ROW)
                    return false;
                route = kode;
                routeOms = Text(s, 0);
                return true;
            },
            [&](const RawBoeking &b) {
                // Summed in memory and each row written once, as the program does.
                QByteArray sleutel = QByteArray::number(route) + '\x1f' + b.pg + '\x1f' + b.ag + '\x1f' +
                                     QByteArray::number(b.artikel) + '\x1f' + b.opm;
                const auto gevonden = index.constFind(sleutel);
                if (gevonden != index.constEnd()) {
                    // Just the amount is added; the descriptions of the first booking with this
                    // key stand.
                    rijen[*gevonden].b.aantal += b.aantal;
                    return;
                }
                index.insert(sleutel, qsizetype(rijen.size()));
                rijen.push_back({b, route, routeOms});
            });
        for (const RouteRij &r : rijen)
            optellen.TelOp(r.b, r.route, r.oms);
    }
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
}

// The bake matrix on raw statements: the customer columns with their
// look-ups, the lines of those orders booked as the lists book them and
// summed per article and column, then a table of that many columns made
// anew and filled in one transaction. It writes a table of its own name, so
// that the engine's bakmtrx is not changed behind its back.
int RawBakmatrix(const bench::Raw &raw)
{
    // Used for its look-ups and their caches. Its Loop is not called, because the matrix selects
    // other lines and walks them per customer.
    RawLijst lijst(raw);
    const QByteArray dag = kDag.toString(Qt::ISODate).toUtf8();
    Stmt klanten{raw, "SELECT DISTINCT ordhg.DebiteurNummer FROM ordhg WHERE ordhg.AfleverDatum BETWEEN ?1 AND ?2 "
                      "AND ordhg.ProduktieNummer = 1 AND ordhg.DebiteurNummer IS NOT NULL "
                      "ORDER BY ordhg.DebiteurNummer"};
    Stmt debavl{raw, "SELECT OpBakmatrix, Zoekveld1, Zoekveld2 FROM debavl WHERE DebiteurNummer = ?"};
    // What debavl says of a customer; bekend stays false when there is no row. The two rules below
    // treat an unknown customer differently from one with an empty OpBakmatrix.
    struct K {
        bool bekend = false;
        QByteArray op, z1, z2;
    };
    QHash<int, K> bekend;
    const auto klant = [&](int n) -> const K & {
        auto it = bekend.constFind(n);
        if (it != bekend.constEnd())
            return *it;
        K k;
        sqlite3_stmt *d = debavl();
        sqlite3_bind_int(d, 1, n);
        if (sqlite3_step(d) == SQLITE_ROW)
            k = K{true, Text(d, 0), Text(d, 1), Text(d, 2)};
        return *bekend.insert(n, k);
    };
    // Column numbers count from 0 in order of customer number. With customers 3, 7 and 9, of which
    // 7 is left out, 3 gets column 0 (Aantal1) and 9 column 1 (Aantal2).
    QHash<int, int> kolomVan;
    int kolommen = 0;
    sqlite3_stmt *k = klanten();
    BindText(k, 1, dag);
    BindText(k, 2, dag);
    while (sqlite3_step(k) == SQLITE_ROW) {
        const int n = sqlite3_column_int(k, 0);
        const K &g = klant(n);
        // An unknown customer does get a column; a known one is left out when OpBakmatrix is N or
        // empty.
        if (g.bekend && (g.op == "N" || g.op.isEmpty()))
            continue;
        kolomVan.insert(n, kolommen++);
    }

    struct R {
        RawBoeking b;
        double totaal = 0;
        // One cell per column; an empty one has had no booking and is stored as NULL, not as 0.
        std::vector<std::optional<double>> aantallen;
    };
    std::vector<R> rijen;
    QHash<int, size_t> rijVan;
    // Unlike the list, this takes lines with a negative amount, and the filters on type, code and
    // production number are in the statement. The parameters are the same day twice.
    Stmt regels{raw, "SELECT ordrg.DebiteurNummer, ordrg.Type, ordrg.Aantal, ordrg.BRCKode, ordrg.ArtikelKode, "
                     "ordrg.ArtikelOmschrijving, ordrg.ArtikelGroepKode, ordrg.Opmerking FROM ordhg "
                     "JOIN ordrg ON ordrg.OrderNummer = ordhg.OrderNummer "
                     "WHERE ordhg.AfleverDatum BETWEEN ?1 AND ?2 AND ordhg.ProduktieNummer = 1 "
                     "AND (ordrg.Type = 'N' OR ordrg.Type = 'B') AND (ordrg.BRCKode IS NULL OR ordrg.BRCKode <> 'C') "
                     "AND ordrg.Aantal <> 0 "
                     "ORDER BY ordhg.DebiteurNummer, ordhg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode"};
    sqlite3_stmt *r = regels();
    BindText(r, 1, dag);
    BindText(r, 2, dag);
    while (sqlite3_step(r) == SQLITE_ROW) {
        const double aantal = sqlite3_column_double(r, 2);
        RawBoeking b{{}, Text(r, 6), Text(r, 5), {}, {}, Text(r, 7), sqlite3_column_int(r, 4), aantal};
        lijst.Groepen(b, false);
        // The same replacement of a box by its contents as in Loop, including the copy of both
        // values before the next look-up.
        if (const std::optional<RawLijst::A> &a = lijst.Artikel(b.artikel); a && a->maal > 0) {
            const int bevat = a->bevat;
            const double maal = a->maal;
            if (const std::optional<RawLijst::A> &c = lijst.Artikel(bevat)) {
                b.artikel = bevat;
                b.ag = c->groep.isEmpty() ? QByteArray("ONBKND") : c->groep;
                b.oms = c->oms;
                b.aantal = aantal * maal;
                lijst.Groepen(b, true);
            }
        }
        // The codes are part of the key of rawmtrx and NOT NULL there, while BindText would bind
        // an empty one as NULL and the insert would fail.
        if (b.ag.isEmpty())
            b.ag = "ONBKND";
        if (b.pg.isEmpty())
            b.pg = "ONBKND";
        const int n = sqlite3_column_int(r, 0);
        const K &g = klant(n);
        // Stricter than the rule for the columns: of the known customers just those with J are
        // booked, so one with another letter has a column that stays empty.
        if (g.bekend && g.op != "J")
            continue;
        const QByteArray pg = Hoofdletters(QString::fromUtf8(b.pg)).toUtf8();
        if (b.pg != "ONBKND" && pg > "ZZZZZZ")
            continue;
        auto rij = rijVan.constFind(b.artikel);
        // Rows are kept per article number alone, so the groups and descriptions of its first
        // booking stand. The row is made before the column is looked up, so it can exist with a
        // total of 0.
        if (rij == rijVan.constEnd()) {
            // The size before push_back is the position the new row gets. Its cells can be sized
            // here because the walk over the customers is finished and kolommen no longer changes.
            rij = rijVan.insert(b.artikel, rijen.size());
            rijen.push_back({b, 0, std::vector<std::optional<double>>(size_t(kolommen))});
        }
        R &w = rijen[*rij];
        const auto kolom = kolomVan.constFind(n);
        if (kolom == kolomVan.constEnd())
            continue;
        std::optional<double> &cel = w.aantallen[size_t(*kolom)];
        // The first booking fills an empty cell from 0. The total grows by the same amount, so it
        // equals the sum of the row's cells.
        cel = cel.value_or(0) + b.aantal;
        w.totaal += b.aantal;
    }

    QByteArray maak = "CREATE TABLE rawmtrx (PgKode TEXT NOT NULL, AgKode TEXT NOT NULL, ArtikelNummer INTEGER NOT "
                      "NULL, PgOmschrijving TEXT, AgOmschrijving TEXT, ArtikelOmschrijving TEXT, Totaal REAL";
    QByteArray voeg = "INSERT INTO rawmtrx VALUES (?, ?, ?, ?, ?, ?, ?";
    // Both texts grow in step, as the insert names no columns and goes by position: with 2 columns
    // the table has 9 and the insert 9 parameters.
    for (int c = 1; c <= kolommen; ++c) {
        maak += ", Aantal" + QByteArray::number(c) + " REAL";
        voeg += ", ?";
    }
    maak += ", PRIMARY KEY (PgKode, AgKode, ArtikelNummer))";
    voeg += ")";
    sqlite3_exec(raw.h, "BEGIN IMMEDIATE; DROP TABLE IF EXISTS rawmtrx", nullptr, nullptr, nullptr);
    sqlite3_exec(raw.h, maak.constData(), nullptr, nullptr, nullptr);
    {
        // Prepared after the table is made, since SQLite checks the columns when it prepares. The
        // block finalizes it before the commit.
        Stmt nieuw{raw, voeg.constData()};
        for (const R &w : rijen) {
            sqlite3_stmt *s = nieuw();
            BindText(s, 1, w.b.pg);
            BindText(s, 2, w.b.ag);
            sqlite3_bind_int(s, 3, w.b.artikel);
            BindText(s, 4, w.b.pgOms);
            BindText(s, 5, w.b.agOms);
            BindText(s, 6, w.b.oms);
            sqlite3_bind_double(s, 7, w.totaal);
            // Parameters 1 to 7 are the fixed columns, so cell 0 is parameter 8. Empty cells are
            // skipped and stay NULL, because nieuw() cleared the bindings of the row before.
            for (size_t c = 0; c < w.aantallen.size(); ++c)
                if (w.aantallen[c])
                    sqlite3_bind_double(s, int(c) + 8, *w.aantallen[c]);
            sqlite3_step(s);
        }
    }
    sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
    return kolommen;
}

int Rijen(db::Database &d, const char *tabel)
{
    db::Table t(&d, QString::fromLatin1(tabel));
    t.open();
    return t.recordCount();
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which chooses the platform plugin when it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir tijdelijk;
    // Company 1 under the root, so that the matrix's layouts find their
    // company as the program's do.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tijdelijk.path();
    const QString map = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));
    {
        // The company is made in a session of its own that ends with this block, before the tables
        // are filled and opened again below.
        db::Session s{std::make_unique<db::MemoryAliasConfig>()};
        db::Database d{&s, QStringLiteral("Bedrijf")};
        bench::MaakBedrijf(root, d, core::TableCatalog());
    }
    MaakMap(map);
    // Started once the company and its tables are there; the layouts at the end print through its
    // database.
    bench::StartHoofdDataModule(root);

    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
    zarn.setPath(map);
    zarn.open();
    bench::Raw raw(map);

    // The one day as both ends, production number 1 and a wide range of production groups.
    // RawLijst has the same limits written out in Loop, so a change here must be made there too.
    const baklijst::Selectie selectie{kDag, kDag, QStringLiteral("1"),
                                      {QStringLiteral("   "), QStringLiteral("zzzzzzzz")}};
    db::Table baklst(&zarn, QStringLiteral("baklst"));
    baklst.setExclusive(true);
    baklst.open();
    db::Table bklgrdst(&zarn, QStringLiteral("Bklgrdst"));
    bklgrdst.setExclusive(true);
    bklgrdst.open();

    // Both sides fill the same tables; each run starts from empty ones.
    const std::vector<double> lijst = bench::bestInTurns({
        [&] { baklijst::BouwProductielijst(zarn, selectie, baklst, &bklgrdst); },
        [&] { RawProductielijst(raw); },
    });
    // The same rows on both sides.
    baklijst::BouwProductielijst(zarn, selectie, baklst, &bklgrdst);
    // Both counts are taken now because the raw build that follows empties and refills the same
    // two tables.
    const int lijstRijen = Rijen(zarn, "baklst");
    const int deegRijen = Rijen(zarn, "Bklgrdst");
    RawProductielijst(raw);
    if (Rijen(zarn, "baklst") != lijstRijen || Rijen(zarn, "Bklgrdst") != deegRijen)
        std::printf("raw and program differ: %d / %d rows\n", Rijen(zarn, "baklst"), Rijen(zarn, "Bklgrdst"));
    const std::vector<double> route = bench::bestInTurns({
        [&] { baklijst::BouwProductielijstPerRoute(zarn, selectie, {}); },
        [&] { RawPerRoute(raw, zarn); },
    });
    // Kept before the program builds the table again, so that the two counts can be compared.
    const int routeRijen = Rijen(zarn, "TempTab");
    baklijst::BouwProductielijstPerRoute(zarn, selectie, {});
    if (Rijen(zarn, "TempTab") != routeRijen)
        std::printf("raw and program differ: %d rows per route\n", Rijen(zarn, "TempTab"));

    // The times come in the order of the two builds given to bestInTurns: first the program, then
    // raw. A ratio of 2 means the program takes twice as long.
    std::printf("production list with dough, %d lines: %.1f ms, raw %.1f ms, ratio %.2f (%d rows, %d dough rows)\n",
                kRegels, lijst[0], lijst[1], lijst[0] / lijst[1], lijstRijen, deegRijen);
    std::printf("production list per route, %d lines: %.1f ms, raw %.1f ms, ratio %.2f (%d rows)\n", kRegels,
                route[0], route[1], route[0] / route[1], routeRijen);

    // The bake matrix of the day: about one column per customer.
    bakmatrix::Selectie matrixSelectie;
    matrixSelectie.van = matrixSelectie.totEnMet = kDag;
    matrixSelectie.produktieNummer = 1;
    matrixSelectie.produktiegroepen = {QStringLiteral("     "), QStringLiteral("zzzzzz")};
    // Set from within the timed builds, so after the turns they hold the column counts of the last
    // run of each side.
    int matrixKolommen = 0, rawKolommen = 0;
    const std::vector<double> matrix = bench::bestInTurns({
        [&] { matrixKolommen = int(bakmatrix::BouwBakmatrix(zarn, matrixSelectie).size()); },
        [&] { rawKolommen = RawBakmatrix(raw); },
    });
    // The two sides have their own tables here, bakmtrx and rawmtrx, so both results are still
    // there and neither needs another build.
    const int matrixRijen = Rijen(zarn, "bakmtrx");
    // Reads one number from a statement. SQLite's total() gives 0 and not NULL for an empty table,
    // so -1 stands apart from an empty matrix.
    const auto totaal = [&](const char *sql) {
        Stmt s{raw, sql};
        sqlite3_stmt *st = s();
        return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : -1.0;
    };
    const double matrixTotaal = totaal("SELECT total(Totaal) FROM bakmtrx");
    if (matrixKolommen != rawKolommen || matrixRijen != Rijen(zarn, "rawmtrx") ||
        matrixTotaal != totaal("SELECT total(Totaal) FROM rawmtrx"))
        std::printf("raw and program differ: %d / %d columns, %d / %d rows, %.0f / %.0f in all\n", matrixKolommen,
                    rawKolommen, matrixRijen, Rijen(zarn, "rawmtrx"), matrixTotaal,
                    totaal("SELECT total(Totaal) FROM rawmtrx"));
    std::printf("bake matrix, %d lines: %.1f ms, raw %.1f ms, ratio %.2f (%d columns, %d rows, %.0f in all)\n", kRegels,
                matrix[0], matrix[1], matrix[0] / matrix[1], matrixKolommen, matrixRijen, matrixTotaal);

    // Built and made to text in each layout: the page sets captured as
    // text (and PDF), as the printer would get them.
    for (const bool breed : {true, false})
        for (const bool herhalen : {true, false}) {
            // A folder per layout, named by the two flags as 1 or 0, such as matrix-1-0, so the
            // files counted below belong to one layout.
            const QString vangst = QDir(map).filePath(QStringLiteral("matrix-%1-%2").arg(breed).arg(herhalen));
            QDir().mkpath(vangst);
            // Must be set before the print call, and anew for each layout; it is removed again
            // after the last one.
            qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(vangst));
            bakmatrix::Afdruk afdruk;
            afdruk.breed = breed;
            afdruk.herhalen = herhalen;
            afdruk.titel = QStringLiteral("Bakmatrix vanaf 17-12-2026 tot en met 17-12-2026");
            // Times the building of the matrix together with the making of its pages; reading the
            // files back to count them falls outside.
            QElapsedTimer t;
            t.start();
            bakmatrix::DrukPaginasets(*HoofdDataModule->ZarnDatabase, matrixSelectie, afdruk);
            const double ms = t.nsecsElapsed() / 1e6;
            int sets = 0, paginas = 0;
            for (const QString &f : QDir(vangst).entryList({QStringLiteral("*.txt")})) {
                QFile tekst(QDir(vangst).filePath(f));
                tekst.open(QIODevice::ReadOnly);
                ++sets;
                // Form feeds stand between the pages, so the number of pages is one more: two form
                // feeds make three pages.
                paginas += int(tekst.readAll().count('\f')) + 1;
            }
            std::printf("bake matrix %s, articles %s: built and made to text in %.0f ms, %d page sets, %d pages\n",
                        breed ? "wide" : "narrow", herhalen ? "repeated" : "once", ms, sets, paginas);
        }
    qunsetenv("FACTURERING_RAPPORT_MAP");
    // Deleted by hand, while the application object still exists; that one ends with main.
    delete HoofdDataModule;
    return 0;
}
