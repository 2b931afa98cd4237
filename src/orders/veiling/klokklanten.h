#pragma once
// "Onderhoud klokklanten": the clock customers (Commis), a code of two
// capitals that the auction import offers for every line item, the
// customer whose orders it becomes and whether container deposit is passed
// on to that customer. Name, customer number and Fust are plain edits that
// the window fills from the record and writes back on saving.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class QLineEdit;

class TOnderhoudKlokKlantenForm : public hfd::Venster<TOnderhoudKlokKlantenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudKlokKlantenForm(QWidget *owner = nullptr);

    QLineEdit *NaamEdit = nullptr;
    QLineEdit *DebNrEdit = nullptr;
    QLineEdit *FustEdit = nullptr;

    // Name, customer number and Fust of the current record (empty fields and
    // Fust "N" when there is none); the search field is left alone.
    void VulGegevensMetData();
    // Empty name and customer number, Fust "N".
    void ResetDataOpScherm();

protected:
    bool Controleer() override;
    bool Bewaar() override;
    QString DubbeleSleutelMelding() const override;
    void NaOpslaanFout() override;
    QWidget *EersteVeld() override;
    void BijNieuw(bool sleutelBehouden) override;
    void RecordGewijzigd() override;
    void NaAnnuleren() override;
    bool formKeyDown(QKeyEvent *event) override;
};
