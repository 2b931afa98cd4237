/*
 * Prints delivery notes for a chosen delivery date and range of orders and customers. The dialog
 * checks its input, turns it into a selection and hands that to bonnen::DrukBonnen with a callback
 * that builds one report over the selected headers. The report lays out its bands in the
 * constructor; the values are lambdas that read the current header through hoofd() and the current
 * line through regel() while printing. During the run the line band adds amounts to m_totalen, the
 * order footer prints them and the order header clears them for the next order.
 */
#include "production/bonnen/afleverbon.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/format/format.h"
#include "production/bonnen/bonafdruk.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using report::BandType;

using fmt::S;

// One line of the layout in mm (19 layout pixels).
constexpr double Regel = 5.03;
constexpr double PixelMm = 25.4 / 96;

// Columns of the lines.
constexpr double NrLinks = 0, NrBreedte = 15;
// The columns must stay apart and inside Breedte: this one ends at 17 + 76 = 93 and the next
// starts at 95. Captions and line values share these constants, so a change here moves both.
constexpr double OmsLinks = 17, OmsBreedte = 76;
constexpr double AantalLinks = 95, AantalBreedte = 18;
constexpr double EenheidLinks = 116, EenheidBreedte = 20;
constexpr double PrijsLinks = 138, PrijsBreedte = 24;
constexpr double BedragLinks = 164, BedragBreedte = 26;
constexpr double Breedte = 190;

const QString BedragMasker = QStringLiteral("###,###,##0.00");

// The unit price as printed: two decimals, at most six significant digits.
QString PrijsTekst(double prijs)
{
    // roundAsWritten may give no result; formatFixed then gets the price as it came in.
    return fmt::formatFixed(fmt::roundAsWritten(prijs, 2, 6).value_or(prijs), 2);
}

} // namespace

// The base gets the filter on the line Type, so the bands below are built for these three types.
// The lambda is passed on before m_totalen is constructed, so it may run only after the member
// initialisers.
TAfleverbonQuickRep2::TAfleverbonQuickRep2(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf)
    : TBonOpmaak(zarn, hoofden, QStringLiteral("Type = 'N' or Type = 'S' or Type = 'T'"), S("Afleverbonnen"),
                 S("Afleverbon"), QStringLiteral("AfleverbonPrinter"), QPageSize::A4, [this] { m_totalen = {}; }),
      m_bedrijf(bedrijf)
{
    // The totals start at 0 with every order.
    OrderGroep->header()->beforePrint([this](report::Band &) {
        m_totalen = {};
        // False keeps the header band off the paper: it serves here only as the moment at which a
        // new order begins.
        return false;
    });
    paginaKop();
    regelBanden();
    orderVoet();
}

// Reads the two price choices from the current header on each call, so the answer changes as the
// report moves to the next order and must not be kept across orders.
bonnen::BonOrder TAfleverbonQuickRep2::order() const
{
    return {hoofd("KortingKeuze").toString(), hoofd("PrijsOpABKeuze").toString()};
}

invoicing::FaktuurRegel TAfleverbonQuickRep2::faktuurRegel() const
{
    invoicing::FaktuurRegel r;
    r.Prijs = regel("Prijs").toDouble();
    r.Aantal = regel("Aantal").toDouble();
    r.BTW = regel("BTW").toString();
    const QVariant korting = regel("Korting");
    // A null discount leaves Korting as FaktuurRegel sets it up. Converting it regardless would
    // give 0, and a missing discount could then no longer be told from a discount of 0 at this
    // point.
    if (!korting.isNull())
        r.Korting = korting.toDouble();
    r.BRCKode = regel("BRCKode").toString();
    return r;
}

double TAfleverbonQuickRep2::BerekenPrijs() const
{
    const invoicing::PrijsKonstanten k{m_bedrijf.PrijsExclusiefBTWKeuze, m_bedrijf.BTWHoog, m_bedrijf.BTWLaag};
    return bonnen::BerekenPrijs(k, order(), faktuurRegel());
}

