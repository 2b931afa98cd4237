#include "production/productiontables.h"

#include "core/tablecatalog.h"

namespace production {

using namespace core::fields;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

db::TableDef baklst()
{
    return table(s("baklst"),
                 {
                     text(s("ProduktiegroepKode"), 6),
                     text(s("ArtikelgroepKode"), 6),
                     real(s("ArtikelKode")),
                     text(s("Opmerking"), 255),
                     text(s("ArtikelOmschrijving"), 30),
                     text(s("PgOmschrijving"), 30),
                     text(s("AgOmschrijving"), 30),
                     real(s("Aantal")),
                 },
                 s("ProduktiegroepKode;ArtikelgroepKode;ArtikelKode;Opmerking"));
}

// One row per production group and raw material of a production-list run.
db::TableDef bklgrdst()
{
    return table(s("Bklgrdst"),
                 {
                     text(s("ProduktieGroepKode"), 6),
                     text(s("GrondStofKode"), 5),
                     text(s("GrondstofOmschrijving"), 30),
                     real(s("PercentageDeeg")),
                     integer(s("GrammenDeeg")),
                     real(s("PercentageDrogeStof")),
                     integer(s("GrammenDrogeStof")),
                     real(s("Prijs")),
                     real(s("Aantal")),
                     integer(s("SUMGrammenDeeg")),
                 },
                 s("ProduktieGroepKode;GrondStofKode"));
}

// One row per recipe line of one calculation.
db::TableDef drgstf()
{
    return table(s("drgstf"),
                 {
                     integer(s("VolgNummer")),
                     text(s("GrondstofOmschrijving"), 30),
                     real(s("PercentageDeeg")),
                     integer(s("GrammenDeeg")),
                     real(s("PercentageDrogeStof")),
                     integer(s("GrammenDrogeStof")),
                     real(s("Prijs")),
                 },
                 s("VolgNummer"));
}

} // namespace

void registerProductionTables(core::TableCatalog &catalog)
{
    const QString owner = s("production");
    for (db::TableDef t : {baklst(), bklgrdst(), drgstf()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
    // Defined and created by their windows at run time (bakmtrx anew by every
    // print, with one quantity field per customer column).
    for (const char *name : {"TempTab", "bakmtrx", "TmpEtike"})
        catalog.addWorkTable(owner, core::TableFolder::Company, s(name));
}

} // namespace production
