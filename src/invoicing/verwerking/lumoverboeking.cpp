#include "invoicing/verwerking/lumoverboeking.h"

#include "platform/db/db.h"

#include <QDate>

#include <vector>

namespace invoicing {

namespace {

QString S(const char *t) { return QString::fromLatin1(t); }

struct UitRij {
    int Volgnr = 0;
    QString Soort;
    int Debnr = 0;
    QDate FaktDatum;
    int periode = 0, jaar = 0;
    QString Naam, Adres, PostKode, Woonplaats;
    double BedrExclBtw = 0, BTWH = 0, BTWL = 0, BedrInclBtw = 0;
    QString rekeningnummer, Omschrijving, Type;
    double Bedrag = 0;
};

struct UitOrder {
    int Faktnr = 0, OrderNummer = 0;
    std::vector<UitRij> Rijen;
};

std::vector<UitOrder> LeesUitvoer(db::Database &bedrijf)
{
    std::vector<UitOrder> r;
    db::Table t(&bedrijf, S("fkrlum"));
    t.setIndexFieldNames(S("Faktnr;OrderNummer;Volgnr"));
    t.open();
    auto f = [&](const char *naam) -> db::Field & { return t.fieldByName(S(naam)); };
    for (t.first(); !t.eof(); t.next()) {
        const int faktnr = f("Faktnr").asInteger(), order = f("OrderNummer").asInteger();
        if (r.empty() || r.back().Faktnr != faktnr || r.back().OrderNummer != order)
            r.push_back({faktnr, order, {}});
        UitRij u;
        u.Volgnr = f("Volgnr").asInteger();
        u.Soort = f("Soort").asString();
        u.Debnr = f("Debnr").asInteger();
        u.FaktDatum = f("FaktDatum").asDate();
        u.periode = f("periode").asInteger();
        u.jaar = f("jaar").asInteger();
        u.Naam = f("Naam").asString();
        u.Adres = f("Adres").asString();
        u.PostKode = f("PostKode").asString();
        u.Woonplaats = f("Woonplaats").asString();
        u.BedrExclBtw = f("BedrExclBtw").asFloat();
        u.BTWH = f("BTWH").asFloat();
        u.BTWL = f("BTWL").asFloat();
        u.BedrInclBtw = f("BedrInclBtw").asFloat();
        u.rekeningnummer = f("rekeningnummer").asString();
        u.Omschrijving = f("Omschrijving").asString();
        u.Type = f("Type").asString();
        u.Bedrag = f("Bedrag").asFloat();
        r.back().Rijen.push_back(std::move(u));
    }
    return r;
}

void Klantrij(db::Table &deb, const UitOrder &o, const UitRij &u)
{
    // An invoice that nets to 0 makes no row and changes none.
    if (u.BedrInclBtw == 0)
        return;
    auto f = [&](const char *naam) -> db::Field & { return deb.fieldByName(S(naam)); };
    if (deb.findKey({o.Faktnr})) {
        deb.edit();
        f("BedrExclBtw").setAsFloat(f("BedrExclBtw").asFloat() + u.BedrExclBtw);
        f("BTWH").setAsFloat(f("BTWH").asFloat() + u.BTWH);
        f("BTWL").setAsFloat(f("BTWL").asFloat() + u.BTWL);
        f("BedrInclBtw").setAsFloat(f("BedrInclBtw").asFloat() + u.BedrInclBtw);
        f("BedrVreemdeVal").setAsFloat(f("BedrVreemdeVal").asFloat() + u.BedrInclBtw);
    } else {
        deb.insert();
        f("Faktnr").setAsInteger(o.Faktnr);
        f("Debnr").setAsInteger(u.Debnr);
        f("FaktDatum").setAsDate(u.FaktDatum);
        f("periode").setAsInteger(u.periode);
        f("jaar").setAsInteger(u.jaar);
        f("Naam").setAsString(u.Naam);
        f("Adres").setAsString(u.Adres);
        f("PostKode").setAsString(u.PostKode);
        f("Woonplaats").setAsString(u.Woonplaats);
        f("BedrExclBtw").setAsFloat(u.BedrExclBtw);
        f("BTWH").setAsFloat(u.BTWH);
        f("BTWL").setAsFloat(u.BTWL);
        f("BedrInclBtw").setAsFloat(u.BedrInclBtw);
        f("BedrVreemdeVal").setAsFloat(u.BedrInclBtw);
    }
    deb.post();
}

void Journaalrij(db::Table &gbr, const UitRij &u)
{
    if (u.Bedrag == 0)
        return;
    auto f = [&](const char *naam) -> db::Field & { return gbr.fieldByName(S(naam)); };
    if (gbr.findKey({u.rekeningnummer, u.FaktDatum, u.periode, u.jaar})) {
        gbr.edit();
        f("Bedrag").setAsFloat(f("Bedrag").asFloat() + u.Bedrag);
        f("BedragV").setAsFloat(f("BedragV").asFloat() + u.Bedrag);
    } else {
        gbr.insert();
        f("rekeningnummer").setAsString(u.rekeningnummer);
        f("FaktDatum").setAsDate(u.FaktDatum);
        f("periode").setAsInteger(u.periode);
        f("Boekjaar").setAsInteger(u.jaar);
        f("Volgnr").setAsInteger(1);
        f("Omschrijving").setAsString(u.Omschrijving);
        f("Dagboekkode").setAsInteger(60);
        f("Dagboeksoort").setAsString(S("Fakt"));
        f("Bedrag").setAsFloat(u.Bedrag);
        f("BedragV").setAsFloat(u.Bedrag);
        f("Type").setAsString(u.Type);
    }
    gbr.post();
}

} // namespace

QString OverboekenMisluktTekst(const QString &reden)
{
    return S("Overboeken naar LUM is niet gelukt: ") + reden
        + S("; het wordt bij de volgende verwerking opnieuw geprobeerd.");
}

int OverboekenNaarLum(db::Database &bedrijf, db::Database &lum, const std::function<void()> &naLumCommit)
{
    const std::vector<UitOrder> uitvoer = LeesUitvoer(bedrijf);
    if (uitvoer.empty())
        return 0;

    int toegevoegd = 0;
    lum.startTransaction();
    try {
        db::Table grootboek(&lum, S("DoorbFkt"));
        grootboek.setIndexFieldNames(S("Faktnr;OrderNummer"));
        grootboek.open();
        db::Table deb(&lum, S("DoorbDeb.db"));
        deb.setIndexFieldNames(S("Faktnr"));
        deb.open();
        db::Table gbr(&lum, S("DoorbGbr.db"));
        gbr.setIndexFieldNames(S("rekeningnummer;FaktDatum;periode;Boekjaar"));
        gbr.open();
        for (const UitOrder &o : uitvoer) {
            // Read inside the write transaction: a second workstation
            // transferring at the same time waits, then finds these.
            if (grootboek.findKey({o.Faktnr, o.OrderNummer}))
                continue;
            for (const UitRij &u : o.Rijen) {
                if (u.Soort == QLatin1String("D"))
                    Klantrij(deb, o, u);
                else
                    Journaalrij(gbr, u);
            }
            grootboek.insert();
            grootboek.fieldByName(S("Faktnr")).setAsInteger(o.Faktnr);
            grootboek.fieldByName(S("OrderNummer")).setAsInteger(o.OrderNummer);
            grootboek.post();
            ++toegevoegd;
        }
        lum.commit();
    } catch (...) {
        if (lum.inTransaction())
            lum.rollback();
        throw;
    }
    if (naLumCommit)
        naLumCommit();

    // Every order read is in the ledger now.
    bedrijf.startTransaction();
    try {
        for (const UitOrder &o : uitvoer)
            bedrijf.execSql(S("DELETE FROM fkrlum WHERE Faktnr = ? AND OrderNummer = ?"), {o.Faktnr, o.OrderNummer});
        bedrijf.commit();
    } catch (...) {
        if (bedrijf.inTransaction())
            bedrijf.rollback();
        throw;
    }
    return toegevoegd;
}

} // namespace invoicing
