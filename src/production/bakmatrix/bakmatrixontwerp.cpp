/*
 * Lays out the matrix on landscape pages and prints it as a first page set followed by
 * continuation sets. One base constructor builds the bands for all variants, and its expressions
 * look up headers and cells at print time through the set's first column. The first set owns the
 * open work table and has it rebuilt when its run starts. Continuation sets borrow that table and
 * the customer list, so they can be made only after the first set has run and while it still
 * exists. The closing function drives this order and carries the next column from set to set.
 */
#include "production/bakmatrix/bakmatrixontwerp.h"

#include "core/vensters/afdrukdialoog.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/format/format.h"
#include "platform/report/datasetcursor.h"

namespace {

// A4 landscape between the margins, in mm.
constexpr double Breedte = 277;
// Taken from the width only where the articles are printed; otherwise the columns start at the
// left edge.
constexpr double ArtikelBreedte = 62;
constexpr double TotaalBreedte = 16;

const QString PgKode = QStringLiteral("PgKode");
const QString AgKode = QStringLiteral("AgKode");

// Customer columns per variant. The CreateVervolg functions and Vervolg count on these numbers, so
// change them together.
int CapaciteitVan(const BakmatrixSoort &s)
{
    if (!s.breed)
        return 18;
    if (!s.vervolg)
        return 11;
    return s.artikelen ? 12 : 17;
}

// The number 1 is a starting title; DrukPaginasets sets the real sequence number on each
// continuation set.
QString TitelVan(const BakmatrixSoort &s)
{
    return s.vervolg ? QStringLiteral("Bakmatrix - vervolg 1") : QStringLiteral("Bakmatrix");
}

} // namespace

// --- Every variant ------------------------------------------------------------

