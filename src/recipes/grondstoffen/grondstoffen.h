#pragma once
// "Onderhoud grondstoffen": the raw materials of the recipes (gsn), a code of
// up to five capitals with its description, dry matter and the weight and
// price of one purchase unit.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class TOnderhoudGrondstoffenForm : public hfd::Venster<TOnderhoudGrondstoffenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudGrondstoffenForm(QWidget *owner = nullptr);

protected:
    bool Controleer() override;
    void NaOpslaanFout() override;
    QWidget *EersteVeld() override;
    void Zoeken() override;
};
