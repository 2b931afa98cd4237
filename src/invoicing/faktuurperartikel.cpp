#include "invoicing/faktuurperartikel.h"

#include "core/start/hoofddatamodule.h"

using namespace invoicing;

TOntwerpVerzamelPerArtikelFaktuurForm::TOntwerpVerzamelPerArtikelFaktuurForm(db::Table *werkTabel)
    : TOntwerpFaktuurForm(Indeling::PerArtikel,
                          werkTabel ? werkTabel : HoofdDataModule->VerzamelFaktuurPerDebiteurPerArtikelTable,
                          {102.4, 5.0, 4.2, 47.6, 5.0, 20, 96.2})
{
    QuickRep.setTitle(QStringLiteral("VerzamelPerArtikelFaktuurQuickRep"));
    report::Band *kop = PageHeaderQRBand;
    const double t = m_maten.kolomTitelTop;
    Tekst(kop, QStringLiteral("OmschrijvingQRLabel"), QStringLiteral("Omschrijving"), 0, t, 60);
    Tekst(kop, QStringLiteral("AantalQRLabel"), QStringLiteral("Aantal"), 92, t, 16, Qt::AlignRight);
    Tekst(kop, QStringLiteral("PrijsQRLabel"), QStringLiteral("Prijs"), 110, t, 16, Qt::AlignRight);
    Tekst(kop, QStringLiteral("BtwQRLabel"), QStringLiteral("BTW"), 128, t, 10, Qt::AlignHCenter);
    Tekst(kop, QStringLiteral("KortingQRLabel"), QStringLiteral("Korting"), 139, t, 17, Qt::AlignRight);
    Tekst(kop, QStringLiteral("NettoBedragQRLabel"), QStringLiteral("Netto bedrag"), 158, t, 32, Qt::AlignRight);

    DetailBand = QuickRep.addBand(report::BandType::Detail, QStringLiteral("DetailBand1"), m_maten.regel);
    report::Band *d = DetailBand;
    Veld(d, QStringLiteral("OmschrijvingQRDBText"), QStringLiteral("ArtikelOmschrijving"), 0, 0.2, 70);
    d->addExpression(QStringLiteral("KlantArtikelKodeQRExpr"), [this] { return m_klantKode; },
                     QRectF(71, 0.2, 20, 4));
    Veld(d, QStringLiteral("AantalQRDBText"), QStringLiteral("Aantal"), 92, 0.2, 16, QString(), Qt::AlignRight);
    Veld(d, QStringLiteral("PrijsQRDBText"), QStringLiteral("Prijs"), 110, 0.2, 16, QStringLiteral("0.000"),
         Qt::AlignRight);
    Veld(d, QStringLiteral("BtwQRDBText"), QStringLiteral("BTW"), 128, 0.2, 10, QString(), Qt::AlignHCenter);
    KortingVeld(d, 139, 17);
    NettoVeld(d, 158, 32);
    ArtikelRegelBand(d, QStringLiteral("Aantal"));
    BouwArtikelTotalen();
}
