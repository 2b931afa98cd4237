/*
 * Scales a recipe to the wanted quantity, writes a row per raw material to drgstf and returns the
 * totals, with a price build-up for a price calculation. The recipe lines come from the caller or
 * from the stored recipe; both ways end in Reken. That reads and checks everything first, then
 * fills drgstf in the same transaction, and computes the totals from the results in memory
 * afterwards. CalculatieTabellen keeps its tables, recipe range and insert statement between
 * calculations, so a series should use one object.
 */
#include "production/drogestof/calculatie.h"

#include "platform/db/appender.h"
#include "platform/db/db.h"
#include "production/productiontables.h"

namespace drogestof {

QString GeenGewichtPerEenheid(const QString &grondstofKode)
{
    return QStringLiteral("Grondstofkode ") + grondstofKode + QStringLiteral(" heeft geen gewicht per eenheid!") +
           QStringLiteral("\rDe Prijscalculatie kan niet worden uitgevoerd");
}

// The dough is in grams, the rates are per kilogram. Example: raw materials 30, 10000 g, 2 minutes
// per kg at 0.50 make 20 minutes and 10 wages, so subtotaal1 is 40. With 5% diverse costs (2) and
// 0.30 per kg packaging (3) the cost price is 45; 20% profit (9) gives a selling price of 54,
// before tax.
PrijsOpbouw BouwPrijsOp(double grondstofKosten, qint64 totaalDeeg, const Kosten &kosten, double loonPerMinuut,
                        double aantal)
{
    PrijsOpbouw p;
    const double deeg = double(totaalDeeg);
    p.grondstof = grondstofKosten;
    p.minuten = kosten.minutenPerKG * deeg / 1000;
    p.produktieLoon = p.minuten * loonPerMinuut;
    p.subtotaal1 = p.grondstof + p.produktieLoon;
    // Taken over raw materials and wages only; the packaging is added after it, whereas the profit
    // below is taken over the full cost price.
    p.diverseKosten = kosten.diverseKostenProcent * p.subtotaal1 / 100;
    p.verpakkingskosten = deeg / 1000 * kosten.verkoopkostenPerKG;
    p.kostprijs = p.subtotaal1 + p.diverseKosten + p.verpakkingskosten;
    p.winstOpslag = kosten.winstOpslagProcent * p.kostprijs / 100;
    p.verkoopprijs = p.kostprijs + p.winstOpslag;
    p.omzetBelasting = p.verkoopprijs / 100 * OmzetBelastingProcent;
    p.stuks = aantal;
    p.verkoopprijsInclBtw = p.verkoopprijs + p.omzetBelasting;
    // `aantal` must not be 0 here; Reken refuses such a quantity before it gets this far.
    p.perStuk = p.verkoopprijsInclBtw / aantal;
    return p;
}

namespace {

CalculatieRegel LeesRegel(db::Table &regels)
{
    return {regels.fieldByName(QStringLiteral("VolgNr")).asInteger(),
            regels.fieldByName(QStringLiteral("GrondstofKode")).asString(),
            regels.fieldByName(QStringLiteral("Verhouding")).asFloat()};
}

} // namespace

// Walks from the first row whatever the current position, in the table's own order, and leaves the
// table at its end.
std::vector<CalculatieRegel> LeesCalculatieRegels(db::Table &regels)
{
    std::vector<CalculatieRegel> uit;
    for (regels.first(); !regels.eof(); regels.next())
        uit.push_back(LeesRegel(regels));
    return uit;
}

// What is kept between calculations. The constructor only names the tables and their indexes;
// Reken opens them at the first calculation.
struct CalculatieTabellen::Cursors {
    explicit Cursors(db::Database &zarn)
        : art(&zarn, QStringLiteral("art")), gsn(&zarn, QStringLiteral("gsn")), recign(&zarn, QStringLiteral("recign"))
    {
        art.setIndexFieldNames(QStringLiteral("Kode"));
        gsn.setIndexFieldNames(QStringLiteral("Kode"));
        recign.setIndexFieldNames(QStringLiteral("ArtikelKode;VolgNr"));
    }
    db::Table art, gsn, recign;
    // Empty until a stored recipe is first read; an empty value equals no article code, so the
    // range is set that first time.
    std::optional<int> regelsVan;           // the recipe recign's range is on
    std::unique_ptr<db::Appender> rijen;    // drgstf's rows, one statement for the run
};

CalculatieTabellen::CalculatieTabellen(db::Database &zarn, db::Table &drgstf)
    : m_c(std::make_unique<Cursors>(zarn)), m_zarn(zarn), m_drgstf(drgstf)
{
}

// Defined here because Cursors must be a complete type when its unique_ptr deletes it.
CalculatieTabellen::~CalculatieTabellen() = default;

CalculatieUitslag CalculatieTabellen::Bereken(Calculatie soort, int artikelKode,
                                              const std::vector<CalculatieRegel> &regels, double aantal,
                                              double loonPerMinuut)
{
    return Reken(soort, artikelKode, &regels, aantal, loonPerMinuut);
}

CalculatieUitslag CalculatieTabellen::BerekenRecept(Calculatie soort, int artikelKode, double aantal,
                                                    double loonPerMinuut)
{
    return Reken(soort, artikelKode, nullptr, aantal, loonPerMinuut);
}

CalculatieUitslag CalculatieTabellen::Reken(Calculatie soort, int artikelKode,
                                            const std::vector<CalculatieRegel> *gegeven, double aantal,
                                            double loonPerMinuut)
{
    // Written as a negation so that NaN is refused too, along with zero and negative quantities.
    if (!(aantal > 0))
        throw CalculatieFout(MeldingSoort::Fout, OngeldigAantal);
    db::Table &art = m_c->art, &gsn = m_c->gsn, &recign = m_c->recign;
    for (db::Table *t : {&art, &gsn, &recign})
        if (!t->active())
            t->open();

    CalculatieUitslag u;
    std::vector<CalculatieRegel> opgeslagen;
    // This vector and the next run parallel to the recipe lines: index i is the same line in all
    // three.
    std::vector<Grondstof> grondstoffen;
    std::vector<Uitkomst> uitkomsten;
    // Points at the vector itself, so it may be taken while `opgeslagen` is still empty; `lees`
    // fills it later.
    const std::vector<CalculatieRegel> *regels = gegeven ? gegeven : &opgeslagen;
    // Read and checked in the transaction that fills drgstf: the look-ups
    // share its one read, and a refusal leaves drgstf as it was.
    const auto lees = [&] {
        const std::optional<Artikel> artikel = LeesArtikel(art, artikelKode);
        if (!artikel)
            throw CalculatieFout(MeldingSoort::Informatie, ArtikelBestaatNiet(artikelKode));
        // A dry matter of 0 stops both kinds of calculation; only the message differs.
        if (artikel->drogestof == 0)
            throw CalculatieFout(MeldingSoort::Fout, soort == Calculatie::Prijs ? DrogeStofNulPrijsCalculatie
                                                                                : DrogeStofNulDrogeStofBerekening);
        u.artikel = *artikel;
        u.omschrijving = art.fieldByName(QStringLiteral("Omschrijving")).asString();
        u.kosten.minutenPerKG = art.fieldByName(QStringLiteral("MinutenPerKG")).asFloat();
        u.kosten.diverseKostenProcent = art.fieldByName(QStringLiteral("DiverseKosten%")).asFloat();
        u.kosten.verkoopkostenPerKG = art.fieldByName(QStringLiteral("VerkoopkostenPerKG")).asFloat();
        u.kosten.winstOpslagProcent = art.fieldByName(QStringLiteral("WinstOpslag%")).asFloat();
        if (!gegeven) {
            // The range stays for the next calculation of the same recipe;
            // the walk from its first line reads what is stored now.
            if (m_c->regelsVan != artikelKode) {
                recign.setRange({artikelKode}, {artikelKode});
                m_c->regelsVan = artikelKode;
            }
            // Nothing changes under the walk inside the transaction: counted
            // first, it stops on its last line instead of reading past it.
            const int n = recign.recordCount();
            recign.first();
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    recign.next();
                opgeslagen.push_back(LeesRegel(recign));
            }
        }

        // A line whose raw material is gone would be weighed from whatever
        // was read last: the calculation stops instead.
        std::vector<Deel> delen;
        for (const CalculatieRegel &r : *regels) {
            const std::optional<Grondstof> g = LeesGrondstof(gsn, r.grondstofKode);
            if (!g)
                throw CalculatieFout(MeldingSoort::Informatie, GrondstofOnbekend(r.grondstofKode));
            grondstoffen.push_back(*g);
            delen.push_back({r.verhouding, g->percentageDrogeStof});
        }
        // The dry matter of the recipe, after the article's losses, is set against the wanted
        // quantity. No factor means that the recipe cannot be scaled, and the calculation stops.
        const std::optional<double> factor = Factor(*artikel, aantal, NaVerliezen(DrogeStof(delen), *artikel));
        if (!factor)
            throw CalculatieFout(MeldingSoort::Informatie, ReceptZonderDrogeStof(artikelKode));
        for (size_t i = 0; i < regels->size(); ++i) {
            uitkomsten.push_back(Schaal((*regels)[i].verhouding, *factor, grondstoffen[i]));
            // Only a price calculation needs every price. A dry matter calculation goes on without
            // it and still writes the line.
            if (soort == Calculatie::Prijs && !uitkomsten.back().prijsBekend)
                throw CalculatieFout(MeldingSoort::Informatie, GeenGewichtPerEenheid((*regels)[i].grondstofKode));
        }
    };

