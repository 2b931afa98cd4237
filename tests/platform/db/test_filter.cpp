/*
 * Checks that a filter text selects the records its expression describes, and that a bad text is
 * refused without disturbing the filter in force. Most tests set options, text and the filtered
 * flag on a table and compare the key column with a list of codes; a few call the parser, the SQL
 * generator or the prefix bound directly. Values travel apart from the SQL text, as parameters. A
 * prefix such as 'bro*' becomes a range from the prefix up to the next text that no longer begins
 * with it, which is compared with a plain prefix test and with the query plan.
 */
#include "platform/db/fields.h"
#include "fixtures.h"

#include "platform/db/filter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dbtest;
using db::FieldType;

namespace {

// Articles with a quote in one description, a blank one, numbers and dates.
struct FilterTest : ::testing::Test
{
    // Declared before the table pointer, so the table is destroyed while its database still
    // exists.
    Env env{QStringLiteral("filter")};
    std::unique_ptr<db::Table> t;
    void SetUp() override
    {
        db::TableDef d;
        d.name = "art";
        d.fields = {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30),
                    db::fields::field("Prijs", FieldType::Currency), db::fields::field("Datum", FieldType::Date), db::fields::field("Actief", FieldType::Boolean)};
        d.primaryKey = {"Kode"};
        env.database->createTable(d);
        t = std::make_unique<db::Table>(env.database.get(), "art.DB");
        t->open();
        struct R { int kode; const char *oms; double prijs; QDate datum; bool actief; };
        // The rows are chosen to differ in one respect at a time: 1 and 2 in case, 1 and 6 share a
        // date, 4 holds a quote, and 5 has neither a description nor a date.
        const R rows[] = {
            {1, "Brood", 2.5, QDate(2024, 1, 5), true},
            {2, "broodje", 0.75, QDate(2024, 2, 1), true},
            {3, "Bol", 0.4, QDate(2023, 12, 31), false},
            {4, "O'Brien taart", 12.0, QDate(2024, 3, 1), true},
            {5, "", 1.0, QDate(), false},
            {6, "Croissant", 1.25, QDate(2024, 1, 5), true},
        };
        for (const R &r : rows) {
            t->append();
            t->fieldByName("Kode").setAsInteger(r.kode);
            t->fieldByName("Omschrijving").setAsString(QString::fromUtf8(r.oms));
            t->fieldByName("Prijs").setAsFloat(r.prijs);
            // An invalid date is not assigned, so the field of record 5 stays blank.
            if (r.datum.isValid())
                t->fieldByName("Datum").setAsDate(r.datum);
            t->fieldByName("Actief").setAsBoolean(r.actief);
            t->post();
        }
    }
    // Sets one filter from a clean start and returns the keys it leaves. Filtering is off while
    // options and text change, so the previous text is never applied with the new options. A text
    // that does not parse throws from setFilter and passes through to the caller.
    QStringList codes(const QString &filter, db::FilterOptions o)
    {
        t->setFiltered(false);
        t->setFilterOptions(o);
        t->setFilter(filter);
        t->setFiltered(true);
        return column(*t, "Kode");
    }
};

constexpr db::FilterOptions CI = db::FilterCaseInsensitive;

