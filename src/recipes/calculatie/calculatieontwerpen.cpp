/*
 * Works out the dry-matter and the price calculation of a recipe and puts each on a sheet to print
 * or preview. The base TDrogeStofBlad draws what both share: titles, a row per record of drgstf
 * and the totals; each derived sheet adds its own rows beneath, with m_onder as the running
 * vertical position. Labels are made empty and filled by name afterwards, so the Zet methods must
 * run before output. The two functions at the end take a run through its steps: read the recipe's
 * lines, open drgstf, calculate, fill the sheet and output it while drgstf is still open.
 */
#include "recipes/calculatie/calculatieontwerpen.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/afdrukdialoog.h"
#include "platform/db/db.h"
#include "platform/format/format.h"
#include "platform/report/datasetcursor.h"

#include <QWidget>

namespace {

using drogestof::CalculatieUitslag;

// The closing 0 keeps one digit, so a weight of zero shows as 0 and not as an empty cell.
const QString Gewicht = QStringLiteral("###,###,##0");
// Serves the price column of the detail rows too, so a change here shows in both.
const QString Percentage = QStringLiteral("0.00;0;");

// Where the columns stand, in mm from the left margin.
constexpr double kGrondstof = 0, kGrondstofB = 65;
// Each pair is a left edge and a width (B), and must end before the next column starts: 68 + 20 =
// 88, before 90.
constexpr double kPctDeeg = 68, kPctDeegB = 20;
constexpr double kGramDeeg = 90, kGramDeegB = 25;
constexpr double kPctDroog = 118, kPctDroogB = 17;
constexpr double kGramDroog = 137, kGramDroogB = 23;
// Used twice: for the raw-material prices in the detail rows and for the amounts below the totals,
// which so stand in one column.
constexpr double kPrijs = 165, kPrijsB = 25;
// The step from one summary row to the next; Regel makes its labels half a millimetre lower, so
// rows do not touch.
constexpr double kRij = 5;

QString AlsGewicht(qint64 gram) { return fmt::formatFloat(Gewicht, double(gram)); }
// A weight that is absent gives an empty cell, which keeps it apart from a weight of 0.
// AlsPercentage does the same.
QString AlsGewicht(const std::optional<qint64> &gram) { return gram ? AlsGewicht(*gram) : QString(); }
QString AlsPercentage(const std::optional<double> &p) { return p ? fmt::formatFloat(Percentage, *p) : QString(); }
// Money and minutes: two decimals, nothing rounded before.
QString AlsBedrag(double waarde) { return fmt::formatFixed(waarde, 2); }

// The calculation's lines as the recipe holds them now; the recipe window
// is left on its first line.
std::vector<drogestof::CalculatieRegel> LeesRegels(db::Table &regels)
{
    // The lines are copied to a vector, so the calculation no longer depends on where the recipe
    // table stands. Reading moves that table, hence the step back to its first line.
    std::vector<drogestof::CalculatieRegel> uit = drogestof::LeesCalculatieRegels(regels);
    regels.first();
    return uit;
}

// drgstf for this run: opened exclusively (another workstation's run is
// refused naming its user) and closed afterwards when it was closed.
class DrogeStofTabel {
public:
    // m_open notes whether the table was open before this object touched it. It is initialised
    // through m_tabel, so m_tabel must stay declared first.
    DrogeStofTabel() : m_tabel(*HoofdDataModule->DrogeStofBerekeningTabel), m_open(m_tabel.active())
    {
        if (!m_open)
            m_tabel.open();
    }
    // Closes just what the constructor opened. As a destructor it also runs when the calculation
    // throws, so the exclusive hold does not linger.
    ~DrogeStofTabel()
    {
        if (!m_open)
            m_tabel.close();
    }
    db::Table &operator*() { return m_tabel; }

private:
    db::Table &m_tabel;
    bool m_open;
};

// The texts must match exactly, capitals included. With another action nothing is output, although
// the calculation has been done by then.
void Uitvoer(report::Report &r, const QString &actie)
{
    if (actie == QLatin1String("Printen"))
        AfdrukkenOfTonen(r, false);
    else if (actie == QLatin1String("Preview"))
        AfdrukkenOfTonen(r, true);
}

} // namespace

