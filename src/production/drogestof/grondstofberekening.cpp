/*
 * Scales the recipe of a booked order line to the pieces ordered and adds the grams to the row of
 * its production group and raw material in the caller's table. The article's own recipe goes
 * first; the group's recipe is taken only when the article has none. The dry matter of the known
 * lines gives one factor, with which each line is then scaled and booked. Lookups run through
 * caches that also remember a miss, so within one object's life a repeated code costs no second
 * read. A failure clears a public flag that nothing here sets again.
 */
#include "production/drogestof/grondstofberekening.h"

#include "platform/db/db.h"

#include <QHash>

namespace drogestof {

namespace {

// The shared tail of the four messages below; its carriage return splits it from the sentence
// before.
const QString kanNiet = QStringLiteral("\rDe Droge stof berekening kan niet worden uitgevoerd");

// An empty field gives no value instead of 0, so that the caller can tell "not filled in" from a
// stored 0. It serves the grams and the price of a raw material as well as percentages.
std::optional<double> LeesPercentage(db::Table &tabel, const QString &veld)
{
    const db::Field &f = tabel.fieldByName(veld);
    if (f.isNull())
        return std::nullopt;
    return f.asFloat();
}

// Own and group recipes are both read into this shape, so one loop can scale and book either.
struct Regel {
    QString grondstofKode;
    double verhouding = 0;
};

// The caller sets the range first; this walks it from its first record and leaves the cursor at
// the end. An empty range gives an empty list, which is not the same as having no recipe.
std::vector<Regel> LeesRegels(db::Table &regels)
{
    std::vector<Regel> uit;
    for (regels.first(); !regels.eof(); regels.next())
        uit.push_back({regels.fieldByName(QStringLiteral("GrondstofKode")).asString(),
                       regels.fieldByName(QStringLiteral("Verhouding")).asFloat()});
    return uit;
}

} // namespace

QString ArtikelBestaatNiet(int artikelKode)
{
    return QStringLiteral("Artikelkode ") + QString::number(artikelKode) + QStringLiteral(" bestaat niet!") + kanNiet;
}

QString GeenRecept(int artikelKode)
{
    return QStringLiteral("Van artikelkode ") + QString::number(artikelKode) + QStringLiteral(" bestaat geen recept!") +
           kanNiet;
}

QString GrondstofOnbekend(const QString &grondstofKode)
{
    return QStringLiteral("Kan Grondstofkode ") + grondstofKode + QStringLiteral(" niet vinden!") + kanNiet;
}

QString ReceptZonderDrogeStof(int artikelKode)
{
    return QStringLiteral("De droge stof van het recept van artikelkode ") + QString::number(artikelKode) +
           QStringLiteral(" is nul!") + kanNiet;
}

std::optional<Artikel> LeesArtikel(db::Table &art, int artikelKode)
{
    if (!art.findKey({artikelKode}))
        return std::nullopt;
    Artikel a;
    a.drogestof = art.fieldByName(QStringLiteral("Drogestof")).asInteger();
    a.gistverlies = LeesPercentage(art, QStringLiteral("Gistverlies"));
    a.afweegspeling = LeesPercentage(art, QStringLiteral("Afweegspeling"));
    return a;
}

std::optional<Grondstof> LeesGrondstof(db::Table &gsn, const QString &kode)
{
    if (!gsn.findKey({kode}))
        return std::nullopt;
    Grondstof g;
    g.omschrijving = gsn.fieldByName(QStringLiteral("Omschrijving")).asString();
    g.percentageDrogeStof = gsn.fieldByName(QStringLiteral("PercentageDrogeStof")).asFloat();
    // Grams and price stay optional here; Schaal later counts an empty one as 0.
    g.gram = LeesPercentage(gsn, QStringLiteral("Gram"));
    g.prijs = LeesPercentage(gsn, QStringLiteral("Prijs"));
    return g;
}

// What is read is kept for the life of the calculation: one production-list
// run, which runs in one transaction, so the tables do not change under it.
struct GrondstofBerekening::Tabellen {
    explicit Tabellen(db::Database &zarn)
        : art(&zarn, QStringLiteral("art")), gsn(&zarn, QStringLiteral("gsn")), rec(&zarn, QStringLiteral("rec")),
          recign(&zarn, QStringLiteral("recign")), recp(&zarn, QStringLiteral("recp")),
          recpign(&zarn, QStringLiteral("recpign"))
    {
        // The key lookups and ranges below match on these index fields. recp gets no index because
        // it is searched with locate.
        art.setIndexFieldNames(QStringLiteral("Kode"));
        gsn.setIndexFieldNames(QStringLiteral("Kode"));
        rec.setIndexFieldNames(QStringLiteral("ArtikelKode"));
        recign.setIndexFieldNames(QStringLiteral("ArtikelKode;VolgNr"));
        recpign.setIndexFieldNames(QStringLiteral("ProduktiegroepKode;VolgNr"));
        for (db::Table *t : {&art, &gsn, &rec, &recign, &recp, &recpign})
            t->open();
    }
    db::Table art, gsn, rec, recign, recp, recpign;
    // In these caches a missing entry means not looked up yet, while an entry without a value
    // means looked up and not found.
    QHash<int, std::optional<Artikel>> artikelen;
    QHash<QString, std::optional<Grondstof>> grondstoffen;
    QHash<int, std::optional<std::vector<Regel>>> eigenRecepten;
    QHash<QString, std::optional<std::vector<Regel>>> groepsRecepten;

