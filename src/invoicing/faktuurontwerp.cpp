/*
 * Builds the invoice report once and then steers each print through callbacks hung on its bands.
 * The constructor lays out the page header, the carried-amount bands and a group per
 * FaktuurNummer; the helpers that add columns, article totals and shifted blocks work on those
 * same bands. At print time PrintStart reads the settings and opens the tables, the group header
 * starts a fresh m_teller, the article lines are counted into it, and the group footer turns it
 * into the totals shown. TransportBedrag and RegelTeller run along: the first carries net amounts
 * over page breaks, the second counts bands on the page. Elements are found again by name, so a
 * name used in one method has to match the one given where the element was made.
 */
#include "invoicing/faktuurontwerp.h"

#include "core/instellingen/printerkeuze.h"
#include "core/instellingen/verkoopinstellingen.h"
#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/datasetcursor.h"
#include "platform/settings/settings.h"

#include <QFileInfo>
#include <QImage>

// Read at each page header by KopVoorPrint, so it has to be set before the print starts.
QString FaktuurTitel;

// Serves two purposes: BouwKop makes these texts blankable and PlaatsBedrijfsBlok moves them as
// one block. BouwKop looks up each name without a null check, so a name added here needs an
// element in the page header.
const QStringList BedrijfsBlok = {
    QStringLiteral("NaamQRDBText"),     QStringLiteral("AdresQRDBText"),    QStringLiteral("WoonplaatsQRDBText"),
    QStringLiteral("PostkodeQRDBText"), QStringLiteral("TelefoonQRDBText"), QStringLiteral("FaxQRDBText"),
    QStringLiteral("TelQRLabel"),       QStringLiteral("FaxQRLabel"),       QStringLiteral("BankGiroQRDBText"),
    QStringLiteral("GiroBankQRDBText"), QStringLiteral("KvKQRDBText"),      QStringLiteral("BtwNrQRLabel"),
};

using namespace invoicing;

namespace {

const QString kNetto = QStringLiteral("##,###,##0.00");

// The kinds that carry text in a font. PasLetterTypeToe passes over the rest, such as the lines,
// the frame and the logo.
bool IsTekstSoort(report::Element::Kind k)
{
    using K = report::Element::Kind;
    return k == K::Label || k == K::Field || k == K::Expression || k == K::SysData || k == K::Sum;
}

} // namespace

// werkTabel is dereferenced here and its pointer is kept, so it may not be null. HoofdDataModule
// and its database have to exist as well before a form is made.
TOntwerpFaktuurForm::TOntwerpFaktuurForm(Indeling indeling, db::Table *werkTabel, const Maten &maten)
    : m_indeling(indeling),
      m_soort(indeling == Indeling::PerOrder ? Totaalsoort::AfdrukPerOrder : Totaalsoort::AfdrukPerArtikel), m_maten(maten), m_werkTabel(werkTabel),
      m_werk(std::make_unique<report::DatasetCursor>(*werkTabel)),
      m_bedrijf(std::make_unique<report::DatasetCursor>(*HoofdDataModule->BedrijfsKonstantenTabel)),
      m_debiteuren(std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("debavl.DB")))
{
    m_debiteuren->setIndexFieldNames(QStringLiteral("DebiteurNummer"));
    // The per-order layout leaves m_standaard null; PrintStart, PrintEinde and KlantArtikelKode
    // test for that.
    if (indeling != Indeling::PerOrder) {
        m_standaard = std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("stdbst.db"));
        // The order of these fields is the order in which KlantArtikelKode passes its key:
        // customer first, then article.
        m_standaard->setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelKode"));
    }
    QuickRep.setPageSize(QPageSize::A4);
    QuickRep.setOrientation(QPageLayout::Portrait);
    QuickRep.setMargins(10, 10, 10, 10);
    QuickRep.setFont(QFont(QStringLiteral("Arial"), 9));
    QuickRep.setDocumentKind(QStringLiteral("Faktuur"));
    QuickRep.setDataSet(m_werk.get());
    QuickRep.firstPageHeader = true;
    QuickRep.lastPageFooter = true;

    BouwKop();
    // The carried-amount bands ask m_factuur for its page number, but only from callbacks that run
    // during a print, so it is enough that the group is made further down.
    BouwTransport();

    // Every invoice on pages of its own.
    report::Group *factuur = QuickRep.addGroup(QStringLiteral("HeaderQRGroup"), QStringLiteral("FaktuurNummer"), 0.8);
    m_factuur = factuur;
    HeaderQRGroup = factuur->header();
    HeaderQRGroup->setForceNewPage(true);
    // Runs at the start of an invoice, with the work table on one of its lines, and gives the
    // counter what holds for the whole invoice: the customer's terms and the two VAT rates. With
    // the company table closed the rates keep the defaults of TotaalInstellingen.
    HeaderQRGroup->beforePrint([this](report::Band &) {
        const FaktuurKlant &k = Klant();
        TotaalKlant klant = k.Totalen;
        klant.Fust = FustInstelling(HuidigeKlant());
        TotaalInstellingen instellingen;
        const db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        if (b.active()) {
            instellingen.BTWHoog = b.fieldByName(QStringLiteral("BTWHoog")).asFloat();
            instellingen.BTWLaag = b.fieldByName(QStringLiteral("BTWLaag")).asFloat();
        }
        bool ok = true;
        // For the per-order layout PrintStart has already refused a text that is no number, so ok
        // is not looked at again.
        instellingen.VuilafvoerkostenPercentage = LeesVuilafvoerkosten(VuilafvoerkostenPercentage, &ok);
        // A new counter replaces whatever was there, so no amount of an earlier invoice can end up
        // in this one.
        m_teller.emplace(m_soort, klant, instellingen);
        return true;
    });
    SummaryDebiteurBand = factuur->addFooter(QStringLiteral("SummaryDebiteurBand"), maten.totalen);
    SummaryDebiteurBand->beforePrint([this](report::Band &) { return TotalenVoorPrint(); });
    SummaryDebiteurBand->afterPrint([this](report::Band &, bool) { TotalenNaPrint(); });

    QuickRep.beforePrint([this](report::Report &) { return PrintStart(); });
    QuickRep.afterPrint([this](report::Report &) { PrintEinde(); });
}

