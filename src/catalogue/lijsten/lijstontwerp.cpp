/*
 * Builds the layout that the printed lists have in common and gives their dialogs some helpers.
 * The constructor lays out the bands; a list then adds its columns, whose titles settle the final
 * height of the band they are put in. At the start of a run a callback fetches the company's name,
 * sets the printer and lets the list prepare its rows. Beside this stand a cursor that skips rows
 * failing a test, a sorted copy of rows into memory, the opening of a data set for one run, and
 * input checks.
 */
#include "catalogue/lijsten/lijstontwerp.h"

#include "catalogue/lijsten/lijstregels.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/afdrukdialoog.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace lijsten {

LijstOntwerp::LijstOntwerp(const OntwerpOpties &opties) : m_opties(opties)
{
    using report::BandType;
    QuickRep.setTitle(opties.titel);
    QuickRep.setPageSize(QPageSize::A4);
    QuickRep.setOrientation(QPageLayout::Portrait);
    // A4 is 210 mm wide, so margins of 10 mm on both sides leave the 190 mm of Breedte. Changing
    // one means changing the other.
    QuickRep.setMargins(10, 10, 10, 10);
    QuickRep.firstPageHeader = true;
    QuickRep.lastPageFooter = true;
    QuickRep.setFont(opties.lettertype);

    PageHeaderBand = QuickRep.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 0);
    // An expression and not a label, because the name is not known yet: m_bedrijfsNaam is filled
    // at the start of each run.
    PageHeaderBand->addExpression(QStringLiteral("BedrijfsNaamQRLabel"), [this] { return m_bedrijfsNaam; },
                                  QRectF(0, 0, 120, 5));
    PageHeaderBand->addSysData(QStringLiteral("TijdQRSysData"), report::SysData::Time, QRectF(140, 0, 22, 5))
        ->alignRight();
    PageHeaderBand->addSysData(QStringLiteral("DatumQRSysData"), report::SysData::Date, QRectF(165, 0, 25, 5))
        ->alignRight();
    PageHeaderBand->addLabel(QStringLiteral("TitelQRLabel"), opties.titel, QRectF(0, 6, Breedte, 9))
        ->setFontPixelHeight(opties.titelHoogte)
        ->setBold()
        ->alignCenter();
    PageHeaderBand->addLine(QStringLiteral("TitelQRShape"), QRectF(0, 16, Breedte, 0));
    double y = 18;
    // The column titles start at 18 mm, or at 18 + 7 = 25 mm when there is a selection line.
    // KolomTitels reads this position from m_kolomTop and enlarges the band.
    if (opties.selectieRegel) {
        SelectieQRLabel = PageHeaderBand->addLabel(QStringLiteral("SelectieQRLabel"), QString(), QRectF(0, y, Breedte, 5));
        y += 7;
    }
    m_kolomTop = y;
    PageHeaderBand->setHeight(y);

    DetailBand = QuickRep.addBand(BandType::Detail, QStringLiteral("DetailBand"), opties.detailHoogte);

    PageFooterBand = QuickRep.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"), 8);
    PageFooterBand->addLine(QStringLiteral("VoetQRShape"), QRectF(0, 1, Breedte, 0));
    PageFooterBand->addSysData(QStringLiteral("PaginaQRSysData"), report::SysData::PageNumber,
                               QRectF(0, 2, Breedte, 5), QStringLiteral("Pagina "))
        ->alignCenter();

    // The callback outlives the constructor, so it reads the copy in m_opties; opties may refer to
    // a temporary. It also holds this, which fits with the class not being copyable. VoorAfdruk
    // comes last and its result decides whether the run goes on; by then the object is complete,
    // so a list's override is reached.
    QuickRep.beforePrint([this](report::Report &r) {
        db::Table *bedrijven = m_opties.bedrijven ? m_opties.bedrijven : HoofdDataModule->BedrijfsKonstantenTabel;
        m_bedrijfsNaam = BedrijfsNaam(*bedrijven, HuidigBedrijfsNummer);
        RapportPrinterInstellen(r, QStringLiteral("DiversenPrinter"));
        return VoorAfdruk();
    });
}

void LijstOntwerp::ZetSelectie(const QString &van, const QString &totEnMet)
{
    // A list made with zonderSelectieRegel has no such label, and the call then does nothing.
    if (SelectieQRLabel)
        SelectieQRLabel->setCaption(lijstregels::SelectieTekst(van, totEnMet));
}

void LijstOntwerp::Kolommen(const QList<Kolom> &kolommen, report::Band *titelBand)
{
    // One list of columns serves both calls, so each title gets the same left edge, width and
    // alignment as its field.
    KolomTitels(kolommen, 0, titelBand);
    DetailVelden(kolommen);
}

void LijstOntwerp::KolomTitels(const QList<Kolom> &kolommen, int pixelHoogte, report::Band *titelBand)
{
    report::Band *titels = titelBand ? titelBand : PageHeaderBand;
    // In a band of the list's own the titles start 1 mm from the top, whatever that band already
    // holds.
    const double top = titelBand ? 1 : m_kolomTop;
    if (m_opties.kolomKader)
        titels->addFrame(QStringLiteral("KolomQRShape"), QRectF(0, top - 0.5, Breedte, 6));
    int n = 0;
    for (const Kolom &k : kolommen) {
        // Counted before the test for an empty title, so the names follow the column's position:
        // with no title on the second of three columns, the labels are Kolom1 and Kolom3.
        ++n;
        if (k.titel.isEmpty())
            continue;
        report::Element *e = titels->addLabel(QStringLiteral("Kolom%1KopQRLabel").arg(n), k.titel,
                                              QRectF(k.links, top, k.breedte, 5));
        e->setBold()->setAlignment(k.uitlijning | Qt::AlignTop);
        if (pixelHoogte)
            e->setFontPixelHeight(pixelHoogte);
    }
    // With top at 25 the line is drawn at 31.5 mm and the band becomes 33 mm high. With a frame
    // there is no line: at top 18 the frame runs from 17.5 to 23.5 mm and the band becomes 26 mm
    // high.
    const double onder = top + 6.5;
    if (!m_opties.kolomKader)
        titels->addLine(QStringLiteral("KolomLijnQRShape"), QRectF(0, onder, Breedte, 0));
    titels->setHeight(onder + 1.5);
}