BakmatrixOpmaak::BakmatrixOpmaak(const BakmatrixSoort &soort, db::Table &matrix, const bool &gecomprimeerd,
                                 const QList<bakmatrix::Klant> &klanten, db::Table *bedrijven)
    : LijstOntwerp(lijsten::OntwerpOpties(TitelVan(soort)).zonderSelectieRegel().metBedrijven(bedrijven)),
      Soort(soort), m_matrix(matrix), m_klanten(klanten), m_gecomprimeerd(gecomprimeerd)
{
    QuickRep.setDocumentKind(QStringLiteral("Bakmatrix"));
    QuickRep.setOrientation(QPageLayout::Landscape);
    // The shared page header and footer, spread over the landscape width.
    QuickRep.element(QStringLiteral("TijdQRSysData"))->setLeft(Breedte - 50);
    QuickRep.element(QStringLiteral("DatumQRSysData"))->setLeft(Breedte - 25);
    for (const char *naam : {"TitelQRLabel", "TitelQRShape", "VoetQRShape", "PaginaQRSysData"}) {
        report::Element *e = QuickRep.element(QString::fromLatin1(naam));
        QRectF g = e->geometry();
        g.setWidth(Breedte);
        e->setGeometry(g);
    }

    const int capaciteit = Capaciteit();
    // Blank headers to begin with. The expressions below read these lists while printing, so
    // VulKolommen can refill them after the layout is made.
    KolomKlantNummer = QList<int>(capaciteit, 0);
    KolomZoekveld1 = KolomZoekveld2 = QStringList(capaciteit, QString());
    // Totaal covers the customers of the whole matrix, not those of one page set, so it is printed
    // once, on the first set.
    const bool totaal = !soort.vervolg;
    const double links = soort.artikelen ? ArtikelBreedte : 0;
    // The columns share what is left: a wide first set has (277 - 62 - 16) / 11, about 18.1 mm
    // each, and a wide continuation without articles 277 / 17, about 16.3 mm.
    const double w = (Breedte - links - (totaal ? TotaalBreedte : 0)) / capaciteit;
    const double totaalLinks = Breedte - TotaalBreedte;
    // Column j counts from 1 and gives up 1 mm of its width as a gap to the next one.
    auto kolom = [&](int j, double top) { return QRectF(links + (j - 1) * w, top, w - 1, 4.5); };
    // Blanks the customer number 0 of an unused column, and sums that come to 0.
    auto noZero = [](report::Element &, QString &t) { t = NoZeroQRExprPrint(t); };

    // Column headers: the customer number and, wide, both search fields.
    const double top = kolomTitelTop();
    if (soort.artikelen)
        PageHeaderBand->addLabel(QStringLiteral("ArtikelQRLabel"), QStringLiteral("Artikel"), QRectF(0, top, 40, 4.5))
            ->setBold();
    for (int j = 1; j <= capaciteit; ++j) {
        const QString n = QString::number(j);
        PageHeaderBand
            ->addExpression(QStringLiteral("KlantNummer") + n + QStringLiteral("QRExpr"),
                            [this, j] { return QString::number(KolomKlantNummer.value(j - 1)); }, kolom(j, top))
            ->alignRight()
            ->setBold()
            ->onPrint(noZero);
        if (soort.breed) {
            PageHeaderBand
                ->addExpression(QStringLiteral("Zoekveld1_") + n + QStringLiteral("QRExpr"),
                                [this, j] { return KolomZoekveld1.value(j - 1); }, kolom(j, top + 5))
                ->alignRight();
            PageHeaderBand
                ->addExpression(QStringLiteral("Zoekveld2_") + n + QStringLiteral("QRExpr"),
                                [this, j] { return KolomZoekveld2.value(j - 1); }, kolom(j, top + 10))
                ->alignRight();
        }
    }
    if (totaal)
        PageHeaderBand->addLabel(QStringLiteral("TotaalQRLabel"), QStringLiteral("Totaal"),
                                 QRectF(totaalLinks, top, TotaalBreedte, 4.5))
            ->alignRight()
            ->setBold();
    // The line lies under three header rows of 5 mm when wide and under one when narrow.
    PageHeaderBand->addLine(QStringLiteral("KolomQRShape"), QRectF(0, top + (soort.breed ? 15 : 5), Breedte, 0));
    PageHeaderBand->setHeight(top + (soort.breed ? 16 : 6));

    // The detail rows and Cel read through this one cursor, so a cell belongs to the row being
    // printed.
    m_rijen = std::make_unique<report::DatasetCursor>(matrix);
    QuickRep.setDataSet(m_rijen.get());

    // The groups, on every variant alike so the rows line up.
    ProduktiegroepGroep = QuickRep.addGroup(QStringLiteral("ProduktiegroepTRGroup"), PgKode, 7);
    report::Band *pg = ProduktiegroepGroep->header();
    pg->addLabel(QStringLiteral("ProduktiegroepQRLabel"), QStringLiteral("Produktiegroep:"), QRectF(0, 1.5, 28, 5))
        ->setBold();
    pg->addField(QStringLiteral("PgKodeQRDBText"), PgKode, QRectF(29, 1.5, 16, 5))->setBold();
    pg->addField(QStringLiteral("PgOmschrijvingQRDBText"), QStringLiteral("PgOmschrijving"), QRectF(46, 1.5, 80, 5))
        ->setBold();
    ArtikelgroepGroep = QuickRep.addGroup(QStringLiteral("ArtikelgroepTRGroup"), AgKode, 6);
    report::Band *ag = ArtikelgroepGroep->header();
    ag->addLabel(QStringLiteral("ArtikelgroepQRLabel"), QStringLiteral("Artikelgroep:"), QRectF(0, 1, 28, 5));
    ag->addField(QStringLiteral("AgKodeQRDBText"), AgKode, QRectF(29, 1, 16, 5));
    ag->addField(QStringLiteral("AgOmschrijvingQRDBText"), QStringLiteral("AgOmschrijving"), QRectF(46, 1, 80, 5));
    // Tested at print time through a reference, because the caller sets the option after the
    // constructor has run. The group's footer uses the same test, so header and footer go
    // together.
    ag->beforePrint([this](report::Band &) { return !m_gecomprimeerd; });

    // The rows.
    if (soort.artikelen) {
        DetailBand->addField(QStringLiteral("ArtikelNummerQRDBText"), QStringLiteral("ArtikelNummer"),
                             QRectF(0, 0, 12, 4.5))
            ->alignRight();
        DetailBand->addField(QStringLiteral("ArtikelOmschrijvingQRDBText"), QStringLiteral("ArtikelOmschrijving"),
                             QRectF(14, 0, ArtikelBreedte - 15, 4.5));
    }
    for (int j = 1; j <= capaciteit; ++j)
        DetailBand
            ->addExpression(QStringLiteral("Aantal") + QString::number(j) + QStringLiteral("QRExpr"),
                            [this, j] {
                                // Null prints empty, but a cell whose lines cancelled out prints
                                // its 0: the detail rows do not pass through noZero.
                                const QVariant v = Cel(j);
                                return v.isNull() ? QString() : fmt::floatToStr(v.toDouble());
                            },
                            kolom(j, 0))
            ->alignRight();
    if (totaal)
        DetailBand->addField(QStringLiteral("TotaalQRDBText"), QStringLiteral("Totaal"),
                             QRectF(totaalLinks, 0, TotaalBreedte, 4.5))
            ->alignRight();

    // The group sums: each customer column and, on first pages, the total.
    auto sommen = [&](report::Band *voet, const QString &soortNaam, const QString &caption) {
        if (soort.artikelen)
            voet->addLabel(soortNaam + QStringLiteral("QRLabel"), caption, QRectF(0, 1, ArtikelBreedte - 1, 4.5))
                ->setBold();
        // A null cell counts as 0 here, so a column beyond the last customer sums to 0 and noZero
        // leaves it empty.
        for (int j = 1; j <= capaciteit; ++j)
            voet->addSum(soortNaam + QString::number(j) + QStringLiteral("QRExpr"),
                         [this, j] { return Cel(j).toDouble(); }, kolom(j, 1))
                ->alignRight()
                ->setBold()
                ->onPrint(noZero);
        if (totaal)
            voet->addSum(soortNaam + QStringLiteral("TotaalQRExpr"), QStringLiteral("Totaal"),
                         QRectF(totaalLinks, 1, TotaalBreedte, 4.5))
                ->alignRight()
                ->setBold()
                ->onPrint(noZero);
    };
    report::Band *agVoet = ArtikelgroepGroep->addFooter(QStringLiteral("ArtikelgroepFooterBand"), 7);
    sommen(agVoet, QStringLiteral("SomArtikelgroep"), QStringLiteral("Totaal artikelgroep"));
    agVoet->beforePrint([this](report::Band &) { return !m_gecomprimeerd; });
    report::Band *pgVoet = ProduktiegroepGroep->addFooter(QStringLiteral("ProduktiegroepFooterBand"), 8);
    sommen(pgVoet, QStringLiteral("SomProduktiegroep"), QStringLiteral("Totaal produktiegroep"));
}

