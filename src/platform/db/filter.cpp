#include "platform/db/filter.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/values.h"

#include <algorithm>
#include <cstring>

namespace db::filter {

namespace {

struct Token
{
    enum Kind { End, Name, Text, Number, Op, LParen, RParen } kind = End;
    QString text;
    int pos = 0;
};

[[noreturn]] void bad(const QString &why)
{
    throw DbError(ErrorKind::BadFilter, QStringLiteral("Invalid filter: ") + why);
}

class Lexer
{
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        t.pos = int(m_i);
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('(')) { ++m_i; t.kind = Token::LParen; return t; }
        if (c == QLatin1Char(')')) { ++m_i; t.kind = Token::RParen; return t; }
        if (c == QLatin1Char('\'')) {
            t.kind = Token::Text;
            ++m_i;
            // The text up to each quote at once; a doubled quote is one.
            for (;;) {
                const qsizetype q = m_s.indexOf(QLatin1Char('\''), m_i);
                if (q < 0)
                    bad(QStringLiteral("unterminated text at position %1").arg(t.pos + 1));
                t.text += QStringView(m_s).mid(m_i, q - m_i);
                m_i = q + 1;
                if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('\'')) {
                    t.text += QLatin1Char('\'');
                    ++m_i;
                    continue;
                }
                break;
            }
            return t;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const qsizetype end = m_s.indexOf(close, m_i + 1);
            if (end < 0)
                bad(QStringLiteral("unterminated field name at position %1").arg(t.pos + 1));
            t.kind = Token::Name;
            t.text = m_s.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
            return t;
        }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.kind = Token::Op;
            t.text = c;
            ++m_i;
            if (m_i < m_s.size()) {
                const QChar d = m_s[m_i];
                if ((c == QLatin1Char('<') && (d == QLatin1Char('>') || d == QLatin1Char('=')))
                    || (c == QLatin1Char('>') && d == QLatin1Char('='))) {
                    t.text += d;
                    ++m_i;
                }
            }
            return t;
        }
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.'))
                            && m_i + 1 < m_s.size() && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == QLatin1Char('.')))) {
            t.kind = Token::Number;
            const qsizetype from = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.') || m_s[m_i] == QLatin1Char(',')))
                ++m_i;
            t.text = m_s.mid(from, m_i - from);
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            t.kind = Token::Name;
            const qsizetype from = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
                ++m_i;
            t.text = m_s.mid(from, m_i - from);
            return t;
        }
        bad(QStringLiteral("unexpected '%1' at position %2").arg(c).arg(t.pos + 1));
    }

private:
    const QString &m_s;
    qsizetype m_i = 0;
};

// A name is one of the words (all lower-case ASCII) whatever its case. Only
// a name of the word's length can be it; one of ASCII letters is compared
// here, anything else as Qt folds case.
bool isWord(const Token &t, const char *w)
{
    if (t.kind != Token::Name)
        return false;
    const qsizetype n = qsizetype(std::strlen(w));
    if (t.text.size() != n)
        return false;
    const QChar *c = t.text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= 0x80)
            return t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
        if ((u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u) != char16_t(w[i]))
            return false;
    }
    return true;
}

struct Operand
{
    int field = -1;
    QVariant value;       // raw literal: QString (text), double/qlonglong (number), bool, or null
    bool isText = false;
    int token = -1;       // a text or number: its token's place in the filter
};

// A text or number token as the operand it is.
Operand literal(const Token &t)
{
    Operand o;
    if (t.kind == Token::Text) {
        o.value = t.text;
        o.isText = true;
        return o;
    }
    QString n = t.text;
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    if (!n.contains(QLatin1Char('.'))) {
        const qlonglong v = n.toLongLong(&ok);
        if (ok)
            o.value = v;
    }
    if (!ok) {
        const double d = n.toDouble(&ok);
        if (!ok)
            bad(QStringLiteral("bad number '%1'").arg(t.text));
        o.value = d;
    }
    return o;
}

