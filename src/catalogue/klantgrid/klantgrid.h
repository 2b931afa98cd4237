#pragma once
// The customer grid windows: one customer at a time (number, search,
// first/previous/next/last, read-only name, address and place) over a grid
// of that customer's rows in a table keyed on "DebiteurNummer;ArtikelKode",
// with a mode byte that decides which buttons work, an undo snapshot,
// saving and cancelling as a whole, the copy and delete dialogs, the
// article-code check, the duplicate-article question and the decimal key
// filter. The price agreements per article are built on it, and so are the
// windows that work the same way; each states its table, its columns and
// its texts (KlantGridOpties) and overrides the steps that differ.
//
// Modes (the editing unit's, read as a number): 0 editing a customer's rows
// (the snapshot holds them as they were), 1 entering rows for a customer
// that had none, 2 browsing.
//
// The grid reads the shown customer's rows by a range on the key, never the
// whole table. Writes of more than one row (cancel, copy, delete) each run
// in one transaction: a failure stores nothing.

#include "catalogue/klantgrid/klantgridbasis.h"
#include "catalogue/klantgrid/klantgridregels.h"
#include "platform/controls/escgrid.h"
#include "platform/controls/form.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace db {
class DataSource;
class Dataset;
class Table;
} // namespace db


struct KlantGridOpties {
    QString tabelNaam;      // the rows' table, "debkrtar.db"
    QString gridNaam;       // the grid's component name
    QString tabelNaamIntern;  // component name of the window's view on it, "KtarTable"
    QList<controls::GridColumn> kolommen;
    // The grid columns that take the decimal key filter, and its decimals.
    QList<int> decimaleKolommen;
    int decimalen = 3;
    // Shift while `shiftVan` is the current column makes `shiftNaar` current,
    // unless `shiftVan` takes typing (Shift there types a capital).
    int shiftVan = -1;
    int shiftNaar = -1;
    // The copy dialog's mode (1 price agreements, 0 standard orders).
    int kopieerModus = 1;
    // Entering the grid in mode 1 with a customer that has rows, or that
    // does not exist.
    QString meldingAlRijen;
    QString meldingOnbekendeKlant;
    // The same checks of "&Gegev. kopiëren".
    QString kopieMeldingAlRijen;
    QString kopieMeldingOnbekendeKlant;
};

class TKlantGridForm : public TKlantGridBasisForm {
    Q_OBJECT
public:
    explicit TKlantGridForm(QWidget *owner = nullptr);
    ~TKlantGridForm() override;

    QLineEdit *DebiteurenDebiteurNaamEdit = nullptr;
    QLineEdit *DebiteurenDebiteurAdresEdit = nullptr;
    QLineEdit *DebiteurenDebiteurWoonplaatsEdit = nullptr;
    QPushButton *CopyGegevensBitBtn = nullptr;
    QMenu *RightPopupMenu = nullptr;
    QAction *Verwijderen1 = nullptr;
    TDBGridESC *Grid = nullptr;

    // The window's views: the rows (the grid's), a look-up view of the same
    // table for checks, copies and restores, the customers and the articles.
    db::Table *RijenTable = nullptr;
    db::Table *ZoekRijenTable = nullptr;
    db::DataSource *RijenDS = nullptr;
    db::Table *ArtTable = nullptr;
    db::Table *KopieArtTable = nullptr;

    void ZetKnoppen();

    // The buttons' actions.
    void FirstBitBtnClick();
    void VorigeBitBtnClick();
    void VolgendeBitBtnClick();
    void LastBitBtnClick();
    void WijzigenBitbtnClick();
    void InvoegenBitBtnClick();
    void VerwijderenBitBtnClick();
    void CopyGegevensBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick() override;
    void AfsluitenBitBtnClick();

    // The rows as they were when editing began (empty after a copy "van
    // artikelen": cancelling then removes every copied row).
    const QList<klantgrid::Rij> &Momentopname() const { return m_momentopname; }

protected:
    // Builds the window; the derived window calls it from its constructor
    // after it has added its calculated fields to RijenTable (BerekendeVelden).
    void Bouw(const KlantGridOpties &opties);
    // The calculated fields of the rows and their values.
    virtual void BerekendeVelden(db::Table &) {}
    virtual void BerekenVelden(db::Dataset &) {}
    // A new row copied "van artikelen": the fields besides the key.
    virtual void VulKopieRij(db::Table &) {}
    // The clean-up at save, after the edited row was posted (the rows of
    // customer `klant`).
    virtual void OpschonenBijOpslaan(int) {}
    // The duplicate-article question: Yes clears the article code and
    // keeps the row, No drops it.
    virtual QString DubbeleArtikelVraag(const QString &kode) const = 0;
    // After ZetKnoppen: the controls a derived window adds.
    virtual void KnoppenGezet() {}
    // After "&Wijzigen" took the snapshot of a customer with rows.
    virtual void MomentopnameGenomen() {}
    // The customer shown after every row of one was deleted ("Alles",
    // cancelling new rows): the lowest customer that still has rows.
    virtual std::optional<int> KlantNaVerwijderen();

    // Entering the rows in mode 1 (the grid, or a panel on its rows): the
    // customer checks with the messages of that place; after each failure
    // the customer panel is enabled and the number edit has the focus.
    // When all pass, the customer panel is disabled in modes 0 and 1 and
    // the grid counts as confirmed. False when a check failed.
    struct BinnenMeldingen {
        QString geenKlant;
        QString alRijen;
        QString onbekendeKlant;
    };
    bool RijenBinnen(const BinnenMeldingen &meldingen);

    // Whether the article code exists in art.
    bool ArtikelBestaat(const QVariant &kode);
    void ArtikelZoeken();

    bool formKeyDown(QKeyEvent *event) override;
    void NummerGewijzigd() override;

    KlantGridOpties m_opties;

private:
    void filterOpKlant(const QString &tekst);
    void naarKlant(const std::optional<int> &nummer, QPushButton *knop);
    void gridBinnen();
    void nieuweRijen(bool viaEnter);
    void nummerEnter();
    void ontbrekendeKode(db::Field *veld);
    void voorPost(db::Dataset &ds);
    void toonLaagsteKlantMetRijen();
    void herlaadGrid();
    void toetsFilter(QChar &toets);

    bool m_gridBevestigd = false;
    bool m_artikelKontrole = true;
    bool m_nieuwePost = false;
    int m_kopieSoort = -1;
    int m_kopieKlant = -1;
    QList<klantgrid::Rij> m_momentopname;
    // The range the grid is narrowed to: a customer, or none.
    std::optional<int> m_bereik;
    bool m_bereikGezet = false;
};
