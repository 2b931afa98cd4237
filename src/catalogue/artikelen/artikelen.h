#pragma once
// TOnderhoudArtikelenForm ("Onderhoud artikelen"): the ordinary articles of
// art.DB. A maintenance window (onderhoud.h) with a numeric key that
// typing does not follow: "&Wijzigen" (Enter) acts on the typed number and
// asks before adding one that does not exist; "&Nieuw" proposes the lowest
// free number. Sortings (Type "S") are kept by their own window and are
// refused here. Beside the prices it shows the gross profit. With every
// window within reach (Zarn.ini) a tab "Productie" holds the dry matter, the
// losses, the contained article and the label text.

#include "catalogue/prijsregel/klantprijsregel.h"
#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class QPushButton;
class TAlignEdit;

class TOnderhoudArtikelenForm : public hfd::Venster<TOnderhoudArtikelenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudArtikelenForm(QWidget *owner = nullptr);
    ~TOnderhoudArtikelenForm() override;

    QPushButton *ZoekenOpTekstBitBtn = nullptr;
    TAlignEdit *BrutoWinstPercAlignEdit = nullptr;

    void WijzigenBitBtnClick() override;
    void ZoekenOpTekstBitBtnClick();
    // The gross profit of the prices and VAT code as they stand in the fields.
    void BrutoWinstBerekening();

protected:
    bool Controleer() override;
    void VoorOpslaan() override;
    bool MagVerwijderen() override;
    void BijNieuw(bool sleutelBehouden) override;
    void Zoeken() override;
    void ModusGewijzigd() override;
    bool formKeyDown(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool isSortering() const;
    void verwijderen();
    void stap(const char *veld, bool omhoog);
    bool m_gecentreerd = false;
    // The tab "Productie" with the fields the production and recipe
    // calculations read (Zarn.ini, "Menu", "AlleOpdrachten").
    bool m_productie = false;
    // The company's VAT rates the gross profit takes out of the sales price.
    prijsregel::BTWInstellingen m_btw;
};
