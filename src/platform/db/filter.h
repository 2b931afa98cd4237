#pragma once
// Filter expressions in the old engine's syntax, parsed into a tree and
// turned into a SQL condition with bound values. A quote inside a value
// ('O''Brien') is data, never syntax.
//
//   expr    := or
//   or      := and { "or" and }
//   and     := not { "and" not }
//   not     := "not" not | "(" expr ")" | compare
//   compare := operand op operand       op: = <> < > <= >=
//   operand := field | 'text' | number | true | false | null
//
// field: a name, [a name] or "a name". 'abc*' compared with = or <> is a
// prefix test. '' and null are blank (null). Words are case-insensitive.

#include "platform/db/backend.h"
#include "platform/db/dataset.h"
#include "platform/db/schema.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace db::filter {

struct Node
{
    enum Kind { Or, And, Not, Compare } kind = Compare;
    std::vector<std::unique_ptr<Node>> children; // Or/And: 2+, Not: 1
    // Compare: each side is a field (index into the fields) or a value.
    enum Op { Eq, Ne, Lt, Gt, Le, Ge } op = Eq;
    int leftField = -1, rightField = -1;
    QVariant leftValue, rightValue;   // typed for the other side's field
    bool prefix = false;              // right value ends in * (Eq/Ne only)
};

// Throws DbError(BadFilter) with a message that says what is wrong.
std::unique_ptr<Node> parse(const QString &text, const QList<FieldDef> &fields,
                            FilterOptions options = 0);

struct Sql
{
    QString where;          // empty for no condition
    QVariantList values;    // storage values for the ? in order
};

// quote: the backend's identifier quoting; dialect: how its conditions are spelt.
Sql toSql(const Node *root, const QList<FieldDef> &fields, FilterOptions options,
          const std::function<QString(const QString &)> &quote, const backend::Dialect &dialect);

// A "begins with" test on a text column as an index range, so that a
// search costs the same on a small and a large table: col from the prefix
// up to the smallest text above every text that begins with it, under the
// comparison (binary, or with A-Z folded as the dialect's case-insensitive comparison
// folds them; a case-sensitive test takes the folded range as well, which
// an index without regard to case serves). Never true for blank; the
// prefix must not be empty. Its values are appended to values.
QString prefixTest(const QString &col, const QString &prefix, bool caseInsensitive, const backend::Dialect &dialect,
                   QVariantList &values);
// The smallest text above every text that begins with prefix under the
// comparison; empty when there is none.
QString prefixUpperBound(const QString &prefix, bool caseInsensitive);

// parse() and toSql() in the connection's dialect; no condition for a blank text.
Sql compile(const QString &text, const QList<FieldDef> &fields, FilterOptions options,
            const backend::Connection &conn);

// compile() for one list of fields (a table's, while it is open: other
// fields need a new Compiler), keeping the condition it wrote last: a text
// that differs from the last only in values that leave the condition as it
// was (a search keystroke: 'b*', then 'br*') is given its values and no
// condition text is written for it; when its words and signs are the last
// text's, only its values are read (the last tree takes them), else it is
// parsed anew.
class Compiler
{
public:
    Compiler();
    ~Compiler();
    Compiler(Compiler &&) noexcept;
    Compiler &operator=(Compiler &&) noexcept;

    Sql compile(const QString &text, const QList<FieldDef> &fields, FilterOptions options,
                const backend::Connection &conn);

private:
    const backend::Connection *m_conn = nullptr;
    FilterOptions m_options = 0;
    const backend::Dialect *m_dialect = nullptr;
    std::vector<int> m_shape;
    QString m_where;
    struct Parsed; // the last text's tree, tokens and where its values went
    std::unique_ptr<Parsed> m_parsed;
};

} // namespace db::filter
