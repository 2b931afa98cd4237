/*
 * Turns an order line into the booking under which the lists count it, and adds such bookings up
 * in a work table. Boek first drops lines that TeltMee refuses, lets Als work out the article,
 * quantity and groups, and then tests the resulting production group against the range asked for.
 * Als leans on Tabellen, which keeps three cursors open and remembers what it has looked up, so a
 * repeated code costs no second search. The two TelOp overloads take a finished Boeking and either
 * raise the row with the same key or append one.
 */
#include "production/baklijst/orderregelboeking.h"

#include "core/algemeen/rekenregels.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

#include <QHash>

namespace baklijst {

Orderregel Orderregel::Van(db::Dataset &regels)
{
    Orderregel r;
    r.type = regels.fieldByName(QStringLiteral("Type")).asString();
    r.aantal = regels.fieldByName(QStringLiteral("Aantal")).asFloat();
    r.brcKode = regels.fieldByName(QStringLiteral("BRCKode")).asString();
    r.artikelKode = regels.fieldByName(QStringLiteral("ArtikelKode")).asInteger();
    r.artikelOmschrijving = regels.fieldByName(QStringLiteral("ArtikelOmschrijving")).asString();
    r.artikelGroepKode = regels.fieldByName(QStringLiteral("ArtikelGroepKode")).asString();
    r.opmerking = regels.fieldByName(QStringLiteral("Opmerking")).asString();
    return r;
}

bool TeltMee(const Orderregel &regel)
{
    if (regel.type == QLatin1String("S") || regel.type == QLatin1String("T"))
        return false;
    if (regel.aantal <= 0)
        return false;
    return regel.brcKode != QLatin1String("C");
}

// Both bounds and the group are upper-cased before comparing, so the range "a" to "b" takes group
// "B". An empty group is below a lower bound of blanks and drops out. The unknown group is excused
// from the upper bound only: with "A" to "C" ONBKND counts, with "P" to "Z" it fails the first
// test.
bool Produktiegroepen::Bevat(const QString &produktiegroep) const
{
    const QString groep = Hoofdletters(produktiegroep);
    if (groep.compare(Hoofdletters(van)) < 0)
        return false;
    return groep.compare(Hoofdletters(totEnMet)) <= 0 || produktiegroep == OnbekendeGroep;
}

namespace {

// An article as the booking reads it.
struct ArtikelGegevens {
    int bevatKode = 0;
    double bevatAantal = 0;
    QString groep;
    QString omschrijving;
};

// The groups of an article group.
struct Groepen {
    QString produktiegroep;
    QString agOmschrijving;
    QString pgOmschrijving;
};

} // namespace

// What is looked up is kept for the life of the booking: one build, which
// runs in one transaction, so the tables do not change under it.
struct OrderregelBoeking::Tabellen {
    explicit Tabellen(db::Database &zarn)
        : art(&zarn, QStringLiteral("art")), artgpn(&zarn, QStringLiteral("artgpn")),
          prdgpn(&zarn, QStringLiteral("prdgpn"))
    {
        art.setIndexFieldNames(QStringLiteral("Kode"));
        art.open();
        artgpn.open();
        prdgpn.open();
    }
    db::Table art;
    db::Table artgpn;
    db::Table prdgpn;
    // A code that art does not have is stored as an empty optional, so a miss is remembered as
    // well as a hit.
    QHash<int, std::optional<ArtikelGegevens>> artikelen;
    QHash<QString, Groepen> groepen[2]; // without regard to case, exact

    // The reference points into the hash and holds only until a later call inserts another code,
    // as that may move the entries.
    const std::optional<ArtikelGegevens> &Artikel(int kode)
    {
        auto it = artikelen.find(kode);
        if (it != artikelen.end())
            return *it;
        std::optional<ArtikelGegevens> a;
        if (art.findKey({kode}))
            a = ArtikelGegevens{art.fieldByName(QStringLiteral("BevatKode")).asInteger(),
                                art.fieldByName(QStringLiteral("BevatAantal")).asFloat(),
                                art.fieldByName(QStringLiteral("Artikelgroepkode")).asString(),
                                art.fieldByName(QStringLiteral("Omschrijving")).asString()};
        return *artikelen.insert(kode, a);
    }

