/*
 * Prepares the merge file for product labels and finds the document that goes with it.
 * ArtikelEtiket fetches the label text, Regels repeats it under a header line, and Schrijf saves
 * the result at the path from MergeBestand. Folder names are matched without regard to case,
 * because the file system may tell EXPORT and export apart.
 */
#include "production/etiketten/produktetiketten.h"

#include "catalogue/mailing/mailingregels.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace produktetiketten {

namespace {

// Leading and trailing characters up to the space (blanks and control
// characters) removed.
QString Bijgesneden(const QString &tekst)
{
    qsizetype begin = 0, eind = tekst.size();
    while (begin < eind && tekst.at(begin).unicode() <= 32)
        ++begin;
    // The test against begin stops the loop on text of blanks alone, which gives an empty string.
    // For a space, "AB" and a line feed, begin is 1 and eind is 3, leaving "AB".
    while (eind > begin && tekst.at(eind - 1).unicode() <= 32)
        --eind;
    return tekst.mid(begin, eind - begin);
}

} // namespace

QString Map(const QString &root, const QString &naam)
{
    const QDir dir(root);
    // An exact match wins, but a plain file of that name does not count as the folder.
    if (dir.exists(naam) && QFileInfo(dir.filePath(naam)).isDir())
        return dir.filePath(naam);
    const QStringList mappen = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &m : mappen)
        if (m.compare(naam, Qt::CaseInsensitive) == 0)
            return dir.filePath(m);
    return dir.filePath(naam);
}

QString MergeBestand(const QString &root) { return QDir(Map(root, QStringLiteral("EXPORT"))).filePath(QStringLiteral("ARTIKEL.TXT")); }

// Looks for the folder that holds the document, not just for a matching name. With an export
// folder lacking it and an EXPORT folder holding it, the path in EXPORT is returned. When neither
// has it, the path under export comes back, so the result is no proof that the file exists.
QString EtiketDocument(const QString &root)
{
    const QString document = QStringLiteral("artikeln.doc");
    const QString eigen = QDir(root).filePath(QStringLiteral("export"));
    if (QFileInfo::exists(QDir(eigen).filePath(document)))
        return QDir(eigen).filePath(document);
    const QStringList mappen = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &m : mappen)
        if (m.compare(QStringLiteral("export"), Qt::CaseInsensitive) == 0 &&
            QFileInfo::exists(QDir(QDir(root).filePath(m)).filePath(document)))
            return QDir(QDir(root).filePath(m)).filePath(document);
    return QDir(eigen).filePath(document);
}

std::optional<QString> ArtikelEtiket(db::Database &database, int kode)
{
    db::Query q(&database, QStringLiteral("SELECT Etiket FROM art WHERE Kode = :dKode"));
    q.paramByName(QStringLiteral("dKode")).setAsInteger(kode);
    q.open();
    if (q.eof())
        return std::nullopt;
    // An article that is found gives a value even when its label text is empty; nullopt is kept
    // for an unknown code.
    return q.field(0).asString();
}

QStringList Regels(const QString &etiket, int aantal)
{
    QStringList regels{mailing::Aanhalen(QStringLiteral("Etiket"))};
    const QString regel = mailing::Aanhalen(Bijgesneden(etiket));
    aantal = std::min(aantal, MaxAantal);
    // The max keeps a negative count from reaching reserve. A count of 3 gives four lines, and 0
    // or less gives just the header.
    regels.reserve(std::max(aantal, 0) + 1);
    for (int i = 0; i < aantal; ++i)
        regels << regel;
    return regels;
}

bool Schrijf(const QString &root, const QStringList &regels)
{
    return mailing::SchrijfBestand(MergeBestand(root), regels);
}

} // namespace produktetiketten
