#pragma once
// "Onderhoud prijsafspraken per klant/artikelgroep": one discount of
// debkrtag at a time, for a customer and an article group. Unlike the grid
// window of the group discounts it stores any discount typed, 0 included;
// the main window opens it by a command that no menu item offers.

#include "catalogue/kortingperklant/kortingperklant.h"
#include "core/vensters/venster.h"

class TOnderhoudKortingPerKlantPerArtikelgroepForm
    : public hfd::Venster<TOnderhoudKortingPerKlantPerArtikelgroepForm, TKortingPerKlantForm> {
    Q_OBJECT
public:
    explicit TOnderhoudKortingPerKlantPerArtikelgroepForm(QWidget *owner = nullptr);
    ~TOnderhoudKortingPerKlantPerArtikelgroepForm() override;

    QLineEdit *KortingEdit = nullptr;

protected:
    QVariant Kode() const override;
    bool ToonKode() override;
    void ToonWaarden() override;
    void LeegWaarden() override;
    void SchrijfWaarden(db::Table &rijen) override;
    bool KiesKode() override;
    void ZetBesturing() override;
    QWidget *WaardeVeld() const override { return KortingEdit; }
    bool LegeKodeWistAlles() const override { return true; }
    bool KlantNodig() const override { return true; }
    bool Controleer() override;
    void Zoeken() override;
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kortingGewijzigd();
    bool m_groepBestaat = false;
};
