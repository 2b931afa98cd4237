/*
 * Prints order notes in three paper formats from one layout. TBestelbonQuickRep builds the bands
 * from the measures in BestelbonMaten, and the constructors of the derived classes merely supply
 * other measures. Header and line values are read through hoofd() and regel() at print time;
 * handlers on the bands move or hide elements per order and add up m_totaal, which the footer
 * prints and then clears. The dialog checks its input, makes a selection, and in the callback of
 * bonnen::DrukBonnen picks the report class by the A4 box and the NepA6 setting.
 */
#include "production/bonnen/bestelbon.h"

#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/format/format.h"
#include "platform/settings/settings.h"
#include "production/bonnen/bonafdruk.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using report::BandType;

using fmt::S;

constexpr double PixelMm = 25.4 / 96;
double Mm(int pixels) { return pixels * PixelMm; }

const QString Masker = QStringLiteral("0.00");

bool Is(const QVariant &v, const char *tekst) { return v.toString() == QLatin1String(tekst); }

} // namespace

// The line filter lets type N through only with BRCKode B, while S and T pass without that test.
// In the body m_breedte and the font come first, because the three builders called after them take
// their columns from m_breedte.
TBestelbonQuickRep::TBestelbonQuickRep(const BestelbonMaten &maten, db::Database &zarn, db::Query &hoofden,
                                       const bonnen::BonBedrijf &bedrijf, bool bankOfGiro)
    : TBonOpmaak(zarn, hoofden, QStringLiteral("(BRCKode = 'B' and Type = 'N') or Type = 'S' or Type = 'T'"),
                 S("Bestelbonnen"), S("Bestelbon"), QStringLiteral("BestelbonPrinter"), maten.papier,
                 [this] { m_totaal = {}; }),
      m_maten(maten), m_bedrijf(bedrijf), m_bankOfGiro(bankOfGiro)
{
    // The A6 layout keeps its width on A4 paper.
    m_breedte = (maten.papier == QPageSize::A4 && !maten.kolomKoppen ? 105.0 : QuickRep.paperWidth()) - 20;
    // The measure is in pixels, the font size in points: 16 pixels at 96 to the inch become 12
    // points at 72 to the inch.
    QFont letter = QuickRep.font();
    letter.setPointSizeF(maten.letterHoogte * 72.0 / 96.0);
    QuickRep.setFont(letter);
    paginaKop();
    regelBanden();
    orderVoet();
    OrderGroep->footer()->afterPrint([this](report::Band &, bool) { m_totaal = {}; });
}

