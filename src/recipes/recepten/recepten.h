#pragma once
// "Receptuur": the recipe of an article (rec.db, one per article of Type
// "N") with its ingredient lines (recign.DB, the data module's cached
// detail, open for this workstation alone while the window is open).

#include "core/hoofdvenster/vensteropdrachten.h"
#include "recipes/recepten/receptvenster.h"

class TOnderhoudReceptenForm : public hfd::Venster<TOnderhoudReceptenForm, TReceptVenster> {
    Q_OBJECT
public:
    explicit TOnderhoudReceptenForm(QWidget *owner = nullptr);

    QLineEdit *ArtikelOmschrijvingEdit = nullptr;
    QLineEdit *ReceptenArtikelKodeDBEdit = nullptr;
    QPushButton *ArtikelZoekenSpeedButton = nullptr;
    // The weighing sheet and the price sheet of the current recipe for 100
    // pieces, each printed and shown.
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;

protected:
    bool MagNieuw() override;
    std::optional<QString> ZoekEigenaar() override;
    bool ControleerNieuweCode(const QString &tekst) override;
    void Zoeken() override;

private:
    void Bereken(bool prijs, const QString &actie);
};
