/*
 * Prints the cash invoice of one order by filling in an invoicing window and pressing its button
 * from code, and installs that run and the turnover clean-up command at start-up.
 */
#include "invoicing/vensterregistratie.h"

#include "invoicing/fakturering.h"
#include "invoicing/statistieken/omzetopschonen.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/controls/datepair.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace invoicing {

void KontanteFakturering::DrukKontanteFaktuurAf(int orderNummer, const QDate &totEnMet, const QDate &faktuurDatum)
{
    auto venster = std::make_unique<TFaktureringForm>(nullptr);
    controls::formVariable<TFaktureringForm> = venster.get();
    venster->OrdernummerVanEdit->setText(QString::number(orderNummer));
    venster->OrdernummerTotEnMetEdit->setText(QString::number(orderNummer));
    venster->FakturerenTotEnMet->setDate(totEnMet);
    venster->Faktuurdatum->setDate(faktuurDatum);
    venster->SoortVerwerkingComboBox->setCurrentText(QStringLiteral("Afdrukken"));
    // Comes last, once all fields are filled; the window is destroyed as soon as this function
    // returns.
    venster->VerwerkenBitBtnClick();
}

void registerWindows()
{
    // Static because its address is handed out below and has to stay valid after this function
    // ends.
    static KontanteFakturering kontant;
    orders::InstalleerFakturering(&kontant);
    hfd::registerAction(QStringLiteral("OpschonenOmzetClick"), [] { statistieken::OpschonenOmzetClick(); });
}

} // namespace invoicing
