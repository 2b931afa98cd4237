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

protected:
    bool MagNieuw() override;
    std::optional<QString> ZoekEigenaar() override;
    bool ControleerNieuweCode(const QString &tekst) override;
    void Zoeken() override;
};
