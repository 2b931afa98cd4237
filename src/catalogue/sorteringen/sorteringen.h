#pragma once
// TOnderhoudSorteringenForm ("Onderhoud sorteringen"): the composition of the
// sortings, the articles of Type "S" that order entry splits into their
// components. The head is the sorting (str.db, with its row in art.DB);
// below it ten rows show the lines (strign.DB, the data module's cached
// detail) from EersteRegelNummer on. Line changes stay in the cache until
// "&Opslaan" stores the sorting, its article row and its lines in one
// transaction; "&Annuleren" throws them away.

#include "core/vensters/venster.h"
#include "core/vensters/onderhoud.h"

class QLineEdit;
class RegelPagina;

namespace db {
class Table;
}

class TOnderhoudSorteringenForm : public hfd::Venster<TOnderhoudSorteringenForm, TOnderhoudForm> {
    Q_OBJECT
public:
    static constexpr int AantalRijen = 10;

    explicit TOnderhoudSorteringenForm(QWidget *owner = nullptr);
    ~TOnderhoudSorteringenForm() override;

    // The VolgNr shown on the first line row.
    int EersteRegelNummer = 1;

    QLineEdit *SorteringenArtikelKodeDBEdit = nullptr;
    QLineEdit *ArtikelOmschrijvingEdit = nullptr;
    QLineEdit *SorteringenTotaalDBEdit = nullptr;
    QLineEdit *ArtikelEdit[AantalRijen] = {};
    QLineEdit *OmschrijvingEdit[AantalRijen] = {};
    QLineEdit *VerhoudingEdit[AantalRijen] = {};

    void WijzigenBitBtnClick() override;
    void OpslaanBitBtnClick() override;
    // Shows the current sorting from EersteRegelNummer on.
    void ToonSortering();
    // The sum of the rounded ratios of the lines, cached ones included.
    void UpdateSorteringenTotaalDBEdit();

protected:
    void BijNieuw(bool sleutelBehouden) override;
    void Zoeken() override;
    void ModusGewijzigd() override;
    void RecordGewijzigd() override;
    void NaAnnuleren() override;
    bool formKeyDown(QKeyEvent *event) override;
    void formClose() override;
    void showEvent(QShowEvent *event) override;

private:
    void pagina(int eerste);
    void verwijderen();
    void artikelGewijzigd(int rij);
    void verhoudingGewijzigd(int rij);
    void zoekRegelArtikel(int rij);
    void rijenBetreden();
    void leegVelden();
    void zoekTekstGewijzigd(const QString &tekst);
    bool zetArtikelInBewerking();
    db::Table &regels() const;

    // The sorting's own row in art.DB: held in edit state while the sorting
    // is changed, without moving the data module's article table, which the
    // searches use.
    db::Table *m_artikel = nullptr;
    // The ten line rows and their paging.
    RegelPagina *m_rijen = nullptr;
    bool m_gecentreerd = false;
};