TOntwerpFaktuurForm::~TOntwerpFaktuurForm() = default;

// Adds a caption 4 high. uitlijning gives the horizontal alignment only, as the top alignment is
// added here; the element is returned so that calls can be chained on it.
report::Element *TOntwerpFaktuurForm::Tekst(report::Band *band, const QString &naam, const QString &tekst,
                                            double links, double top, double breedte, int uitlijning)
{
    return band->addLabel(naam, tekst, QRectF(links, top, breedte, 4))->setAlignment(uitlijning | Qt::AlignTop);
}

report::Element *TOntwerpFaktuurForm::Veld(report::Band *band, const QString &naam, const QString &veld, double links,
                                           double top, double breedte, const QString &masker, int uitlijning)
{
    return band->addField(naam, veld, QRectF(links, top, breedte, 4), masker)->setAlignment(uitlijning | Qt::AlignTop);
}

// Takes a function instead of a value: the bands are built before any amount is known, and the
// amount is asked for when the element prints.
report::Element *TOntwerpFaktuurForm::Bedrag(report::Band *band, const QString &naam,
                                             std::function<QVariant()> waarde, double links, double top,
                                             double breedte, const QString &masker)
{
    return band->addExpression(naam, std::move(waarde), QRectF(links, top, breedte, 4), masker)->alignRight();
}

report::Element *TOntwerpFaktuurForm::KortingVeld(report::Band *band, double links, double breedte)
{
    return Veld(band, QStringLiteral("KortingQRDBText"), QStringLiteral("Korting"), links, 0.5, breedte,
                QStringLiteral("0.00"), Qt::AlignRight)
        ->onPrint([](report::Element &, QString &t) {
            // The mask turns a discount of nothing into zeros, with a comma or a point as the
            // decimal sign. Both forms are blanked, so 0 prints as an empty cell and 2.5 stays
            // visible.
            if (t == QLatin1String("0,00") || t == QLatin1String("0.00"))
                t.clear();
        });
}

report::Element *TOntwerpFaktuurForm::NettoVeld(report::Band *band, double links, double breedte)
{
    return Veld(band, QStringLiteral("NettoBedragQRDBText"), QStringLiteral("NettoBedrag"), links, 0.5, breedte, kNetto,
                Qt::AlignRight)
        ->onPrint([this](report::Element &, QString &) {
            // Added as it prints: a line that moved to the next page is
            // carried from there.
            bool ok = false;
            // An empty value does not convert and leaves the carried amount as it was. Printed
            // lines of 100.00 and 25.50 make TransportBedrag 125.50, which the foot of this page
            // and the head of the next one both show.
            const double bedrag = Waarde(QStringLiteral("NettoBedrag")).toDouble(&ok);
            if (ok)
                TransportBedrag += bedrag;
        });
}

