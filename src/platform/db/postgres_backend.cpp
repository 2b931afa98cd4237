// The PostgreSQL backend: one libpq connection per database, the tables of
// one schema (the first of the connection's search_path), prepared
// statements with every value bound, write transactions that take the
// schema's write lock at once (an advisory lock, so writers queue as on
// SQLite and readers never wait).
//
// Storage keeps SQLite's rules, so that both backends store the same
// values: text (also dates and times as ISO text), 64-bit integers (also
// Booleans 0/1), doubles, bytes; empty text is null. Names are stored in
// lower case (unquoted names in the program's SQL fold to them); the
// names as defined, the field types and the indexes' definitions are kept
// in the catalog's comments. Each table has a hidden identity column,
// __rid, the row identity the engine walks and updates by: it stays when a
// key changes.

#include "platform/db/backend.h"
#include "platform/db/defaults.h"
#include "platform/db/dialectops.h"
#include "platform/db/errors.h"
#include "platform/db/readwatch.h"
#include "platform/db/serverlocks.h"
#include "platform/db/values.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace db::backend {

namespace {

// Type oids of the built-in types (pg_type.h is a server header).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

// The write lock's class: one advisory lock per schema within it.
constexpr int kWriteLockClass = ServerLockManager::kWriteLockClass;
// Deferred writes (see Connection::deferWrites) go to the server at the
// latest when this many wait: their results stay well within a socket's
// buffer, so the server never blocks on results nobody reads yet.
constexpr size_t kDeferredAtMost = 500;
// At most this many rows go in one merged write (see Merged): enough that
// the server's work a statement is small beside its rows', few enough that
// it begins on the rows of a long run while the next ones are made
// (measured on a year's per-order print: 2,000 kept it waiting).
constexpr size_t kMergedAtMost = 500;
// At most this many bytes of writes go behind a read sent ahead before its
// rows are taken (see PostgresConnection::sendAhead).
constexpr size_t kBehindAheadAtMost = 16 * 1024;

// PostgreSQL's spelling of what SQLite writes. lower() under ctype "C"
// folds A-Z only, as NOCASE does; order by code point under collation "C";
// nulls placed first ascending and last descending, as SQLite places them.
class PostgresDialect final : public Dialect, public ServerDialect
{
public:
    QString compare(const QString &lhs, const char *op, const QString &rhs, bool nocase) const override
    {
        QLatin1String o(op);
        // "IS=" (see kEqualTerm): IS NOT DISTINCT FROM is no index
        // condition; equal, or both blank, is. "?^" is the parameter before
        // it once more (see translate()).
        if (o == QLatin1String(kEqualTerm) && rhs == QLatin1String("?"))
            return QStringLiteral("(%1 OR (%2 IS NULL AND ?^ IS NULL))").arg(compare(lhs, "=", rhs, nocase), lhs);
        if (o == QLatin1String(kEqualTerm))
            o = QLatin1String("IS");
        if (o == QLatin1String("IS"))
            o = QLatin1String("IS NOT DISTINCT FROM");
        else if (o == QLatin1String("IS NOT"))
            o = QLatin1String("IS DISTINCT FROM");
        if (nocase)
            return QStringLiteral("lower(%1) %2 lower(%3)").arg(lhs, o, rhs);
        return lhs + QLatin1Char(' ') + o + QLatin1Char(' ') + rhs;
    }
    QString orderTerm(const QString &expr, bool nocase, bool desc) const override
    {
        // The row id is never blank: plain, as the indexes end with it, so
        // that they serve the order both ways.
        if (expr == QLatin1String("__rid"))
            return desc ? QStringLiteral("__rid DESC") : expr;
        const QString e = nocase ? QStringLiteral("lower(%1)").arg(expr) : expr;
        return e + (desc ? QLatin1String(" DESC NULLS LAST") : QLatin1String(" NULLS FIRST"));
    }
    QString indexTerm(const QString &column, bool nocase) const override { return orderTerm(column, nocase, false); }
    QString trueCondition() const override { return QStringLiteral("TRUE"); }
    QString falseCondition() const override { return QStringLiteral("FALSE"); }
    QString textPrefixEquals(const QString &expr, int n) const override
    {
        // As SQLite writes a number: a whole double with ".0".
        return QStringLiteral("substr(CASE WHEN pg_typeof(%1) = 'double precision'::regtype AND CAST(%1 AS TEXT) ~ '^-?[0-9]+$'"
                              " THEN CAST(%1 AS TEXT) || '.0' ELSE CAST(%1 AS TEXT) END, 1, %2) = ?")
            .arg(expr)
            .arg(n);
    }
    QString derivedTable(const QString &sql) const override
    {
        static std::atomic<int> n{0};
        return QStringLiteral("(%1) AS __q%2").arg(sql).arg(++n);
    }
    QString returningRowId() const override { return QStringLiteral(" RETURNING __rid"); }
    int streamPageRows() const override { return 16384; }
    // An unqualified name finds the session's temporary tables first, then
    // the schema's tables; an index lies in its table's schema.
    QString tempTable(const QString &name) const override { return QLatin1String("pg_temp.") + name; }
    QString tempIndex(const QString &name) const override { return name; }
    QString storedTable(const QString &name) const override { return name; }
    QString columnType(const FieldDef &f) const override { return storageType(f.type); }
    QString rowIdType() const override { return QStringLiteral("bigint"); }
    QString rowIdKey() const override { return QStringLiteral("bigint PRIMARY KEY"); }
    bool integerKeyIsRowId() const override { return false; } // the row id is __rid

    static QString storageType(FieldType t)
    {
        switch (t) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Boolean: return QStringLiteral("bigint");
        case FieldType::Float:
        case FieldType::Currency: return QStringLiteral("double precision");
        case FieldType::Bytes: return QStringLiteral("bytea");
        default: return QStringLiteral("text");
        }
    }
};

const PostgresDialect kPostgresDialect;

QString lowerName(const QString &name) { return name.toLower(); }

QString quoted(const QString &name)
{
    // The names of tables and fields are plain ASCII as a rule: lower-cased
    // without Unicode's tables (the cursor and the cache's apply quote every
    // field of a table).
    QString out(name.size() + 2, Qt::Uninitialized);
    QChar *o = out.data();
    *o++ = QLatin1Char('"');
    bool plain = true;
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        if (u >= 0x80 || u == u'"') {
            plain = false;
            break;
        }
        *o++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    if (plain) {
        *o = QLatin1Char('"');
        return out;
    }
    QString n = lowerName(name);
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString literal(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The engine's texts, and the program's, are written as SQLite reads them;
// the few spellings that PostgreSQL reads otherwise are turned into its own
// here, token by token (strings and comments are left as they are):
// - parameters ? and :name become $n (a name used twice is one parameter,
//   as in SQLite), ?NNN is $NNN, and ?^ (the dialect's own) the parameter
//   before it once more; a cast (::) stays;
// - quoted names are lower-cased, as the names are stored;
// - rowid is the hidden identity column __rid;
// - "x COLLATE NOCASE" on a name or a parenthesized operand is lower(x);
// - each term of an ORDER BY without NULLS gets NULLS FIRST (NULLS LAST
//   when descending): SQLite sorts blank first, PostgreSQL last.
struct Translated
{
    QByteArray sql;
    QStringList names;  // per parameter: ":name" or empty
    bool write = false; // an INSERT or UPDATE, which a constraint may refuse
    bool returning = false; // such a write that returns rows (RETURNING)
};

bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

struct Token
{
    enum Kind { Space, Word, Quoted, String, Comment, Param, Punct } kind;
    QString text;
};

std::vector<Token> tokenize(const QString &in)
{
    std::vector<Token> out;
    const qsizetype n = in.size();
    qsizetype i = 0;
    const auto quotedEnd = [&](QChar q) {
        qsizetype j = i + 1;
        while (j < n) {
            if (in[j] == q) {
                if (j + 1 < n && in[j + 1] == q) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        const QChar c = in[i];
        qsizetype j = i + 1;
        Token::Kind k = Token::Punct;
        if (c.isSpace()) {
            while (j < n && in[j].isSpace())
                ++j;
            k = Token::Space;
        } else if (c == QLatin1Char('\'')) {
            j = quotedEnd(c);
            k = Token::String;
        } else if (c == QLatin1Char('"')) {
            j = quotedEnd(c);
            k = Token::Quoted;
        } else if (c == QLatin1Char('-') && i + 1 < n && in[i + 1] == QLatin1Char('-')) {
            const qsizetype e = in.indexOf(QLatin1Char('\n'), i);
            j = e < 0 ? n : e;
            k = Token::Comment;
        } else if (c == QLatin1Char(':') && i + 1 < n && in[i + 1] == QLatin1Char(':')) {
            j = i + 2;
        } else if (c == QLatin1Char('?')) {
            if (i + 1 < n && in[i + 1] == QLatin1Char('^'))
                j = i + 2; // the parameter before once more
            while (j < n && in[j].isDigit()) // ?NNN: parameter NNN
                ++j;
            k = Token::Param;
        } else if (c == QLatin1Char(':') && i + 1 < n && (in[i + 1].isLetter() || in[i + 1] == QLatin1Char('_'))) {
            while (j < n && identChar(in[j]))
                ++j;
            k = Token::Param;
        } else if (identChar(c) || c == QLatin1Char('$')) {
            while (j < n && (identChar(in[j]) || in[j] == QLatin1Char('$')))
                ++j;
            k = Token::Word;
        }
        out.push_back(Token{k, in.mid(i, j - i)});
        i = j;
    }
    return out;
}

bool isWord(const Token &t, const char *w) { return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
bool isPunct(const Token &t, char c) { return t.kind == Token::Punct && t.text.size() == 1 && t.text[0] == QLatin1Char(c); }

// The next token that is not blank after i, or -1.
int nextSolid(const std::vector<Token> &t, int i)
{
    for (int j = i + 1; j < int(t.size()); ++j)
        if (t[size_t(j)].kind != Token::Space && t[size_t(j)].kind != Token::Comment)
            return j;
    return -1;
}
int prevSolid(const std::vector<Token> &t, int i)
{
    for (int j = i - 1; j >= 0; --j)
        if (t[size_t(j)].kind != Token::Space && t[size_t(j)].kind != Token::Comment)
            return j;
    return -1;
}

// x COLLATE NOCASE -> lower(x), for a (qualified) name, a parameter or a
// parenthesized operand with its function name.
void foldNocase(std::vector<Token> &t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!isWord(t[size_t(i)], "COLLATE"))
            continue;
        const int nc = nextSolid(t, i);
        if (nc < 0 || !isWord(t[size_t(nc)], "NOCASE"))
            continue;
        int end = prevSolid(t, i);
        if (end < 0)
            continue;
        int begin = end;
        if (isPunct(t[size_t(end)], ')')) {
            int depth = 0;
            for (begin = end; begin >= 0; --begin) {
                if (isPunct(t[size_t(begin)], ')'))
                    ++depth;
                else if (isPunct(t[size_t(begin)], '(') && --depth == 0)
                    break;
            }
            if (begin < 0)
                continue;
            const int fn = prevSolid(t, begin);
            if (fn >= 0 && t[size_t(fn)].kind == Token::Word && fn == begin - 1)
                begin = fn;
        } else {
            while (begin >= 2 && isPunct(t[size_t(begin - 1)], '.') &&
                   (t[size_t(begin - 2)].kind == Token::Word || t[size_t(begin - 2)].kind == Token::Quoted))
                begin -= 2;
        }
        t[size_t(begin)].text.prepend(QStringLiteral("lower("));
        t[size_t(end)].text.append(QLatin1Char(')'));
        for (int k = end + 1; k <= nc; ++k)
            t[size_t(k)].text.clear();
    }
}

// Blank first: NULLS FIRST (ascending) or NULLS LAST (descending) after
// each ORDER BY term that says nothing of nulls.
void nullsFirst(std::vector<Token> &t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!isWord(t[size_t(i)], "ORDER"))
            continue;
        const int by = nextSolid(t, i);
        if (by < 0 || !isWord(t[size_t(by)], "BY"))
            continue;
        int depth = 0;
        int lastSolid = -1;
        bool desc = false, hasNulls = false;
        int termWords = 0; // solid tokens of the term but ASC and DESC
        bool rowId = false; // the term is the row id alone (never blank)
        const auto close = [&] {
            if (lastSolid >= 0 && !hasNulls && !(rowId && termWords == 1))
                t[size_t(lastSolid)].text += desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            lastSolid = -1;
            desc = hasNulls = rowId = false;
            termWords = 0;
        };
        int j = by + 1;
        for (; j < int(t.size()); ++j) {
            const Token &k = t[size_t(j)];
            if (k.kind == Token::Space || k.kind == Token::Comment)
                continue;
            if (isPunct(k, '('))
                ++depth;
            else if (isPunct(k, ')')) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0) {
                if (isPunct(k, ',')) {
                    close();
                    continue;
                }
                if (isPunct(k, ';') || isWord(k, "LIMIT") || isWord(k, "OFFSET") || isWord(k, "FETCH") ||
                    isWord(k, "UNION") || isWord(k, "EXCEPT") || isWord(k, "INTERSECT") || isWord(k, "ROWS") ||
                    isWord(k, "RANGE") || isWord(k, "GROUPS") || isWord(k, "RETURNING"))
                    break;
                if (isWord(k, "DESC"))
                    desc = true;
                else if (isWord(k, "ASC"))
                    desc = false;
                else if (isWord(k, "NULLS"))
                    hasNulls = true;
                if (!isWord(k, "DESC") && !isWord(k, "ASC") && termWords++ == 0)
                    rowId = isWord(k, "__rid");
            } else if (termWords++ == 0) {
                rowId = false;
            }
            lastSolid = j;
        }
        close();
        i = j - 1;
    }
}

