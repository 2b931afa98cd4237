#pragma once
// "Onderhoud routes": the delivery routes (rts), a number of the user's
// choice and a description that must be filled.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class TOnderhoudRoutesForm : public hfd::Venster<TOnderhoudRoutesForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudRoutesForm(QWidget *owner = nullptr);

protected:
    bool Controleer() override;
    void NaOpslaanFout() override;
    QWidget *EersteVeld() override;
    void Zoeken() override;
};
