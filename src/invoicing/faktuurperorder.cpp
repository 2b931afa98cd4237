/*
 * Sets up the collective invoice that keeps the lines of an order together under a heading. The
 * constructor builds the bands once and hangs lambdas on them, which read their amounts only when
 * a band prints. During a run two lookup tables are open, work rows are counted and each is judged
 * for a line or a remark, and the totals block prints the base class's sums. m_opmerking and
 * m_toeslag carry values from the hooks to the printed elements, so they must be filled before
 * those elements print.
 */
#include "invoicing/faktuurperorder.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

using namespace invoicing;

namespace {

const QString kNetto = QStringLiteral("##,###,##0.00");
const QString kFust = QStringLiteral("##,##0.00");

} // namespace

// The two lookup tables are made from HoofdDataModule's ZarnDatabase, so the data module must
// exist before this form does, even when werkTabel is given. They are only set up here;
// OpenTabellen opens them.
TOntwerpVerzamelPerOrderFaktuurForm::TOntwerpVerzamelPerOrderFaktuurForm(db::Table *werkTabel)
    : TOntwerpFaktuurForm(Indeling::PerOrder,
                          werkTabel ? werkTabel : HoofdDataModule->VerzamelFaktuurPerDebiteurPerOrderTable,
                          {102.7, 4.8, 5.0, 39.2, 6.3, 16, 96.5}),
      m_klokKlanten(std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("Commis.db"))),
      m_orderRegels(std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("ordrg.DB")))
{
    QuickRep.setTitle(QStringLiteral("VerzamelPerOrderFaktuurQuickRep"));
    // The field order must match the order of the values in the findKey call for the remark:
    // order, line, article.
    m_orderRegels->setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    BouwRegels();
    BouwTotalen();
}

// Defined here, where db.h makes db::Table a complete type; the headers only declare it, and the
// unique_ptr members need the full type to delete their tables.
TOntwerpVerzamelPerOrderFaktuurForm::~TOntwerpVerzamelPerOrderFaktuurForm() = default;

void TOntwerpVerzamelPerOrderFaktuurForm::BouwRegels()
{
    // A new heading starts when OrderNummer changes, so the work table must deliver the rows of
    // one order next to each other; otherwise an order gets several headings.
    report::Group *order = QuickRep.addGroup(QStringLiteral("OrderQRGroup"), QStringLiteral("OrderNummer"), 6.3);
    report::Band *o = order->header();
    o->addFrame(QStringLiteral("OrderQRShape"), QRectF(0, 0.4, 190, 5.5))->setFill(QColor(0xE4, 0xE4, 0xE4))->setPenWidth(0);
    Tekst(o, QStringLiteral("OrderNummerQRLabel"), QStringLiteral("Order nummer:"), 2, 1.2, 25);
    Veld(o, QStringLiteral("OrderNummerQRDBText"), QStringLiteral("OrderNummer"), 28, 1.2, 25, QStringLiteral("0"));
    Tekst(o, QStringLiteral("LevDatumQRLabel"), QStringLiteral("Lev. datum:"), 70, 1.2, 20);
    Veld(o, QStringLiteral("OrderDatumQRDBText"), QStringLiteral("OrderDatum"), 91, 1.2, 30);
    // Headings count towards maxBanden (16) just as lines and remarks do: one heading, 14 lines
    // and 2 remarks make 17 bands, which sends the totals to a page of their own.
    TelOpPagina(o);

    DetailBand = QuickRep.addBand(report::BandType::Detail, QStringLiteral("DetailBand1"), m_maten.regel);
    using Inhoud = FaktuurKolom::Inhoud;
    Kolommen({FaktuurKolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"),
                           QStringLiteral("ArtikelOmschrijving"), 0, 85),
              FaktuurKolom(QStringLiteral("Aantal"), QStringLiteral("Aantal"), QStringLiteral("Aantal"), 87, 18).rechts(),
              FaktuurKolom(QStringLiteral("Prijs"), QStringLiteral("Prijs"), QStringLiteral("Prijs"), 107, 18)
                  .rechts()
                  .metMasker(QStringLiteral("0.000")),
              FaktuurKolom(QStringLiteral("Btw"), QStringLiteral("BTW"), QStringLiteral("BTW"), 127, 10).midden(),
              FaktuurKolom(QStringLiteral("Korting"), QStringLiteral("Korting"), QString(), 139, 18)
                  .rechts()
                  .met(Inhoud::Korting),
              FaktuurKolom(QStringLiteral("NettoBedrag"), QStringLiteral("Netto bedrag"), QString(), 160, 30)
                  .rechts()
                  .met(Inhoud::Netto)},
             0.5);
    report::Band *d = DetailBand;
    // Counts the row first and only then decides whether it prints, since rows that stay off the
    // paper still belong in the totals. Klant() comes before the counting so that the row's
    // customer has been looked up by then.
    d->beforePrint([this](report::Band &) {
        Klant();
        TotaalRegel r;
        r.Netto = Waarde(QStringLiteral("NettoBedrag")).toDouble();
        r.KortingsBedrag = Waarde(QStringLiteral("KortingsBedrag")).toDouble();
        r.BTW = Waarde(QStringLiteral("BTW")).toString();
        r.Aantal = Waarde(QStringLiteral("Aantal")).toDouble();
        r.Tekst = Waarde(QStringLiteral("ArtikelOmschrijving")).toString();
        TelRegel(r);
        // False keeps the line off the page: a crate line with quantity 10 has been counted above
        // but prints nothing here, and the same goes for a row with quantity 0.
        return r.Aantal != 0 && !IsFustRegel(r.Tekst);
    });
    TelOpPagina(d);

    // The remark of an order text line, under the line before it.
    report::Band *c = d->addChild(QStringLiteral("ChildBand1"), m_maten.regel);
    // The lambda reads m_opmerking at print time, after the hook below has filled it for the
    // current row.
    c->addExpression(QStringLiteral("OpmerkingQRDBText"), [this] { return m_opmerking; }, QRectF(0, 0.5, 190, 4))
        ->setAutoStretch();
    // Only rows with article code 0 count as text lines; for other rows, or with the remarks
    // switched off, this band is skipped.
    c->beforePrint([this](report::Band &) {
        if (!TekstRegelsAfdrukken || Waarde(QStringLiteral("ArtikelKode")).toInt() != 0)
            return false;
        // Emptied first, so that a row whose order line is not found prints an empty remark and
        // not that of an earlier row.
        m_opmerking.clear();
        if (m_orderRegels->active() &&
            m_orderRegels->findKey({Waarde(QStringLiteral("OrderNummer")), Waarde(QStringLiteral("RegelNummer")),
                                    Waarde(QStringLiteral("ArtikelKode"))}))
            m_opmerking = m_orderRegels->fieldByName(QStringLiteral("Opmerking")).asString();
        return true;
    });
    TelOpPagina(c);
}

