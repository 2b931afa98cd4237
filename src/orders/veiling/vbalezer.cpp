/*
 * Reads an auction invoice, a text file of EDIFACT-like segments with one segment a line, and
 * replaces the contents of the VBAFact table with its line items. TVBAInlezer::LeesIn drives it:
 * RegelLezer supplies lines, TVBALezer collects their values as text in the current item, and
 * Schrijver converts a finished item and posts it as a record. An item is finished when the next
 * LIN arrives or when Einde is called. Emptying the table and writing the records share one
 * transaction, so a failure brings the old contents back. Conversion errors travel as a Leesfout
 * exception from Schrijver up through the reader to LeesIn.
 */
#include "orders/veiling/vbalezer.h"

#include "core/start/fouttekst.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTime>

#include <algorithm>
#include <limits>

namespace vba {

namespace {

// Fields beyond this number are dropped by knip; the highest index LeesRegel asks for is 9.
constexpr int kMaxVelden = 25;
constexpr int kFustVakken = 5;
const QString kTabel = QStringLiteral("VBAFact");

// A value that does not convert: the line it came from, the field it is
// for and its text; or the file that could not be read on.
struct Leesfout {
    // With bestand set, regel is the line at which reading failed and the two texts are empty;
    // LeesIn picks the message by this flag.
    int regel;
    QString veld;
    QString waarde;
    bool bestand = false;
};

// The fields of one line, as views on it.
struct Velden {
    // The views point into the text given to knip, which has to outlive them. An index past the
    // last field gives an empty view, so LeesRegel can ask for v[9] on a short line without
    // checking.
    std::array<QStringView, kMaxVelden> v;
    int n = 0;
    QStringView operator[](int i) const { return i < n ? v[i] : QStringView(); }
};

bool isScheiding(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char(':'); }

// Splits at "+" and ":" alike, after dropping the line's last character, whatever it is; that
// place is the segment terminator's. "QTY+47:120'" gives QTY, 47 and 120. Adjacent separators give
// empty fields, so positions stay fixed: in "LIN+1++123'" the 123 is field 3. An empty line gives
// one empty field.
Velden knip(QStringView regel)
{
    Velden velden;
    const QStringView inhoud = regel.isEmpty() ? regel : regel.first(regel.size() - 1);
    qsizetype begin = 0;
    for (qsizetype i = 0; i < inhoud.size() && velden.n < kMaxVelden - 1; ++i) {
        if (isScheiding(inhoud[i])) {
            velden.v[velden.n++] = inhoud.sliced(begin, i - begin);
            begin = i + 1;
        }
    }
    // The last field kept runs to the next separator or to the end.
    qsizetype eind = begin;
    // Needed when the loop stopped at the field limit: the last field then ends at its own
    // separator and the rest of the line is ignored.
    while (eind < inhoud.size() && !isScheiding(inhoud[eind]))
        ++eind;
    velden.v[velden.n++] = inhoud.sliced(begin, eind - begin);
    return velden;
}

// Characters `van` (from 1) on, `aantal` of them, as far as the text reaches.
QString tekens(QStringView s, int van, int aantal)
{
    // sliced requires a start and length inside the text, so a start past the end is caught here
    // and the length is cut below.
    if (van - 1 >= s.size())
        return QString();
    return s.sliced(van - 1, qMin<qsizetype>(aantal, s.size() - (van - 1))).toString();
}

} // namespace

QStringList KnipRegel(const QString &regel)
{
    const Velden v = knip(regel);
    QStringList velden;
    for (int i = 0; i < v.n; ++i)
        velden << v[i].toString();
    return velden;
}

// QIODevice::readLine stores a closing zero byte within the size it is given, so a buffer of
// MaxRegel + 2 takes at most MaxRegel + 1 bytes of a line.
RegelLezer::RegelLezer(QIODevice &bron) : m_bron(bron), m_stuk(MaxRegel + 2, Qt::Uninitialized) {}

// Gives the next line without its line end. False means the end of the file or a read error, and
// Fout() has to be asked which. A line too long for the buffer comes back as its first MaxRegel
// bytes plus its last one; knip drops that last one again, so no byte of the content is lost to
// it.
bool RegelLezer::Volgende(QString &regel)
{
    if (m_fout || m_bron.atEnd())
        return false;
    char *b = m_stuk.data();
    // Up to and including the LF, or as much as the buffer holds.
    const qint64 n = m_bron.readLine(b, m_stuk.size());
    // The device was not at its end, so getting nothing is a read error.
    if (n <= 0) {
        m_fout = true;
        return false;
    }
    qint64 lengte = n;
    if (b[n - 1] == '\n') {
        --lengte;
        if (lengte > 0 && b[lengte - 1] == '\r')
            --lengte;
    } else if (!m_bron.atEnd()) {
        // A longer line: the rest is passed over, keeping its last character.
        char rest[4096];
        // Two bytes are kept because the very last may turn out to be the CR of the line end, in
        // which case the one before it is the real last character.
        char eind[2] = {b[n - 2], b[n - 1]}; // the line's last two bytes so far
        qint64 voorbij = 0;                  // bytes of the line beyond the buffer
        bool lf = false;
        while (!lf && !m_bron.atEnd()) {
            const qint64 m = m_bron.readLine(rest, sizeof rest);
            if (m <= 0) {
                m_fout = true;
                return false;
            }
            qint64 k = m;
            if (rest[m - 1] == '\n') {
                lf = true;
                --k;
            }
            // Shifts at most two bytes of this piece in. A piece of one byte moves the older last
            // byte to eind[0], so the pair is right across piece boundaries.
            for (qint64 i = std::max<qint64>(0, k - 2); i < k; ++i) {
                eind[0] = eind[1];
                eind[1] = rest[i];
            }
            voorbij += k;
        }
        // The CR belongs to the line end and is taken off the count, even when it was the last
        // byte of the first buffer; voorbij then becomes -1.
        if (lf && eind[1] == '\r') {
            eind[1] = eind[0];
            --voorbij;
        }
        // Nothing but the line end lay beyond the buffer, so the line fits. If the next piece was
        // a lone LF, voorbij is 0 and all n bytes count; if the buffer also ended in the CR, it is
        // -1 and n - 1 bytes count.
        if (voorbij <= 0) {
            lengte = n + voorbij;
        } else {
            b[MaxRegel] = eind[1];
            lengte = MaxRegel + 1;
        }
    }
    // Latin-1 makes one character of each byte, so lengths in bytes stay valid and no byte
    // sequence can fail to decode.
    regel = QString::fromLatin1(b, lengte);
    return true;
}

// Counts the LFs in blocks and returns -1 on a read error. It leaves the device at its end, so the
// caller has to seek back before reading. "A", LF, "B" counts 1 LF plus 1 for the open last line,
// so 2.
qint64 TelRegels(QIODevice &bron)
{
    QByteArray blok(256 * 1024, Qt::Uninitialized);
    qint64 regels = 0;
    // Starting as an LF makes an empty file count 0 lines.
    char laatste = '\n';
    while (!bron.atEnd()) {
        const qint64 n = bron.read(blok.data(), blok.size());
        if (n <= 0)
            return -1;
        regels += std::count(blok.constData(), blok.constData() + n, '\n');
        laatste = blok.at(n - 1);
    }
    // A last line without its LF counts too.
    return regels + (laatste != '\n' ? 1 : 0);
}

// Accepts a point or a comma as the decimal sign and a minus at either end: "12.50-" gives -12.5.
// Thousands separators are refused, since "1.234,56" ends up with two commas. The result is
// written on success alone; on false the caller's value is untouched.
bool LeesGetal(const QString &tekst, double *waarde)
{
    QStringList delen = tekst.split(QLatin1Char('.'));
    for (QString &d : delen)
        d = d.trimmed();
    QString s = delen.join(QLatin1Char(','));
    // The minus is noted and removed wherever it stands, and the text is trimmed again because "-
    // 5" leaves a leading space.
    const bool negatief = s.contains(QLatin1Char('-'));
    s.remove(QLatin1Char('-'));
    s = s.trimmed();
    // Digits with at most one decimal comma, and at least one digit.
    int komma = 0, cijfers = 0;
    for (const QChar c : std::as_const(s)) {
        if (c == QLatin1Char(','))
            ++komma;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++cijfers;
        else
            return false;
    }
    if (komma > 1 || cijfers == 0)
        return false;
    bool ok = false;
    const double w = s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return false;
    *waarde = negatief ? -w : w;
    return true;
}

// Forgets the header values and the item in progress, and leaves the Schrijf and Bericht callbacks
// alone. It has to run before the first line of a file.
void TVBALezer::Begin()
{
    VBAFactuurDatum.clear();
    VBAFactuurTijd.clear();
    VBAFactuurID.clear();
    m_regel = Artikelregel();
    m_regelNummer.clear();
    m_inArtikel = false;
    m_btwGezien = false;
    m_fustOpen = false;
    m_vak = -1;
}

// Hands the finished item over and starts an empty one. m_regelNummer is not cleared here: at a
// LIN the caller sets it next. The line number given is a fallback for errors in values that have
// no line of their own.
void TVBALezer::schrijfHuidige(int regel)
{
    if (Schrijf)
        Schrijf(m_regel, regel);
    m_regel = Artikelregel();
    m_btwGezien = false;
    m_fustOpen = false;
    m_vak = -1;
}

// Files the values of one line under the header, the current item or its current packaging slot.
// The tests are separate ifs and not a chain, because one line can serve two of them: a MOA 203
// after an ALC sets both the item's amount and the slot's total.
void TVBALezer::LeesRegel(QStringView regel, int nummer)
{
    const Velden v = knip(regel);
    const QStringView tag = v[0].trimmed();
    const QStringView q = v[1].trimmed();
    // Copies the text, as the views end with the line, and keeps the line number for a later error
    // message.
    auto zet = [nummer](Waarde &w, QStringView tekst) { w = Waarde{tekst.toString(), nummer}; };

    if (v[0] == QLatin1String("BGM"))
        VBAFactuurID = v[5].toString();
    if (tag == QLatin1String("DTM") && q == QLatin1String("3")) {
        const QStringView d = v[2];
        // Turns yyyymmdd into dd-mm-yyyy: "20240315" becomes "15-03-2024".
        VBAFactuurDatum = tekens(d, 7, 2) + QLatin1Char('-') + tekens(d, 5, 2) + QLatin1Char('-') + tekens(d, 1, 4);
    }
    if (tag == QLatin1String("UNB") && q == QLatin1String("UNOC")) {
        // In "UNB+UNOC:3+A:14+B:14+240315:0930+1'" field 8 is "0930", which becomes "09:30".
        const QStringView t = v[8];
        VBAFactuurTijd = tekens(t, 1, 2) + QLatin1Char(':') + tekens(t, 3, 2);
    }
    if (tag == QLatin1String("LIN")) {
        m_inArtikel = true;
        // The previous item has to be written before its successor's values are stored, since
        // schrijfHuidige empties m_regel. At the first LIN no number is held yet and nothing is
        // written.
        if (!m_regelNummer.isEmpty())
            schrijfHuidige(nummer);
        m_regelNummer = v[1].toString();
        zet(m_regel.artikel, v[3]);
    }
    if (tag == QLatin1String("PIA") && q == QLatin1String("1"))
        zet(m_regel.omschrijving, v[2].trimmed());
    if (tag == QLatin1String("QTY") && q == QLatin1String("47"))
        zet(m_regel.aantTot, v[2].trimmed());
    // The value is yyyymmddhhmmss, of which the time is kept: "20240315093045" gives "09:30:45".
    if (tag == QLatin1String("DTM") && q == QLatin1String("97") && v[3].trimmed() == QLatin1String("204")) {
        const QStringView t = v[2].trimmed();
        zet(m_regel.tijd, tekens(t, 9, 2) + QLatin1Char(':') + tekens(t, 11, 2) + QLatin1Char(':') + tekens(t, 13, 2));
    }
    if (tag == QLatin1String("MOA") && q == QLatin1String("203"))
        zet(m_regel.bedrag, v[2].trimmed());
    if (tag == QLatin1String("PRI") && q == QLatin1String("AAB"))
        zet(m_regel.prijs, v[2].trimmed());
    if (tag == QLatin1String("RFF") && q == QLatin1String("FAC"))
        zet(m_regel.klokNr, v[2].trimmed());
    // For "PAC+4++123::VBN'" the code is field 3, 123, and the number of units is field 1, 4.
    if (tag == QLatin1String("PAC") && v[5].trimmed() == QLatin1String("VBN")) {
        zet(m_regel.fustCode, v[3].trimmed());
        zet(m_regel.aantEenh, q);
    }
    if (tag == QLatin1String("MEA") && q == QLatin1String("AAE"))
        zet(m_regel.aantPerEenh, v[4].trimmed());
    // The first TAX 7 of an item decides; m_btwGezien blocks later ones until the next item
    // starts. E and Z become "N", H stays "H", and any other value, a missing one included,
    // becomes "L".
    if (m_inArtikel && tag == QLatin1String("TAX") && q == QLatin1String("7") && !m_btwGezien) {
        m_btwGezien = true;
        const QStringView soort = v[9].trimmed();
        if (soort == QLatin1String("E") || soort == QLatin1String("Z"))
            m_regel.btw = QStringLiteral("N");
        else if (soort == QLatin1String("H"))
            m_regel.btw = QStringLiteral("H");
        else
            m_regel.btw = QStringLiteral("L");
    }
    // An ALC whose code starts with "A" opens a packaging slot, and the lines after it fill that
    // slot until another such ALC or the next item. The first slot without a code is taken, so the
    // slots follow the order of the file.
    const QStringView alcKode = v[2].trimmed();
    if (m_inArtikel && tag == QLatin1String("ALC") && alcKode.startsWith(QLatin1Char('A'))) {
        m_fustOpen = true;
        int vrij = -1;
        for (int i = 0; i < kFustVakken && vrij < 0; ++i)
            if (m_regel.fust[i].kode.leeg())
                vrij = i;
        if (vrij >= 0) {
            m_vak = vrij;
            zet(m_regel.fust[vrij].kode, alcKode);
        } else {
            m_vak = kFustVakken - 1;
            if (Bericht)
                Bericht(QStringLiteral("Meer dan 5 Fustsoorten bij een artikel!!  in regel: ") + QString::number(nummer));
        }
    }
    // Any QTY or MOA counts here, whatever its qualifier. A new item closes the slot again, which
    // keeps its first quantities out of the packaging.
    if (m_fustOpen && m_vak >= 0) {
        FustVak &vak = m_regel.fust[m_vak];
        if (tag == QLatin1String("FTX"))
            zet(vak.omschrijving, v[4].trimmed());
        if (tag == QLatin1String("QTY"))
            zet(vak.aantal, v[2].trimmed());
        if (tag == QLatin1String("MOA"))
            zet(vak.totaal, v[2].trimmed());
        if (tag == QLatin1String("RTE"))
            zet(vak.prijs, v[2].trimmed());
    }
}

// The last item has no LIN after it to trigger its writing. Call this once after the last line;
// m_regelNummer stays set, so a second call would hand over an empty item.
void TVBALezer::Einde(int laatsteRegel)
{
    if (!m_regelNummer.isEmpty())
        schrijfHuidige(laatsteRegel);
}

namespace {

// Writes the line items into the open table, converting the held texts.
class Schrijver {
public:
    // Looks the fields up once, so that a record needs no search by name. The pointers refer to
    // the table's own fields, so the table has to outlive this object.
    explicit Schrijver(db::Table &t) : m_t(t)
    {
        auto f = [&t](const QString &naam) { return &t.fieldByName(naam); };
        m_factDatum = f(QStringLiteral("FactDatum"));
        m_factTijd = f(QStringLiteral("FactTijd"));
        m_factuurId = f(QStringLiteral("Factuur-ID"));
        m_regelNr = f(QStringLiteral("RegelNr"));
        m_klokNr = f(QStringLiteral("KlokNr"));
        m_tijd = f(QStringLiteral("Tijd"));
        m_artKode = f(QStringLiteral("ArtKode"));
        m_artOmschr = f(QStringLiteral("ArtOmschr"));
        m_aantEenh = f(QStringLiteral("AantEenh"));
        m_aantPerEenh = f(QStringLiteral("AantPerEenh"));
        m_aantTot = f(QStringLiteral("AantTot"));
        m_prijs = f(QStringLiteral("Prijs"));
        m_bedrag = f(QStringLiteral("Bedrag"));
        m_fustCode = f(QStringLiteral("FustCode"));
        m_btw = f(QStringLiteral("Btw"));
        for (int i = 0; i < kFustVakken; ++i) {
            // The slots count from 0 and the columns from 1: slot 0 goes to FustCode1. FustCode
            // without a digit is the item's own code.
            const QString n = QString::number(i + 1);
            m_fust[i] = {f(QStringLiteral("FustCode") + n), f(QStringLiteral("FustOmschr") + n),
                         f(QStringLiteral("FustAantal") + n), f(QStringLiteral("FustPrijs") + n),
                         f(QStringLiteral("FustTotaal") + n)};
        }
    }

