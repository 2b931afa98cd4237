#pragma once
// What the three invoice layouts share: A4 portrait over an invoice work
// table, one invoice per invoice number on pages of its own, the page header
// with the company and the customer, "Pagina" counted within the invoice,
// "Transport" under the header and "Transporteren" at the foot of a
// continued invoice, and the totals block at the foot of the invoice's last
// page. Each layout adds its columns, its line band and its totals block.
//
// The invoicing window makes one object of each layout, places its three
// blocks (PlaatsBedrijfsBlok, PlaatsDebiteurBlok, PlaatsLogo), sets the
// title (FaktuurTitel) and the invoice date, and prints QuickRep once the
// work table is filled; the company constants stand on the current company.

#include "invoicing/faktuurkeuzes.h"
#include "invoicing/ordertotalen.h"
#include "platform/report/report.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace db { class Table; }
namespace report { class DatasetCursor; }

// The title above the customer's address: "FAKTUUR VOOR:", "CONCEPT FAKTUUR
// VOOR:" or "KOPIE FAKTUUR VOOR:", as the invoicing run sets it.
extern QString FaktuurTitel;

// One column of an invoice's lines: its caption in the page header
// (`naam` + "QRLabel"; the customer's code has none) over the line's value
// in the detail band (`naam` + "QRDBText" unless named otherwise), both at
// one place and width in mm.
struct FaktuurKolom {
    // What the line shows: a field of the work table, the discount (empty
    // where it is 0), the net amount (carried as it prints), or the
    // customer's own article code.
    enum class Inhoud { Veld, Korting, Netto, KlantKode };

    FaktuurKolom(const QString &naam, const QString &titel, const QString &veld, double links, double breedte)
        : naam(naam), titel(titel), veld(veld), links(links), breedte(breedte) {}
    FaktuurKolom &rechts() { uitlijning = Qt::AlignRight; return *this; }
    FaktuurKolom &midden() { uitlijning = Qt::AlignHCenter; return *this; }
    FaktuurKolom &metMasker(const QString &m) { masker = m; return *this; }
    FaktuurKolom &vet() { vetVeld = true; return *this; }
    FaktuurKolom &metVeldNaam(const QString &n) { veldNaam = n; return *this; }
    FaktuurKolom &met(Inhoud i) { inhoud = i; return *this; }

    QString naam;
    QString titel;
    QString veld;
    double links;
    double breedte;
    int uitlijning = Qt::AlignLeft;
    QString masker;
    bool vetVeld = false;
    QString veldNaam;
    Inhoud inhoud = Inhoud::Veld;
};

class TOntwerpFaktuurForm {
public:
    using FaktuurKlant = invoicing::FaktuurKlant;
    using OrderTotalen = invoicing::OrderTotalen;
    using SlotRegels = invoicing::SlotRegels;
    using TotaalRegel = invoicing::TotaalRegel;
    using Totaalsoort = invoicing::Totaalsoort;

    virtual ~TOntwerpFaktuurForm();
    TOntwerpFaktuurForm(const TOntwerpFaktuurForm &) = delete;
    TOntwerpFaktuurForm &operator=(const TOntwerpFaktuurForm &) = delete;

    report::Report QuickRep;

    // The invoice-date text of the invoicing window, printed as it stands.
    QString FaktuurdatumTekst;
    // VizAved.ini, read at every print start; vizaved::bestand() unless set.
    QString InstellingenBestand;

    // The blocks of the page header, placed so that the block's anchor
    // stands that many mm from the paper's left and top edge (0 leaves that
    // direction as it is).
    void PlaatsBedrijfsBlok(double linksMm, double bovenMm);
    // Also keeps the places of the second name line, the address and the
    // town, between which the address closes up.
    void PlaatsDebiteurBlok(double linksMm, double bovenMm);
    // The picture is loaded from `locatieLogo` when that names a file.
    void PlaatsLogo(double linksMm, double bovenMm, const QString &locatieLogo);
    // All three as the settings say, in cm: the company block by the
    // company constants LinksLogo and BovenLogo, the customer block by
    // LinksDebiteur and BovenDebiteur, the logo by the keys LinksLogo and
    // BovenLogo of VizAved.ini's "Layout" (a key with an empty value counts
    // as 1 cm) with the picture of Locatie_Logo; the VAT-number text
    // (ALGEMEEN, BTWNR) becomes the caption of BtwNrQRLabel.
    void PlaatsBlokken(const db::Table &bedrijfsKonstanten, const QString &instellingenBestand);

    report::Element *Element(const QString &naam) const { return QuickRep.element(naam); }
    // The work table the layout prints; open while it prints.
    db::Table &WerkTabel() const { return *m_werkTabel; }

