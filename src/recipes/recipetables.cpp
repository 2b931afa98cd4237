/*
 * Describes the tables for recipes, raw materials, wholesalers and purchase orders, and enters
 * them in the table catalog. The small builder functions each return a definition with the table's
 * name, fields in order, key and indexes; two of them serve a pair of similar tables through
 * parameters. registerRecipeTables gathers the results, so a new table needs a place in its list
 * as well as a builder. Table and field names are also written out in SQL and field lookups, as in
 * the recipe searches, and must change together with those.
 */
#include "recipes/recipetables.h"

#include "core/tabellen/tabelcatalogus.h"

namespace recipes {

using namespace core::fields;

namespace {

// Kode is 5 characters wide, as is GrondstofKode in recign and recpign; the widths have to stay
// equal for a line to hold any code.
db::TableDef gsn()
{
    return table("gsn",
                 {text("Kode", 5), text("Omschrijving", 30), real("PercentageDrogeStof"),
                  real("Gram"), real("Prijs")},
                 "Kode");
}

// ArtikelKode alone is the key, so an article has at most one recipe; its ingredient lines are in
// recign.
db::TableDef rec()
{
    return table("rec", {integer("ArtikelKode"), real("Totaal"), memo("BereidingsWijze")},
                 "ArtikelKode");
}

// The key puts the lines of one recipe together in the order of VolgNr: article 10 has 10;1, then
// 10;2. A VolgNr may return under another article but not within the same one.
db::TableDef recign()
{
    return table("recign",
                 {integer("ArtikelKode"), smallInt("VolgNr"), real("Verhouding"),
                  text("GrondstofKode", 5)},
                 "ArtikelKode;VolgNr");
}

db::TableDef recp()
{
    return table("recp",
                 {text("ProduktiegroepKode", 6), real("Totaal"), memo("BereidingsWijze")},
                 "ProduktiegroepKode");
}

// The counterpart of recign for production groups. Its code must be as wide as the one in recp,
// and GrondstofKode stands before Verhouding here, so fields are better reached by name than by
// position.
db::TableDef recpign()
{
    return table("recpign",
                 {text("ProduktiegroepKode", 6), integer("VolgNr"), text("GrondstofKode", 5),
                  real("Verhouding")},
                 "ProduktiegroepKode;VolgNr");
}

db::TableDef grh()
{
    return table("grh",
                 {
                     integer("GroothandelNummer"),
                     integer("KlantNummer"),
                     text("Naam", 60),
                     text("Adres", 40),
                     text("Postcode", 7),
                     text("Woonplaats", 40),
                     text("Telefoonnummer", 15),
                     text("Faxnummer", 15),
                     text("Kontakt", 60),
                 },
                 "GroothandelNummer",
                 // The search ranges on names typed in capitals.
                 {index("OpNaam", "Naam", true)});
}

// Both indexes start with Grstgrhnd, so the rows of one wholesaler lie together; the second also
// sorts them by description.
db::TableDef inkgsn()
{
    return table("inkgsn",
                 {
                     integer("Grstvolgnr"),
                     integer("Grstnr", true),
                     integer("Grstartnr"),
                     text("Grstartgrp", 10),
                     integer("Grstgrhnd"),
                     text("Grstnaam", 25),
                     text("Grstoms", 60),
                     real("Grstpdroge"),
                     real("Grstgrmpe"),
                     real("Grstgewicht"),
                     real("Grstarteh"),
                     real("Grstprspe"),
                     real("Grstprs"),
                 },
                 "Grstvolgnr",
                 {index("OpGroothandel", "Grstgrhnd"),
                  index("OpGroothandelEnOms", "Grstgrhnd;Grstoms", true)});
}

// A wholesaler holds a raw material at most once.
db::TableDef ass()
{
    QList<db::FieldDef> f = {integer("GrondstofNummer"), integer("GroothandelNummer"),
                             text("AssortimentOmschrijving", 60), real("Aantal")};
    // Adds ten fields in pairs: Muv1a, Muv1b, Muv2a and so on to Muv5b.
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("Muv%1a").arg(i)) << real(QStringLiteral("Muv%1b").arg(i));
    // A loop of its own keeps Muv1aantal to Muv5aantal behind the pairs; joining the loops would
    // change the field order. The table has 4 + 10 + 5 = 19 fields.
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("Muv%1aantal").arg(i));
    // The key begins with the raw material, so finding the rows of a wholesaler needs the separate
    // indexes.
    return table("ass", f, "GrondstofNummer;GroothandelNummer",
                 {index("OpGroothandel", "GroothandelNummer"),
                  index("OpGroothandelEnAssOms", "GroothandelNummer;AssortimentOmschrijving", true)});
}

// Purchase-order lines and their history. Reference and text are typed
// freely; descriptions of 60 characters are copied into BestGrMemo.
db::TableDef purchaseLines(const QString &name, bool byWholesaler)
{
    // Only bsl gets this index, which lists a wholesaler's lines in the order of BestVolgNr;
    // bsltot has just its key.
    QList<db::IndexDef> indexes;
    if (byWholesaler)
        indexes << index("bestelgrthnd", "BestGrhNr;BestVolgNr");
    return table(name,
                 {
                     integer("BestVolgNr"),
                     integer("BestOrderNr"),
                     integer("BestGrndNr"),
                     text("BestOrderRef", 30),
                     text("BestTekst", 60),
                     text("BestGrMemo", 60),
                     integer("BestGrhNr"),
                     date("BestDat"),
                     date("BestLevDat"),
                     real("BestAant1"),
                     real("BestAant2"),
                     real("BestAant3"),
                     real("BestNu"),
                 },
                 "BestVolgNr", indexes);
}

// Older purchase-order tables, read only to number new orders.
db::TableDef olderOrders(const QString &name, const QString &prefix, const QString &orderIndex)
{
    // The prefix makes the field names: "Best" gives BestOrdernr and "Bestt" gives BesttOrdernr.
    // The three text fields are narrower than in purchaseLines, 10, 30 and 30 characters against
    // 30, 60 and 60.
    return table(name,
                 {
                     integer(prefix + "volgnr"),
                     integer(prefix + "Ordernr"),
                     integer(prefix + "Grndnr"),
                     text(prefix + "Orderref", 10),
                     text(prefix + "Tekst", 30),
                     text(prefix + "GrMemo", 30),
                     integer(prefix + "Grhnr"),
                     date(prefix + "Dat"),
                     date(prefix + "LevDat"),
                     real(prefix + "Aant1"),
                     real(prefix + "Aant2"),
                     real(prefix + "Aant3"),
                     real(prefix + "Nu"),
                 },
                 prefix + "volgnr", {index(orderIndex, prefix + "Ordernr")});
}

} // namespace

void registerRecipeTables(core::TableCatalog &catalog)
{
    const QString owner = "recipes";
    // `t` is a copy because the elements of an initializer list are const; that copy can then be
    // moved into the catalog.
    for (db::TableDef t : {gsn(), rec(), recign(), recp(), recpign(), grh(), inkgsn(), ass(),
                           purchaseLines("bsl", true), purchaseLines("bsltot", false),
                           olderOrders("bestel", "Best", "bordernridx"),
                           olderOrders("besttot", "Bestt", "btodernridx")})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
}

} // namespace recipes