// The value side of a comparison of field f with a value: a prefix test
// or the value typed for the field.
void setCompareValue(Node &n, const FieldDef &f, const Operand &r, FilterOptions opts)
{
    n.prefix = false;
    n.rightValue = QVariant();
    const QVariant &v = r.value;
    if (r.isText && (n.op == Node::Eq || n.op == Node::Ne) && !(opts & FilterNoPartialCompare)
        && v.toString().endsWith(QLatin1Char('*'))) {
        QString p = v.toString();
        p.chop(1);
        if (p.isEmpty()) {
            // 'x*' with nothing before the star: any value at all.
            n.prefix = true;
            n.rightValue = QString();
            return;
        }
        if (!values::isText(f.type) && !values::isNumeric(f.type))
            bad(QStringLiteral("'%1*' cannot match field '%2'").arg(p, f.name));
        n.prefix = true;
        n.rightValue = p;
        return;
    }
    try {
        n.rightValue = values::coerce(f.type, 0, v);
    } catch (const DbError &e) {
        bad(QStringLiteral("%1 for field '%2'").arg(e.message(), f.name));
    }
    if (n.rightValue.isNull() && n.op != Node::Eq && n.op != Node::Ne)
        bad(QStringLiteral("a blank value can only be compared with = or <>"));
}

// Where a comparison took its value from: the token of the filter's text.
struct LiteralUse
{
    Node *node;
    int token;
};

class Parser
{
public:
    // tokens and literals, when given, get every token read and the
    // comparisons' literal values (for Compiler).
    Parser(const QString &text, const QList<FieldDef> &fields, FilterOptions o, std::vector<Token> *tokens = nullptr,
           std::vector<LiteralUse> *literals = nullptr)
        : m_lex(text), m_fields(fields), m_opts(o), m_tokens(tokens), m_literals(literals)
    {
        advance();
    }

    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        if (m_tok.kind != Token::End)
            bad(QStringLiteral("unexpected '%1' at position %2").arg(tokenText(m_tok)).arg(m_tok.pos + 1));
        return n;
    }

private:
    void advance()
    {
        m_tok = m_lex.next();
        ++m_tokenNo;
        if (m_tokens)
            m_tokens->push_back(m_tok);
    }
    static QString tokenText(const Token &t)
    {
        switch (t.kind) {
        case Token::LParen: return QStringLiteral("(");
        case Token::RParen: return QStringLiteral(")");
        case Token::Text: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        default: return t.text;
        }
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isWord(m_tok, "or")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Or;
            n->children.push_back(std::move(left));
            n->children.push_back(parseAnd());
            left = std::move(n);
        }
        return left;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isWord(m_tok, "and")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::And;
            n->children.push_back(std::move(left));
            n->children.push_back(parseNot());
            left = std::move(n);
        }
        return left;
    }
    std::unique_ptr<Node> parseNot()
    {
        if (isWord(m_tok, "not")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            n->children.push_back(parseNot());
            return n;
        }
        if (m_tok.kind == Token::LParen) {
            advance();
            auto n = parseOr();
            if (m_tok.kind != Token::RParen)
                bad(m_tok.kind == Token::End ? QStringLiteral("missing ')'")
                                             : QStringLiteral("expected ')' at position %1").arg(m_tok.pos + 1));
            advance();
            return n;
        }
        return parseCompare();
    }

    Operand parseOperand()
    {
        Operand o;
        switch (m_tok.kind) {
        case Token::Text:
        case Token::Number:
            o = literal(m_tok);
            o.token = m_tokenNo;
            break;
        case Token::Name:
            if (isWord(m_tok, "null"))
                o.value = QVariant();
            else if (isWord(m_tok, "true"))
                o.value = true;
            else if (isWord(m_tok, "false"))
                o.value = false;
            else if (isWord(m_tok, "and") || isWord(m_tok, "or") || isWord(m_tok, "not"))
                bad(QStringLiteral("expected a field or a value at position %1").arg(m_tok.pos + 1));
            else {
                o.field = fieldIndex(m_tok.text);
                if (o.field < 0)
                    bad(QStringLiteral("field '%1' not found").arg(m_tok.text));
            }
            break;
        case Token::End: bad(QStringLiteral("expression ends too soon"));
        default: bad(QStringLiteral("expected a field or a value at position %1").arg(m_tok.pos + 1));
        }
        advance();
        return o;
    }

    std::unique_ptr<Node> parseCompare()
    {
        Operand l = parseOperand();
        if (m_tok.kind != Token::Op)
            bad(m_tok.kind == Token::End ? QStringLiteral("comparison expected after '%1'").arg(describe(l))
                                         : QStringLiteral("comparison expected at position %1").arg(m_tok.pos + 1));
        const QString op = m_tok.text;
        advance();
        Operand r = parseOperand();
        auto n = std::make_unique<Node>();
        n->kind = Node::Compare;
        n->op = op == QLatin1String("=")    ? Node::Eq
                : op == QLatin1String("<>") ? Node::Ne
                : op == QLatin1String("<")  ? Node::Lt
                : op == QLatin1String(">")  ? Node::Gt
                : op == QLatin1String("<=") ? Node::Le
                                            : Node::Ge;
        if (l.field < 0 && r.field < 0)
            bad(QStringLiteral("a comparison needs a field"));
        if (l.field < 0) {
            // Keep the field on the left.
            std::swap(l, r);
            switch (n->op) {
            case Node::Lt: n->op = Node::Gt; break;
            case Node::Gt: n->op = Node::Lt; break;
            case Node::Le: n->op = Node::Ge; break;
            case Node::Ge: n->op = Node::Le; break;
            default: break;
            }
        }
        n->leftField = l.field;
        if (r.field >= 0) {
            n->rightField = r.field;
            return n;
        }
        setCompareValue(*n, m_fields[l.field], r, m_opts);
        if (m_literals && r.token >= 0)
            m_literals->push_back({n.get(), r.token});
        return n;
    }

    QString describe(const Operand &o) const
    {
        return o.field >= 0 ? m_fields[o.field].name : o.value.toString();
    }

    int fieldIndex(const QString &name) const
    {
        // Filters nearly always spell a name as defined; try that first.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name == name)
                return i;
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    Lexer m_lex;
    Token m_tok;
    int m_tokenNo = -1;
    const QList<FieldDef> &m_fields;
    FilterOptions m_opts;
    std::vector<Token> *m_tokens;
    std::vector<LiteralUse> *m_literals;
};