    // Counts the records the table accepted; LeesIn takes 0 to mean that this was not a usable
    // invoice.
    int records = 0;

    void Schrijf(const TVBALezer &lezer, const Artikelregel &r, int regel)
    {
        // Converted before the record is begun, so that a value that does
        // not convert leaves no record half made.
        const QDate factDatum = datum(Waarde{lezer.VBAFactuurDatum, 0}, regel, QStringLiteral("de factuurdatum (DTM 3)"));
        const QTime factTijd = tijd(Waarde{lezer.VBAFactuurTijd, 0}, regel, QStringLiteral("de factuurtijd (UNB)"));
        const int klokNr = geheel(r.klokNr, regel, QStringLiteral("het kloknummer (RFF FAC)"));
        const QTime regelTijd = r.tijd.leeg() ? QTime(0, 0) : tijd(r.tijd, regel, QStringLiteral("de tijd (DTM 97)"));
        const int artikel = geheel(r.artikel, regel, QStringLiteral("het artikelnummer (LIN)"));
        const int fustCode = geheel(r.fustCode, regel, QStringLiteral("de fustcode (PAC)"));
        // Missing quantities count as 1 and missing prices and amounts as 0.
        const double aantEenh = getal(r.aantEenh, 1, regel, QStringLiteral("het aantal eenheden (PAC)"));
        const double aantPerEenh = getal(r.aantPerEenh, 1, regel, QStringLiteral("het aantal per eenheid (MEA AAE)"));
        const double aantTot = getal(r.aantTot, 1, regel, QStringLiteral("het aantal totaal (QTY 47)"));
        const double prijs = getal(r.prijs, 0, regel, QStringLiteral("de stuksprijs (PRI AAB)"));
        const double bedrag = getal(r.bedrag, 0, regel, QStringLiteral("het bedrag (MOA 203)"));
        std::array<std::array<double, 3>, kFustVakken> fust{};
        for (int i = 0; i < kFustVakken; ++i) {
            const QString n = QString::number(i + 1);
            fust[i] = {getal(r.fust[i].aantal, 0, regel, QStringLiteral("het aantal van fust %1 (QTY)").arg(n)),
                       getal(r.fust[i].prijs, 0, regel, QStringLiteral("de prijs van fust %1 (RTE)").arg(n)),
                       getal(r.fust[i].totaal, 0, regel, QStringLiteral("het bedrag van fust %1 (MOA)").arg(n))};
        }

        // Numbers run 10, 20, 30. The step is taken before the post, so a refused record leaves a
        // gap in them.
        m_teller += 10;
        m_t.append();
        m_factDatum->setAsDate(factDatum);
        m_factTijd->setAsTime(factTijd);
        tekst(m_factuurId, lezer.VBAFactuurID);
        m_regelNr->setAsInteger(m_teller);
        m_klokNr->setAsInteger(klokNr);
        m_tijd->setAsTime(regelTijd);
        // Passing through an integer drops leading zeros: "000123" is stored as "123".
        m_artKode->setAsString(QString::number(artikel));
        tekst(m_artOmschr, r.omschrijving.tekst);
        m_aantEenh->setAsFloat(aantEenh);
        m_aantPerEenh->setAsFloat(aantPerEenh);
        m_aantTot->setAsFloat(aantTot);
        m_prijs->setAsFloat(prijs);
        m_bedrag->setAsFloat(bedrag);
        m_fustCode->setAsInteger(fustCode);
        m_btw->setAsString(r.btw);
        for (int i = 0; i < kFustVakken; ++i) {
            tekst(m_fust[i].kode, r.fust[i].kode.tekst);
            tekst(m_fust[i].omschrijving, r.fust[i].omschrijving.tekst);
            m_fust[i].aantal->setAsFloat(fust[i][0]);
            m_fust[i].prijs->setAsFloat(fust[i][1]);
            m_fust[i].totaal->setAsFloat(fust[i][2]);
        }
        try {
            m_t.post();
            ++records;
        } catch (const db::DbError &e) {
            // A record the table refuses is left out; a database that cannot
            // write at all stops the import.
            m_t.cancel();
            // Cancelled first in either case, so the table is not left in the middle of an insert
            // when the error goes on to LeesIn.
            if (e.kind() != db::ErrorKind::KeyViolation && e.kind() != db::ErrorKind::RequiredField &&
                e.kind() != db::ErrorKind::InvalidValue)
                throw;
        }
    }

private:
    struct FustVelden {
        db::Field *kode, *omschrijving, *aantal, *prijs, *totaal;
    };

