// The manual that the help commands open: each context's page, links that
// resolve, and every text it quotes from the program found in the program.

#include "core/hoofdvenster/handleiding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A compile-time definition with the source folder; the tests read the manual and the program's
// sources from there.
const QString bron = QStringLiteral(FACT_SOURCE_DIR);
QString bronHandleiding() { return bron + QStringLiteral("/handleiding"); }

// Gives an empty text when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QString lees(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Only the pages directly in the manual's folder, sorted by name; folders below it are not
// searched.
QStringList paginas()
{
    QStringList result = QDir(bronHandleiding()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    return result;
}

// Turns a piece of HTML into the text a reader sees. Tags go first: if &lt; were decoded earlier,
// the bracket it yields could be taken for the start of a tag. simplified then makes one space of
// each run of white space, line breaks included.
QString zonderEntiteiten(QString t)
{
    t.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QString());
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Last on purpose: &amp;lt; has to end as &lt; and would become < if the ampersand were
    // decoded first.
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t.simplified();
}

// Every string literal of the program's sources, adjacent literals joined,
// escapes read; each also without its accelerator ampersands.
const QStringList &programmaTeksten()
{
    // Filled at the first call and kept, so the sources are read only once however many quotes are
    // looked up.
    static const QStringList teksten = [] {
        QStringList all;
        // Matches a literal together with the ones that follow it with only white space between;
        // deel then takes them apart. So "Een " "twee" is one match and is stored as Een twee.
        const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)"(\s*"((?:[^"\\\n]|\\.)*)")*)re"));
        const QRegularExpression deel(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
        QDirIterator it(bron + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString code = lees(it.next());
            for (auto m = literal.globalMatch(code); m.hasNext();) {
                QString joined;
                for (auto d = deel.globalMatch(m.next().captured(0)); d.hasNext();)
                    joined += d.next().captured(1);
                // Only these four escapes are read; others stay in the text as they are written in
                // the source.
                joined.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
                joined.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                joined.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                joined.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                all << joined;
                QString plain = joined;
                // A double ampersand stands for a real one, so it is set aside while the single
                // ones are removed: "Zoek && &Sluit" ends as "Zoek & Sluit".
                plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
                plain.remove(QLatin1Char('&'));
                plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
                if (plain != joined)
                    all << plain;
            }
        }
        return all;
    }();
    return teksten;
}

} // namespace

TEST(Handleiding, EachHelpContextOpensItsPage)
{
    // The folder is set for the whole program, so the test sets it to an empty text again at the
    // end.
    handleiding::ZetMap(bronHandleiding());
    // Context 46 has a page of its own; 0, 7 and the negative -1 all lead to the contents page.
    const struct {
        int context;
        const char *pagina;
    } gevallen[] = {{0, "index.html"}, {46, "functietoetsen.html"}, {7, "index.html"}, {-1, "index.html"}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.context);
        EXPECT_EQ(handleiding::Pagina(g.context), QDir(bronHandleiding()).filePath(QString::fromLatin1(g.pagina)));
        EXPECT_TRUE(QFileInfo::exists(handleiding::Pagina(g.context)));
    }
    EXPECT_EQ(handleiding::Inhoud(), QDir(bronHandleiding()).filePath(QStringLiteral("index.html")));
    handleiding::ZetMap(QString());
}

TEST(Handleiding, ABuildFindsTheManualBesideItsProgram)
{
    const QString binary = qEnvironmentVariable("FACT_TEST_BINARY_DIR");
    // Without this value the paths below would not point into the build at all.
    ASSERT_FALSE(binary.isEmpty());
    // Checks that each page of the source folder is present beside the program; the contents are
    // not compared.
    for (const QString &p : paginas())
        EXPECT_TRUE(QFileInfo::exists(binary + QStringLiteral("/src/app/handleiding/") + p)) << p.toStdString();
}

TEST(Handleiding, EveryLinkAndPictureResolvesAndEveryPageIsReachable)
{
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"]+)")re"));
    // Walks the manual from index.html. A page is entered in bereikt when it is queued, so pages
    // that link to each other are read once and the loop ends.
    QSet<QString> bereikt{QStringLiteral("index.html")};
    QStringList teDoen{QStringLiteral("index.html")};
    while (!teDoen.isEmpty()) {
        const QString pagina = teDoen.takeFirst();
        const QString html = lees(QDir(bronHandleiding()).filePath(pagina));
        ASSERT_FALSE(html.isEmpty()) << pagina.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString doel = m.next().captured(1);
            SCOPED_TRACE((pagina + QStringLiteral(" -> ") + doel).toStdString());
            EXPECT_FALSE(doel.contains(QStringLiteral("://"))) << "the manual links only to itself";
            // "a.html#b" gives file a.html and anchor b; "#b" gives an empty file, which stands
            // for the page itself.
            const QString bestand = doel.section(QLatin1Char('#'), 0, 0);
            const QString anker = doel.section(QLatin1Char('#'), 1);
            const QString doelPagina = bestand.isEmpty() ? pagina : bestand;
            const QString pad = QDir(bronHandleiding()).filePath(doelPagina);
            EXPECT_TRUE(QFileInfo::exists(pad));
            // An anchor counts only when the target page has an element with exactly that id.
            if (!anker.isEmpty())
                EXPECT_TRUE(lees(pad).contains(QStringLiteral("id=\"") + anker + QLatin1Char('"')));
            // Pictures and other files only have to exist; only pages are searched for further
            // links.
            if (doelPagina.endsWith(QLatin1String(".html")) && !bereikt.contains(doelPagina)) {
                bereikt.insert(doelPagina);
                teDoen << doelPagina;
            }
        }
    }
    // What the walk did not reach is a page that no chain of links from the contents leads to.
    for (const QString &p : paginas())
        EXPECT_TRUE(bereikt.contains(p)) << p.toStdString() << " is not reached from the contents";
}

TEST(Handleiding, EveryQuotedTextStandsInTheProgram)
{
    // The shortest match keeps two quotes on one line apart, and the option lets a quote run over
    // a line break.
    const QRegularExpression quote(QStringLiteral("<q>(.*?)</q>"), QRegularExpression::DotMatchesEverythingOption);
    int quotes = 0;
    for (const QString &p : paginas()) {
        const QString html = lees(QDir(bronHandleiding()).filePath(p));
        for (auto m = quote.globalMatch(html); m.hasNext();) {
            // The white space is simplified here and in the program's texts below, so line breaks
            // on either side do not matter.
            const QString tekst = zonderEntiteiten(m.next().captured(1));
            ++quotes;
            bool found = false;
            for (const QString &t : programmaTeksten()) {
                // A quote may stand for the part of a text before its
                // numbers or names are filled in.
                if (QString(t).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified().contains(tekst)) {
                    found = true;
                    break;
                }
            }
            EXPECT_TRUE(found) << p.toStdString() << ": \"" << tekst.toStdString() << "\"";
        }
    }
    // Without this check the test would pass if no quote were found at all.
    EXPECT_GT(quotes, 0);
}
