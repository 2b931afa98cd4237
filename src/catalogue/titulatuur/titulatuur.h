#pragma once
// "Onderhoud Titulatuur- en aanhefteksten": the titles and salutations
// (titaan) that customers point to by a code of up to four characters; a
// row needs a title, a salutation or both.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class TOnderhoudTitulatuurEnAanhefForm : public hfd::Venster<TOnderhoudTitulatuurEnAanhefForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudTitulatuurEnAanhefForm(QWidget *owner = nullptr);

protected:
    bool Controleer() override;
    void NaOpslaan(bool nieuw) override;
    QWidget *EersteVeld() override;
    bool formKeyDown(QKeyEvent *event) override;
};
