/*
 * Prints or shows the standard orders for a range of customers and articles. Uitvoeren checks the
 * four edits, turns them into a Selectie and builds a new layout object for each run. That object
 * opens one query, wraps it in a cursor and hangs labels, fields and expressions on the report's
 * bands; the expressions read their values during printing. The customer group counts on the
 * query's sort order, and the expressions on the layout object still being alive.
 */
#include "orders/standaard/standaardbestellingenlijst.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"
#include "platform/report/format.h"

#include <QLineEdit>

// The standard orders in key order (customer, then article) with the
// customer's address and the article's description beside them (empty when
// either is gone). One statement that streams: a look-up per row on the same
// connection would make the engine start its walk again each time.
const QString StandaardBestellingenSql = QStringLiteral(
    "SELECT stdbst.*, debavl.DebiteurNaam, debavl.DebiteurStraatnaam, debavl.DebiteurHuisnummer, "
    "debavl.DebiteurPostcode, debavl.DebiteurWoonplaats, art.Omschrijving FROM stdbst\n"
    "LEFT JOIN debavl ON debavl.DebiteurNummer = stdbst.DebiteurNummer\n"
    "LEFT JOIN art ON art.Kode = stdbst.ArtikelKode\n"
    "WHERE stdbst.DebiteurNummer BETWEEN :dVanDebiteur AND :dTotEnMetDebiteur\n"
    "AND stdbst.ArtikelKode BETWEEN :dVanArtikel AND :dTotEnMetArtikel\n"
    "ORDER BY stdbst.DebiteurNummer, stdbst.ArtikelKode");

namespace {

const QString Nummer = QStringLiteral("DebiteurNummer");
const QString Artikel = QStringLiteral("ArtikelKode");
// These names complete column names of stdbst, as in StandaardAantalMaandag and UZ1AantalMaandag,
// so they must match the table's definition. The position in the list is also the day number for
// DagKoppen and DagPlek.
const QStringList Dagen = {QStringLiteral("Maandag"), QStringLiteral("Dinsdag"), QStringLiteral("Woensdag"),
                           QStringLiteral("Donderdag"), QStringLiteral("Vrijdag"), QStringLiteral("Zaterdag"),
                           QStringLiteral("Zondag")};
const QStringList DagKoppen = {QStringLiteral("Ma"), QStringLiteral("Di"), QStringLiteral("Wo"), QStringLiteral("Do"),
                               QStringLiteral("Vr"), QStringLiteral("Za"), QStringLiteral("Zo")};

// Columns, in mm from the left margin.
constexpr double ArtikelLinks = 0, ArtikelBreedte = 14;
constexpr double OmschrijvingLinks = 16, OmschrijvingBreedte = 62;
constexpr double KlantKodeLinks = 80, KlantKodeBreedte = 26;
constexpr double DagLinks = 110, DagStap = 11.4, DagBreedte = 11;

// Day 0 is Monday and starts at 110 mm; Sunday, day 6, starts at 110 + 6 x 11.4 = 178.4 and ends
// at 189.4. Captions, quantities and exceptions all use this place and so line up.
QRectF DagPlek(int dag, double top, double hoogte) { return QRectF(DagLinks + dag * DagStap, top, DagBreedte, hoogte); }

} // namespace

