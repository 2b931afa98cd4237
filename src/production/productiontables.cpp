/*
 * Defines the work tables of the production documents, enters them in the table catalogue and
 * fills such tables as one unit. The definitions in the unnamed namespace reach the catalogue
 * through registerProductionTables; TempTabDefinitie is handed to its caller, and the catalogue
 * gets only that table's name and description. Both forms of VulInEenTransactie come down to one
 * routine that reads, empties, fills and commits, in that order.
 */
#include "production/productiontables.h"

#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"

namespace production {

using namespace core::fields;

namespace {

// The remark is part of the key, so one article can have several rows within its groups as long as
// the remarks differ. ArtikelKode is a real here but an integer in TempTab, which matters to code
// that handles both.
db::TableDef baklst()
{
    return table("baklst",
                 {
                     text("ProduktiegroepKode", 6),
                     text("ArtikelgroepKode", 6),
                     real("ArtikelKode"),
                     text("Opmerking", 255),
                     text("ArtikelOmschrijving", 30),
                     text("PgOmschrijving", 30),
                     text("AgOmschrijving", 30),
                     real("Aantal"),
                 },
                 "ProduktiegroepKode;ArtikelgroepKode;ArtikelKode;Opmerking");
}

// One row per production group and raw material of a production-list run.
db::TableDef bklgrdst()
{
    return table("Bklgrdst",
                 {
                     text("ProduktieGroepKode", 6),
                     text("GrondStofKode", 5),
                     text("GrondstofOmschrijving", 30),
                     real("PercentageDeeg"),
                     integer("GrammenDeeg"),
                     real("PercentageDrogeStof"),
                     integer("GrammenDrogeStof"),
                     real("Prijs"),
                     real("Aantal"),
                     integer("SUMGrammenDeeg"),
                 },
                 "ProduktieGroepKode;GrondStofKode");
}

// One row per recipe line of one calculation.
db::TableDef drgstf()
{
    // The key is a sequence number and not the raw material, so the same raw material can stand on
    // two lines of one recipe.
    return table("drgstf",
                 {
                     integer("VolgNummer"),
                     text("GrondstofOmschrijving", 30),
                     real("PercentageDeeg"),
                     integer("GrammenDeeg"),
                     real("PercentageDrogeStof"),
                     integer("GrammenDrogeStof"),
                     real("Prijs"),
                 },
                 "VolgNummer");
}

} // namespace

// RouteKode leads the key, so in index order the rows of a route lie together. The same article
// and remark take a row per route: article 120 on routes 3 and 7 gives two rows.
db::TableDef TempTabDefinitie()
{
    return db::workTableDef(QStringLiteral("TempTab"),
                            {
                                integer("RouteKode"),
                                text("ProduktiegroepKode", 6),
                                text("ArtikelgroepKode", 6),
                                integer("ArtikelKode"),
                                text("Opmerking", 255),
                                text("RouteOmschrijving", 30),
                                text("ArtikelOmschrijving", 30),
                                text("PgOmschrijving", 30),
                                text("AgOmschrijving", 30),
                                real("Aantal"),
                            },
                            QStringLiteral("RouteKode;ProduktiegroepKode;ArtikelgroepKode;ArtikelKode;Opmerking"));
}

void VulInEenTransactie(db::Database &zarn, const QStringList &werktabellen, const std::function<void()> &vul)
{
    // The {} becomes an empty std::function, which tests false in the other form, so the reading
    // step is skipped.
    VulInEenTransactie(zarn, werktabellen, {}, vul);
}

void VulInEenTransactie(db::Database &zarn, const QStringList &werktabellen, const std::function<void()> &lees,
                        const std::function<void()> &vul)
{
    zarn.startTransaction();
    if (lees) {
        try {
            lees();
        } catch (...) {
            // The failure may already have ended the transaction, hence the question before
            // rolling back. Nothing has been emptied yet, so no further clearing is needed here.
            if (zarn.inTransaction())
                zarn.rollback();
            throw;
        }
    }
    try {
        // Emptying is part of the transaction, so the old rows go and the new ones arrive with the
        // same commit.
        for (const QString &t : werktabellen)
            db::emptyTable(zarn, t);
        vul();
        zarn.commit();
    } catch (...) {
        if (zarn.inTransaction())
            zarn.rollback();
        // The rollback brings back the rows the tables held before, so they are emptied again, now
        // outside the transaction; otherwise rows of an earlier run could pass for the result of
        // this one.
        try {
            for (const QString &t : werktabellen)
                db::emptyTable(zarn, t);
        } catch (const db::DbError &) {
            // What failed first is what the user is told.
        }
        // The inner catch has finished by now, so this passes on the exception the outer catch is
        // handling, with its own type.
        throw;
    }
}

// The catalogue gets the full layout of three tables and only the names of the other three. Those
// names must equal the ones under which the tables are created, as "TempTab" does in
// TempTabDefinitie.
void registerProductionTables(core::TableCatalog &catalog)
{
    const QString owner = "production";
    // With the words a message names them by: each is held by one
    // workstation while its list or print runs.
    catalog.addTable(owner, core::TableFolder::Company, baklst(), QStringLiteral("de productielijst"));
    catalog.addTable(owner, core::TableFolder::Company, bklgrdst(),
                     QStringLiteral("de grondstofberekening van de productielijst"));
    catalog.addTable(owner, core::TableFolder::Company, drgstf(), QStringLiteral("de calculatie van een recept"));
    // Defined and created by their windows at run time (bakmtrx anew by every
    // print, with one quantity field per customer column).
    catalog.addWorkTable(owner, core::TableFolder::Company, QStringLiteral("TempTab"),
                         QStringLiteral("de productielijst per route"));
    catalog.addWorkTable(owner, core::TableFolder::Company, QStringLiteral("bakmtrx"), QStringLiteral("de bakmatrix"));
    catalog.addWorkTable(owner, core::TableFolder::Company, QStringLiteral("TmpEtike"),
                         QStringLiteral("de besteletiketten"));
}

} // namespace production