void TBestelbonQuickRep::paginaKop()
{
    const double regel = m_maten.letterHoogte * 1.6 * PixelMm;   // one line of the font
    const double rechts = Mm(m_maten.plaatsZonderPostcode);     // the customer's column
    // Room for the order number, telephone and bank number, three lines in all, plus 2 mm. With
    // column captions the band grows by another line and 2 mm, and the captions start at this
    // height.
    const double kolomKop = Mm(m_maten.bonNr) + 3 * regel + 2;
    report::Band *kop =
        QuickRep.addBand(BandType::PageHeader, S("PageHeaderBand"), kolomKop + (m_maten.kolomKoppen ? regel + 2 : 0));
    auto waarde = [&](const char *naam, std::function<QVariant()> f, double x, double y, double w) {
        return kop->addExpression(QString::fromLatin1(naam), std::move(f), QRectF(x, y, w, regel));
    };
    auto tekst = [&](const char *naam, const QString &t, double x, double y, double w) {
        return kop->addLabel(QString::fromLatin1(naam), t, QRectF(x, y, w, regel));
    };
    const double links = rechts - 2;
    waarde("BedrijfNaamQRLabel", [this] { return m_bedrijf.Naam; }, 0, 0, links)->setBold();
    waarde("BedrijfAdresQRLabel", [this] { return m_bedrijf.Adres; }, 0, regel, links);
    waarde("BedrijfPlaatsQRLabel",
           [this] { return (m_bedrijf.Postcode + QStringLiteral("  ") + m_bedrijf.Woonplaats).trimmed(); }, 0,
           2 * regel, links);
    tekst("TelQRLabel", S("TEL."), 0, 3 * regel, 9);
    waarde("TelefoonQRLabel", [this] { return m_bedrijf.TelefoonNummer; }, 10, 3 * regel, links - 10);

    // The customer on the right.
    report::Element *naam =
        waarde("NaamQRDBText", [this] { return hoofd("ZarnDebiteurNaam"); }, rechts, Mm(m_maten.naamMetNaam2),
               m_breedte - rechts);
    // The second name sits at naamZonderNaam2, the place the first name takes when there is no
    // second one. Address and town can therefore keep their height in both cases.
    report::Element *naam2 = waarde("Naam2QRDBText", [this] { return hoofd("ZarnDebiteurNaam2"); }, rechts,
                                    Mm(m_maten.naamZonderNaam2), m_breedte - rechts);
    waarde("AdresQRDBText", [this] { return hoofd("ZarnDebiteurAdres"); }, rechts, Mm(m_maten.naamZonderNaam2) + regel,
           m_breedte - rechts);
    const double plaatsTop = Mm(m_maten.naamZonderNaam2) + 2 * regel;
    report::Element *postcode = waarde("PostcodeQRDBText", [this] { return hoofd("ZarnDebiteurPostcode"); }, rechts,
                                       plaatsTop, Mm(m_maten.plaatsMetPostcode) - rechts - 1);
    report::Element *plaats =
        waarde("PlaatsQRDBText", [this] { return hoofd("ZarnDebiteurWoonplaats"); }, Mm(m_maten.plaatsMetPostcode),
               plaatsTop, m_breedte - Mm(m_maten.plaatsZonderPostcode));

    // The order on the left, under the company.
    const double afhalen = Mm(m_maten.bonNrOmhoog);
    // The pick-up line stands at bonNrOmhoog, the place the order number takes when that line is
    // hidden; the date stays one line above it either way.
    const double datumTop = afhalen - regel;
    tekst("DatumQRLabel", S("DATUM"), 0, datumTop, 16);
    tekst("DatumDubbelQRLabel", S(":"), 16, datumTop, 2);
    waarde("AfleverDatumQRDBText",
           [this] {
               const QDate d = hoofd("AfleverDatum").toDate();
               return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
           },
           19, datumTop, links - 19);
    report::Element *afhaalKop = tekst("AfhalenQRLabel", S("AFHALEN"), 0, afhalen, 16);
    report::Element *afhaalDubbel = tekst("AfhalenDubbelQRLabel", S(":"), 16, afhalen, 2);
    report::Element *tijd = waarde("TijdQRDBText", [this] { return hoofd("Tijd"); }, 19, afhalen, links - 19);
    report::Element *bonNr = tekst("BonNrQRLabel", S("BONNR"), 0, Mm(m_maten.bonNr), 16);
    report::Element *bonNrDubbel = tekst("BonNrDubbelQRLabel", S(":"), 16, Mm(m_maten.bonNr), 2);
    report::Element *bonNrWaarde =
        waarde("OrderNummerQRDBText", [this] { return hoofd("OrderNummer"); }, 19, Mm(m_maten.bonNr), links - 19);
    waarde("TelnrQRExpr", [this] { return QStringLiteral("Telnr. ") + hoofd("AfleverTelefoon").toString(); }, 0,
           Mm(m_maten.bonNr) + regel, links);
    const double bankTop = Mm(m_maten.bonNr) + 2 * regel;
    // Gathered in a list so that caption, colon and number are switched together. FaktuurBankGiro
    // has precedence, and FaktuurGiroBank is used when it is empty.
    QList<report::Element *> bank = {
        tekst("BankQRLabel", S("Banknr."), 0, bankTop, 16), tekst("BankDubbelQRLabel", S(":"), 16, bankTop, 2),
        waarde("BankNrQRExpr",
               [this] { return m_bedrijf.FaktuurBankGiro.isEmpty() ? m_bedrijf.FaktuurGiroBank : m_bedrijf.FaktuurBankGiro; },
               19, bankTop, links - 19)};

    if (m_maten.kolomKoppen) {
        // These places are fixed in mm and count on a width of 190: the last caption ends at 155 +
        // 35. The lines take their columns as fractions of m_breedte instead, so changing either
        // means checking the other.
        const double y = kolomKop;
        tekst("AantalKopQRLabel", S("Aantal"), 0, y, 20)->setBold();
        tekst("OmschrijvingKopQRLabel", S("Omschrijving"), 22, y, 90)->setBold();
        tekst("PrijsPerStukKopQRLabel", S("Prijs per stuk"), 115, y, 35)->setBold()->alignRight();
        tekst("PrijsKopQRLabel", S("Prijs"), 155, y, 35)->setBold()->alignRight();
    }

    kop->beforePrint([=, this](report::Band &) {
        // Places and visibility are set for both outcomes, because the elements are reused and
        // would otherwise keep the state of the previous order.
        const bool zonderNaam2 = hoofd("ZarnDebiteurNaam2").toString().isEmpty();
        naam->setTop(Mm(zonderNaam2 ? m_maten.naamZonderNaam2 : m_maten.naamMetNaam2));
        naam2->setVisible(!zonderNaam2);
        // Without a postcode the town shifts left to plaatsZonderPostcode, which is also where the
        // customer's column begins, so no gap is left.
        plaats->setLeft(Mm(hoofd("ZarnDebiteurPostcode").toString().isEmpty() ? m_maten.plaatsZonderPostcode
                                                                                : m_maten.plaatsMetPostcode));
        postcode->setVisible(!hoofd("ZarnDebiteurPostcode").toString().isEmpty());
        // "A" pick-up, "B" delivery; another letter leaves the caption as it was.
        const QVariant keuze = hoofd("AfhalenOfBrengenKeuze");
        if (Is(keuze, "A"))
            afhaalKop->setCaption(S("AFHALEN"));
        else if (Is(keuze, "B"))
            afhaalKop->setCaption(S("BEZORGEN"));
        // Neither a choice nor a time: the order number takes the pick-up line's place.
        const bool omhoog = keuze.toString().isEmpty() && hoofd("Tijd").toString().trimmed().isEmpty();
        // A time of blanks counts as none, because it is trimmed first. A choice without a time,
        // or a time without a choice, keeps the pick-up line on the note.
        for (report::Element *e : {afhaalKop, afhaalDubbel, tijd})
            e->setVisible(!omhoog);
        for (report::Element *e : {bonNr, bonNrDubbel, bonNrWaarde})
            e->setTop(Mm(omhoog ? m_maten.bonNrOmhoog : m_maten.bonNr));
        for (report::Element *e : bank)
            e->setVisible(m_bankOfGiro);
        return true;
    });
}

