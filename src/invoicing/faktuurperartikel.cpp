/*
 * Sets up the collective invoice with its lines merged per article. The constructor passes the
 * measurements to the base class, adds the detail band with its columns, and leaves the counting
 * of rows, the skipping of lines without a quantity and the totals block to the base class's
 * helpers.
 */
#include "invoicing/faktuurperartikel.h"

#include "core/start/hoofddatamodule.h"

using namespace invoicing;

// Of the measures, 20 is maxBanden: with 21 bands on the last page the totals move to a page of
// their own.
TOntwerpVerzamelPerArtikelFaktuurForm::TOntwerpVerzamelPerArtikelFaktuurForm(db::Table *werkTabel)
    : TOntwerpFaktuurForm(Indeling::PerArtikel,
                          werkTabel ? werkTabel : HoofdDataModule->VerzamelFaktuurPerDebiteurPerArtikelTable,
                          {102.4, 5.0, 4.2, 47.6, 5.0, 20, 96.2})
{
    QuickRep.setTitle(QStringLiteral("VerzamelPerArtikelFaktuurQuickRep"));
    // DetailBand must be set before Kolommen is called, because Kolommen takes no band argument
    // and places the values in this one.
    DetailBand = QuickRep.addBand(report::BandType::Detail, QStringLiteral("DetailBand1"), m_maten.regel);
    report::Band *d = DetailBand;
    using Inhoud = FaktuurKolom::Inhoud;
    Kolommen({FaktuurKolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"),
                           QStringLiteral("ArtikelOmschrijving"), 0, 70),
              FaktuurKolom(QStringLiteral("KlantArtikelKode"), QString(), QString(), 71, 20).met(Inhoud::KlantKode),
              FaktuurKolom(QStringLiteral("Aantal"), QStringLiteral("Aantal"), QStringLiteral("Aantal"), 92, 16).rechts(),
              FaktuurKolom(QStringLiteral("Prijs"), QStringLiteral("Prijs"), QStringLiteral("Prijs"), 110, 16)
                  .rechts()
                  .metMasker(QStringLiteral("0.000")),
              FaktuurKolom(QStringLiteral("Btw"), QStringLiteral("BTW"), QStringLiteral("BTW"), 128, 10).midden(),
              FaktuurKolom(QStringLiteral("Korting"), QStringLiteral("Korting"), QString(), 139, 17)
                  .rechts()
                  .met(Inhoud::Korting),
              FaktuurKolom(QStringLiteral("NettoBedrag"), QStringLiteral("Netto bedrag"), QString(), 158, 32)
                  .rechts()
                  .met(Inhoud::Netto)},
             0.2);
    ArtikelRegelBand(d, QStringLiteral("Aantal"));
    BouwArtikelTotalen();
}