// Builds titles and detail columns, and starts the summary band. The totals wait for BouwTotalen,
// which the derived constructor calls with its own label names. The rows come from the shared
// drgstf table, which must be open at output. metPrijs adds the price column and selects the
// spelling of the two weight headings.
TDrogeStofBlad::TDrogeStofBlad(const QString &titel, bool metPrijs)
    : LijstOntwerp(lijsten::OntwerpOpties(titel).zonderSelectieRegel()), m_metPrijs(metPrijs),
      m_rijen(std::make_unique<report::DatasetCursor>(*HoofdDataModule->DrogeStofBerekeningTabel))
{
    using report::BandType;
    QuickRep.setDataSet(m_rijen.get());
    TitleBand = QuickRep.addBand(BandType::Title, QStringLiteral("TitleBand"), 23);
    TitleBand->addLabel(QStringLiteral("ArtikelOmschrijvingQRLabel"), QString(), QRectF(0, 1, Breedte, 6))
        ->setBold()
        ->setFontPixelHeight(-16);
    // Centred over its two columns, % and GRAM: from 68 to 90 + 25 = 115, thus 47 wide. The net
    // heading likewise spans 118 to 160.
    TitleBand->addLabel(QStringLiteral("BrutogewichtQRLabel"),
                        metPrijs ? QStringLiteral("Bruto gewicht") : QStringLiteral("Brutogewicht"),
                        QRectF(kPctDeeg, 9, kGramDeeg + kGramDeegB - kPctDeeg, 5))
        ->setBold()
        ->alignCenter();
    TitleBand->addLabel(QStringLiteral("NettogewichtQRLabel"),
                        metPrijs ? QStringLiteral("Netto gewicht") : QStringLiteral("Nettogewicht"),
                        QRectF(kPctDroog, 9, kGramDroog + kGramDroogB - kPctDroog, 5))
        ->setBold()
        ->alignCenter();
    const struct {
        const char *naam, *tekst;
        double links, breedte;
    } titels[] = {
        {"GrondstofQRLabel", "Grondstof", kGrondstof, kGrondstofB},
        {"PercentageDeegQRLabel", "%", kPctDeeg, kPctDeegB},
        {"GramDeegQRLabel", "GRAM", kGramDeeg, kGramDeegB},
        {"PercentageDrogeStofQRLabel", "%", kPctDroog, kPctDroogB},
        {"GramDrogeStofQRLabel", "GRAM", kGramDroog, kGramDroogB},
        {"PrijsQRLabel", "PRIJS", kPrijs, kPrijsB},
    };
    for (const auto &t : titels) {
        // Leaves out the title of the price column under the same condition as its field further
        // down; the two must go together.
        if (!metPrijs && QLatin1String(t.naam) == QLatin1String("PrijsQRLabel"))
            continue;
        report::Element *e = TitleBand->addLabel(QString::fromLatin1(t.naam), QString::fromLatin1(t.tekst),
                                                 QRectF(t.links, 15, t.breedte, 5));
        e->setBold();
        // The raw-material column is the one that starts at 0 and it holds text; the others hold
        // figures and line up on the right. The fields below use the same test.
        if (t.links > 0)
            e->alignRight();
    }
    TitleBand->addLine(QStringLiteral("TitelLijnQRShape"), QRectF(0, 21, Breedte, 0));

    const auto veld = [this](const char *veldNaam, double links, double breedte, const QString &masker) {
        DetailBand->addField(QString::fromLatin1(veldNaam) + QStringLiteral("QRDBText"), QString::fromLatin1(veldNaam),
                             QRectF(links, 0.5, breedte, 4.5), masker)
            ->setAlignment(links > 0 ? int(Qt::AlignRight | Qt::AlignTop) : int(Qt::AlignLeft | Qt::AlignTop));
    };
    veld("GrondstofOmschrijving", kGrondstof, kGrondstofB, QString());
    veld("PercentageDeeg", kPctDeeg, kPctDeegB, Percentage);
    veld("GrammenDeeg", kGramDeeg, kGramDeegB, Gewicht);
    veld("PercentageDrogeStof", kPctDroog, kPctDroogB, Percentage);
    veld("GrammenDrogeStof", kGramDroog, kGramDroogB, Gewicht);
    if (metPrijs)
        veld("Prijs", kPrijs, kPrijsB, Percentage);

    // The height stays 0 until the rows are in place; BouwTotalen sets it, and the derived sheets
    // set it again after adding theirs.
    SummaryBand = QuickRep.addBand(BandType::Summary, QStringLiteral("SummaryBand"), 0);
    SummaryBand->addLine(QStringLiteral("SubtotaalLijnQRShape"), QRectF(kPctDeeg, 0.5, Breedte - kPctDeeg, 0));
    // The first row starts just beneath the line at 0.5.
    m_onder = 1;
}