// Puts each column's title in the page header and its content in the detail band, so
// PageHeaderQRBand and DetailBand have to be set first. A column named Korting gives the label
// KortingQRLabel, which KopVoorPrint needs on each page; a Netto column is what makes the carried
// amount grow.
void TOntwerpFaktuurForm::Kolommen(const QList<FaktuurKolom> &kolommen, double top)
{
    using Inhoud = FaktuurKolom::Inhoud;
    for (const FaktuurKolom &k : kolommen) {
        // The customer's own article code prints without a title above it.
        if (k.inhoud != Inhoud::KlantKode)
            Tekst(PageHeaderQRBand, k.naam + QStringLiteral("QRLabel"), k.titel, k.links, m_maten.kolomTitelTop,
                  k.breedte, k.uitlijning);
        switch (k.inhoud) {
        case Inhoud::Veld: {
            // Without a name of its own the field is named after the column: Aantal becomes
            // AantalQRDBText.
            const QString naam = k.veldNaam.isEmpty() ? k.naam + QStringLiteral("QRDBText") : k.veldNaam;
            report::Element *e = Veld(DetailBand, naam, k.veld, k.links, top, k.breedte, k.masker, k.uitlijning);
            if (k.vetVeld)
                e->setBold();
            break;
        }
        case Inhoud::Korting:
            KortingVeld(DetailBand, k.links, k.breedte);
            break;
        case Inhoud::Netto:
            NettoVeld(DetailBand, k.links, k.breedte);
            break;
        case Inhoud::KlantKode:
            // Reads m_klantKode at print time; ArtikelRegelBand fills it just before the line's
            // elements print.
            DetailBand->addExpression(QStringLiteral("KlantArtikelKodeQRExpr"), [this] { return m_klantKode; },
                                      QRectF(k.links, top, k.breedte, 4));
            break;
        }
    }
}

void TOntwerpFaktuurForm::BouwKop()
{
    report::Band *kop = QuickRep.addBand(report::BandType::PageHeader, QStringLiteral("PageHeaderQRBand"), m_maten.kop);
    PageHeaderQRBand = kop;
    // Only a place for the picture; PlaatsLogo moves it and loads the image.
    kop->addImage(QStringLiteral("LogoQRImage"), QImage(), QRectF(0, 0, 60, 20));

    // The company, on the left.
    auto bedrijf = [&](const QString &naam, const QString &veld, double links, double top, double breedte) {
        // The report itself runs over the work table, so the company's fields need their own data
        // set.
        return Veld(kop, naam, veld, links, top, breedte)->setDataSet(m_bedrijf.get());
    };
    bedrijf(QStringLiteral("NaamQRDBText"), QStringLiteral("Naam"), 0, 22, 90)->setFontSize(12)->setBold();
    bedrijf(QStringLiteral("AdresQRDBText"), QStringLiteral("Adres"), 0, 28, 90);
    bedrijf(QStringLiteral("PostkodeQRDBText"), QStringLiteral("Postcode"), 0, 32.5, 17);
    bedrijf(QStringLiteral("WoonplaatsQRDBText"), QStringLiteral("Woonplaats"), 18, 32.5, 72);
    Tekst(kop, QStringLiteral("TelQRLabel"), QStringLiteral("Tel.nr.:"), 0, 37, 15);
    bedrijf(QStringLiteral("TelefoonQRDBText"), QStringLiteral("TelefoonNummer"), 16, 37, 40);
    Tekst(kop, QStringLiteral("FaxQRLabel"), QStringLiteral("Fax nr.:"), 0, 41.5, 15);
    bedrijf(QStringLiteral("FaxQRDBText"), QStringLiteral("FaxNummer"), 16, 41.5, 40);
    bedrijf(QStringLiteral("BankGiroQRDBText"), QStringLiteral("FaktuurBankGiro"), 0, 46, 90);
    bedrijf(QStringLiteral("GiroBankQRDBText"), QStringLiteral("FaktuurGiroBank"), 0, 50.5, 90);
    bedrijf(QStringLiteral("KvKQRDBText"), QStringLiteral("FaktuurKvK"), 0, 55, 90);
    // Stays empty until PlaatsBlokken fills in the number from the settings file.
    Tekst(kop, QStringLiteral("BtwNrQRLabel"), QString(), 0, 59.5, 90);
    // Pre-printed stationery carries the company's own texts.
    for (const QString &naam : BedrijfsBlok)
        kop->element(naam)->onPrint([this](report::Element &, QString &t) {
            // Tested while printing, because PrintStart sets m_blanco anew for each print, long
            // after the header was built.
            if (m_blanco)
                t.clear();
        });

    // The customer and the invoice, on the right.
    Tekst(kop, QStringLiteral("TitelQRLabel"), QString(), 105, 24, 85)->setFontSize(11)->setBold();
    Veld(kop, QStringLiteral("DebNaamQRDBText"), QStringLiteral("DebiteurNaam"), 105, 30, 85);
    Veld(kop, QStringLiteral("DebNaam2QRDBText"), QStringLiteral("DebiteurNaam2"), 105, 34.5, 85);
    Veld(kop, QStringLiteral("DebAdresQRDBText"), QStringLiteral("DebiteurAdres"), 105, 39, 85);
    Veld(kop, QStringLiteral("DebPlaatsQRDBText"), QStringLiteral("DebiteurPlaats"), 105, 43.5, 85);
    Tekst(kop, QStringLiteral("DebNummerQRLabel"), QStringLiteral("Klantnummer"), 105, 64, 30);
    Veld(kop, QStringLiteral("DebNummerQRDBText"), QStringLiteral("DebiteurNummer"), 136, 64, 40);
    Tekst(kop, QStringLiteral("DebPaginaQRLabel"), QStringLiteral("Pagina"), 105, 68.5, 30);
    // The page within the invoice, counted by the invoice's page group.
    kop->addExpression(QStringLiteral("PageQRLabel"), [this] { return QVariant(m_factuur->pageNumber()); },
                       QRectF(136, 68.5, 40, 4));
    // The week layout spells this name differently. PlaatsDebiteurBlok lists both spellings, and
    // the one that is not there is skipped.
    Tekst(kop, m_indeling == Indeling::Week ? QStringLiteral("DebFactuurQRLabel") : QStringLiteral("DebFaktuurQRLabel"),
          QStringLiteral("Faktuur"), 105, 73, 30);
    Veld(kop, QStringLiteral("DebFaktuurQRDBText"), QStringLiteral("FaktuurNummer"), 136, 73, 40);
    Tekst(kop, QStringLiteral("DebDatumQRLabel"), QStringLiteral("Datum"), 105, 77.5, 30);
    Tekst(kop, QStringLiteral("DatumQRLabel"), QString(), 136, 77.5, 40);
    // The same heights as the three fields above. KopVoorPrint moves the address up and down
    // between them, so a change to one of those fields has to be made here too.
    m_naam2Top = 34.5;
    m_adresTop = 39;
    m_plaatsTop = 43.5;

    kop->addLine(QStringLiteral("KopQRShape"), QRectF(0, m_maten.kop - 1, 190, 0));
    kop->beforePrint([this](report::Band &) {
        KopVoorPrint();
        return true;
    });
    // The header opens a page, so the count of bands on the page begins again here.
    kop->afterPrint([this](report::Band &, bool) { RegelTeller = 0; });
}