// Chains three bands per line: the detail, a text band under it and a remark band under that. Each
// has its own condition, and the chain relies on a child being offered even when its parent did
// not print.
void TBestelbonQuickRep::regelBanden()
{
    const double regelHoogte = m_maten.letterHoogte * 1.6 * PixelMm;
    report::Band *r = Regels(regelHoogte)->detail();
    auto tekstOfKrediet = [this] { return Is(regel("Type"), "T") || Is(regel("BRCKode"), "C"); };
    r->beforePrint([this, tekstOfKrediet](report::Band &) {
        if (tekstOfKrediet())
            return false;
        // Placed after the early return, so text and credit lines stay out of the total.
        m_totaal.Tel(regel("Prijs").toDouble(), regel("Aantal").toDouble());
        return true;
    });
    // Columns: the A4 layout spreads them over its width.
    const double w = m_breedte;
    // The first value is the width of the quantity column, the others are left edges. At 190 mm
    // they come to 20.9, 22.8, 114 and 153.9; at 85 mm to 9.35, 10.2, 51 and 68.85.
    const double aantal = w * 0.11, oms = w * 0.12, prijs = w * 0.60, bedrag = w * 0.81;
    r->addExpression(S("AantalQRDBText"), [this] { return fmt::floatToStr(regel("Aantal").toDouble()); },
                     QRectF(0, 0, aantal, regelHoogte))
        ->alignRight();
    r->addExpression(S("ArtikelOmschrijvingQRDBText"), [this] { return regel("ArtikelOmschrijving"); },
                     QRectF(oms, 0, prijs - oms - 1, regelHoogte));
    r->addExpression(S("PrijsQRDBText"), [this] { return regel("Prijs").toDouble(); },
                     QRectF(prijs, 0, bedrag - prijs - 1, regelHoogte), Masker)
        ->alignRight();
    r->addExpression(S("BedragQRExpr"), [this] { return regel("Prijs").toDouble() * regel("Aantal").toDouble(); },
                     QRectF(bedrag, 0, w - bedrag, regelHoogte), Masker)
        ->alignRight();

    report::Band *t = r->addChild(S("TekstQRChildBand"), regelHoogte);
    // A text line prints its remark here; the credit code overrules that, so type T with BRCKode C
    // prints nothing.
    t->beforePrint([this](report::Band &) { return Is(regel("Type"), "T") && !Is(regel("BRCKode"), "C"); });
    t->addExpression(S("TekstQRDBText"), [this] { return regel("Opmerking"); }, QRectF(oms, 0, w - oms, regelHoogte))
        ->setAutoStretch();
    report::Band *o = t->addChild(S("OpmerkingQRChildBand"), regelHoogte);
    // A line of type N gets its remark on a line of its own, and no empty line when there is none.
    // Type S meets neither this condition nor the one above.
    o->beforePrint([this](report::Band &) {
        return Is(regel("Type"), "N") && !Is(regel("BRCKode"), "C") && !regel("Opmerking").toString().isEmpty();
    });
    o->addExpression(S("OpmerkingQRDBText"), [this] { return regel("Opmerking"); },
                     QRectF(oms, 0, w - oms, regelHoogte))
        ->setAutoStretch();
}

