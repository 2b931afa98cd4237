#pragma once
// "Onderhoud prijsafspraken per klant/artikel": one price agreement of
// debkrtar at a time (a price, a discount or both for a customer and an
// article), with a preview of the price that results: the new price, the
// article's sales price and the difference. The grid window of the price
// agreements keeps the same table for everyday use; the main window opens
// this one by a command that no menu item offers.

#include "catalogue/kortingperklant/kortingperklant.h"
#include "core/vensters/venster.h"

class QLabel;

class TOnderhoudKortingPerKlantPerArtikelForm
    : public hfd::Venster<TOnderhoudKortingPerKlantPerArtikelForm, TKortingPerKlantForm> {
    Q_OBJECT
public:
    explicit TOnderhoudKortingPerKlantPerArtikelForm(QWidget *owner = nullptr);
    ~TOnderhoudKortingPerKlantPerArtikelForm() override;

    QLineEdit *PrijsEdit = nullptr;
    QLineEdit *KortingEdit = nullptr;
    QLabel *NieuwePrijsLabel = nullptr;
    QLabel *StandaardPrijsLabel = nullptr;
    QLabel *VerschilLabel = nullptr;

    // The preview while the price or the discount is typed.
    void PrijsOfKortingChange();

protected:
    QVariant Kode() const override;
    bool ToonKode() override;
    void ToonWaarden() override;
    void LeegWaarden() override;
    void SchrijfWaarden(db::Table &rijen) override;
    bool KiesKode() override;
    void ZetBesturing() override;
    QWidget *WaardeVeld() const override { return PrijsEdit; }
    void NaNieuwPaar() override;
    bool Controleer() override;
    void Zoeken() override;
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controleerKlantBijVerlaten();
    // The sales price of the article typed, when it exists.
    bool m_artikelBestaat = false;
    double m_verkoopprijs = 0;
    // "&Wijzigen" added a missing pair: customer and article stay as they are.
    bool m_paarVast = false;
};