BakmatrixOpmaak::~BakmatrixOpmaak() = default;

int BakmatrixOpmaak::Capaciteit() const { return CapaciteitVan(Soort); }

void BakmatrixOpmaak::ZetTitel(const QString &titel)
{
    QuickRep.setTitle(titel);
    QuickRep.element(QStringLiteral("TitelQRLabel"))->setCaption(titel);
}

QString BakmatrixOpmaak::NoZeroQRExprPrint(const QString &tekst)
{
    if (tekst.isEmpty() || tekst.startsWith(QLatin1String("SUM")))
        return QString();
    bool ok = false;
    const double waarde = fmt::parseNumber(tekst, &ok);
    // The parsed value only decides whether to print; the text itself is returned unchanged. "12"
    // stays "12" and "0" becomes empty.
    return !ok || waarde == 0 ? QString() : tekst;
}

// Column j of the page prints customer column EersteKolom + j - 1; one
// beyond the last customer is a field the table lacks, and prints empty.
QVariant BakmatrixOpmaak::Cel(int j) const
{
    // With EersteKolom 12 and 14 customers, j = 3 reads Aantal14, while j = 4 comes to 15 and
    // gives null without asking the table for a missing field.
    const int k = EersteKolom + j - 1;
    if (k > m_klanten.size())
        return QVariant();
    return m_rijen->value(bakmatrix::AantalVeld(k));
}