// Builds a footer of two lines: the total, and below it the VAT part, whose three elements are
// shown or hidden together. Places are fractions of the width, so they suit both the narrow and
// the wide layout.
void TBestelbonQuickRep::orderVoet()
{
    const double regel = m_maten.letterHoogte * 1.6 * PixelMm;
    const double w = m_breedte;
    report::Band *v = OrderGroep->addFooter(S("OrderFooterQRBand"), 2 * regel + 2);
    v->addLine(S("VoetQRShape"), QRectF(w * 0.5, 0.5, w * 0.5, 0));
    v->addLabel(S("TotaalPrijsQRLabel"), S("Totaal prijs:"), QRectF(w * 0.35, 1, w * 0.35, regel))->setBold();
    v->addExpression(S("TotaalPrijsQRExpr"), [this] { return fmt::formatFixed(m_totaal.Totaal, 2); },
                     QRectF(w * 0.7, 1, w * 0.3, regel))
        ->setBold()
        ->alignRight();
    // With prices that include VAT, the VAT in the total (at the low rate).
    const QList<report::Element *> btw = {
        v->addLabel(S("InclQRLabel"), S("INCL."), QRectF(w * 0.35, 1 + regel, w * 0.15, regel)),
        v->addLabel(S("BTWQRLabel"), S("BTW"), QRectF(w * 0.5, 1 + regel, w * 0.2, regel)),
        v->addExpression(S("BTWQRExpr"), [this] { return fmt::formatFixed(m_totaal.BTW(m_bedrijf.BTWLaag), 2); },
                         QRectF(w * 0.7, 1 + regel, w * 0.3, regel))
            ->alignRight()};
    v->beforePrint([this, btw](report::Band &) {
        // An exact N is required; an empty setting or another letter hides the second line.
        for (report::Element *e : btw)
            e->setVisible(m_bedrijf.PrijsExclusiefBTWKeuze == QLatin1String("N"));
        return true;
    });
}

TBestelbonA6QuickRep2::TBestelbonA6QuickRep2(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf,
                                             bool bankOfGiro)
    : TBestelbonQuickRep(BestelbonMaten{}, zarn, hoofden, bedrijf, bankOfGiro)
{
}

namespace {
// Takes the default measures and changes just the paper. With kolomKoppen left off, the base
// constructor then works with 105 - 20 = 85 mm instead of the width of the A4 sheet.
BestelbonMaten A6OpA4()
{
    BestelbonMaten m;
    m.papier = QPageSize::A4;
    return m;
}
BestelbonMaten A4()
{
    // Filled by position: the values follow the order in which BestelbonMaten declares its fields,
    // so a field inserted there shifts their meaning here.
    return {QPageSize::A4, 57, 74, 130, 113, 304, 243, true, 13};
}
} // namespace

TBestelbonA6QuickRep3::TBestelbonA6QuickRep3(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf,
                                             bool bankOfGiro)
    : TBestelbonQuickRep(A6OpA4(), zarn, hoofden, bedrijf, bankOfGiro)
{
}

TBestelbonQuickRep2::TBestelbonQuickRep2(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf,
                                         bool bankOfGiro)
    : TBestelbonQuickRep(A4(), zarn, hoofden, bedrijf, bankOfGiro)
{
}