    // The line the value came from, or the line of writing when it has none.
    static int plaats(const Waarde &w, int regel) { return w.regel > 0 ? w.regel : regel; }

    // An empty text clears the field instead of storing an empty string.
    static void tekst(db::Field *f, const QString &s)
    {
        if (s.isEmpty())
            f->clear();
        else
            f->setAsString(s);
    }
    static QDate datum(const Waarde &w, int regel, const QString &veld)
    {
        QDate d = QDate::fromString(w.tekst, QStringLiteral("dd-MM-yyyy"));
        if (!d.isValid())
            d = QDate::fromString(w.tekst, QStringLiteral("d-M-yyyy"));
        if (!d.isValid())
            throw Leesfout{plaats(w, regel), veld, w.tekst};
        return d;
    }
    static QTime tijd(const Waarde &w, int regel, const QString &veld)
    {
        // An item's time has seconds and the invoice time has none, so "09:30" passes on the
        // second form.
        QTime t = QTime::fromString(w.tekst, QStringLiteral("H:m:s"));
        if (!t.isValid())
            t = QTime::fromString(w.tekst, QStringLiteral("H:m"));
        if (!t.isValid())
            throw Leesfout{plaats(w, regel), veld, w.tekst};
        return t;
    }
    // An empty value is 0. A decimal sign, other text or a number too large for an int is an error
    // and not rounded.
    static int geheel(const Waarde &w, int regel, const QString &veld)
    {
        if (w.leeg())
            return 0;
        bool ok = false;
        const int n = w.tekst.trimmed().toInt(&ok, 10);
        if (!ok)
            throw Leesfout{plaats(w, regel), veld, w.tekst};
        return n;
    }
    // An empty value gives the default, but a value that is present and unreadable stops the
    // import.
    static double getal(const Waarde &w, double standaard, int regel, const QString &veld)
    {
        if (w.leeg())
            return standaard;
        double n = 0;
        if (!LeesGetal(w.tekst, &n))
            throw Leesfout{plaats(w, regel), veld, w.tekst};
        return n;
    }

