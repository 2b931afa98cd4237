// Taking and releasing record locks against a plain SQLite update, in one
// run: 1,000 records put into edit state and cancelled through the engine's
// table (each edit takes the record lock in the registry, each cancel gives
// it back), against one UPDATE per record through the sqlite3 C API, each in
// its own transaction, as a single-record post is. The raw side runs with
// the engine database's settings (WAL, default synchronous) and again with
// synchronous=NORMAL, the registry's own setting. Best of three runs each.
//
//   bench_locks [folder]        (default: a temporary folder)

#include "platform/db/db.h"
#include "platform/db/registrylocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int N = 1000;

double best(const std::function<void()> &f)
{
    double b = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        b = std::min(b, t.nsecsElapsed() / 1e6);
    }
    return b;
}

db::TableDef benchTable()
{
    db::TableDef d;
    d.name = QStringLiteral("bench");
    db::FieldDef nr;
    nr.name = QStringLiteral("Nr");
    nr.type = db::FieldType::Integer;
    db::FieldDef naam;
    naam.name = QStringLiteral("Naam");
    naam.size = 30;
    d.fields = {nr, naam};
    d.primaryKey = {QStringLiteral("Nr")};
    return d;
}

void fill(db::Database &database)
{
    database.createTable(benchTable());
    database.startTransaction();
    for (int i = 1; i <= N; ++i)
        database.execSql(QStringLiteral("INSERT INTO bench VALUES (?, ?)"), {i, QStringLiteral("Naam %1").arg(i)});
    database.commit();
}

double rawUpdates(const QString &file, bool normalSync)
{
    sqlite3 *h = nullptr;
    sqlite3_open(file.toUtf8().constData(), &h);
    sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (normalSync)
        sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "UPDATE bench SET Naam = ?1 WHERE Nr = ?2", -1, &st, nullptr);
    const double ms = best([&] {
        for (int i = 1; i <= N; ++i) {
            sqlite3_bind_text(st, 1, "Gewijzigd", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    });
    sqlite3_finalize(st);
    sqlite3_close(h);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString engineDir = QDir(root).filePath(QStringLiteral("engine"));
    const QString rawDir = QDir(root).filePath(QStringLiteral("raw"));
    QDir().mkpath(engineDir);
    QDir().mkpath(rawDir);

    db::Session session(std::make_unique<db::MemoryAliasConfig>());
    session.setLockManager(&db::RegistryLockManager::instance());
    db::Database engine(&session, QStringLiteral("Engine"));
    engine.setPath(engineDir);
    engine.open();
    fill(engine);
    db::Database raw(&session, QStringLiteral("Raw"));
    raw.setPath(rawDir);
    raw.open();
    fill(raw);
    raw.close();

    db::Table t(&engine, QStringLiteral("bench"));
    t.open();
    const double lockEditCancel = best([&] {
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.cancel();
        }
    });
    t.close();
    session.setLockManager(nullptr);
    t.open();
    const double editCancel = best([&] {
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.cancel();
        }
    });
    t.close();

    // The registry alone: one lock and its release per record.
    auto registry = db::LockRegistry::forFolder(engineDir);
    const std::uint64_t holder = db::LockRegistry::newHolderId();
    const double registryOnly = best([&] {
        for (int i = 1; i <= N; ++i) {
            const QString key = QString::number(i);
            registry->lockRecord(QStringLiteral("bench"), key, holder);
            registry->unlockRecord(QStringLiteral("bench"), key, holder);
        }
    });

    const QString rawFile = QDir(rawDir).filePath(db::Database::databaseFileName());
    const double updFull = rawUpdates(rawFile, false);
    const double updNormal = rawUpdates(rawFile, true);

    std::printf("%d records                                    ms      per record\n", N);
    std::printf("lock-edit-cancel (engine, registry locks) %8.2f %9.1f us\n", lockEditCancel, lockEditCancel * 1000 / N);
    std::printf("edit-cancel without locks (engine)        %8.2f %9.1f us\n", editCancel, editCancel * 1000 / N);
    std::printf("lock+unlock in the registry alone         %8.2f %9.1f us\n", registryOnly, registryOnly * 1000 / N);
    std::printf("plain UPDATE, WAL, synchronous default    %8.2f %9.1f us\n", updFull, updFull * 1000 / N);
    std::printf("plain UPDATE, WAL, synchronous=NORMAL     %8.2f %9.1f us\n", updNormal, updNormal * 1000 / N);
    std::printf("ratio lock-edit-cancel / plain UPDATE:        %.2f (synchronous default), %.2f (NORMAL)\n",
                lockEditCancel / updFull, lockEditCancel / updNormal);
    return 0;
}