TDrogeStofBlad::~TDrogeStofBlad() = default;

// Places one label at the current m_onder without moving it, so several calls fill one row. The
// caller adds kRij when the row is complete.
void TDrogeStofBlad::Regel(const QString &naam, const QString &tekst, double links, double breedte, bool rechts)
{
    report::Element *e = SummaryBand->addLabel(naam, tekst, QRectF(links, m_onder, breedte, kRij - 0.5));
    if (rechts)
        e->alignRight();
}

// Must run before ZetBlad, which finds the labels through the names kept here; the two sheets name
// them differently. The rows land at 1, 6, 11, 16 and 21.
void TDrogeStofBlad::BouwTotalen(const Totaallabels &namen)
{
    m_namen = namen;
    // dough column, dry-matter column; the raw-material cost beside the
    // first subtotals in the price calculation.
    Regel(namen.subTotaal1Deeg, QString(), kGramDeeg, kGramDeegB, true);
    Regel(namen.subTotaal1DrogeStof, QString(), kGramDroog, kGramDroogB, true);
    if (m_metPrijs)
        Regel(QStringLiteral("TotaalPrijsQRDesignLabel"), QString(), kPrijs, kPrijsB, true);
    m_onder += kRij;
    Regel(QStringLiteral("SiwDervingQRLabel"), QStringLiteral("Siw / Derving %"), 0, 35);
    Regel(QStringLiteral("GistverliesQRLabel"), QString(), 36, 20, true);
    Regel(namen.gistverliesDeeg, QString(), kGramDeeg, kGramDeegB, true);
    Regel(namen.gistverliesDrogeStof, QString(), kGramDroog, kGramDroogB, true);
    m_onder += kRij;
    // The dough column ends on this row. The weighing allowance and the total after it are shown
    // for dry matter alone.
    Regel(namen.totaalDeeg, QString(), kGramDeeg, kGramDeegB, true);
    Regel(namen.subTotaal2DrogeStof, QString(), kGramDroog, kGramDroogB, true);
    m_onder += kRij;
    Regel(QStringLiteral("AfweegspelingTekstQRLabel"), QStringLiteral("Afweegspeling %"), 0, 35);
    Regel(QStringLiteral("AfweegspelingQRLabel"), QString(), 36, 20, true);
    Regel(namen.afweegspelingDrogeStof, QString(), kGramDroog, kGramDroogB, true);
    m_onder += kRij;
    Regel(namen.totaalDrogeStof, QString(), kGramDroog, kGramDroogB, true);
    // Three millimetres extra set the derived sheet's rows apart from the totals: 21 + 5 + 3 = 29,
    // where their first row comes.
    m_onder += kRij + 3;
    SummaryBand->setHeight(m_onder);
}

