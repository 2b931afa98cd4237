/*
 * Describes the catalogue's company tables, with their fields, sizes, keys and indexes, and hands
 * them to the table catalogue. The functions in the unnamed namespace build one definition each,
 * and registerCatalogueTables adds them in one pass under a single owner. The definitions declare
 * no links between tables: related columns meet only by type, size and value, so a new size for a
 * code has to be given to the tables that repeat it. The article searches name fields and an index
 * as text, so a rename here must be followed there.
 */
#include "catalogue/catalogtables.h"

#include "core/tabellen/tabelcatalogus.h"

namespace catalogue {

using namespace core::fields;

namespace {

// The article searches lean on this definition: OpOmschrijving orders the first, Type holds the S
// or N its filter asks for, and the word search reads Verkoopprijs. DiverseKosten% and
// WinstOpslag% carry a percent sign in their names, so SQL text has to quote them.
db::TableDef art()
{
    return table("art",
                 {
                     integer("Kode"),
                     text("Omschrijving", 30),
                     text("Artikelgroepkode", 6),
                     text("Eenheid", 10),
                     integer("RekeningNrVoorraad"),
                     integer("RekeningNrOmzet"),
                     integer("RekeningNrKostprijs"),
                     real("Verkoopprijs"),
                     real("Retourprijs"),
                     real("Kostprijs"),
                     text("BTW", 1),
                     real("Gistverlies"),
                     real("Afweegspeling"),
                     integer("Drogestof"),
                     text("THTEtiket", 1),
                     memo("Etiket"),
                     smallInt("Dagenhoudbaar"),
                     real("DiverseKosten%"),
                     real("VerkoopkostenPerKG"),
                     real("MinutenPerKG"),
                     real("WinstOpslag%"),
                     text("Type", 1),
                     integer("BevatKode"),
                     real("BevatAantal"),
                     integer("Gewicht"),
                     real("MinutenPerStuk"),
                     text("BarCode", 25),
                     integer("UurloonKode"),
                     integer("ArtikelgroepKassa"),
                     boolean("ExportKassa"),
                     real("KantelPrijs1"),
                     real("KantelAantal1"),
                     real("KantelPrijs2"),
                     real("KantelAantal2"),
                     real("Tarra"),
                     text("NegPlu", 1),
                     text("Herkomst", 20),
                     text("OmEenheid", 20),
                     text("EenheidSoort", 10),
                     real("EenheidAantal"),
                     real("EenheidPrijs"),
                     text("Klasse", 10),
                     integer("Barcodesoort"),
                     memo("VoorMemo"),
                     memo("AchterMemo"),
                     integer("NivoCalc"),
                     real("PercDrStofCalc"),
                 },
                 "Kode", {index("OpOmschrijving", "Omschrijving", true)});
}

db::TableDef prdgpn()
{
    return table("prdgpn", {text("Kode", 6), text("Omschrijving", 30)}, "Kode");
}

// ProduktieGroepKode has the type and size of prdgpn's Kode, as Artikelgroepkode in art has those
// of Kode here.
db::TableDef artgpn()
{
    return table("artgpn",
                 {text("Kode", 6), text("ProduktieGroepKode", 6), text("Omschrijving", 30)},
                 "Kode");
}

db::TableDef rts()
{
    return table("rts", {integer("Kode"), text("Omschrijving", 30)}, "Kode");
}

db::TableDef str()
{
    return table("str", {text("Kode", 6), real("Totaal")}, "Kode");
}

// One line per number within a sorting.
db::TableDef strign()
{
    // VolgNr is part of the key and ArtikelKode is not, so one sorting can hold the same article
    // on two lines. ArtikelKode is text here while Kode in art is an integer, so comparing them
    // takes a conversion.
    return table("strign",
                 {text("SorteringKode", 6), smallInt("VolgNr"), text("ArtikelKode", 6),
                  real("Verhouding")},
                 "SorteringKode;VolgNr");
}

db::TableDef debavl()
{
    QList<db::FieldDef> f = {
        integer("DebiteurNummer"),
        text("DebiteurNaam", 30),
        text("DebiteurNaam2", 30),
        text("DebiteurStraatnaam", 30),
        text("DebiteurHuisnummer", 6),
        text("DebiteurPostcode", 7),
        text("DebiteurWoonplaats", 30),
        text("Zoekveld1", 6),
        text("Zoekveld2", 6),
        text("AfleverNaam", 30),
        text("AfleverNaam2", 30),
        text("AfleverStraatnaam", 30),
        text("AfleverHuisnummer", 6),
        text("AfleverPostcode", 7),
        text("AfleverWoonplaats", 30),
        text("AfleverTelefoon", 20),
        text("AfleverKontaktpersoon", 30),
        integer("RouteKode"),
        smallInt("VolgNummerInRoute"),
        memo("Opmerking"),
        text("FaktuurKode", 1),
        text("KontantKeuze", 1),
        text("PassantKeuze", 1),
        text("KortingKeuze", 1),
        text("RetourKeuze", 1),
        text("AfleverBonKeuze", 1),
        text("PrijsOpABKeuze", 1),
        text("BestelBonKeuze", 1),
        text("SlotRegelFaktuur", 60),
        text("TitulatuurEnAanhefKode", 4),
        text("OpBakmatrix", 1),
    };
    // Adds SelectieVeld1 to SelectieVeld10. The remaining fields are appended after the loop,
    // which keeps these ten between OpBakmatrix and PrijsNiveau in the field order.
    for (int i = 1; i <= 10; ++i)
        f << text(QStringLiteral("SelectieVeld%1").arg(i), 10);
    f << integer("PrijsNiveau")
      << text("AutomatischeIncasso", 1)
      << text("BankrekeningIncasso", 11)
      << text("BTWPlichtig", 1)
      << text("BTWNummer", 25)
      << real("CommissiePerc");
    // Zoekveld2 has an index of its own because the combined one sorts by Zoekveld1 first and is
    // little help in finding a Zoekveld2 alone.
    return table("debavl", f, "DebiteurNummer",
                 {index("OpZoekvelden", "Zoekveld1;Zoekveld2", true), index("OpZoekveld2", "Zoekveld2", true)});
}

db::TableDef aanvdeb()
{
    return table("Aanvdeb", {integer("Debiteurnummer"), text("PrijsLijstExclusiefBTW", 1)},
                 "Debiteurnummer");
}

db::TableDef titaan()
{
    return table("titaan",
                 {text("Kode", 4), text("TitulatuurTekst", 10), text("AanhefTekst", 40)},
                 "Kode");
}

db::TableDef artprsnv()
{
    // One price per article and level: article 12 can have a record for level 1 and one for level
    // 2, but not two for level 1.
    return table("artprsnv",
                 {integer("ArtikelKode"), integer("PrijsNiveau"), real("VerkoopPrijs")},
                 "ArtikelKode;PrijsNiveau");
}

// Several actions per article; one starts on a given day.
db::TableDef artprsac()
{
    // TotEnMet is outside the key, which keeps apart only the starting days: periods from the 1st
    // to the 10th and from the 5th to the 15th can both be stored for one article.
    return table("artprsac",
                 {integer("ArtikelKode"), real("Prijs"), date("Van"), date("TotEnMet")},
                 "ArtikelKode;Van");
}

db::TableDef debkrtar()
{
    return table("debkrtar",
                 {integer("DebiteurNummer"), integer("ArtikelKode"), real("Prijs"),
                  real("Korting")},
                 "DebiteurNummer;ArtikelKode");
}

db::TableDef debkrtag()
{
    // A group carries only a discount; there is no price field as in debkrtar.
    return table("debkrtag",
                 {integer("DebiteurNummer"), text("ArtikelgroepKode", 6), real("Korting")},
                 "DebiteurNummer;ArtikelgroepKode");
}

} // namespace

void registerCatalogueTables(core::TableCatalog &catalog)
{
    const QString owner = "catalogue";
    // A definition is registered only when it is in this list. t is a copy of the list's element,
    // so it can be moved into the catalogue.
    for (db::TableDef t : {art(), prdgpn(), artgpn(), rts(), str(), strign(), debavl(), aanvdeb(),
                           titaan(), artprsnv(), artprsac(), debkrtar(), debkrtag()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
    // The group-discount window makes one per connection (TmpKtag_<pc>_<process>)
    // on opening and drops it on closing.
    catalog.addWorkTable(owner, core::TableFolder::Company, "TmpKtag");
}

} // namespace catalogue