TEST_F(FilterTest, SelectsTheRowsTheExpressionNames)
{
    struct Case { const char *filter; db::FilterOptions options; const char *codes; };
    // Some results depend on blanks and case. Record 5 has a blank date and counts as earlier than
    // 2024-01-01, and its blank description sorts before 'C'. The same test leaves out "broodje",
    // since a small b comes after a capital C when case counts. In "Prijs > 1.0 AND Prijs < 12"
    // both ends are excluded, so 1.0 and 12.0 drop out and 2.5 and 1.25 remain.
    const Case cases[] = {
        {"Omschrijving = 'Brood'", 0, "1"},
        {"Omschrijving = 'brood'", 0, ""},
        {"Omschrijving = 'brood'", CI, "1"},
        {"Omschrijving = 'Brood*'", 0, "1"},
        {"Omschrijving = 'brood*'", CI, "1,2"},
        {"Omschrijving <> 'Brood*'", 0, "2,3,4,5,6"},
        {"Omschrijving = 'O''Brien taart'", 0, "4"},
        {"Omschrijving = 'O''Brien*'", 0, "4"},
        {"Omschrijving = ''", 0, "5"},
        {"Omschrijving <> ''", 0, "1,2,3,4,6"},
        {"Omschrijving = null", 0, "5"},
        {"Kode = 3", 0, "3"},
        {"Kode >= 4", 0, "4,5,6"},
        {"Kode < 3 or Kode > 5", 0, "1,2,6"},
        {"(Kode < 3 or Kode > 5) and Actief = true", 0, "1,2,6"},
        {"not (Kode <= 4)", 0, "5,6"},
        {"not Omschrijving = 'Bol'", 0, "1,2,4,5,6"},
        {"Prijs > 1.0 AND Prijs < 12", 0, "1,6"},
        {"Prijs = 0,75", 0, "2"},
        {"Datum = '05-01-2024'", 0, "1,6"},
        {"Datum < '2024-01-01'", 0, "3,5"},
        {"Actief = false", 0, "3,5"},
        {"3 = Kode", 0, "3"},
        {"2 < Kode and [Kode] <= 3", 0, "3"},
        {"Omschrijving < 'C'", 0, "1,3,5"},
        {"Omschrijving = 'x*'", db::FilterNoPartialCompare, ""},
        {"Omschrijving = '*'", 0, "1,2,3,4,5,6"},
        {"", 0, "1,2,3,4,5,6"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(c.filter, c.options).join(','), QString::fromUtf8(c.codes)) << c.filter;
}

TEST_F(FilterTest, FiltersSetOneAfterAnotherSelectWhatEachSelectsOnItsOwn)
{
    // As a search sets them keystroke by keystroke, the filter staying on:
    // texts that differ in values only, and in what makes another condition
    // (an empty prefix, a blank, the length of a prefix on a number).
    struct Case { const char *filter; db::FilterOptions options; const char *codes; };
    // The order of the cases matters, since each one follows on the filter before it. A prefix on
    // a number is tested on its text: '1*' takes 12, 1 and 1.25, while '1.*' drops 12 and keeps
    // the whole number 1. Negated prefixes keep the blank description of record 5, because it does
    // not begin with the prefix and so the inner condition is false, not unknown.
    const Case cases[] = {
        {"Omschrijving = 'B*'", 0, "1,3"},
        {"Omschrijving = 'Br*'", 0, "1"},
        {"Omschrijving = 'Bo*'", 0, "3"},
        {"Omschrijving = '*'", 0, "1,2,3,4,5,6"},
        {"Omschrijving = 'C*'", 0, "6"},
        {"Omschrijving <> 'C*'", 0, "1,2,3,4,5"},
        {"Omschrijving <> 'Br*'", 0, "2,3,4,5,6"},
        {"Omschrijving = 'Bol'", 0, "3"},
        {"Omschrijving = ''", 0, "5"},
        {"Omschrijving = 'Brood'", 0, "1"},
        {"Prijs = '1*'", 0, "4,5,6"},
        {"Prijs = '1.*'", 0, "5,6"},
        {"Prijs = '0.7*'", 0, "2"},
        {"Prijs = '1*'", 0, "4,5,6"},
        {"Kode = 3", 0, "3"},
        {"Kode = 4", 0, "4"},
        {"Kode = null", 0, ""},
        {"Kode = 2", 0, "2"},
        {"not (Omschrijving = 'B*')", 0, "2,4,5,6"},
        {"not (Omschrijving = 'C*')", 0, "1,2,3,4,5"},
        {"Omschrijving = 'b*'", CI, "1,2,3"},
        {"Omschrijving = 'BRO*'", CI, "1,2"},
        {"Omschrijving = 'o''*'", CI, "4"},
        {"Omschrijving = 'bro*'", 0, "2"},
        {"Omschrijving = 'bro*'", CI, "1,2"},
        // The value on the left, numbers with and without decimals.
        {"'B*' = Omschrijving", 0, "1,3"},
        {"'Br*' = Omschrijving", 0, "1"},
        {"'Bol' = Omschrijving", 0, "3"},
        {"Prijs = 0,75", 0, "2"},
        {"Prijs = 12", 0, "4"},
        {"Prijs = 2.5", 0, "1"},
        // A prefix among other terms: a blank description never begins
        // with one, also under OR and NOT.
        {"Kode > 2 and Omschrijving = 'B*'", 0, "3"},
        {"Kode > 0 and Omschrijving = 'C*'", 0, "6"},
        {"Omschrijving = 'B*' or Kode = 5", 0, "1,3,5"},
        {"Omschrijving = 'C*' or Kode = 5", 0, "5,6"},
        {"not (Omschrijving = 'B*' and Kode > 0)", 0, "2,4,5,6"},
        {"not (Omschrijving = 'C*' and Kode > 0)", 0, "1,2,3,4,5"},
        {"not (Omschrijving = 'C*' or Kode = 1)", 0, "2,3,4,5"},
        {"Omschrijving = 'B*' and not (Kode = 1)", 0, "3"},
    };
    // Filtering stays on for the whole loop, unlike in codes(). Each change of options therefore
    // meets the text of the previous case before the new text arrives.
    t->setFiltered(true);
    for (const Case &c : cases) {
        t->setFilterOptions(c.options);
        t->setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(column(*t, "Kode").join(','), QString::fromUtf8(c.codes)) << c.filter;
    }
}

TEST_F(FilterTest, BadFiltersAreRefusedAndLeaveTheTableAsItWas)
{
    // Besides broken syntax there are texts that parse but make no sense: two constants without a
    // field, a text for a number, an ordering against a blank, and a day that February does not
    // have.
    const char *bad[] = {
        "Omschrijving = 'O'Brien*'",   // an unpaired quote
        "Omschrijving = 'open",
        "Onbekend = 1",
        "Kode =",
        "Kode 3",
        "(Kode = 1",
        "Kode = 1)",
        "Kode = 'abc'",
        "1 = 2",
        "Kode = 1 and",
        "Kode > ''",
        "Kode = 1; DROP TABLE art",
        "Datum = '31-02-2024'",
    };
    // The filter that has to survive every refusal; it selects records 1 and 2.
    t->setFilter("Kode <= 2");
    t->setFiltered(true);
    for (const char *f : bad) {
        try {
            t->setFilter(QString::fromUtf8(f));
            // Reached only when setFilter returns instead of throwing.
            ADD_FAILURE() << "accepted: " << f;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::BadFilter) << f;
            EXPECT_TRUE(e.message().startsWith("Invalid filter: ")) << e.message().toStdString();
        }
        // Both the text and the rows are checked, because the text could be kept while the cursor
        // already ran on something else.
        EXPECT_EQ(t->filter(), "Kode <= 2");
        EXPECT_EQ(column(*t, "Kode").join(','), "1,2") << f;
    }
    EXPECT_TRUE(env.database->tableExists("art"));
}

