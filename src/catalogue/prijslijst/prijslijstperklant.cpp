/*
 * Prints a price list in which each customer of a number range starts a page with the articles of
 * a group range below his line. The dialog's Uitvoeren checks the customer bounds, turns the four
 * inputs into a selection and builds the layout, whose constructor opens the data and hangs
 * callbacks on the bands. While the report runs, the customer band fills m_klant and the article
 * rows below it are priced from that through Prijs. The customer's line therefore has to be
 * handled before his articles.
 */
#include "catalogue/prijslijst/prijslijstperklant.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

namespace {

const QString Nummer = QStringLiteral("DebiteurNummer");

// Blank group bounds are typed as spaces: a bound that is empty after
// trimming is the lowest text there is.
const QString ArtikelenSql = QStringLiteral(
    "SELECT Kode, Omschrijving, Verkoopprijs, Artikelgroepkode, BTW FROM art.DB "
    "WHERE upper(Artikelgroepkode) BETWEEN upper(coalesce(:dVanArtikelgroep, '')) "
    "AND upper(coalesce(:dTotEnMetArtikelgroep, '')) ORDER BY Kode");

} // namespace

TOntwerpPrijslijstPerDebiteurForm::TOntwerpPrijslijstPerDebiteurForm(db::Database &bedrijf, const Selectie &selectie,
                                                                     const prijsregel::BTWInstellingen &btw,
                                                                     db::Table *bedrijven)
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Prijslijst per klant"))
                       .zonderSelectieRegel()
                       .metKolomKader()
                       .metDetailHoogte(8)
                       .metBedrijven(bedrijven))
{
    // The report cursors made below are built on this table and on the query. The class declares
    // them after both, so they are destroyed first.
    m_klanten = std::make_unique<db::Table>(&bedrijf, QStringLiteral("debavl.DB"));
    m_klanten->setIndexFieldNames(Nummer);
    m_klanten->open();
    // The bounds apply to the index field, so the index on the customer number has to be chosen
    // before the range is set.
    m_klanten->setRange({selectie.vanKlant}, {selectie.totEnMetKlant});
    m_artikelen = std::make_unique<db::Query>(&bedrijf, ArtikelenSql);
    m_artikelen->paramByName(QStringLiteral("dVanArtikelgroep")).setAsString(selectie.vanGroep);
    m_artikelen->paramByName(QStringLiteral("dTotEnMetArtikelgroep")).setAsString(selectie.totEnMetGroep);
    m_artikelen->open();
    m_klantCursor = std::make_unique<report::DatasetCursor>(*m_klanten);
    m_artikelCursor = std::make_unique<report::DatasetCursor>(*m_artikelen);
    m_regel = std::make_unique<prijsregel::KlantPrijsRegel>(bedrijf, btw);

    QuickRep.setMargins(10, 25, 10, 25);
    QuickRep.element(QStringLiteral("TitelQRLabel"))->setFontSize(14);
    QuickRep.element(QStringLiteral("PaginaQRSysData"))->setCaption(QStringLiteral("Pagina  "));
    // The customer cursor drives the report; the article cursor hangs below it as a sub-detail and
    // is walked for each customer.
    QuickRep.setDataSet(m_klantCursor.get());

    // The customer's line, one per customer, each on a page of its own.
    Kolommen({lijsten::Kolom(QStringLiteral("KLANT"), Nummer, 1, 25),
              lijsten::Kolom(QString(), QStringLiteral("DebiteurNaam"), 28, 110)});
    DetailBand->setForceNewPage(true);
    // Fills m_klant for the article rows that follow. Discount choice and price level come from
    // the row already walked; only the VAT choice takes a lookup by number in the price rule.
    DetailBand->beforePrint([this](report::Band &) {
        m_klant.nummer = m_klantCursor->value(Nummer).toInt();
        m_klant.kortingKeuze = m_klantCursor->value(QStringLiteral("KortingKeuze")).toString();
        m_klant.prijsNiveau = m_klantCursor->value(QStringLiteral("PrijsNiveau")).toInt();
        m_klant.prijsLijstExclusiefBTW = m_regel->PrijsLijstExclusiefBTW(m_klant.nummer);
        return true;
    });
    const double top = kolomTitelTop();
    PageHeaderBand->addLabel(QStringLiteral("ArtikelKopQRLabel"), QStringLiteral("ARTIKEL"), QRectF(40, top, 60, 5))
        ->setBold();
    // The caption given here is only a start value, as the callback below sets it for each page.
    PrijsKopQRLabel = PageHeaderBand->addLabel(QStringLiteral("PrijsKopQRLabel"), PrijsInclusief,
                                               QRectF(150, top, 39, 5));
    PrijsKopQRLabel->setBold()->alignRight();
    // Each page says what its own customer's prices are.
    PageHeaderBand->beforePrint([this](report::Band &) {
        // Asks the cursor's customer and not m_klant: the page header stands above the customer's
        // line, so m_klant may still hold the previous customer.
        const bool exclusief = m_regel->PrijsLijstExclusiefBTW(m_klantCursor->value(Nummer).toInt());
        PrijsKopQRLabel->setCaption(exclusief ? PrijsExclusief : PrijsInclusief);
        return true;
    });

    report::SubDetail *artikelen = QuickRep.addSubDetail(QStringLiteral("ArtikelBand"), m_artikelCursor.get(), 5);
    report::Band *regel = artikelen->detail();
    regel->addField(QStringLiteral("KodeQRDBText"), QStringLiteral("Kode"), QRectF(40, 0, 18, 5));
    regel->addField(QStringLiteral("OmschrijvingQRDBText"), QStringLiteral("Omschrijving"), QRectF(60, 0, 85, 5));
    // Runs once per article row. The rule returns an unrounded price and the mask rounds it for
    // print only, so 12.1 shows as 12.10.
    regel->addExpression(QStringLiteral("PrijsQRExpr"), [this] { return Prijs(); }, QRectF(150, 0, 39, 5),
                         QStringLiteral("0.00"))
        ->alignRight();
}