// Works from the same company settings, header choices and line as the unit price. It is called
// once for the total and again for the printed column, so it must stay free of side effects.
double TAfleverbonQuickRep2::BerekenBedrag() const
{
    const invoicing::PrijsKonstanten k{m_bedrijf.PrijsExclusiefBTWKeuze, m_bedrijf.BTWHoog, m_bedrijf.BTWLaag};
    return bonnen::BerekenBedrag(k, order(), faktuurRegel());
}

void TAfleverbonQuickRep2::paginaKop()
{
    report::Band *kop = QuickRep.addBand(BandType::PageHeader, S("PageHeaderBand"), 76);
    auto tekst = [kop](const char *naam, const QString &t, double x, double y, double w) {
        return kop->addLabel(QString::fromLatin1(naam), t, QRectF(x, y, w, Regel));
    };
    auto waarde = [kop](const char *naam, std::function<QVariant()> f, double x, double y, double w) {
        return kop->addExpression(QString::fromLatin1(naam), std::move(f), QRectF(x, y, w, Regel));
    };
    waarde("BedrijfNaamQRLabel", [this] { return m_bedrijf.Naam; }, 0, 0, 110)->setBold();
    waarde("BedrijfAdresQRLabel", [this] { return m_bedrijf.Adres; }, 0, Regel, 110);
    waarde("BedrijfPlaatsQRLabel",
           [this] { return (m_bedrijf.Postcode + QStringLiteral("  ") + m_bedrijf.Woonplaats).trimmed(); }, 0,
           2 * Regel, 110);
    tekst("TelQRLabel", S("TEL."), 0, 3 * Regel, 10);
    waarde("TelefoonQRLabel", [this] { return m_bedrijf.TelefoonNummer; }, 11, 3 * Regel, 50);
    tekst("FaxQRLabel", S("FAX."), 0, 4 * Regel, 10);
    waarde("FaxQRLabel2", [this] { return m_bedrijf.FaxNummer; }, 11, 4 * Regel, 50);
    tekst("TitelQRLabel", S("AFLEVERBON"), 120, 0, 70)->setBold()->setFontSize(16);

    const double y = 6 * Regel;
    tekst("BonNrQRLabel", S("BONNR"), 120, y, 18);
    tekst("BonNrDubbelQRLabel", S(":"), 138, y, 3);
    waarde("OrderNummerQRDBText", [this] { return hoofd("OrderNummer"); }, 142, y, 48);
    tekst("BladNrQRLabel", S("BLADNR"), 120, y + Regel, 18);
    tekst("BladNrDubbelQRLabel", S(":"), 138, y + Regel, 3);
    waarde("BladNrQRExpr", [this] { return OrderGroep->pageNumber(); }, 142, y + Regel, 48);
    tekst("DatumQRLabel", S("DATUM"), 120, y + 2 * Regel, 18);
    tekst("DatumDubbelQRLabel", S(":"), 138, y + 2 * Regel, 3);
    waarde("DatumQRExpr",
           [this] {
               // An order without a valid delivery date prints an empty field instead of a stray
               // separator or day name.
               const QDate d = hoofd("AfleverDatum").toDate();
               return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" ") + fmt::dayName(d)
                                  : QString();
           },
           142, y + 2 * Regel, 48);
    waarde("RouteKodeQRDBText", [this] { return hoofd("RouteKode"); }, 0, y, 12);
    waarde("RouteOmschrijvingQRLabel", [this] { return hoofd("RouteOmschrijving"); }, 14, y, 80);

    // The header band must exist by now, because adresBlok fetches it by type. That m_prijsKoppen
    // is still empty does no harm: the handler installed there reads the member at print time.
    adresBlok();

    const double k = 70;
    tekst("NrQRLabel", S("Nr."), NrLinks, k, NrBreedte)->setBold();
    tekst("OmschrijvingQRLabel", S("Omschrijving"), OmsLinks, k, OmsBreedte)->setBold();
    tekst("AantalQRLabel", S("Aantal"), AantalLinks, k, AantalBreedte)->setBold()->alignRight();
    tekst("EenheidQRLabel", S("Eenheid"), EenheidLinks, k, EenheidBreedte)->setBold();
    m_prijsKoppen = {tekst("PrijsQRLabel", S("Prijs"), PrijsLinks, k, PrijsBreedte)->setBold()->alignRight(),
                     tekst("BedragQRLabel", S("Bedrag"), BedragLinks, k, BedragBreedte)->setBold()->alignRight()};
    kop->addLine(S("KopQRShape"), QRectF(0, k + Regel + 0.5, Breedte, 0));
}

