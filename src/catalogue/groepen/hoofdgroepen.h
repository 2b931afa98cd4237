#pragma once
// "Onderhoud hoofdgroepen": the main groups (prdgpn), a code of up to six
// capitals and a description. The description is a plain edit that the
// window fills from the record and writes back on saving.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class QLineEdit;

class TOnderhoudProduktieGroepenForm : public hfd::Venster<TOnderhoudProduktieGroepenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudProduktieGroepenForm(QWidget *owner = nullptr);

    QLineEdit *ProduktieGroepenOmschrijvingEdit = nullptr;

protected:
    bool Controleer() override;
    void VoorOpslaan() override;
    QString DubbeleSleutelMelding() const override;
    void NaOpslaanFout() override;
    QWidget *EersteVeld() override;
    void BijNieuw(bool sleutelBehouden) override;
    void Zoeken() override;
    void RecordGewijzigd() override;
    void NaAnnuleren() override;
    bool formKeyDown(QKeyEvent *event) override;

private:
    void toonOmschrijving();
};
