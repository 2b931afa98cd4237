/*
 * Lays out the report of the week invoice on the shared invoice form: header texts, a detail band
 * with its columns, and the totals block. The constructor leaves the day columns without a
 * caption, so ZetKolomTitels has to be called with the last day of the week before the report
 * shows them.
 */
#include "invoicing/weekfaktuur.h"

#include "core/start/hoofddatamodule.h"

using namespace invoicing;

namespace {

// Where the day columns stand and how wide each is.
constexpr double kDagLinks = 60;
// Half a unit wider than the column, which keeps neighbours apart. The seventh column starts at 60
// + 6 * 9.5 = 117 and ends at 126, just before the total at 127; a wider step would run into it.
constexpr double kDagStap = 9.5;
constexpr double kDagBreedte = 9;

} // namespace

TOntwerpWeekFaktuurForm::TOntwerpWeekFaktuurForm(db::Table *werkTabel)
    : TOntwerpFaktuurForm(Indeling::Week, werkTabel ? werkTabel : HoofdDataModule->WeekFaktuurTabel,
                          {101.9, 4.2, 4.2, 46.8, 5.3, 20, 96})
{
    QuickRep.setTitle(QStringLiteral("WeekFaktuurQuickRep"));
    report::Band *kop = PageHeaderQRBand;
    Tekst(kop, QStringLiteral("DebWeekQRLabel"), QStringLiteral("Week"), 105, 82, 30);
    Veld(kop, QStringLiteral("DebWeekQRDBText"), QStringLiteral("WeekNummer"), 136, 82, 40);

    // The width is 6 * 9.5 + 9 = 66, from the left of the first day column to the right edge of
    // the seventh.
    Tekst(kop, QStringLiteral("AantallenQRLabel"),
          QStringLiteral("---------------------- Aantallen per dag ---------------------------"), kDagLinks,
          m_maten.kolomTitelTop - 4.5, 6 * kDagStap + kDagBreedte)
        ->setFontSize(7);

    DetailBand = QuickRep.addBand(report::BandType::Detail, QStringLiteral("QRBand1"), m_maten.regel);
    report::Band *d = DetailBand;
    using Inhoud = FaktuurKolom::Inhoud;
    QList<FaktuurKolom> kolommen = {
        FaktuurKolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), QStringLiteral("ArtikelOmschrijving"),
                     0, 42),
        FaktuurKolom(QStringLiteral("KlantArtikelKode"), QString(), QString(), 43, 16).met(Inhoud::KlantKode),
    };
    // The day captions follow the invoice's last day (ZetKolomTitels).
    for (int k = 1; k <= 7; ++k)
        kolommen << FaktuurKolom(QStringLiteral("Kolom%1").arg(k), QString(), QStringLiteral("AantalKolom%1").arg(k),
                                 kDagLinks + (k - 1) * kDagStap, kDagBreedte)
                        .rechts()
                        .metVeldNaam(QStringLiteral("AantalKolom%1QRDBText").arg(k));
    // These positions are fixed numbers, so they do not move along when the day columns change.
    kolommen << FaktuurKolom(QStringLiteral("Totaal"), QStringLiteral("Totaal"), QStringLiteral("AantalTotaal"), 127, 11)
                    .rechts()
                    .vet()
                    .metVeldNaam(QStringLiteral("AantalTotaalQRDBText"))
             << FaktuurKolom(QStringLiteral("Prijs"), QStringLiteral("Prijs"), QStringLiteral("Prijs"), 139, 12)
                    .rechts()
                    .metMasker(QStringLiteral("0.000"))
             // Centred between price and discount, as wide as "BTW" needs.
             << FaktuurKolom(QStringLiteral("Btw"), QStringLiteral("BTW"), QStringLiteral("BTW"), 151, 8).midden()
             << FaktuurKolom(QStringLiteral("Korting"), QStringLiteral("Korting"), QString(), 159, 11)
                    .rechts()
                    .met(Inhoud::Korting)
             << FaktuurKolom(QStringLiteral("NettoBedrag"), QStringLiteral("Netto bedr."), QString(), 171, 19)
                    .rechts()
                    .met(Inhoud::Netto);
    Kolommen(kolommen, 0.2);
    ArtikelRegelBand(d, QStringLiteral("AantalTotaal"));
    BouwArtikelTotalen();
}

void TOntwerpWeekFaktuurForm::ZetKolomTitels(const QDate &totEnMet)
{
    // The list counts from 0 and the columns from 1: Kolom1QRLabel takes titels[0] and
    // Kolom7QRLabel titels[6], so seven titles are needed.
    const QStringList titels = DagKolomTitels(totEnMet);
    for (int k = 1; k <= 7; ++k)
        Element(QStringLiteral("Kolom%1QRLabel").arg(k))->setCaption(titels[k - 1]);
}
