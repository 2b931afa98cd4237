/*
 * Prints article prices for a range of article codes, from two queries that differ in their price
 * table and columns. A layout owns its query and a cursor over it, which feeds the report. The
 * shared dialog fills the query's two parameters, reopens it and sends the layout's report to the
 * printer or the screen. The two concrete dialogs differ only in their caption and in the layout
 * they create, which must exist before Uitvoeren runs.
 */
#include "catalogue/lijsten/prijsniveaulijsten.h"

#include "catalogue/lijsten/lijstregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QLineEdit>

namespace {

// The join drops price rows whose article is not in art, and DISTINCT merges rows that are equal
// in all the selected columns. The alias Standaard_prijs is the field name the layout's last
// column asks for, so the two must change together.
const QString Prijsniveaus = QStringLiteral(
    "SELECT DISTINCT artprsnv.ArtikelKode, art.Omschrijving, art.Artikelgroepkode, artprsnv.PrijsNiveau, "
    "artprsnv.VerkoopPrijs, art.Verkoopprijs AS Standaard_prijs FROM artprsnv, art "
    "WHERE art.Kode = artprsnv.ArtikelKode AND artprsnv.ArtikelKode >= :Van AND artprsnv.ArtikelKode <= :Tot "
    "ORDER BY artprsnv.ArtikelKode, artprsnv.PrijsNiveau, artprsnv.VerkoopPrijs, art.Omschrijving, "
    "art.Artikelgroepkode, Standaard_prijs");
// Van here is both a date column of artprsac and, as :Van, the lower article code; the two are
// unrelated.
const QString Actieprijzen = QStringLiteral(
    "SELECT DISTINCT artprsac.ArtikelKode, art.Omschrijving, art.Artikelgroepkode, artprsac.Prijs AS Actieprijs, "
    "artprsac.Van, artprsac.TotEnMet, art.Verkoopprijs AS standaardprijs FROM artprsac, art "
    "WHERE art.Kode = artprsac.ArtikelKode AND artprsac.ArtikelKode >= :Van AND artprsac.ArtikelKode <= :Tot "
    "ORDER BY artprsac.ArtikelKode, Actieprijs, artprsac.Van, artprsac.TotEnMet, art.Omschrijving, "
    "art.Artikelgroepkode, standaardprijs");

lijsten::OntwerpOpties Opties(const QString &titel)
{
    return lijsten::OntwerpOpties(titel).metLettertype(QFont(QStringLiteral("Times New Roman"), 9), -21);
}

} // namespace

ArtikelPrijzenOntwerp::ArtikelPrijzenOntwerp(const QString &titel, const char *queryNaam, const QString &sql)
    : LijstOntwerp(Opties(titel)),
      m_query(std::make_unique<db::Query>(HoofdDataModule->ZarnDatabase, sql))
{
    m_query->setObjectName(QString::fromLatin1(queryNaam));
    // The cursor works on the query by reference, so the query has to be built first and outlive
    // it.
    m_rijen = std::make_unique<report::DatasetCursor>(*m_query);
    QuickRep.setDataSet(m_rijen.get());
}

ArtikelPrijzenOntwerp::~ArtikelPrijzenOntwerp()
{
    // The cursor goes before the query is closed, so that it is never left standing on a closed
    // query.
    m_rijen.reset();
    m_query->close();
}

TOntwerpOverzichtPrijsniveauForm::TOntwerpOverzichtPrijsniveauForm()
    : ArtikelPrijzenOntwerp(QStringLiteral("Overzicht prijsniveau"), "PrijsniveauQuery", Prijsniveaus)
{
    using lijsten::Kolom;
    const QString prijs = QStringLiteral("0.00");
    Kolommen({
        Kolom(QStringLiteral("ArtikelKode"), QStringLiteral("ArtikelKode"), 0, 20).rechts(),
        Kolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 24, 60),
        Kolom(QStringLiteral("Artikelgroepkode"), QStringLiteral("Artikelgroepkode"), 86, 26),
        Kolom(QStringLiteral("PrijsNiveau"), QStringLiteral("PrijsNiveau"), 113, 20).rechts(),
        Kolom(QStringLiteral("VerkoopPrijs"), QStringLiteral("VerkoopPrijs"), 137, 22).rechts().metMasker(prijs),
        Kolom(QStringLiteral("Standaard prijs"), QStringLiteral("Standaard_prijs"), 163, 27).rechts().metMasker(prijs),
    });
}

