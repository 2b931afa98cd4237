#include "orders/veiling/vbalezer.h"

#include "platform/db/db.h"
#include "platform/db/tableops.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTime>

namespace vba {

namespace {

constexpr int kMaxVelden = 25;
constexpr int kFustVakken = 5;
const QString kTabel = QStringLiteral("VBAFact");

// A value that does not convert: the line it came from and its text.
struct Leesfout {
    int regel;
    QString waarde;
};

// The fields of one line, as views on it.
struct Velden {
    std::array<QStringView, kMaxVelden> v;
    int n = 0;
    QStringView operator[](int i) const { return i < n ? v[i] : QStringView(); }
};

bool isScheiding(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char(':'); }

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
    while (eind < inhoud.size() && !isScheiding(inhoud[eind]))
        ++eind;
    velden.v[velden.n++] = inhoud.sliced(begin, eind - begin);
    return velden;
}

// Characters `van` (from 1) on, `aantal` of them, as far as the text reaches.
QString tekens(QStringView s, int van, int aantal)
{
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

QList<QStringView> Regels(QStringView inhoud)
{
    QList<QStringView> regels;
    qsizetype begin = 0;
    while (begin < inhoud.size()) {
        qsizetype eind = inhoud.indexOf(QLatin1Char('\n'), begin);
        const bool laatste = eind < 0;
        if (laatste)
            eind = inhoud.size();
        qsizetype lengte = eind - begin;
        if (!laatste && lengte > 0 && inhoud[eind - 1] == QLatin1Char('\r'))
            --lengte;
        regels << inhoud.sliced(begin, lengte);
        begin = eind + 1;
    }
    return regels;
}

bool LeesGetal(const QString &tekst, double *waarde)
{
    QStringList delen = tekst.split(QLatin1Char('.'));
    for (QString &d : delen)
        d = d.trimmed();
    QString s = delen.join(QLatin1Char(','));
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

void TVBALezer::schrijfHuidige(int regel)
{
    if (Schrijf)
        Schrijf(m_regel, regel);
    m_regel = Artikelregel();
    m_btwGezien = false;
    m_fustOpen = false;
    m_vak = -1;
}

void TVBALezer::LeesRegel(QStringView regel, int nummer)
{
    const Velden v = knip(regel);
    const QStringView tag = v[0].trimmed();
    const QStringView q = v[1].trimmed();
    auto zet = [nummer](Waarde &w, QStringView tekst) { w = Waarde{tekst.toString(), nummer}; };

    if (v[0] == QLatin1String("BGM"))
        VBAFactuurID = v[5].toString();
    if (tag == QLatin1String("DTM") && q == QLatin1String("3")) {
        const QStringView d = v[2];
        VBAFactuurDatum = tekens(d, 7, 2) + QLatin1Char('-') + tekens(d, 5, 2) + QLatin1Char('-') + tekens(d, 1, 4);
    }
    if (tag == QLatin1String("UNB") && q == QLatin1String("UNOC")) {
        const QStringView t = v[8];
        VBAFactuurTijd = tekens(t, 1, 2) + QLatin1Char(':') + tekens(t, 3, 2);
    }
    if (tag == QLatin1String("LIN")) {
        m_inArtikel = true;
        if (!m_regelNummer.isEmpty())
            schrijfHuidige(nummer);
        m_regelNummer = v[1].toString();
        zet(m_regel.artikel, v[3]);
    }
    if (tag == QLatin1String("PIA") && q == QLatin1String("1"))
        zet(m_regel.omschrijving, v[2].trimmed());
    if (tag == QLatin1String("QTY") && q == QLatin1String("47"))
        zet(m_regel.aantTot, v[2].trimmed());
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
    if (tag == QLatin1String("PAC") && v[5].trimmed() == QLatin1String("VBN")) {
        zet(m_regel.fustCode, v[3].trimmed());
        zet(m_regel.aantEenh, q);
    }
    if (tag == QLatin1String("MEA") && q == QLatin1String("AAE"))
        zet(m_regel.aantPerEenh, v[4].trimmed());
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

void TVBALezer::Einde(int laatsteRegel)
{
    if (!m_regelNummer.isEmpty())
        schrijfHuidige(laatsteRegel);
}

namespace {

// Writes the line items into the open table, converting the held texts.
class Schrijver {
public:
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
            const QString n = QString::number(i + 1);
            m_fust[i] = {f(QStringLiteral("FustCode") + n), f(QStringLiteral("FustOmschr") + n),
                         f(QStringLiteral("FustAantal") + n), f(QStringLiteral("FustPrijs") + n),
                         f(QStringLiteral("FustTotaal") + n)};
        }
    }

    int records = 0;

    void Schrijf(const TVBALezer &lezer, const Artikelregel &r, int regel)
    {
        // Converted before the record is begun, so that a value that does
        // not convert leaves no record half made.
        const QDate factDatum = datum(Waarde{lezer.VBAFactuurDatum, 0}, regel);
        const QTime factTijd = tijd(Waarde{lezer.VBAFactuurTijd, 0}, regel);
        const int klokNr = geheel(r.klokNr, regel);
        const QTime regelTijd = r.tijd.leeg() ? QTime(0, 0) : tijd(r.tijd, regel);
        const int artikel = geheel(r.artikel, regel);
        const int fustCode = geheel(r.fustCode, regel);
        const double aantEenh = getal(r.aantEenh, 1, regel);
        const double aantPerEenh = getal(r.aantPerEenh, 1, regel);
        const double aantTot = getal(r.aantTot, 1, regel);
        const double prijs = getal(r.prijs, 0, regel);
        const double bedrag = getal(r.bedrag, 0, regel);
        std::array<std::array<double, 3>, kFustVakken> fust{};
        for (int i = 0; i < kFustVakken; ++i)
            fust[i] = {getal(r.fust[i].aantal, 0, regel), getal(r.fust[i].prijs, 0, regel),
                       getal(r.fust[i].totaal, 0, regel)};

        m_teller += 10;
        m_t.append();
        m_factDatum->setAsDate(factDatum);
        m_factTijd->setAsTime(factTijd);
        tekst(m_factuurId, lezer.VBAFactuurID);
        m_regelNr->setAsInteger(m_teller);
        m_klokNr->setAsInteger(klokNr);
        m_tijd->setAsTime(regelTijd);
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
            if (e.kind() != db::ErrorKind::KeyViolation && e.kind() != db::ErrorKind::RequiredField &&
                e.kind() != db::ErrorKind::InvalidValue)
                throw;
        }
    }

private:
    struct FustVelden {
        db::Field *kode, *omschrijving, *aantal, *prijs, *totaal;
    };

    static int plaats(const Waarde &w, int regel) { return w.regel > 0 ? w.regel : regel; }

    static void tekst(db::Field *f, const QString &s)
    {
        if (s.isEmpty())
            f->clear();
        else
            f->setAsString(s);
    }
    static QDate datum(const Waarde &w, int regel)
    {
        QDate d = QDate::fromString(w.tekst, QStringLiteral("dd-MM-yyyy"));
        if (!d.isValid())
            d = QDate::fromString(w.tekst, QStringLiteral("d-M-yyyy"));
        if (!d.isValid())
            throw Leesfout{plaats(w, regel), w.tekst};
        return d;
    }
    static QTime tijd(const Waarde &w, int regel)
    {
        QTime t = QTime::fromString(w.tekst, QStringLiteral("H:m:s"));
        if (!t.isValid())
            t = QTime::fromString(w.tekst, QStringLiteral("H:m"));
        if (!t.isValid())
            throw Leesfout{plaats(w, regel), w.tekst};
        return t;
    }
    static int geheel(const Waarde &w, int regel)
    {
        if (w.leeg())
            return 0;
        bool ok = false;
        const int n = w.tekst.trimmed().toInt(&ok, 10);
        if (!ok)
            throw Leesfout{plaats(w, regel), w.tekst};
        return n;
    }
    static double getal(const Waarde &w, double standaard, int regel)
    {
        if (w.leeg())
            return standaard;
        double n = 0;
        if (!LeesGetal(w.tekst, &n))
            throw Leesfout{plaats(w, regel), w.tekst};
        return n;
    }

    db::Table &m_t;
    int m_teller = 0;
    db::Field *m_factDatum, *m_factTijd, *m_factuurId, *m_regelNr, *m_klokNr, *m_tijd, *m_artKode, *m_artOmschr,
        *m_aantEenh, *m_aantPerEenh, *m_aantTot, *m_prijs, *m_bedrag, *m_fustCode, *m_btw;
    std::array<FustVelden, kFustVakken> m_fust;
};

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

QString TVBAInlezer::FoutMelding(int regel, const QString &waarde)
{
    return QStringLiteral("Fout in regel ") + QString::number(regel) + QStringLiteral(" van het VBA-bestand: ") +
           waarde + QStringLiteral(" is geen geldige waarde. Er is niets ingelezen.");
}

QString TVBAInlezer::InGebruikMelding(const QString &gebruiker)
{
    return QStringLiteral("Er wordt al een VBA-bestand ingelezen door: ") + gebruiker;
}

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
    const QByteArray inhoud = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        uitkomst.soort = Uitkomst::Fout;
        uitkomst.melding = f.errorString();
        return uitkomst;
    }
    f.close();
    const QString tekst = QString::fromLatin1(inhoud);
    const QList<QStringView> regels = Regels(tekst);
    m_aantalRegels = int(regels.size());

