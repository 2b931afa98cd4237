#pragma once
// What every printed catalogue list shares. The layout: A4 portrait, a page
// header with the company's name, the time and the date, the centred title,
// a line, the selection line where the list has one, the column titles and a
// line; a detail band per row; a page footer with a line and "Pagina " and
// the page number. The report takes its printer and tray as the
// "DiversenPrinter" kind. And for the dialogs: opening a table for one run
// only, and the "Onjuiste selectie!" check.

#include "platform/report/cursor.h"
#include "platform/report/report.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class Herstel;
class QLineEdit;

namespace db {
class Dataset;
class Table;
} // namespace db

namespace lijsten {

// One column: its title over the detail's field, or over a value worked out
// per row.
struct Kolom {
    Kolom(const QString &titel, const QString &veld, double links, double breedte)
        : titel(titel), veld(veld), links(links), breedte(breedte) {}
    Kolom &rechts() { uitlijning = Qt::AlignRight; return *this; }
    Kolom &midden() { uitlijning = Qt::AlignHCenter; return *this; }
    Kolom &metMasker(const QString &m) { masker = m; return *this; }
    Kolom &metWaarde(std::function<QVariant()> w) { waarde = std::move(w); return *this; }

    QString titel;
    QString veld;
    double links;      // mm from the left margin
    double breedte;
    int uitlijning = Qt::AlignLeft;
    QString masker;
    std::function<QVariant()> waarde;   // instead of the field
};

struct OntwerpOpties {
    explicit OntwerpOpties(const QString &titel) : titel(titel) {}
    OntwerpOpties &zonderSelectieRegel() { selectieRegel = false; return *this; }
    OntwerpOpties &metKolomKader() { kolomKader = true; return *this; }
    OntwerpOpties &metLettertype(const QFont &f, int titelPixels) { lettertype = f; titelHoogte = titelPixels; return *this; }
    OntwerpOpties &metDetailHoogte(double mm) { detailHoogte = mm; return *this; }
    OntwerpOpties &metBedrijven(db::Table *t) { bedrijven = t; return *this; }

    QString titel;
    bool selectieRegel = true;     // the "SELECTIE  van ..." line under the title
    QFont lettertype = QFont(QStringLiteral("Arial"), 9);
    int titelHoogte = -19;         // the title's font height in pixels
    bool kolomKader = false;       // a frame round the column titles
    double detailHoogte = 5;       // mm
    // The company table the name is taken from: the data module's
    // BedrijfsKonstantenTabel unless the list has one of its own.
    db::Table *bedrijven = nullptr;
};

// The frame of a list's layout. A list adds its columns (or bands of its
// own) and sets the report's data set.
class LijstOntwerp {
public:
    explicit LijstOntwerp(const OntwerpOpties &opties);
    virtual ~LijstOntwerp() = default;
    LijstOntwerp(const LijstOntwerp &) = delete;
    LijstOntwerp &operator=(const LijstOntwerp &) = delete;

    report::Report QuickRep;
    report::Band *PageHeaderBand = nullptr;
    report::Band *DetailBand = nullptr;
    report::Band *PageFooterBand = nullptr;
    report::Element *SelectieQRLabel = nullptr;

    void ZetSelectie(const QString &van, const QString &totEnMet);
    // The width between the margins, in mm.
    static constexpr double Breedte = 190;

protected:
    // The start of a run, after the company's name and the printer are
    // read: a list that builds its rows does it here; false cancels the run.
    virtual bool VoorAfdruk() { return true; }
    // The column titles at the foot of the page header (or in the band
    // given) and the fields in the detail band.
    void Kolommen(const QList<Kolom> &kolommen, report::Band *titelBand = nullptr);
    // Only the titles (a font height in pixels, 0: the list's), or only the
    // fields.
    void KolomTitels(const QList<Kolom> &kolommen, int pixelHoogte = 0, report::Band *titelBand = nullptr);
    void DetailVelden(const QList<Kolom> &kolommen);
    // Where the column titles go in the page header.
    double kolomTitelTop() const { return m_kolomTop; }

private:
    OntwerpOpties m_opties;
    QString m_bedrijfsNaam;
    double m_kolomTop = 0;
};

// The company's name in the company table (opened for the look-up when it
// is closed); empty when the company is not there.
QString BedrijfsNaam(db::Table &bedrijven, int nummer);
// Any field of the company in the same way; null when it is not there.
QVariant BedrijfsVeld(db::Table &bedrijven, int nummer, const QString &veld);

// Walks the rows of another cursor for which the test holds (ranges compared
// in the program, without regard to case or accents). Stepping back undoes
// the last step forward, as a report does at a group's last row.
class GefilterdeCursor : public report::Cursor {
public:
    using Toets = std::function<bool(const report::Cursor &)>;
    GefilterdeCursor(report::Cursor &bron, Toets toets) : m_bron(bron), m_toets(std::move(toets)) {}

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return m_bron.eof(); }
    QVariant value(const QString &field) const override { return m_bron.value(field); }
    int count() const override { return m_bron.count(); }

private:
    void overslaan();
    report::Cursor &m_bron;
    Toets m_toets;
    int m_stappen = 0;
};

// The rows of `bron` that pass the test, in the order of the folded text of
// one field (rows with equal texts keep their order), as a list in memory
// with the fields named. For the lists ordered by a description, which the
// engine orders by its own case rule.
void VulOpGevouwenVolgorde(report::ListCursor &doel, report::Cursor &bron, const QStringList &velden,
                           const QString &volgordeVeld, const GefilterdeCursor::Toets &toets);

// Opens the table or query for this run and closes it afterwards; one that
// was open already stays open.
void OpenVoorRun(Herstel &herstel, db::Dataset &dataset);

// The four checks of a range of numbers, in order, each an error with the
// focus on its edit: from empty, to empty, from no whole number, to no
// whole number. `wat` names the number in the messages ("klantnummer").
bool ControleerNummerBereik(QLineEdit *van, QLineEdit *totEnMet, const QString &wat);

// "Onjuiste selectie!" (information) and the focus on the edit.
void OnjuisteSelectie(QLineEdit *focus);
inline const QString OnjuisteSelectieMelding = QStringLiteral("Onjuiste selectie!");

} // namespace lijsten