// The prefix test's values, appended to values, and with sql its text;
// returns which upper bounds it has (they shape the text).
int prefixRange(const QString &col, const QString &prefix, bool caseInsensitive, const backend::Dialect &dialect,
                QVariantList &values, QString *sql)
{
    int bounds = 0;
    const auto range = [&](bool folded) {
        const QString upper = prefixUpperBound(prefix, folded);
        values.append(prefix);
        if (!upper.isEmpty()) {
            values.append(upper);
            bounds |= folded ? 1 : 2;
        }
        if (!sql)
            return;
        QString t = dialect.compare(col, ">=", QStringLiteral("?"), folded);
        if (!upper.isEmpty())
            t += QStringLiteral(" AND ") + dialect.compare(col, "<", QStringLiteral("?"), folded);
        *sql += sql->isEmpty() ? t : QStringLiteral(" AND ") + t;
    };
    range(true);
    if (!caseInsensitive)
        range(false);
    if (sql)
        *sql = QLatin1Char('(') + *sql + QLatin1Char(')');
    return bounds;
}

// Writes a tree's condition and values. Every choice that shapes the text
// goes into `shape`; without `text` only the values and the shape are made,
// so that a tree whose shape is that of the last one (a search keystroke)
// takes the last text as it is.
struct SqlWriter
{
    const QList<FieldDef> &fields;
    FilterOptions options;
    const std::function<QString(const QString &)> *quote; // null: no text
    const backend::Dialect &dialect;
    QVariantList values;
    std::vector<int> shape;

