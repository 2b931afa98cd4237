#pragma once
// TReceptVenster: what the recipe windows share, the recipe of an article
// ("Receptuur") and that of a production group. The header (its owner's
// code, the total, the preparation text) is chosen by its code in ZoekEdit;
// under it ten rows (RegelPagina) show its ingredient lines from
// EersteRegelNummer on. A row's change is written to the line table's cache
// at once; "&Opslaan" writes the header and the cached lines in one
// transaction, "&Annuleren" throws them away. A new recipe's code is
// accepted when the user leaves ZoekEdit: its header is stored then (and
// deleted again when the new recipe is cancelled), and the window goes on
// changing it.
//
// A window states its tables and texts (ReceptOpties) and how it finds,
// counts and searches its owners (an article, a production group).

#include "core/vensters/onderhoud.h"

#include <QString>
#include <QVariant>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RegelPagina;

namespace db {
class Table;
}

struct ReceptOpties {
    QString titel;
    // The header table and its key field; the line table, a cached detail
    // of the header on that field; the data source of the header.
    db::Table *kop = nullptr;
    db::Table *regels = nullptr;
    db::DataSource *kopBron = nullptr;
    QString sleutelVeld;
    // The key is a whole number (an article's code), else a text compared
    // exactly as typed.
    bool numeriekeSleutel = true;
    int sleutelLengte = 6;
    // The table of the owners (articles, production groups): "Kode" and
    // "Omschrijving".
    db::Table *eigenaren = nullptr;
    // Component names and captions; `opschrift` stands over the code (none
    // when empty).
    QString opschrift;
    QString sleutelLabel;
    QString omschrijvingNaam;
    QString kopSleutelNaam;
    QString eigenaarZoekenNaam;
    QString regelsKop;
    // The window's messages.
    QString toevoegenVraag;
    QString verwijderVraag;
    QString sluitWeigering;
    QString ongeldigeWaarde;
    QString opzoekFout;
    QString bestaatNiet;
    QString reedsRecept;
    QString allesHeeftRecept;
    // After "&Opslaan" the rows go back to VolgNr 1; off, they stay.
    bool eersteNaOpslaan = true;
    // "&Opslaan" and "&Annuleren" select the code in ZoekEdit.
    bool sleutelSelecteren = true;
    // A double click on ZoekEdit searches the owners.
    bool sleutelDubbelklikZoekt = false;
};

class TReceptVenster : public TOnderhoudForm {
    Q_OBJECT
public:
    static constexpr int AantalRijen = 10;

    TReceptVenster(const ReceptOpties &opties, QWidget *owner = nullptr);
    ~TReceptVenster() override;

    // The VolgNr shown in the first row.
    int EersteRegelNummer = 1;

    QLineEdit *OmschrijvingSleutelEdit = nullptr;
    QLineEdit *KopSleutelEdit = nullptr;
    QPushButton *EigenaarZoekenSpeedButton = nullptr;
    QLineEdit *ReceptenTotaalDBEdit = nullptr;
    QPlainTextEdit *ReceptenBereidingsWijzeDBMemo = nullptr;
    QLineEdit *GrondstofEdit[AantalRijen] = {};
    QLineEdit *OmschrijvingEdit[AantalRijen] = {};
    QLineEdit *VerhoudingEdit[AantalRijen] = {};

    // "&Nieuw" (InvoegenBitBtn, Insert) and "&Verwijderen" take the lines
    // with the header.
    void NieuwBitBtnClick() override;
    void WijzigenBitBtnClick() override;
    void OpslaanBitBtnClick() override;
    void AnnulerenBitBtnClick() override;
    void VerwijderenBitBtnClick() override;
    // Shows the description of ZoekEdit's owner, the current header and its
    // rows from EersteRegelNummer on.
    void RefreshDataOnScreen();
    // The sum of the rounded ratios of the lines, cached ones included.
    void UpdateReceptenTotaalDBEdit();
    // A code put into ZoekEdit as if typed (a search's choice): while
    // browsing that recipe becomes current.
    void KiesCode(const QString &code);
    // The key of the current header, or an invalid value.
    QVariant HuidigeKop() const;
    RegelPagina *Rijen() const { return m_rijen; }

protected:
    // The owner of a code: its description, or none when there is no such
    // owner (a lookup that fails throws DbError).
    std::optional<QString> Eigenaar(const QString &code) const;
    // The typed code as the header's key: a whole number or a text; an
    // invalid value when it can be no key.
    QVariant Sleutel(const QString &tekst) const;
    // Whether a new recipe can be made (some owner has none yet).
    virtual bool MagNieuw() = 0;
    // The owner search; the chosen code, or none.
    virtual std::optional<QString> ZoekEigenaar() = 0;
    // "&Opslaan" of a recipe whose code was not accepted yet: false (after
    // the message) when the code cannot be saved.
    virtual bool ControleerNieuweCode(const QString &tekst) = 0;
    // "&Opslaan": false (after the message) when the recipe's code cannot
    // be saved now.
    virtual bool ControleerOpslaan(const QString &) { return true; }

    QWidget *EersteVeld() override;
    void RecordGewijzigd() override;
    void ModusGewijzigd() override;
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    const ReceptOpties &Recept() const { return m_recept; }

private:
    // The code's row over the window's buttons; the rows and the
    // preparation text under them.
    void maakKop();
    void maakRegels();
    bool accepteer();
    void zoekTekstGewijzigd();
    void codeGewijzigd(int rij);
    void verhoudingGewijzigd(int rij);
    void verhoudingVerlaten(int rij);
    void zoekGrondstof(int rij);
    void zoekEigenaar();
    void memoGewijzigd();
    void toonOmschrijving();
    void naarZoekVeld();

    ReceptOpties m_recept;
    RegelPagina *m_rijen = nullptr;
    // The key of a new recipe whose header was stored when its code was
    // accepted: "&Annuleren" deletes it again.
    std::optional<QVariant> m_opgeslagenNieuw;
    QList<onderhoud::Toets> m_toetsen;
    bool m_gecentreerd = false;
};
