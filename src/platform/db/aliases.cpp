/*
 * Maps alias names to folders, in memory or backed by an ini file. Entries are stored under the
 * lower-cased name beside the spelling last given, so lookups ignore case while lists and the file
 * keep the name as written. The ini variant fills the map from the file on construction and
 * reload, and each set or remove writes the whole section back.
 */
#include "platform/db/aliases.h"

#include <QDir>
#include <QFileInfo>
#include "platform/settings/settings.h"

#include <QDir>
#include <QSettings>

namespace db {

QString MemoryAliasConfig::path(const QString &alias) const
{
    const auto it = m_entries.find(alias.toLower());
    return it == m_entries.end() ? QString() : it->second.second;
}

void MemoryAliasConfig::setPath(const QString &alias, const QString &folder)
{
    m_entries[alias.toLower()] = {alias, folder};
}

void MemoryAliasConfig::remove(const QString &alias) { m_entries.erase(alias.toLower()); }

QStringList MemoryAliasConfig::aliases() const
{
    QStringList out;
    for (const auto &e : m_entries)
        out << e.second.first;
    return out;
}

IniAliasConfig::IniAliasConfig(const QString &file) : m_file(file) { reload(); }

QString IniAliasConfig::defaultFile()
{
    return QDir(settings::configFolder()).filePath(QStringLiteral("aliases.ini"));
}

void IniAliasConfig::reload()
{
    // The base class versions are called by name because IniAliasConfig::remove saves: it would
    // write the emptied list over the file before it is read.
    for (const QString &a : MemoryAliasConfig::aliases())
        MemoryAliasConfig::remove(a);
    QSettings ini(m_file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Aliases"));
    for (const QString &k : ini.childKeys())
        MemoryAliasConfig::setPath(k, ini.value(k).toString());
}

void IniAliasConfig::setPath(const QString &alias, const QString &folder)
{
    MemoryAliasConfig::remove(alias);
    MemoryAliasConfig::setPath(alias, folder);
    save();
}

void IniAliasConfig::remove(const QString &alias)
{
    MemoryAliasConfig::remove(alias);
    save();
}

void IniAliasConfig::save() const
{
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSettings ini(m_file, QSettings::IniFormat);
    // Clearing the section first makes removed aliases disappear from the file; setValue alone
    // would leave their old lines.
    ini.remove(QStringLiteral("Aliases"));
    ini.beginGroup(QStringLiteral("Aliases"));
    for (const QString &a : aliases())
        ini.setValue(a, path(a));
    ini.endGroup();
    ini.sync();
}

} // namespace db