    // positive: the node's condition is one of the terms the whole is the
    // AND of (not under OR or NOT), where a null counts as false, so a test
    // that is null for a blank field needs no guard against it there.
    QString write(const Node *n, bool positive = true)
    {
        if (values.isEmpty())
            values.reserve(4); // a keystroke's filter: one grow, not one per value
        shape.push_back(n->kind);
        switch (n->kind) {
        case Node::Or:
        case Node::And: {
            shape.push_back(int(n->children.size()));
            QStringList parts;
            for (const auto &c : n->children)
                parts << write(c.get(), positive && n->kind == Node::And);
            if (!quote)
                return {};
            return QLatin1Char('(') + parts.join(n->kind == Node::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND "))
                   + QLatin1Char(')');
        }
        case Node::Not: {
            const QString inner = write(n->children.front().get(), false);
            return quote ? QStringLiteral("(NOT ") + inner + QLatin1Char(')') : QString();
        }
        case Node::Compare:
            return compare(n, positive);
        }
        return {};
    }

    QString compare(const Node *n, bool positive)
    {
        const FieldDef &f = fields[n->leftField];
        const bool ci = (options & FilterCaseInsensitive) && values::isText(f.type);
        shape.insert(shape.end(), {n->leftField, n->rightField, int(n->op), int(ci), int(n->prefix)});
        const QString col = quote ? (*quote)(f.name) : QString();
        static const char *ops[] = {"IS", "IS NOT", "<", ">", "<=", ">="};
        if (n->rightField >= 0) {
            if (!quote)
                return {};
            const QString rc = (*quote)(fields[n->rightField].name);
            return QStringLiteral("coalesce(%1, %2)").arg(dialect.compare(col, ops[n->op], rc, ci), dialect.falseCondition());
        }
        if (n->prefix) {
            const QString p = n->rightValue.toString();
            shape.push_back(int(p.isEmpty()));
            if (p.isEmpty())
                return n->op == Node::Eq ? dialect.trueCondition() : dialect.falseCondition();
            QString test;
            const bool range = values::isText(f.type);
            shape.push_back(int(positive && range));
            if (range) {
                shape.push_back(prefixRange(col, p, ci, dialect, values, quote ? &test : nullptr));
            } else {
                shape.push_back(int(p.size())); // part of the text
                values.append(p);
                if (quote)
                    test = dialect.textPrefixEquals(col, int(p.size()));
            }
            if (!quote)
                return {};
            // The range is null for a blank field, which the AND of the
            // whole counts as false: a blank never begins with a prefix.
            if (n->op == Node::Eq && positive && range)
                return test;
            return n->op == Node::Eq ? QStringLiteral("(%1 IS NOT NULL AND %2)").arg(col, test)
                                     : QStringLiteral("(%1 IS NULL OR NOT %2)").arg(col, test);
        }
        shape.push_back(int(n->rightValue.isNull()));
        if (n->rightValue.isNull())
            return quote ? QStringLiteral("(%1 IS %2NULL)").arg(col, n->op == Node::Eq ? QString() : QStringLiteral("NOT "))
                         : QString();
        values.append(values::toStorage(f.type, n->rightValue));
        if (!quote)
            return {};
        // A blank field is the smallest value and equals only blank, so no
        // comparison here is ever null (NOT works as expected).
        const QString test = dialect.compare(col, ops[n->op], QStringLiteral("?"), ci);
        switch (n->op) {
        case Node::Eq:
        case Node::Ne: return QLatin1Char('(') + test + QLatin1Char(')');
        case Node::Lt:
        case Node::Le: return QStringLiteral("(%1 IS NULL OR %2)").arg(col, test);
        case Node::Gt:
        case Node::Ge: return QStringLiteral("(%1 IS NOT NULL AND %2)").arg(col, test);
        }
        return {};
    }
};

} // namespace

QString prefixUpperBound(const QString &prefix, bool caseInsensitive)
{
    // Text of the basic plane whose last character is not its highest (what
    // is typed): the next text is made in place.
    const bool basic = !prefix.isEmpty() && prefix.back().unicode() < 0xFFFF &&
                       std::none_of(prefix.begin(), prefix.end(), [](QChar ch) { return ch.isSurrogate(); });
    if (basic) {
        QString out = prefix;
        char16_t *d = reinterpret_cast<char16_t *>(out.data());
        const qsizetype n = out.size();
        if (caseInsensitive)
            for (qsizetype k = 0; k < n; ++k)
                if (d[k] >= u'A' && d[k] <= u'Z')
                    d[k] = char16_t(d[k] + (u'a' - u'A'));
        char16_t c = char16_t(d[n - 1] + 1);
        if (c == 0xD800)
            c = 0xE000; // no text holds the surrogates
        if (caseInsensitive && c == u'A')
            c = u'['; // folded, no text holds A-Z: '[' comes after '@'
        d[n - 1] = c;
        return out;
    }
    QList<uint> cp = prefix.toUcs4();
    if (caseInsensitive)
        for (uint &c : cp)
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
    // Text compares by code point (UTF-8 bytes keep that order), so the
    // bound is the prefix with its last character one higher; a highest
    // character carries over to the one before it.
    while (!cp.isEmpty()) {
        uint c = cp.last() + 1;
        if (c == 0xD800)
            c = 0xE000; // no text holds the surrogates
        if (caseInsensitive && c == 'A')
            c = '['; // folded, no text holds A-Z: '[' comes after '@'
        if (c <= 0x10FFFF) {
            cp.last() = c;
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(cp.constData()), cp.size());
        }
        cp.removeLast();
    }
    return {};
}