Translated translate(const QString &in)
{
    Translated out;
    std::vector<Token> t = tokenize(in);
    for (Token &k : t) {
        if (k.kind == Token::Quoted)
            k.text = k.text.toLower();
        else if (isWord(k, "rowid"))
            k.text = QStringLiteral("__rid");
        else if (k.kind == Token::Param && k.text == QLatin1String("?^")) {
            k.text = QLatin1Char('$') + QString::number(std::max<qsizetype>(1, out.names.size()));
        } else if (k.kind == Token::Param && k.text.size() > 1 && k.text[1].isDigit()) {
            const int at = k.text.mid(1).toInt();
            while (out.names.size() < at)
                out.names << QString();
            k.text = QLatin1Char('$') + QString::number(at);
        } else if (k.kind == Token::Param) {
            int at = -1;
            if (k.text != QLatin1String("?"))
                for (int j = 0; j < out.names.size() && at < 0; ++j)
                    if (out.names[j].compare(k.text, Qt::CaseInsensitive) == 0)
                        at = j;
            if (at < 0) {
                out.names << (k.text == QLatin1String("?") ? QString() : k.text);
                at = int(out.names.size()) - 1;
            }
            k.text = QLatin1Char('$') + QString::number(at + 1);
        }
    }
    // A write: its first word, or after a WITH the first word outside its
    // queries' parentheses that is no name of one of them.
    {
        int depth = 0;
        bool with = false;
        for (const Token &k : t) {
            if (isPunct(k, '('))
                ++depth;
            else if (isPunct(k, ')'))
                --depth;
            if (k.kind != Token::Word || depth > 0)
                continue;
            if (!with && isWord(k, "WITH")) {
                with = true;
                continue;
            }
            const bool writes = isWord(k, "INSERT") || isWord(k, "UPDATE");
            if (writes || !with || isWord(k, "SELECT") || isWord(k, "DELETE")) {
                out.write = writes;
                break;
            }
        }
        depth = 0;
        for (const Token &k : t) {
            if (isPunct(k, '('))
                ++depth;
            else if (isPunct(k, ')'))
                --depth;
            else if (out.write && depth == 0 && isWord(k, "RETURNING"))
                out.returning = true;
        }
    }
    foldNocase(t);
    nullsFirst(t);
    QString sql;
    sql.reserve(in.size() + 32);
    for (const Token &k : t)
        sql += k.text;
    out.sql = sql.toUtf8();
    return out;
}

// A number as the server writes it in text.
qint64 parseInteger(const char *p, int len)
{
    qint64 v = 0;
    if (std::from_chars(p, p + len, v).ec == std::errc())
        return v;
    return std::strtoll(p, nullptr, 10);
}
double parseReal(const char *p, int len)
{
    double v = 0;
    if (std::from_chars(p, p + len, v).ec == std::errc())
        return v;
    return std::strtod(p, nullptr); // Infinity, NaN
}

inline void appendBytes(QByteArray &b, const char *p, int n)
{
    const qsizetype at = b.size();
    b.resize(at + n);
    if (n > 0)
        std::memcpy(b.data() + at, p, size_t(n));
}

enum class Kind : quint8 { Null = 0, Integer = 1, Real = 2, Text = 3, Bytes = 4 };

Kind kindOf(Oid t)
{
    switch (t) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return Kind::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric: return Kind::Real;
    case kBytea: return Kind::Bytes;
    default: return Kind::Text;
    }
}

