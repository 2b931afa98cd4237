#include "catalogue/catalogtables.h"

#include "core/tablecatalog.h"

namespace catalogue {

using namespace core::fields;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

db::TableDef art()
{
    return table(s("art"),
                 {
                     integer(s("Kode")),
                     text(s("Omschrijving"), 30),
                     text(s("Artikelgroepkode"), 6),
                     text(s("Eenheid"), 10),
                     integer(s("RekeningNrVoorraad")),
                     integer(s("RekeningNrOmzet")),
                     integer(s("RekeningNrKostprijs")),
                     real(s("Verkoopprijs")),
                     real(s("Retourprijs")),
                     real(s("Kostprijs")),
                     text(s("BTW"), 1),
                     real(s("Gistverlies")),
                     real(s("Afweegspeling")),
                     integer(s("Drogestof")),
                     text(s("THTEtiket"), 1),
                     memo(s("Etiket")),
                     smallInt(s("Dagenhoudbaar")),
                     real(s("DiverseKosten%")),
                     real(s("VerkoopkostenPerKG")),
                     real(s("MinutenPerKG")),
                     real(s("WinstOpslag%")),
                     text(s("Type"), 1),
                     integer(s("BevatKode")),
                     real(s("BevatAantal")),
                     integer(s("Gewicht")),
                     real(s("MinutenPerStuk")),
                     text(s("BarCode"), 25),
                     integer(s("UurloonKode")),
                     integer(s("ArtikelgroepKassa")),
                     boolean(s("ExportKassa")),
                     real(s("KantelPrijs1")),
                     real(s("KantelAantal1")),
                     real(s("KantelPrijs2")),
                     real(s("KantelAantal2")),
                     real(s("Tarra")),
                     text(s("NegPlu"), 1),
                     text(s("Herkomst"), 20),
                     text(s("OmEenheid"), 20),
                     text(s("EenheidSoort"), 10),
                     real(s("EenheidAantal")),
                     real(s("EenheidPrijs")),
                     text(s("Klasse"), 10),
                     integer(s("Barcodesoort")),
                     memo(s("VoorMemo")),
                     memo(s("AchterMemo")),
                     integer(s("NivoCalc")),
                     real(s("PercDrStofCalc")),
                 },
                 s("Kode"), {index(s("OpOmschrijving"), s("Omschrijving"), true)});
}

db::TableDef prdgpn()
{
    return table(s("prdgpn"), {text(s("Kode"), 6), text(s("Omschrijving"), 30)}, s("Kode"));
}

db::TableDef artgpn()
{
    return table(s("artgpn"),
                 {text(s("Kode"), 6), text(s("ProduktieGroepKode"), 6), text(s("Omschrijving"), 30)},
                 s("Kode"));
}

db::TableDef rts()
{
    return table(s("rts"), {integer(s("Kode")), text(s("Omschrijving"), 30)}, s("Kode"));
}

db::TableDef str()
{
    return table(s("str"), {text(s("Kode"), 6), real(s("Totaal"))}, s("Kode"));
}

// One line per number within a sorting.
db::TableDef strign()
{
    return table(s("strign"),
                 {text(s("SorteringKode"), 6), smallInt(s("VolgNr")), text(s("ArtikelKode"), 6),
                  real(s("Verhouding"))},
                 s("SorteringKode;VolgNr"));
}

db::TableDef debavl()
{
    QList<db::FieldDef> f = {
        integer(s("DebiteurNummer")),
        text(s("DebiteurNaam"), 30),
        text(s("DebiteurNaam2"), 30),
        text(s("DebiteurStraatnaam"), 30),
        text(s("DebiteurHuisnummer"), 6),
        text(s("DebiteurPostcode"), 7),
        text(s("DebiteurWoonplaats"), 30),
        text(s("Zoekveld1"), 6),
        text(s("Zoekveld2"), 6),
        text(s("AfleverNaam"), 30),
        text(s("AfleverNaam2"), 30),
        text(s("AfleverStraatnaam"), 30),
        text(s("AfleverHuisnummer"), 6),
        text(s("AfleverPostcode"), 7),
        text(s("AfleverWoonplaats"), 30),
        text(s("AfleverTelefoon"), 20),
        text(s("AfleverKontaktpersoon"), 30),
        integer(s("RouteKode")),
        smallInt(s("VolgNummerInRoute")),
        memo(s("Opmerking")),
        text(s("FaktuurKode"), 1),
        text(s("KontantKeuze"), 1),
        text(s("PassantKeuze"), 1),
        text(s("KortingKeuze"), 1),
        text(s("RetourKeuze"), 1),
        text(s("AfleverBonKeuze"), 1),
        text(s("PrijsOpABKeuze"), 1),
        text(s("BestelBonKeuze"), 1),
        text(s("SlotRegelFaktuur"), 60),
        text(s("TitulatuurEnAanhefKode"), 4),
        text(s("OpBakmatrix"), 1),
    };
    for (int i = 1; i <= 10; ++i)
        f << text(QStringLiteral("SelectieVeld%1").arg(i), 10);
    f << integer(s("PrijsNiveau"))
      << text(s("AutomatischeIncasso"), 1)
      << text(s("BankrekeningIncasso"), 11)
      << text(s("BTWPlichtig"), 1)
      << text(s("BTWNummer"), 25)
      << real(s("CommissiePerc"));
    return table(s("debavl"), f, s("DebiteurNummer"),
                 {index(s("OpZoekvelden"), s("Zoekveld1;Zoekveld2"), true)});
}

db::TableDef aanvdeb()
{
    return table(s("Aanvdeb"), {integer(s("Debiteurnummer")), text(s("PrijsLijstExclusiefBTW"), 1)},
                 s("Debiteurnummer"));
}

db::TableDef titaan()
{
    return table(s("titaan"),
                 {text(s("Kode"), 4), text(s("TitulatuurTekst"), 10), text(s("AanhefTekst"), 40)},
                 s("Kode"));
}

db::TableDef artprsnv()
{
    return table(s("artprsnv"),
                 {integer(s("ArtikelKode")), integer(s("PrijsNiveau")), real(s("VerkoopPrijs"))},
                 s("ArtikelKode;PrijsNiveau"));
}

// Several actions per article; one starts on a given day.
db::TableDef artprsac()
{
    return table(s("artprsac"),
                 {integer(s("ArtikelKode")), real(s("Prijs")), date(s("Van")), date(s("TotEnMet"))},
                 s("ArtikelKode;Van"));
}

db::TableDef debkrtar()
{
    return table(s("debkrtar"),
                 {integer(s("DebiteurNummer")), integer(s("ArtikelKode")), real(s("Prijs")),
                  real(s("Korting"))},
                 s("DebiteurNummer;ArtikelKode"));
}

db::TableDef debkrtag()
{
    return table(s("debkrtag"),
                 {integer(s("DebiteurNummer")), text(s("ArtikelgroepKode"), 6), real(s("Korting"))},
                 s("DebiteurNummer;ArtikelgroepKode"));
}

} // namespace

void registerCatalogueTables(core::TableCatalog &catalog)
{
    const QString owner = s("catalogue");
    for (db::TableDef t : {art(), prdgpn(), artgpn(), rts(), str(), strign(), debavl(), aanvdeb(),
                           titaan(), artprsnv(), artprsac(), debkrtar(), debkrtag()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
    // The group-discount window deletes and creates it each time it opens.
    catalog.addWorkTable(owner, core::TableFolder::Company, s("TmpKtag"));
}

} // namespace catalogue
