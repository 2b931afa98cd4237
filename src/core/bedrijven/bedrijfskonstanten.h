#pragma once
// TOnderhoudBedrijfsKonstantenForm ("Onderhouden stamgegevens"): the company
// list's general and financial fields. Saving a new company makes its data
// folder and fills it from the template; deleting a company removes its
// folder. A maintenance window (onderhoud.h) that asks before adding a
// number that does not exist and has no "&Zoeken".
//
// The folder itself is the company-folder rule's (bedrijfsmap.h); on a
// database server the company is a schema (bedrijfsschema.h), made in one
// transaction with its record.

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
    // That alias's value itself: a folder, or a database server.
    QString ZarnAlias;

protected:
    bool Controleer() override;
    bool Bewaar() override;
    bool MagVerwijderen() override;
    void VoorOpslaan() override;
    void VoorVerwijderen() override;
    void BijNieuw(bool sleutelBehouden) override;

private:
    bool nummerInLijst(const QString &nummer) const;
    bool opServer() const;
    QString plaats(const QString &nummer) const;
};