// A name the report does not have is passed over without a message. A label renamed in one place
// but not in the other therefore just stays empty on paper.
void TDrogeStofBlad::Zet(const QString &label, const QString &tekst)
{
    if (report::Element *e = QuickRep.element(label))
        e->setCaption(tekst);
}

// Fills what both sheets share. It sets captions once and does not follow later changes in the
// result, so a new calculation needs a new call.
void TDrogeStofBlad::ZetBlad(const CalculatieUitslag &u)
{
    const drogestof::Totalen &t = u.totalen;
    Zet(QStringLiteral("ArtikelOmschrijvingQRLabel"), u.omschrijving);
    Zet(m_namen.subTotaal1Deeg, AlsGewicht(t.deeg));
    Zet(m_namen.subTotaal1DrogeStof, AlsGewicht(t.drogeStof));
    Zet(QStringLiteral("GistverliesQRLabel"), AlsPercentage(u.artikel.gistverlies));
    Zet(m_namen.gistverliesDeeg, AlsGewicht(t.verliesDeeg));
    Zet(m_namen.gistverliesDrogeStof, AlsGewicht(t.verliesDrogeStof));
    Zet(m_namen.totaalDeeg, AlsGewicht(t.totaalDeeg));
    Zet(m_namen.subTotaal2DrogeStof, AlsGewicht(t.tweedeDrogeStof));
    Zet(QStringLiteral("AfweegspelingQRLabel"), AlsPercentage(u.artikel.afweegspeling));
    Zet(m_namen.afweegspelingDrogeStof, AlsGewicht(t.afweegspeling));
    Zet(m_namen.totaalDrogeStof, AlsGewicht(t.totaalDrogeStof));
}

// The dry-matter sheet: no prices, but beneath the totals two divisions that show how pieces and
// dough weight come about, and then the preparation text.
TOntwerpDrogeStofBerekeningForm2::TOntwerpDrogeStofBerekeningForm2()
    : TDrogeStofBlad(QStringLiteral("Productielijst"), false)
{
    BouwTotalen({QStringLiteral("SubTotaal1DeegInGrammenQRLabel"), QStringLiteral("SubTotaal1DrogeStofInGrammenQRLabel"),
                 QStringLiteral("GistverliesDeegQRLabel"), QStringLiteral("GistverliesDrogeStofQRLabel"),
                 QStringLiteral("TotaalDeegInGrammenQRLabel"), QStringLiteral("SubTotaal2DrogeStofInGrammenQRLabel"),
                 QStringLiteral("AfweegspelingDrogeStofQRLabel"), QStringLiteral("TotaalDrogeStofInGrammenQRLabel")});
    // Total dry matter / dry matter per piece = pieces; total dough / pieces
    // = the dough to weigh out per piece.
    const auto deling = [this](const QString &naam, const QString &tekst, const QString &a, const QString &b,
                               const QString &uitkomst) {
        // One row reading a / b = uitkomst, from left to right at 42, 73 and 104. The element
        // names come from naam, so that must differ per row.
        Regel(naam + QStringLiteral("QRLabel"), tekst, 0, 40);
        Regel(a, QString(), 42, 25, true);
        Regel(naam + QStringLiteral("DeelQRLabel"), QStringLiteral("/"), 68, 4);
        Regel(b, QString(), 73, 25, true);
        Regel(naam + QStringLiteral("IsQRLabel"), QStringLiteral("="), 99, 4);
        Regel(uitkomst, QString(), 104, 25, true);
        m_onder += kRij;
    };
    // With 4500 gram of dry matter in total and 45 per piece, this row comes to 100 pieces; with
    // 6000 gram of dough the next one divides by that same 100 and gives 60 gram to weigh out. The
    // pieces thus need two labels, Aantal1 as outcome and Aantal2 as divisor.
    deling(QStringLiteral("AantalTekst"), QStringLiteral("Aantal"), QStringLiteral("TotaalDrogeStofCheckQRLabel"),
           QStringLiteral("GramPerEenheidQRLabel"), QStringLiteral("Aantal1QRLabel"));
    deling(QStringLiteral("AfweeggewichtTekst"), QStringLiteral("Afweeggewicht (gram)"),
           QStringLiteral("TotaalDeegCheckQRLabel"), QStringLiteral("Aantal2QRLabel"),
           QStringLiteral("AfweeggewichtQRLabel"));
    m_onder += 2;
    // Replaces the height set by BouwTotalen: two rows from 29 end at 39, and with 2 extra the
    // band is 41 high.
    SummaryBand->setHeight(m_onder);
    // A band of its own under the summary, so a long preparation text can stretch without
    // disturbing the rows above. The expression reads m_bereidingsWijze at output, after Zet has
    // filled it.
    report::Band *bereiding = SummaryBand->addChild(QStringLiteral("BereidingsWijzeChildBand"), 6);
    bereiding->addLabel(QStringLiteral("BereidingswijzeQRLabel"), QStringLiteral("Bereidingswijze :"),
                        QRectF(0, 0.5, 40, 5));
    bereiding->addExpression(QStringLiteral("BereidingsWijzeQRDBText"), [this] { return m_bereidingsWijze; },
                             QRectF(42, 0.5, Breedte - 42, 5))
        ->setAutoStretch();
}