TOntwerpOverzichtActieprijzenForm::TOntwerpOverzichtActieprijzenForm()
    : ArtikelPrijzenOntwerp(QStringLiteral("Overzicht actieprijzen"), "ActieprijzenQuery", Actieprijzen)
{
    using lijsten::Kolom;
    const QString prijs = QStringLiteral("0.00");
    const QString datum = QStringLiteral("dd-mm-yyyy");
    Kolommen({
        Kolom(QStringLiteral("ArtikelKode"), QStringLiteral("ArtikelKode"), 0, 18).rechts(),
        Kolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 21, 52),
        Kolom(QStringLiteral("Artikelgroepkode"), QStringLiteral("Artikelgroepkode"), 74, 24),
        Kolom(QStringLiteral("Actieprijs"), QStringLiteral("Actieprijs"), 99, 18).rechts().metMasker(prijs),
        Kolom(QStringLiteral("Van"), QStringLiteral("Van"), 120, 20).metMasker(datum),
        Kolom(QStringLiteral("TotEnMet"), QStringLiteral("TotEnMet"), 142, 20).metMasker(datum),
        Kolom(QStringLiteral("Standaard prijs"), QStringLiteral("standaardprijs"), 163, 27).rechts().metMasker(prijs),
    });
}

ArtikelPrijzenDialoog::ArtikelPrijzenDialoog(const QString &caption, QWidget *owner) : TAfdrukDialoog(caption, owner)
{
    // The proposed bounds, 0 up to and including 99999999, cover every article code of at most
    // eight digits.
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Artikelkode van"), QStringLiteral("0"), 8);
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"), QStringLiteral("99999999"), 8);
}

ArtikelPrijzenDialoog::~ArtikelPrijzenDialoog() = default;

void ArtikelPrijzenDialoog::Uitvoeren()
{
    // One empty bound is enough to stop the run, before the query is touched.
    if (IsLeeg(VanEdit) || IsLeeg(TotEnMetEdit)) {
        lijsten::OnjuisteSelectie(VanEdit);
        return;
    }
    db::Query &q = *m_ontwerp->Query();
    // The query may still be open from an earlier run; closing it makes the next open use the new
    // bounds.
    q.close();
    q.paramByName(QStringLiteral("Van")).setAsInteger(lijstregels::GrensOfHoogste(VanEdit->text()));
    q.paramByName(QStringLiteral("Tot")).setAsInteger(lijstregels::GrensOfHoogste(TotEnMetEdit->text()));
    q.open();
    // The selection line shows the texts as typed, not the numbers used: with "abc" as upper bound
    // the query runs to 2147483647 while "abc" is passed on for the line.
    m_ontwerp->ZetSelectie(VanEdit->text(), TotEnMetEdit->text());
    Herstel herstel;
    lijsten::OpenVoorRun(herstel, *HoofdDataModule->BedrijfsKonstantenTabel);
    AfdrukkenOfTonen(m_ontwerp->QuickRep, naarScherm());
}

TAfdrukkenPrijsniveauForm::TAfdrukkenPrijsniveauForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken prijsniveau"), owner)
{
    // The base class leaves m_ontwerp empty and Uitvoeren uses it without a test, so each concrete
    // dialog has to fill it in its constructor.
    m_ontwerp = std::make_unique<TOntwerpOverzichtPrijsniveauForm>();
}

TAfdrukkenActieprijzenForm::TAfdrukkenActieprijzenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken actieprijzen"), owner)
{
    m_ontwerp = std::make_unique<TOntwerpOverzichtActieprijzenForm>();
}