void LijstOntwerp::DetailVelden(const QList<Kolom> &kolommen)
{
    for (const Kolom &k : kolommen) {
        const QRectF plek(k.links, 0.5, k.breedte, DetailBand->height() - 0.5);
        // A column without a field is numbered by the elements already in the band. Lists look
        // elements up by these names, so the suffixes below matter too.
        const QString naam = k.veld.isEmpty() ? QStringLiteral("Kolom%1").arg(DetailBand->elements().size() + 1) : k.veld;
        // A value function takes precedence over the field; the field's name then only serves to
        // name the element.
        report::Element *e = k.waarde
                                 ? DetailBand->addExpression(naam + QStringLiteral("QRExpr"), k.waarde, plek, k.masker)
                                 : DetailBand->addField(naam + QStringLiteral("QRDBText"), k.veld, plek, k.masker);
        e->setAlignment(k.uitlijning | Qt::AlignTop);
    }
}

QString BedrijfsNaam(db::Table &bedrijven, int nummer)
{
    return BedrijfsVeld(bedrijven, nummer, QStringLiteral("Naam")).toString();
}

QVariant BedrijfsVeld(db::Table &bedrijven, int nummer, const QString &veld)
{
    // The table is left as it was found: closed again only if it was opened here. The value is
    // fetched before the close.
    const bool open = bedrijven.active();
    if (!open)
        bedrijven.open();
    const QVariant waarde = bedrijven.lookup(QStringLiteral("Nummer"), nummer, veld);
    if (!open)
        bedrijven.close();
    return waarde;
}

// Moves on to the first row that passes, starting with the current one, or to the end of the
// source. Each skipped row is counted so that prior can undo it.
void GefilterdeCursor::overslaan()
{
    while (!m_bron.eof() && !m_toets(m_bron)) {
        m_bron.next();
        ++m_stappen;
    }
}

void GefilterdeCursor::first()
{
    m_bron.first();
    m_stappen = 0;
    overslaan();
}

void GefilterdeCursor::next()
{
    m_bron.next();
    // The step just made counts as one, and overslaan adds the skipped rows. If two failing rows
    // lie between two passing ones, m_stappen becomes 3 and prior goes back three rows.
    m_stappen = 1;
    overslaan();
}

void GefilterdeCursor::prior()
{
    // The count ends at zero, so a second prior without a next in between does not move.
    for (; m_stappen > 0; --m_stappen)
        m_bron.prior();
}

void VulOpGevouwenVolgorde(report::ListCursor &doel, report::Cursor &bron, const QStringList &velden,
                           const QString &volgordeVeld, const GefilterdeCursor::Toets &toets)
{
    struct Rij {
        QString sleutel;
        QVariantList waarden;
    };
    std::vector<Rij> rijen;
    for (bron.first(); !bron.eof(); bron.next()) {
        // An empty test lets every row through.
        if (toets && !toets(bron))
            continue;
        // The folded text is worked out once per row and kept beside the values, so the order
        // field need not be among velden.
        Rij r{lijstregels::Gevouwen(bron.value(volgordeVeld).toString()), {}};
        r.waarden.reserve(velden.size());
        for (const QString &v : velden)
            r.waarden << bron.value(v);
        rijen.push_back(std::move(r));
    }
    std::stable_sort(rijen.begin(), rijen.end(), [](const Rij &a, const Rij &b) { return a.sleutel < b.sleutel; });
    doel.clear();
    doel.setFields(velden);
    for (const Rij &r : rijen)
        doel.addRow(r.waarden);
}

void OpenVoorRun(Herstel &herstel, db::Dataset &dataset)
{
    if (dataset.active())
        return;
    dataset.open();
    // Registered only after the open, and not for a data set that was already open, so another
    // user of it does not lose it. The reference is kept until the closing, so the data set must
    // outlive herstel.
    herstel.bijAfloop([&dataset] { dataset.close(); });
}

bool ControleerNummerBereik(QLineEdit *van, QLineEdit *totEnMet, const QString &wat)
{
    // The tests for empty come before those for a whole number, so that a blank edit is reported
    // as not filled in rather than as incorrect.
    return ControleerInvoer({
        {[van] { return IsLeeg(van); }, QStringLiteral("U heeft niet opgegeven vanaf welk %1\ru wilt afdrukken.").arg(wat),
         van},
        {[totEnMet] { return IsLeeg(totEnMet); },
         QStringLiteral("U heeft niet opgegeven tot en met welk %1\ru wilt afdrukken.").arg(wat), totEnMet},
        {[van] { return IsGeenGeheelGetal(van); }, QStringLiteral("De waarde vanaf welk %1\ru wilt afdrukken is onjuist.").arg(wat),
         van},
        {[totEnMet] { return IsGeenGeheelGetal(totEnMet); },
         QStringLiteral("De waarde tot en met welk %1\ru wilt afdrukken is onjuist.").arg(wat), totEnMet},
    });
}

void OnjuisteSelectie(QLineEdit *focus)
{
    dlg::messageDlg(OnjuisteSelectieMelding, dlg::MsgType::Information, dlg::mbOK);
    // Null is allowed and gives the message alone.
    if (focus)
        focus->setFocus();
}

} // namespace lijsten
