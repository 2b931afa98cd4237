// Test helper: a second program on the same installation.
//   herstel_helper open <folder> <user>     opens table "art" of the folder's
//       database as <user>, says "open" (or "refused <message>") and keeps it
//       open until its input ends
//   herstel_helper restore <root> <place> [<server>]   restores the backup at
//       the place (into the companies on the server, when given); what went
//       wrong on standard output
//   herstel_helper backup <root> <place>    makes backups until it is killed

#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/registrylocks.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <memory>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4)
        return 2;
    if (a.at(1) == QLatin1String("open")) {
        db::setConfiguredUserName(a.at(3));
        db::Session session(std::make_unique<db::MemoryAliasConfig>());
        session.setLockManager(&db::RegistryLockManager::instance());
        db::Database d(&session, QStringLiteral("Ander"));
        d.setPath(a.at(2));
        try {
            d.open();
            db::Table t(&d, QStringLiteral("art"));
            t.open();
            std::cout << "open" << std::endl;
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        } catch (const db::DbError &e) {
            std::cout << "refused " << e.message().replace(QLatin1Char('\r'), QLatin1Char(' ')).toStdString()
                      << std::endl;
        }
        return 0;
    }
    QString fout;
    if (a.at(1) == QLatin1String("restore")) {
        if (HaalBackupOp(a.at(2), a.at(3), &fout, {}, a.value(4)))
            return 0;
        std::cout << fout.toStdString() << std::endl;
        return 1;
    }
    if (a.at(1) == QLatin1String("backup"))
        for (;;)
            if (!MaakBackup(a.at(2), a.at(3), &fout))
                return 1;
    return 2;
}