// Starts from blank lists, so it can run again after a new build without keeping old headers.
void BakmatrixOpmaak::VulKolommen()
{
    const int capaciteit = Capaciteit();
    KolomKlantNummer = QList<int>(capaciteit, 0);
    KolomZoekveld1 = KolomZoekveld2 = QStringList(capaciteit, QString());
    // Three limits apply: the set's last column, the number of customers and, inside the loop, the
    // places on the page.
    for (int i = EersteKolom; i <= LaatsteKolom && i <= m_klanten.size(); ++i) {
        const int p = i - EersteKolom;
        if (p >= capaciteit)
            break;
        const bakmatrix::Klant &k = m_klanten[i - 1];
        KolomKlantNummer[p] = k.nummer;
        KolomZoekveld1[p] = k.zoekveld1;
        KolomZoekveld2[p] = k.zoekveld2;
    }
}

void BakmatrixOpmaak::NieuwePaginaPerGroep(bool aan) { ProduktiegroepGroep->header()->setForceNewPage(aan); }

// --- The first page set -------------------------------------------------------

namespace {

// The work table held for the life of the layout; made when the company has
// none yet.
std::unique_ptr<db::Table> OpenMatrix(db::Database &zarn)
{
    // Opening needs an existing table. This one has no customer columns yet; the build replaces it
    // with the real ones.
    if (!zarn.tableExists(bakmatrix::TabelNaam))
        db::recreateTable(zarn, bakmatrix::BakmtrxDefinitie(0));
    auto t = std::make_unique<db::Table>(&zarn, bakmatrix::TabelNaam);
    // Index, filter and exclusive use are all set before the table opens. The index gives the
    // order the groups need, and the filter drops rows whose total is 0.
    t->setIndexFieldNames(bakmatrix::Index);
    t->setFilter(bakmatrix::Filter);
    t->setFiltered(true);
    t->setExclusive(true);
    t->open();
    return t;
}

} // namespace

TOntwerpBakmatrixForm::TOntwerpBakmatrixForm(db::Database &zarn, db::Table *bedrijven)
    : TOntwerpBakmatrixForm(zarn, true, bedrijven)
{
}

// The base class needs the table before this class's members exist, so the pointer is released
// here and MatrixTable takes ownership in the body. Gecomprimeerd and KlantenLijst are likewise
// bound before they are constructed, so the base constructor may keep the references but must not
// read them.
TOntwerpBakmatrixForm::TOntwerpBakmatrixForm(db::Database &zarn, bool breed, db::Table *bedrijven)
    : BakmatrixOpmaak({breed, false, true}, *OpenMatrix(zarn).release(), Gecomprimeerd, KlantenLijst, bedrijven),
      m_zarn(zarn)
{
    MatrixTable.reset(&m_matrix);
    // The first set claims its full capacity, 11 columns wide or 18 narrow, even when there are
    // fewer customers.
    LaatsteKolom = Capaciteit();
}

TOntwerpBakmatrixForm::~TOntwerpBakmatrixForm()
{
    // An exception that left a destructor would end the program, so a failure of the engine stops
    // here.
    try {
        MatrixTable->close();
        db::emptyTable(m_zarn, bakmatrix::TabelNaam);
    } catch (const db::DbError &) {
        // The rows go at the next print all the same.
    }
}

