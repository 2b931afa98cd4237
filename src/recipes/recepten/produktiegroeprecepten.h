#pragma once
// "Onderhoud recepten per produktiegroep": the recipe of a production group
// (recp.DB) with its ingredient lines (recpign.db), on tables of the
// window's own. Codes are texts, compared exactly as typed; the lines stay
// open to other workstations.

#include "core/hoofdvenster/vensteropdrachten.h"
#include "recipes/recepten/receptvenster.h"

class TOnderhoudProduktiegroepReceptenForm
    : public hfd::Venster<TOnderhoudProduktiegroepReceptenForm, TReceptVenster> {
    Q_OBJECT
public:
    explicit TOnderhoudProduktiegroepReceptenForm(QWidget *owner = nullptr);
    ~TOnderhoudProduktiegroepReceptenForm() override;

    db::Table *ReceptenProduktiegroepTable = nullptr;
    db::Table *ReceptenIngredientenProduktiegroepTable = nullptr;
    QLineEdit *ProduktiegroepOmschrijvingEdit = nullptr;
    QLineEdit *ReceptenProduktiegroepKodeDBEdit = nullptr;
    QPushButton *ProduktiegroepZoekenSpeedButton = nullptr;

protected:
    bool MagNieuw() override;
    std::optional<QString> ZoekEigenaar() override;
    bool ControleerNieuweCode(const QString &tekst) override;
    bool ControleerOpslaan(const QString &tekst) override;
    void Zoeken() override;
};
