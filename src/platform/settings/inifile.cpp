// Ini files in the Windows format, changed line by line so that the rest of
// the file stays as its author left it.

#include "platform/settings/settings.h"
#include "platform/settings/storefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace settings {

namespace {

// Reads and edits ini files as lists of lines, each keeping its raw text beside what was parsed
// from it. Reads look names up in a parsed document from a cache shared by the IniFile objects.
// Writes do not edit that document: modify() parses the bytes handed to it by the cache's rewrite,
// applies one change and serialises the result. Untouched lines go back out from their raw text,
// so comments and lines that mean nothing to the parser survive.
struct IniLine {
    enum Kind { Other, Section, Entry };
    QString raw;
    Kind kind = Other;
    QString name;    // section or key name
    QString value;   // entries: the value as read (quotes removed)
};

// The defaults are what an empty input gets: CRLF line ends, UTF-8 without a byte order mark, and
// a line end after the last line. serialise() writes by these fields.
struct IniDoc {
    QList<IniLine> lines;
    QByteArray eol = "\r\n";
    bool bom = false;
    bool utf8 = true;
    bool finalEol = true;

    static IniLine parseLine(const QString &raw)
    {
        IniLine l;
        l.raw = raw;
        const QString t = raw.trimmed();
        if (t.isEmpty() || t.startsWith(u';'))
            return l;
        if (t.startsWith(u'[')) {
            const int close = t.indexOf(u']');
            l.kind = IniLine::Section;
            // A header without its closing bracket still counts, with the rest of the line as its
            // name. Text after the bracket is ignored, so "[ Main ] x" gives "Main".
            l.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            return l;
        }
        const int eq = t.indexOf(u'=');
        // A line without an equals sign, or with nothing before it, is no entry. The first sign
        // splits, so "a=b=c" gives the name "a" and the value "b=c".
        if (eq <= 0)
            return l;
        l.kind = IniLine::Entry;
        l.name = t.left(eq).trimmed();
        QString v = t.mid(eq + 1).trimmed();
        // One pair of matching quotes is taken off, and blanks inside it stay. The size test keeps
        // a lone quote, which is both first and last character, from counting as a pair.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        l.value = v;
        if (l.name.isEmpty())
            l.kind = IniLine::Other;
        return l;
    }

    static IniDoc parse(const QByteArray &input)
    {
        IniDoc d;
        QByteArray bytes = input;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            d.bom = true;
            bytes.remove(0, 3);
        }
        QString text;
        {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(bytes);
            if (utf8.hasError()) {
                // Files written on Windows are in its western code page.
                d.utf8 = false;
                // Qt may come without a converter for this code page. Latin-1 then takes its
                // place, and serialise() falls back the same way so that both directions match.
                QStringDecoder cp("windows-1252");
                text = cp.isValid() ? QString(cp.decode(bytes)) : QString::fromLatin1(bytes);
            }
        }
        if (bytes.isEmpty())
            return d;
        d.eol = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
        d.finalEol = bytes.endsWith('\n');
        QStringList raws = text.split(u'\n');
        // Text that ends in a line break splits into one empty piece too many: "a\n" gives "a" and
        // "". Left in, it would add a blank line to the file on each write.
        if (d.finalEol)
            raws.removeLast();
        for (QString &r : raws) {
            if (r.endsWith(u'\r'))
                r.chop(1);
            d.lines.append(parseLine(r));
        }
        return d;
    }

    QByteArray serialise() const
    {
        QString text;
        const QString eolText = QString::fromLatin1(eol);
        for (int i = 0; i < lines.size(); ++i) {
            text += lines.at(i).raw;
            if (i + 1 < lines.size() || finalEol)
                text += eolText;
        }
        QByteArray out;
        if (bom)
            out = "\xEF\xBB\xBF";
        if (utf8) {
            out += text.toUtf8();
        } else {
            QStringEncoder cp("windows-1252");
            out += cp.isValid() ? QByteArray(cp.encode(text)) : text.toLatin1();
        }
        return out;
    }

