// A second process for the transaction tests: opens a folder's database
// through the engine, takes the write lock, writes one row into table "t",
// says "holding" on standard output and keeps the lock for the given time.
//   db_writer <folder> <id> <hold-ms>

#include "platform/db/db.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    try {
        db::Session session(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&session, QStringLiteral("D"));
        d.setPath(QString::fromLocal8Bit(argv[1]));
        d.open();
        d.startTransaction();
        d.execSql(QStringLiteral("INSERT INTO t (Id) VALUES (?)"), {QString::fromLocal8Bit(argv[2]).toInt()});
        std::printf("holding\n");
        std::fflush(stdout);
        QThread::msleep(QString::fromLocal8Bit(argv[3]).toULong());
        d.commit();
    } catch (const db::DbError &e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    return 0;
}
