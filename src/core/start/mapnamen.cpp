/*
 * Works out, by text alone, where the program's data lives, from a program root or from an alias's
 * value. The three functions that take the "ZarnDatabase" value ask isServerPlace first: a server
 * value gets a schema appended, a folder value is kept, or cut back to its root and built up
 * again. Company numbers pass through companyNumberName either way, so folder and schema agree on
 * one spelling.
 */
#include "core/start/mapnamen.h"

#include "platform/db/backend.h"
#include "platform/db/session.h"

#include <QDir>

#include <cstring>

namespace core {

QString dataFolder(const QString &root)
{
    return QDir::cleanPath(root + QStringLiteral("/Data"));
}

QString templateFolder(const QString &root)
{
    return QDir::cleanPath(root + QStringLiteral("/Data/Default"));
}

QString programRootOfTemplate(const QString &templateFolder)
{
    QString pad = templateFolder;
    // Backslashes go first, because cleanPath takes them for separators on Windows only. It then
    // drops a trailing slash, which would shift the cut by one: "C:\Zarn\Data\Default\" becomes
    // "C:/Zarn/Data/Default" and leaves "C:/Zarn".
    pad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    pad = QDir::cleanPath(pad);
    // "/Data/Default" is 13 characters.
    return pad.size() > 13 ? pad.chopped(13) : QString();
}

bool isServerPlace(const QString &aliasValue) { return db::isServerLocation(aliasValue); }

QString serverOfPlace(const QString &aliasValue)
{
    const QString s = aliasValue.trimmed();
    // The prefix is cut off by its length, so the text has to begin with it; hence the trim before
    // the test.
    return isServerPlace(s) ? s.mid(qsizetype(std::strlen(db::backend::kServerPrefix))).trimmed() : s;
}

QString companyListSchema() { return QStringLiteral("bedrijven"); }

QString templateSchema() { return QStringLiteral("dflt"); }

QString companyNumberName(const QString &nummerTekst)
{
    bool ok = false;
    // Digits beyond the 64-bit range fail just as letters do and give empty text.
    const qlonglong n = nummerTekst.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString companySchema(const QString &nummerTekst)
{
    const QString n = companyNumberName(nummerTekst);
    return n.isEmpty() ? QString() : QStringLiteral("c") + n;
}

QString schemaPlace(const QString &serverAlias, const QString &schema)
{
    // libpq takes the last of a keyword given twice.
    return serverAlias.trimmed() + QStringLiteral(" options='-csearch_path=%1'").arg(schema);
}

QString templatePlace(const QString &zarnDatabase)
{
    return isServerPlace(zarnDatabase) ? schemaPlace(zarnDatabase, templateSchema()) : zarnDatabase;
}

QString companyListPlace(const QString &zarnDatabase)
{
    return isServerPlace(zarnDatabase) ? schemaPlace(zarnDatabase, companyListSchema())
                                       : dataFolder(programRootOfTemplate(zarnDatabase));
}

QString companyPlace(const QString &zarnDatabase, const QString &nummerTekst)
{
    if (isServerPlace(zarnDatabase))
        return schemaPlace(zarnDatabase, companySchema(nummerTekst));
    return QDir(dataFolder(programRootOfTemplate(zarnDatabase))).filePath(companyNumberName(nummerTekst));
}

} // namespace core