void TOntwerpVerzamelPerOrderFaktuurForm::BouwTotalen()
{
    report::Band *b = SummaryDebiteurBand;
    b->addFrame(QStringLiteral("FustQRShape"), QRectF(0, 0.5, 190, 6));
    Tekst(b, QStringLiteral("FustHuurQRLabel"), QStringLiteral("Fust (huur)"), 2, 1.5, 25);
    // Getoond() is called inside the lambda, so it gives the totals of the invoice being printed;
    // calling it while building would fix the amount before a row was counted.
    Bedrag(b, QStringLiteral("FustHuurQRExpr"), [this] { return Getoond().FustHuur; }, 28, 1.5, 22, kFust);
    Tekst(b, QStringLiteral("FustEenmaligQRLabel"), QStringLiteral("Fust (eenmalig)"), 65, 1.5, 28);
    Bedrag(b, QStringLiteral("FustEenmaligQRExpr"), [this] { return Getoond().FustEenmalig; }, 94, 1.5, 22, kFust);
    Tekst(b, QStringLiteral("FustStatiegeldQRLabel"), QStringLiteral("Fust (statiegeld)"), 128, 1.5, 30);
    Bedrag(b, QStringLiteral("FustStatiegeldQRExpr"), [this] { return Getoond().FustStatiegeld; }, 160, 1.5, 28,
           kFust);

    b->addFrame(QStringLiteral("TotalenQRShape"), QRectF(0, 8, 190, 17));
    // Heights in mm within the block: captions at 9 and amounts at 14, both inside the frame that
    // runs from 8 to 25.
    const double kop = 9, waarde = 14;
    // The VAT percentages come from the company cursor and not from the work table. This helper
    // may capture by reference because it is used only during building; the lambdas that run at
    // print time capture just `this`.
    auto bedrijfsVeld = [&](const QString &naam, const QString &veld, double links) {
        return Veld(b, naam, veld, links, kop, 7)->setDataSet(m_bedrijf.get());
    };
    Tekst(b, QStringLiteral("NettoQRLabel"), QStringLiteral("netto bedrag"), 1, kop, 25);
    Bedrag(b, QStringLiteral("NettoQRExpr"), [this] { return Getoond().Goederen; }, 1, waarde, 25, kNetto);
    b->addExpression(QStringLiteral("VakQRLabel"), [this] { return m_toeslag.Kop; }, QRectF(28, kop, 6, 4));
    b->addExpression(QStringLiteral("VakPercQRLabel"), [this] { return m_toeslag.Percentage; },
                     QRectF(34, kop, 9, 4));
    Tekst(b, QStringLiteral("ProcentQRLabel"), QStringLiteral("%"), 43, kop, 4);
    // Surcharge and commission share one place under the heading from m_toeslag. When one of them
    // is 0 the sum is simply the other: 0 and 12.50 give 12.50.
    Bedrag(b, QStringLiteral("VakQRExpr"), [this] { return Getoond().VAKBedrag + Getoond().CommissieBedrag; }, 28,
           waarde, 20, kNetto);
    Tekst(b, QStringLiteral("BtwLaagQRLabel"), QStringLiteral("btw %"), 50, kop, 9);
    bedrijfsVeld(QStringLiteral("BtwLaagQRDBText"), QStringLiteral("BTWLaag"), 60);
    Tekst(b, QStringLiteral("BasisLaagQRLabel"), QStringLiteral("basis"), 66, kop, 18);
    Bedrag(b, QStringLiteral("BasisLaagQRExpr"), [this] { return Getoond().BasisLaag; }, 62, waarde, 22, kNetto);
    Tekst(b, QStringLiteral("BedragLaagQRLabel"), QStringLiteral("bedrag"), 88, kop, 16);
    Bedrag(b, QStringLiteral("BedragLaagQRExpr"), [this] { return Getoond().BTWLaag; }, 86, waarde, 18, kNetto);
    Tekst(b, QStringLiteral("BtwHoogQRLabel"), QStringLiteral("btw %"), 107, kop, 9);
    bedrijfsVeld(QStringLiteral("BtwHoogQRDBText"), QStringLiteral("BTWHoog"), 117);
    Tekst(b, QStringLiteral("BasisHoogQRLabel"), QStringLiteral("basis"), 123, kop, 18);
    Bedrag(b, QStringLiteral("BasisHoogQRExpr"), [this] { return Getoond().BasisHoog; }, 119, waarde, 22, kNetto);
    Tekst(b, QStringLiteral("BedragHoogQRLabel"), QStringLiteral("bedrag"), 145, kop, 16);
    Bedrag(b, QStringLiteral("BedragHoogQRExpr"), [this] { return Getoond().BTWHoog; }, 143, waarde, 18, kNetto);
    Tekst(b, QStringLiteral("BtwTotaalQRLabel"), QStringLiteral("btw totaal"), 165, kop, 24);
    Bedrag(b, QStringLiteral("BtwTotaalQRExpr"), [this] { return Getoond().BTWTotaal; }, 162, waarde, 27, kNetto);
    Tekst(b, QStringLiteral("FaktuurBedragQRLabel"), QStringLiteral("FAKTUURBEDRAG"), 110, 20, 34)->setBold();
    Tekst(b, QStringLiteral("EuroQRLabel"), QStringLiteral("\u20AC"), 150, 20, 6)->setBold();
    Bedrag(b, QStringLiteral("FaktuurBedragQRExpr"), [this] { return Getoond().Bruto; }, 160, 20, 29, kNetto)
        ->setBold();
    // Starts 1 mm below the frame, which ends at 8 + 17 = 25 mm; the block is 39.2 mm high, which
    // leaves 13.2 mm for these lines.
    KortingEnSlotRegels(26);
}

