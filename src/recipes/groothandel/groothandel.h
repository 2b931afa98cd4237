#pragma once
// "Onderhoud groothandel gegevens": the wholesalers (grh), each under a
// number of the user's choice, with the company's own customer number there.

#include "core/vensters/onderhoud.h"
#include "core/vensters/venster.h"

class TOnderhoudGroothandelForm : public hfd::Venster<TOnderhoudGroothandelForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudGroothandelForm(QWidget *owner = nullptr);

protected:
    bool Controleer() override;
    void NaOpslaanFout() override;
    QWidget *EersteVeld() override;
    void Zoeken() override;
};