    // The state of a run.
    int RegelTeller = 0;    // bands printed on the current page
    double TransportBedrag = 0;
    bool KortingKlant = false;
    bool KortingBedragTonen = true;
    QString VuilafvoerkostenPercentage = QStringLiteral("2,75");

protected:
    struct Maten {
        double kop, transport, regel, totalen, voet;
        int maxBanden;   // more bands on the last page send the totals to a page of their own
        double kolomTitelTop;   // where the column captions stand in the header
    };
    enum class Indeling { PerOrder, PerArtikel, Week };
    TOntwerpFaktuurForm(Indeling indeling, db::Table *werkTabel, const Maten &maten);

    // The customer of the current work row, looked up when the number
    // changes.
    const FaktuurKlant &Klant();
    int HuidigeKlant() const;
    QVariant Waarde(const QString &veld) const;
    // Counts a work row in the current invoice's totals.
    void TelRegel(const TotaalRegel &regel);
    // The totals shown by the totals block now being printed.
    const OrderTotalen &Getoond() const { return m_getoond; }
    const SlotRegels &Slot() const { return m_slot; }
    // Per layout: the crate setting of the customer (per order only).
    virtual QString FustInstelling(int) { return QStringLiteral("N"); }
    // Per layout: what opens and closes with a run, and what the totals
    // block does besides the shared steps.
    virtual void OpenTabellen() {}
    virtual void SluitTabellen() {}
    virtual void VoorTotalen(const FaktuurKlant &) {}
    virtual void BijPrintStart() {}

    // Element helpers: a caption and a bold flag.
    report::Element *Tekst(report::Band *band, const QString &naam, const QString &tekst, double links, double top,
                           double breedte, int uitlijning = Qt::AlignLeft);
    report::Element *Veld(report::Band *band, const QString &naam, const QString &veld, double links, double top,
                          double breedte, const QString &masker = QString(), int uitlijning = Qt::AlignLeft);
    report::Element *Bedrag(report::Band *band, const QString &naam, std::function<QVariant()> waarde, double links,
                            double top, double breedte, const QString &masker);
    // The "Korting" column: empty where the discount is 0.
    report::Element *KortingVeld(report::Band *band, double links, double breedte);
    // The net amount of a line, added to the carried amount as it prints.
    report::Element *NettoVeld(report::Band *band, double links, double breedte);
    // The captions of the columns at the header's caption height and the
    // values in the detail band, `top` mm below the line's top.
    void Kolommen(const QList<FaktuurKolom> &kolommen, double top);
    // The discount line and the two closing lines at `top` in the totals block.
    void KortingEnSlotRegels(double top);
    // The totals block of the per-article and week invoices: the company's
    // two advertising lines, net, the two VAT bases, the VAT and the invoice
    // amount in "EURO".
    void BouwArtikelTotalen();
    // The customer's own code of the current row's article in the standard
    // orders; empty when it has none.
    QString KlantArtikelKode();
    // The hooks of the per-article and week line band: every row counts in
    // the totals, one whose quantity (`aantalVeld`) is 0 does not print.
    void ArtikelRegelBand(report::Band *band, const QString &aantalVeld);
    // A band that counts on its page when it printed.
    void TelOpPagina(report::Band *band);

    Indeling m_indeling;
    Totaalsoort m_soort;
    Maten m_maten;
    db::Table *m_werkTabel;
    std::unique_ptr<report::DatasetCursor> m_werk;
    std::unique_ptr<report::DatasetCursor> m_bedrijf;
    std::unique_ptr<db::Table> m_debiteuren;
    std::unique_ptr<db::Table> m_standaard;   // per article and week
    QString m_klantKode;                      // of the line being printed

    report::Band *PageHeaderQRBand = nullptr;
    report::Band *TransportQRBand = nullptr;
    report::Band *HeaderQRGroup = nullptr;
    report::Band *DetailBand = nullptr;
    report::Band *SummaryDebiteurBand = nullptr;
    report::Band *TransporterenQRBand = nullptr;

private:
    void BouwKop();
    void BouwTransport();
    bool PrintStart();
    void PrintEinde();
    void KopVoorPrint();
    bool TotalenVoorPrint();
    void TotalenNaPrint();
    void PasLetterTypeToe(const QString &letterType);
    void VerschuifBlok(const QString &anker, const QStringList &namen, double linksMm, double bovenMm);

    double m_naam2Top = 0, m_adresTop = 0, m_plaatsTop = 0;
    report::Group *m_factuur = nullptr;   // one invoice number; counts its pages
    bool m_blanco = false;
    std::optional<invoicing::OrderTotalenTeller> m_teller;
    OrderTotalen m_getoond;
    SlotRegels m_slot;
    int m_klantNummer = -1;
    FaktuurKlant m_klant;
    QHash<report::Element *, QString> m_letterFamilie;
};

// The company's name-and-address block, moved as one.
extern const QStringList BedrijfsBlok;
