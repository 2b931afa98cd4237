#pragma once
// TOnderhoudBedrijfsKonstantenForm ("Onderhouden stamgegevens"): the company
// list's general and financial fields. Saving a new company makes its data
// folder and fills it from the template; deleting a company removes its
// folder. A maintenance window (onderhoud.h) that asks before adding a
// number that does not exist and has no "&Zoeken".
//
// The folder itself is the company-folder rule's (bedrijfsmap.h).

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

#include <QString>

class TOnderhoudBedrijfsKonstantenForm
    : public hfd::Venster<TOnderhoudBedrijfsKonstantenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    explicit TOnderhoudBedrijfsKonstantenForm(QWidget *owner = nullptr);

    // Taken from the alias path of "ZarnDatabase" when the window is made.
    QString ProgrammaMap;
    QString SjabloonMap;

protected:
    bool Controleer() override;
    bool Bewaar() override;
    bool MagVerwijderen() override;
    void VoorOpslaan() override;
    void VoorVerwijderen() override;
    void BijNieuw(bool sleutelBehouden) override;

private:
    bool nummerInLijst(const QString &nummer) const;
};
