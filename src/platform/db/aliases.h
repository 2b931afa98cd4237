#pragma once
// Alias names ("ZarnDatabase", "ZarnBedrijven", "QelReken", "Lum") mapped to
// folders. Names match without regard to case.

#include <QString>
#include <QStringList>

#include <map>

namespace db {

class AliasConfig
{
public:
    virtual ~AliasConfig() = default;
    // The folder of an alias; empty when the alias is unknown.
    virtual QString path(const QString &alias) const = 0;
    virtual void setPath(const QString &alias, const QString &folder) = 0;
    virtual void remove(const QString &alias) = 0;
    virtual QStringList aliases() const = 0;
    bool contains(const QString &alias) const { return !path(alias).isEmpty(); }
};

// Kept in memory only (tests, and a program that sets its aliases in code).
class MemoryAliasConfig : public AliasConfig
{
public:
    QString path(const QString &alias) const override;
    void setPath(const QString &alias, const QString &folder) override;
    void remove(const QString &alias) override;
    QStringList aliases() const override;

private:
    std::map<QString, std::pair<QString, QString>> m_entries; // lower name -> (name, folder)
};

// Kept in an ini file, section [Aliases], one "Name=folder" line per alias.
// Every change is written at once.
class IniAliasConfig : public MemoryAliasConfig
{
public:
    explicit IniAliasConfig(const QString &file = defaultFile());
    // aliases.ini in settings::configFolder(): <XDG config folder>/facturering
    static QString defaultFile();
    QString file() const { return m_file; }
    void setPath(const QString &alias, const QString &folder) override;
    void remove(const QString &alias) override;
    void reload();

private:
    void save() const;
    QString m_file;
};

} // namespace db
