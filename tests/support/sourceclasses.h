#pragma once
// The window classes (names beginning with "T") defined, not only declared,
// in the headers below a folder of the sources, comments left out: what a
// test compares the registered windows with.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>

namespace sourceclasses {

inline QSet<QString> writtenIn(const QString &folder)
{
    static const QRegularExpression definition(QStringLiteral(R"(\bclass\s+(T\w+)\b[^;{()]*\{)"));
    static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
    QSet<QString> out;
    QDirIterator it(folder, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll()).remove(comment);
        for (auto m = definition.globalMatch(text); m.hasNext();)
            out.insert(m.next().captured(1));
    }
    return out;
}

} // namespace sourceclasses
