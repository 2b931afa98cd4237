/*
 * Builds the definitions of the two core tables and hands them to the table catalog.
 * registerCoreTables makes both afresh on each call and adds them under the owner "core": bdrksn
 * for the company list folder, Systeem for QelReken. The builder functions keep no state; field
 * names, widths and order are fixed here in code.
 */
#include "core/coretables.h"

#include "core/tablecatalog.h"

namespace core {

using namespace fields;

namespace {

db::TableDef bdrksn()
{
    QList<db::FieldDef> f = {
        integer(QStringLiteral("Nummer")),
        text(QStringLiteral("Naam"), 40),
        text(QStringLiteral("Adres"), 30),
        text(QStringLiteral("Postcode"), 7),
        text(QStringLiteral("Woonplaats"), 30),
        text(QStringLiteral("TelefoonNummer"), 11),
        text(QStringLiteral("FaxNummer"), 11),
        text(QStringLiteral("ZarnDirectory"), 60),
        text(QStringLiteral("StdBackupDriveletter"), 1),
        integer(QStringLiteral("LaatsteFaktuurNummer")),
        integer(QStringLiteral("LaatsteOrderNummer")),
        real(QStringLiteral("BTWHoog")),
        real(QStringLiteral("BTWLaag")),
        text(QStringLiteral("ReklameTekst1"), 80),
        text(QStringLiteral("ReklameTekst2"), 80),
        text(QStringLiteral("FaktuurTekst1"), 80),
        text(QStringLiteral("FaktuurTekst2"), 80),
        text(QStringLiteral("FaktuurBlanco"), 1),
        text(QStringLiteral("FaktuurTelefoonNummer"), 11),
        text(QStringLiteral("FaktuurBankGiro"), 25),
        text(QStringLiteral("FaktuurGiroBank"), 25),
        text(QStringLiteral("FaktuurKvK"), 25),
    };
    // The suffix starts at 1 and has no leading zero: DebSelectieOmschrijving1 up to
    // DebSelectieOmschrijving10. They follow the 22 fields listed above, so they become fields 23
    // to 32.
    for (int i = 1; i <= 10; ++i)
        f << text(QStringLiteral("DebSelectieOmschrijving%1").arg(i), 25);
    // These 17 fields are appended after the loop because the list keeps the order of insertion;
    // the record comes to 49 fields in all.
    f << text(QStringLiteral("PrijsExclusiefBTWKeuze"), 1)
      << real(QStringLiteral("ProduktieLoonPerMinuut"))
      << integer(QStringLiteral("DebiteurNummer"))
      << text(QStringLiteral("BrievenDirectory"), 80)
      << text(QStringLiteral("EtikettenDirectory"), 80)
      << text(QStringLiteral("DatabaseDirectory"), 80)
      << text(QStringLiteral("DatabaseAlias"), 40)
      << text(QStringLiteral("BaklijstCompressie"), 1)
      << text(QStringLiteral("BaklijstNewPageProdgrp"), 1)
      << real(QStringLiteral("LinksLogo"))
      << real(QStringLiteral("BovenLogo"))
      << real(QStringLiteral("LinksDebiteur"))
      << real(QStringLiteral("BovenDebiteur"))
      << text(QStringLiteral("AfleverbonBlanco"), 1)
      << integer(QStringLiteral("GBNummerBTWHoog"))
      << integer(QStringLiteral("GBNummerBTWLaag"))
      << integer(QStringLiteral("GBNummerKas"));
    return table(QStringLiteral("bdrksn"), f, QStringLiteral("Nummer"));
}

// The sibling program's table; this program reads only Soort of its first
// record ("K" for the WYM edition).
db::TableDef systeem()
{
    // One character is enough for the "K". The empty last argument names no field, where bdrksn
    // passes Nummer.
    return table(QStringLiteral("Systeem"), {text(QStringLiteral("Soort"), 1)}, QString());
}

} // namespace

void registerCoreTables(TableCatalog &catalog)
{
    const QString owner = QStringLiteral("core");
    catalog.addTable(owner, TableFolder::CompanyList, bdrksn());
    catalog.addTable(owner, TableFolder::QelReken, systeem());
}

} // namespace core