    db::Table tabel(&m_db, kTabel);
    tabel.setExclusive(true);
    try {
        tabel.open();
    } catch (const db::DbError &e) {
        if (e.kind() != db::ErrorKind::TableInUse)
            throw;
        uitkomst.soort = Uitkomst::InGebruik;
        uitkomst.melding = InGebruikMelding(gebruikerUit(e.message()));
        return uitkomst;
    }

    Schrijver schrijver(tabel);
    m_lezer.Schrijf = [&](const Artikelregel &r, int regel) { schrijver.Schrijf(m_lezer, r, regel); };
    m_lezer.Bericht = Bericht;
    const auto los = qScopeGuard([this] {
        m_lezer.Schrijf = nullptr;
        m_lezer.Bericht = nullptr;
    });
    m_db.startTransaction();
    try {
        db::emptyTable(m_db, kTabel);
        int nummer = 0;
        for (const QStringView regel : regels) {
            m_lezer.LeesRegel(regel, ++nummer);
            if (Voortgang)
                Voortgang(nummer);
        }
        m_lezer.Einde(nummer);
        m_db.commit();
    } catch (const Leesfout &fout) {
        m_db.rollback();
        tabel.close();
        uitkomst.soort = Uitkomst::Fout;
        uitkomst.melding = FoutMelding(fout.regel, fout.waarde);
        return uitkomst;
    } catch (...) {
        m_db.rollback();
        throw;
    }
    tabel.close();
    uitkomst.records = schrijver.records;
    return uitkomst;
}

} // namespace vba
