/*
 * Carries out the choice made in the options window of the standard orders. The constructor gives
 * the base window its own items and captions; the OK handler closes the window and passes the
 * choice on to a standard-order window.
 */
#include "orders/standaard/standaardopties.h"

#include "orders/standaard/standaardbestellingen.h"
#include "platform/dialogs/dialogs.h"

#include <QPushButton>

TPrijsAfsprakenPerArtikelgroepOptionForm2::TPrijsAfsprakenPerArtikelgroepOptionForm2(QWidget *owner)
    : TPrijsAfsprakenPerArtikelgroepOptionForm(owner)
{
    setObjectName(QStringLiteral("PrijsAfsprakenPerArtikelgroepOptionForm2"));
    setWindowTitle(QStringLiteral("Standaard bestellingen..."));
    ZetItems({QStringLiteral("Alles selectereren"), QStringLiteral("Selectie omkeren")}, 0);
    CancelBitBtn->setText(QStringLiteral("Annuleren"));
    // Wide enough for its caption in the title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
}

void TPrijsAfsprakenPerArtikelgroepOptionForm2::OKBitBtnClick()
{
    const int keuze = ItemIndex();
    dlg::done(this, dlg::mrOk);
    // A target set beforehand goes first. The QPointer turns null once that window is destroyed,
    // and then the one from Huidig() is used.
    TOnderhoudStandaardbestellingenForm2 *v = StandaardDoel ? StandaardDoel.data() : TOnderhoudStandaardbestellingenForm2::Huidig();
    if (!v)
        return;
    if (keuze == 0)
        v->SelecteerAlles();
    else if (keuze == 1)
        v->KeerSelectieOm();
}