    // Gives the first match, so of two sections with the same name, lookups and writes use the
    // upper one.
    int findSection(const QString &section) const
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).kind == IniLine::Section && lines.at(i).name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // One past the last line of the section that starts at `header`.
    int sectionEnd(int header) const
    {
        int i = header + 1;
        while (i < lines.size() && lines.at(i).kind != IniLine::Section)
            ++i;
        return i;
    }

    int findEntry(const QString &section, const QString &key) const
    {
        const int s = findSection(section);
        if (s < 0)
            return -1;
        const int end = sectionEnd(s);
        for (int i = s + 1; i < end; ++i)
            if (lines.at(i).kind == IniLine::Entry && lines.at(i).name.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    void write(const QString &section, const QString &key, QString value)
    {
        // A line break would start a new line of the file.
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        const int e = findEntry(section, key);
        if (e >= 0) {
            IniLine &l = lines[e];
            // Uses the name as the file has it, not the caller's, so that its case stays.
            l.raw = l.name + u'=' + value;
            l.value = parseLine(l.raw).value;
            return;
        }
        const IniLine entry = parseLine(key.trimmed() + u'=' + value);
        const int s = findSection(section);
        if (s < 0) {
            lines.append(parseLine(u'[' + section.trimmed() + u']'));
            lines.append(entry);
            finalEol = true;
            return;
        }
        int at = sectionEnd(s);
        // Steps back over blank lines so that the key joins the section's own lines. With [A],
        // x=1, a blank line and [B], sectionEnd() gives 3 and the entry goes in at 2, above the
        // blank.
        while (at > s + 1 && lines.at(at - 1).raw.trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    }

    bool eraseSection(const QString &section)
    {
        bool any = false;
        // Searches again from the top after each removal, because the indexes have shifted and
        // another section of the same name may follow.
        for (int s = findSection(section); s >= 0; s = findSection(section)) {
            lines.remove(s, sectionEnd(s) - s);
            any = true;
        }
        return any;
    }

    bool deleteKey(const QString &section, const QString &key)
    {
        bool any = false;
        // Duplicates have to go too; otherwise the next one in the section would come to light
        // with its old value once the first was gone.
        for (int e = findEntry(section, key); e >= 0; e = findEntry(section, key)) {
            lines.removeAt(e);
            any = true;
        }
        return any;
    }
};

IniDoc readIni(const std::optional<QByteArray> &bytes) { return IniDoc::parse(bytes ? *bytes : QByteArray()); }

detail::FileCache<IniDoc> &files()
{
    static detail::FileCache<IniDoc> c(readIni);
    return c;
}

const IniDoc &current(const QString &path) { return files().current(path); }

// The callback answers false when there is nothing to write; rewrite() then gets an empty optional
// instead of new bytes.
bool modify(const QString &path, const std::function<bool(IniDoc &)> &change)
{
    return files().rewrite(path, [&](const QByteArray &before) -> std::optional<QByteArray> {
        IniDoc d = IniDoc::parse(before);
        if (!change(d))
            return std::nullopt;
        return d.serialise();
    });
}

QString resolveCase(const QString &fileName)
{
    // The folder is searched only when the exact name is missing. If no other case matches either,
    // the given name is kept, so that the first write can create it.
    const QFileInfo fi(fileName);
    if (fi.exists())
        return fi.absoluteFilePath();
    const QDir dir = fi.absoluteDir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : names)
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return fi.absoluteFilePath();
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(resolveCase(fileName)) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const IniDoc &d = current(m_fileName);
    const int e = d.findEntry(section.trimmed(), key.trimmed());
    // A key with nothing after its equals sign gives an empty text, not the default.
    return e < 0 ? defaultValue : d.lines.at(e).value;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return false;
    return modify(m_fileName, [&](IniDoc &d) {
        d.write(section.trimmed(), key.trimmed(), value);
        return true;
    });
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // An absent key comes back as empty text, which toInt() rejects, so it ends in the default
    // just like "12x" or a number too large for int.
    const int v = readString(section, key, QString()).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const
{
    return current(m_fileName).findSection(section.trimmed()) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return current(m_fileName).findEntry(section.trimmed(), key.trimmed()) >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    const IniDoc &d = current(m_fileName);
    QStringList out;
    const int s = d.findSection(section.trimmed());
    if (s < 0)
        return out;
    const int end = d.sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (d.lines.at(i).kind == IniLine::Entry && !out.contains(d.lines.at(i).name, Qt::CaseInsensitive))
            out << d.lines.at(i).name;
    return out;
}

QStringList IniFile::readSections() const
{
    QStringList out;
    for (const IniLine &l : current(m_fileName).lines)
        if (l.kind == IniLine::Section && !out.contains(l.name, Qt::CaseInsensitive))
            out << l.name;
    return out;
}

bool IniFile::eraseSection(const QString &section)
{
    // Nothing to erase counts as success and spares a rewrite of the file.
    if (!sectionExists(section))
        return true;
    return modify(m_fileName, [&](IniDoc &d) { return d.eraseSection(section.trimmed()); });
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    if (!valueExists(section, key))
        return true;
    return modify(m_fileName, [&](IniDoc &d) { return d.deleteKey(section.trimmed(), key.trimmed()); });
}

} // namespace settings