QString prefixTest(const QString &col, const QString &prefix, bool caseInsensitive, const backend::Dialect &dialect,
                   QVariantList &values)
{
    QString test;
    prefixRange(col, prefix, caseInsensitive, dialect, values, &test);
    return test;
}

std::unique_ptr<Node> parse(const QString &text, const QList<FieldDef> &fields, FilterOptions options)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    Parser p(text, fields, options);
    return p.parseAll();
}

Sql toSql(const Node *root, const QList<FieldDef> &fields, FilterOptions options,
          const std::function<QString(const QString &)> &quote, const backend::Dialect &dialect)
{
    Sql out;
    if (!root)
        return out;
    SqlWriter w{fields, options, &quote, dialect, {}, {}};
    out.where = w.write(root);
    out.values = w.values;
    return out;
}

Sql compile(const QString &text, const QList<FieldDef> &fields, FilterOptions options,
            const backend::Connection &conn)
{
    return Compiler().compile(text, fields, options, conn);
}

struct Compiler::Parsed
{
    std::unique_ptr<Node> tree;
    std::vector<Token> tokens;
    std::vector<LiteralUse> literals;
    const QList<FieldDef> *fields = nullptr;
    FilterOptions options = 0;

    // The tree as text would parse, when text has the last text's tokens
    // but for its texts and numbers; null when it has not (or one of its
    // values is refused: a parse then says why).
    const Node *retake(const QString &text, const QList<FieldDef> &f, FilterOptions o)
    {
        if (!tree || fields != &f || options != o)
            return nullptr;
        std::vector<Token> now;
        now.reserve(tokens.size());
        try {
            Lexer lex(text);
            do {
                now.push_back(lex.next());
                const Token &t = now.back();
                const Token *was = now.size() <= tokens.size() ? &tokens[now.size() - 1] : nullptr;
                if (!was || was->kind != t.kind ||
                    (t.kind != Token::Text && t.kind != Token::Number && was->text != t.text))
                    return nullptr;
            } while (now.back().kind != Token::End);
            if (now.size() != tokens.size())
                return nullptr;
            for (const LiteralUse &u : literals)
                setCompareValue(*u.node, f[u.node->leftField], literal(now[size_t(u.token)]), o);
        } catch (const DbError &) {
            tree.reset(); // values half taken
            return nullptr;
        }
        tokens = std::move(now);
        return tree.get();
    }
};

Compiler::Compiler() = default;
Compiler::~Compiler() = default;
Compiler::Compiler(Compiler &&) noexcept = default;
Compiler &Compiler::operator=(Compiler &&) noexcept = default;

Sql Compiler::compile(const QString &text, const QList<FieldDef> &fields, FilterOptions options,
                      const backend::Connection &conn)
{
    Sql out;
    if (text.trimmed().isEmpty())
        return out;
    if (!m_parsed)
        m_parsed = std::make_unique<Parsed>();
    const Node *tree = m_parsed->retake(text, fields, options);
    if (!tree) {
        Parsed &p = *m_parsed;
        p.tree.reset();
        p.tokens.clear();
        p.literals.clear();
        Parser parser(text, fields, options, &p.tokens, &p.literals);
        p.tree = parser.parseAll();
        p.fields = &fields;
        p.options = options;
        tree = p.tree.get();
    }
    const backend::Dialect &dialect = conn.dialect();
    if (m_conn == &conn && m_options == options && m_dialect == &dialect) {
        SqlWriter values{fields, options, nullptr, dialect, {}, {}};
        values.write(tree);
        if (values.shape == m_shape) {
            out.where = m_where;
            out.values = std::move(values.values);
            return out;
        }
    }
    const std::function<QString(const QString &)> quote = [&](const QString &n) { return conn.quoteIdentifier(n); };
    SqlWriter w{fields, options, &quote, dialect, {}, {}};
    out.where = w.write(tree);
    out.values = w.values;
    m_conn = &conn;
    m_options = options;
    m_dialect = &dialect;
    m_shape = std::move(w.shape);
    m_where = out.where;
    return out;
}

} // namespace db::filter