TAfdrukkenBestelbonForm2::TAfdrukkenBestelbonForm2(QWidget *owner) : Venster(S("Afdrukken bestelbonnen"), owner)
{
    const Bereik order = voegBereikToe(S("OrdernummerVanEdit"), S("OrdernummerTotEnMetEdit"), S("Ordernummer van"),
                                       S("tot en met"), S("1"), S("99999999"), true, 8);
    OrdernummerVanEdit = order.Van;
    OrdernummerTotEnMetEdit = order.TotEnMet;
    Afleverdatum = voegDatumToe(S("AfleverdatumEdit"), S("AfleverDateTimePicker"), S("Afleverdatum"),
                                QDate::currentDate().addDays(1), S("Daglabel"));
    AfleverdatumEdit = Afleverdatum->Text;
    Daglabel = Afleverdatum->DayLabel;
    ProduktieNummerEdit = voegInvoerToe(S("ProduktieNummerEdit"), S("Produktienummer"), S("1"));
    InclusiefAfgewerkte = voegJaNeeToe(S("InclusiefAfgewerkteJaRadioButton"), S("InclusiefAfgewerkteNeeRadioButton"),
                                       S("Inclusief afgewerkte bonnen ?"), false);
    CheckBoxA4 = voegVinkToe(S("CheckBoxA4"), S("A4 formaat "));
    CheckBoxA4->setToolTip(S("A4 210 x 297\r\nA6 115 x 148"));
    BankofGiroCheckBox = voegVinkToe(S("BankofGiroCheckBox"), S("Bank- of girorekening op bestelbon"));
    // Read once when the dialog is built, so a changed setting takes effect the next time it is
    // opened. The default is false.
    NepA6 = settings::IniFile(vizaved::bestand()).readBool(S("Bestelbon"), S("NepA6"), false);
    OrdernummerVanEdit->setFocus();
    centreOnScreen();
}

void TAfdrukkenBestelbonForm2::Uitvoeren()
{
    // The button stays off for the whole run, whichever way it ends.
    UitvoerenBitBtn->setEnabled(false);
    // A guard object rather than a call after voerUit: its destructor runs on a normal return and
    // also while an exception passes through.
    struct Aan {
        QPushButton *knop;
        ~Aan() { knop->setEnabled(true); }
    } aan{UitvoerenBitBtn};
    voerUit();
}

// Checks the input, builds the selection and prints. A failed check ends the run before Getal
// converts a field or DrukBonnen is called.
void TAfdrukkenBestelbonForm2::voerUit()
{
    QList<InvoerControle> controles = bonnen::OrderBereikControles(OrdernummerVanEdit, OrdernummerTotEnMetEdit);
    controles << bonnen::AfleverdatumControle(Afleverdatum)
              << InvoerControle{[this] { return IsGeenGeheelGetal(ProduktieNummerEdit); },
                                S("De door u opgegeven produktie-nummer is onjuist."), ProduktieNummerEdit};
    if (!ControleerInvoer(controles))
        return;

    bonnen::BonSelectie s = bonnen::DatumEnOrders(Afleverdatum, OrdernummerVanEdit, OrdernummerTotEnMetEdit);
    s.produktieNummer = bonnen::Getal(ProduktieNummerEdit);
    s.alleenBestelbonKlanten = true;
    s.statussen = bonnen::BonStatussen(InclusiefAfgewerkte.ja(), false);   // processed orders never
    bonnen::DrukBonnen(s, S("Voor deze selectie zijn er geen bestelbonnen!!!"),
                       [this](db::Query &hoofden, const bonnen::BonBedrijf &bedrijf) {
                           db::Database &zarn = *HoofdDataModule->ZarnDatabase;
                           const bool bank = BankofGiroCheckBox->isChecked();
                           // The three reports differ in their measures, so one pointer to the
                           // base serves them. The A4 box is tested first and wins over NepA6,
                           // which therefore matters only when the box is off.
                           std::unique_ptr<TBestelbonQuickRep> bon;
                           if (CheckBoxA4->isChecked())
                               bon = std::make_unique<TBestelbonQuickRep2>(zarn, hoofden, bedrijf, bank);
                           else if (NepA6)
                               bon = std::make_unique<TBestelbonA6QuickRep3>(zarn, hoofden, bedrijf, bank);
                           else
                               bon = std::make_unique<TBestelbonA6QuickRep2>(zarn, hoofden, bedrijf, bank);
                           // bon must stay alive until this call returns, since the report belongs
                           // to it; the result goes back to DrukBonnen.
                           return AfdrukkenOfTonen(bon->QuickRep, naarScherm());
                       });
}
