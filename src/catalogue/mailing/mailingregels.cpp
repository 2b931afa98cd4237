/*
 * Turns typed bounds into a list of customer numbers, and that list into a semicolon-separated
 * text file. LeesCriterium checks the bounds; Selecteer walks debavl, lets Voldoet judge each
 * customer and adds to or removes from a Selectie. ExportRegels then builds the lines for the
 * chosen numbers and SchrijfBestand encodes and stores them. The caller holds the Selectie, so
 * several walks with different criteria can be combined before one export.
 */
#include "catalogue/mailing/mailingregels.h"

#include "core/algemeen/rekenregels.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace mailing {

namespace {

// Spaces around the number are accepted; an empty text, "12a" or a number too large for 64 bits is
// not, and leaves getal at 0.
bool LeesGeheelGetal(const QString &tekst, qint64 &getal)
{
    bool ok = false;
    getal = tekst.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

QStringList SelectieOpItems()
{
    QStringList items = {QStringLiteral("Nummer"), QStringLiteral("Postcode")};
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("Selectieveld %1").arg(i);
    return items;
}

BeginWaarden Begin(int selectieOp, const QStringList &selectieOmschrijvingen)
{
    if (selectieOp == kNummer)
        return {QStringLiteral("Nummer van de klant"), QStringLiteral("1"), QStringLiteral("99999999")};
    if (selectieOp == kPostcode)
        return {QStringLiteral("Postcode van de klant"), QStringLiteral("0000 AA"), QStringLiteral("9999 ZZ")};
    // "Selectieveld 3" is item 4, so n is 2 and the third description is taken; value() gives an
    // empty text when the list is shorter.
    const int n = selectieOp - kSelectieveld1;
    return {selectieOmschrijvingen.value(n), QString(10, QLatin1Char(' ')), QString(10, QLatin1Char('Z'))};
}

CriteriumFout LeesCriterium(Soort soort, int selectieOp, const QString &van, const QString &totEnMet,
                            Criterium &criterium)
{
    // The criterion is overwritten before any check, so after an error it holds the typed texts,
    // with 0 for a bound that was not read. Reversed bounds are no error here; they simply match
    // no customer.
    criterium = Criterium{soort, selectieOp, van, totEnMet};
    if (selectieOp != kNummer)
        return CriteriumFout::Geen;
    if (!LeesGeheelGetal(van, criterium.vanNummer))
        return CriteriumFout::Van;
    if (!LeesGeheelGetal(totEnMet, criterium.totEnMetNummer))
        return CriteriumFout::TotEnMet;
    return CriteriumFout::Geen;
}

bool Voldoet(const Criterium &c, const Klant &klant)
{
    if (c.selectieOp == kNummer)
        return c.vanNummer <= klant.nummer && klant.nummer <= c.totEnMetNummer;
    // Text comparison by character code, so the space counts: "1234AB" lies above "1234 ZZ",
    // because a letter sorts after a space.
    if (c.selectieOp == kPostcode)
        return c.van <= klant.postcode && klant.postcode <= c.totEnMet;
    const QString s = klant.selectievelden.value(c.selectieOp - kSelectieveld1);
    if (s.isEmpty())
        return false;
    // The whole field must lie between the bounds. From "A" to "B" leaves out "Bakker", which
    // sorts after "B"; the comparison for letters below accepts it, because it cuts the field to
    // the length of each bound and finds "B" equal to "B".
    if (c.soort == Soort::Etiketten)
        return c.van <= s && s <= c.totEnMet;
    return Hoofdletters(s.left(c.van.size())) >= Hoofdletters(c.van) &&
           Hoofdletters(s.left(c.totEnMet.size())) <= Hoofdletters(c.totEnMet);
}

bool Selectie::VoegToe(const QString &nummer)
{
    // The binary searches in this class need m_nummers sorted by QString's own order, and
    // inserting at this position keeps it so: with "10" and "2" present, "15" goes between them.
    const auto plek = std::lower_bound(m_nummers.begin(), m_nummers.end(), nummer);
    if (plek != m_nummers.end() && *plek == nummer)
        return false;
    m_nummers.insert(plek, nummer);
    return true;
}

bool Selectie::Verwijder(const QString &nummer)
{
    const auto plek = std::lower_bound(m_nummers.begin(), m_nummers.end(), nummer);
    if (plek == m_nummers.end() || *plek != nummer)
        return false;
    m_nummers.erase(plek);
    return true;
}

bool Selectie::Bevat(const QString &nummer) const
{
    return std::binary_search(m_nummers.begin(), m_nummers.end(), nummer);
}

void Selecteer(db::Database &database, const Criterium &criterium, bool erbij, Selectie &selectie,
               const std::function<void(int, int)> &voortgang)
{
    // Negative for the number (-2) and the postcode (-1), which is why the code below tests veldNr
    // >= 0 before it uses the selection fields. Item 2 gives 0 here and column SelectieVeld1.
    const int veldNr = criterium.selectieOp - kSelectieveld1;
    // The column comes from our own list of names, never from what was typed.
    const QString veld = criterium.selectieOp == kNummer     ? QStringLiteral("NULL")
                         : criterium.selectieOp == kPostcode ? QStringLiteral("DebiteurPostcode")
                                                             : QStringLiteral("SelectieVeld%1").arg(veldNr + 1);
    // With the number criterion the second column is NULL, so that field(1) exists whatever the
    // criterion is.
    db::Query debiteuren(&database, QStringLiteral("SELECT DebiteurNummer, %1 FROM debavl ORDER BY DebiteurNummer").arg(veld));
    debiteuren.open();
    const int totaal = debiteuren.recordCount();
    db::Field &nummer = debiteuren.field(0);
    db::Field &waarde = debiteuren.field(1);
    Klant klant;
    // Voldoet looks for the value at index veldNr, so the list is made just long enough. The same
    // Klant serves every row, and only the slot being tested is refilled.
    if (veldNr >= 0)
        klant.selectievelden = QStringList(veldNr + 1, QString());
    int gedaan = 0;
    for (debiteuren.first(); !debiteuren.eof(); debiteuren.next()) {
        klant.nummer = nummer.asInteger();
        if (criterium.selectieOp == kPostcode)
            klant.postcode = waarde.asString();
        else if (veldNr >= 0)
            klant.selectievelden[veldNr] = waarde.asString();
        if (Voldoet(criterium, klant)) {
            // Adding and removing both make the text from the integer, so a customer has one
            // spelling in the list and a later walk can find it again.
            const QString tekst = QString::number(klant.nummer);
            if (erbij)
                selectie.VoegToe(tekst);
            else
                selectie.Verwijder(tekst);
        }
        if (voortgang)
            voortgang(++gedaan, totaal);
    }
}

QString ExportBestand(const QString &programmaMap)
{
    return QDir(programmaMap).filePath(QStringLiteral("EXPORT/SELECTIE.TXT"));
}

QString KopRegel(Soort soort)
{
    // Headings and values are matched by position alone: a column added or moved here needs the
    // same change in ExportRegels.
    QStringList koppen = {QStringLiteral("Aanhef"), QStringLiteral("Kontaktpersoon"), QStringLiteral("Naam"),
                          QStringLiteral("Naam2"),  QStringLiteral("Adres"),          QStringLiteral("Plaats")};
    if (soort == Soort::Brieven)
        koppen << QStringLiteral("DebNaam") << QStringLiteral("DebNaam2") << QStringLiteral("DebAdres")
               << QStringLiteral("DebPlaats");
    return Regel(koppen);
}

QString Aanhalen(const QString &waarde)
{
    QString t = waarde;
    // The text 5" buis becomes "5"" buis" once the outer quotes are added.
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString Regel(const QStringList &waarden)
{
    QStringList delen;
    delen.reserve(waarden.size());
    // An empty value still yields a pair of quotes, so the columns after it keep their place.
    for (const QString &w : waarden)
        delen << Aanhalen(w);
    return delen.join(QLatin1Char(';'));
}

QByteArray NaarWindows1252(const QString &tekst)
{
    // 0x80..0x9F of the code page; 0 where it has no character.
    static constexpr std::array<char16_t, 32> kHoog = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray uit;
    uit.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst.at(i).unicode();
        // In these two ranges the code page and Unicode share their numbers, so the character is
        // its own byte.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            uit.append(char(c));
            continue;
        }
        // A pair of surrogates is one character the code page lacks.
        if (QChar::isHighSurrogate(c) && i + 1 < tekst.size() && tekst.at(i + 1).isLowSurrogate())
            ++i;
        // The position in the table gives the byte: 0x2013 is at index 22 and becomes 0x80 + 22 =
        // 0x96. The 0 entries cannot match, since c is at least 0x80 here. A surrogate is not in
        // the table and ends as one "?".
        const auto plek = std::find(kHoog.begin(), kHoog.end(), c);
        uit.append(plek != kHoog.end() ? char(0x80 + (plek - kHoog.begin())) : '?');
    }
    return uit;
}

bool SchrijfBestand(const QString &pad, const QStringList &regels)
{
    const QFileInfo info(pad);
    if (!QDir().mkpath(info.absolutePath()) || info.isDir())
        return false;
    // A new file beside the old one, renamed over it once it is complete: a
    // failure anywhere leaves the old file as it was.
    QSaveFile bestand(pad);
    if (!bestand.open(QIODevice::WriteOnly))
        return false;
    // Everything is encoded first and written in one call, so a single length comparison catches a
    // short write.
    QByteArray inhoud;
    for (const QString &r : regels) {
        inhoud += NaarWindows1252(r);
        inhoud += "\r\n";
    }
    if (bestand.write(inhoud) != inhoud.size()) {
        bestand.cancelWriting();
        return false;
    }
    // Data may still be buffered until now, so a write error can first appear here; the result has
    // to reach the caller.
    return bestand.commit();
}

QStringList ExportRegels(db::Database &database, Soort soort, const QStringList &nummers)
{
    // The salutations are read once into memory, which saves a search per customer. If a code
    // occurs twice, the later row wins.
    QHash<QString, QString> aanhef;
    {
        db::Table titels(&database, QStringLiteral("titaan.db"));
        titels.open();
        db::Field &kode = titels.fieldByName(QStringLiteral("Kode"));
        db::Field &tekst = titels.fieldByName(QStringLiteral("AanhefTekst"));
        for (titels.first(); !titels.eof(); titels.next())
            aanhef.insert(kode.asString(), tekst.asString());
    }
    db::Table klanten(&database, QStringLiteral("debavl.DB"));
    // findKey below searches by customer number, so the table must be ordered on that field.
    klanten.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
    klanten.open();
    // Reads from the record klanten stands on, so it may be used only after findKey has succeeded.
    const auto v = [&klanten](const char *veld) { return klanten.fieldByName(QString::fromLatin1(veld)).asString(); };
    const QString spatie = QStringLiteral(" ");

    QStringList regels = {KopRegel(soort)};
    regels.reserve(nummers.size() + 1);
    QStringList waarden;
    for (const QString &nummer : nummers) {
        if (!klanten.findKey({nummer.toLongLong()}))
            continue;
        const QString kode = v("TitulatuurEnAanhefKode");
        // A customer without a code gets no salutation, even if titaan has a row with an empty
        // code; an unknown code gives an empty text as well.
        waarden = {kode.isEmpty() ? QString() : aanhef.value(kode),
                   v("AfleverKontaktpersoon"),
                   v("AfleverNaam"),
                   v("AfleverNaam2"),
                   v("AfleverStraatnaam") + spatie + v("AfleverHuisnummer"),
                   v("AfleverPostcode") + spatie + v("AfleverWoonplaats")};
        if (soort == Soort::Brieven)
            waarden << v("DebiteurNaam") << v("DebiteurNaam2")
                    << v("DebiteurStraatnaam") + spatie + v("DebiteurHuisnummer")
                    << v("DebiteurPostcode") + spatie + v("DebiteurWoonplaats");
        regels << Regel(waarden);
    }
    return regels;
}

} // namespace mailing