// This name hides the base's Zet(label, text), which is why the calls below spell out
// TDrogeStofBlad.
void TOntwerpDrogeStofBerekeningForm2::Zet(const CalculatieUitslag &u, const QString &bereidingsWijze)
{
    ZetBlad(u);
    const drogestof::Totalen &t = u.totalen;
    m_bereidingsWijze = bereidingsWijze;
    // Both checks with two decimals; pieces that cannot be worked out show "0".
    const QString stuks = t.controleStuks ? fmt::formatFixed(*t.controleStuks, 2) : QStringLiteral("0");
    TDrogeStofBlad::Zet(QStringLiteral("TotaalDrogeStofCheckQRLabel"), QString::number(t.totaalDrogeStof));
    TDrogeStofBlad::Zet(QStringLiteral("GramPerEenheidQRLabel"), QString::number(u.artikel.drogestof));
    TDrogeStofBlad::Zet(QStringLiteral("Aantal1QRLabel"), stuks);
    TDrogeStofBlad::Zet(QStringLiteral("TotaalDeegCheckQRLabel"), AlsGewicht(t.totaalDeeg));
    TDrogeStofBlad::Zet(QStringLiteral("Aantal2QRLabel"), stuks);
    TDrogeStofBlad::Zet(QStringLiteral("AfweeggewichtQRLabel"),
                        t.afweeggewicht ? fmt::formatFixed(*t.afweeggewicht, 2) : QStringLiteral("0"));
}

