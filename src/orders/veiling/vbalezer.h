#pragma once
// The flower auction's electronic invoices (EDIFACT INVOIC, syntax UNOC, one
// segment per line) read into the work table VBAFact, one record per line
// item. No window in here: the reader window shows the progress and the
// messages, and the processing window takes the records from the table.
//
//   vba::TVBAInlezer inlezer(*HoofdDataModule->ZarnDatabase);
//   inlezer.Voortgang = [&](int regel) { bar->setValue(regel); processEvents(); };
//   inlezer.Bericht = [](const QString &m) { dlg::showMessage(m); };
//   const vba::Uitkomst u = inlezer.LeesIn(pad);
//   if (u.soort != vba::Uitkomst::Ingelezen) ... u.melding ...

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

class QIODevice;

namespace db {
class Database;
}

namespace vba {

// The fields of one line: cut at every "+" and ":" (there is no release
// character), field 0 the segment tag; the line's last character, the
// segment terminator, is left out. At most 25 fields: what follows the
// 24th separator is not kept.
QStringList KnipRegel(const QString &regel);

// The lines of a file one at a time, as Latin-1 text without their CR LF or
// LF, read as a stream: memory does not grow with the file. A line longer
// than MaxRegel characters keeps its first MaxRegel characters and its own
// last character (the terminator the cutter drops); the reader looks at
// nothing that lies further in.
class RegelLezer {
public:
    static constexpr qsizetype MaxRegel = 64 * 1024;

    explicit RegelLezer(QIODevice &bron);
    // The next line; false at the end of the file or when it cannot be read.
    bool Volgende(QString &regel);
    // The file could not be read to its end.
    bool Fout() const { return m_fout; }

private:
    QIODevice &m_bron;
    QByteArray m_stuk;
    bool m_fout = false;
};

// The number of lines of a file as RegelLezer gives them, read in blocks;
// -1 when it cannot be read.
qint64 TelRegels(QIODevice &bron);

// The numbers of the file: every "." is the decimal comma (the parts
// between the points trimmed), and a "-" anywhere makes the value negative
// ("12.50" is 12,5; "-3.00" and "3.00-" are -3). False for text that is no
// number.
bool LeesGetal(const QString &tekst, double *waarde);

// A value as the reader holds it: the text and the line of the file it came
// from (0 when it was never set).
struct Waarde {
    QString tekst;
    int regel = 0;
    bool leeg() const { return tekst.isEmpty(); }
};

struct FustVak {
    Waarde kode, omschrijving, aantal, prijs, totaal;
};

// One line item as held until it is written.
struct Artikelregel {
    Waarde artikel, omschrijving, klokNr, tijd, aantEenh, aantPerEenh, aantTot, prijs, bedrag, fustCode;
    QString btw = QStringLiteral("L");
    std::array<FustVak, 5> fust;
};

// The reader: interprets the lines of one file in order and hands every
// line item to Schrijf when the next one begins or the file ends.
class TVBALezer {
public:
    // The invoice's header values, as last met in the file: the invoice
    // date "dd-mm-yyyy" (DTM 3), the interchange time "HH:MM" (UNB with
    // UNOC) and the document number (BGM).
    QString VBAFactuurDatum, VBAFactuurTijd, VBAFactuurID;

    // A line item to be written; `regel` is the line of the file being read.
    std::function<void(const Artikelregel &, int regel)> Schrijf;
    // A sixth container in one line item: the message to show (reading goes on).
    std::function<void(const QString &)> Bericht;

    // Everything back as at the start of a file, the header values too.
    void Begin();
    // One line of the file; `nummer` counts from 1.
    void LeesRegel(QStringView regel, int nummer);
    // The end of the file: the line item held, if any, is written.
    void Einde(int laatsteRegel);

private:
    void schrijfHuidige(int regel);

    Artikelregel m_regel;
    QString m_regelNummer; // LIN field 1: a line item is held while set
    bool m_inArtikel = false;
    bool m_btwGezien = false;
    bool m_fustOpen = false;
    int m_vak = -1; // the current container slot
};

// How an import ended.
struct Uitkomst {
    enum Soort {
        Ingelezen,    // every line item is in VBAFact
        NietGevonden, // no file, or it is gone: nothing changed
        InGebruik,    // another import into this company runs: nothing changed
        Leeg,         // the file holds no line item (empty, or no auction invoice): nothing changed
        Fout,         // a value that does not convert, the file or the database failed: VBAFact as before
    };
    Soort soort = Ingelezen;
    int records = 0;
    // The message for the user (empty after Ingelezen).
    QString melding;
};

// The import of one file into VBAFact of a company database. VBAFact is
// opened exclusively for the import, so one import runs at a time per
// company; it is emptied and filled in one transaction, so a file that stops
// the reader leaves the table as it was.
class TVBAInlezer {
public:
    explicit TVBAInlezer(db::Database &database);

    // After every line of the file, with its number (counting from 1); the
    // number of lines is known before the first (AantalRegels).
    std::function<void(int regel)> Voortgang;
    std::function<void(const QString &)> Bericht;

    Uitkomst LeesIn(const QString &bestand);

    int AantalRegels() const { return m_aantalRegels; }
    // The header values of the file last read (also of one that stopped).
    const TVBALezer &Lezer() const { return m_lezer; }

    static QString NietGevondenMelding();
    // A value that does not convert, naming the field it is for ("de
    // stuksprijs (PRI AAB)"); an empty value is a missing one.
    static QString FoutMelding(int regel, const QString &veld, const QString &waarde);
    static QString LeesFoutMelding(int regel);
    static QString LeegMelding(const QString &bestand);
    static QString InGebruikMelding(const QString &gebruiker);

private:
    db::Database &m_db;
    TVBALezer m_lezer;
    int m_aantalRegels = 0;
};

} // namespace vba