TOntwerpPrijslijstPerDebiteurForm::~TOntwerpPrijslijstPerDebiteurForm() = default;

// The article query does not depend on the customer, so one test of it holds for the whole list.
// The leading :: is needed because this member hides the free function of the same name.
bool TOntwerpPrijslijstPerDebiteurForm::SelectieIsLeeg()
{
    return ::SelectieIsLeeg(*m_klantCursor) || ::SelectieIsLeeg(*m_artikelCursor);
}

// Combines the current article row with the customer kept in m_klant. The article's fields are
// passed along, which saves the rule a lookup in art, and the date is left at its default, today.
QVariant TOntwerpPrijslijstPerDebiteurForm::Prijs()
{
    prijsregel::Artikel a;
    a.kode = m_artikelen->fieldByName(QStringLiteral("Kode")).asInteger();
    a.verkoopprijs = m_artikelen->fieldByName(QStringLiteral("Verkoopprijs")).asFloat();
    a.artikelgroepKode = m_artikelen->fieldByName(QStringLiteral("Artikelgroepkode")).asString();
    a.btw = m_artikelen->fieldByName(QStringLiteral("BTW")).asString();
    return m_regel->PrijsVoorDebiteur(a, m_klant);
}

TAfdrukkenPrijslijstPerDebiteurForm::TAfdrukkenPrijslijstPerDebiteurForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken prijslijst per klant"), owner)
{
    // The defaults span the range from 1 to 99999999, so the dialog can be run without typing.
    DebiteurnummerVanEdit =
        voegInvoerToe(QStringLiteral("DebiteurnummerVanEdit"), QStringLiteral("Klant vanaf"), QStringLiteral("1"));
    DebiteurnummerTotEnMetEdit = voegInvoerToe(QStringLiteral("DebiteurnummerTotEnMetEdit"),
                                               QStringLiteral("tot en met"), QStringLiteral("99999999"));
    ArtikelgroepVanEdit = voegInvoerToe(QStringLiteral("ArtikelgroepVanEdit"), QStringLiteral("Artikelgroep vanaf"),
                                        QStringLiteral("     "));
    ArtikelgroepTotEnMetEdit = voegInvoerToe(QStringLiteral("ArtikelgroepTotEnMetEdit"), QStringLiteral("tot en met"),
                                             QStringLiteral("ZZZZZZ"));
}

TAfdrukkenPrijslijstPerDebiteurForm::~TAfdrukkenPrijslijstPerDebiteurForm() = default;

void TAfdrukkenPrijslijstPerDebiteurForm::Uitvoeren()
{
    // The article-group bounds are free text: any range, also an empty one.
    if (!lijsten::ControleerNummerBereik(DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit, QStringLiteral("klantnummer")))
        return;
    // Filled only after the number check has passed, since toInt would turn unreadable text into 0
    // without a word.
    TOntwerpPrijslijstPerDebiteurForm::Selectie s;
    s.vanKlant = DebiteurnummerVanEdit->text().trimmed().toInt();
    s.totEnMetKlant = DebiteurnummerTotEnMetEdit->text().trimmed().toInt();
    s.vanGroep = ArtikelgroepVanEdit->text().trimmed();
    s.totEnMetGroep = ArtikelgroepTotEnMetEdit->text().trimmed();

    // Each run its own layout over its own views: nothing stays open after it.
    TOntwerpPrijslijstPerDebiteurForm ontwerp(
        *HoofdDataModule->ZarnDatabase, s,
        prijsregel::LeesBTWInstellingen(*HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer));
    // Can be asked only once the layout exists, because its constructor opens the views that are
    // tested here.
    if (ontwerp.SelectieIsLeeg()) {
        MeldLegeSelectie();
        return;
    }
    // The layout and its cursors end with this method, so printing or showing has to be done with
    // them when this call returns.
    AfdrukkenOfTonen(ontwerp.QuickRep, naarScherm());
}