// The amount carried appears twice around a page break: in the page footer as Transporteren and
// under the next page header as Transport. Both read the same TransportBedrag, which does not
// change between the two.
void TOntwerpFaktuurForm::BouwTransport()
{
    TransportQRBand =
        QuickRep.addBand(report::BandType::ColumnHeader, QStringLiteral("TransportQRBand"), m_maten.transport);
    Tekst(TransportQRBand, QStringLiteral("TransportQRLabel"), QStringLiteral("Transport"), 130, 0.5, 28);
    Bedrag(TransportQRBand, QStringLiteral("TransportBedragQRLabel"), [this] { return TransportBedrag; }, 160, 0.5, 30,
           QStringLiteral("0.00"));
    // From the second page of an invoice on.
    TransportQRBand->beforePrint([this](report::Band &) { return m_factuur->pageNumber() > 1; });

    TransporterenQRBand =
        QuickRep.addBand(report::BandType::PageFooter, QStringLiteral("TransporterenQRBand"), m_maten.voet);
    TransporterenQRBand->addLine(QStringLiteral("TransporterenQRShape"), QRectF(0, 0.3, 190, 0));
    Tekst(TransporterenQRBand, QStringLiteral("TransporterenQRLabel"), QStringLiteral("Transporteren"), 130, 1, 28);
    Bedrag(TransporterenQRBand, QStringLiteral("TransporterenBedragQRLabel"), [this] { return TransportBedrag; }, 160,
           1, 30, QStringLiteral("0.00"));
    // Not on the page that closes an invoice (its totals printed there).
    TransporterenQRBand->beforePrint([this](report::Band &) { return !m_factuur->closedOnPage(); });
}

int TOntwerpFaktuurForm::HuidigeKlant() const { return Waarde(QStringLiteral("DebiteurNummer")).toInt(); }

QVariant TOntwerpFaktuurForm::Waarde(const QString &veld) const { return m_werk->value(veld); }

