#include "invoicing/invoicetables.h"

#include "core/tablecatalog.h"

namespace invoicing {

using namespace core::fields;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

// Collective invoice per customer per order: one row per order line.
db::TableDef fkrvrzpo()
{
    return table(s("fkrvrzpo"),
                 {
                     integer(s("FaktuurNummer")),
                     integer(s("OrderNummer")),
                     integer(s("RegelNummer")),
                     integer(s("DebiteurNummer")),
                     text(s("DebiteurNaam"), 30),
                     text(s("DebiteurAdres"), 37),
                     text(s("DebiteurPlaats"), 38),
                     integer(s("ArtikelKode")),
                     real(s("Aantal")),
                     real(s("Prijs")),
                     text(s("BTW"), 1),
                     real(s("Korting")),
                     real(s("NettoBedrag")),
                     date(s("OrderDatum")),
                     text(s("DebiteurNaam2"), 30),
                     real(s("KortingsBedrag")),
                     text(s("ArtikelOmschrijving"), 255),
                 },
                 s("FaktuurNummer;OrderNummer;RegelNummer;ArtikelKode"));
}

// Rows are merged per invoice, article, price and discount, so the discount
// belongs to the key: the same article at one price with two discounts makes
// two rows.
db::TableDef fkrvrzpa()
{
    return table(s("fkrvrzpa"),
                 {
                     integer(s("FaktuurNummer")),
                     integer(s("ArtikelKode")),
                     integer(s("DebiteurNummer")),
                     text(s("DebiteurNaam"), 30),
                     text(s("DebiteurAdres"), 37),
                     text(s("DebiteurPlaats"), 38),
                     text(s("ArtikelOmschrijving"), 30),
                     real(s("Aantal")),
                     real(s("Prijs")),
                     text(s("BTW"), 1),
                     real(s("NettoBedrag")),
                     text(s("DebiteurNaam2"), 30),
                     real(s("Korting")),
                     real(s("Kortingsbedrag")),
                 },
                 s("FaktuurNummer;ArtikelKode;Prijs;Korting"));
}

db::TableDef fkrwk()
{
    QList<db::FieldDef> f = {
        integer(s("FaktuurNummer")),
        integer(s("ArtikelKode")),
        integer(s("DebiteurNummer")),
        text(s("DebiteurNaam"), 30),
        text(s("DebiteurAdres"), 37),
        text(s("DebiteurPlaats"), 38),
        integer(s("WeekNummer")),
        text(s("ArtikelOmschrijving"), 30),
    };
    for (int i = 1; i <= 7; ++i)
        f << real(QStringLiteral("AantalKolom%1").arg(i));
    f << real(s("AantalTotaal"))
      << real(s("Prijs"))
      << text(s("BTW"), 1)
      << real(s("NettoBedrag"))
      << text(s("DebiteurNaam2"), 30)
      << real(s("Korting"))
      << real(s("Kortingsbedrag"));
    return table(s("fkrwk"), f, s("FaktuurNummer;ArtikelKode;Prijs;Korting"));
}

db::TableDef ftrrgr()
{
    return table(s("ftrrgr"),
                 {
                     integer(s("FaktuurNummer")),
                     integer(s("DebiteurNummer")),
                     text(s("DebiteurNaam"), 30),
                     real(s("BedragNetto")),
                     real(s("BedragKorting")),
                     real(s("BedragBTWHoog")),
                     real(s("BedragBTWLaag")),
                     real(s("BedragBruto")),
                     date(s("FaktuurDatum")),
                 },
                 s("FaktuurNummer"));
}

db::TableDef omzstat()
{
    return table(s("omzstat"),
                 {
                     real(s("DebiteurNummer")),
                     text(s("ArtikelgroepKode"), 6),
                     date(s("Datum")),
                     text(s("DebiteurNaam"), 30),
                     real(s("Aantal")),
                     real(s("Bedrag")),
                 },
                 s("DebiteurNummer;ArtikelgroepKode;Datum"));
}

// Sizes follow the statistics and group tables its rows are copied from.
db::TableDef omzsum()
{
    return table(s("omzsum"),
                 {
                     real(s("DebiteurNummer")),
                     text(s("DebiteurNaam"), 30),
                     text(s("ArtikelgroepKode"), 6),
                     text(s("ArtikelgroepOmschrijving"), 30),
                     real(s("AantalPM")),
                     real(s("BedragPM")),
                     real(s("AantalPJ")),
                     real(s("BedragPJ")),
                     real(s("AantalVJ")),
                     real(s("BedragVJ")),
                 },
                 s("DebiteurNummer;ArtikelgroepKode"));
}

db::TableDef uren()
{
    return table(s("Uren"),
                 {date(s("Datum")), integer(s("TafelNr")), text(s("Beheerder"), 40), real(s("Uren"))},
                 s("Datum;TafelNr"),
                 // The table statistics follow their work rows by table, then date.
                 {index(s("OpTafelDatum"), s("TafelNr;Datum"))});
}

// The bookkeeping program's tables. Text sizes follow its customer table and
// the order fields written into them.
db::TableDef doorbDeb()
{
    return table(s("DoorbDeb"),
                 {
                     integer(s("Faktnr")),
                     integer(s("Debnr")),
                     date(s("FaktDatum")),
                     integer(s("periode")),
                     integer(s("jaar")),
                     text(s("Naam"), 40),
                     text(s("Adres"), 40),
                     text(s("PostKode"), 7),
                     text(s("Woonplaats"), 40),
                     real(s("BedrExclBtw")),
                     real(s("BTWH")),
                     real(s("BTWL")),
                     real(s("BedrInclBtw")),
                     real(s("BedrVreemdeVal")),
                 },
                 s("Faktnr"));
}

db::TableDef doorbGbr()
{
    return table(s("DoorbGbr"),
                 {
                     text(s("rekeningnummer"), 10),
                     date(s("FaktDatum")),
                     integer(s("periode")),
                     integer(s("Boekjaar")),
                     integer(s("Volgnr")),
                     text(s("Omschrijving"), 40),
                     integer(s("Dagboekkode")),
                     text(s("Dagboeksoort"), 10),
                     real(s("Bedrag")),
                     real(s("BedragV")),
                     text(s("Type"), 1),
                 },
                 s("rekeningnummer;FaktDatum;periode;Boekjaar"));
}

db::TableDef debprs()
{
    return table(s("Debprs"),
                 {
                     integer(s("DebiteurNummer"), true),
                     text(s("Naam1"), 40, true),
                     text(s("Adres1"), 40),
                     text(s("PostKode"), 7),
                     text(s("Woonplaats"), 40),
                     text(s("Zoekveld1"), 6),
                     text(s("Zoekveld2"), 6),
                     text(s("DebiteurTelefoonnummer"), 20),
                 },
                 s("DebiteurNummer"));
}

} // namespace

void registerInvoiceTables(core::TableCatalog &catalog)
{
    const QString owner = s("invoicing");
    for (db::TableDef t : {fkrvrzpo(), fkrvrzpa(), fkrwk(), ftrrgr(), omzstat(), omzsum(), uren()})
        catalog.addTable(owner, core::TableFolder::Company, std::move(t));
    for (db::TableDef t : {doorbDeb(), doorbGbr(), debprs()})
        catalog.addTable(owner, core::TableFolder::Bookkeeping, std::move(t));
    // Created for each run and deleted afterwards.
    catalog.addWorkTable(owner, core::TableFolder::Company, s("TempTaf"));
    catalog.addWorkTable(owner, core::TableFolder::Company, s("TmpKLLum"));
}

} // namespace invoicing
