#pragma once
// "Onderhoud prijsafspraken per klant per artikel": the price agreements of
// one customer at a time (debkrtar: an agreed price, an agreed discount or
// both per article), on the customer grid of TKlantGridForm. Beside the
// typed columns the grid shows the article's description and standard
// price, the price the customer pays and the difference, computed per row.

#include "catalogue/klantgrid/klantgrid.h"
#include "core/vensters/venster.h"

class TMessageDialog;

class TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm
    : public hfd::Venster<TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm, TKlantGridForm> {
    Q_OBJECT
public:
    explicit TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm(QWidget *owner = nullptr);

    // The save question.
    TMessageDialog *MessageDialog = nullptr;

protected:
    void BerekendeVelden(db::Table &tabel) override;
    void BerekenVelden(db::Dataset &ds) override;
    void VulKopieRij(db::Table &tabel) override;
    void OpschonenBijOpslaan(int klant) override;
    QString DubbeleArtikelVraag(const QString &kode) const override;
};