TEST_F(FilterTest, ABadValueAfterAFilterOfTheSameFormIsRefusedAsOnItsOwn)
{
    // A search typing into a filter of one form: the value that does not fit
    // its field gets the message the filter gets when set on its own, the
    // table keeps its filter, and the next good value is taken.
    struct Case { const char *good, *bad, *next, *nextCodes; };
    // Each case has a good filter, a bad one and a good one again. A prefix is allowed on the
    // integer Kode but refused on the Boolean Actief. The last filter, Kode = '1*', gives record 1
    // because no other key from 1 to 6 begins with that digit.
    const Case cases[] = {
        {"Kode = 3", "Kode = 'abc'", "Kode = 4", "4"},
        {"Kode = 3", "Kode = 1,2,3", "Kode = 2", "2"},
        {"Datum = '05-01-2024'", "Datum = '31-02-2024'", "Datum = '01-02-2024'", "2"},
        {"Kode > 2", "Kode > ''", "Kode > 5", "6"},
        {"Kode = 'x*'", "Actief = 'x*'", "Kode = '1*'", "1"},
    };
    t->setFiltered(true);
    for (const Case &c : cases) {
        t->setFilter(QString::fromUtf8(c.good));
        QString onItsOwn;
        try {
            // Parsing without the table gives the message that no earlier filter can have
            // influenced.
            db::filter::parse(QString::fromUtf8(c.bad), t->fieldDefs());
        } catch (const db::DbError &e) {
            onItsOwn = e.message();
        }
        // Makes sure the parser did refuse the text; an empty message would leave nothing to
        // compare with.
        EXPECT_FALSE(onItsOwn.isEmpty()) << c.bad;
        try {
            t->setFilter(QString::fromUtf8(c.bad));
            ADD_FAILURE() << "accepted: " << c.bad;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), onItsOwn) << c.bad;
        }
        EXPECT_EQ(t->filter(), QString::fromUtf8(c.good));
        // Shows that the refused value left nothing behind that affects the next one.
        t->setFilter(QString::fromUtf8(c.next));
        EXPECT_EQ(column(*t, "Kode").join(','), QString::fromUtf8(c.nextCodes)) << c.next;
    }
}