void TAfleverbonQuickRep2::adresBlok()
{
    report::Band *kop = QuickRep.band(BandType::PageHeader);
    // Four line positions, about 46.6, 51.9, 56.9 and 61.9 mm. The last line ends near 66.9, clear
    // of the column captions at 70.
    const double regels[] = {176 * PixelMm, 196 * PixelMm, 215 * PixelMm, 234 * PixelMm};
    auto adres = [&](const char *naam, const char *veld, int regel) {
        // The lambda keeps only the pointer veld, so the field name must be a string literal or
        // otherwise outlive the report.
        return kop->addExpression(QString::fromLatin1(naam), [this, veld] { return hoofd(veld); },
                                  QRectF(0, regels[regel], 100, Regel));
    };
    adres("NaamQRDBText", "ZarnDebiteurNaam", 0);
    report::Element *naam2 = adres("Naam2QRDBText", "ZarnDebiteurNaam2", 1);
    report::Element *straat = adres("AdresQRDBText", "ZarnDebiteurAdres", 2);
    report::Element *plaats = kop->addExpression(
        S("PlaatsQRExpr"),
        [this] {
            return (hoofd("ZarnDebiteurPostcode").toString() + QStringLiteral("  ") +
                    hoofd("ZarnDebiteurWoonplaats").toString())
                .trimmed();
        },
        QRectF(0, regels[3], 100, Regel));
    // Without a second name line the address moves up: no gap under the name.
    kop->beforePrint([=, this](report::Band &) {
        // With an empty second name the street moves from 56.9 to 51.9 mm and the town from 61.9
        // to 56.9. Both outcomes are set explicitly because the same elements are reused for the
        // next order, which may have a second name again.
        const bool zonderNaam2 = hoofd("ZarnDebiteurNaam2").toString().isEmpty();
        naam2->setVisible(!zonderNaam2);
        straat->setTop(zonderNaam2 ? regels[1] : regels[2]);
        plaats->setTop(zonderNaam2 ? regels[2] : regels[3]);
        // No prices on the note: the columns stay without caption.
        for (report::Element *e : m_prijsKoppen)
            e->setVisible(bonnen::PrijzenOpBon(order()));
        return true;
    });
}

// Builds a detail band for article lines with a child band for text lines. For a given line at
// most one of the two prints, since their conditions on Type exclude each other.
void TAfleverbonQuickRep2::regelBanden()
{
    report::Band *r = Regels(Regel)->detail();
    // Text lines have a band of their own; credit lines print nowhere.
    r->beforePrint([this](report::Band &) {
        // Leaving here also skips the count below, so text and credit lines add nothing to the
        // totals. The child band must still get its own turn after this false, or text lines would
        // be lost.
        if (regel("Type").toString() == QLatin1String("T") || regel("BRCKode").toString() == QLatin1String("C"))
            return false;
        const bool prijzen = bonnen::PrijzenOpBon(order());
        // Counting happens in this handler, ahead of the footer that prints the result. The remark
        // goes along with the amount, and an order whose notes carry no prices is not counted.
        if (prijzen)
            m_totalen.Tel(BerekenBedrag(), regel("Opmerking").toString());
        for (report::Element *e : m_prijzen)
            e->setVisible(prijzen);
        return true;
    });
    auto veld = [r](const char *naam, std::function<QVariant()> f, double x, double w) {
        return r->addExpression(QString::fromLatin1(naam), std::move(f), QRectF(x, 0, w, Regel));
    };
    veld("ArtikelKodeQRDBText", [this] { return regel("ArtikelKode"); }, NrLinks, NrBreedte);
    veld("OmschrijvingQRExpr",
         [this] {
             const QString opmerking = regel("Opmerking").toString();
             return opmerking.isEmpty() ? regel("ArtikelOmschrijving").toString() : opmerking;
         },
         OmsLinks, OmsBreedte);
    veld("AantalQRDBText", [this] { return fmt::floatToStr(regel("Aantal").toDouble()); }, AantalLinks, AantalBreedte)
        ->alignRight();
    veld("EenheidQRExpr",
         [this] {
             const QString eenheid = regel("ArtikelEenheid").toString();
             return eenheid == QLatin1String("gewicht") ? QStringLiteral("kg") : eenheid;
         },
         EenheidLinks, EenheidBreedte);
    m_prijzen = {veld("PrijsQRExpr", [this] { return PrijsTekst(BerekenPrijs()); }, PrijsLinks, PrijsBreedte)
                     ->alignRight(),
                 veld("BedragQRExpr", [this] { return fmt::formatFloat(BedragMasker, BerekenBedrag()); }, BedragLinks,
                      BedragBreedte)
                     ->alignRight()};

    report::Band *t = r->addChild(S("TekstQRChildBand"), Regel);
    // The credit test is repeated because the child band decides for itself; without it a text
    // line with BRCKode C would still print.
    t->beforePrint([this](report::Band &) {
        return regel("Type").toString() == QLatin1String("T") && regel("BRCKode").toString() != QLatin1String("C");
    });
    t->addExpression(S("TekstQRDBText"), [this] { return regel("Opmerking"); },
                     QRectF(OmsLinks, 0, Breedte - OmsLinks, Regel))
        ->setAutoStretch();
}