// Runs before the first page: builds the table, then fills the headers from the customers it
// returned. False cancels the run.
bool TOntwerpBakmatrixForm::VoorAfdruk()
{
    NieuwePaginaPerGroep(NieuwePagina);
    // Cleared first, so an earlier failure is not taken for one of this run.
    BouwFout = nullptr;
    // The build recreates the table, with another number of fields if need be, so the layout lets
    // go of it first.
    MatrixTable->close();
    try {
        KlantenLijst = bakmatrix::BouwBakmatrix(m_zarn, Selectie);
    } catch (...) {
        // The run stops here; who started it is told.
        BouwFout = std::current_exception();
        KlantenLijst.clear();
    }
    // Opened again after a failed build too, since the cursor and the destructor go on using this
    // table object.
    MatrixTable->open();
    VulKolommen();
    return !BouwFout;
}

TOntwerpSmallBakmatrixForm::TOntwerpSmallBakmatrixForm(db::Database &zarn, db::Table *bedrijven)
    : TOntwerpBakmatrixForm(zarn, false, bedrijven)
{
}

// --- The continuation sets ----------------------------------------------------

BakmatrixVervolg::BakmatrixVervolg(const BakmatrixSoort &soort, TOntwerpBakmatrixForm &eerste, int laatsteKolom,
                                   int eersteKolom, const QString &capaciteitMelding, const Melder &melder)
    : BakmatrixOpmaak(soort, *eerste.MatrixTable, eerste.Gecomprimeerd, eerste.KlantenLijst, nullptr),
      m_eerste(eerste)
{
    LaatsteKolom = laatsteKolom;
    EersteKolom = eersteKolom;
    // Both ends count: columns 12 to 24 are 13, one more than the 12 of a wide set with articles.
    // The message does not stop the construction, and without a melder nothing is said.
    if (LaatsteKolom - EersteKolom + 1 > Capaciteit() && melder)
        melder(capaciteitMelding);
    // The headers can be filled at once because the first set's customers are already known; a set
    // made before that build would get blank headers.
    VulKolommen();
}

bool BakmatrixVervolg::VoorAfdruk()
{
    // Taken from the first set at each run, so the production groups break pages alike on all
    // sets.
    NieuwePaginaPerGroep(m_eerste.NieuwePagina);
    return true;
}

std::unique_ptr<TOntwerpBakvervolgmatrixForm>
TOntwerpBakvervolgmatrixForm::CreateVervolg(TOntwerpBakmatrixForm &owner, int eind, int eerste, const Melder &melder)
{
    // The end is used as given: from column 12, Vervolg asks for 23, which is exactly 12 columns.
    return std::unique_ptr<TOntwerpBakvervolgmatrixForm>(
        new TOntwerpBakvervolgmatrixForm({true, true, true}, owner, eind, eerste, ZarnMelding50, melder));
}

std::unique_ptr<TOntwerpBakvervolgmatrix2Form>
TOntwerpBakvervolgmatrix2Form::CreateVervolg(TOntwerpBakmatrixForm &owner, int eind, int eerste, const Melder &melder)
{
    // Five more than asked: from column 12 the end 23 becomes 28, which fills the 17 columns.
    return std::unique_ptr<TOntwerpBakvervolgmatrix2Form>(
        new TOntwerpBakvervolgmatrix2Form({true, true, false}, owner, eind + 5, eerste, ZarnMelding544, melder));
}

std::unique_ptr<TOntwerpSmallBakvervolgmatrixForm>
TOntwerpSmallBakvervolgmatrixForm::CreateVervolg(TOntwerpBakmatrixForm &owner, int eind, int eerste,
                                                  const Melder &melder)
{
    // One less than asked: from column 19 the end 37 becomes 36, which fills the 18 columns.
    return std::unique_ptr<TOntwerpSmallBakvervolgmatrixForm>(
        new TOntwerpSmallBakvervolgmatrixForm({false, true, true}, owner, eind - 1, eerste, ZarnMelding50, melder));
}

