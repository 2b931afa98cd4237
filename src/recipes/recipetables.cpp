#include "recipes/recipetables.h"

#include "core/tablecatalog.h"

namespace recipes {

using namespace core::fields;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

db::TableDef gsn()
{
    return table(s("gsn"),
                 {text(s("Kode"), 5), text(s("Omschrijving"), 30), real(s("PercentageDrogeStof")),
                  real(s("Gram")), real(s("Prijs"))},
                 s("Kode"));
}

db::TableDef rec()
{
    return table(s("rec"), {integer(s("ArtikelKode")), real(s("Totaal")), memo(s("BereidingsWijze"))},
                 s("ArtikelKode"));
}

db::TableDef recign()
{
    return table(s("recign"),
                 {integer(s("ArtikelKode")), smallInt(s("VolgNr")), real(s("Verhouding")),
                  text(s("GrondstofKode"), 5)},
                 s("ArtikelKode;VolgNr"));
}

db::TableDef recp()
{
    return table(s("recp"),
                 {text(s("ProduktiegroepKode"), 6), real(s("Totaal")), memo(s("BereidingsWijze"))},
                 s("ProduktiegroepKode"));
}

db::TableDef recpign()
{
    return table(s("recpign"),
                 {text(s("ProduktiegroepKode"), 6), integer(s("VolgNr")), text(s("GrondstofKode"), 5),
                  real(s("Verhouding"))},
                 s("ProduktiegroepKode;VolgNr"));
}

db::TableDef grh()
{
    return table(s("grh"),
                 {
                     integer(s("GroothandelNummer")),
                     integer(s("KlantNummer")),
                     text(s("Naam"), 60),
                     text(s("Adres"), 40),
                     text(s("Postcode"), 7),
                     text(s("Woonplaats"), 40),
                     text(s("Telefoonnummer"), 15),
                     text(s("Faxnummer"), 15),
                     text(s("Kontakt"), 60),
                 },
                 s("GroothandelNummer"),
                 // The search ranges on names typed in capitals.
                 {index(s("OpNaam"), s("Naam"), true)});
}

db::TableDef inkgsn()
{
    return table(s("inkgsn"),
                 {
                     integer(s("Grstvolgnr")),
                     integer(s("Grstnr"), true),
                     integer(s("Grstartnr")),
                     text(s("Grstartgrp"), 10),
                     integer(s("Grstgrhnd")),
                     text(s("Grstnaam"), 25),
                     text(s("Grstoms"), 60),
                     real(s("Grstpdroge")),
                     real(s("Grstgrmpe")),
                     real(s("Grstgewicht")),
                     real(s("Grstarteh")),
                     real(s("Grstprspe")),
                     real(s("Grstprs")),
                 },
                 s("Grstvolgnr"),
                 {index(s("OpGroothandel"), s("Grstgrhnd")),
                  index(s("OpGroothandelEnOms"), s("Grstgrhnd;Grstoms"), true)});
}

// A wholesaler holds a raw material at most once.
db::TableDef ass()
{
    QList<db::FieldDef> f = {integer(s("GrondstofNummer")), integer(s("GroothandelNummer")),
                             text(s("AssortimentOmschrijving"), 60), real(s("Aantal"))};
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("Muv%1a").arg(i)) << real(QStringLiteral("Muv%1b").arg(i));
    for (int i = 1; i <= 5; ++i)
        f << real(QStringLiteral("Muv%1aantal").arg(i));
    return table(s("ass"), f, s("GrondstofNummer;GroothandelNummer"),
                 {index(s("OpGroothandel"), s("GroothandelNummer")),
                  index(s("OpGroothandelEnAssOms"), s("GroothandelNummer;AssortimentOmschrijving"), true)});
}

// Purchase-order lines and their history. Reference and text are typed
// freely; descriptions of 60 characters are copied into BestGrMemo.
db::TableDef purchaseLines(const char *name, bool byWholesaler)
{
    QList<db::IndexDef> indexes;
    if (byWholesaler)
        indexes << index(s("bestelgrthnd"), s("BestGrhNr;BestVolgNr"));
    return table(s(name),
                 {
                     integer(s("BestVolgNr")),
                     integer(s("BestOrderNr")),
                     integer(s("BestGrndNr")),
                     text(s("BestOrderRef"), 30),
                     text(s("BestTekst"), 60),
                     text(s("BestGrMemo"), 60),
                     integer(s("BestGrhNr")),
                     date(s("BestDat")),
                     date(s("BestLevDat")),
                     real(s("BestAant1")),
                     real(s("BestAant2")),
                     real(s("BestAant3")),
                     real(s("BestNu")),
                 },
                 s("BestVolgNr"), indexes);
}

// Older purchase-order tables, read only to number new orders.
db::TableDef olderOrders(const char *name, const QString &prefix, const char *orderIndex)
{
    return table(s(name),
                 {
                     integer(prefix + s("volgnr")),
                     integer(prefix + s("Ordernr")),
                     integer(prefix + s("Grndnr")),
                     text(prefix + s("Orderref"), 10),
                     text(prefix + s("Tekst"), 30),
                     text(prefix + s("GrMemo"), 30),
                     integer(prefix + s("Grhnr")),
                     date(prefix + s("Dat")),
                     date(prefix + s("LevDat")),
                     real(prefix + s("Aant1")),
                     real(prefix + s("Aant2")),
                     real(prefix + s("Aant3")),
                     real(prefix + s("Nu")),
                 },
                 prefix + s("volgnr"), {index(s(orderIndex), prefix + s("Ordernr"))});
}

} // namespace

void registerRecipeTables(core::TableCatalog &catalog)
{
    const QString owner = s("recipes");
    for (db::TableDef t : {gsn(), rec(), recign(), recp(), recpign(), grh(), inkgsn(), ass(),
                           purchaseLines("bsl", true), purchaseLines("bsltot", false),
                           olderOrders("bestel", s("Best"), "bordernridx"),
                           olderOrders("besttot", s("Bestt"), "btodernridx")})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
}

} // namespace recipes