void TAfleverbonQuickRep2::orderVoet()
{
    report::Band *v = OrderGroep->addFooter(S("OrderFooterQRBand"), 26);
    v->addLine(S("VoetQRShape"), QRectF(0, 0.5, Breedte, 0));
    v->addLabel(S("TotaalQRLabel"), S("Totaal"), QRectF(PrijsLinks, 1.5, PrijsBreedte, Regel))->setBold();
    v->addExpression(S("TotaalQRExpr"), [this] { return fmt::formatFloat(BedragMasker, m_totalen.Totaal); },
                     QRectF(BedragLinks, 1.5, BedragBreedte, Regel))
        ->setBold()
        ->alignRight();
    // The boxes per category, only for an order with crate lines.
    struct Vak {
        const char *naam;
        const char *kop;
        // Pointer to the BonTotalen field that the box prints, so one loop can build the boxes
        // while the amount is still read at print time.
        double bonnen::BonTotalen::*bedrag;
    };
    const Vak vakken[] = {{"Bloemen", "Bloemen", &bonnen::BonTotalen::Bloemen},
                          {"Statiegeld", "Statiegeld", &bonnen::BonTotalen::Statiegeld},
                          {"Huur", "Huur", &bonnen::BonTotalen::Huur},
                          {"Eenmalig", "Eenmalig", &bonnen::BonTotalen::Eenmalig}};
    QList<report::Element *> vakElementen;
    double x = 0;
    for (const Vak &vak : vakken) {
        const QString n = QString::fromLatin1(vak.naam);
        vakElementen << v->addFrame(n + QStringLiteral("QRShape"), QRectF(x, 9, 45, 2 * Regel + 3));
        vakElementen << v->addLabel(n + QStringLiteral("QRLabel"), QString::fromLatin1(vak.kop),
                                    QRectF(x + 1.5, 10, 42, Regel))
                            ->alignCenter();
        // The member pointer is copied into the lambda: vak refers to a local table that is gone
        // by the time the report prints.
        vakElementen << v->addExpression(
                            n + QStringLiteral("QRExpr"),
                            [this, b = vak.bedrag] { return fmt::formatFloat(BedragMasker, m_totalen.*b); },
                            QRectF(x + 1.5, 10 + Regel, 42, Regel))
                            ->alignCenter();
        // Boxes of 45 mm with 2.5 mm between them start at 0, 47.5, 95 and 142.5; the last ends at
        // 187.5, within the 190 of Breedte.
        x += 47.5;
    }
    v->beforePrint([this, vakElementen](report::Band &) {
        // Decided at the footer, when the order's lines have been counted, and set either way so
        // that a hidden row comes back for a later order.
        const bool tonen = m_totalen.CategorieenTonen();
        for (report::Element *e : vakElementen)
            e->setVisible(tonen);
        return true;
    });
}

