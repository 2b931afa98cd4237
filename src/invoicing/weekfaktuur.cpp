#include "invoicing/weekfaktuur.h"

#include "core/start/hoofddatamodule.h"

using namespace invoicing;

namespace {

// Where the day columns stand and how wide each is.
constexpr double kDagLinks = 60;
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

    const double t = m_maten.kolomTitelTop;
    Tekst(kop, QStringLiteral("OmschrijvingQRLabel"), QStringLiteral("Omschrijving"), 0, t, 42);
    Tekst(kop, QStringLiteral("AantallenQRLabel"),
          QStringLiteral("---------------------- Aantallen per dag ---------------------------"), kDagLinks, t - 4.5,
          6 * kDagStap + kDagBreedte)
        ->setFontSize(7);
    for (int k = 1; k <= 7; ++k)
        Tekst(kop, QStringLiteral("Kolom%1QRLabel").arg(k), QString(), kDagLinks + (k - 1) * kDagStap, t, kDagBreedte,
              Qt::AlignRight);
    Tekst(kop, QStringLiteral("TotaalQRLabel"), QStringLiteral("Totaal"), 127, t, 11, Qt::AlignRight);
    Tekst(kop, QStringLiteral("PrijsQRLabel"), QStringLiteral("Prijs"), 139, t, 12, Qt::AlignRight);
    Tekst(kop, QStringLiteral("BtwQRLabel"), QStringLiteral("BTW"), 152, t, 6, Qt::AlignHCenter);
    Tekst(kop, QStringLiteral("KortingQRLabel"), QStringLiteral("Korting"), 159, t, 11, Qt::AlignRight);
    Tekst(kop, QStringLiteral("NettoBedragQRLabel"), QStringLiteral("Netto bedr."), 171, t, 19, Qt::AlignRight);

    DetailBand = QuickRep.addBand(report::BandType::Detail, QStringLiteral("QRBand1"), m_maten.regel);
    report::Band *d = DetailBand;
    Veld(d, QStringLiteral("OmschrijvingQRDBText"), QStringLiteral("ArtikelOmschrijving"), 0, 0.2, 42);
    d->addExpression(QStringLiteral("KlantArtikelKodeQRExpr"), [this] { return m_klantKode; },
                     QRectF(43, 0.2, 16, 4));
    for (int k = 1; k <= 7; ++k)
        Veld(d, QStringLiteral("AantalKolom%1QRDBText").arg(k), QStringLiteral("AantalKolom%1").arg(k),
             kDagLinks + (k - 1) * kDagStap, 0.2, kDagBreedte, QString(), Qt::AlignRight);
    Veld(d, QStringLiteral("AantalTotaalQRDBText"), QStringLiteral("AantalTotaal"), 127, 0.2, 11, QString(),
         Qt::AlignRight)
        ->setBold();
    Veld(d, QStringLiteral("PrijsQRDBText"), QStringLiteral("Prijs"), 139, 0.2, 12, QStringLiteral("0.000"),
         Qt::AlignRight);
    Veld(d, QStringLiteral("BtwQRDBText"), QStringLiteral("BTW"), 152, 0.2, 6, QString(), Qt::AlignHCenter);
    KortingVeld(d, 159, 11);
    NettoVeld(d, 171, 19);
    ArtikelRegelBand(d, QStringLiteral("AantalTotaal"));
    BouwArtikelTotalen();
}

void TOntwerpWeekFaktuurForm::ZetKolomTitels(const QDate &totEnMet)
{
    const QStringList titels = DagKolomTitels(totEnMet);
    for (int k = 1; k <= 7; ++k)
        Element(QStringLiteral("Kolom%1QRLabel").arg(k))->setCaption(titels[k - 1]);
}