// Reads the customer's record only when the number differs from the last one asked for, as several
// callbacks per line and page need it. The reference points to m_klant, so a call for another
// customer overwrites what an earlier caller holds. With the table closed the result is a default
// FaktuurKlant.
const FaktuurKlant &TOntwerpFaktuurForm::Klant()
{
    const int nummer = HuidigeKlant();
    if (nummer != m_klantNummer) {
        m_klantNummer = nummer;
        m_klant = m_debiteuren->active() ? LeesFaktuurKlant(*m_debiteuren, nummer) : FaktuurKlant();
    }
    return m_klant;
}

void TOntwerpFaktuurForm::TelRegel(const TotaalRegel &regel)
{
    // There is no counter before the first group header and after an invoice's totals; a line that
    // comes then is not counted.
    if (m_teller)
        m_teller->Tel(regel);
}

// Prepares a print and returns false to refuse it. The surcharge is tested before any table is
// opened, so a refusal has nothing to close.
bool TOntwerpFaktuurForm::PrintStart()
{
    TransportBedrag = 0;
    RegelTeller = 0;
    RapportPrinterInstellen(QuickRep, QStringLiteral("FactuurPrinter"));
    // A settings file set on the form goes before the program's general one.
    const QString bestand = InstellingenBestand.isEmpty() ? vizaved::bestand() : InstellingenBestand;
    const verkoopkonstanten::Instellingen ini = verkoopkonstanten::Lees(bestand);
    // Only a capital J counts here, unlike the customer's KortingKeuze, which is put in capitals
    // before it is compared.
    KortingBedragTonen = ini.kortingBedrag == QLatin1String("J");
    VuilafvoerkostenPercentage = ini.vuilafvoerkosten;
    if (m_indeling == Indeling::PerOrder) {
        // A surcharge that is no number would stop the run halfway; nothing
        // is printed instead.
        bool ok = true;
        LeesVuilafvoerkosten(VuilafvoerkostenPercentage, &ok);
        if (!ok) {
            dlg::messageBox(nullptr, QStringLiteral("Facturering"),
                            QStringLiteral("'%1' is geen geldige getalwaarde").arg(VuilafvoerkostenPercentage),
                            dlg::MB_OK | dlg::MB_ICONERROR);
            return false;
        }
    }
    PasLetterTypeToe(ini.letterType);
    Element(QStringLiteral("DatumQRLabel"))->setCaption(FaktuurdatumTekst);
    const db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    // It is the value N that blanks the company's texts; with another value, or with the table
    // closed, they print.
    m_blanco = b.active() && b.fieldByName(QStringLiteral("FaktuurBlanco")).asString() == QLatin1String("N");
    // No customer is expected to have this number, so the first Klant() reads the table again and
    // sees changes made since the last print.
    m_klantNummer = -1;
    m_debiteuren->open();
    if (m_standaard)
        m_standaard->open();
    // Both calls come last, so they can count on the settings having been read and the customer
    // table being open.
    OpenTabellen();
    BijPrintStart();
    return true;
}

// Closes in the reverse order of PrintStart and forgets the customer that was kept.
void TOntwerpFaktuurForm::PrintEinde()
{
    SluitTabellen();
    if (m_standaard)
        m_standaard->close();
    m_debiteuren->close();
    m_klantNummer = -1;
}

// Gives the text elements the font family from the settings, or their own one back when the
// setting is empty.
void TOntwerpFaktuurForm::PasLetterTypeToe(const QString &letterType)
{
    for (report::Element *e : QuickRep.elements()) {
        if (!IsTekstSoort(e->kind()))
            continue;
        // Remembered the first time only. On a second print the element may already have the
        // family of the settings, and storing that would lose the original: Arial, then Courier by
        // setting, then an emptied setting has to end at Arial.
        if (!m_letterFamilie.contains(e))
            m_letterFamilie.insert(e, e->font().family());
        // The font is copied and only its family replaced, which keeps size and bold.
        QFont f = e->font();
        f.setFamily(letterType.isEmpty() ? m_letterFamilie.value(e) : letterType);
        e->setFont(f);
    }
}

