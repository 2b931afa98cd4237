/*
 * Prints two lists of customer discounts, one per article and one per article group, for a range
 * of customer numbers. Each list's dialog builds its layout in its constructor and hands it, with
 * an SQL text, to the shared base dialog. On a run that base checks the range, puts the text and
 * the two numbers in the layout's query, opens it and prints. The queries and tables belong to the
 * main data module, which must exist before a dialog is made and must outlive it, since the
 * layouts keep references and the base destructor still closes the query.
 */
#include "catalogue/lijsten/kortinglijsten.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

namespace {

// The rows come ordered by customer: a customer's group breaks where the
// number changes.
const QString PerArtikel = QStringLiteral(
    "SELECT debkrtar.DebiteurNummer, debavl.DebiteurNaam, debkrtar.ArtikelKode, art.Omschrijving, debkrtar.Prijs, "
    "debkrtar.Korting FROM debkrtar, debavl, art\n"
    "WHERE (debkrtar.DebiteurNummer = debavl.DebiteurNummer AND debkrtar.ArtikelKode = art.Kode AND "
    "debkrtar.DebiteurNummer BETWEEN :dVanDebiteurNummer AND :dTotEnMetDebiteurNummer)\n"
    "ORDER BY debkrtar.DebiteurNummer, debkrtar.ArtikelKode");
// Both joins are inner, so a discount whose customer or group has no row in debavl or artgpn is
// left out. The layout asks for these columns by name, so a column renamed here must be renamed
// there too.
const QString PerArtikelgroep = QStringLiteral(
    "SELECT debkrtag.DebiteurNummer, debavl.DebiteurNaam, debkrtag.ArtikelgroepKode, artgpn.Omschrijving, "
    "debkrtag.Korting FROM debkrtag, debavl, artgpn\n"
    "WHERE debkrtag.DebiteurNummer = debavl.DebiteurNummer AND debkrtag.ArtikelgroepKode = artgpn.Kode AND "
    "debkrtag.DebiteurNummer BETWEEN :dVanDebiteurNummer AND :dTotEnMetDebiteurNummer\n"
    "ORDER BY debkrtag.DebiteurNummer, debkrtag.ArtikelgroepKode");

} // namespace

// The query is kept by reference because the dialog sets its text and parameters later, through
// Query(). Without a selection line SelectieQRLabel stays null and the column titles start at 18
// mm.
KortingPerKlantOntwerp::KortingPerKlantOntwerp(const QString &titel, db::Query &query)
    : LijstOntwerp(lijsten::OntwerpOpties(titel).zonderSelectieRegel().metKolomKader()),
      m_query(query),
      m_rijen(std::make_unique<report::DatasetCursor>(query))
{
    QuickRep.setDataSet(m_rijen.get());
    report::Group *klant = QuickRep.addGroup(QStringLiteral("KlantGroupHeaderBand"), QStringLiteral("DebiteurNummer"), 7);
    KlantBand = klant->header();
    KlantBand->addFrame(QStringLiteral("KlantQRShape"), QRectF(0, 0.5, Breedte, 5.5));
    // The number's right edge is at 1 + 14 = 15 mm, the same as that of the first column title (0
    // + 15), and the name starts at 20 mm, where the second title starts.
    KlantBand->addField(QStringLiteral("DebiteurNummerQRDBText"), QStringLiteral("DebiteurNummer"), QRectF(1, 1, 14, 5))
        ->alignRight();
    KlantBand->addField(QStringLiteral("DebiteurNaamQRDBText"), QStringLiteral("DebiteurNaam"), QRectF(20, 1, 100, 5))
        ->setBold();
    // A small gap after each customer.
    klant->addFooter(QStringLiteral("KlantGroupFooterBand"), 3);
}

TOntwerpOverzichtKortingPerKlantPerArtikelForm::TOntwerpOverzichtKortingPerKlantPerArtikelForm()
    : KortingPerKlantOntwerp(QStringLiteral("Overzicht Korting per klant / artikel"),
                             *HoofdDataModule->OverzichtKortingenPerKlantPerArtikelQuery),
      m_standaardprijs(
          std::make_unique<report::DatasetCursor>(*HoofdDataModule->OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel))
{
    using lijsten::Kolom;
    KolomTitels({
        Kolom(QStringLiteral("Klant"), QString(), 0, 15).rechts(),
        Kolom(QStringLiteral("Artikel"), QString(), 20, 60),
        Kolom(QStringLiteral("Standaard prijs"), QString(), 95, 30).rechts(),
        Kolom(QStringLiteral("Prijs"), QString(), 130, 25).rechts(),
        Kolom(QStringLiteral("Kort %"), QString(), 160, 25).rechts(),
    });
    // DetailVelden names an element after its field plus "QRDBText", which is how the Verkoopprijs
    // element is found again below. Verkoopprijs is not among the columns of PerArtikel, so it
    // needs a data set other than the report's own.
    DetailVelden({
        Kolom(QString(), QStringLiteral("ArtikelKode"), 0, 15).rechts(),
        Kolom(QString(), QStringLiteral("Omschrijving"), 20, 70),
        Kolom(QString(), QStringLiteral("Verkoopprijs"), 95, 30).rechts().metMasker(QStringLiteral("0.000")),
        Kolom(QString(), QStringLiteral("Prijs"), 130, 25).rechts().metMasker(QStringLiteral("0.000")),
        Kolom(QString(), QStringLiteral("Korting"), 160, 25).rechts().metMasker(QStringLiteral("0.00")),
    });
    // The standard price is the article's, from the table that follows the
    // query's article.
    DetailBand->element(QStringLiteral("VerkoopprijsQRDBText"))->setDataSet(m_standaardprijs.get());
}

