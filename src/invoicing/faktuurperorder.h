#pragma once
// The collective invoice per customer per order: the lines of each order
// under its heading, the order text lines' remarks when asked for, crate
// lines summed in a crate row instead of printed, and a totals block with
// the waste-disposal surcharge or the commission and the VAT per rate.

#include "invoicing/faktuurontwerp.h"

#include <QHash>

class TOntwerpVerzamelPerOrderFaktuurForm : public TOntwerpFaktuurForm {
public:
    // Over the data module's per-order work table unless another is given.
    explicit TOntwerpVerzamelPerOrderFaktuurForm(db::Table *werkTabel = nullptr);
    ~TOntwerpVerzamelPerOrderFaktuurForm() override;

    report::Report &VerzamelPerOrderFaktuurQuickRep = QuickRep;

    // Whether the remarks of the order text lines print (VizAved.ini
    // "Layout", "TekstRegel", as the invoicing window reads it).
    void ZetTekstRegels(bool afdrukken) { TekstRegelsAfdrukken = afdrukken; }
    bool TekstRegelsAfdrukken = false;

protected:
    QString FustInstelling(int debiteurNummer) override;
    void OpenTabellen() override;
    void SluitTabellen() override;
    void VoorTotalen(const invoicing::FaktuurKlant &klant) override;

private:
    void BouwRegels();
    void BouwTotalen();

    std::unique_ptr<db::Table> m_klokKlanten;
    std::unique_ptr<db::Table> m_orderRegels;
    QHash<int, QString> m_fust;
    QString m_opmerking;
    invoicing::ToeslagKop m_toeslag;
};