// A number as the text of a parameter: the shortest text that the server
// reads back as exactly this value (17 digits read back the same, but cost
// several times as much to write, and a run binds hundreds of thousands).
QByteArray doubleText(double v)
{
    if (!std::isfinite(v))
        return QByteArray::number(v, 'g', 17);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

// Names and types as defined, per column of a stored table (comment
// "Name<TAB>DECL"), and the table's name as defined.
struct ColumnInfo
{
    QString name;
    QString decl;
};

// Writes of one statement sent one after another while writes are
// deferred go to the server as one statement over arrays, a parameter
// each holding that parameter's values row by row, instead of a statement
// a row (the server's work per statement is most of a small write):
//   INSERT INTO t (a, b) VALUES ($1, $2)  ->  INSERT INTO t (a, b) SELECT * FROM unnest($1, $2)
//   UPDATE t SET a = $1 WHERE k = $2      ->  UPDATE t AS __t SET a = __v.p1 FROM unnest($1, $2)
//                                             WITH ORDINALITY AS __v(p1, p2, __n) WHERE __t.k = __v.p2
//                                             RETURNING __v.__n
// An update merges only where its rows cannot meet: its condition one
// integer column (not one it sets) equal to a parameter, whose values
// differ within one merged statement; what it returns tells each row's
// changes. Other statements are sent as they are.
//
// An insert goes, where it can, over one array of the table's own rows
// instead (the server unnests one array, not one per column, and reads
// each value in its binary form; measured, close to half of its work a
// row):
//   INSERT INTO t (a, b) SELECT __r.a, __r.b FROM unnest($1) AS __r
// Its values then travel as the rows of the table's row type, every column
// in place (blank where the insert names none, which then gets its
// default). The columns are read from the catalog behind the first merged
// insert into the table in a transaction, whose lock keeps them until the
// transaction ends; until they are read the insert goes over arrays of its
// columns. A later transaction uses them from its first insert on when it
// looked at the table (opened it) and found its signature the same as
// when they were read: a table made anew or changed has another.
struct Merged
{
    QByteArray sql;
    QByteArray base;     // the statement's name
    QByteArray name;     // the merged form's, once sent
    int tries = 0;
    std::vector<Oid> arrayTypes;
    int key = -1;          // an update's parameter (from 0) whose values must differ
    enum State { Unprepared, Sent, Prepared };
    State state = Unprepared;

    // The insert over rows (see above): its table as named, its columns as
    // stored, and its text once the row type is known.
    QByteArray table;
    QStringList columns;
    QByteArray conflict;
    // The table's columns (per column its type and the parameter from 0
    // that fills it, -1 for none) as read in the transaction of epoch
    // rowsIn (see PostgresConnection::m_epoch), and the epoch they were
    // last asked in.
    Oid rowType = 0, rowArray = 0;
    std::vector<Oid> columnTypes;
    std::vector<int> columnParams;
    quint64 rowsIn = 0, rowsAskedIn = 0;
    // The table's signature (see readTableDef) checked in the epoch its
    // columns were read in; empty when it was not.
    QString rowsSignature;
    // The rows' statement as prepared: for which array type, its name.
    Oid rowsPreparedFor = 0;
    QByteArray rowsName;
    State rowsState = Unprepared;
};

// A name (a table's, a column's) as a statement writes it, as stored.
QString unquotedName(QString c)
{
    c = c.trimmed();
    if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
        return c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return c.toLower();
}

// The array type of a parameter's type; 0 for one not merged.
Oid arrayTypeOf(Oid t)
{
    switch (t) {
    case 16: return 1000;   // bool
    case 20: return 1016;   // int8
    case 21: return 1005;   // int2
    case 23: return 1007;   // int4
    case 25: return 1009;   // text
    case 700: return 1021;  // float4
    case 701: return 1022;  // float8
    case 1042: return 1014; // bpchar
    case 1043: return 1015; // varchar
    case 1082: return 1182; // date
    case 1083: return 1183; // time
    case 1114: return 1115; // timestamp
    case 1184: return 1185; // timestamptz
    case 1700: return 1231; // numeric
    default: return 0;
    }
}

// The merged form of a write as translated, with its parameters' types;
// null when it has none.
std::shared_ptr<Merged> mergedForm(const QByteArray &sql, const std::vector<Oid> &types, const QByteArray &name)
{
    const int n = int(types.size());
    if (n == 0)
        return {};
    auto m = std::make_shared<Merged>();
    for (const Oid t : types) {
        m->arrayTypes.push_back(arrayTypeOf(t));
        if (!m->arrayTypes.back())
            return {};
    }
    m->base = name;
    QByteArray arrays;
    for (int i = 1; i <= n; ++i)
        arrays += (i > 1 ? ", $" : "$") + QByteArray::number(i);
    const QString text = QString::fromUtf8(sql);
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\S+)\\s*\\(([^()]*)\\)\\s*VALUES\\s*\\(([^()]*)\\)\\s*(ON\\s+CONFLICT\\s+DO\\s+"
                       "NOTHING)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(
        QStringLiteral("^\\s*UPDATE\\s+(\\S+)\\s+SET\\s+(.*\\S)\\s+WHERE\\s+(\\S+)\\s*=\\s*\\$(\\d+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression set(QStringLiteral("^\\s*(\\S+)\\s*=\\s*\\$(\\d+)\\s*$"));
    if (const QRegularExpressionMatch i = insert.match(text); i.hasMatch()) {
        const QStringList values = i.captured(3).split(QLatin1Char(','));
        if (values.size() != n)
            return {};
        for (int j = 0; j < n; ++j)
            if (values[j].trimmed() != QLatin1Char('$') + QString::number(j + 1))
                return {};
        m->conflict = i.captured(4).isEmpty() ? QByteArray() : QByteArray(" ON CONFLICT DO NOTHING");
        m->sql = "INSERT INTO " + i.captured(1).toUtf8() + " (" + i.captured(2).toUtf8() + ") SELECT * FROM unnest(" +
                 arrays + ")" + m->conflict;
        m->table = i.captured(1).toUtf8();
        for (const QString &c : i.captured(2).split(QLatin1Char(',')))
            m->columns << unquotedName(c);
        return m;
    }
    const QRegularExpressionMatch u = update.match(text);
    if (!u.hasMatch())
        return {};
    const QString keyColumn = u.captured(3);
    const int key = u.captured(4).toInt();
    if (key < 1 || key > n || (types[size_t(key - 1)] != kInt2 && types[size_t(key - 1)] != kInt4 &&
                               types[size_t(key - 1)] != kInt8))
        return {};
    std::vector<bool> used(size_t(n), false);
    used[size_t(key - 1)] = true;
    QByteArray sets;
    for (const QString &item : u.captured(2).split(QLatin1Char(','))) {
        const QRegularExpressionMatch s = set.match(item);
        const int p = s.hasMatch() ? s.captured(2).toInt() : 0;
        if (p < 1 || p > n || used[size_t(p - 1)] || s.captured(1).compare(keyColumn, Qt::CaseInsensitive) == 0)
            return {};
        used[size_t(p - 1)] = true;
        sets += (sets.isEmpty() ? "" : ", ") + s.captured(1).toUtf8() + " = __v.p" + QByteArray::number(p);
    }
    if (std::find(used.begin(), used.end(), false) != used.end())
        return {};
    QByteArray columns;
    for (int i = 1; i <= n; ++i)
        columns += "p" + QByteArray::number(i) + ", ";
    m->key = key - 1;
    m->sql = "UPDATE " + u.captured(1).toUtf8() + " AS __t SET " + sets + " FROM unnest(" + arrays +
             ") WITH ORDINALITY AS __v(" + columns + "__n) WHERE __t." + keyColumn.toUtf8() + " = __v.p" +
             QByteArray::number(key) + " RETURNING __v.__n";
    return m;
}

// The element type of a merged write's array parameter whose values go
// in the binary form (8 bytes each), which the server takes far more
// cheaply than it reads their text; 0 for one whose values go as text.
Oid binaryElementOf(Oid arrayType)
{
    switch (arrayType) {
    case 1016: return kInt8;
    case 1022: return kFloat8;
    default: return 0;
    }
}

// The 8 bytes of a value of an int8 or float8 parameter given as text,
// when the text is a plain number the server reads as exactly that value
// (digits, a sign, a point, an exponent); false for anything else, which
// then goes as text for the server to read or refuse.
bool binaryNumber(Oid element, const char *v, int len, quint64 &out)
{
    if (len <= 0)
        return false;
    for (int i = 0; i < len; ++i) {
        const char c = v[i];
        if (!((c >= '0' && c <= '9') || c == '-' || (element == kFloat8 && (c == '.' || c == 'e' || c == 'E' || c == '+'))))
            return false;
    }
    if (element == kInt8) {
        qint64 x = 0;
        const auto r = std::from_chars(v, v + len, x);
        if (r.ec != std::errc() || r.ptr != v + len)
            return false;
        out = quint64(x);
        return true;
    }
    double d = 0;
    const auto r = std::from_chars(v, v + len, d);
    if (r.ec != std::errc() || r.ptr != v + len)
        return false;
    std::memcpy(&out, &d, sizeof d);
    return true;
}

// x in big-endian order at p, which moves past it.
inline void putBigEndian(char *&p, quint32 x)
{
    p[0] = char(x >> 24);
    p[1] = char(x >> 16);
    p[2] = char(x >> 8);
    p[3] = char(x);
    p += 4;
}

// An 8-byte value of a binary array or row at p: its length, then its
// bytes.
inline void putBinary8(char *&p, quint64 x)
{
    putBigEndian(p, 8);
    putBigEndian(p, quint32(x >> 32));
    putBigEndian(p, quint32(x));
}

void appendBigEndian(QByteArray &out, quint32 x)
{
    char b[4], *p = b;
    putBigEndian(p, x);
    out.append(b, 4);
}

void appendBinary8(QByteArray &out, quint64 x)
{
    char b[12], *p = b;
    putBinary8(p, x);
    out.append(b, 12);
}

// The head of a binary array, written over the 20 bytes kept for it at
// the front of out: one dimension, whether a value is null, the element
// type, the number of values and the first index (1).
void writeArrayHead(QByteArray &out, bool hasNull, Oid element, size_t count)
{
    QByteArray head;
    for (const quint32 x : {quint32(1), quint32(hasNull), quint32(element), quint32(count), quint32(1)})
        appendBigEndian(head, x);
    std::memcpy(out.data(), head.constData(), 20);
}

// One element of an array parameter's text: null, or the value quoted.
void appendArrayElement(QByteArray &out, const char *v, int len)
{
    if (!v) {
        out += "NULL";
        return;
    }
    out += '"';
    for (int i = 0; i < len; ++i) {
        if (v[i] == '"' || v[i] == '\\')
            out += '\\';
        out += v[i];
    }
    out += '"';
}

class PostgresConnection;

// A text holding a zero byte (a character SQLite keeps but the server has
// no room for in a text column).
DbError nulTekenFout()
{
    return DbError(ErrorKind::General,
                   QStringLiteral("Een tekst bevat een nulteken (teken 0); de server kan zo'n tekst niet bewaren."));
}

// What a statement knows of its connection: nothing once the connection
// is gone (a statement may outlive it).
struct Link
{
    PostgresConnection *conn = nullptr;
};

class PostgresStatement final : public Statement
{
public:
    PostgresStatement(std::shared_ptr<Link> link, QByteArray name, Translated t, const std::vector<Oid> &types = {})
        : m_link(std::move(link)), m_name(std::move(name)), m_names(std::move(t.names)), m_write(t.write),
          m_returning(t.returning), m_values(m_names.size()),
          m_null(m_names.size(), 1), m_binary(m_names.size(), 0)
    {
        // A write whose rows are read goes alone (its rows are its own).
        if (m_write && !m_returning && types.size() == m_names.size())
            m_merge = mergedForm(t.sql, types, m_name);
        // A LIMIT given as the last parameter (as the table cursor writes
        // its blocks) makes the server's general plan look dearer than one
        // made for the values, so each run was planned anew (a search
        // keystroke the more slowly the larger the table): the statement is
        // run as a variant with the limit written in, one per limit.
        static const QRegularExpression limit(QStringLiteral("\\sLIMIT\\s+\\$(\\d+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QString sql = QString::fromUtf8(t.sql);
        const QRegularExpressionMatch m = limit.match(sql);
        if (m.hasMatch() && m.captured(1).toInt() == int(m_names.size())) {
            m_limitParam = int(m_names.size());
            m_unlimited = sql.left(m.capturedStart()).toUtf8() + " LIMIT ";
        }
    }
    ~PostgresStatement() override;

    void reset() override
    {
        if (m_ahead)
            forgetAhead();
        if (m_res) {
            PQclear(m_res);
            m_res = nullptr;
        }
        m_row = -1;
        m_rows = 0;
    }
    void clearBindings() override
    {
        for (size_t i = 0; i < m_null.size(); ++i) {
            m_null[i] = 1;
            m_binary[i] = 0;
        }
    }
    int parameterCount() const override { return int(m_names.size()); }
    QString parameterName(int index) const override { return m_names.value(index - 1); }
    // Parameter index as text with a value, its bytes to be set.
    QByteArray &bindText(int index)
    {
        const size_t i = parameter(index);
        m_binary[i] = 0;
        m_null[i] = 0;
        return m_values[i];
    }
    size_t parameter(int index) const
    {
        if (index < 1 || index > int(m_values.size()))
            throw DbError(ErrorKind::General, QStringLiteral("bind: no parameter %1").arg(index));
        return size_t(index - 1);
    }
    void bind(int index, const QVariant &v) override
    {
        const size_t i = parameter(index);
        m_binary[i] = 0;
        if (!v.isValid() || v.isNull()) {
            m_null[i] = 1;
            return;
        }
        m_null[i] = 0;
        QByteArray &b = m_values[i];
        switch (v.metaType().id()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort: b = QByteArray::number(v.toLongLong()); break;
        case QMetaType::ULongLong: b = QByteArray::number(qint64(v.toULongLong())); break;
        case QMetaType::Bool: b = v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0"); break;
        case QMetaType::Double:
        case QMetaType::Float: b = doubleText(v.toDouble()); break;
        case QMetaType::QByteArray:
            b = v.toByteArray();
            m_binary[i] = 1;
            break;
        case QMetaType::QDate: b = values::toStorage(FieldType::Date, v).toString().toUtf8(); break;
        case QMetaType::QTime: b = values::toStorage(FieldType::Time, v).toString().toUtf8(); break;
        case QMetaType::QDateTime: b = values::toStorage(FieldType::DateTime, v).toString().toUtf8(); break;
        default:
            b = v.toString().toUtf8();
            // A parameter in text form ends at its first zero byte: such a
            // text would be stored cut short, so it is refused whole.
            if (b.contains('\0'))
                throw nulTekenFout();
            break;
        }
    }
    void bindInt64(int index, qint64 v) override { bindText(index) = QByteArray::number(v); }
    void bindDouble(int index, double v) override { bindText(index) = doubleText(v); }
    bool step() override;
    int columnCount() const override;
    QString columnName(int c) const override;
    QString columnDeclType(int c) const override;
    bool columnIsNull(int c) const override { return !m_res || PQgetisnull(m_res, m_row, c); }
    qint64 columnInt64(int c) const override
    {
        if (columnIsNull(c))
            return 0;
        const char *p = PQgetvalue(m_res, m_row, c);
        const Oid t = PQftype(m_res, c);
        if (t == kBool)
            return *p == 't' ? 1 : 0;
        if (kindOf(t) == Kind::Real)
            return qint64(std::strtod(p, nullptr));
        return std::strtoll(p, nullptr, 10);
    }
    double columnDouble(int c) const override
    {
        if (columnIsNull(c))
            return 0;
        const char *p = PQgetvalue(m_res, m_row, c);
        if (PQftype(m_res, c) == kBool)
            return *p == 't' ? 1 : 0;
        return std::strtod(p, nullptr);
    }
    QString columnText(int c) const override
    {
        if (columnIsNull(c))
            return {};
        if (PQftype(m_res, c) == kBytea)
            return QString::fromUtf8(columnBlob(c));
        return QString::fromUtf8(PQgetvalue(m_res, m_row, c), PQgetlength(m_res, m_row, c));
    }
    QByteArray columnBlob(int c) const override
    {
        if (columnIsNull(c))
            return {};
        const char *p = PQgetvalue(m_res, m_row, c);
        if (PQftype(m_res, c) != kBytea)
            return QByteArray(p, PQgetlength(m_res, m_row, c));
        size_t n = 0;
        unsigned char *u = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &n);
        QByteArray out(reinterpret_cast<const char *>(u), qsizetype(n));
        PQfreemem(u);
        return out;
    }
    QVariant column(int c) const override
    {
        if (columnIsNull(c))
            return {};
        switch (kindOf(PQftype(m_res, c))) {
        case Kind::Integer: return columnInt64(c);
        case Kind::Real: {
            // A sum of integers is numeric: integral, it stays an integer.
            const char *p = PQgetvalue(m_res, m_row, c);
            if (PQftype(m_res, c) == kNumeric && !std::strpbrk(p, ".eEnN"))
                return qint64(std::strtoll(p, nullptr, 10));
            return columnDouble(c);
        }
        case Kind::Bytes: return columnBlob(c);
        default: return columnText(c);
        }
    }
    void readTyped(int first, const FieldType *types, int n, QVariant *out) const override
    {
        for (int i = 0; i < n; ++i) {
            const int c = first + i;
            QVariant &o = out[i];
            if (columnIsNull(c)) {
                if (o.isValid())
                    o = QVariant();
                continue;
            }
            switch (types[i]) {
            case FieldType::String:
            case FieldType::Memo: {
                const int len = PQgetlength(m_res, m_row, c);
                if (len == 0)
                    o = QVariant();
                else
                    o = QVariant(columnText(c));
                break;
            }
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::AutoInc: o = QVariant(int(columnInt64(c))); break;
            case FieldType::Float:
            case FieldType::Currency: o = QVariant(columnDouble(c)); break;
            case FieldType::Boolean: o = QVariant(columnInt64(c) != 0); break;
            case FieldType::Bytes: o = QVariant(columnBlob(c)); break;
            default: o = values::fromStorage(types[i], columnText(c)); break;
            }
        }
    }
    void readCells(int first, int n, Cell *out, QByteArray &bytes) const override
    {
        // Straight from the result's text: a block of a walk is read here,
        // cell by cell.
        for (int i = 0; i < n; ++i) {
            const int c = first + i;
            Cell &o = out[i];
            o = Cell{};
            if (columnIsNull(c))
                continue;
            const char *p = PQgetvalue(m_res, m_row, c);
            const int len = PQgetlength(m_res, m_row, c);
            const Oid t = PQftype(m_res, c);
            switch (kindOf(t)) {
            case Kind::Integer:
                o.kind = 1;
                o.i = t == kBool ? (*p == 't' ? 1 : 0) : parseInteger(p, len);
                break;
            case Kind::Real:
                if (t == kNumeric && !std::strpbrk(p, ".eEnN")) {
                    o.kind = 1; // a sum of integers stays an integer
                    o.i = parseInteger(p, len);
                } else {
                    o.kind = 2;
                    o.d = parseReal(p, len);
                }
                break;
            case Kind::Bytes: {
                const QByteArray b = columnBlob(c);
                o.kind = 4;
                o.off = quint32(bytes.size());
                o.len = quint32(b.size());
                appendBytes(bytes, b.constData(), int(b.size()));
                break;
            }
            default:
                o.kind = 3;
                o.off = quint32(bytes.size());
                o.len = quint32(len);
                appendBytes(bytes, p, len);
            }
        }
    }
    int readRows(int limit, int n, qint64 *ids, Cell *cells, QByteArray &bytes) override
    {
        int got = 0;
        while (got < limit && step()) {
            ids[got] = parseInteger(PQgetvalue(m_res, m_row, 0), PQgetlength(m_res, m_row, 0));
            readCells(1, n, cells + size_t(got) * size_t(n), bytes);
            ++got;
        }
        return got;
    }
    void send(std::function<void(int changes)> done) override;
    void sendAhead() override;
    // The rows of this statement's run in a batch, or sent ahead.
    void receive(PGresult *r)
    {
        m_ahead = false;
        reset();
        m_res = r;
        m_rows = PQntuples(r);
    }

private:
    // The bound values as libpq takes them.
    struct Params
    {
        explicit Params(const PostgresStatement &st) : n(int(st.m_values.size())), vals(n), lens(n), fmts(n)
        {
            for (int i = 0; i < n; ++i) {
                vals[i] = st.m_null[size_t(i)] ? nullptr : st.m_values[size_t(i)].constData();
                lens[i] = int(st.m_values[size_t(i)].size());
                fmts[i] = st.m_binary[size_t(i)];
            }
        }
        int n;
        QVarLengthArray<const char *, 16> vals;
        QVarLengthArray<int, 16> lens, fmts;
    };
    const ColumnInfo *info(int c) const;
    void describe() const;
    // The variant with this limit written in, prepared when first asked.
    const QByteArray &limitedName(const QByteArray &limit);
    PostgresConnection &conn() const;

    std::shared_ptr<Link> m_link;
    QByteArray m_name;
    QStringList m_names;
    bool m_write;
    bool m_returning; // a write whose rows are read (see send)
    std::shared_ptr<Merged> m_merge; // see Merged; null when not merged
    std::vector<QByteArray> m_values;
    std::vector<char> m_null;
    std::vector<char> m_binary;
    int m_limitParam = 0;     // the LIMIT's parameter (from 1), 0 for none
    QByteArray m_unlimited;   // the text up to "LIMIT "
    std::vector<std::pair<QByteArray, QByteArray>> m_limited; // limit -> the variant's name
    PGresult *m_res = nullptr;
    mutable PGresult *m_desc = nullptr;
    int m_row = -1;
    int m_rows = 0;
    bool m_ahead = false; // sent ahead, its result not yet taken
    void forgetAhead();
};

class PostgresConnection final : public Connection
{
    // A statement sent in a pipeline, told its result when it comes.
    struct Sent
    {
        PostgresStatement *st; // null: a statement whose rows nobody reads
        std::function<void(int)> done;
        std::function<void(const PGresult *)> result; // told the result first, when given
        std::function<void(bool)> ran; // told whether it ran, also after an earlier failure
    };
    // Deferred writes of one statement that wait to be sent as one (see
    // Merged): each parameter's array text as far as the rows go (a value
    // of its own for each would cost an allocation a value, most of the
    // client's part of a run), the first row's values for a run of one,
    // and each row's done.
    struct Run
    {
        std::shared_ptr<Merged> merged;
        QByteArray name;
        int n = 0;
        std::vector<QByteArray> arrays; // "{v1,v2,...", closed when sent; or binary (see binaryElementOf)
        std::vector<Oid> binary;        // per parameter its binary element type, or 0
        std::vector<char> hasNull;      // of a binary one
        std::vector<QByteArray> first;
        std::vector<char> firstNulls;
        size_t bytes = 0;
        std::vector<std::function<void(int)>> dones;
        std::vector<QByteArray> keys; // the key's values, sorted
        bool rows = false;            // an insert over the table's rows: arrays[0] holds them
    };

public:
    explicit PostgresConnection(QString alias) : m_alias(std::move(alias)), m_link(std::make_shared<Link>())
    {
        m_link->conn = this;
    }
    ~PostgresConnection() override
    {
        close();
        m_link->conn = nullptr;
    }

    void open(const QString &conninfo, int busyTimeoutMs) override
    {
        close();
        m_conninfo = conninfo;
        m_busyTimeoutMs = busyTimeoutMs;
        const QByteArray info = conninfo.toUtf8();
        char *err = nullptr;
        PQconninfoOption *opts = PQconninfoParse(info.constData(), &err);
        if (!opts) {
            const QString why = err ? QString::fromUtf8(err).trimmed() : QString();
            PQfreemem(err);
            throw DbError(ErrorKind::DatabaseNotFound,
                          QStringLiteral("De verbindingsgegevens van database %1 zijn onleesbaar (%2): %3")
                              .arg(m_alias, conninfo, why));
        }
        QString host, service, dbname, schema;
        bool password = false;
        for (PQconninfoOption *o = opts; o->keyword; ++o) {
            if (!o->val)
                continue;
            const QByteArray k(o->keyword);
            if (k == "password")
                password = true;
            else if (k == "host" || k == "hostaddr")
                host = QString::fromUtf8(o->val);
            else if (k == "service")
                service = QString::fromUtf8(o->val);
            else if (k == "dbname")
                dbname = QString::fromUtf8(o->val);
        }
        PQconninfoFree(opts);
        m_server = !host.isEmpty() ? host : !service.isEmpty() ? QStringLiteral("service=") + service : QStringLiteral("localhost");
        if (password)
            throw DbError(ErrorKind::General,
                          QStringLiteral("De verbindingsgegevens van database %1 bevatten een wachtwoord. Een wachtwoord "
                                         "hoort in ~/.pgpass of in het servicebestand, niet in de alias.")
                              .arg(m_alias));
        m_h = PQconnectdb(info.constData());
        if (!m_h || PQstatus(m_h) != CONNECTION_OK) {
            const QString why = m_h ? QString::fromUtf8(PQerrorMessage(m_h)) : QString();
            const bool auth = (m_h && PQconnectionNeedsPassword(m_h)) || why.contains(QLatin1String("authentication failed")) ||
                              why.contains(QLatin1String("no pg_hba.conf entry")) ||
                              why.contains(QLatin1String("role \"")) || why.contains(QLatin1String("password"));
            const bool noDb = why.contains(QLatin1String("database \"")) && why.contains(QLatin1String("does not exist"));
            close();
            if (noDb)
                throw DbError(ErrorKind::DatabaseNotFound, QStringLiteral("Database %1: de database %2 bestaat niet op de server %3.")
                                                               .arg(m_alias, dbname, m_server));
            if (auth)
                throw DbError(ErrorKind::AuthenticationFailed,
                              QStringLiteral("Database %1: de server %2 weigert de aanmelding. Controleer de gebruiker en het "
                                             "wachtwoord in ~/.pgpass of in het servicebestand.")
                                  .arg(m_alias, m_server));
            throw DbError(ErrorKind::ServerUnreachable,
                          QStringLiteral("Database %1: de server %2 is niet bereikbaar.").arg(m_alias, m_server));
        }
        PQsetClientEncoding(m_h, "UTF8");
        // The server's notices ("drop cascades to ...") are not for the user.
        PQsetNoticeProcessor(m_h, [](void *, const char *) {}, nullptr);
        try {
            // No JIT: the program's statements are short or read in pages,
            // and a page of a long walk would be compiled anew each time.
            exec(QStringLiteral("SET lock_timeout = %1; SET jit = off").arg(qMax(1, busyTimeoutMs)));
            // Others see this name as the holder of the connection's locks.
            {
                const QByteArray name = ServerLockManager::holderName().toUtf8();
                PGresult *r = PQexecParams(m_h, "SELECT set_config('application_name', $1, false)", 1, nullptr,
                                           paramPtr(name), nullptr, nullptr, 0);
                check(r, true);
                PQclear(r);
            }
            // Present on the database while connected (a program that keeps
            // the others out counts who is).
            {
                const QByteArray gate = QByteArray::number(ServerLockManager::kGateClass);
                PGresult *r = PQexecParams(m_h, "SELECT pg_advisory_lock_shared($1::int, 0)", 1, nullptr,
                                           paramPtr(gate), nullptr, nullptr, 0);
                check(r, true);
                PQclear(r);
                ServerLockManager::connectionOpened(PQbackendPID(m_h));
            }
            // The savepoint around a statement (see execPrepared), parsed once.
            for (const auto &[name, sql] : {std::pair{"__save", "SAVEPOINT __statement"},
                                            std::pair{"__release", "RELEASE SAVEPOINT __statement"}}) {
                PGresult *r = PQprepare(m_h, name, sql, 0, nullptr);
                check(r, true);
                PQclear(r);
            }
            // Order and case folding must be SQLite's: by code point, A-Z folded.
            const QString collate = scalarText(QStringLiteral("SHOW lc_collate"));
            const QString ctype = scalarText(QStringLiteral("SHOW lc_ctype"));
            const auto plain = [](const QString &l) { return l == QLatin1String("C") || l == QLatin1String("POSIX"); };
            if (!plain(collate) || !plain(ctype))
                throw DbError(ErrorKind::General,
                              QStringLiteral("Database %1 op de server %2 heeft collatie %3 en ctype %4; het programma vraagt "
                                             "een database in collatie en ctype \"C\".")
                                  .arg(m_alias, m_server, collate, ctype));
            schema = scalarText(QStringLiteral("SELECT current_schema()"));
            if (schema.isEmpty())
                throw DbError(ErrorKind::DatabaseNotFound,
                              QStringLiteral("Database %1: het schema %2 bestaat niet op de server %3.")
                                  .arg(m_alias, scalarText(QStringLiteral("SHOW search_path")), m_server));
        } catch (...) {
            close();
            throw;
        }
        m_schema = schema;
    }
    void close() override
    {
        m_run = Run{};
        m_ahead = false;
        m_aheadSynced = false;
        m_pending.clear();
        m_deferredFailure = nullptr;
        m_deferring = false;
        m_before.clear();
        m_beforeRead.clear();
        m_beginPending = false;
        m_columns.clear();
        m_tableNames.clear();
        m_definedColumns.clear();
        m_facts.clear();
        for (auto *st : {&m_defTable, &m_defColumns, &m_defIndexes, &m_otherUnique})
            st->reset();
        if (m_h) {
            ServerLockManager::connectionClosed(PQbackendPID(m_h));
            PQfinish(m_h);
            m_h = nullptr;
        }
    }
    // A connection the server ended (or lost) is not open: the database
    // opens again.
    bool isOpen() const override { return m_h && PQstatus(m_h) == CONNECTION_OK; }
    QString file() const override { return m_conninfo; }

    std::unique_ptr<Statement> prepare(const QString &sql) override
    {
        Translated t = translate(sql);
        const QByteArray name = "f" + QByteArray::number(++m_statementNo);
        settle();
        if (!t.write || t.names.isEmpty() || !PQenterPipelineMode(m_h)) {
            PGresult *r = PQprepare(m_h, name.constData(), t.sql.constData(), int(t.names.size()), nullptr);
            check(r, true);
            PQclear(r);
            return std::make_unique<PostgresStatement>(m_link, name, std::move(t));
        }
        // A write learns its parameters' types with its preparation, in the
        // same round trip, for its merged form.
        PQsendPrepare(m_h, name.constData(), t.sql.constData(), int(t.names.size()), nullptr);
        PQsendDescribePrepared(m_h, name.constData());
        PQpipelineSync(m_h);
        PGresult *res[2] = {nullptr, nullptr};
        for (PGresult *&r : res) {
            r = PQgetResult(m_h);
            if (r)
                while (PGresult *extra = PQgetResult(m_h))
                    PQclear(extra);
        }
        if (PGresult *r = PQgetResult(m_h)) // the sync's
            PQclear(r);
        PQexitPipelineMode(m_h);
        std::vector<Oid> types;
        if (res[1] && PQresultStatus(res[1]) == PGRES_COMMAND_OK)
            for (int i = 0; i < PQnparams(res[1]); ++i)
                types.push_back(PQparamtype(res[1], i));
        if (res[1])
            PQclear(res[1]);
        check(res[0], true);
        PQclear(res[0]);
        return std::make_unique<PostgresStatement>(m_link, name, std::move(t), types);
    }
    void exec(const QString &sql) override { execText(sql, true); }
    // reading: whether what waits for a read goes with it (not with a COMMIT).
    void execText(const QString &sql, bool reading)
    {
        const Translated t = translate(sql);
        settle();
        if (mayChangeColumns(t.sql))
            ++m_epoch;
        // What was asked to run before goes in the same round trip.
        QByteArray text;
        for (const QByteArray &b : takeBefore(reading))
            text += b + "; ";
        text += t.sql;
        ++m_roundTrips;
        PGresult *r = PQexec(m_h, text.constData());
        check(r, true);
        noteChanges(r);
        PQclear(r);
    }
    qint64 lastInsertRowId() const override
    {
        // The identity of the row inserted last on this connection.
        auto *self = const_cast<PostgresConnection *>(this);
        self->flushBefore();
        ++self->m_roundTrips;
        PGresult *r = PQexec(m_h, "SELECT lastval()");
        self->check(r, true);
        const qint64 id = PQntuples(r) ? std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
        PQclear(r);
        return id;
    }
    // The statement that moves the identity's sequence (an expression of
    // type regclass) of table past the ids taken by as many rows as
    // countSql counts (a sequence is not rolled back: ids of a failed write
    // stay unused). An id in use above the sequence's last is looked for
    // above it only: the highest ids of a table whose newest rows were
    // deleted lie dead in the index until a vacuum, and a search for the
    // highest of all walked them at every save (milliseconds on a table of
    // order lines).
    static QString reservationSql(const QString &table, const QString &sequence, const QString &countSql)
    {
        return QStringLiteral("SELECT CASE WHEN n.k > 0 THEN setval(%2, greatest((SELECT max(__rid) FROM %1 WHERE __rid > l.v),"
                              " l.v) + n.k) - n.k END FROM (%3) AS n(k), (SELECT coalesce(pg_sequence_last_value(%2), 0)) AS l(v)")
            .arg(quoted(table), sequence, countSql);
    }
    qint64 reserveRowIds(const QString &table, qint64 n) override
    {
        flushBefore();
        const QByteArray sql = translate(reservationSql(table, QStringLiteral("pg_get_serial_sequence(?1, '__rid')::regclass"),
                                                        QStringLiteral("SELECT ?2::bigint")))
                                   .sql;
        const QByteArray name = quoted(table).toUtf8();
        const QByteArray count = QByteArray::number(n);
        const char *vals[2] = {name.constData(), count.constData()};
        ++m_roundTrips;
        PGresult *r = PQexecParams(m_h, sql.constData(), 2, nullptr, vals, nullptr, nullptr, 0);
        check(r, true);
        const qint64 base = PQntuples(r) ? std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
        PQclear(r);
        return base;
    }
    QString rowIdReservationSql(const QString &table, const QString &countSql) override
    {
        // The sequence named by its number, asked once: a statement without
        // parameters is planned once, not at each of its first runs.
        const QByteArray name = quoted(table).toUtf8();
        flushBefore();
        ++m_roundTrips;
        PGresult *r = PQexecParams(m_h, "SELECT pg_get_serial_sequence($1, '__rid')::regclass::oid", 1, nullptr,
                                   paramPtr(name), nullptr, nullptr, 0);
        check(r, true);
        const qulonglong oid = PQntuples(r) && !PQgetisnull(r, 0, 0) ? std::strtoull(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
        PQclear(r);
        if (!oid)
            return {};
        return reservationSql(table, QString::number(oid) + QStringLiteral("::oid::regclass"), countSql);
    }
    void execBeforeNext(const QString &sql) override { m_before.push_back(translatedBefore(sql)); }
    void execBeforeRead(const QString &sql) override { m_beforeRead.push_back({translatedBefore(sql), inTransaction()}); }
    bool withdrawBeforeRead(const QString &sql) override
    {
        const QByteArray text = translatedBefore(sql);
        const auto at = std::find_if(m_beforeRead.begin(), m_beforeRead.end(), [&](const BeforeRead &b) { return b.sql == text; });
        if (at == m_beforeRead.end())
            return false;
        m_beforeRead.erase(at);
        return true;
    }
    void prepareTempTables() override {}
    int changes() const override { return m_changes; }
    // Each statement outside a transaction sees every commit made before it
    // (read committed), but nothing tells cheaply whether others committed:
    // the answer is always "maybe", so every fresh read is made.
    quint64 dataVersion() override { return ++m_version; }
    bool readIsCurrent() override { return false; }

    void beginWrite(bool ownStatement, bool withFirstStatement) override
    {
        ++m_writes;
        m_statementRollback = !ownStatement;
        ++m_epoch;
        flushBefore();
        static const QByteArray lock = "SELECT pg_advisory_xact_lock(" + QByteArray::number(kWriteLockClass) +
                                       ", hashtext(current_schema()))";
        if (withFirstStatement) {
            // The transaction and the writer's lock go to the server with
            // the first statement in it, in that statement's round trip: the
            // lock is held before anything in the transaction runs, and a
            // refusal of it (busy) is that statement's. Nothing run in it,
            // nothing is sent.
            m_before.push_back("BEGIN");
            m_before.push_back(lock);
            m_beginPending = true;
            return;
        }
        // The transaction and the writer's lock in one round trip, now: a
        // caller may count on holding the lock before it works elsewhere.
        static const QByteArray begin = "BEGIN; " + lock;
        ++m_roundTrips;
        PGresult *r = PQexec(m_h, begin.constData());
        try {
            check(r, true);
        } catch (...) {
            rollback();
            throw;
        }
        PQclear(r);
    }
    void deferWrites() override
    {
        if (!inTransaction())
            throw DbError(ErrorKind::General, QStringLiteral("Writes are deferred only inside a write transaction"));
        // The writes that wait have no savepoint each: a refusal among them
        // ends the transaction. A write that runs at once keeps its own.
        m_deferring = true;
    }
    void sendDeferredWrites() override { settle(); }
    void pushDeferredWrites() override
    {
        if (!m_h || m_deferredFailure || m_batching)
            return;
        sendRun();
        if (!m_pending.empty()) {
            PQsendFlushRequest(m_h);
            PQflush(m_h);
        }
    }
    std::unique_ptr<Connection> openSnapshotReader() override
    {
        if (!m_h || !inTransaction() || m_batching || m_deferredFailure)
            return nullptr;
        const QByteArray id = scalarText(QStringLiteral("SELECT pg_export_snapshot()")).toLatin1();
        // The server's own name for it; anything else is not put in a statement.
        if (id.isEmpty() || std::any_of(id.begin(), id.end(), [](char c) {
                return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-');
            }))
            return nullptr;
        auto reader = std::make_unique<PostgresConnection>(m_alias);
        reader->open(m_conninfo, m_busyTimeoutMs);
        PGresult *r = PQexec(reader->m_h, ("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET TRANSACTION SNAPSHOT '" +
                                           id + "'")
                                              .constData());
        reader->check(r, true);
        PQclear(r);
        reader->m_snapshotReader = true;
        return reader;
    }
    void commit() override
    {
        if (m_deferredFailure)
            std::rethrow_exception(m_deferredFailure);
        sendRun(); // writes still gathered to go as one go now, behind the BEGIN
        if (m_beginPending && m_before.size() == 2) {
            // Nothing ran in it: there is nothing to commit.
            rollback();
            return;
        }
        // A write whose outcome is judged here, by the changes it tells
        // (an update that reached no record is a record gone), is judged
        // before anything is committed: the writes go first, alone.
        if (std::any_of(m_pending.begin(), m_pending.end(), [](const Sent &x) { return x.done && !x.st; }))
            settle();
        if (!m_pending.empty()) {
            // The COMMIT behind the writes that wait, in their round trip: a
            // refusal among them leaves it unrun (the server skips the rest
            // of a pipeline after an error), and the transaction is there
            // to be rolled back.
            sendBeforeIntoPipeline();
            sendTextIntoPipeline("COMMIT");
            m_deferring = false;
            try {
                finishDeferred();
            } catch (...) {
                // The COMMIT itself failed: the transaction is gone with it.
                if (!inTransaction()) {
                    m_deferredFailure = nullptr;
                    endReadsWaiting(false);
                }
                throw;
            }
            endReadsWaiting(true);
            return;
        }
        settle();
        // The server answers COMMIT of a transaction that an error ended
        // (a refused batched write, or any statement that failed in it and
        // whose error the caller let go) by rolling it back, without an
        // error: that is told as one, not as stored.
        if (PQtransactionStatus(m_h) == PQTRANS_INERROR)
            throw abortedTransaction();
        m_deferring = false;
        try {
            execText(QStringLiteral("COMMIT"), false);
        } catch (...) {
            if (!inTransaction())
                endReadsWaiting(false);
            throw;
        }
        endReadsWaiting(true);
    }
    void rollback() override
    {
        // What waits is not stored: its results are taken and let go.
        m_run = Run{};
        try {
            settle();
        } catch (...) {
        }
        m_deferredFailure = nullptr;
        m_deferring = false;
        endReadsWaiting(false);
        if (std::exchange(m_beginPending, false)) {
            // Never sent: what was asked in it goes with it.
            m_before.clear();
            return;
        }
        if (inTransaction()) {
            m_before.clear(); // asked in the transaction: taken back with it
            ++m_roundTrips;
            PGresult *r = PQexec(m_h, "ROLLBACK");
            PQclear(r);
        }
    }
    void beginBatch() override
    {
        if (m_batching)
            throw DbError(ErrorKind::General, QStringLiteral("A batch is already being sent"));
        settle();
        if (!m_h || !PQenterPipelineMode(m_h))
            check(nullptr, false);
        m_batching = true;
        m_batch.clear();
        // What was asked to run before goes first; its failure is the batch's.
        for (const QByteArray &b : takeBefore(true)) {
            if (!PQsendQueryParams(m_h, b.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                sendBatch();
                check(nullptr, false);
            }
            m_batch.push_back(Sent{nullptr, {}, {}, {}});
        }
    }
    // Queues one statement of the batch (see PostgresStatement::send).
    void queue(PostgresStatement *st, const QByteArray &name, int n, const char *const *vals, const int *lens,
               const int *fmts, std::function<void(int)> done)
    {
        if (!PQsendQueryPrepared(m_h, name.constData(), n, vals, lens, fmts, 0)) {
            sendBatch();
            check(nullptr, false);
        }
        m_batch.push_back(Sent{st, std::move(done), {}, {}});
    }
    void sendBatch() override
    {
        if (!m_batching)
            return;
        m_batching = false;
        finishPipeline(std::exchange(m_batch, {}));
    }
    bool deferring() const { return m_deferring; }
    // A write sent while writes are deferred: it waits in the pipeline,
    // or with the writes of its statement sent just before it, to go as
    // one with them (see Merged).
    void defer(PostgresStatement *st, const QByteArray &name, const std::shared_ptr<Merged> &merged, int n,
               const char *const *vals, const int *lens, const int *fmts, std::function<void(int)> done)
    {
        const bool merges = merged && std::none_of(fmts, fmts + n, [](int f) { return f != 0; });
        // A number that would go in binary form and is no plain number goes
        // alone, as text.
        QVarLengthArray<quint64, 16> numbers(n);
        if (merges)
            for (int i = 0; i < n; ++i)
                if (const Oid e = binaryElementOf(merged->arrayTypes[size_t(i)]);
                    e && vals[i] && !binaryNumber(e, vals[i], lens[i], numbers[i])) {
                    sendRun();
                    sendDeferred(st, name, n, vals, lens, fmts, std::move(done));
                    return;
                }
        QByteArray key;
        if (merges && merged->key >= 0)
            key = vals[merged->key] ? QByteArray(vals[merged->key], lens[merged->key]) : QByteArray();
        const auto keyAt = std::lower_bound(m_run.keys.begin(), m_run.keys.end(), key);
        if (!m_run.dones.empty() &&
            (!merges || m_run.name != name || m_run.dones.size() >= kMergedAtMost ||
             (merged->key >= 0 && (!vals[merged->key] || (keyAt != m_run.keys.end() && *keyAt == key)))))
            sendRun();
        if (!merges || (merged->key >= 0 && !vals[merged->key])) {
            sendDeferred(st, name, n, vals, lens, fmts, std::move(done));
            return;
        }
        ++m_statementsRun;
        const bool first = m_run.dones.empty();
        if (first) {
            m_run.merged = merged;
            m_run.name = name;
            m_run.n = n;
            m_run.arrays.assign(size_t(n), QByteArray());
            m_run.binary.assign(size_t(n), 0);
            m_run.hasNull.assign(size_t(n), 0);
            for (int i = 0; i < n; ++i) {
                // Room for the binary array's head, written when it is sent.
                if ((m_run.binary[size_t(i)] = binaryElementOf(merged->arrayTypes[size_t(i)])))
                    m_run.arrays[size_t(i)] = QByteArray(20, '\0');
                m_run.firstNulls.push_back(vals[i] ? 0 : 1);
                m_run.first.emplace_back(vals[i] ? QByteArray(vals[i], lens[i]) : QByteArray());
            }
        }
        if (first && merged->rowsIn && (merged->rowsIn == m_epoch || rowTypeHolds(*merged))) {
            merged->rowsIn = m_epoch;
            m_run.rows = true;
            m_run.arrays.assign(1, QByteArray(20, '\0'));
        }
        if (m_run.rows) {
            // A row of the table's row type: its columns, each its type,
            // length (-1: blank) and value; a number in its 8 bytes.
            QByteArray &a = m_run.arrays[0];
            const std::vector<Oid> &types = merged->columnTypes;
            const std::vector<int> &params = merged->columnParams;
            quint32 size = 4;
            for (size_t c = 0; c < types.size(); ++c) {
                const int i = params[c];
                size += 8 + (i < 0 || !vals[i] ? 0 : types[c] == kInt8 || types[c] == kFloat8 ? 8 : quint32(lens[i]));
            }
            // Written in place: a row is made for every line of a print.
            const qsizetype at = a.size();
            a.resize(at + 4 + qsizetype(size));
            char *p = a.data() + at;
            putBigEndian(p, size);
            putBigEndian(p, quint32(types.size()));
            for (size_t c = 0; c < types.size(); ++c) {
                const int i = params[c];
                putBigEndian(p, types[c]);
                if (i < 0 || !vals[i]) {
                    putBigEndian(p, quint32(-1));
                } else if (types[c] == kInt8 || types[c] == kFloat8) {
                    putBinary8(p, numbers[i]);
                } else {
                    putBigEndian(p, quint32(lens[i]));
                    if (lens[i] > 0)
                        std::memcpy(p, vals[i], size_t(lens[i]));
                    p += lens[i];
                }
            }
            for (int i = 0; i < n; ++i)
                m_run.bytes += size_t(vals[i] ? lens[i] : 0) + 8;
            m_run.dones.push_back(std::move(done));
            return;
        }
        for (int i = 0; i < n; ++i) {
            QByteArray &a = m_run.arrays[size_t(i)];
            m_run.bytes += size_t(vals[i] ? lens[i] : 0) + 4;
            if (m_run.binary[size_t(i)]) {
                if (!vals[i]) {
                    appendBigEndian(a, quint32(-1));
                    m_run.hasNull[size_t(i)] = 1;
                    continue;
                }
                appendBinary8(a, numbers[i]);
                continue;
            }
            a += first ? '{' : ',';
            appendArrayElement(a, vals[i], vals[i] ? lens[i] : 0);
        }
        m_run.dones.push_back(std::move(done));
        if (merged->key >= 0)
            m_run.keys.insert(std::lower_bound(m_run.keys.begin(), m_run.keys.end(), key), key);
    }
    // The writes of the run go into the pipeline: one as it is, more as one
    // statement over arrays, whose result tells each its changes.
    void sendRun()
    {
        if (m_run.dones.empty())
            return;
        roomBehindAhead(m_run.bytes);
        Run run = std::exchange(m_run, {});
        const int n = run.n;
        const size_t rows = run.dones.size();
        if (rows == 1) {
            QVarLengthArray<const char *, 16> vals(n);
            QVarLengthArray<int, 16> lens(n), fmts(n);
            for (int i = 0; i < n; ++i) {
                vals[i] = run.firstNulls[size_t(i)] ? nullptr : run.first[size_t(i)].constData();
                lens[i] = int(run.first[size_t(i)].size());
                fmts[i] = 0;
            }
            --m_statementsRun; // counted again as it is sent
            sendDeferred(nullptr, run.name, n, vals.data(), lens.data(), fmts.data(), std::move(run.dones.front()));
            return;
        }
        if (run.rows) {
            sendRows(run);
            return;
        }
        std::vector<QByteArray> &arrays = run.arrays;
        QVarLengthArray<const char *, 16> vals(n);
        QVarLengthArray<int, 16> lens(n), fmts(n);
        for (int i = 0; i < n; ++i) {
            QByteArray &a = arrays[size_t(i)];
            fmts[i] = run.binary[size_t(i)] ? 1 : 0;
            if (fmts[i])
                writeArrayHead(a, run.hasNull[size_t(i)], run.binary[size_t(i)], rows);
            else
                a += '}';
            vals[i] = a.constData();
            lens[i] = int(a.size());
        }
        if (m_pending.empty() && !PQenterPipelineMode(m_h))
            check(nullptr, false);
        sendBeforeIntoPipeline();
        const std::shared_ptr<Merged> merged = run.merged;
        if (merged->state != Merged::Prepared) {
            // A name of its own each time: one whose preparation was not
            // told back may be there all the same.
            merged->name = merged->base + "_m" + QByteArray::number(++merged->tries);
            if (!PQsendPrepare(m_h, merged->name.constData(), merged->sql.constData(), n, merged->arrayTypes.data())) {
                settle();
                check(nullptr, false);
            }
            merged->state = Merged::Sent;
            m_pending.push_back(Sent{nullptr, {}, {}, [merged](bool ran) {
                                         merged->state = ran ? Merged::Prepared : Merged::Unprepared;
                                     }});
        }
        if (!PQsendQueryPrepared(m_h, merged->name.constData(), n, vals.data(), lens.data(), fmts.data(), 0)) {
            settle();
            check(nullptr, false);
        }
        tellEachRow(std::move(run.dones), merged->key >= 0);
        if (!merged->table.isEmpty() && merged->rowsAskedIn != m_epoch)
            askRowType(merged);
    }
    // Whether a text run as it is may change a table's columns: anything but
    // one statement that only reads or writes rows.
    static bool mayChangeColumns(const QByteArray &sql)
    {
        static const QRegularExpression rows(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE)\\s[^;]*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        return !rows.match(QString::fromUtf8(sql)).hasMatch();
    }
    // The signature of a merged insert's table when it was checked in this
    // write transaction, with no statement since that may change a table's
    // columns; empty otherwise.
    QString checkedSignature(const Merged &merged) const
    {
        const auto it = m_facts.constFind(lowerName(unquotedName(QString::fromUtf8(merged.table))));
        if (it == m_facts.cend() || !checkedNow(*it) || it->checkedEpoch != m_epoch)
            return {};
        return it->signature;
    }
    // Whether the table's columns read in an earlier transaction hold in
    // this one: its signature, checked now, is the one they were read under
    // (a table made anew, or a column changed, has another). The run's first
    // insert into a table it opened then goes over rows too.
    bool rowTypeHolds(const Merged &merged) const
    {
        return !merged.rowsSignature.isEmpty() && checkedSignature(merged) == merged.rowsSignature;
    }
    // The table's columns for its merged insert over rows, asked behind an
    // insert into it (see Merged): told when the results come.
    void askRowType(const std::shared_ptr<Merged> &merged)
    {
        static const char *const sql =
            "SELECT c.reltype, t.typarray, a.attname, a.atttypid FROM pg_class c JOIN pg_type t ON t.oid = c.reltype"
            " JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.oid = to_regclass($1) AND c.relkind = 'r'"
            " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
        merged->rowsAskedIn = m_epoch;
        const QString signature = checkedSignature(*merged);
        const char *vals[1] = {merged->table.constData()};
        if (m_pending.empty() && !PQenterPipelineMode(m_h))
            check(nullptr, false);
        if (!PQsendQueryParams(m_h, sql, 1, nullptr, vals, nullptr, nullptr, 0)) {
            settle();
            check(nullptr, false);
        }
        std::vector<Oid> paramTypes;
        for (const Oid a : merged->arrayTypes) {
            const Oid e = binaryElementOf(a);
            paramTypes.push_back(e ? e : a == arrayTypeOf(kText) ? kText : Oid(0));
        }
        m_pending.push_back(Sent{nullptr, {}, [merged, paramTypes, epoch = m_epoch, signature](const PGresult *r) {
                                     std::vector<Oid> types;
                                     std::vector<int> params;
                                     int fed = 0;
                                     for (int i = 0; i < PQntuples(r); ++i) {
                                         const Oid t = Oid(std::strtoul(PQgetvalue(r, i, 3), nullptr, 10));
                                         const QString name = QString::fromUtf8(PQgetvalue(r, i, 2));
                                         const int p = int(merged->columns.indexOf(name));
                                         // Only columns whose values go as the merged arrays'
                                         // binary ones do, or as text.
                                         if (p >= 0 && (size_t(p) >= paramTypes.size() || t != paramTypes[size_t(p)] ||
                                                        (t != kInt8 && t != kFloat8 && t != kText)))
                                             return;
                                         fed += p >= 0;
                                         types.push_back(t);
                                         params.push_back(p);
                                     }
                                     if (types.empty() || fed != int(merged->columns.size()))
                                         return;
                                     merged->rowType = Oid(std::strtoul(PQgetvalue(r, 0, 0), nullptr, 10));
                                     merged->rowArray = Oid(std::strtoul(PQgetvalue(r, 0, 1), nullptr, 10));
                                     merged->columnTypes = std::move(types);
                                     merged->columnParams = std::move(params);
                                     merged->rowsIn = epoch;
                                     merged->rowsSignature = signature;
                                 },
                                 {}});
    }
    // A merged insert over the table's rows into the pipeline.
    void sendRows(Run &run)
    {
        const size_t rows = run.dones.size();
        const std::shared_ptr<Merged> merged = run.merged;
        QByteArray &a = run.arrays[0];
        writeArrayHead(a, false, merged->rowType, rows); // no blank row
        if (m_pending.empty() && !PQenterPipelineMode(m_h))
            check(nullptr, false);
        sendBeforeIntoPipeline();
        if (merged->rowsState != Merged::Prepared || merged->rowsPreparedFor != merged->rowArray) {
            // One for a table made anew since goes first.
            if (merged->rowsState == Merged::Prepared)
                sendTextIntoPipeline("DEALLOCATE " + merged->rowsName);
            merged->rowsName = merged->base + "_r" + QByteArray::number(++merged->tries);
            QByteArray sql = "INSERT INTO " + merged->table + " (";
            QByteArray picked;
            for (int i = 0; i < int(merged->columns.size()); ++i) {
                const QByteArray c = quoted(merged->columns[i]).toUtf8();
                sql += (i ? ", " : "") + c;
                picked += (i ? ", __r." : "__r.") + c;
            }
            sql += ") SELECT " + picked + " FROM unnest($1) AS __r" + merged->conflict;
            const Oid type = merged->rowArray;
            if (!PQsendPrepare(m_h, merged->rowsName.constData(), sql.constData(), 1, &type)) {
                settle();
                check(nullptr, false);
            }
            merged->rowsState = Merged::Sent;
            merged->rowsPreparedFor = type;
            m_pending.push_back(Sent{nullptr, {}, {}, [merged](bool ran) {
                                         merged->rowsState = ran ? Merged::Prepared : Merged::Unprepared;
                                     }});
        }
        const char *vals[1] = {a.constData()};
        const int lens[1] = {int(a.size())}, fmts[1] = {1};
        if (!PQsendQueryPrepared(m_h, merged->rowsName.constData(), 1, vals, lens, fmts, 0)) {
            settle();
            check(nullptr, false);
        }
        tellEachRow(std::move(run.dones), false);
    }
    // A merged write's result told to each of its rows (see sendRun).
    void tellEachRow(std::vector<std::function<void(int)>> rowDones, bool update)
    {
        auto dones = std::make_shared<std::vector<std::function<void(int)>>>(std::move(rowDones));
        auto told = std::make_shared<std::vector<int>>();
        m_pending.push_back(Sent{nullptr,
                                 [dones, told](int) {
                                     for (size_t r = 0; r < dones->size(); ++r)
                                         if ((*dones)[r])
                                             (*dones)[r]((*told)[r]);
                                 },
                                 [dones, told, update](const PGresult *r) {
                                     // An update returns the number of each row it changed; of an
                                     // insert only the rows inserted are counted, which the ones left
                                     // out (ON CONFLICT DO NOTHING) are not told: as many rows as
                                     // were left out are told 0, the last ones.
                                     const size_t rows = dones->size();
                                     told->assign(rows, update ? 0 : 1);
                                     if (update) {
                                         for (int i = 0; i < PQntuples(r); ++i) {
                                             const long long at = std::atoll(PQgetvalue(r, i, 0)) - 1;
                                             if (at >= 0 && size_t(at) < rows)
                                                 ++(*told)[size_t(at)];
                                         }
                                         return;
                                     }
                                     const char *c = PQcmdTuples(const_cast<PGresult *>(r));
                                     const size_t inserted = c && *c ? size_t(std::atoll(c)) : rows;
                                     for (size_t i = std::min(inserted, rows); i < rows; ++i)
                                         (*told)[i] = 0;
                                 }});
        if (m_pending.size() >= kDeferredAtMost)
            settle();
    }
    void sendDeferred(PostgresStatement *st, const QByteArray &name, int n, const char *const *vals, const int *lens,
                      const int *fmts, std::function<void(int)> done)
    {
        size_t bytes = 0;
        for (int i = 0; i < n; ++i)
            bytes += size_t(vals[i] ? lens[i] : 0) + 4;
        roomBehindAhead(bytes);
        ++m_statementsRun;
        if (m_pending.empty() && !PQenterPipelineMode(m_h))
            check(nullptr, false);
        sendBeforeIntoPipeline();
        if (!PQsendQueryPrepared(m_h, name.constData(), n, vals, lens, fmts, 0)) {
            settle();
            check(nullptr, false);
        }
        m_pending.push_back(Sent{st, std::move(done), {}, {}});
        if (m_pending.size() >= kDeferredAtMost)
            settle();
    }
    // A statement that is reset or goes while its result waits in a
    // pipeline (a read sent ahead, a write whose rows are read): its result
    // is let go, and nobody is told of it.
    void forget(const PostgresStatement *st)
    {
        for (std::vector<Sent> *v : {&m_pending, &m_batch})
            for (Sent &x : *v)
                if (x.st == st) {
                    x.st = nullptr;
                    x.done = {};
                }
    }
    // What was asked to run before the next statement, and a text without
    // parameters, into the pipeline of the writes that wait (in pipeline
    // mode); a failure of either is told where the pipeline is finished.
    void sendBeforeIntoPipeline()
    {
        for (const QByteArray &b : takeBefore(false))
            sendTextIntoPipeline(b);
    }
    void sendTextIntoPipeline(const QByteArray &sql)
    {
        if (!PQsendQueryParams(m_h, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
            settle();
            check(nullptr, false);
        }
        m_pending.push_back(Sent{nullptr, {}, {}, {}});
    }
    // The few texts asked to run before others (a cache's clearing and its
    // marks, at every save) translated once.
    QByteArray translatedBefore(const QString &sql)
    {
        if (const auto at = m_beforeTexts.constFind(sql); at != m_beforeTexts.cend())
            return *at;
        if (m_beforeTexts.size() >= 256)
            m_beforeTexts.clear();
        return *m_beforeTexts.insert(sql, translate(sql).sql);
    }
    // What waits to run before the next statement; with reading, also what
    // waits for the next read (see execBeforeRead).
    std::vector<QByteArray> takeBefore(bool reading)
    {
        m_beginPending = false;
        std::vector<QByteArray> out = std::exchange(m_before, {});
        // Those asked before a transaction run before it begins (beginWrite
        // sends what waits first): a rollback takes back only those of its own.
        if (reading)
            for (BeforeRead &b : std::exchange(m_beforeRead, {}))
                out.push_back(std::move(b.sql));
        return out;
    }
    bool nothingBefore() const { return m_before.empty() && m_beforeRead.empty(); }
    // The transaction ended: what waits for a read and was asked in it
    // stays only if it committed.
    void endReadsWaiting(bool committed)
    {
        if (committed) {
            for (BeforeRead &b : m_beforeRead)
                b.ofTransaction = false;
            return;
        }
        m_beforeRead.erase(std::remove_if(m_beforeRead.begin(), m_beforeRead.end(),
                                          [](const BeforeRead &b) { return b.ofTransaction; }),
                           m_beforeRead.end());
    }
    // A read sent ahead (see Statement::sendAhead): behind the writes that
    // wait, flushed to the server, not waited for. Little else goes into
    // the pipeline behind it before its result is taken (with everything
    // before it): its rows may fill what the socket holds while the server
    // waits for them to be read, and a large write sent behind would then
    // wait for the server forever (see roomBehindAhead).
    bool sendAhead(PostgresStatement *st, const QByteArray &name, int n, const char *const *vals, const int *lens,
                   const int *fmts)
    {
        // In a write transaction only while its writes are deferred (they
        // go with the read); outside one a read goes on its own.
        if (!m_h || (!m_deferring && !m_snapshotReader && inTransaction()) || m_batching || m_deferredFailure ||
            !nothingBefore())
            return false;
        takeAhead();
        const bool alone = !inTransaction();
        sendRun();
        if (m_pending.empty() && !PQenterPipelineMode(m_h))
            return false;
        if (!PQsendQueryPrepared(m_h, name.constData(), n, vals, lens, fmts, 0)) {
            settle();
            check(nullptr, false);
        }
        ++m_statementsRun;
        m_pending.push_back(Sent{st, {}, {}, {}});
        // Outside a transaction nothing goes behind it (whatever runs next
        // takes it first): its sync goes with it, so that taking it waits
        // for nothing the server has not answered.
        m_aheadSynced = alone;
        if (m_aheadSynced) {
            PQpipelineSync(m_h);
        } else {
            PQsendFlushRequest(m_h);
            PQflush(m_h);
        }
        m_ahead = true;
        m_behindAhead = 0;
        return true;
    }
    // The read sent ahead and what went before it, taken (one wait, for
    // what the server has most likely answered already).
    void takeAhead()
    {
        if (m_ahead)
            finishDeferred();
    }
    // A write of `bytes` about to go behind a read sent ahead: a few small
    // ones fit in what the socket holds whatever the server does, larger
    // ones wait for the read to be taken.
    void roomBehindAhead(size_t bytes)
    {
        if (m_ahead && (m_behindAhead += bytes) > kBehindAheadAtMost)
            takeAhead();
    }
    // A statement's DEALLOCATE, sent behind the writes that wait when some
    // do (a statement may go while its writes are on their way).
    bool deallocateBehindPending(const QByteArray &name)
    {
        takeAhead();
        sendRun();
        if (m_pending.empty())
            return false;
        const QByteArray sql = "DEALLOCATE " + name;
        if (PQsendQueryParams(m_h, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            m_pending.push_back(Sent{nullptr, {}, {}, {}});
        return true;
    }
    // The deferred writes go to the server now; throws the first refusal
    // among them, and again on every later call until the rollback (a
    // refusal that reached a destructor, which lets it go, is told by the
    // next call with its own words).
    void settle()
    {
        if (m_deferredFailure)
            std::rethrow_exception(m_deferredFailure);
        sendRun();
        if (!m_pending.empty())
            finishDeferred();
    }
    void finishDeferred(PGresult **last = nullptr)
    {
        m_ahead = false;
        try {
            finishPipeline(std::exchange(m_pending, {}), last);
        } catch (...) {
            // Outside a transaction (a read sent ahead on its own) there is
            // nothing to roll back: the failure is told once.
            if (m_deferring || inTransaction())
                m_deferredFailure = std::current_exception();
            throw;
        }
    }
    // Ends the pipeline of the statements sent: a sync, every result taken,
    // pipeline mode left; then each statement's result in the order sent
    // (a read's rows to its statement, the count of changes to its done).
    // Throws the first failure in that order. With last, the final
    // statement's result is handed back unchecked (once the ones before it
    // all succeeded) instead.
    void finishPipeline(std::vector<Sent> sent, PGresult **last = nullptr)
    {
        // Every result is taken before any is looked at, so that the
        // connection is out of pipeline mode whatever is thrown.
        std::vector<PGresult *> results(sent.size(), nullptr);
        bool synced = false;
        if (std::exchange(m_aheadSynced, false)) {
            // Sent with its sync: a wait only when its answer is not here yet.
            synced = true;
            PQconsumeInput(m_h);
            if (PQisBusy(m_h))
                ++m_roundTrips;
        } else {
            ++m_roundTrips;
            synced = PQpipelineSync(m_h) == 1;
        }
        if (synced) {
            for (size_t i = 0; i < sent.size(); ++i) {
                results[i] = PQgetResult(m_h);
                if (!results[i])
                    break; // the connection is gone
                while (PGresult *extra = PQgetResult(m_h))
                    PQclear(extra);
            }
            if (PGresult *r = PQgetResult(m_h)) // the sync's
                PQclear(r);
        }
        PQexitPipelineMode(m_h);
        std::exception_ptr failed;
        for (size_t i = 0; i < sent.size(); ++i) {
            PGresult *r = results[i];
            if (sent[i].ran)
                sent[i].ran(r && PQresultStatus(r) == PGRES_COMMAND_OK);
            if (last && i + 1 == sent.size()) {
                if (failed) {
                    if (r)
                        PQclear(r);
                    break;
                }
                *last = r;
                return;
            }
            if (failed || !r || (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)) {
                if (!failed) {
                    try {
                        // A statement left out after an earlier error is no
                        // error of its own: the earlier one is reported.
                        check(r, false);
                        throw DbError(ErrorKind::General, QStringLiteral("A batch ended before its statements ran"));
                    } catch (...) {
                        failed = std::current_exception();
                    }
                }
                if (r)
                    PQclear(r);
                continue;
            }
            noteChanges(r);
            const int changed = m_changes;
            if (sent[i].result)
                sent[i].result(r);
            if (PQresultStatus(r) == PGRES_TUPLES_OK && sent[i].st)
                sent[i].st->receive(r);
            else
                PQclear(r);
            if (sent[i].done) {
                try {
                    sent[i].done(changed);
                } catch (...) {
                    failed = std::current_exception();
                }
            }
        }
        if (failed)
            std::rethrow_exception(failed);
    }
    bool inTransaction() const override
    {
        if (!m_h)
            return false;
        if (m_beginPending)
            return true;
        // A read sent ahead on its own keeps the connection busy (the
        // server's status says active), not in a transaction.
        if (m_aheadSynced)
            return false;
        const PGTransactionStatusType s = PQtransactionStatus(m_h);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }

    QStringList tableNames() override
    {
        QStringList out;
        auto st = prepare(QStringLiteral(
            "SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
            " WHERE n.nspname = current_schema() AND c.relkind = 'r' ORDER BY c.relname"));
        while (st->step())
            out << definedName(st->columnText(0), st->columnText(1));
        return out;
    }
    bool tableExists(const QString &table) override { return !storedName(table).isEmpty(); }

    // A statement kept in `st` for this connection, prepared at its first use.
    Statement *definition(std::unique_ptr<Statement> &st, const QString &sql)
    {
        if (!st)
            st = prepare(sql);
        st->reset();
        return st.get();
    }
    // The table's signature in the catalog (see tableSignature), and its
    // row there: oid, name, comment, signature, fill factor (a change of it
    // writes the class row anew, so the signature tells it too). Null when there is no such
    // table.
    Statement *tableRow(const QString &table)
    {
        // Every row the catalog holds of a table is written anew, with the
        // writing transaction's id as its xmin, by whatever changes it: its
        // class row (a column added, a conversion's new table, which also
        // has a new oid), each column's row and default, each index's class
        // row and index row, and the comments, which hold the fields' and
        // indexes' definitions. Their oids and xmins together are the
        // signature: the same, the table is as it was read. A change by
        // another connection, committed, is seen by the next open; what
        // only the server changes in place (a vacuum's counts) is not part
        // of it.
        Statement *t = definition(m_defTable, QStringLiteral(
            "SELECT c.oid, c.relname, obj_description(c.oid, 'pg_class'), concat_ws(':', c.oid, c.xmin,"
            " (SELECT string_agg(concat_ws('.', a.attnum, a.xmin, d.xmin), ',' ORDER BY a.attnum) FROM pg_attribute a"
            " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE a.attrelid = c.oid),"
            " (SELECT string_agg(concat_ws('.', i.indexrelid, i.xmin, x.xmin), ',' ORDER BY i.indexrelid) FROM pg_index i"
            " JOIN pg_class x ON x.oid = i.indexrelid WHERE i.indrelid = c.oid),"
            " (SELECT string_agg(concat_ws('.', e.objoid, e.objsubid, e.xmin), ',' ORDER BY e.objoid, e.objsubid)"
            " FROM (SELECT c.oid UNION ALL SELECT i.indexrelid FROM pg_index i WHERE i.indrelid = c.oid) AS w(o)"
            " JOIN pg_description e ON e.objoid = w.o AND e.classoid = 'pg_class'::regclass)),"
            " (SELECT substr(o, 12) FROM unnest(c.reloptions) o WHERE o LIKE 'fillfactor=%')"
            " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
            " WHERE n.nspname = current_schema() AND c.relkind = 'r' AND c.relname = ?"));
        t->bind(1, lowerName(table));
        if (!t->step()) {
            t->reset();
            return nullptr;
        }
        return t;
    }
    TableDef readTableDef(const QString &table) override
    {
        TableDef def;
        // Asked at every open of a table: its look-ups are prepared once per
        // connection, and what they told is kept while the table's
        // signature stays (one look-up instead of three, none again in the
        // write transaction that looked).
        if (const auto it = m_facts.constFind(lowerName(table)); it != m_facts.cend() && checkedNow(*it)) {
            noteDefinedColumns(it->def);
            return it->def;
        }
        Statement *t = tableRow(table);
        if (!t)
            throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + table, table);
        const qint64 oid = t->columnInt64(0);
        const QString comment = t->columnText(2);
        const QString signature = t->columnText(3);
        def.name = definedName(t->columnText(1), comment);
        def.fillFactor = t->columnIsNull(4) ? 0 : t->columnText(4).toInt();
        t->reset();
        TableFacts &facts = m_facts[lowerName(table)];
        if (!facts.signature.isEmpty() && facts.signature == signature) {
            markChecked(facts);
            noteDefinedColumns(facts.def);
            return facts.def;
        }
        facts = TableFacts{};
        const QStringList pk = comment.section(QLatin1Char('\t'), 1, 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        Statement *cols = definition(m_defColumns, QStringLiteral(
            "SELECT a.attname, col_description(a.attrelid, a.attnum), a.attnotnull, pg_get_expr(d.adbin, d.adrelid)"
            " FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
            " WHERE a.attrelid = ? AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> '__rid' ORDER BY a.attnum"));
        cols->bind(1, oid);
        while (cols->step()) {
            FieldDef f;
            const QString c = cols->columnText(1);
            f.name = c.isEmpty() ? cols->columnText(0) : c.section(QLatin1Char('\t'), 0, 0);
            values::fromDeclType(c.isEmpty() ? QStringLiteral("TEXT") : c.section(QLatin1Char('\t'), 1), f);
            f.required = cols->columnInt64(2) != 0;
            if (!cols->columnIsNull(3))
                f.defaultValue = defaultOf(f, cols->columnText(3));
            def.fields.append(f);
        }
        for (const QString &k : pk)
            if (const FieldDef *f = def.field(k))
                def.primaryKey << f->name;
        noteDefinedColumns(def);
        // Each index the engine made says in its comment what it is:
        // "name<TAB>flags<TAB>field,field" (flags: u unique, c without
        // regard to case, d descending); the primary key's has no name.
        Statement *ix = definition(m_defIndexes, QStringLiteral(
            "SELECT obj_description(i.indexrelid, 'pg_class') FROM pg_index i WHERE i.indrelid = ? ORDER BY i.indexrelid"));
        ix->bind(1, oid);
        while (ix->step()) {
            const QStringList parts = ix->columnText(0).split(QLatin1Char('\t'));
            if (parts.size() < 3 || parts[0].isEmpty())
                continue;
            IndexDef d;
            d.name = parts[0];
            d.unique = parts[1].contains(QLatin1Char('u'));
            d.caseInsensitive = parts[1].contains(QLatin1Char('c'));
            d.descending = parts[1].contains(QLatin1Char('d'));
            for (const QString &f : parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (const FieldDef *fd = def.field(f))
                    d.fields << fd->name;
            def.indexes.append(d);
        }
        facts.def = def;
        facts.signature = signature;
        markChecked(facts);
        return def;
    }

    bool mayHaveOtherUniqueIndexes(const QString &table) override
    {
        // Kept with what readTableDef kept, while the signature stays.
        TableFacts *kept = nullptr;
        if (const auto it = m_facts.find(lowerName(table)); it != m_facts.end() && !it->signature.isEmpty()) {
            bool same = checkedNow(*it);
            if (!same) {
                Statement *t = tableRow(table);
                same = t && t->columnText(3) == it->signature;
                if (t)
                    t->reset();
                if (same)
                    markChecked(*it);
            }
            if (same) {
                if (it->otherUnique)
                    return *it->otherUnique;
                kept = &*it;
            }
        }
        // Not the row id's, nor the primary key's, nor one whose comment
        // says the engine made it unique (see createTable).
        Statement *st = definition(m_otherUnique, QStringLiteral(
            "SELECT count(*) FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON"
            " n.oid = c.relnamespace JOIN pg_class x ON x.oid = i.indexrelid WHERE n.nspname = current_schema()"
            " AND c.relname = ? AND i.indisunique AND NOT (i.indnatts = 1 AND i.indkey[0] = (SELECT a.attnum FROM"
            " pg_attribute a WHERE a.attrelid = c.oid AND a.attname = '__rid')) AND lower(x.relname) <> c.relname"
            " || '.__pk' AND NOT (i.indpred IS NULL AND split_part(coalesce(obj_description(x.oid, 'pg_class'), ''),"
            " chr(9), 2) LIKE '%u%')"));
        st->bind(1, lowerName(table));
        const bool other = !st->step() || st->columnInt64(0) != 0;
        st->reset();
        if (kept)
            kept->otherUnique = other;
        return other;
    }

    void createTable(const TableDef &def) override
    {
        const QString t = quoted(def.name);
        QStringList cols;
        for (const FieldDef &f : def.fields) {
            QString c = quoted(f.name) + QLatin1Char(' ') + storageType(f.type);
            if (f.required)
                c += QStringLiteral(" NOT NULL");
            if (!f.defaultValue.isNull())
                c += QStringLiteral(" DEFAULT ") +
                     defaultLiteral(values::toStorage(f.type, values::coerce(f.type, f.size, f.defaultValue)));
            cols << c;
        }
        // Last, so that an INSERT without a column list fills the fields.
        cols << QStringLiteral("__rid bigint GENERATED BY DEFAULT AS IDENTITY UNIQUE");
        QStringList sql;
        QString storage;
        if (def.fillFactor > 0 && def.fillFactor < 100)
            storage = QStringLiteral(" WITH (fillfactor = %1)").arg(std::max(def.fillFactor, 10));
        sql << QStringLiteral("CREATE TABLE %1 (%2)%3").arg(t, cols.join(QStringLiteral(", ")), storage);
        sql << QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(t, literal(def.name + QLatin1Char('\t') + def.primaryKey.join(QLatin1Char(','))));
        for (const FieldDef &f : def.fields)
            sql << QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                       .arg(t, quoted(f.name), literal(f.name + QLatin1Char('\t') + values::declType(f)));
        // The primary key as a unique index (blank allowed, as in SQLite),
        // blank first as the engine orders.
        if (!def.primaryKey.isEmpty()) {
            QStringList parts;
            for (const QString &k : def.primaryKey)
                parts << kPostgresDialect.indexTerm(quoted(k), false);
            const QString name = quoted(def.name + QStringLiteral(".__pk"));
            sql << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(name, t, parts.join(QStringLiteral(", ")));
        }
        for (const IndexDef &ix : def.indexes) {
            QStringList parts;
            for (const QString &f : ix.fields) {
                const FieldDef *fd = def.field(f);
                parts << kPostgresDialect.orderTerm(quoted(f), ix.caseInsensitive && fd && values::isText(fd->type),
                                                    ix.descending);
            }
            // A walk orders by the index's fields and then the row id.
            if (!ix.unique)
                parts << (ix.descending ? QStringLiteral("__rid DESC") : QStringLiteral("__rid"));
            const QString name = quoted(def.name + QLatin1Char('.') + ix.name);
            QString flags;
            if (ix.unique)
                flags += QLatin1Char('u');
            if (ix.caseInsensitive)
                flags += QLatin1Char('c');
            if (ix.descending)
                flags += QLatin1Char('d');
            sql << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), name, t, parts.join(QStringLiteral(", ")));
            sql << QStringLiteral("COMMENT ON INDEX %1 IS %2")
                       .arg(name, literal(ix.name + QLatin1Char('\t') + flags + QLatin1Char('\t') + ix.fields.join(QLatin1Char(','))));
        }
        for (const QString &s : sql)
            exec(s);
        m_columns.clear();
        m_facts.clear();
        m_tableNames.clear();
        noteDefinedColumns(def);
    }
    void dropTable(const QString &table) override
    {
        if (storedName(table).isEmpty())
            throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + table, table);
        exec(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
        m_columns.clear();
        m_facts.clear();
        m_tableNames.clear();
    }

    QString quoteIdentifier(const QString &name) const override { return quoted(name); }
    QString rowIdColumn() const override { return QStringLiteral("__rid"); }
    const Dialect &dialect() const override { return kPostgresDialect; }

    // Fails with the error of a result that is not a success; null results
    // and a connection gone are a lost connection.
    void check(PGresult *r, bool clearOnFail)
    {
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY)
            return;
        const QByteArray state = r && PQresultErrorField(r, PG_DIAG_SQLSTATE) ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
        const QString msg = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_h)).trimmed();
        const QString column = r && PQresultErrorField(r, PG_DIAG_COLUMN_NAME) ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_COLUMN_NAME)) : QString();
        const QString table = r && PQresultErrorField(r, PG_DIAG_TABLE_NAME) ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_TABLE_NAME)) : QString();
        if (r && clearOnFail)
            PQclear(r);
        const bool lost = !m_h || PQstatus(m_h) != CONNECTION_OK || state.startsWith("08") || state == "57P01" ||
                          state == "57P02" || state == "57P03";
        if (lost)
            throw DbError(ErrorKind::ConnectionLost,
                          QStringLiteral("Database %1: de verbinding met de server %2 is verbroken.").arg(m_alias, m_server));
        if (state == "23505")
            throw DbError(ErrorKind::KeyViolation, QStringLiteral("Key violation."));
        if (state == "23502") {
            const QString field = definedColumn(table, column);
            throw DbError(ErrorKind::RequiredField, QStringLiteral("Field '%1' must have a value").arg(field), field);
        }
        if (state == "42P01") {
            const QString name = msg.section(QLatin1Char('"'), 1, 1);
            throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + name, name);
        }
        if (state == "53100")
            throw DbError(ErrorKind::DiskFull,
                          QStringLiteral("Database %1: de schijf van de server %2 is vol.").arg(m_alias, m_server));
        if (state == "55P03" || state == "40P01" || state == "40001")
            throw DbError(ErrorKind::Busy, QStringLiteral("Database is busy: database %1 op de server %2 is bezet door een "
                                                          "andere gebruiker.")
                                               .arg(m_alias, m_server));
        if (state == "25P02")
            throw abortedTransaction();
        if (state == "22021")
            throw nulTekenFout();
        if (state == "25006")
            throw DbError(ErrorKind::ReadOnly,
                          QStringLiteral("Database %1 op de server %2 is alleen te lezen.").arg(m_alias, m_server));
        throw DbError(ErrorKind::General, msg);
    }
    DbError abortedTransaction() const
    {
        return DbError(ErrorKind::General, QStringLiteral("Database %1 op de server %2: de transactie is door een eerdere "
                                                          "fout afgebroken en kan alleen worden teruggedraaid.")
                                               .arg(m_alias, m_server));
    }
    // A write inside a transaction runs in a savepoint of its own, so that
    // a refusal (a duplicate key, a blank required field) leaves the
    // transaction whole, as SQLite leaves it; otherwise an error ends the
    // transaction on the server. The savepoint, the statement and the
    // release go in one round trip (a pipeline); a refused statement costs
    // one more, the rollback to the savepoint. A transaction that is one
    // statement's own needs none (the whole is rolled back).
    PGresult *execPrepared(const QByteArray &name, int n, const char *const *vals, const int *lens, const int *fmts,
                           bool write)
    {
        if (!m_deferredFailure) {
            takeAhead();
            sendRun();
        }
        if (!m_pending.empty() || m_deferredFailure) {
            if (!write && !m_deferredFailure && nothingBefore()) {
                // A read goes behind the writes that wait, in one round
                // trip, and sees them.
                if (!PQsendQueryPrepared(m_h, name.constData(), n, vals, lens, fmts, 0)) {
                    settle();
                    return nullptr;
                }
                ++m_statementsRun;
                m_pending.push_back(Sent{nullptr, {}, {}, {}});
                PGresult *r = nullptr;
                finishDeferred(&r);
                return r;
            }
            settle();
        }
        ++m_statementsRun;
        const bool around =
            write && m_statementRollback && (m_beginPending || PQtransactionStatus(m_h) == PQTRANS_INTRANS);
        if ((!around && nothingBefore()) || !PQenterPipelineMode(m_h)) {
            flushBefore();
            ++m_roundTrips;
            return PQexecPrepared(m_h, name.constData(), n, vals, lens, fmts, 0);
        }
        // What was asked to run before, then the statement (with its
        // savepoint around it), in one round trip.
        const std::vector<QByteArray> before = takeBefore(true);
        for (const QByteArray &b : before)
            PQsendQueryParams(m_h, b.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (around)
            PQsendQueryPrepared(m_h, "__save", 0, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(m_h, name.constData(), n, vals, lens, fmts, 0);
        if (around)
            PQsendQueryPrepared(m_h, "__release", 0, nullptr, nullptr, nullptr, 0);
        ++m_roundTrips;
        PQpipelineSync(m_h);
        // One result per command, each followed by a null, then the sync's.
        const size_t sent = before.size() + (around ? 3 : 1);
        std::vector<PGresult *> res(sent, nullptr);
        size_t got = 0;
        int nulls = 0;
        while (nulls < 2) {
            PGresult *r = PQgetResult(m_h);
            if (!r) {
                ++nulls;
                continue;
            }
            nulls = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (got < sent)
                res[got++] = r;
            else
                PQclear(r);
        }
        PQexitPipelineMode(m_h);
        const auto ok = [](PGresult *r) {
            return r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
        };
        // The first failure is the error: of what ran before, or the
        // savepoint's (the statement did not run), or the statement's.
        size_t at = 0;
        while (at + 1 < sent && ok(res[at]) && (at < before.size() || (around && at == before.size())))
            ++at;
        PGresult *out = res[at];
        for (PGresult *r : res)
            if (r != out)
                PQclear(r);
        if (around && at == before.size() + 1 && !ok(out) && PQtransactionStatus(m_h) == PQTRANS_INERROR) {
            ++m_roundTrips;
            PQclear(PQexec(m_h, "ROLLBACK TO SAVEPOINT __statement; RELEASE SAVEPOINT __statement"));
        }
        return out;
    }
    // Runs at once what was asked to run before the next statement.
    // What was asked to run before, on its own round trip (behind the
    // writes that wait).
    void flushBefore()
    {
        settle();
        if (nothingBefore())
            return;
        QByteArray text;
        for (const QByteArray &b : takeBefore(true))
            text += (text.isEmpty() ? "" : "; ") + b;
        ++m_roundTrips;
        PGresult *r = PQexec(m_h, text.constData());
        check(r, true);
        PQclear(r);
    }
    void noteChanges(PGresult *r)
    {
        const char *n = PQcmdTuples(r);
        m_changes = n && *n ? std::atoi(n) : 0;
    }
    PGconn *handle() const { return m_h; }
    bool batching() const { return m_batching; }
    quint64 statementsRun() const { return m_statementsRun; }
    quint64 roundTrips() const { return m_roundTrips; }
    // The column of a result as defined (its name and declared type), or
    // null for an expression.
    const ColumnInfo *columnInfo(Oid table, int column)
    {
        if (table == 0 || column <= 0)
            return nullptr;
        const quint64 key = (quint64(table) << 16) | quint64(column);
        auto it = m_columns.find(key);
        if (it == m_columns.end()) {
            settle();
            PGresult *r = PQexecParams(m_h, "SELECT attnum, attname, col_description(attrelid, attnum) FROM pg_attribute"
                                            " WHERE attrelid = $1::oid AND attnum > 0",
                                       1, nullptr, paramPtr(QByteArray::number(table)), nullptr, nullptr, 0);
            check(r, true);
            for (int i = 0; i < PQntuples(r); ++i) {
                ColumnInfo ci;
                const QString c = QString::fromUtf8(PQgetvalue(r, i, 2));
                ci.name = c.isEmpty() ? QString::fromUtf8(PQgetvalue(r, i, 1)) : c.section(QLatin1Char('\t'), 0, 0);
                ci.decl = c.section(QLatin1Char('\t'), 1);
                m_columns.insert((quint64(table) << 16) | quint64(std::atoi(PQgetvalue(r, i, 0))), ci);
            }
            PQclear(r);
            it = m_columns.find(key);
            if (it == m_columns.end())
                it = m_columns.insert(key, ColumnInfo{});
        }
        return it->name.isEmpty() ? nullptr : &*it;
    }

private:
    static const char *const *paramPtr(const QByteArray &b)
    {
        static thread_local const char *p[1];
        p[0] = b.constData();
        return p;
    }
    QString scalarText(const QString &sql)
    {
        flushBefore();
        ++m_roundTrips;
        PGresult *r = PQexec(m_h, sql.toUtf8().constData());
        check(r, true);
        const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }
    static QString definedName(const QString &stored, const QString &comment)
    {
        const QString n = comment.section(QLatin1Char('\t'), 0, 0);
        return n.compare(stored, Qt::CaseInsensitive) == 0 ? n : stored;
    }
    QString storedName(const QString &table)
    {
        auto st = prepare(QStringLiteral(
            "SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_class c JOIN pg_namespace n ON"
            " n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' AND c.relname = ?"));
        st->bind(1, lowerName(table));
        return st->step() ? definedName(st->columnText(0), st->columnText(1)) : QString();
    }
    QString definedColumn(const QString &table, const QString &column)
    {
        // Known from the table's definition, read when it was made or opened
        // (a transaction that failed cannot ask the catalog).
        const auto known = m_definedColumns.constFind(table + QLatin1Char('/') + column);
        if (known != m_definedColumns.cend())
            return *known;
        if (table.isEmpty() || column.isEmpty() || !m_h || PQstatus(m_h) != CONNECTION_OK || inTransaction())
            return column;
        try {
            auto st = prepare(QStringLiteral(
                "SELECT col_description(a.attrelid, a.attnum) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
                " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relname = ?"
                " AND a.attname = ?"));
            st->bind(1, table);
            st->bind(2, column);
            if (st->step() && !st->columnText(0).isEmpty())
                return st->columnText(0).section(QLatin1Char('\t'), 0, 0);
        } catch (const DbError &) {
        }
        return column;
    }
    void noteDefinedColumns(const TableDef &def)
    {
        for (const FieldDef &f : def.fields)
            m_definedColumns.insert(lowerName(def.name) + QLatin1Char('/') + lowerName(f.name), f.name);
    }
    static QString storageType(FieldType t) { return PostgresDialect::storageType(t); }
    static QString defaultLiteral(const QVariant &v)
    {
        switch (v.metaType().id()) {
        case QMetaType::LongLong:
        case QMetaType::Int: return QString::number(v.toLongLong());
        case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QStringLiteral("'\\x") + QString::fromLatin1(v.toByteArray().toHex()) + QStringLiteral("'::bytea");
        default: return literal(v.toString());
        }
    }
    static QVariant defaultOf(const FieldDef &f, QString text)
    {
        // pg_get_expr gives 'text'::text, 12 or '12.5'::double precision.
        const qsizetype cast = text.lastIndexOf(QStringLiteral("::"));
        if (cast > 0 && text.startsWith(QLatin1Char('\'')))
            text = text.left(cast);
        if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
            text = text.mid(1, text.size() - 2);
        return parseDefault(f, text);
    }

    QString m_alias;
    QString m_conninfo;
    int m_busyTimeoutMs = 0;
    bool m_snapshotReader = false; // see openSnapshotReader
    QString m_server;
    QString m_schema;
    PGconn *m_h = nullptr;
    quint64 m_statementsRun = 0;
    // Raised at each write transaction and each statement that may change
    // a table's columns: the columns read for a merged insert over rows
    // hold within one (see Merged).
    quint64 m_epoch = 0;
    quint64 m_roundTrips = 0; // of statements run (not prepared or described)
    std::shared_ptr<Link> m_link;
    std::unique_ptr<Statement> m_defTable, m_defColumns, m_defIndexes; // see readTableDef
    // What the catalog told of a table as stored (by its name in lower
    // case), with the signature it had then (see readTableDef).
    struct TableFacts
    {
        QString signature;
        TableDef def;
        std::optional<bool> otherUnique; // see mayHaveOtherUniqueIndexes
        quint64 checkedIn = 0; // the write transaction whose lock held when the signature was read
        quint64 checkedEpoch = 0; // and m_epoch then
    };
    QHash<QString, TableFacts> m_facts;
    quint64 m_writes = 0; // write transactions begun
    // Whether facts checked stand without a look-up: inside the write
    // transaction they were checked in, whose lock keeps every table
    // change of the program out (each takes the schema's write lock).
    bool checkedNow(const TableFacts &f) const
    {
        return f.checkedIn != 0 && f.checkedIn == lockHeld();
    }
    // The facts' signature was read, or found the same, now.
    void markChecked(TableFacts &f) const
    {
        f.checkedIn = lockHeld();
        f.checkedEpoch = m_epoch;
    }
    // The write transaction whose lock holds now; 0 for none.
    quint64 lockHeld() const { return !m_beginPending && inTransaction() ? m_writes : 0; }
    std::unique_ptr<Statement> m_otherUnique; // see mayHaveOtherUniqueIndexes
    quint64 m_statementNo = 0;
    bool m_batching = false;
    std::vector<Sent> m_batch;
    bool m_deferring = false;    // see deferWrites
    std::vector<Sent> m_pending; // deferred writes, in pipeline mode while any wait
    bool m_ahead = false;        // a read sent ahead among them (see sendAhead)
    bool m_aheadSynced = false;  // sent outside a transaction, with its sync
    size_t m_behindAhead = 0;    // the bytes of the writes sent behind it
    Run m_run;                   // deferred writes not yet in the pipeline (see Merged)
    std::exception_ptr m_deferredFailure; // the refusal among them, until the rollback
    std::vector<QByteArray> m_before; // see execBeforeNext
    struct BeforeRead
    {
        QByteArray sql;
        bool ofTransaction; // asked in the transaction still open
    };
    std::vector<BeforeRead> m_beforeRead; // see execBeforeRead
    QHash<QString, QByteArray> m_beforeTexts; // see translatedBefore
    bool m_beginPending = false;      // BEGIN waits in m_before (see beginWrite)
    quint64 m_version = 0;
    int m_changes = 0;
    bool m_statementRollback = true; // see execPrepared
    QHash<quint64, ColumnInfo> m_columns;
    QHash<QString, QString> m_tableNames;
    QHash<QString, QString> m_definedColumns; // "table/column" as stored -> the field's name as defined
};

PostgresStatement::~PostgresStatement()
{
    if (m_link->conn)
        m_link->conn->forget(this);
    reset();
    if (m_desc)
        PQclear(m_desc);
    PGconn *h = m_link->conn ? m_link->conn->handle() : nullptr;
    // The merged form is there once its preparation came back, and may be
    // while it is on its way (behind writes that wait).
    const bool merged = m_merge && m_merge->state != Merged::Unprepared;
    const bool rows = m_merge && m_merge->rowsState != Merged::Unprepared;
    if (h && m_link->conn->deallocateBehindPending(m_name)) {
        for (const auto &v : m_limited)
            m_link->conn->deallocateBehindPending(v.second);
        if (merged)
            m_link->conn->deallocateBehindPending(m_merge->name);
        if (rows)
            m_link->conn->deallocateBehindPending(m_merge->rowsName);
    } else if (h && PQstatus(h) == CONNECTION_OK && PQtransactionStatus(h) != PQTRANS_INERROR) {
        QByteArray sql = "DEALLOCATE " + m_name;
        for (const auto &v : m_limited)
            sql += "; DEALLOCATE " + v.second;
        if (m_merge && m_merge->state == Merged::Prepared)
            sql += "; DEALLOCATE " + m_merge->name;
        if (m_merge && m_merge->rowsState == Merged::Prepared)
            sql += "; DEALLOCATE " + m_merge->rowsName;
        PGresult *r = PQexec(h, sql.constData());
        PQclear(r);
    }
}

const QByteArray &PostgresStatement::limitedName(const QByteArray &limit)
{
    for (const auto &v : m_limited)
        if (v.first == limit)
            return v.second;
    const QByteArray name = m_name + "_" + limit;
    conn().settle();
    PGresult *r = PQprepare(conn().handle(), name.constData(), (m_unlimited + limit).constData(), m_limitParam - 1, nullptr);
    conn().check(r, true);
    PQclear(r);
    m_limited.emplace_back(limit, name);
    return m_limited.back().second;
}

PostgresConnection &PostgresStatement::conn() const
{
    if (!m_link->conn || !m_link->conn->handle())
        throw DbError(ErrorKind::General, QStringLiteral("Database is not connected"));
    return *m_link->conn;
}

bool PostgresStatement::step()
{
    if (!m_res && m_ahead) {
        // Its result comes with what went before it.
        conn().takeAhead();
        m_ahead = false;
    }
    if (!m_res) {
        const Params p(*this);
        const int n = p.n;
        // A few limits get a variant each; others run with the parameter.
        const bool limited = m_limitParam > 0 && !m_null[size_t(m_limitParam - 1)] &&
                             (m_limited.size() < 8 || std::any_of(m_limited.begin(), m_limited.end(), [&](const auto &v) {
                                  return v.first == m_values[size_t(m_limitParam - 1)];
                              }));
        const QByteArray &name = limited ? limitedName(m_values[size_t(m_limitParam - 1)]) : m_name;
        PGresult *r = conn().execPrepared(name, limited ? n - 1 : n, p.vals.data(), p.lens.data(), p.fmts.data(), m_write);
        conn().check(r, true);
        conn().noteChanges(r);
        m_res = r;
        m_rows = PQntuples(r);
        m_row = -1;
    }
    if (m_row + 1 < m_rows) {
        ++m_row;
        return true;
    }
    m_row = m_rows;
    return false;
}

void PostgresStatement::send(std::function<void(int changes)> done)
{
    PostgresConnection &c = conn();
    if (!c.batching() && m_write && c.deferring()) {
        reset();
        const Params p(*this);
        c.defer(m_returning ? this : nullptr, m_name, m_merge, p.n, p.vals.data(), p.lens.data(), p.fmts.data(), std::move(done));
        return;
    }
    if (!c.batching()) {
        // Outside a batch it runs at once; a read's rows are stepped from
        // the first.
        reset();
        step();
        m_row = -1;
        const int changed = c.changes();
        if (done)
            done(changed);
        return;
    }
    reset();
    const Params p(*this);
    c.queue(m_write && !m_returning ? nullptr : this, m_name, p.n, p.vals.data(), p.lens.data(), p.fmts.data(), std::move(done));
}

void PostgresStatement::sendAhead()
{
    reset();
    PostgresConnection &c = conn();
    const Params p(*this);
    m_ahead = !m_write && m_limitParam == 0 && c.sendAhead(this, m_name, p.n, p.vals.data(), p.lens.data(), p.fmts.data());
}

void PostgresStatement::forgetAhead()
{
    m_ahead = false;
    if (m_link->conn)
        m_link->conn->forget(this);
}

void PostgresStatement::describe() const
{
    if (m_res || m_desc)
        return;
    conn().settle();
    m_desc = PQdescribePrepared(conn().handle(), m_name.constData());
    conn().check(m_desc, false);
}

int PostgresStatement::columnCount() const
{
    describe();
    return PQnfields(m_res ? m_res : m_desc);
}

const ColumnInfo *PostgresStatement::info(int c) const
{
    describe();
    const PGresult *r = m_res ? m_res : m_desc;
    return conn().columnInfo(PQftable(r, c), PQftablecol(r, c));
}

QString PostgresStatement::columnName(int c) const
{
    describe();
    const QString name = QString::fromUtf8(PQfname(m_res ? m_res : m_desc, c));
    // A column of a table keeps the name it was defined with, unless the
    // text gave it another (an alias).
    if (const ColumnInfo *i = info(c))
        if (i->name.compare(name, Qt::CaseInsensitive) == 0)
            return i->name;
    return name;
}

QString PostgresStatement::columnDeclType(int c) const
{
    const ColumnInfo *i = info(c);
    return i ? i->decl : QString();
}

} // namespace

std::unique_ptr<Connection> createPostgresConnection(const QString &alias)
{
    return std::make_unique<PostgresConnection>(alias);
}

quint64 serverStatementsRun(const Connection &c)
{
    const auto *p = dynamic_cast<const PostgresConnection *>(&c);
    return p ? p->statementsRun() : 0;
}

quint64 serverRoundTrips(const Connection &c)
{
    const auto *p = dynamic_cast<const PostgresConnection *>(&c);
    return p ? p->roundTrips() : 0;
}

} // namespace db::backend
