#pragma once
// "Standaard bestellingen...": the options window of the standard orders,
// the group-discount window's options with two items of its own, "Alles
// selectereren" and "Selectie omkeren", carried out on the standard-order
// window that is open.

#include "catalogue/groepkortingen/groepkortingen.h"

class TOnderhoudStandaardbestellingenForm2;

class TPrijsAfsprakenPerArtikelgroepOptionForm2 : public TPrijsAfsprakenPerArtikelgroepOptionForm {
    Q_OBJECT
public:
    explicit TPrijsAfsprakenPerArtikelgroepOptionForm2(QWidget *owner = nullptr);

    // The window the choices work on (none: the one open now).
    QPointer<TOnderhoudStandaardbestellingenForm2> StandaardDoel;

    void OKBitBtnClick() override;
};