std::unique_ptr<TOntwerpSmallBakvervolgmatrix2Form>
TOntwerpSmallBakvervolgmatrix2Form::CreateVervolg(TOntwerpBakmatrixForm &owner, int eind, int eerste,
                                                   const Melder &melder)
{
    // The same step back as with articles, as this variant also holds 18 columns; they are just
    // wider.
    return std::unique_ptr<TOntwerpSmallBakvervolgmatrix2Form>(
        new TOntwerpSmallBakvervolgmatrix2Form({false, true, false}, owner, eind - 1, eerste, ZarnMelding544, melder));
}

// --- The page sets ------------------------------------------------------------

namespace bakmatrix {

namespace {

// A printer that fails is told; the other sets go on.
void Uitvoer(report::Report &r, bool naarScherm) { AfdrukkenOfTonen(r, naarScherm); }

// Chooses the continuation variant and passes an end of a + 11 or a + 18. The CreateVervolg
// functions turn that into the end that fits, so neither side can change alone.
std::unique_ptr<BakmatrixVervolg> Vervolg(const Afdruk &afdruk, TOntwerpBakmatrixForm &eerste, int a,
                                          const BakmatrixVervolg::Melder &melder)
{
    if (afdruk.breed) {
        if (afdruk.herhalen)
            return TOntwerpBakvervolgmatrixForm::CreateVervolg(eerste, a + 11, a, melder);
        return TOntwerpBakvervolgmatrix2Form::CreateVervolg(eerste, a + 11, a, melder);
    }
    if (afdruk.herhalen)
        return TOntwerpSmallBakvervolgmatrixForm::CreateVervolg(eerste, a + 18, a, melder);
    return TOntwerpSmallBakvervolgmatrix2Form::CreateVervolg(eerste, a + 18, a, melder);
}

} // namespace

void DrukPaginasets(db::Database &zarn, const Selectie &selectie, const Afdruk &afdruk,
                    const BakmatrixVervolg::Melder &melder)
{
    std::unique_ptr<TOntwerpBakmatrixForm> eerste;
    if (afdruk.breed)
        eerste = std::make_unique<TOntwerpBakmatrixForm>(zarn);
    else
        eerste = std::make_unique<TOntwerpSmallBakmatrixForm>(zarn);
    // The options go in before printing, because the build and the page breaks read them when the
    // run starts.
    eerste->Selectie = selectie;
    eerste->Gecomprimeerd = afdruk.gecomprimeerd;
    eerste->NieuwePagina = afdruk.nieuwePagina;
    eerste->ZetTitel(afdruk.titel);
    Uitvoer(eerste->QuickRep, afdruk.naarScherm);
    // Without a built table there is nothing to continue. Throwing also destroys the first set,
    // which closes the table for other workstations.
    if (eerste->BouwFout)
        std::rethrow_exception(eerste->BouwFout);
    // Wide without repeated articles and with 30 customers: the first set prints 1 to 11, the next
    // 12 to 28, the last starts at 29 and fills two columns, and 46 ends the loop. With 11
    // customers no continuation is made.
    int a = eerste->LaatsteKolom + 1;
    for (int n = 1; a <= eerste->KlantenLijst.size(); ++n) {
        std::unique_ptr<BakmatrixVervolg> v = Vervolg(afdruk, *eerste, a, melder);
        v->ZetTitel(QStringLiteral("Bakmatrix - vervolg ") + QString::number(n));
        Uitvoer(v->QuickRep, afdruk.naarScherm);
        // Follows the end the set really took, not the one asked for, so no customer is skipped or
        // printed twice.
        a = v->LaatsteKolom + 1;
    }
}

} // namespace bakmatrix
