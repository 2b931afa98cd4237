// The price list per customer on 1,000 articles (levels, agreements, group
// discounts and action prices, so every road of the price rule is taken),
// for many customers and for a few: to PDF, to text, and through the
// capture folder (PDF and text at once, as a print in the tests). Each job
// runs in a process of its own (this program started again), so its peak
// resident size is its own; a list that walks customers and articles, and
// a report layer that hands each page on, keep that peak flat with the
// number of customers. Pages per second and peak memory, long against
// short.
//
//   bench_prijslijst [customers]      (default 100; the short job has 4)

#include "catalogusmap.h"
#include "catalogue/catalogtables.h"
#include "catalogue/prijslijst/prijslijstperklant.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/programmamap.h"
#include "core/tabellen/kerntabellen.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"
#include "platform/report/output.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::vul;

constexpr int kArtikelen = 1000;
constexpr int kGroepen = 20;

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QString groep(int i) { return QStringLiteral("G%1").arg(i % kGroepen, 2, 10, QLatin1Char('0')); }


void maakGegevens(const QString &map, int klanten)
{
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    // The company list beside them, for the company's name.
    core::TableCatalog kern;
    core::registerCoreTables(kern);
    core::createMissingTables(d, kern, core::TableFolder::CompanyList);
    const QDate vandaag = QDate::currentDate();
    d.startTransaction();
    vul(d, "bdrksn", 1, [](db::Table &t, int) {
        t.fieldByName("Nummer").setAsInteger(1);
        t.fieldByName("Naam").setAsString("Bakkerij De Korenschoof");
    });
    vul(d, "art", kArtikelen, [](db::Table &t, int i) {
        t.fieldByName("Kode").setAsInteger(i);
        t.fieldByName("Omschrijving").setAsString(QStringLiteral("Artikel %1").arg(i));
        t.fieldByName("Artikelgroepkode").setAsString(groep(i));
        t.fieldByName("Verkoopprijs").setAsFloat(1 + i % 50 / 10.0);
        t.fieldByName("BTW").setAsString(i % 2 ? "L" : "H");
    });
    vul(d, "debavl", klanten, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger(i);
        t.fieldByName("DebiteurNaam").setAsString(QStringLiteral("Klant %1").arg(i));
        t.fieldByName("KortingKeuze").setAsString(i % 2 ? "J" : "N");
        t.fieldByName("PrijsNiveau").setAsInteger(i % 3);
    });
    vul(d, "Aanvdeb", klanten / 2, [](db::Table &t, int i) {
        t.fieldByName("Debiteurnummer").setAsInteger(2 * i);
        t.fieldByName("PrijsLijstExclusiefBTW").setAsString("J");
    });
    // Every customer an agreement for every tenth article.
    vul(d, "debkrtar", klanten * (kArtikelen / 10), [](db::Table &t, int i) {
        const int klant = (i - 1) / (kArtikelen / 10) + 1;
        const int art = (i - 1) % (kArtikelen / 10) * 10 + 1;
        t.fieldByName("DebiteurNummer").setAsInteger(klant);
        t.fieldByName("ArtikelKode").setAsInteger(art);
        t.fieldByName("Prijs").setAsFloat(0.9 + art % 30 / 100.0);
        t.fieldByName("Korting").setAsFloat(art % 3 * 2.5);
    });
    vul(d, "debkrtag", klanten * 5, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger((i - 1) / 5 + 1);
        t.fieldByName("ArtikelgroepKode").setAsString(groep(2 * i));
        t.fieldByName("Korting").setAsFloat(i % 10);
    });
    vul(d, "artprsnv", kArtikelen, [](db::Table &t, int i) {
        t.fieldByName("ArtikelKode").setAsInteger((i + 1) / 2 * 2);
        t.fieldByName("PrijsNiveau").setAsInteger(i % 2 + 1);
        t.fieldByName("VerkoopPrijs").setAsFloat(0.8 + i % 40 / 100.0);
    });
    vul(d, "artprsac", 2 * (kArtikelen / 3), [vandaag](db::Table &t, int i) {
        t.fieldByName("ArtikelKode").setAsInteger((i + 1) / 2 * 3);
        t.fieldByName("Prijs").setAsFloat(0.7 + i % 20 / 100.0);
        t.fieldByName("Van").setAsDate(vandaag.addDays(i % 2 ? -10 : -3));
        t.fieldByName("TotEnMet").setAsDate(vandaag.addDays(i % 2 ? -1 : 4));
    });
    d.commit();
}

