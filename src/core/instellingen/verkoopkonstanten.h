#pragma once
// TOnderhoudVerkoopkonstantenForm ("Onderhoud verkoopkonstanten"): what
// shapes the invoices and the production list. Part of it belongs to a
// company (its record in the company list), the rest to the installation
// (VizAved.ini, the same for every company). A maintenance window
// (onderhoud.h) without a search field: it changes the current record only,
// and "&Afsluiten" stays enabled (it refuses while a change is open).
//
// VizAved.ini is read when the window is made and on "&Annuleren", and
// written only by "&Opslaan", after the record was saved.

#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/instellingen/verkoopinstellingen.h"
#include "core/vensters/onderhoud.h"

#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace controls {
class ChoiceBox;
class DBChoiceBox;
class DBEdit;
class DBLabel;
class DBNavigator;
} // namespace controls

class TOnderhoudVerkoopkonstantenForm : public hfd::Venster<TOnderhoudVerkoopkonstantenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudVerkoopkonstantenForm(QWidget *owner = nullptr);
    ~TOnderhoudVerkoopkonstantenForm() override;

    // VizAved.ini in the program's folder, taken when the window is made.
    QString InstellingenBestand;

    controls::DBNavigator *VerkoopKonstantenDBNavigator = nullptr;
    QWidget *DataPanel = nullptr;

    // The record, read-only.
    controls::DBLabel *NummerDBText = nullptr;
    controls::DBLabel *NaamDBText = nullptr;
    controls::DBLabel *AdresDBText = nullptr;
    controls::DBLabel *WoonplaatsDBText = nullptr;
    controls::DBLabel *TelefoonDBText = nullptr;

    // The company's settings.
    controls::DBEdit *ReklameTekst1DBEdit = nullptr;
    controls::DBEdit *ReklameTekst2DBEdit = nullptr;
    controls::DBEdit *FaktuurTekst1DBEdit = nullptr;
    controls::DBEdit *FaktuurTekst2DBEdit = nullptr;
    controls::DBChoiceBox *FaktuurBlancoDBComboBox = nullptr;
    controls::DBEdit *FaktuurBankGiroDBEdit = nullptr;
    controls::DBEdit *FaktuurGiroBankDBEdit = nullptr;
    controls::DBEdit *FaktuurKvKDBEdit = nullptr;
    controls::DBChoiceBox *BaklijstNewPageProdgrpDBComboBox = nullptr;
    controls::DBChoiceBox *BaklijstCompressieDBComboBox = nullptr;
    controls::DBEdit *BovenLogoDBEdit = nullptr;
    controls::DBEdit *LinksLogoDBEdit = nullptr;
    controls::DBEdit *BovenDebiteurDBEdit = nullptr;
    controls::DBEdit *LinksDebiteurDBEdit = nullptr;

    // The installation's settings.
    controls::ChoiceBox *GrondstofBerekenenComboBox = nullptr;
    QLineEdit *LetterTypeEdit = nullptr;
    QPushButton *LetterTypeBitBtn = nullptr;
    QLineEdit *LocatieLogoEdit = nullptr;
    QPushButton *LocatieLogoBitBtn = nullptr;
    QLineEdit *LogoBovenEdit = nullptr;
    QLineEdit *LogoLinksEdit = nullptr;
    QLineEdit *BTWNummerEdit = nullptr;
    QLineEdit *VuilafvoerkostenEdit = nullptr;
    controls::ChoiceBox *KortingBedragComboBox = nullptr;
    controls::ChoiceBox *TekstregelComboBox = nullptr;

    void WijzigenBitBtnClick() override;
    void OpslaanBitBtnClick() override;
    void AnnulerenBitBtnClick() override;
    void LetterTypeBitBtnClick();
    void LocatieLogoBitBtnClick();

    // The installation's settings as the controls hold them, and back.
    verkoopkonstanten::Instellingen Instellingen() const;
    void ToonInstellingen(const verkoopkonstanten::Instellingen &instellingen);

protected:
    void ModusGewijzigd() override;
    QWidget *EersteVeld() override;
    void showEvent(QShowEvent *event) override;

private:
    void bouwScherm();
    void leesInstellingen();
    // Every one-letter choice of the window.
    QList<controls::ChoiceBox *> JNKeuzes() const;

    bool m_getoond = false;
};