void TOntwerpFaktuurForm::KopVoorPrint()
{
    // An empty second name line: the address closes up.
    const bool naam2Leeg = Waarde(QStringLiteral("DebiteurNaam2")).toString().isEmpty();
    Element(QStringLiteral("DebNaam2QRDBText"))->setVisible(!naam2Leeg);
    // With the heights of BouwKop, an empty second name puts the address at 34.5 and the town at
    // 39 instead of 39 and 43.5. Both are set on each page, because the customer before may have
    // had the other form.
    Element(QStringLiteral("DebAdresQRDBText"))->setTop(naam2Leeg ? m_naam2Top : m_adresTop);
    Element(QStringLiteral("DebPlaatsQRDBText"))->setTop(naam2Leeg ? m_adresTop : m_plaatsTop);
    KortingKlant = Klant().KortingKeuze.toUpper() == QLatin1String("J");
    Element(QStringLiteral("KortingQRLabel"))->setVisible(KortingKlant);
    Element(QStringLiteral("TitelQRLabel"))->setCaption(FaktuurTitel);
}

// Places the totals at a fixed height above the page footer and gets ready what they show. With
// the footer at 270 and a block 45 high the target is 225: lines that end at 200 leave a gap,
// lines that end at 230 send the block to a new page.
bool TOntwerpFaktuurForm::TotalenVoorPrint()
{
    // At the foot of the page; a page of its own when the last page holds
    // too many bands, or its lines already reach below the block.
    const double doel = QuickRep.pageFooterTop() - SummaryDebiteurBand->height();
    // Exactly maxBanden bands still fit; one more does not. The small margin keeps rounding from
    // starting a page when the lines end right at the target.
    if (RegelTeller > m_maten.maxBanden || QuickRep.printPosition() > doel + 1e-6)
        QuickRep.newPage();
    QuickRep.setPrintPosition(doel);

    const FaktuurKlant &k = Klant();
    const db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
    auto bedrijf = [&](const char *veld) {
        return b.active() ? b.fieldByName(QString::fromLatin1(veld)).asString() : QString();
    };
    m_slot = BepaalSlotRegels(k.SlotRegelFaktuur, bedrijf("FaktuurTekst1"), bedrijf("FaktuurTekst2"));
    // The totals are copied, as the expressions in the band read m_getoond while it prints.
    // Without a counter they are those of a default OrderTotalen.
    m_getoond = m_teller ? m_teller->Totalen() : OrderTotalen();
    const bool korting = KortingsRegelTonen(KortingKlant, m_getoond.KortingTotaal, KortingBedragTonen);
    // KortingEnSlotRegels makes these two elements; a layout has to call it before it prints
    // totals.
    Element(QStringLiteral("KortingBedragQRLabel"))->setVisible(korting);
    Element(QStringLiteral("KortingBedragQRExpr"))->setVisible(korting);
    VoorTotalen(k);
    return true;
}

// Clears what belongs to the invoice just closed. This may happen only after the band has printed,
// since its expressions still read m_getoond until then; the next invoice starts its carried
// amount at 0.
void TOntwerpFaktuurForm::TotalenNaPrint()
{
    TransportBedrag = 0;
    m_teller.reset();
    m_getoond = OrderTotalen();
}

// Adds the discount line and the two closing lines to the totals band. They take 13 from top
// downwards: the last one starts at top + 9 and is 4 high.
void TOntwerpFaktuurForm::KortingEnSlotRegels(double top)
{
    report::Band *b = SummaryDebiteurBand;
    Tekst(b, QStringLiteral("KortingBedragQRLabel"), QStringLiteral("Het kortingsbedrag van deze faktuur bedraagt: "), 0,
          top, 80);
    Bedrag(b, QStringLiteral("KortingBedragQRExpr"), [this] { return m_getoond.KortingTotaal; }, 80, top, 25, kNetto);
    b->addExpression(QStringLiteral("SlotRegel1QRLabel"), [this] { return m_slot.Regel1; },
                     QRectF(0, top + 4.5, 190, 4));
    b->addExpression(QStringLiteral("SlotRegel2QRLabel"), [this] { return m_slot.Regel2; },
                     QRectF(0, top + 9, 190, 4));
}

// Moves a group of elements so that the anchor lands on the wanted place, while their distances to
// each other stay the same. An unknown anchor moves nothing, and an unknown name in the list is
// skipped.
void TOntwerpFaktuurForm::VerschuifBlok(const QString &anker, const QStringList &namen, double linksMm,
                                        double bovenMm)
{
    const report::Element *a = Element(anker);
    if (!a)
        return;
    const QMarginsF marge = QuickRep.pageLayout().margins(QPageLayout::Millimeter);
    // Both shifts are worked out before the loop, because the anchor is usually in the list too
    // and has moved by the time the others have their turn. They start from the present position,
    // so a second call does not add up blindly with the first.
    const double dx = BlokVerschuiving(linksMm, marge.left(), a->geometry().left());
    const double dy = BlokVerschuiving(bovenMm, marge.top(), a->geometry().top());
    for (const QString &naam : namen)
        if (report::Element *e = Element(naam))
            e->setGeometry(e->geometry().translated(dx, dy));
}

