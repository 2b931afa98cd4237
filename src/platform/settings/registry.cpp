// The registry store: one JSON file per side, a list of keys each with its
// values in the order they were first written.

#include "platform/settings/settings.h"
#include "platform/settings/storefile.h"

#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <optional>

namespace settings {

namespace {

// Keeps registry keys and their text values as one flat list per side, stored as JSON. A key is
// recorded under its full path, and parents need no record of their own: they exist because
// something lies below them. Reads use a cached copy of the file, while modify() parses the
// present bytes, applies one change and serialises the whole list again. Registry adds an open key
// that relative names are resolved against. RegIniFile maps sections to keys, working through
// short-lived Registry objects or, for writes, setValue(). An empty folder here means the default
// one.
QString g_configFolder;

struct RegValue {
    QString name;
    QString value;
};

struct RegKey {
    QString path;   // normalised, as first written
    QList<RegValue> values;

    int find(const QString &name) const
    {
        for (int i = 0; i < values.size(); ++i)
            if (values.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

struct RegData {
    QList<RegKey> keys;

    int find(const QString &path) const
    {
        for (int i = 0; i < keys.size(); ++i)
            if (keys.at(i).path.compare(path, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // An empty parent is the root, and every non-empty path is below it. The backslash test stops
    // a mere shared beginning from counting: "A\BC" is not below "A\B", since its character at
    // index 3 is "C". The size test before it keeps at() in range.
    static bool isBelow(const QString &path, const QString &parent)
    {
        if (parent.isEmpty())
            return !path.isEmpty();
        return path.size() > parent.size() && path.at(parent.size()) == u'\\' &&
               path.startsWith(parent, Qt::CaseInsensitive);
    }

    // A key exists when it or anything below it has a record: with just "A\B\C" stored, "A" and
    // "A\B" exist too. The root exists even in an empty registry.
    bool exists(const QString &path) const
    {
        if (path.isEmpty())
            return true;
        for (const RegKey &k : keys)
            if (k.path.compare(path, Qt::CaseInsensitive) == 0 || isBelow(k.path, path))
                return true;
        return false;
    }

    RegKey &ensure(const QString &path)
    {
        const int i = find(path);
        if (i >= 0)
            return keys[i];
        keys.append(RegKey{path, {}});
        return keys.last();
    }
};

// An empty optional means damaged, while blank content is a valid empty registry. modify() relies
// on the difference: it sets a copy aside for the first and not for the second.
std::optional<RegData> parse(const QByteArray &bytes)
{
    RegData d;
    if (bytes.trimmed().isEmpty())
        return d;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    // A file that parses but is not ours in shape is as damaged as one that
    // does not parse: reading on would drop what it holds without a trace.
    const QJsonValue keys = doc.object().value(QStringLiteral("keys"));
    if (!keys.isArray())
        return std::nullopt;
    for (const QJsonValue &kv : keys.toArray()) {
        if (!kv.isObject())
            return std::nullopt;
        const QJsonObject ko = kv.toObject();
        const QJsonValue path = ko.value(QStringLiteral("key"));
        const QJsonValue values = ko.value(QStringLiteral("values"));
        if (!path.isString() || !values.isArray())
            return std::nullopt;
        RegKey k;
        k.path = path.toString();
        for (const QJsonValue &vv : values.toArray()) {
            const QJsonObject vo = vv.toObject();
            const QJsonValue name = vo.value(QStringLiteral("name"));
            const QJsonValue value = vo.value(QStringLiteral("value"));
            if (!vv.isObject() || !name.isString() || !value.isString())
                return std::nullopt;
            k.values.append(RegValue{name.toString(), value.toString()});
        }
        d.keys.append(k);
    }
    return d;
}

QByteArray serialise(const RegData &d)
{
    // Keys and values go into arrays because a QJsonObject sorts its names, and the order of first
    // writing would be lost.
    QJsonArray keys;
    for (const RegKey &k : d.keys) {
        QJsonArray values;
        for (const RegValue &v : k.values)
            values.append(QJsonObject{{QStringLiteral("name"), v.name}, {QStringLiteral("value"), v.value}});
        keys.append(QJsonObject{{QStringLiteral("key"), k.path}, {QStringLiteral("values"), values}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("keys"), keys}}).toJson(QJsonDocument::Indented);
}

// Drops leading, trailing and doubled backslashes, so that paths can be compared as plain text:
// "\A\\B\" becomes "A\B". A text of backslashes alone becomes empty, which is the root.
QString normalise(const QString &key)
{
    return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

QString hiveFile(Hive hive)
{
    return QDir(configFolder()).filePath(hive == Hive::CurrentUser ? QStringLiteral("registry-current-user.json")
                                                                   : QStringLiteral("registry-local-machine.json"));
}

RegData readRegistry(const std::optional<QByteArray> &bytes)
{
    // A damaged file reads as an empty registry. Reading leaves it as it is on disk; modify()
    // makes the copy when a write is about to replace it.
    std::optional<RegData> d = bytes ? parse(*bytes) : std::nullopt;
    return d ? *d : RegData{};
}

detail::FileCache<RegData> &files()
{
    static detail::FileCache<RegData> c(readRegistry);
    return c;
}

const RegData &current(Hive hive) { return files().current(hiveFile(hive)); }

// Applies `change` to the file's present state and writes it back. A file
// that cannot be understood is kept aside before it is replaced.
bool modify(Hive hive, const std::function<bool(RegData &)> &change)
{
    const QString path = hiveFile(hive);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Carries a failed copy out of the callback, so that modify() answers false whatever rewrite()
    // makes of an empty result.
    bool notKept = false;
    const bool written = files().rewrite(path, [&](const QByteArray &before) -> std::optional<QByteArray> {
        std::optional<RegData> d = parse(before);
        if (!d) {
            if (!QFile::copy(path, path + QStringLiteral(".damaged-") +
                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")))) {
                notKept = true;   // no copy, no replacement
                return std::nullopt;
            }
            d = RegData{};
        }
        if (!change(*d))
            return std::nullopt;
        return serialise(*d);
    });
    return written && !notKept;
}

// Sets a value of the key at `path`, creating the key when it is missing.
bool setValue(Hive hive, const QString &path, const QString &name, const QString &value)
{
    return modify(hive, [&](RegData &d) {
        RegKey &k = d.ensure(path);
        const int v = k.find(name);
        if (v >= 0)
            k.values[v].value = value;
        else
            k.values.append(RegValue{name, value});
        return true;
    });
}

} // namespace

QString configFolder()
{
    if (!g_configFolder.isEmpty())
        return g_configFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QCoreApplication::applicationName());
}

void setConfigFolder(const QString &folder)
{
    g_configFolder = folder;
    // Drops what was read before. Registry objects with an open key keep its path and look it up
    // in the new folder from now on.
    files().clear();
}

// ---- Registry --------------------------------------------------------------

Registry::Registry(Hive hive) : m_hive(hive) {}

QString Registry::resolve(const QString &key) const
{
    // With "Software\A" open, "B" gives "Software\A\B", "\B" gives "B", and an empty key gives the
    // open key itself.
    if (key.startsWith(u'\\') || !m_open || m_current.isEmpty())
        return normalise(key);
    return normalise(m_current + u'\\' + key);
}

bool Registry::keyExists(const QString &key) const
{
    return current(m_hive).exists(resolve(key));
}

// A failure returns before m_open and m_current are touched, so a key opened earlier stays open.
bool Registry::openKey(const QString &key, bool canCreate)
{
    const QString path = resolve(key);
    const RegData &d = current(m_hive);
    if (!d.exists(path)) {
        if (!canCreate)
            return false;
        if (!modify(m_hive, [&](RegData &data) {
                data.ensure(path);
                return true;
            }))
            return false;
    }
    // Keep the case in which the key was first written.
    const RegData &now = current(m_hive);
    // Searched afresh because the key may have been created since d was taken. A key that exists
    // only through keys below it has no record, and then the path as asked for is used.
    const int i = now.find(path);
    m_current = i >= 0 ? now.keys.at(i).path : path;
    m_open = true;
    return true;
}

void Registry::closeKey()
{
    m_open = false;
    m_current.clear();
}

QString Registry::currentPath() const { return m_open ? m_current : QString(); }

bool Registry::createKey(const QString &key)
{
    const QString path = resolve(key);
    if (current(m_hive).exists(path))
        return true;
    return modify(m_hive, [&](RegData &d) {
        d.ensure(path);
        return true;
    });
}

bool Registry::deleteKey(const QString &key)
{
    const QString path = resolve(key);
    if (path.isEmpty() || !current(m_hive).exists(path))
        return false;
    return modify(m_hive, [&](RegData &d) {
        d.keys.removeIf([&](const RegKey &k) {
            // The list is flat, so keys below must be matched by path. One left behind would make
            // the deleted key exist again.
            return k.path.compare(path, Qt::CaseInsensitive) == 0 || RegData::isBelow(k.path, path);
        });
        return true;
    });
}

QStringList Registry::keyNames() const
{
    const QString parent = m_open ? m_current : QString();
    QStringList out;
    for (const RegKey &k : current(m_hive).keys) {
        if (!RegData::isBelow(k.path, parent))
            continue;
        // With "A" open, the records "A\B\C" and "A\b" give "B" once: mid(2) leaves "B\C" and "b",
        // and the first part of each is compared without regard to case.
        const QString rest = parent.isEmpty() ? k.path : k.path.mid(parent.size() + 1);
        const QString child = rest.section(u'\\', 0, 0);
        if (!out.contains(child, Qt::CaseInsensitive))
            out << child;
    }
    return out;
}

bool Registry::valueExists(const QString &name) const
{
    if (!m_open)
        return false;
    const RegData &d = current(m_hive);
    const int k = d.find(m_current);
    return k >= 0 && d.keys.at(k).find(name) >= 0;
}

QString Registry::readString(const QString &name) const
{
    if (!m_open)
        return QString();
    const RegData &d = current(m_hive);
    const int k = d.find(m_current);
    if (k < 0)
        return QString();
    const int v = d.keys.at(k).find(name);
    return v < 0 ? QString() : d.keys.at(k).values.at(v).value;
}

bool Registry::writeString(const QString &name, const QString &value)
{
    // If the open key has been deleted in the meantime, setValue() creates it again.
    return m_open && setValue(m_hive, m_current, name, value);
}

int Registry::readInteger(const QString &name, bool *ok) const
{
    bool good = false;
    const int v = readString(name).trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

bool Registry::writeInteger(const QString &name, int value) { return writeString(name, QString::number(value)); }

bool Registry::readBool(const QString &name) const { return readInteger(name) != 0; }

bool Registry::writeBool(const QString &name, bool value) { return writeInteger(name, value ? 1 : 0); }

bool Registry::deleteValue(const QString &name)
{
    if (!valueExists(name))
        return false;
    return modify(m_hive, [&](RegData &d) {
        // The key is searched for again, since the file may have changed after the cached read
        // above; an index from there could point at another key.
        const int k = d.find(m_current);
        if (k < 0)
            return false;
        d.keys[k].values.removeIf(
            [&](const RegValue &v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
        return true;
    });
}

QStringList Registry::valueNames() const
{
    QStringList out;
    if (!m_open)
        return out;
    const RegData &d = current(m_hive);
    const int k = d.find(m_current);
    if (k >= 0)
        for (const RegValue &v : d.keys.at(k).values)
            out << v.name;
    return out;
}

// ---- RegIniFile ------------------------------------------------------------

RegIniFile::RegIniFile(const QString &key, Hive hive) : m_key(normalise(key)), m_hive(hive) {}

// With "Software\A" as m_key, "Printer" gives "Software\A\Printer". If both are empty, the result
// is the root.
QString RegIniFile::sectionKey(const QString &section) const
{
    const QString s = normalise(section);
    if (s.isEmpty())
        return m_key;
    return m_key.isEmpty() ? s : m_key + u'\\' + s;
}

QString RegIniFile::readString(const QString &section, const QString &name, const QString &defaultValue) const
{
    Registry r(m_hive);
    // Opening without canCreate leaves the file alone. The separate test for the value is needed
    // because Registry::readString() gives empty text for an absent one, and a stored empty text
    // must win over the default.
    if (!r.openKey(u'\\' + sectionKey(section), false) || !r.valueExists(name))
        return defaultValue;
    return r.readString(name);
}

bool RegIniFile::writeString(const QString &section, const QString &name, const QString &value)
{
    // Goes straight to setValue(), which creates a missing key together with its value in a single
    // rewrite; creating it through openKey() first would take two.
    return setValue(m_hive, sectionKey(section), name, value);
}

int RegIniFile::readInteger(const QString &section, const QString &name, int defaultValue) const
{
    bool ok = false;
    const int v = readString(section, name, QString()).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool RegIniFile::writeInteger(const QString &section, const QString &name, int value)
{
    return writeString(section, name, QString::number(value));
}

bool RegIniFile::readBool(const QString &section, const QString &name, bool defaultValue) const
{
    // The default travels as 1 or 0, so a stored text that is no number, such as "true", gives the
    // default.
    return readInteger(section, name, defaultValue ? 1 : 0) != 0;
}

bool RegIniFile::writeBool(const QString &section, const QString &name, bool value)
{
    return writeInteger(section, name, value ? 1 : 0);
}

bool RegIniFile::sectionExists(const QString &section) const
{
    return current(m_hive).exists(sectionKey(section));
}

bool RegIniFile::valueExists(const QString &section, const QString &name) const
{
    Registry r(m_hive);
    return r.openKey(u'\\' + sectionKey(section), false) && r.valueExists(name);
}

bool RegIniFile::eraseSection(const QString &section)
{
    Registry r(m_hive);
    // An empty section removes m_key with everything below it; if that is empty too, deleteKey()
    // refuses the root. A missing section gives false.
    return r.deleteKey(u'\\' + sectionKey(section));
}

bool RegIniFile::deleteValue(const QString &section, const QString &name)
{
    Registry r(m_hive);
    return r.openKey(u'\\' + sectionKey(section), false) && r.deleteValue(name);
}

QStringList RegIniFile::sections() const
{
    Registry r(m_hive);
    if (!r.openKey(u'\\' + m_key, false))
        return {};
    return r.keyNames();
}

QStringList RegIniFile::valueNames(const QString &section) const
{
    Registry r(m_hive);
    if (!r.openKey(u'\\' + sectionKey(section), false))
        return {};
    return r.valueNames();
}

} // namespace settings