    const Groepen &Groep(const QString &artikelgroep, bool exact)
    {
        // Cached per lookup mode, because the same code may be found without regard to case and
        // missed when matched exactly.
        QHash<QString, Groepen> &bekend = groepen[exact ? 1 : 0];
        auto it = bekend.find(artikelgroep);
        if (it != bekend.end())
            return *it;
        const db::LocateOptions opties = exact ? db::LocateOptions(0) : db::LocateOptions(db::LocateCaseInsensitive);
        // The unknown values stand until a lookup succeeds. A missing article group leaves all
        // three; an article group whose production group is not in prdgpn keeps its own code and
        // description, and only pgOmschrijving stays unknown.
        Groepen g{OnbekendeGroep, OnbekendeArtikelgroep, OnbekendeProduktiegroep};
        if (artgpn.locate(QStringLiteral("Kode"), artikelgroep, opties)) {
            g.produktiegroep = artgpn.fieldByName(QStringLiteral("ProduktieGroepKode")).asString();
            g.agOmschrijving = artgpn.fieldByName(QStringLiteral("Omschrijving")).asString();
            if (prdgpn.locate(QStringLiteral("Kode"), g.produktiegroep, opties))
                g.pgOmschrijving = prdgpn.fieldByName(QStringLiteral("Omschrijving")).asString();
        }
        return *bekend.insert(artikelgroep, g);
    }
};

OrderregelBoeking::OrderregelBoeking(db::Database &zarn) : m_t(new Tabellen(zarn)) {}

// Stands here because Tabellen is a complete type only in this source, and delete needs that to
// run its destructor.
OrderregelBoeking::~OrderregelBoeking() { delete m_t; }

void OrderregelBoeking::ZetGroepen(Boeking &boeking, bool hoofdletterGevoelig)
{
    const Groepen &g = m_t->Groep(boeking.artikelgroepKode, hoofdletterGevoelig);
    boeking.produktiegroepKode = g.produktiegroep;
    boeking.agOmschrijving = g.agOmschrijving;
    boeking.pgOmschrijving = g.pgOmschrijving;
}

std::optional<Boeking> OrderregelBoeking::Boek(const Orderregel &regel, const Produktiegroepen &bereik)
{
    if (!TeltMee(regel))
        return std::nullopt;
    Boeking b = Als(regel);
    // Tested after Als, since the contained article may belong to another production group than
    // the line itself.
    if (!bereik.Bevat(b.produktiegroepKode))
        return std::nullopt;
    return b;
}

Boeking OrderregelBoeking::Als(const Orderregel &regel)
{
    Boeking b;
    b.artikelKode = regel.artikelKode;
    b.artikelgroepKode = regel.artikelGroepKode;
    b.artikelOmschrijving = regel.artikelOmschrijving;
    b.opmerking = regel.opmerking;
    b.aantal = regel.aantal;
    // Set for the line's own article first; these groups remain when the article contains nothing
    // or its contents are not in art.
    ZetGroepen(b, false);

    // A line of 3 of article 10, with BevatAantal 6 and BevatKode 20, becomes 18 of article 20.
    // What article 20 itself contains is not followed.
    if (const std::optional<ArtikelGegevens> &a = m_t->Artikel(regel.artikelKode); a && a->bevatAantal > 0) {
        // Copied before the second lookup: Artikel(bevatKode) may insert into the same hash and
        // leave `a` dangling.
        const double bevatAantal = a->bevatAantal;
        const int bevatKode = a->bevatKode;
        if (const std::optional<ArtikelGegevens> &inhoud = m_t->Artikel(bevatKode)) {
            b.artikelKode = bevatKode;
            b.artikelgroepKode = inhoud->groep.isEmpty() ? OnbekendeGroep : inhoud->groep;
            b.artikelOmschrijving = inhoud->omschrijving;
            b.aantal = regel.aantal * bevatAantal;
            ZetGroepen(b, true);
        }
    }
    return b;
}

double OpCenten(double waarde) { return fmt::roundAsWritten(waarde, 2, 10).value_or(0.0); }

namespace {

void ZetOmschrijvingen(db::Table &tabel, const Boeking &b)
{
    tabel.fieldByName(QStringLiteral("ArtikelOmschrijving")).setAsString(b.artikelOmschrijving);
    tabel.fieldByName(QStringLiteral("PgOmschrijving")).setAsString(b.pgOmschrijving);
    tabel.fieldByName(QStringLiteral("AgOmschrijving")).setAsString(b.agOmschrijving);
}

} // namespace

void TelOp(db::Table &baklst, const Boeking &b)
{
    db::Field &aantal = baklst.fieldByName(QStringLiteral("Aantal"));
    if (baklst.findKey({b.produktiegroepKode, b.artikelgroepKode, double(b.artikelKode), b.opmerking})) {
        // The stored sum is rounded at every addition, not once at the end: three lines of 0.333
        // give 0.33, then 0.66, then 0.99, where one rounded total would be 1.00.
        const double som = aantal.asFloat() + b.aantal;
        baklst.edit();
        aantal.setAsFloat(OpCenten(som));
        baklst.post();
        return;
    }
    baklst.append();
    baklst.fieldByName(QStringLiteral("ProduktiegroepKode")).setAsString(b.produktiegroepKode);
    baklst.fieldByName(QStringLiteral("ArtikelgroepKode")).setAsString(b.artikelgroepKode);
    baklst.fieldByName(QStringLiteral("ArtikelKode")).setAsFloat(b.artikelKode);
    baklst.fieldByName(QStringLiteral("Opmerking")).setAsString(b.opmerking);
    ZetOmschrijvingen(baklst, b);
    aantal.setAsFloat(OpCenten(b.aantal));
    baklst.post();
}

void TelOp(db::Table &tempTab, const Route &route, const Boeking &b)
{
    db::Field &aantal = tempTab.fieldByName(QStringLiteral("Aantal"));
    if (tempTab.findKey({route.kode, b.produktiegroepKode, b.artikelgroepKode, b.artikelKode, b.opmerking})) {
        const double som = aantal.asFloat() + b.aantal;
        tempTab.edit();
        aantal.setAsFloat(som);
        tempTab.post();
        return;
    }
    tempTab.append();
    // A failure between append and post takes the table out of its half-filled new row, so a
    // caller that catches the DbError can go on with the next booking.
    try {
        tempTab.fieldByName(QStringLiteral("RouteKode")).setAsInteger(route.kode);
        tempTab.fieldByName(QStringLiteral("ProduktiegroepKode")).setAsString(b.produktiegroepKode);
        tempTab.fieldByName(QStringLiteral("ArtikelgroepKode")).setAsString(b.artikelgroepKode);
        tempTab.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(b.artikelKode);
        tempTab.fieldByName(QStringLiteral("Opmerking")).setAsString(b.opmerking);
        tempTab.fieldByName(QStringLiteral("RouteOmschrijving")).setAsString(route.omschrijving);
        ZetOmschrijvingen(tempTab, b);
        aantal.setAsFloat(b.aantal);
        tempTab.post();
    } catch (...) {
        tempTab.cancel();
        throw;
    }
}

} // namespace baklijst