TEST_F(FilterTest, ValuesAreBoundNeverPasted)
{
    const QList<db::FieldDef> defs = t->fieldDefs();
    // The doubled quote is part of the literal, so everything up to the last single quote is one
    // value: x') OR 1=1 --.
    auto tree = db::filter::parse("Omschrijving = 'x'') OR 1=1 --' or Kode = 7", defs);
    // The generator gets a function that quotes field names and the dialect of the connection, and
    // returns the condition and its values separately.
    const auto sql = db::filter::toSql(tree.get(), defs, 0, [](const QString &n) { return '"' + n + '"'; },
                                       env.database->connection().dialect());
    EXPECT_FALSE(sql.where.contains("1=1"));
    // The values stand in the order of the conditions, and the whole number arrives as a 64-bit
    // integer.
    EXPECT_EQ(sql.values, QVariantList({QString("x') OR 1=1 --"), qint64(7)}));
    // No description equals this text, so nothing is selected. Were it pasted into the SQL, the OR
    // could select every row.
    EXPECT_EQ(codes("Omschrijving = 'x'') OR 1=1 --'", 0).join(','), "");
}

TEST_F(FilterTest, FilterAppliesFromOpenAndToWalksBothWays)
{
    db::Table u(env.database.get(), "art");
    // Set while the table is still closed, so the first read after opening must already be
    // filtered.
    u.setFilter("Actief = true");
    u.setFiltered(true);
    // Four matching records with blocks of two, so the walk has to cross from one block into
    // another.
    u.setBlockSize(2);
    u.open();
    EXPECT_EQ(column(u, "Kode").join(','), "1,2,4,6");
    EXPECT_EQ(u.recordCount(), 4);
    u.last();
    u.prior();
    EXPECT_EQ(u.fieldByName("Kode").asInteger(), 4);
    // The record number counts within the filter: in 1, 2, 4, 6 the record with key 4 is the
    // third.
    EXPECT_EQ(u.recNo(), 3);
    EXPECT_TRUE(u.locate("Kode", 6));
    // Record 3 exists but is not active, so a locate does not see it while the filter is on.
    EXPECT_FALSE(u.locate("Kode", 3));
}