TOntwerpStandaardbestellingenForm::TOntwerpStandaardbestellingenForm(db::Database &bedrijf, const Selectie &selectie,
                                                                     db::Table *bedrijven)
    : LijstOntwerp(
          lijsten::OntwerpOpties(QStringLiteral("Standaard bestellingen")).zonderSelectieRegel().metBedrijven(bedrijven))
{
    StandaardBestellingQuery = std::make_unique<db::Query>(&bedrijf, StandaardBestellingenSql);
    // BETWEEN includes both ends of each range, and a range whose start lies above its end gives
    // no rows. The four values have to be set before open().
    StandaardBestellingQuery->paramByName(QStringLiteral("dVanDebiteur")).setAsInteger(selectie.vanDebiteur);
    StandaardBestellingQuery->paramByName(QStringLiteral("dTotEnMetDebiteur")).setAsInteger(selectie.totEnMetDebiteur);
    StandaardBestellingQuery->paramByName(QStringLiteral("dVanArtikel")).setAsInteger(selectie.vanArtikel);
    StandaardBestellingQuery->paramByName(QStringLiteral("dTotEnMetArtikel")).setAsInteger(selectie.totEnMetArtikel);
    StandaardBestellingQuery->open();
    // The report gets a plain pointer to this cursor, which is built on the query, so both members
    // must stay alive as long as QuickRep uses them.
    m_rijen = std::make_unique<report::DatasetCursor>(*StandaardBestellingQuery);

    QuickRep.setMargins(10, 25, 10, 25);
    QuickRep.element(QStringLiteral("PaginaQRSysData"))->setCaption(QStringLiteral("Pagina  "));
    QuickRep.setDataSet(m_rijen.get());

    // Each customer on a page of his own, headed by his address and the
    // column captions.
    report::Group *klant = QuickRep.addGroup(QStringLiteral("KlantGroupHeaderBand"), Nummer, 25);
    // A new group starts when DebiteurNummer differs from the previous row. That gives one group
    // per customer only because the query sorts on customer first.
    KlantGroupHeaderBand = klant->header();
    KlantGroupHeaderBand->setForceNewPage(true);
    report::Band &kop = *KlantGroupHeaderBand;
    kop.addLabel(QStringLiteral("KlantQRLabel"), QStringLiteral("Klant"), QRectF(ArtikelLinks, 1, ArtikelBreedte, 5))
        ->setBold();
    kop.addField(QStringLiteral("DebiteurNaamQRDBText"), QStringLiteral("DebiteurNaam"),
                 QRectF(OmschrijvingLinks, 1, 100, 5))
        ->setBold();
    kop.addExpression(QStringLiteral("AdresQRExpr"),
                      [this] {
                          // Read during printing, for the row the cursor is on then. For a
                          // customer no longer in debavl both parts are empty and only the blank
                          // between them remains.
                          return m_rijen->value(QStringLiteral("DebiteurStraatnaam")).toString() + QStringLiteral(" ") +
                                 m_rijen->value(QStringLiteral("DebiteurHuisnummer")).toString();
                      },
                      QRectF(OmschrijvingLinks, 6, 100, 5));
    kop.addField(QStringLiteral("DebiteurPostcodeQRDBText"), QStringLiteral("DebiteurPostcode"),
                 QRectF(OmschrijvingLinks, 11, 20, 5));
    kop.addField(QStringLiteral("DebiteurWoonplaatsQRDBText"), QStringLiteral("DebiteurWoonplaats"),
                 QRectF(OmschrijvingLinks + 22, 11, 80, 5));
    kop.addLabel(QStringLiteral("ArtikelKopQRLabel"), QStringLiteral("Artikel"), QRectF(ArtikelLinks, 18, 40, 5))
        ->setBold();
    for (int d = 0; d < 7; ++d)
        kop.addLabel(QStringLiteral("%1KopQRLabel").arg(Dagen[d]), DagKoppen[d], DagPlek(d, 18, 5))
            ->setBold()
            ->alignCenter();
    // A rectangle of height 0 makes a horizontal rule. At 23.5 it lies below the captions, which
    // end at 23, and within the header's height of 25.
    kop.addLine(QStringLiteral("KopQRShape"), QRectF(0, 23.5, Breedte, 0));

    DetailBand->addField(QStringLiteral("ArtikelKodeQRDBText"), Artikel, QRectF(ArtikelLinks, 0.5, ArtikelBreedte, 4.5));
    DetailBand->addField(QStringLiteral("OmschrijvingQRDBText"), QStringLiteral("Omschrijving"),
                         QRectF(OmschrijvingLinks, 0.5, OmschrijvingBreedte, 4.5));
    DetailBand->addField(QStringLiteral("KlantArtikelKodeQRDBText"), QStringLiteral("KlantArtikelKode"),
                         QRectF(KlantKodeLinks, 0.5, KlantKodeBreedte, 4.5))
        ->alignRight();
    for (int d = 0; d < 7; ++d)
        DetailBand->addField(QStringLiteral("StandaardAantal%1QRDBText").arg(Dagen[d]),
                             QStringLiteral("StandaardAantal") + Dagen[d], DagPlek(d, 0.5, 4.5))
            ->alignCenter();

    // Under each article its exceptions, in order; one with neither week
    // filled in is left out, whatever its quantities.
    report::Band *vorige = DetailBand;
    for (int u = 1; u <= 5; ++u) {
        const QString uz = QStringLiteral("UZ%1").arg(u);
        // Each band becomes a child of the one before it, not of DetailBand five times: detail,
        // UZ1, UZ2 and on to UZ5. That chain sets the order, so vorige must move on at the end of
        // each round.
        report::Band *b = vorige->addChild(QStringLiteral("Uitzondering%1Band").arg(u), 4.5);
        UitzonderingBand[u - 1] = b;
        const QString van = uz + QStringLiteral("WeekVan");
        const QString tot = uz + QStringLiteral("WeekTotEnMet");
        // Asked for each row during printing; false leaves the band out. The two names are
        // captured by value because the strings are gone once the loop round ends. One filled week
        // is enough: a WeekVan of 12 alone still prints the band.
        b->beforePrint([this, van, tot](report::Band &) {
            return !m_rijen->value(van).isNull() || !m_rijen->value(tot).isNull();
        });
        b->addExpression(uz + QStringLiteral("WeekQRExpr"),
                         [this, van, tot] {
                             return QStringLiteral("Week") + QStringLiteral(" ") + report::formatValue(m_rijen->value(van)) +
                                    QStringLiteral(" t/m ") + report::formatValue(m_rijen->value(tot));
                         },
                         QRectF(OmschrijvingLinks, 0, OmschrijvingBreedte, 4.5));
        for (int d = 0; d < 7; ++d)
            b->addField(uz + QStringLiteral("Aantal%1QRDBText").arg(Dagen[d]), uz + QStringLiteral("Aantal") + Dagen[d],
                        DagPlek(d, 0, 4.5))
                ->alignCenter();
        vorige = b;
    }
}