    // The second function uses the vectors that `lees` fills, so the reading must be complete
    // before the first row is written.
    production::VulInEenTransactie(m_zarn, {m_drgstf.tableName()}, lees, [&] {
        // Made at the first run and reused afterwards. The positions 0 to 6 below follow the order
        // of this column list.
        if (!m_c->rijen)
            m_c->rijen = std::make_unique<db::Appender>(
                m_drgstf, QStringList{QStringLiteral("VolgNummer"), QStringLiteral("GrondstofOmschrijving"),
                                      QStringLiteral("PercentageDeeg"), QStringLiteral("GrammenDeeg"),
                                      QStringLiteral("PercentageDrogeStof"), QStringLiteral("GrammenDrogeStof"),
                                      QStringLiteral("Prijs")});
        db::Appender &rij = *m_c->rijen;
        for (size_t i = 0; i < regels->size(); ++i) {
            const CalculatieRegel &r = (*regels)[i];
            rij.setInteger(0, r.volgNr);
            rij.setString(1, grondstoffen[i].omschrijving);
            rij.setFloat(2, r.verhouding);
            rij.setInteger(3, uitkomsten[i].grammenDeeg);
            rij.setFloat(4, grondstoffen[i].percentageDrogeStof);
            rij.setInteger(5, uitkomsten[i].grammenDrogeStof);
            rij.setFloat(6, uitkomsten[i].prijs);
            rij.append();
        }
    });

    // Worked out only once the transaction call has returned; an exception in it means that no
    // result is given at all.
    u.totalen = BerekenTotalen(uitkomsten, u.artikel, aantal);
    // For a dry matter calculation `opbouw` keeps its initial value and `loonPerMinuut` is not
    // used.
    if (soort == Calculatie::Prijs)
        u.opbouw = BouwPrijsOp(u.totalen.grondstofKosten, u.totalen.totaalDeeg, u.kosten, loonPerMinuut, aantal);
    return u;
}

// For a single calculation: the temporary object opens the tables for this call and gives them up
// when it ends.
CalculatieUitslag Bereken(db::Database &zarn, db::Table &drgstf, Calculatie soort, int artikelKode,
                          const std::vector<CalculatieRegel> &regels, double aantal, double loonPerMinuut)
{
    return CalculatieTabellen(zarn, drgstf).Bereken(soort, artikelKode, regels, aantal, loonPerMinuut);
}

} // namespace drogestof
