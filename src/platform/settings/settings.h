#pragma once
// Settings stores: a registry in place of the Windows registry, and ini
// files in the Windows ini format.
//
// Registry keys are paths of names separated by backslashes
// ("Software\velquist\zarn5"); keys, sections and value names match without
// regard to case and keep the case in which they were first written. Every
// value is held as text; the integer and Boolean forms read and write that
// text. The registry has a current-user and a local-machine side, each one
// file in the program's folder under the XDG config folder.
//
// Every write goes to disk at once through a temporary file that replaces the
// old one, so a crash leaves either the old or the new file, never half of
// one. A write reads the file again first under a kernel lock on a lock
// file beside it, so two programs writing different values do not undo each
// other; every write returns false when it could not be made.

#include <QString>
#include <QStringList>

namespace settings {

enum class Hive { CurrentUser, LocalMachine };

// The folder that holds the registry files and other configuration of the
// program: <XDG config>/<the application's name> (QCoreApplication's
// applicationName) unless set otherwise.
QString configFolder();
// Points the registry at another folder (tests); an empty text restores the
// default.
void setConfigFolder(const QString &folder);

// A write waits at most this long (10 s unless set) for another program that
// is writing the same file; when the wait runs out the write is not made and
// reports false.
void setWriteLockWait(int milliseconds);

// The plain registry: open a key, then read and write its values.
class Registry {
public:
    explicit Registry(Hive hive = Hive::CurrentUser);

    Hive hive() const { return m_hive; }

    // A key that starts with "\" is taken from the root; any other key is
    // taken below the open key (or the root when none is open).
    bool keyExists(const QString &key) const;
    // Opens the key; with canCreate a missing key and its parents are
    // created, otherwise a missing key gives false and nothing changes.
    bool openKey(const QString &key, bool canCreate);
    bool openKeyReadOnly(const QString &key) { return openKey(key, false); }
    void closeKey();
    bool hasOpenKey() const { return m_open; }
    // The open key's path without leading backslash, as first written.
    QString currentPath() const;

    bool createKey(const QString &key);
    // Removes the key with its values and every key below it.
    bool deleteKey(const QString &key);
    QStringList keyNames() const;   // the keys directly below the open key

    // Values of the open key. Reading an absent value gives an empty text
    // (0 / false for the integer and Boolean forms, with ok false).
    bool valueExists(const QString &name) const;
    QString readString(const QString &name) const;
    bool writeString(const QString &name, const QString &value);
    int readInteger(const QString &name, bool *ok = nullptr) const;
    bool writeInteger(const QString &name, int value);
    bool readBool(const QString &name) const;
    bool writeBool(const QString &name, bool value);
    bool deleteValue(const QString &name);
    QStringList valueNames() const;

private:
    QString resolve(const QString &key) const;

    Hive m_hive;
    bool m_open = false;
    QString m_current;   // normalised path of the open key
};

// Values in sections below one registry key: each section is a key below it
// ("Software\velquist\zarn5" section "Printer"). An empty section name means
// the key itself. Reading never creates anything; the first write creates
// the key and section.
class RegIniFile {
public:
    explicit RegIniFile(const QString &key, Hive hive = Hive::CurrentUser);

    QString key() const { return m_key; }

    QString readString(const QString &section, const QString &name, const QString &defaultValue) const;
    bool writeString(const QString &section, const QString &name, const QString &value);
    // A text that is no whole number reads as the default.
    int readInteger(const QString &section, const QString &name, int defaultValue) const;
    bool writeInteger(const QString &section, const QString &name, int value);
    // Read as an integer: 0 is false, any other number true.
    bool readBool(const QString &section, const QString &name, bool defaultValue) const;
    bool writeBool(const QString &section, const QString &name, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &name) const;
    bool eraseSection(const QString &section);
    bool deleteValue(const QString &section, const QString &name);
    QStringList sections() const;
    QStringList valueNames(const QString &section) const;

private:
    QString sectionKey(const QString &section) const;

    QString m_key;
    Hive m_hive;
};

// An ini file in the Windows format: "[Section]" lines and "key=value" lines,
// ";" starts a comment line. Sections and keys match without regard to case;
// blanks around names and values are dropped and a value in matching quotes
// loses them. Writing keeps the file's own order, comments, case, line ends
// and encoding, and changes only the lines it must; a new key goes at the end
// of its section, a new section at the end of the file. A missing file reads
// as empty and is created by the first write.
class IniFile {
public:
    // When no file of exactly that name exists, a file of the same name in
    // another case in that folder is used ("vizaved.ini" for "VizAved.ini").
    explicit IniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool writeString(const QString &section, const QString &key, const QString &value);
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool writeInteger(const QString &section, const QString &key, int value);
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    bool writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const;   // its keys, in file order
    QStringList readSections() const;
    bool eraseSection(const QString &section);
    bool deleteKey(const QString &section, const QString &key);
    // Every write is on disk already; kept for callers that flush at the end.
    bool updateFile() { return true; }

private:
    QString m_fileName;
};

} // namespace settings