TOntwerpOverzichtKortingPerKlantPerArtikelgroepForm::TOntwerpOverzichtKortingPerKlantPerArtikelgroepForm()
    : KortingPerKlantOntwerp(QStringLiteral("Overzicht Korting per klant / artikelgroep"),
                             *HoofdDataModule->OverzichtKortingenPerKlantPerArtikelgroepQuery)
{
    using lijsten::Kolom;
    KolomTitels({
        Kolom(QStringLiteral("KLANT"), QString(), 0, 15).rechts(),
        Kolom(QStringLiteral("ARTIKELGROEP"), QString(), 20, 90),
        Kolom(QStringLiteral("KORT %"), QString(), 140, 25).rechts(),
    });
    // Code and description share the one title ARTIKELGROEP, which runs from 20 to 110 mm. Nothing
    // stands under KLANT in these rows, as the customer is in the group header.
    DetailVelden({
        Kolom(QString(), QStringLiteral("ArtikelgroepKode"), 20, 18),
        Kolom(QString(), QStringLiteral("Omschrijving"), 40, 80),
        Kolom(QString(), QStringLiteral("Korting"), 140, 25).rechts().metMasker(QStringLiteral("0.00")),
    });
}

KortingPerKlantDialoog::KortingPerKlantDialoog(const QString &caption, QWidget *owner) : TAfdrukDialoog(caption, owner)
{
    DebiteurnummerVanEdit =
        voegInvoerToe(QStringLiteral("DebiteurnummerVanEdit"), QStringLiteral("Klant vanaf"), QStringLiteral("1"));
    DebiteurnummerTotEnMetEdit = voegInvoerToe(QStringLiteral("DebiteurnummerTotEnMetEdit"),
                                               QStringLiteral("tot en met"), QStringLiteral("99999999"));
}

KortingPerKlantDialoog::~KortingPerKlantDialoog()
{
    // Without a layout from Zet there is no query to close. The body of a destructor runs before
    // the members go, so m_ontwerp can still be used here.
    if (m_ontwerp)
        m_ontwerp->Query().close();
}

// Takes ownership of the layout. It has to be called before Uitvoeren, which uses m_ontwerp
// without a null test; both list dialogs do so in their constructors.
void KortingPerKlantDialoog::Zet(std::unique_ptr<KortingPerKlantOntwerp> ontwerp, const QString &sql)
{
    m_ontwerp = std::move(ontwerp);
    m_sql = sql;
}

void KortingPerKlantDialoog::Uitvoeren()
{
    if (!lijsten::ControleerNummerBereik(DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit, QStringLiteral("klantnummer")))
        return;
    db::Query &q = m_ontwerp->Query();
    // The query may still be open from an earlier run, so it is closed before its text changes.
    // The text goes in before the values, because the parameter names come from it.
    q.close();
    q.setSql(m_sql);
    q.paramByName(QStringLiteral("dVanDebiteurNummer")).setAsInteger(DebiteurnummerVanEdit->text().trimmed().toInt());
    q.paramByName(QStringLiteral("dTotEnMetDebiteurNummer"))
        .setAsInteger(DebiteurnummerTotEnMetEdit->text().trimmed().toInt());
    q.open();
    // A local object, so what is opened through it is closed when this method ends, after the
    // report. The company table is opened up front so that BedrijfsVeld finds it open and leaves
    // it open. The query is not registered here: it stays open until the next run or the
    // destructor.
    Herstel herstel;
    lijsten::OpenVoorRun(herstel, *HoofdDataModule->BedrijfsKonstantenTabel);
    VoorAfdrukken(herstel);
    AfdrukkenOfTonen(m_ontwerp->QuickRep, naarScherm());
}

TAfdrukkenKortingPerKlantPerArtikelForm::TAfdrukkenKortingPerKlantPerArtikelForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken korting per klant / artikel"), owner)
{
    Zet(std::make_unique<TOntwerpOverzichtKortingPerKlantPerArtikelForm>(), PerArtikel);
}

void TAfdrukkenKortingPerKlantPerArtikelForm::VoorAfdrukken(Herstel &herstel)
{
    // The layout's m_standaardprijs cursor reads this table, so it has to be open before the
    // report starts.
    lijsten::OpenVoorRun(herstel, *HoofdDataModule->OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel);
}

TAfdrukkenKortingPerKlantPerArtikelgroepForm::TAfdrukkenKortingPerKlantPerArtikelgroepForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken korting per klant / artikelgroep"), owner)
{
    // This list keeps the empty VoorAfdrukken, since its detail fields all come from the query.
    Zet(std::make_unique<TOntwerpOverzichtKortingPerKlantPerArtikelgroepForm>(), PerArtikelgroep);
}
