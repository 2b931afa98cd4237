/*
 * Sets up a grid of agreed prices per article for one customer and supplies its calculations,
 * copying and clean-up. The constructor gathers columns, texts and copy options and hands them to
 * Bouw. BerekendeVelden declares the calculated fields that BerekenVelden fills for a record,
 * using the article in ArtTable and the formulas of prijsafspraakregels. OpschonenBijOpslaan
 * applies the clean-up rule from there to the stored rows after asking the user.
 */
#include "catalogue/prijsafspraken/prijsafspraken.h"

#include "catalogue/prijsafspraken/prijsafspraakregels.h"
#include "platform/controls/messagedialog.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm::TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm(QWidget *owner)
    : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud prijsafspraken per klant per artikel"));
    MessageDialog = new TMessageDialog(this);
    MessageDialog->setObjectName(QStringLiteral("MessageDialog"));
    MessageDialog->DialogType = mtConfirmation;
    MessageDialog->Buttons = mbYes | mbNo;
    // No is the default, so confirming without reading the question deletes nothing.
    MessageDialog->DefaultButton = mbNo;

    KlantGridOpties o;
    o.tabelNaam = QStringLiteral("Debkrtar.db");
    o.tabelNaamIntern = QStringLiteral("KtarTable");
    o.gridNaam = QStringLiteral("PrijsAfsprakenDBGridESC");
    controls::GridColumn artnr = klantgrid::Kolom("ArtikelKode", "Artnr", 57);
    artnr.editButton = true;
    // The description gives up some width so that "Verschil" stays in sight
    // beside number columns wide enough for their titles.
    o.kolommen = {artnr,
                  klantgrid::Kolom("ArtikelOmschrijving", "Omschrijving", 230),
                  klantgrid::Kolom("Prijs", "Prijs", 71, "0.000"),
                  klantgrid::Kolom("Korting", "Korting %", 57, "0.000"),
                  klantgrid::Kolom("Stand_prs", "Stand. prs", 61, "0.000"),
                  klantgrid::Kolom("NwPrijs", "Nw. prs", 50, "0.000"),
                  klantgrid::Kolom("Verschil", "Verschil", 45, "0.000")};
    // These are positions in kolommen counted from 0: 2 is Prijs and 3 is Korting. Inserting or
    // moving a column means adjusting them.
    o.decimaleKolommen = {2, 3};
    o.decimalen = 3;
    o.shiftVan = 6;
    o.shiftNaar = 3;
    o.kopieerModus = 1;
    o.meldingAlRijen = QStringLiteral("Voor deze klant bestaan er al prijsafspraken.\rGeef een ander klantnummer op!");
    o.meldingOnbekendeKlant =
        QStringLiteral("Het opgegeven klantnummer komt niet in het klantenbestand voor.\rGeef een bestaande klantnummer op.");
    o.kopieMeldingAlRijen = QStringLiteral("Voor deze klant bestaan er al prijsafspraken.\rGeef een ander klantnummer op!.");
    o.kopieMeldingOnbekendeKlant =
        QStringLiteral("Het opgegeven klantnummer komt niet in het klantbestand voor.\rGeef een bestaande klantnummer op.");
    // The options must be complete by now, as Bouw works from what they hold at this point.
    Bouw(o);
    resize(790, 480);
}

void TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm::BerekendeVelden(db::Table &tabel)
{
    using db::FieldType;
    tabel.addCalculatedField(db::fields::field("ArtikelOmschrijving", FieldType::String, 30));
    // The names must equal those used in the grid columns and in BerekenVelden. StandaardPrijs has
    // no column of its own; it receives the same value as Stand_prs.
    for (const char *veld : {"Stand_prs", "StandaardPrijs", "NwPrijs", "Verschil"})
        tabel.addCalculatedField(db::fields::field(veld, FieldType::Float));
}

void TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm::BerekenVelden(db::Dataset &ds)
{
    double standaard = 0;
    QString omschrijving;
    // ArtTable may be read only after ArtikelBestaat has returned true, because the code relies on
    // it to have put the table on this article. For an unknown article the description stays empty
    // and the standard price 0: an agreed price of 10 without discount then shows 10 as new price
    // and -10 as difference.
    if (ArtikelBestaat(ds.fieldByName(QStringLiteral("ArtikelKode")).value())) {
        omschrijving = ArtTable->fieldByName(QStringLiteral("Omschrijving")).asString();
        standaard = ArtTable->fieldByName(QStringLiteral("Verkoopprijs")).asFloat();
    }
    const double prijs = ds.fieldByName(QStringLiteral("Prijs")).asFloat();
    const double korting = ds.fieldByName(QStringLiteral("Korting")).asFloat();
    ds.fieldByName(QStringLiteral("ArtikelOmschrijving")).setAsString(omschrijving);
    ds.fieldByName(QStringLiteral("StandaardPrijs")).setAsFloat(standaard);
    ds.fieldByName(QStringLiteral("Stand_prs")).setAsFloat(standaard);
    ds.fieldByName(QStringLiteral("NwPrijs")).setAsFloat(prijsafspraken::NieuwePrijs(prijs, korting, standaard));
    ds.fieldByName(QStringLiteral("Verschil")).setAsFloat(prijsafspraken::Verschil(prijs, korting, standaard));
}

void TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm::VulKopieRij(db::Table &tabel)
{
    // A copied row starts without an agreement, so its new price equals the standard price until
    // something is filled in. Left like this, it meets the clean-up rule of OpschonenBijOpslaan.
    // Storing the record is left to the caller.
    tabel.fieldByName(QStringLiteral("Prijs")).setAsFloat(0);
    tabel.fieldByName(QStringLiteral("Korting")).setAsFloat(0);
}

void TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm::OpschonenBijOpslaan(int klant)
{
    MessageDialog->setUserMessage({QStringLiteral("Wilt u alle regels verwijderen waar de "),
                                   QStringLiteral("kortingpercentage gelijk is aan '0' en "),
                                   QStringLiteral("waar de standaardprijs ook gelijk is aan '0'?")});
    MessageDialog->Execute();
    // Any answer but Yes leaves before a row has been read.
    if (MessageDialog->ModalResult != dlg::mrYes)
        return;
    // The keys are collected first and deleted together after the loop, so no row disappears while
    // the rows are still being judged.
    QList<QVariantList> weg;
    for (const klantgrid::Rij &r : klantgrid::LeesRijen(*ZoekRijenTable, klant)) {
        // A row read by LeesRijen is a list of values without names, so the table's field index
        // tells where each value is.
        const int kode = ZoekRijenTable->fieldByName(QStringLiteral("ArtikelKode")).index();
        const double prijs = r.value(ZoekRijenTable->fieldByName(QStringLiteral("Prijs")).index()).toDouble();
        const double korting = r.value(ZoekRijenTable->fieldByName(QStringLiteral("Korting")).index()).toDouble();
        // For an existing article, price 0 with discount 5 is still an agreement and the row
        // stays; with both at 0 it goes.
        if (prijsafspraken::OpruimenBijOpslaan(prijs, korting, ArtikelBestaat(r.value(kode))))
            weg << QVariantList{klant, r.value(kode)};
    }
    klantgrid::VerwijderSleutels(*ZoekRijenTable, weg);
}

QString TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm::DubbeleArtikelVraag(const QString &kode) const
{
    // Builds the text only, with kode put in as given; the carriage return starts the second line,
    // as in the messages set in the constructor.
    return QStringLiteral("U heeft al een prijsafspraak voor artikelnummer ") + kode + QStringLiteral(".") +
           QStringLiteral("\r") + QStringLiteral("Geef een ander artikelkode op.");
}