    std::optional<Artikel> ZoekArtikel(int kode)
    {
        // Returns a copy, so a later insert into the cache cannot invalidate what the caller
        // holds. The table is read only when the code is not cached yet.
        auto it = artikelen.find(kode);
        return it != artikelen.end() ? *it : *artikelen.insert(kode, LeesArtikel(art, kode));
    }
    std::optional<Grondstof> ZoekGrondstof(const QString &kode)
    {
        auto it = grondstoffen.find(kode);
        return it != grondstoffen.end() ? *it : *grondstoffen.insert(kode, LeesGrondstof(gsn, kode));
    }
    // The article's own recipe; none when it has none.
    const std::optional<std::vector<Regel>> &EigenRecept(int artikelKode)
    {
        // The result refers into the cache and holds only until the next insert there. A recipe
        // that is in rec but has no lines comes back as an empty list, so the group's recipe is
        // not tried for it.
        auto it = eigenRecepten.find(artikelKode);
        if (it != eigenRecepten.end())
            return *it;
        std::optional<std::vector<Regel>> r;
        if (rec.findKey({artikelKode})) {
            // Giving only the first index field as both bounds selects all lines of the article,
            // in VolgNr order.
            recign.setRange({artikelKode}, {artikelKode});
            r = LeesRegels(recign);
        }
        return *eigenRecepten.insert(artikelKode, std::move(r));
    }
    // The recipe of the production group, found without regard to case.
    const std::optional<std::vector<Regel>> &GroepsRecept(const QString &produktiegroep)
    {
        // The cache key is the code exactly as passed: "ab" and "AB" get an entry each, even when
        // both lead to the same recipe.
        auto it = groepsRecepten.find(produktiegroep);
        if (it != groepsRecepten.end())
            return *it;
        std::optional<std::vector<Regel>> r;
        if (recp.locate(QStringLiteral("ProduktiegroepKode"), produktiegroep, db::LocateCaseInsensitive)) {
            // The range uses the spelling stored in recp, so it does not depend on the case the
            // caller used.
            const QString groep = recp.fieldByName(QStringLiteral("ProduktiegroepKode")).asString();
            recpign.setRange({groep}, {groep});
            r = LeesRegels(recpign);
        }
        return *groepsRecepten.insert(produktiegroep, std::move(r));
    }
};

GrondstofBerekening::GrondstofBerekening(db::Database &zarn, db::Table &bklgrdst, Melder melder)
    : m_t(std::make_unique<Tabellen>(zarn)), m_bklgrdst(bklgrdst), m_melder(std::move(melder))
{
}

GrondstofBerekening::~GrondstofBerekening() = default;

// The flag is cleared even without a Melder; calling an empty std::function would throw.
void GrondstofBerekening::Meld(MeldingSoort soort, const QString &tekst)
{
    GrondstofBerekenen = false;
    if (m_melder)
        m_melder(soort, tekst);
}

// For 100 pieces of 40 grams of dry matter and a recipe of 100 parts at 80% and 60 parts at 0%,
// the recipe holds 80, the factor is 4000 / 80 = 50, and the lines are booked as 5000 and 3000
// grams of dough.
void GrondstofBerekening::BerekenGrondstoffen(const QString &produktiegroep, int artikelKode, double aantal)
{
    Tabellen &t = *m_t;
    std::vector<Regel> regels;
    std::vector<Deel> delen;
    std::optional<Artikel> artikel;
    // The lines whose raw material exists; another clears the flag.
    const auto TelDrogeStof = [&](const std::vector<Regel> &lijst, bool meldOnbekend) {
        // A line whose raw material is unknown adds nothing to the dry matter, so the factor is
        // worked out over the known lines.
        for (const Regel &r : lijst) {
            if (const std::optional<Grondstof> g = t.ZoekGrondstof(r.grondstofKode))
                delen.push_back({r.verhouding, g->percentageDrogeStof});
            else if (meldOnbekend)
                Meld(MeldingSoort::Informatie, GrondstofOnbekend(r.grondstofKode));
            else
                GrondstofBerekenen = false;
        }
    };
    if (const std::optional<std::vector<Regel>> &eigen = t.EigenRecept(artikelKode)) {
        regels = *eigen;
        artikel = t.ZoekArtikel(artikelKode);
        if (!artikel)
            return Meld(MeldingSoort::Informatie, ArtikelBestaatNiet(artikelKode));
        // Without this check the factor would become 0 and every line would be booked with 0
        // grams.
        if (artikel->drogestof == 0)
            return Meld(MeldingSoort::Fout, DrogeStofNulProductielijst);
        // An unknown raw material is told when the line is booked below.
        TelDrogeStof(regels, false);
    } else {
        const std::optional<std::vector<Regel>> &groep = t.GroepsRecept(produktiegroep);
        if (!groep)
            return Meld(MeldingSoort::Informatie, GeenRecept(artikelKode));
        regels = *groep;
        // Told before the article is looked up, so the message also appears when one of the
        // returns below ends the order line.
        TelDrogeStof(regels, true);
        artikel = t.ZoekArtikel(artikelKode);
        if (!artikel)
            return Meld(MeldingSoort::Informatie, ArtikelBestaatNiet(artikelKode));
        if (artikel->drogestof == 0)
            return Meld(MeldingSoort::Fout, DrogeStofNulProductielijst);
    }
    // The losses make the divisor smaller and so the dough larger: 80 less 5% yeast loss is 76,
    // and 4000 / 76 gives about 52.6 grams per part instead of 50.
    const std::optional<double> factor = Factor(*artikel, aantal, NaVerliezen(DrogeStof(delen), *artikel));
    if (!factor)
        return Meld(MeldingSoort::Informatie, ReceptZonderDrogeStof(artikelKode));
    // The raw materials were looked up for the dry matter already, so this pass takes them from
    // the cache.
    for (const Regel &r : regels) {
        const std::optional<Grondstof> g = t.ZoekGrondstof(r.grondstofKode);
        if (!g) {
            Meld(MeldingSoort::Informatie, GrondstofOnbekend(r.grondstofKode));
            continue;
        }
        Boek(produktiegroep, r.grondstofKode, r.verhouding, *factor, *g, aantal);
    }
}

void GrondstofBerekening::Boek(const QString &produktiegroep, const QString &grondstofKode, double verhouding,
                               double factor, const Grondstof &grondstof, double aantal)
{
    const Uitkomst u = Schaal(verhouding, factor, grondstof);
    db::Table &b = m_bklgrdst;
    // Codes that differ only in case share one row, which keeps the spelling of its first booking.
    if (b.locate(QStringLiteral("ProduktieGroepKode;GrondStofKode"), QVariantList{produktiegroep, grondstofKode},
                 db::LocateCaseInsensitive)) {
        b.edit();
    } else {
        b.append();
        b.fieldByName(QStringLiteral("ProduktieGroepKode")).setAsString(produktiegroep);
        b.fieldByName(QStringLiteral("GrondStofKode")).setAsString(grondstofKode);
    }
    // These fields are overwritten by each booking and show the last one; only Aantal and
    // SUMGrammenDeeg add up. Bookings of 5000 and then 3000 grams leave GrammenDeeg at 3000 and
    // the sum 8000 higher.
    b.fieldByName(QStringLiteral("GrondstofOmschrijving")).setAsString(grondstof.omschrijving);
    b.fieldByName(QStringLiteral("PercentageDeeg")).setAsFloat(verhouding);
    b.fieldByName(QStringLiteral("GrammenDeeg")).setValue(u.grammenDeeg);
    b.fieldByName(QStringLiteral("PercentageDrogeStof")).setAsFloat(grondstof.percentageDrogeStof);
    b.fieldByName(QStringLiteral("GrammenDrogeStof")).setValue(u.grammenDrogeStof);
    b.fieldByName(QStringLiteral("Prijs")).setAsFloat(u.prijs);
    db::Field &som = b.fieldByName(QStringLiteral("Aantal"));
    som.setAsFloat(som.asFloat() + aantal);
    db::Field &sumDeeg = b.fieldByName(QStringLiteral("SUMGrammenDeeg"));
    // Adds the grams already rounded per booking, so the sum stays in whole grams and matches the
    // separate bookings.
    sumDeeg.setValue(qint64(sumDeeg.asFloat()) + u.grammenDeeg);
    b.post();
}

} // namespace drogestof
