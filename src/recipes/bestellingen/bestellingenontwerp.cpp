/*
 * Builds and outputs the purchase orders report. The constructor prepares the query, the cursor
 * over it and the whole page design, but reads no order yet. ZetGroothandel then sets or drops the
 * filter and runs the query, after which Afdrukken or Bekijken hands the design to the printer or
 * the preview. The expressions in the page header are worked out while the report runs, from the
 * cursor's current row and from the company data kept in the object, so the object has to outlive
 * the run.
 */
#include "recipes/bestellingen/bestellingenontwerp.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/datasetcursor.h"

#include <functional>

namespace {

// The join puts the wholesaler's columns in each order line, so the page header can take address
// and order data from the same row. A line whose BestGrhNr has no match in grh drops out of the
// report.
const QString RegelsSql = QStringLiteral(
    "SELECT bsl.*, grh.* FROM bsl\n"
    "JOIN grh ON grh.GroothandelNummer = bsl.BestGrhNr\n"
    // The order number keeps an order's lines together on its page.
    "ORDER BY bsl.BestGrhNr, bsl.BestOrderNr, bsl.BestGrMemo");

// A4 is 210 mm wide; less the side margins of 25 and 10 this leaves 175.
constexpr double Breedte = 175;
// The right-hand block fills the page exactly: 95, plus 17 for the captions, plus 63 for the
// values is 175. The left-hand block ends at 15 + 75 = 90.
constexpr double VoorLinks = 95;
constexpr double Regel = 5;

} // namespace