void TOntwerpFaktuurForm::PlaatsBedrijfsBlok(double linksMm, double bovenMm)
{
    VerschuifBlok(QStringLiteral("NaamQRDBText"), BedrijfsBlok, linksMm, bovenMm);
}

void TOntwerpFaktuurForm::PlaatsDebiteurBlok(double linksMm, double bovenMm)
{
    QStringList blok = {
        QStringLiteral("TitelQRLabel"),      QStringLiteral("DebNaamQRDBText"),   QStringLiteral("DebNaam2QRDBText"),
        QStringLiteral("DebAdresQRDBText"),  QStringLiteral("DebPlaatsQRDBText"), QStringLiteral("DebNummerQRLabel"),
        QStringLiteral("DebFaktuurQRLabel"), QStringLiteral("DebFactuurQRLabel"), QStringLiteral("DebNummerQRDBText"),
        QStringLiteral("DebFaktuurQRDBText"), QStringLiteral("DebPaginaQRLabel"), QStringLiteral("DebDatumQRLabel"),
        QStringLiteral("DatumQRLabel"),      QStringLiteral("PageQRLabel"),       QStringLiteral("DebWeekQRDBText"),
        QStringLiteral("DebWeekQRLabel"),
    };
    VerschuifBlok(QStringLiteral("TitelQRLabel"), blok, linksMm, bovenMm);
    // The shifted heights replace those of BouwKop; with the old ones KopVoorPrint would put the
    // address back in its former place on the first page.
    m_naam2Top = Element(QStringLiteral("DebNaam2QRDBText"))->geometry().top();
    m_adresTop = Element(QStringLiteral("DebAdresQRDBText"))->geometry().top();
    m_plaatsTop = Element(QStringLiteral("DebPlaatsQRDBText"))->geometry().top();
}

void TOntwerpFaktuurForm::PlaatsBlokken(const db::Table &bedrijfsKonstanten, const QString &instellingenBestand)
{
    // The company table holds centimetres and the blocks are placed in millimetres: 2.5 becomes
    // 25.
    auto cm = [&](const char *veld) { return bedrijfsKonstanten.fieldByName(QString::fromLatin1(veld)).asFloat() * 10; };
    // LinksLogo and BovenLogo of the company table place the company's text block. The keys of the
    // same name in the settings file, read below, place the picture.
    PlaatsBedrijfsBlok(cm("LinksLogo"), cm("BovenLogo"));
    PlaatsDebiteurBlok(cm("LinksDebiteur"), cm("BovenDebiteur"));
    const settings::IniFile ini(instellingenBestand);
    const QString layout = QStringLiteral("Layout");
    PlaatsLogo(PlaatsingInMm(ini.readString(layout, QStringLiteral("LinksLogo"), QStringLiteral("0"))),
               PlaatsingInMm(ini.readString(layout, QStringLiteral("BovenLogo"), QStringLiteral("0"))),
               ini.readString(layout, QStringLiteral("Locatie_Logo"), QString()));
    Element(QStringLiteral("BtwNrQRLabel"))
        ->setCaption(ini.readString(QStringLiteral("ALGEMEEN"), QStringLiteral("BTWNR"), QString()));
}

// The place is always set, the picture only when the file exists and can be read as an image;
// otherwise the element keeps the image it had.
void TOntwerpFaktuurForm::PlaatsLogo(double linksMm, double bovenMm, const QString &locatieLogo)
{
    VerschuifBlok(QStringLiteral("LogoQRImage"), {QStringLiteral("LogoQRImage")}, linksMm, bovenMm);
    const QString pad = locatieLogo.trimmed();
    if (pad.isEmpty() || !QFileInfo::exists(pad))
        return;
    const QImage beeld(pad);
    if (!beeld.isNull())
        Element(QStringLiteral("LogoQRImage"))->setImage(beeld);
}

// The code this customer uses for the article on the current line. It is empty when the layout has
// no such table, when the table is closed or when there is no row for the pair.
QString TOntwerpFaktuurForm::KlantArtikelKode()
{
    if (!m_standaard || !m_standaard->active())
        return QString();
    if (!m_standaard->findKey({HuidigeKlant(), Waarde(QStringLiteral("ArtikelKode")).toInt()}))
        return QString();
    return m_standaard->fieldByName(QStringLiteral("KlantArtikelKode")).asString();
}