// Texts around the edges of a prefix range: letters on both sides of A-Z
// and a-z ('@', '[', '`', '{'), case, accents, the highest character.
const char16_t *const kRandTeksten[] = {
    u"ab", u"abc", u"ab@x", u"ab[", u"abA", u"aB", u"AB", u"ac", u"ab~", u"ab\u00e9", u"abz", u"abZ", u"a", u"b",
    u"ab`", u"ab{", u"\u00c9clair", u"\u00e9clair", u"ab\U0010FFFF", u"ab\U0010FFFFz", u"\U0010FFFF", u"@", u"[",
};

// A-Z folded only, as the nocase comparison does.
QString folded(const QString &s)
{
    // Only the 26 plain letters change, by adding 32 to their code. An accented capital stays as
    // it is, so É and é remain different even without regard to case.
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// Articles with an index on their description, with or without regard to case.
db::TableDef describedArticles(const QString &name, bool nocaseIndex)
{
    db::TableDef d;
    d.name = name;
    d.fields = {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30)};
    d.primaryKey = {"Kode"};
    db::IndexDef ix;
    ix.name = "OpOmschrijving";
    ix.fields = {"Omschrijving"};
    // Decides how the index compares; the tests combine it with both kinds of filter.
    ix.caseInsensitive = nocaseIndex;
    d.indexes = {ix};
    return d;
}

