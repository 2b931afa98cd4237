/*
 * Defines the tables of invoicing, turnover statistics, worked hours and the transfer to the
 * bookkeeping, and registers them with the table catalogue. A function here returns one definition
 * with its fields, sizes and key; registerInvoiceTables gathers them and assigns them to the
 * company folder or the bookkeeping folder. The definition of the export table borrows fields from
 * two transfer tables, so a change to those carries over to it. The order of the names in a key
 * string is also the order in which the key sorts.
 */
#include "invoicing/invoicetables.h"

#include "core/tabellen/tabelcatalogus.h"

namespace invoicing {

using namespace core::fields;

namespace {

// Collective invoice per customer per order: one row per order line.
db::TableDef fkrvrzpo()
{
    // The key goes from invoice to order to line, which keeps the rows of an order together for a
    // layout that groups on OrderNummer. The description has 255 characters here, against 30 in
    // the per-article and week tables.
    return table("fkrvrzpo",
                 {
                     integer("FaktuurNummer"),
                     integer("OrderNummer"),
                     integer("RegelNummer"),
                     integer("DebiteurNummer"),
                     text("DebiteurNaam", 30),
                     text("DebiteurAdres", 37),
                     text("DebiteurPlaats", 38),
                     integer("ArtikelKode"),
                     real("Aantal"),
                     real("Prijs"),
                     text("BTW", 1),
                     real("Korting"),
                     real("NettoBedrag"),
                     date("OrderDatum"),
                     text("DebiteurNaam2", 30),
                     real("KortingsBedrag"),
                     text("ArtikelOmschrijving", 255),
                 },
                 "FaktuurNummer;OrderNummer;RegelNummer;ArtikelKode");
}

// Rows are merged per invoice, article, price and discount, so the discount
// belongs to the key: the same article at one price with two discounts makes
// two rows.
db::TableDef fkrvrzpa()
{
    return table("fkrvrzpa",
                 {
                     integer("FaktuurNummer"),
                     integer("ArtikelKode"),
                     integer("DebiteurNummer"),
                     text("DebiteurNaam", 30),
                     text("DebiteurAdres", 37),
                     text("DebiteurPlaats", 38),
                     text("ArtikelOmschrijving", 30),
                     real("Aantal"),
                     real("Prijs"),
                     text("BTW", 1),
                     real("NettoBedrag"),
                     text("DebiteurNaam2", 30),
                     real("Korting"),
                     real("Kortingsbedrag"),
                 },
                 "FaktuurNummer;ArtikelKode;Prijs;Korting");
}

db::TableDef fkrwk()
{
    // Built in steps because the numbered quantity fields in the middle come from a loop.
    // WeekNummer is an ordinary field and not part of the key, so the key does not tell two weeks
    // of one article on the same invoice apart.
    QList<db::FieldDef> f = {
        integer("FaktuurNummer"),
        integer("ArtikelKode"),
        integer("DebiteurNummer"),
        text("DebiteurNaam", 30),
        text("DebiteurAdres", 37),
        text("DebiteurPlaats", 38),
        integer("WeekNummer"),
        text("ArtikelOmschrijving", 30),
    };
    // Adds AantalKolom1 up to and including AantalKolom7. Code that addresses these fields by a
    // composed name depends on the numbering starting at 1.
    for (int i = 1; i <= 7; ++i)
        f << real(QStringLiteral("AantalKolom%1").arg(i));
    f << real("AantalTotaal")
      << real("Prijs")
      << text("BTW", 1)
      << real("NettoBedrag")
      << text("DebiteurNaam2", 30)
      << real("Korting")
      << real("Kortingsbedrag");
    // The same key as the per-article table: one article at one price with discounts 0 and 5 takes
    // two rows, each with its own seven quantities and total.
    return table("fkrwk", f, "FaktuurNummer;ArtikelKode;Prijs;Korting");
}

db::TableDef ftrrgr()
{
    // One row per invoice number with the invoice's amounts; VAT is held apart for the high and
    // the low rate, with no field for their sum.
    return table("ftrrgr",
                 {
                     integer("FaktuurNummer"),
                     integer("DebiteurNummer"),
                     text("DebiteurNaam", 30),
                     real("BedragNetto"),
                     real("BedragKorting"),
                     real("BedragBTWHoog"),
                     real("BedragBTWLaag"),
                     real("BedragBruto"),
                     date("FaktuurDatum"),
                 },
                 "FaktuurNummer");
}

db::TableDef omzstat()
{
    // One row per customer, article group and date. DebiteurNummer is a real here and in omzsum,
    // while the invoice tables hold it as an integer, so comparing across them needs a conversion.
    return table("omzstat",
                 {
                     real("DebiteurNummer"),
                     text("ArtikelgroepKode", 6),
                     date("Datum"),
                     text("DebiteurNaam", 30),
                     real("Aantal"),
                     real("Bedrag"),
                 },
                 "DebiteurNummer;ArtikelgroepKode;Datum");
}

// Sizes follow the statistics and group tables its rows are copied from.
db::TableDef omzsum()
{
    // The key is that of omzstat without the date: rows of one customer and group on three dates
    // come down to a single row here, with three pairs of quantity and amount.
    return table("omzsum",
                 {
                     real("DebiteurNummer"),
                     text("DebiteurNaam", 30),
                     text("ArtikelgroepKode", 6),
                     text("ArtikelgroepOmschrijving", 30),
                     real("AantalPM"),
                     real("BedragPM"),
                     real("AantalPJ"),
                     real("BedragPJ"),
                     real("AantalVJ"),
                     real("BedragVJ"),
                 },
                 "DebiteurNummer;ArtikelgroepKode");
}

db::TableDef uren()
{
    // One row per date and table number. By the key, day 1 lists tables 1 and 2 before day 2
    // begins; by the second index, table 1 lists days 1 and 2 before table 2 begins.
    return table("Uren",
                 {date("Datum"), integer("TafelNr"), text("Beheerder", 40), real("Uren")},
                 "Datum;TafelNr",
                 // The table statistics follow their work rows by table, then date.
                 {index("OpTafelDatum", "TafelNr;Datum")});
}

// The bookkeeping program's tables. Text sizes follow its customer table and
// the order fields written into them.
db::TableDef doorbDeb()
{
    // Keyed on the invoice number alone, so an invoice has one customer row however many orders it
    // covers. LumUitvoerTabel picks fields from this list by name; renaming or removing one here
    // must be followed there.
    return table("DoorbDeb",
                 {
                     integer("Faktnr"),
                     integer("Debnr"),
                     date("FaktDatum"),
                     integer("periode"),
                     integer("jaar"),
                     text("Naam", 40),
                     text("Adres", 40),
                     text("PostKode", 7),
                     text("Woonplaats", 40),
                     real("BedrExclBtw"),
                     real("BTWH"),
                     real("BTWL"),
                     real("BedrInclBtw"),
                     real("BedrVreemdeVal"),
                 },
                 "Faktnr");
}

db::TableDef doorbGbr()
{
    // Volgnr is not part of the key: postings with the same account, date, period and book year
    // share one key value, whatever their number. LumUitvoerTabel takes four of these fields by
    // name.
    return table("DoorbGbr",
                 {
                     text("rekeningnummer", 10),
                     date("FaktDatum"),
                     integer("periode"),
                     integer("Boekjaar"),
                     integer("Volgnr"),
                     text("Omschrijving", 40),
                     integer("Dagboekkode"),
                     text("Dagboeksoort", 10),
                     real("Bedrag"),
                     real("BedragV"),
                     text("Type", 1),
                 },
                 "rekeningnummer;FaktDatum;periode;Boekjaar");
}

db::TableDef debprs()
{
    // Name, address, postcode and town have the same sizes as in DoorbDeb (40, 40, 7 and 40), so a
    // text that fits one table fits the other.
    return table("Debprs",
                 {
                     integer("DebiteurNummer", true),
                     text("Naam1", 40, true),
                     text("Adres1", 40),
                     text("PostKode", 7),
                     text("Woonplaats", 40),
                     text("Zoekveld1", 6),
                     text("Zoekveld2", 6),
                     text("DebiteurTelefoonnummer", 20),
                 },
                 "DebiteurNummer");
}

} // namespace

db::TableDef FaktuurNummerTabel()
{
    // The one definition here without a key: it holds the last invoice number used, not a row per
    // invoice.
    return table("fkrnum", {integer("LaatsteFaktuurNummer")});
}

// Per processed order: the invoice's customer row (Soort "D", Volgnr 0)
// and its journal postings (Soort "G", Volgnr 1, 2, ... in posting order),
// written in the transaction that processes the order and taken over into
// the bookkeeping folder afterwards. The fields are those of the transfer
// tables the rows go to, as they define them.
db::TableDef LumUitvoerTabel()
{
    QList<db::FieldDef> f = {integer("Faktnr"), integer("OrderNummer"), integer("Volgnr"), text("Soort", 1)};
    const db::TableDef deb = doorbDeb();
    // Copying the fields keeps their types and sizes equal to the transfer table's: Naam has 40
    // characters here because doorbDeb gives it 40. The result of the lookup is used without a
    // test, so a name in this list must exist there.
    for (const char *naam : {"Debnr", "FaktDatum", "periode", "jaar", "Naam", "Adres", "PostKode", "Woonplaats",
                             "BedrExclBtw", "BTWH", "BTWL", "BedrInclBtw"})
        f << *deb.field(QLatin1String(naam));
    const db::TableDef gbr = doorbGbr();
    // FaktDatum and periode occur in both transfer tables and have already come with the customer
    // fields; listing them again would give this table two fields of the same name.
    for (const char *naam : {"rekeningnummer", "Omschrijving", "Type", "Bedrag"})
        f << *gbr.field(QLatin1String(naam));
    // Volgnr tells the rows of one order apart, so Soort can stay out of the key. Order 5 on
    // invoice 100 gives 100;5;0 for the customer row, then 100;5;1 and 100;5;2 for its postings,
    // which puts the customer row first.
    return table("fkrlum", f, "Faktnr;OrderNummer;Volgnr");
}

db::TableDef DoorbFktTabel()
{
    // Both fields form the key, so a pair of invoice and order is recorded once, while an invoice
    // can still have several orders.
    return table("DoorbFkt", {integer("Faktnr"), integer("OrderNummer")}, "Faktnr;OrderNummer");
}

void registerInvoiceTables(core::TableCatalog &catalog)
{
    const QString owner = "invoicing";
    // The loop variable is a copy on purpose: the elements of a braced list are const, so only a
    // copy can be moved into the catalogue. A new company table must be added to this list to be
    // registered.
    for (db::TableDef t : {fkrvrzpo(), fkrvrzpa(), fkrwk(), ftrrgr(), omzstat(), omzsum(), uren(),
                           FaktuurNummerTabel(), LumUitvoerTabel()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
    // These go to the bookkeeping folder. The export table is not among them although it borrows
    // their fields, because it is written together with the order in the company's data.
    for (db::TableDef t : {doorbDeb(), doorbGbr(), debprs(), DoorbFktTabel()})
        catalog.addTable(owner, core::TableFolder::Bookkeeping, std::move(t));
    // Created for each run and deleted afterwards.
    catalog.addWorkTable(owner, core::TableFolder::Company, "TempTaf");
    catalog.addWorkTable(owner, core::TableFolder::Company, "TmpKLLum");
}

} // namespace invoicing
