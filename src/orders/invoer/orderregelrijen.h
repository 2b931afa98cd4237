#pragma once
// The twelve line rows of the order window: row n shows the visible line
// numbered EersteRegel + n - 1, and in entry mode every change of a row's
// field is written into that line at once (in the window's cache). The
// rules of writing a line are orders::RegelBewerking's; this frame reads
// the fields, moves the focus and shows.

#include "orders/invoer/regelbewerking.h"

#include <QFrame>

#include <array>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Database;
class Table;
} // namespace db

class TOrderRegelRijen : public QFrame {
    Q_OBJECT
public:
    static constexpr int AantalRijen = 12;
    // A page: the last row of one page is the first of the next.
    static constexpr int Pagina = 11;

    // What the rows need of their window.
    struct Koppeling {
        std::function<bool()> invoer;            // entering or changing an order
        // The order the lines belong to, as order entry holds it: handed once,
        // read on every write.
        const orders::OrderKop *kop = nullptr;
        QLabel *totaal = nullptr;                // the status bar's total
        QLabel *regelNummer = nullptr;           // the status bar's line number
    };

    TOrderRegelRijen(db::Database &zarn, db::Table &regels, Koppeling koppeling, QWidget *parent = nullptr);
    ~TOrderRegelRijen() override;

    int EersteRegel = 1;
    bool RegelGewijzigd = false;
    QWidget *LaatstVerlatenVeld = nullptr;

    orders::RegelBewerking &Bewerking() { return m_bewerking; }

    void RefreshRegelDataOnScreen();
    void TotaalprijsOrderBijwerken();
    // Back to the first line, shown; the line-number panel "1".
    void NaarEersteRegel();
    void FocusOpEersteRij();
    // Every row empty (a new order before its header step), the total 0,00.
    void LeegRijen();

    void TopSpeedButtonClick();
    void PageUpSpeedButtonClick();
    void LineUpSpeedButtonClick();
    void LineDownSpeedButtonClick();
    void PageDownSpeedButtonClick();
    void BottomSpeedButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToonTotaal(double totaal);
    struct Rij {
        QLineEdit *ArtikelKodeEdit = nullptr;
        QLineEdit *ArtikelOmschrijvingEdit = nullptr;
        QLineEdit *OpmerkingEdit = nullptr;
        QLineEdit *PrijsRichEdit = nullptr;
        QLineEdit *RTEdit = nullptr;
        QLineEdit *BRCKodeEdit = nullptr;
        QLineEdit *AantalRichEdit = nullptr;
        QLineEdit *EenheidEdit = nullptr;
    };

    void bouw();
    // A column's width: its digits and a frame.
    int Breedte(int kolom) const;
    int Regel(int rij) const { return EersteRegel + rij - 1; }
    bool Invoer() const;
    // The row (1 to 12) a control belongs to, 0 for none.
    int RijVan(QObject *control) const;

    void ArtikelKodeEditChange(int rij);
    void OpmerkingEditChange(int rij);
    void PrijsRichEditChange(int rij);
    void AantalRichEditChange(int rij);
    void RTEditChange(int rij);
    void BRCKodeEditChange(int rij);
    // A price or quantity typed: written (true), or the line's value shown again.
    bool GetalEditChange(int rij, QLineEdit *edit, const QString &veld);
    void AantalRichEditExit(int rij);
    void PrijsRichEditExit(int rij);
    bool ArtikelKodeEditExit(int rij);
    void ArtikelKodeEditDblClick(int rij);
    void RegelEditBoxEnter(int rij);
    void VolgendeAantalRegel(int rij, bool omlaag);
    void RegelInvoegen(int rij);
    void RegelVeldenInschakelen(int rij, bool aan);
    void ZetTekstRij(int rij, bool tekst);
    void ZetHint(int rij);
    void ActiePrijsControle(int rij);
    void ToonRij(int rij);
    // Row rij from the line the table stands on (`op`), else empty.
    void ToonRijOp(int rij, bool op);
    void LeegRij(int rij, bool ookKode);
    void Zet(QLineEdit *edit, const QString &tekst);
    // The current line (ZoekRegel) edited by `zet` and posted; a write that
    // fails is undone and told ("Ongeldige waarde ingegeven.").
    bool SchrijfVeld(const std::function<void(db::Table &)> &zet);
    // A failed write: the row emptied and the user told.
    void SchrijfFout(int rij);
    void ToonPagina(int eersteRegel, int focusRij);

    orders::RegelBewerking m_bewerking;
    db::Table &m_regels;
    Koppeling m_koppeling;
    std::array<Rij, AantalRijen + 1> m_rijen{};   // 1-based
    QLineEdit *SpecialPutThroughUpEdit = nullptr;
    QLineEdit *SpecialPutTroughDownEdit = nullptr;
    QToolButton *TopSpeedButton = nullptr;
    QToolButton *PageUpSpeedButton = nullptr;
    QToolButton *LineUpSpeedButton = nullptr;
    QToolButton *LineDownSpeedButton = nullptr;
    QToolButton *PageDownSpeedButton = nullptr;
    QToolButton *BottomSpeedButton = nullptr;
    QGridLayout *m_rooster = nullptr;
    int m_tonen = 0;   // rows being filled: nothing is written
};