TOntwerpBestellingenForm::TOntwerpBestellingenForm()
{
    using report::BandType;
    // The company's constants, from a view of its own.
    {
        db::Table bedrijven(HoofdDataModule->ZarnBedrijfDatabase, QStringLiteral("bdrksn"));
        bedrijven.open();
        // When the company is not found the strings stay empty and the "Van" block prints captions
        // without values. The values are copied, so the table may go at the end of this scope.
        if (bedrijven.locate(QStringLiteral("Nummer"), HuidigBedrijfsNummer)) {
            const auto veld = [&](const char *naam) { return bedrijven.fieldByName(QString::fromLatin1(naam)).asString(); };
            m_bedrijf = {veld("Naam"), veld("Adres"), veld("Postcode"), veld("Woonplaats"), veld("TelefoonNummer"),
                         veld("FaxNummer")};
        }
    }
    m_regels = std::make_unique<db::Query>(HoofdDataModule->ZarnDatabase, RegelsSql);
    m_rijen = std::make_unique<report::DatasetCursor>(*m_regels);

    QuickRep.setTitle(QStringLiteral("Bestellingen"));
    QuickRep.setPageSize(QPageSize::A4);
    QuickRep.setOrientation(QPageLayout::Portrait);
    QuickRep.setMargins(25, 10, 10, 25);
    QuickRep.setDataSet(m_rijen.get());
    // Printer settings are applied in this callback when a print starts, not while the design is
    // built.
    QuickRep.beforePrint([](report::Report &r) {
        RapportPrinterInstellen(r, QStringLiteral("DiversenPrinter"));
        return true;
    });

    // A change of BestOrderNr starts a new header and with it a new page. The height is 0 for now,
    // because it follows from the rows placed below.
    report::Group *order = QuickRep.addGroup(QStringLiteral("OrderGroupHeaderBand"), QStringLiteral("BestOrderNr"), 0);
    report::Band &kop = *order->header();
    kop.setForceNewPage(true);
    kop.addLabel(QStringLiteral("BestellingQRLabel"), QStringLiteral("Bestelling"), QRectF(0, 0, Breedte, 9))
        ->setFontPixelHeight(24)
        ->setBold();

    // From the company, for the wholesaler, side by side.
    double y = 14;
    kop.addLabel(QStringLiteral("VanQRLabel"), QStringLiteral("Van:"), QRectF(0, y, 15, Regel))->setBold();
    kop.addLabel(QStringLiteral("VoorQRLabel"), QStringLiteral("Voor:"), QRectF(VoorLinks, y, 15, Regel))->setBold();
    // The text is passed as a function, not as a string: it is called when the header is printed
    // and reads m_bedrijf through this.
    const auto bedrijf = [&](const char *naam, double top, std::function<QString()> tekst) {
        kop.addExpression(QString::fromLatin1(naam), std::move(tekst), QRectF(15, top, 75, Regel));
    };
    const auto voor = [&](const char *naam, const char *veld, double top) {
        kop.addField(QString::fromLatin1(naam), QString::fromLatin1(veld), QRectF(VoorLinks + 17, top, 63, Regel));
    };
    bedrijf("BedrijfNaamQRExpr", y, [this] { return m_bedrijf.naam; });
    voor("NaamQRDBText", "Naam", y);
    y += Regel;
    bedrijf("BedrijfAdresQRExpr", y, [this] { return m_bedrijf.adres; });
    voor("AdresQRDBText", "Adres", y);
    y += Regel;
    bedrijf("BedrijfPlaatsQRExpr", y, [this] { return m_bedrijf.postcode + QStringLiteral("  ") + m_bedrijf.woonplaats; });
    // Postcode and town are two fields in one cell, so this needs an expression on the cursor
    // where the other wholesaler cells are plain fields.
    kop.addExpression(QStringLiteral("PlaatsQRExpr"),
                      [this] {
                          return m_rijen->value(QStringLiteral("Postcode")).toString() + QStringLiteral("  ") +
                                 m_rijen->value(QStringLiteral("Woonplaats")).toString();
                      },
                      QRectF(VoorLinks + 17, y, 63, Regel));
    y += Regel;
    voor("KontaktQRDBText", "Kontakt", y);
    y += Regel;
    kop.addLabel(QStringLiteral("BedrijfTelefoonQRLabel"), QStringLiteral("Telefoon:"), QRectF(0, y, 15, Regel));
    bedrijf("BedrijfTelefoonQRExpr", y, [this] { return m_bedrijf.telefoon; });
    kop.addLabel(QStringLiteral("TelefoonQRLabel"), QStringLiteral("Telefoon:"), QRectF(VoorLinks, y, 17, Regel));
    voor("TelefoonnummerQRDBText", "Telefoonnummer", y);
    y += Regel;
    kop.addLabel(QStringLiteral("BedrijfFaxQRLabel"), QStringLiteral("Fax:"), QRectF(0, y, 15, Regel));
    bedrijf("BedrijfFaxQRExpr", y, [this] { return m_bedrijf.fax; });
    kop.addLabel(QStringLiteral("FaxQRLabel"), QStringLiteral("Fax:"), QRectF(VoorLinks, y, 17, Regel));
    voor("FaxnummerQRDBText", "Faxnummer", y);

    // The order's own data.
    y += 2 * Regel;
    // Caption and field name. The field name also forms the names of both elements, so a field
    // listed twice would give two elements the same name.
    const std::pair<const char *, const char *> gegevens[] = {
        {"Klantnummer:", "KlantNummer"}, {"Ordernummer:", "BestOrderNr"},       {"Orderdatum:", "BestDat"},
        {"Leverdatum:", "BestLevDat"},   {"Order referentie:", "BestOrderRef"}, {"Tekst:", "BestTekst"},
    };
    for (const auto &[label, veld] : gegevens) {
        const QString naam = QString::fromLatin1(veld);
        kop.addLabel(naam + QStringLiteral("QRLabel"), QString::fromLatin1(label), QRectF(0, y, 35, Regel));
        kop.addField(naam + QStringLiteral("QRDBText"), naam, QRectF(37, y, 138, Regel));
        y += Regel;
    }
    y += 2;
    kop.addLine(QStringLiteral("KopQRShape"), QRectF(0, y, Breedte, 0));
    // The header gets its height last, from where y ended: the fax row stands at 39, the order
    // data runs from 49 to 79, the line is at 81 and the height becomes 83. A row added above
    // moves all of this along.
    kop.setHeight(y + 2);

    report::Band *regel = QuickRep.addBand(BandType::Detail, QStringLiteral("DetailBand"), Regel);
    regel->addField(QStringLiteral("BestGrndNrQRDBText"), QStringLiteral("BestGrndNr"), QRectF(0, 0.5, 20, 4.5));
    regel->addField(QStringLiteral("BestGrMemoQRDBText"), QStringLiteral("BestGrMemo"), QRectF(24, 0.5, 121, 4.5));
    regel->addField(QStringLiteral("BestNuQRDBText"), QStringLiteral("BestNu"), QRectF(150, 0.5, 25, 4.5))->alignRight();
}

// Defined here because the header merely declares Query and DatasetCursor, and unique_ptr needs
// the full types to delete them.
TOntwerpBestellingenForm::~TOntwerpBestellingenForm() = default;

void TOntwerpBestellingenForm::ZetGroothandel(int groothandel)
{
    // Closed before the filter changes, so that the open below runs the query anew. For wholesaler
    // 12 the filter reads "GroothandelNummer = 12"; for 0 it is emptied and switched off.
    if (m_regels->active())
        m_regels->close();
    // A number, never text from outside.
    m_regels->setFilter(groothandel ? QStringLiteral("GroothandelNummer = %1").arg(groothandel) : QString());
    m_regels->setFiltered(groothandel != 0);
    m_regels->open();
}

bool TOntwerpBestellingenForm::Afdrukken(QString *fout)
{
    // Without an earlier ZetGroothandel this opens the query unfiltered, thus with the orders of
    // all wholesalers. A query that is open already is not read again here.
    if (!m_regels->active())
        m_regels->open();
    return QuickRep.print(fout);
}

void TOntwerpBestellingenForm::Bekijken()
{
    if (!m_regels->active())
        m_regels->open();
    QuickRep.preview();
}

void BestellenAfdrukkenBestellingen()
{
    dlg::WaitCursor wacht;
    TOntwerpBestellingenForm rapport;
    rapport.ZetGroothandel(0);
    rapport.Bekijken();
}