// Builds the totals block of the article layouts. The amounts are functions that ask Getoond()
// while printing, so this can run before there are any totals.
void TOntwerpFaktuurForm::BouwArtikelTotalen()
{
    report::Band *b = SummaryDebiteurBand;
    Veld(b, QStringLiteral("Reklame1QRDBText"), QStringLiteral("ReklameTekst1"), 0, 0.5, 190)->setDataSet(m_bedrijf.get());
    Veld(b, QStringLiteral("Reklame2QRDBText"), QStringLiteral("ReklameTekst2"), 0, 5, 190)->setDataSet(m_bedrijf.get());
    b->addFrame(QStringLiteral("TotalenQRShape"), QRectF(0, 10.5, 190, 17));
    const double kop = 11.5, waarde = 16.5;
    auto bedrijfsVeld = [&](const QString &naam, const QString &veld, double links) {
        // The VAT rates beside the captions come from the company table, the same fields that the
        // group header gives to the counter.
        return Veld(b, naam, veld, links, kop, 8)->setDataSet(m_bedrijf.get());
    };
    Tekst(b, QStringLiteral("NettoQRLabel"), QStringLiteral("netto bedrag"), 1, kop, 28);
    Bedrag(b, QStringLiteral("NettoQRExpr"), [this] { return Getoond().Goederen; }, 1, waarde, 28, kNetto);
    Tekst(b, QStringLiteral("BtwLaagQRLabel"), QStringLiteral("BTW %"), 35, kop, 12);
    bedrijfsVeld(QStringLiteral("BtwLaagQRDBText"), QStringLiteral("BTWLaag"), 47);
    Tekst(b, QStringLiteral("OverLaagQRLabel"), QStringLiteral("over bedrag"), 55, kop, 25);
    Bedrag(b, QStringLiteral("BasisLaagQRExpr"), [this] { return Getoond().BasisLaag; }, 52, waarde, 25, kNetto);
    Tekst(b, QStringLiteral("BtwHoogQRLabel"), QStringLiteral("BTW %"), 85, kop, 12);
    bedrijfsVeld(QStringLiteral("BtwHoogQRDBText"), QStringLiteral("BTWHoog"), 97);
    Tekst(b, QStringLiteral("OverHoogQRLabel"), QStringLiteral("over bedrag"), 105, kop, 25);
    Bedrag(b, QStringLiteral("BasisHoogQRExpr"), [this] { return Getoond().BasisHoog; }, 102, waarde, 25, kNetto);
    Tekst(b, QStringLiteral("BtwBedragQRLabel"), QStringLiteral("BTW bedrag"), 140, kop, 25);
    Bedrag(b, QStringLiteral("BtwBedragQRExpr"), [this] { return Getoond().BTWTotaal; }, 138, waarde, 25, kNetto);
    Tekst(b, QStringLiteral("FaktuurBedragQRLabel"), QStringLiteral("FAKTUURBEDRAG"), 110, 22, 34)->setBold();
    Tekst(b, QStringLiteral("EuroQRLabel"), QStringLiteral("EURO"), 145, 22, 14)->setBold();
    Bedrag(b, QStringLiteral("FaktuurBedragQRExpr"), [this] { return Getoond().Bruto; }, 160, 22, 29, kNetto)
        ->setBold();
    // Starting at 30, the closing lines come at 34.5 and 39 and end at 43, so m_maten.totalen has
    // to leave at least that height.
    KortingEnSlotRegels(30);
}

void TOntwerpFaktuurForm::TelOpPagina(report::Band *band)
{
    // A band that was held back does not count, as it takes no room on the page; TotalenVoorPrint
    // compares the count with maxBanden.
    band->afterPrint([this](report::Band &, bool geprint) {
        if (geprint)
            ++RegelTeller;
    });
}

void TOntwerpFaktuurForm::ArtikelRegelBand(report::Band *band, const QString &aantalVeld)
{
    // aantalVeld is captured by value, because the callback runs long after this method has
    // returned.
    band->beforePrint([this, aantalVeld](report::Band &) {
        Klant();
        TotaalRegel r;
        r.Netto = Waarde(QStringLiteral("NettoBedrag")).toDouble();
        r.KortingsBedrag = Waarde(QStringLiteral("Kortingsbedrag")).toDouble();
        r.BTW = Waarde(QStringLiteral("BTW")).toString();
        r.Aantal = Waarde(aantalVeld).toDouble();
        // Counted before the test on the quantity: a line with quantity 0 is not printed, but its
        // amounts do go into the invoice's totals.
        TelRegel(r);
        if (r.Aantal == 0)
            return false;
        // Looked up only for a line that prints, and before its elements do, since the expression
        // made in Kolommen reads m_klantKode.
        m_klantKode = KlantArtikelKode();
        return true;
    });
    TelOpPagina(band);
}