TAfdrukkenAfleverbonForm2::TAfdrukkenAfleverbonForm2(QWidget *owner)
    : Venster(S("Afdrukken afleverbonnen"), owner)
{
    Afleverdatum = voegDatumToe(S("AfleverdatumEdit"), S("AfleverDateTimePicker"), S("Afleverdatum"),
                                QDate::currentDate(), S("Daglabel"));
    AfleverdatumEdit = Afleverdatum->Text;
    Daglabel = Afleverdatum->DayLabel;
    const Bereik order = voegBereikToe(S("OrdernummerVanEdit"), S("OrdernummerTotEnMetEdit"), S("Ordernummer van"),
                                       S("t/m"), S("1"), S("99999999"), true, 8);
    OrdernummerVanEdit = order.Van;
    OrdernummerTotEnMetEdit = order.TotEnMet;
    const Bereik klant = voegBereikToe(S("KlantNummerVanEdit"), S("KlantNummerTotEnMetEdit"), S("Klantnummer van"),
                                       S("t/m"), S("1"), S("99999999"), true, 8);
    KlantNummerVanEdit = klant.Van;
    KlantNummerTotEnMetEdit = klant.TotEnMet;
    InclusiefAfgewerkte = voegJaNeeToe(S("InclusiefAfgewerkteJaRadioButton"), S("InclusiefAfgewerkteNeeRadioButton"),
                                       S("Inclusief afgewerkte bonnen ?"), false);
    InclVerwerkteCheckBox = voegVinkToe(S("InclVerwerkteCheckBox"), S("Inclusief reeds verwerkte bonnen ?"));
    AfleverdatumEdit->setFocus();
    centreOnScreen();
}

// Validates, builds the selection, then prints. That order matters: the conversions with Getal
// presuppose fields that passed the whole-number checks.
void TAfdrukkenAfleverbonForm2::Uitvoeren()
{
    QList<InvoerControle> controles = bonnen::OrderBereikControles(OrdernummerVanEdit, OrdernummerTotEnMetEdit);
    // For both customer fields the test for empty is listed before the test for a whole number, so
    // a missing number has its own message ahead of the one for a wrong value.
    controles << InvoerControle{[this] { return IsLeeg(KlantNummerVanEdit); },
                                S("U heeft niet opgegeven vanaf welk klantnummer\ru wilt afdrukken."), KlantNummerVanEdit}
              << InvoerControle{[this] { return IsLeeg(KlantNummerTotEnMetEdit); },
                                S("U heeft niet opgegeven tot en met welk klantnummer\ru wilt afdrukken."),
                                KlantNummerTotEnMetEdit}
              << InvoerControle{[this] { return IsGeenGeheelGetal(KlantNummerVanEdit); },
                                S("De waarde vanaf welk klantnummer\ru wilt afdrukken is onjuist."), KlantNummerVanEdit}
              << InvoerControle{[this] { return IsGeenGeheelGetal(KlantNummerTotEnMetEdit); },
                                S("De waarde tot en met welk klantnummer\ru wilt afdrukken is onjuist."),
                                KlantNummerTotEnMetEdit}
              << bonnen::AfleverdatumControle(Afleverdatum);
    if (!ControleerInvoer(controles))
        return;

    bonnen::BonSelectie s = bonnen::DatumEnOrders(Afleverdatum, OrdernummerVanEdit, OrdernummerTotEnMetEdit);
    s.klantVan = bonnen::Getal(KlantNummerVanEdit);
    s.klantTotEnMet = bonnen::Getal(KlantNummerTotEnMetEdit);
    s.statussen = bonnen::BonStatussen(InclusiefAfgewerkte.ja(), InclVerwerkteCheckBox->isChecked());
    bonnen::DrukBonnen(s, S("Voor deze selectie zijn er geen afleverbonnen!!!"),
                       [this](db::Query &hoofden, const bonnen::BonBedrijf &bedrijf) {
                           // The report is local to the callback, so it exists just until
                           // AfdrukkenOfTonen returns; the result of that call is passed back to
                           // DrukBonnen.
                           TAfleverbonQuickRep2 bon(*HoofdDataModule->ZarnDatabase, hoofden, bedrijf);
                           return AfdrukkenOfTonen(bon.QuickRep, naarScherm());
                       });
}