// "Begins with" is an index range under the field's comparison: the same
// rows as a plain prefix test for every prefix of the edge texts, whether
// the index and the test are case-sensitive or not.
TEST(PrefixRange, FindsWhatBeginsWithThePrefixUnderItsComparison)
{
    Env env{QStringLiteral("prefix")};
    for (const bool nocaseIndex : {true, false}) {
        // Each kind of index gets a table of its own, because both stay in the same database.
        const db::TableDef d = describedArticles(nocaseIndex ? "ci" : "cs", nocaseIndex);
        env.database->createTable(d);
        db::Table t(env.database.get(), d.name);
        // Walks the records in the order of the description index and not by key.
        t.setIndexName("OpOmschrijving");
        t.open();
        QStringList teksten;
        for (const char16_t *tekst : kRandTeksten)
            teksten << QString::fromUtf16(tekst);
        // The key is the position in the list plus one, so the expected rows can be written down
        // from the list alone.
        for (int i = 0; i < teksten.size(); ++i) {
            t.append();
            t.fieldByName("Kode").setAsInteger(i + 1);
            t.fieldByName("Omschrijving").setAsString(teksten[i]);
            t.post();
        }
        QStringList prefixen{QStringLiteral("ab@"), QStringLiteral("ab`"), QStringLiteral("abZ"), QStringLiteral("AB"),
                             QStringLiteral("\u00c9")};
        // Adds every beginning of every text, except a cut in the middle of a surrogate pair,
        // which would leave half a character. U+10FFFF takes two units, so for "ab" followed by it
        // the length 3 is skipped and 4 is kept.
        for (const QString &tekst : teksten)
            for (int n = 1; n <= tekst.size(); ++n)
                if (!tekst.at(n - 1).isHighSurrogate())
                    prefixen << tekst.left(n);
        // Together with the outer loop this gives all four combinations, also a filter that
        // respects case on an index that does not.
        for (const bool ci : {true, false}) {
            for (const QString &p : prefixen) {
                SCOPED_TRACE((d.name + (ci ? " ci " : " cs ") + p).toStdString());
                // The expected rows come from a plain test on the strings. For the prefix "aB"
                // with case that is only text 6; without case all texts starting with "ab" in any
                // mix join it, but "ac" does not.
                QStringList verwacht;
                for (int i = 0; i < teksten.size(); ++i)
                    if (ci ? folded(teksten[i]).startsWith(folded(p)) : teksten[i].startsWith(p))
                        verwacht << QString::number(i + 1);
                // A quote inside a filter literal has to be doubled.
                QString filter = p;
                filter.replace("'", "''");
                t.setFiltered(false);
                t.setFilterOptions(ci ? CI : db::FilterOptions(0));
                t.setFilter("Omschrijving = '" + filter + "*'");
                t.setFiltered(true);
                QStringList gevonden = column(t, "Kode");
                // The rows come in index order, so they are sorted by key before comparing. The
                // sort is by number, since as text "10" would come before "2".
                std::sort(gevonden.begin(), gevonden.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
                EXPECT_EQ(gevonden, verwacht);
                // The locate below has to search the whole table and not just the rows the filter
                // left.
                t.setFiltered(false);
                // A partial-key locate finds the first of them in the order.
                const bool found = t.locate("Omschrijving", p, db::LocatePartialKey | (ci ? db::LocateCaseInsensitive : 0u));
                EXPECT_EQ(found, !verwacht.isEmpty());
                if (found) {
                    EXPECT_TRUE(verwacht.contains(QString::number(t.fieldByName("Kode").asInteger())));
                }
            }
        }
        // An empty prefix: every record, blank ones too.
        t.append();
        // The key lies above those of the 23 texts, and the description is never set, so it stays
        // blank.
        t.fieldByName("Kode").setAsInteger(1000);
        t.post();
        t.first();
        EXPECT_TRUE(t.locate("Omschrijving", QString(""), db::LocatePartialKey));
        // A blank sorts before every text in the index order, so the first match for an empty
        // prefix is this record.
        EXPECT_EQ(t.fieldByName("Kode").asInteger(), 1000);
    }
}

TEST(PrefixRange, TheBoundIsTheNextTextUnderTheComparison)
{
    struct Case { const char16_t *prefix; bool ci; const char16_t *bound; };
    // The bound is the first text after everything that begins with the prefix, and is itself
    // excluded. Normally the last character goes up by one, after folding when case is ignored:
    // "aB" becomes "ab" and then "ac". The step from U+D7FF skips the surrogates to U+E000. The
    // highest character has no successor, so it is dropped and the one before it goes up: "a"
    // followed by U+10FFFF gives "b". When nothing is left the result is empty, meaning there is
    // no upper bound.
    const Case cases[] = {
        {u"ab", false, u"ac"},
        {u"aB", false, u"aC"},
        {u"aB", true, u"ac"},
        {u"a@", true, u"a["},   // folded, nothing lies between '@' and '['
        {u"a@", false, u"aA"},
        {u"az", true, u"a{"},
        {u"aZ", true, u"a{"},
        {u"a\uD7FF", false, u"a\uE000"},
        {u"a\U0010FFFF", false, u"b"},
        {u"\U0010FFFF", false, u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::filter::prefixUpperBound(QString::fromUtf16(c.prefix), c.ci), QString::fromUtf16(c.bound))
            << QString::fromUtf16(c.prefix).toStdString();
}

// A keystroke of a search costs the same on any size of table: the prefix
// is a range that the field's index serves.
TEST(PrefixRange, IsServedByTheFieldsIndex)
{
    DBTEST_SQLITE_ONLY("SQLite's query plan");
    Env env{QStringLiteral("prefixplan")};
    const db::TableDef d = describedArticles("art", true);
    env.database->createTable(d);
    // The index ignores case, and the filter that respects case must be able to use it as well.
    for (const db::FilterOptions o : {CI, db::FilterOptions(0)}) {
        const auto sql = db::filter::compile("Omschrijving = 'bro*'", d.fields, o, env.database->connection());
        // The values are not bound, because only the plan is asked for and the query itself does
        // not run.
        auto st = env.database->connection().prepare("EXPLAIN QUERY PLAN SELECT Kode FROM art WHERE " + sql.where);
        QStringList plan;
        // The fourth column of SQLite's query plan holds the readable description of the step.
        while (st->step())
            plan << st->columnText(3);
        const QString tekst = plan.join("; ");
        // Both ends of the range must appear. A full scan, or a range with a lower end only, would
        // read more than the matching part of the index.
        EXPECT_TRUE(tekst.contains("INDEX art.OpOmschrijving (Omschrijving>? AND Omschrijving<?)")) << tekst.toStdString();
    }
}

} // namespace
