#pragma once
// RegelPagina: ten rows over the lines of a composition (a sorting, a
// recipe), row r showing the line whose VolgNr is EersteRegelNummer + r - 1,
// with the six paging buttons beside them and the total under the ratios.
// Each row holds a code, its description (read-only) and a ratio. The page
// fills the rows from the window's line table; the window decides what a
// typed code or ratio does to its lines (codeGewijzigd, verhoudingGewijzigd)
// and asks Vult() to tell its own filling from the user's typing.
//
//   m_rijen = new RegelPagina(EersteRegelNummer, opties, this);
//   connect(m_rijen, &RegelPagina::geblaaderd, this, &MijnVenster::Toon);
//   connect(m_rijen, &RegelPagina::codeGewijzigd, this, &MijnVenster::codeGewijzigd);
//
// Paging: one row or ten down without limit; up never below 1, the three
// upward buttons disabled whenever the first row shows VolgNr 1; the last
// button puts the highest VolgNr in row 10 when it lies beyond row 10.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace db {
class Table;
}

struct RegelPaginaOpties {
    // Component names: the panel of the rows (enabled only in a mode), the
    // code edits ("ArtikelEdit" gives ArtikelEdit1 .. ArtikelEdit10) and the
    // total.
    QString paneelNaam;
    QString codeNaam;
    QString totaalNaam;
    // The caption above the rows and the titles of the three columns.
    QString kop;
    QString codeTitel = QStringLiteral("Grondstof");
    // The code: its length, and digits only (else typed in capitals).
    int codeLengte = 6;
    bool codeCijfers = false;
    // The line table and its fields; it holds the lines of the current
    // composition only (a detail table), in VolgNr order.
    db::Table *regels = nullptr;
    QString codeVeld;
    QString volgNrVeld = QStringLiteral("VolgNr");
    QString verhoudingVeld = QStringLiteral("Verhouding");
};

class RegelPagina : public QWidget {
    Q_OBJECT
public:
    static constexpr int AantalRijen = 10;

    // `eersteRegelNummer` is the window's own, which only the page changes.
    RegelPagina(int &eersteRegelNummer, const RegelPaginaOpties &opties, QWidget *ouder);

    QLineEdit *CodeEdit[AantalRijen] = {};
    QLineEdit *OmschrijvingEdit[AantalRijen] = {};
    QLineEdit *VerhoudingEdit[AantalRijen] = {};
    QLineEdit *TotaalEdit = nullptr;
    QToolButton *FirstSpeedButton = nullptr, *PageUpSpeedButton = nullptr, *LineUpSpeedButton = nullptr,
                *LineDownSpeedButton = nullptr, *PageDownSpeedButton = nullptr, *LastSpeedButton = nullptr;

    QWidget *Paneel() const { return m_paneel; }
    int VolgNr(int rij) const { return m_eerste + rij; }
    // The row of a code edit, or -1.
    int RijVan(const QObject *veld) const;
    // True while the window fills the rows (no typing: no line changes).
    bool Vult() const { return m_vult; }

    // Sets the first row's VolgNr (1 at least) and the upward buttons, then
    // tells the window to show the rows (geblaaderd).
    void Blader(int eerste);
    // To the page whose last row holds the highest VolgNr of the lines.
    void BladerNaarLaatste();
    // The line of a row in the line table (which then stands on it).
    bool ZoekRegel(int rij) const;
    // Fills the ten rows from the line table; `leeg`: all rows empty.
    void ToonRegels(bool leeg = false);
    // Empties the rows (and the total when asked): display only.
    void Leeg(bool ookTotaal = true);
    // Runs `vul` as the window's own filling.
    void AlsVulling(const std::function<void()> &vul);

    // A ratio as the rows show it (the decimal comma, no trailing zeros).
    static QString VerhoudingTekst(double v);
    // A ratio as typed: empty text is none; `ok` false for text that is no
    // number. A comma still waiting for its digits counts as not typed.
    static std::optional<double> LeesVerhouding(QString tekst, bool &ok);

signals:
    // Before the first row's VolgNr changes (the field being left runs its
    // own handling first).
    void bladeren();
    void geblaaderd();
    void codeGewijzigd(int rij);
    void verhoudingGewijzigd(int rij);
    // A double click on a row's code.
    void zoekGevraagd(int rij);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int &m_eerste;
    RegelPaginaOpties m_opties;
    QWidget *m_paneel = nullptr;
    bool m_vult = false;
};