    db::Table &m_t;
    int m_teller = 0;
    db::Field *m_factDatum, *m_factTijd, *m_factuurId, *m_regelNr, *m_klokNr, *m_tijd, *m_artKode, *m_artOmschr,
        *m_aantEenh, *m_aantPerEenh, *m_aantTot, *m_prijs, *m_bedrag, *m_fustCode, *m_btw;
    std::array<FustVelden, kFustVakken> m_fust;
};

// Takes what follows the last "User: " in the database message, whose six characters are skipped;
// without that mark the name is empty.
QString gebruikerUit(const QString &melding)
{
    const qsizetype p = melding.lastIndexOf(QLatin1String("User: "));
    return p < 0 ? QString() : melding.mid(p + 6).trimmed();
}

} // namespace

TVBAInlezer::TVBAInlezer(db::Database &database) : m_db(database) {}

QString TVBAInlezer::NietGevondenMelding()
{
    return QStringLiteral("VBA-facturenbestand niet gevonden!; Er is niets ingelezen!");
}

// An empty value is reported as missing, for example "Fout in regel 12 van het VBA-bestand: de
// factuurdatum (DTM 3) ontbreekt. Er is niets ingelezen."
QString TVBAInlezer::FoutMelding(int regel, const QString &veld, const QString &waarde)
{
    // A damaged file's value can be a whole line of 64 KB: its beginning
    // says enough.
    const QString wat = waarde.isEmpty() ? veld + QStringLiteral(" ontbreekt")
                                         : Ingekort(waarde) + QStringLiteral(" is geen geldige waarde voor ") + veld;
    return QStringLiteral("Fout in regel ") + QString::number(regel) + QStringLiteral(" van het VBA-bestand: ") + wat +
           QStringLiteral(". Er is niets ingelezen.");
}

QString TVBAInlezer::LeesFoutMelding(int regel)
{
    return QStringLiteral("Het VBA-bestand kan vanaf regel ") + QString::number(regel) +
           QStringLiteral(" niet worden gelezen. Er is niets ingelezen.");
}

QString TVBAInlezer::LeegMelding(const QString &bestand)
{
    return QStringLiteral("Het bestand ") + bestand +
           QStringLiteral(" bevat geen artikelregels van een VBA-factuur. Er is niets ingelezen.");
}

QString TVBAInlezer::InGebruikMelding(const QString &gebruiker)
{
    return QStringLiteral("Er wordt al een VBA-bestand ingelezen door: ") + gebruiker;
}

// Counts the lines, opens the table exclusively, then empties and fills it in one transaction.
// Leesfout and DbError from the fill become an outcome with a message for the user, not an
// exception.
Uitkomst TVBAInlezer::LeesIn(const QString &bestand)
{
    Uitkomst uitkomst;
    m_aantalRegels = 0;
    // A file's header values are its own: a date left from a file read
    // before would hide that this one has none.
    m_lezer.Begin();
    QFile f(bestand);
    if (bestand.isEmpty() || !QFileInfo(bestand).isFile() || !f.open(QIODevice::ReadOnly)) {
        uitkomst.soort = Uitkomst::NietGevonden;
        uitkomst.melding = NietGevondenMelding();
        return uitkomst;
    }
    // Read twice, as a stream: first to count the lines for the progress.
    const qint64 aantal = TelRegels(f);
    // The count left the file at its end, so the second pass needs the seek.
    if (aantal < 0 || !f.seek(0)) {
        uitkomst.soort = Uitkomst::Fout;
        uitkomst.melding = LeesFoutMelding(1);
        return uitkomst;
    }
    // Set before the first Voortgang call, because the caller uses it there as the maximum of its
    // progress bar.
    m_aantalRegels = int(qMin<qint64>(aantal, std::numeric_limits<int>::max()));

    db::Table tabel(&m_db, kTabel);
    // Holding the table alone keeps two imports from mixing their lines; a second one fails at
    // open with TableInUse, which is reported as InGebruik below.
    tabel.setExclusive(true);
    try {
        tabel.open();
    } catch (const db::DbError &e) {
        uitkomst.soort = Uitkomst::Fout;
        uitkomst.melding = DatabaseFoutTekst(e);
        if (e.kind() == db::ErrorKind::TableInUse) {
            uitkomst.soort = Uitkomst::InGebruik;
            uitkomst.melding = InGebruikMelding(gebruikerUit(e.message()));
        }
        return uitkomst;
    }

    Schrijver schrijver(tabel);
    m_lezer.Schrijf = [&](const Artikelregel &r, int regel) { schrijver.Schrijf(m_lezer, r, regel); };
    m_lezer.Bericht = Bericht;
    // The callback refers to the local schrijver, while m_lezer lives on after this method. The
    // guard removes it on every way out, exceptions included.
    const auto los = qScopeGuard([this] {
        m_lezer.Schrijf = nullptr;
        m_lezer.Bericht = nullptr;
    });
    // The shared way out after the table is open: undo, close, report. The transaction is tested
    // because startTransaction itself can be what failed.
    auto stop = [&](Uitkomst::Soort soort, const QString &melding) {
        if (m_db.inTransaction())
            m_db.rollback();
        tabel.close();
        uitkomst.soort = soort;
        uitkomst.melding = melding;
        return uitkomst;
    };
    try {
        // Has to come before emptyTable, or a rollback could not bring the old lines back.
        m_db.startTransaction();
        db::emptyTable(m_db, kTabel);
        RegelLezer regels(f);
        QString regel;
        int nummer = 0;
        while (regels.Volgende(regel)) {
            m_lezer.LeesRegel(regel, ++nummer);
            if (Voortgang)
                Voortgang(nummer);
        }
        // The failing line is the one after the last line read: after 120 good lines the message
        // names 121.
        if (regels.Fout())
            throw Leesfout{nummer + 1, QString(), QString(), true};
        // Has to come before the test on records, since an invoice with a single item is written
        // here and not earlier.
        m_lezer.Einde(nummer);
        // An empty or binary file, or another kind of file: the table keeps
        // what it held, and no empty processing window opens.
        if (schrijver.records == 0)
            return stop(Uitkomst::Leeg, LeegMelding(QFileInfo(bestand).fileName()));
        // Inside the try, so that a failing commit is rolled back and reported too.
        m_db.commit();
    } catch (const Leesfout &fout) {
        return stop(Uitkomst::Fout, fout.bestand ? LeesFoutMelding(fout.regel)
                                                 : FoutMelding(fout.regel, fout.veld, fout.waarde));
    } catch (const db::DbError &e) {
        return stop(Uitkomst::Fout, DatabaseFoutTekst(e));
    }
    // Ends the exclusive hold, so that the table can be opened elsewhere once this returns.
    tabel.close();
    // soort is not assigned on this path: its default has to be Ingelezen, the value the calling
    // form tests for.
    uitkomst.records = schrijver.records;
    return uitkomst;
}

} // namespace vba