// The pages' text into a file, as they come.
class TekstSink : public report::PageSink {
public:
    explicit TekstSink(const QString &pad) : m_f(pad) { m_f.open(QIODevice::WriteOnly); }
    bool addPage(const report::Page &page, QString *) override
    {
        if (page.number > 1)
            m_f.write("\f");
        m_f.write(page.text().toUtf8());
        return true;
    }
    bool finish(QString *) override { m_f.close(); return true; }

private:
    QFile m_f;
};

// One job; prints "seconds peak-kb pages".
int job(const QString &soort, const QString &map)
{
    QElapsedTimer t;
    t.start();
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    d.setPath(map);
    d.open();
    db::Table bedrijven(&d, QStringLiteral("bdrksn"));
    HuidigBedrijfsNummer = 1;
    TOntwerpPrijslijstPerDebiteurForm lijst(d, {1, 99999999, QString(), QStringLiteral("ZZZZZZ")}, {false, 21, 6},
                                            &bedrijven);
    lijst.QuickRep.showProgress = false;
    QString fout;
    bool ok = false;
    QTemporaryDir uit;
    if (soort == QLatin1String("pdf")) {
        ok = lijst.QuickRep.exportPdf(uit.filePath(QStringLiteral("lijst.pdf")), &fout);
    } else if (soort == QLatin1String("tekst")) {
        TekstSink sink(uit.filePath(QStringLiteral("lijst.txt")));
        ok = lijst.QuickRep.output(sink, &fout);
    } else {
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(uit.path()));
        ok = lijst.QuickRep.print(&fout);
    }
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(fout));
    std::printf("%.4f %ld %d\n", t.nsecsElapsed() / 1e9, peakKb(), ok ? lijst.QuickRep.pageCount() : -1);
    return ok ? 0 : 1;
}

struct Uitkomst {
    double sec = 0;
    long kb = 0;
    int paginas = 0;
};

Uitkomst kind(const char *soort, const QString &map)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--job"), QLatin1String(soort), map});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(u' ');
    if (f.size() < 3)
        return {};
    return {f[0].toDouble(), f[1].toLong(), f[2].trimmed().toInt()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--job"))
        return job(args[2], args[3]);

    const int klanten = args.size() > 1 ? args[1].toInt() : 100;
    QTemporaryDir tmp;
    const QString groot = tmp.filePath(QStringLiteral("groot"));
    const QString klein = tmp.filePath(QStringLiteral("klein"));
    maakGegevens(groot, klanten);
    maakGegevens(klein, 4);
    bool ok = true;
    std::printf("price list per customer, %d articles; %d customers against 4\n", kArtikelen, klanten);
    for (const char *soort : {"pdf", "tekst", "capture"}) {
        const Uitkomst g = kind(soort, groot);
        const Uitkomst k = kind(soort, klein);
        ok = ok && g.paginas > 0 && k.paginas > 0;
        std::printf("%-8s %d pages in %.2f s, %.0f pages/s (4 customers: %d pages, %.0f pages/s); "
                    "peak resident %ld KB against %ld KB, ratio %.2f\n",
                    soort, g.paginas, g.sec, g.paginas / g.sec, k.paginas, k.paginas / k.sec, g.kb, k.kb,
                    double(g.kb) / double(k.kb));
    }
    return ok ? 0 : 1;
}
