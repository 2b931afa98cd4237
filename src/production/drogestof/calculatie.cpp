#include "production/drogestof/calculatie.h"

#include "platform/db/db.h"
#include "production/productiontables.h"

namespace drogestof {

QString GeenGewichtPerEenheid(const QString &grondstofKode)
{
    return QStringLiteral("Grondstofkode ") + grondstofKode + QStringLiteral(" heeft geen gewicht per eenheid!") +
           QStringLiteral("\rDe Prijscalculatie kan niet worden uitgevoerd");
}

PrijsOpbouw BouwPrijsOp(double grondstofKosten, qint64 totaalDeeg, const Kosten &kosten, double loonPerMinuut,
                        double aantal)
{
    PrijsOpbouw p;
    const double deeg = double(totaalDeeg);
    p.grondstof = grondstofKosten;
    p.minuten = kosten.minutenPerKG * deeg / 1000;
    p.produktieLoon = p.minuten * loonPerMinuut;
    p.subtotaal1 = p.grondstof + p.produktieLoon;
    p.diverseKosten = kosten.diverseKostenProcent * p.subtotaal1 / 100;
    p.verpakkingskosten = deeg / 1000 * kosten.verkoopkostenPerKG;
    p.kostprijs = p.subtotaal1 + p.diverseKosten + p.verpakkingskosten;
    p.winstOpslag = kosten.winstOpslagProcent * p.kostprijs / 100;
    p.verkoopprijs = p.kostprijs + p.winstOpslag;
    p.omzetBelasting = p.verkoopprijs / 100 * OmzetBelastingProcent;
    p.stuks = aantal;
    p.verkoopprijsInclBtw = p.verkoopprijs + p.omzetBelasting;
    p.perStuk = p.verkoopprijsInclBtw / aantal;
    return p;
}

CalculatieUitslag Bereken(db::Database &zarn, db::Table &drgstf, Calculatie soort, int artikelKode,
                          const std::vector<CalculatieRegel> &regels, double aantal, double loonPerMinuut)
{
    if (!(aantal > 0))
        throw CalculatieFout(MeldingSoort::Fout, OngeldigAantal);
    db::Table art(&zarn, QStringLiteral("art"));
    art.setIndexFieldNames(QStringLiteral("Kode"));
    art.open();
    const std::optional<Artikel> artikel = LeesArtikel(art, artikelKode);
    if (!artikel)
        throw CalculatieFout(MeldingSoort::Informatie, ArtikelBestaatNiet(artikelKode));
    if (artikel->drogestof == 0)
        throw CalculatieFout(MeldingSoort::Fout, soort == Calculatie::Prijs ? DrogeStofNulPrijsCalculatie
                                                                            : DrogeStofNulDrogeStofBerekening);
    CalculatieUitslag u;
    u.artikel = *artikel;
    u.omschrijving = art.fieldByName(QStringLiteral("Omschrijving")).asString();
    u.kosten.minutenPerKG = art.fieldByName(QStringLiteral("MinutenPerKG")).asFloat();
    u.kosten.diverseKostenProcent = art.fieldByName(QStringLiteral("DiverseKosten%")).asFloat();
    u.kosten.verkoopkostenPerKG = art.fieldByName(QStringLiteral("VerkoopkostenPerKG")).asFloat();
    u.kosten.winstOpslagProcent = art.fieldByName(QStringLiteral("WinstOpslag%")).asFloat();

    // A line whose raw material is gone would be weighed from whatever was
    // read last: the calculation stops instead.
    db::Table gsn(&zarn, QStringLiteral("gsn"));
    gsn.setIndexFieldNames(QStringLiteral("Kode"));
    gsn.open();
    std::vector<Grondstof> grondstoffen;
    std::vector<Deel> delen;
    for (const CalculatieRegel &r : regels) {
        const std::optional<Grondstof> g = LeesGrondstof(gsn, r.grondstofKode);
        if (!g)
            throw CalculatieFout(MeldingSoort::Informatie, GrondstofOnbekend(r.grondstofKode));
        grondstoffen.push_back(*g);
        delen.push_back({r.verhouding, g->percentageDrogeStof});
    }
    const std::optional<double> factor = Factor(*artikel, aantal, NaVerliezen(DrogeStof(delen), *artikel));
    if (!factor)
        throw CalculatieFout(MeldingSoort::Informatie, ReceptZonderDrogeStof(artikelKode));
    std::vector<Uitkomst> uitkomsten;
    for (size_t i = 0; i < regels.size(); ++i) {
        uitkomsten.push_back(Schaal(regels[i].verhouding, *factor, grondstoffen[i]));
        if (soort == Calculatie::Prijs && !uitkomsten.back().prijsBekend)
            throw CalculatieFout(MeldingSoort::Informatie, GeenGewichtPerEenheid(regels[i].grondstofKode));
    }

    production::VulInEenTransactie(zarn, {drgstf.tableName()}, [&] {
        drgstf.refresh();
        try {
            for (size_t i = 0; i < regels.size(); ++i) {
                drgstf.append();
                drgstf.fieldByName(QStringLiteral("VolgNummer")).setAsInteger(regels[i].volgNr);
                drgstf.fieldByName(QStringLiteral("GrondstofOmschrijving")).setAsString(grondstoffen[i].omschrijving);
                drgstf.fieldByName(QStringLiteral("PercentageDeeg")).setAsFloat(regels[i].verhouding);
                drgstf.fieldByName(QStringLiteral("GrammenDeeg")).setValue(uitkomsten[i].grammenDeeg);
                drgstf.fieldByName(QStringLiteral("PercentageDrogeStof"))
                    .setAsFloat(grondstoffen[i].percentageDrogeStof);
                drgstf.fieldByName(QStringLiteral("GrammenDrogeStof")).setValue(uitkomsten[i].grammenDrogeStof);
                drgstf.fieldByName(QStringLiteral("Prijs")).setAsFloat(uitkomsten[i].prijs);
                drgstf.post();
            }
        } catch (...) {
            if (drgstf.state() != db::DatasetState::Browse)
                drgstf.cancel();
            throw;
        }
    });
    drgstf.refresh();
    drgstf.first();

    u.totalen = BerekenTotalen(uitkomsten, *artikel, aantal);
    if (soort == Calculatie::Prijs)
        u.opbouw = BouwPrijsOp(u.totalen.grondstofKosten, u.totalen.totaalDeeg, u.kosten, loonPerMinuut, aantal);
    return u;
}

} // namespace drogestof
