// A query walked to its end, against the sqlite3 C API stepping the same
// statement, and its peak memory for a long and a short result. Each walk
// runs in a process of its own (this program started again), so its peak
// resident size is its own; both sides read every value into the program's
// own types (int, QString, double), and both connections keep the same
// page cache.
//
//   bench_query [rows] [folder]     (default 1,000,000 rows, a temporary folder)

#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

const char *kSql = "SELECT Nr, Naam, Bedrag FROM reeks WHERE Nr <= %1 ORDER BY Nr";

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void fill(const QString &folder, int rows)
{
    db::Session s;
    db::Database d(&s, QStringLiteral("bench"));
    d.setPath(folder);
    d.open();
    db::TableDef t;
    t.name = QStringLiteral("reeks");
    db::FieldDef nr, naam, bedrag;
    nr.name = QStringLiteral("Nr");
    nr.type = db::FieldType::Integer;
    naam.name = QStringLiteral("Naam");
    naam.type = db::FieldType::String;
    naam.size = 30;
    bedrag.name = QStringLiteral("Bedrag");
    bedrag.type = db::FieldType::Float;
    t.fields = {nr, naam, bedrag};
    t.primaryKey = {QStringLiteral("Nr")};
    d.createTable(t);
    d.execSql(QStringLiteral("WITH RECURSIVE t(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM t WHERE x < %1)"
                             " INSERT INTO reeks SELECT x, 'Klant ' || x, (x % 1000) + 0.25 FROM t")
                  .arg(rows));
}

// One walk; prints "seconds peak-kb checksum".
int walk(const QString &folder, const QString &side, int rows)
{
    const QString sql = QString::fromLatin1(kSql).arg(rows);
    double sum = 0;
    qint64 chars = 0;
    QElapsedTimer t;
    if (side == QLatin1String("query")) {
        db::Session s;
        db::Database d(&s, QStringLiteral("bench"));
        d.setPath(folder);
        d.open();
        db::Query q(&d, sql);
        t.start();
        q.open();
        db::Field &nr = q.fieldByName(QStringLiteral("Nr"));
        db::Field &naam = q.fieldByName(QStringLiteral("Naam"));
        db::Field &bedrag = q.fieldByName(QStringLiteral("Bedrag"));
        for (q.first(); !q.eof(); q.next()) {
            sum += nr.asInteger() + bedrag.asFloat();
            chars += naam.asString().size();
        }
    } else {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/data.sqlite")).constData(), &h,
                        SQLITE_OPEN_READONLY, nullptr);
        // The engine's connection keeps a page cache of 16 MB; so does this
        // one, or the two would not read the file alike.
        sqlite3_exec(h, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
        t.start();
        sqlite3_stmt *st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_int(st, 0);
            const QString naam = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                                                   sqlite3_column_bytes(st, 1));
            sum += n + sqlite3_column_double(st, 2);
            chars += naam.size();
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
    }
    std::printf("%.4f %ld %.0f\n", t.nsecsElapsed() / 1e9, peakKb(), sum + double(chars));
    return 0;
}

struct Result {
    double sec = 0;
    long kb = 0;
    QString check;
};

Result child(const QString &self, const QString &folder, const char *side, int rows)
{
    Result best;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.start(self, {QStringLiteral("--walk"), folder, QLatin1String(side), QString::number(rows)});
        p.waitForFinished(-1);
        const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(u' ');
        if (f.size() < 3)
            return {};
        const Result r{f[0].toDouble(), f[1].toLong(), f[2].trimmed()};
        if (i == 0 || r.sec < best.sec)
            best = r;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--walk"))
        return walk(args[2], args[3], args[4].toInt());

    const int rows = args.size() > 1 ? args[1].toInt() : 1000000;
    QTemporaryDir tmp;
    const QString folder = args.size() > 2 ? args[2] : tmp.path();
    QElapsedTimer t;
    t.start();
    fill(folder, rows);
    std::printf("%d rows written in %.1f s\n", rows, t.nsecsElapsed() / 1e9);

    const QString self = QCoreApplication::applicationFilePath();
    const Result q = child(self, folder, "query", rows);
    const Result raw = child(self, folder, "raw", rows);
    const Result small = child(self, folder, "query", 1000);
    const Result rawSmall = child(self, folder, "raw", 1000);
    std::printf("walk of %d rows: query %.3f s, sqlite3 %.3f s, ratio %.2f (want <= 1.5)%s\n", rows, q.sec, raw.sec,
                q.sec / raw.sec, q.check == raw.check ? "" : "  CHECKSUMS DIFFER");
    std::printf("peak resident: %d rows %ld KB, 1000 rows %ld KB, ratio %.2f (want <= 2); sqlite3 %ld / %ld KB\n", rows,
                q.kb, small.kb, double(q.kb) / double(small.kb), raw.kb, rawSmall.kb);
    return q.check == raw.check ? 0 : 1;
}
