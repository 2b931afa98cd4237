/*
 * Walks a folder tree and hands the files whose names match a wildcard mask to a callback. The
 * entry points complete the folder and the mask, the mask is turned into one pattern, and the
 * recursive walk carries that pattern down. A false from the callback travels back up through the
 * levels and ends the walk.
 */
#include "core/algemeen/doorzoekmap.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QRegularExpression maskPattern(const QString &masker)
{
    // "*.*" and "*" both mean every name, also one without a dot.
    QString m = masker.isEmpty() ? QStringLiteral("*") : masker;
    if (m == QLatin1String("*.*"))
        m = QStringLiteral("*");
    // The converted wildcard is anchored at both ends: "*.txt" matches "A.TXT" but not
    // "a.txt.bak".
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                              QRegularExpression::CaseInsensitiveOption);
}

bool walk(const QString &map, const QRegularExpression &pattern, const BestandCallback &callback)
{
    const QDir dir(map);
    // The list is complete before the first callback runs, so a callback may delete the files it
    // is given.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : files) {
        if (pattern.match(fi.fileName()).hasMatch() && !callback(map, fi))
            return false;
    }
    const QFileInfoList dirs =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : dirs) {
        if (sub.isSymLink())
            continue;
        // The added slash keeps the rule that a folder ends in one: "a/" and "b" give "a/b/".
        if (!walk(map + sub.fileName() + QLatin1Char('/'), pattern, callback))
            return false;
    }
    return true;
}

} // namespace

bool DoorzoekMap(const QString &map, const QString &masker, const BestandCallback &callback)
{
    return walk(map, maskPattern(masker), callback);
}

bool VoorElkBestand(const QString &map, const QString &masker, const BestandCallback &callback)
{
    QString m = map.isEmpty() ? QDir::currentPath() : map;
    if (!m.endsWith(QLatin1Char('/')))
        m += QLatin1Char('/');
    return DoorzoekMap(m, masker.isEmpty() ? QStringLiteral("*.*") : masker, callback);
}

bool VerwijderBestandCallback(const QString &map, const QFileInfo &zoekRecord)
{
    QFile::remove(map + zoekRecord.fileName());
    return true;
}
