#pragma once
// The merge file of the product labels: the header line with the merge
// field's name, then the article's label text once per label, in the form of
// the mailing export (quoted, the code page, CR LF, put in place whole).

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
}

namespace produktetiketten {

// The folder `naam` under the root: the existing folder of that name in
// any case when there is one, else `naam` as written (not made here).
QString Map(const QString &root, const QString &naam);

// "ARTIKEL.TXT" in the root's EXPORT folder.
QString MergeBestand(const QString &root);

// "artikeln.doc" in the root's export folder, unless only another case of
// that folder holds it.
QString EtiketDocument(const QString &root);

// The article's label text (`Etiket`); none when the code names no article.
std::optional<QString> ArtikelEtiket(db::Database &database, int kode);

// The most labels one run writes: more than a label printer takes in one go
// (a roll), and few enough that the lines are held in memory.
inline constexpr int MaxAantal = 9999;
inline const QString TeVeelEtikettenMelding = QStringLiteral(
    "Het aantal etiketten is te groot: er kunnen ten hoogste 9999 etiketten tegelijk worden afgedrukt.");

// The header line and `aantal` lines of the label text (none for 0 or
// less, at most MaxAantal), the text without leading and trailing blanks and
// control characters.
QStringList Regels(const QString &etiket, int aantal);

// Writes the lines to MergeBestand(root), the EXPORT folder made when it is
// missing; false when that cannot be done (the old file is then as it was).
bool Schrijf(const QString &root, const QStringList &regels);

} // namespace produktetiketten