// The price sheet: the price column is on, and beneath the totals a build-up of eleven rows leads
// from raw-material cost to the price per piece.
TOntwerpPrijscalculatieBanketForm::TOntwerpPrijscalculatieBanketForm()
    : TDrogeStofBlad(QStringLiteral("Calculatie"), true)
{
    BouwTotalen({QStringLiteral("SubTotaal1DeegInGrammenQRDesignLabel"),
                 QStringLiteral("SubTotaal1DrogeStofInGrammenQRDesignLabel"), QStringLiteral("GistverliesDeegQRDesignLabel"),
                 QStringLiteral("GistverliesDrogeStofQRDesignLabel"), QStringLiteral("TotaalDeegInGrammenQRDesignLabel"),
                 QStringLiteral("SubTotaal2DrogeStofInGrammenQRDesignLabel"),
                 QStringLiteral("AfweegspelingDrogeStofQRDesignLabel"),
                 QStringLiteral("TotaalDrogeStofInGrammenQRDesignLabel")});
    // Caption, the figure it is computed from with its unit, and the amount.
    const struct {
        const char *tekst, *gegeven, *eenheid, *bedrag;
    } regels[] = {
        {"Totaal grondstof", nullptr, nullptr, "TotaalGrondstofQRLabel"},
        {"Produktieloon", "MinutenQRLabel", "Min.", "ProduktieLoonQRLabel"},
        {nullptr, nullptr, nullptr, "KostenSubtotaal1QRLabel"},
        {"Diverse kosten", "DiverseKostenProcentQRLabel", "%", "DiversekostenQRLabel"},
        {"Verpakkingskosten", "VerkoopkostenPerKGQRLabel", "Per KG", "VerkoopkostenQRLabel"},
        {"Kostprijs", nullptr, nullptr, "KostenSubtotaal2QRLabel"},
        {"Winstopslag", "WinstOpslagProcentQRLabel", "%", "WinstOpslagQRLabel"},
        {nullptr, nullptr, nullptr, "KostenSubtotaal3QRLabel"},
        {"Omzetbelasting", "BtwProcentQRLabel", "%", "OmzetBelastingQRLabel"},
        {"Verkoopprijs", "AantalStuksQRLabel", "Stuks", "VerkoopprijsTotaalQRLabel"},
        {"Verkoopprijs incl. Btw", nullptr, "Per stuk", "VerkoopprijsPerStukQRLabel"},
    };
    int n = 0;
    for (const auto &r : regels) {
        // Rows without a caption are counted too, so the numbers in the element names follow the
        // position in the table: rows 3 and 8 have no Opbouw label.
        ++n;
        if (r.tekst)
            Regel(QStringLiteral("Opbouw%1QRLabel").arg(n), QString::fromUtf8(r.tekst), 0, 45);
        if (r.gegeven)
            Regel(QString::fromLatin1(r.gegeven), QString(), 46, 22, true);
        if (r.eenheid)
            Regel(QStringLiteral("Eenheid%1QRLabel").arg(n), QString::fromUtf8(r.eenheid), 70, 18);
        // The wage row carries one figure more than the others, the wage per minute, squeezed in
        // at 88 after the unit. The empty text stands in for a null pointer, so rows without a
        // figure do not match.
        if (QLatin1String(r.gegeven ? r.gegeven : "") == QLatin1String("MinutenQRLabel"))
            Regel(QStringLiteral("ProduktieLoonPerMinuutQRLabel"), QString(), 88, 22, true);
        Regel(QString::fromLatin1(r.bedrag), QString(), kPrijs, kPrijsB, true);
        m_onder += kRij;
    }
    // Eleven rows of 5 from 29 end at 84, so the band becomes 86 high.
    SummaryBand->setHeight(m_onder + 2);
    // This percentage is a constant, not part of a result, so it is filled once here and Zet
    // leaves it alone.
    TDrogeStofBlad::Zet(QStringLiteral("BtwProcentQRLabel"), fmt::floatToStr(drogestof::OmzetBelastingProcent));
}

