#pragma once
// TOnderhoudVerkoopkonstantenForm ("Onderhoud verkoopkonstanten"): what
// shapes the invoices and the production list. Part of it belongs to a
// company (its record in the company list), the rest to the installation
// (VizAved.ini, the same for every company). A maintenance window
// (onderhoud.h) that changes the current record only, shown first on the
// current company; "&Afsluiten" stays enabled (it refuses while a change is
// open).
//
// VizAved.ini is read when the window is made and on "&Annuleren", and
// written only by "&Opslaan", after the record was saved.

#include "core/vensters/venster.h"
#include "core/instellingen/verkoopinstellingen.h"
#include "core/vensters/onderhoud.h"

#include <QString>

class TOnderhoudVerkoopkonstantenForm
    : public hfd::Venster<TOnderhoudVerkoopkonstantenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudVerkoopkonstantenForm(QWidget *owner = nullptr);

    // VizAved.ini in the program's folder, taken when the window is made.
    QString InstellingenBestand;

    // The installation's settings as the controls hold them, and back.
    verkoopkonstanten::Instellingen Instellingen() const;
    void ToonInstellingen(const verkoopkonstanten::Instellingen &instellingen);

protected:
    bool Controleer() override;
    void NaOpslaan(bool nieuw) override;
    void NaAnnuleren() override;

private:
    void LetterTypeBitBtnClick();
    void LocatieLogoBitBtnClick();
};
