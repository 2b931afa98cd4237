/*
 * Defines the two tables of the core and adds them to the catalogue under the owner "core". The
 * folder kind given in registerCoreTables decides which call of createMissingTables picks a table
 * up, so bdrksn is made together with the company list.
 */
#include "core/tabellen/kerntabellen.h"

#include "core/tabellen/tabelcatalogus.h"

namespace core {

using namespace fields;

namespace {

db::TableDef bdrksn()
{
    // Field names must differ even when case is ignored, and each text field needs a size above
    // zero; otherwise TableCatalog::problems() reports the table.
    QList<db::FieldDef> f = {
        integer("Nummer"),
        text("Naam", 40),
        text("Adres", 30),
        text("Postcode", 7),
        text("Woonplaats", 30),
        text("TelefoonNummer", 11),
        text("FaxNummer", 11),
        text("ZarnDirectory", 60),
        text("StdBackupDriveletter", 1),
        integer("LaatsteFaktuurNummer"),
        integer("LaatsteOrderNummer"),
        real("BTWHoog"),
        real("BTWLaag"),
        text("ReklameTekst1", 80),
        text("ReklameTekst2", 80),
        text("FaktuurTekst1", 80),
        text("FaktuurTekst2", 80),
        text("FaktuurBlanco", 1),
        text("FaktuurTelefoonNummer", 11),
        text("FaktuurBankGiro", 25),
        text("FaktuurGiroBank", 25),
        text("FaktuurKvK", 25),
    };
    // Adds DebSelectieOmschrijving1 up to and including DebSelectieOmschrijving10, after
    // FaktuurKvK and before PrijsExclusiefBTWKeuze.
    for (int i = 1; i <= 10; ++i)
        f << text(QStringLiteral("DebSelectieOmschrijving%1").arg(i), 25);
    f << text("PrijsExclusiefBTWKeuze", 1)
      << real("ProduktieLoonPerMinuut")
      << integer("DebiteurNummer")
      << text("BrievenDirectory", 80)
      << text("EtikettenDirectory", 80)
      << text("DatabaseDirectory", 80)
      << text("DatabaseAlias", 40)
      << text("BaklijstCompressie", 1)
      << text("BaklijstNewPageProdgrp", 1)
      << real("LinksLogo")
      << real("BovenLogo")
      << real("LinksDebiteur")
      << real("BovenDebiteur")
      << text("AfleverbonBlanco", 1)
      << integer("GBNummerBTWHoog")
      << integer("GBNummerBTWLaag")
      << integer("GBNummerKas");
    return table("bdrksn", f, "Nummer");
}

// The sibling program's table; this program reads only Soort of its first
// record ("K" for the WYM edition).
db::TableDef systeem()
{
    return table("Systeem", {text("Soort", 1)}, QString());
}

} // namespace

void registerCoreTables(TableCatalog &catalog)
{
    // addTable throws std::logic_error for a name it already holds, so this can run only once for
    // a given catalogue.
    const QString owner = "core";
    catalog.addTable(owner, TableFolder::CompanyList, bdrksn());
    catalog.addTable(owner, TableFolder::QelReken, systeem());
}

} // namespace core
