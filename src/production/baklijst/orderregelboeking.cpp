#include "production/baklijst/orderregelboeking.h"

#include "core/algemeen/rekenregels.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

namespace baklijst {

Orderregel Orderregel::Van(db::Table &regels)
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

bool Produktiegroepen::Bevat(const QString &produktiegroep) const
{
    const QString groep = Hoofdletters(produktiegroep);
    if (groep.compare(Hoofdletters(van)) < 0)
        return false;
    return groep.compare(Hoofdletters(totEnMet)) <= 0 || produktiegroep == OnbekendeGroep;
}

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
};

OrderregelBoeking::OrderregelBoeking(db::Database &zarn) : m_t(new Tabellen(zarn)) {}

OrderregelBoeking::~OrderregelBoeking() { delete m_t; }

void OrderregelBoeking::ZetGroepen(Boeking &boeking, bool hoofdletterGevoelig)
{
    const db::LocateOptions opties = hoofdletterGevoelig ? db::LocateOptions(0) : db::LocateOptions(db::LocateCaseInsensitive);
    if (!m_t->artgpn.locate(QStringLiteral("Kode"), boeking.artikelgroepKode, opties)) {
        boeking.produktiegroepKode = OnbekendeGroep;
        boeking.agOmschrijving = OnbekendeArtikelgroep;
        boeking.pgOmschrijving = OnbekendeProduktiegroep;
        return;
    }
    boeking.produktiegroepKode = m_t->artgpn.fieldByName(QStringLiteral("ProduktieGroepKode")).asString();
    boeking.agOmschrijving = m_t->artgpn.fieldByName(QStringLiteral("Omschrijving")).asString();
    if (m_t->prdgpn.locate(QStringLiteral("Kode"), boeking.produktiegroepKode, opties))
        boeking.pgOmschrijving = m_t->prdgpn.fieldByName(QStringLiteral("Omschrijving")).asString();
    else
        boeking.pgOmschrijving = OnbekendeProduktiegroep;
}

std::optional<Boeking> OrderregelBoeking::Boek(const Orderregel &regel, const Produktiegroepen &bereik)
{
    if (!TeltMee(regel))
        return std::nullopt;
    Boeking b;
    b.artikelKode = regel.artikelKode;
    b.artikelgroepKode = regel.artikelGroepKode;
    b.artikelOmschrijving = regel.artikelOmschrijving;
    b.opmerking = regel.opmerking;
    b.aantal = regel.aantal;
    ZetGroepen(b, false);

    db::Table &art = m_t->art;
    if (art.findKey({regel.artikelKode})) {
        const double bevatAantal = art.fieldByName(QStringLiteral("BevatAantal")).asFloat();
        const int bevatKode = art.fieldByName(QStringLiteral("BevatKode")).asInteger();
        if (bevatAantal > 0 && art.findKey({bevatKode})) {
            const QString groep = art.fieldByName(QStringLiteral("Artikelgroepkode")).asString();
            b.artikelKode = bevatKode;
            b.artikelgroepKode = groep.isEmpty() ? OnbekendeGroep : groep;
            b.artikelOmschrijving = art.fieldByName(QStringLiteral("Omschrijving")).asString();
            b.aantal = regel.aantal * bevatAantal;
            ZetGroepen(b, true);
        }
    }
    if (!bereik.Bevat(b.produktiegroepKode))
        return std::nullopt;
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