// Defined here, where db::Query and report::DatasetCursor are complete types, as deleting them
// through the unique_ptr members requires.
TOntwerpStandaardbestellingenForm::~TOntwerpStandaardbestellingenForm() = default;

TAfdrukkenStandaardBestellingenForm::TAfdrukkenStandaardBestellingenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken standaardbestellingen"), owner)
{
    // The defaults 0 and 99999999 take in every number of up to eight digits, so an untouched
    // window selects all of those.
    ArtikelNummerVanEdit =
        voegInvoerToe(QStringLiteral("ArtikelNummerVanEdit"), QStringLiteral("Artikelnummer van"), QStringLiteral("0"));
    ArtikelNummerTotEnMetEdit = voegInvoerToe(QStringLiteral("ArtikelNummerTotEnMetEdit"), QStringLiteral("tot en met"),
                                              QStringLiteral("99999999"));
    DebiteurnummerVanEdit =
        voegInvoerToe(QStringLiteral("DebiteurnummerVanEdit"), QStringLiteral("Debiteur van"), QStringLiteral("0"));
    DebiteurnummerTotEnMetEdit = voegInvoerToe(QStringLiteral("DebiteurnummerTotEnMetEdit"),
                                               QStringLiteral("tot en met"), QStringLiteral("99999999"));
}

TAfdrukkenStandaardBestellingenForm::~TAfdrukkenStandaardBestellingenForm() = default;

void TAfdrukkenStandaardBestellingenForm::Uitvoeren()
{
    QList<InvoerControle> controles;
    for (QLineEdit *e : {ArtikelNummerVanEdit, ArtikelNummerTotEnMetEdit, DebiteurnummerVanEdit, DebiteurnummerTotEnMetEdit})
        controles << InvoerControle{[e] { return IsGeenGeheelGetal(e); }, GeenGeheelGetalMelding, e};
    if (!ControleerInvoer(controles))
        return;
    // toInt gives 0 for text it cannot read, so the checks above have to come first: otherwise a
    // typing error in an upper bound would quietly become 0 and cut the selection down.
    auto getal = [](const QLineEdit *e) { return e->text().trimmed().toInt(); };
    TOntwerpStandaardbestellingenForm::Selectie s;
    s.vanArtikel = getal(ArtikelNummerVanEdit);
    s.totEnMetArtikel = getal(ArtikelNummerTotEnMetEdit);
    s.vanDebiteur = getal(DebiteurnummerVanEdit);
    s.totEnMetDebiteur = getal(DebiteurnummerTotEnMetEdit);
    // Each run its own layout over its own views: nothing stays open after
    // it, and an empty selection prints nothing.
    TOntwerpStandaardbestellingenForm ontwerp(*HoofdDataModule->ZarnDatabase, s);
    // The layout is a local object and its expressions read through it, so printing or showing
    // must be finished when this call returns.
    AfdrukkenOfTonen(ontwerp.QuickRep, naarScherm());
}