// Remembers the answer per customer, so a customer's setting is looked up once in a run however
// often it is asked for. The "N" used when the customer table is not open is remembered too.
QString TOntwerpVerzamelPerOrderFaktuurForm::FustInstelling(int debiteurNummer)
{
    auto it = m_fust.constFind(debiteurNummer);
    if (it != m_fust.constEnd())
        return *it;
    const QString fust = m_klokKlanten->active() ? KlokKlantFust(*m_klokKlanten, debiteurNummer) : QStringLiteral("N");
    m_fust.insert(debiteurNummer, fust);
    return fust;
}

void TOntwerpVerzamelPerOrderFaktuurForm::OpenTabellen()
{
    // Drops the answers of the previous run, so that changed settings, or a table that was absent
    // then, are picked up now.
    m_fust.clear();
    // Without this table the run still goes on: it stays closed and FustInstelling answers "N".
    if (m_klokKlanten->exists())
        m_klokKlanten->open();
    // The remarks setting must be in place before the run starts; switched on later, the table is
    // still closed and the remarks print empty.
    if (TekstRegelsAfdrukken)
        m_orderRegels->open();
}

void TOntwerpVerzamelPerOrderFaktuurForm::SluitTabellen()
{
    // Closes both tables whatever the remarks setting is by now, as it may have changed since they
    // were opened.
    m_klokKlanten->close();
    m_orderRegels->close();
}

void TOntwerpVerzamelPerOrderFaktuurForm::VoorTotalen(const FaktuurKlant &klant)
{
    // Sets the heading and percentage that the totals block reads, from this customer's totals
    // setting and the percentage text of the run.
    m_toeslag = BepaalToeslagKop(klant.Totalen, VuilafvoerkostenPercentage);
}