// Without a price build-up in the result, just the shared totals and the raw-material cost are
// filled; the amounts of the build-up stay empty.
void TOntwerpPrijscalculatieBanketForm::Zet(const CalculatieUitslag &u, double loonPerMinuut)
{
    ZetBlad(u);
    const auto zet = [this](const char *label, const QString &tekst) {
        TDrogeStofBlad::Zet(QString::fromLatin1(label), tekst);
    };
    zet("TotaalPrijsQRDesignLabel", AlsBedrag(u.totalen.grondstofKosten));
    if (!u.opbouw)
        return;
    const drogestof::PrijsOpbouw &p = *u.opbouw;
    zet("TotaalGrondstofQRLabel", AlsBedrag(p.grondstof));
    zet("MinutenQRLabel", AlsBedrag(p.minuten));
    zet("ProduktieLoonPerMinuutQRLabel", AlsBedrag(loonPerMinuut));
    zet("ProduktieLoonQRLabel", AlsBedrag(p.produktieLoon));
    zet("KostenSubtotaal1QRLabel", AlsBedrag(p.subtotaal1));
    zet("DiverseKostenProcentQRLabel", fmt::floatToStr(u.kosten.diverseKostenProcent));
    zet("DiversekostenQRLabel", AlsBedrag(p.diverseKosten));
    zet("VerkoopkostenPerKGQRLabel", AlsBedrag(u.kosten.verkoopkostenPerKG));
    zet("VerkoopkostenQRLabel", AlsBedrag(p.verpakkingskosten));
    zet("KostenSubtotaal2QRLabel", AlsBedrag(p.kostprijs));
    zet("WinstOpslagProcentQRLabel", fmt::floatToStr(u.kosten.winstOpslagProcent));
    zet("WinstOpslagQRLabel", AlsBedrag(p.winstOpslag));
    // Label names and captions part ways here. The price before tax goes on the row without a
    // caption; the row "Verkoopprijs" gets the total including tax for the number of pieces beside
    // it, and the last row the price per piece.
    zet("KostenSubtotaal3QRLabel", AlsBedrag(p.verkoopprijs));
    zet("OmzetBelastingQRLabel", AlsBedrag(p.omzetBelasting));
    zet("AantalStuksQRLabel", fmt::floatToStr(p.stuks));
    zet("VerkoopprijsTotaalQRLabel", AlsBedrag(p.verkoopprijsInclBtw));
    zet("VerkoopprijsPerStukQRLabel", AlsBedrag(p.perStuk));
}

// Both recipe tables are read where they stand: artikelKode goes to the calculation but does not
// look up the recipe, so the caller must have the right one current.
void UitvoerenDrogeStofBerekening(QWidget *owner, int artikelKode, double aantal, const QString &actie)
{
    // The layout is no widget of its own: the preview finds its parent.
    Q_UNUSED(owner);
    THoofddatamodule *dm = HoofdDataModule;
    const std::vector<drogestof::CalculatieRegel> regels = LeesRegels(*dm->ReceptenIngredientenTabel);
    const QString bereidingsWijze = dm->ReceptenTabel->fieldByName(QStringLiteral("BereidingsWijze")).asString();
    // Declared before the sheet and thus destroyed after it, so drgstf stays open until the output
    // is done.
    DrogeStofTabel drgstf;
    const CalculatieUitslag u =
        drogestof::Bereken(*dm->ZarnDatabase, *drgstf, drogestof::Calculatie::DrogeStof, artikelKode, regels, aantal);
    TOntwerpDrogeStofBerekeningForm2 blad;
    blad.Zet(u, bereidingsWijze);
    Uitvoer(blad.QuickRep, actie);
}

// Takes the same steps as the dry-matter run, with the wage per minute of the current company
// added. The wage is used twice: in the calculation and as a printed figure.
void UitvoerenPrijsCalculatie(QWidget *owner, int artikelKode, double aantal, const QString &actie)
{
    Q_UNUSED(owner);
    THoofddatamodule *dm = HoofdDataModule;
    const std::vector<drogestof::CalculatieRegel> regels = LeesRegels(*dm->ReceptenIngredientenTabel);
    db::Table &bedrijven = *dm->BedrijfsKonstantenTabel;
    // The shared company table is left as it was found: closed again if it was closed. That
    // happens before the calculation starts, since the wage is all that is needed from it.
    const bool bedrijvenOpen = bedrijven.active();
    if (!bedrijvenOpen)
        bedrijven.open();
    const double loon =
        bedrijven.lookup(QStringLiteral("Nummer"), HuidigBedrijfsNummer, QStringLiteral("ProduktieLoonPerMinuut"))
            .toDouble();
    if (!bedrijvenOpen)
        bedrijven.close();
    DrogeStofTabel drgstf;
    const CalculatieUitslag u = drogestof::Bereken(*dm->ZarnDatabase, *drgstf, drogestof::Calculatie::Prijs,
                                                   artikelKode, regels, aantal, loon);
    TOntwerpPrijscalculatieBanketForm blad;
    blad.Zet(u, loon);
    Uitvoer(blad.QuickRep, actie);
}
