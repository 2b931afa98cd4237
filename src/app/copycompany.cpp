// The command-line tool that copies a company between installations, for an
// office that moves its data from a company folder to a database server (or
// back). Without menus or windows:
//
//   facturering-kopieer-bedrijf NUMMER VAN NAAR
//
// VAN and NAAR are what the alias "ZarnDatabase" says on either side: the
// template folder <root>/Data/Default, or "postgresql:" and a connection
// string. On a server the company list and the template are made first
// when missing, as the program's first start there does. Exit status 0 when
// copied, 1 when refused (the reason on standard error; nothing was copied),
// 2 for a wrong call.

#include "app/alltables.h"
#include "core/bedrijven/bedrijfskopie.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/errors.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>

namespace {

void say(std::ostream &out, const QString &text) { out << text.toStdString() << std::endl; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool isNumber = false;
    const int number = args.size() == 4 ? args.at(1).toInt(&isNumber) : 0;
    if (!isNumber) {
        say(std::cerr, QStringLiteral("Gebruik: facturering-kopieer-bedrijf NUMMER VAN NAAR\n"
                                      "VAN en NAAR: de sjabloonmap <map>/Data/Default of postgresql:<verbindingsgegevens>,\n"
                                      "zoals de alias ZarnDatabase aan die kant luidt."));
        return 2;
    }
    const QString from = args.at(2), to = args.at(3);
    // Tables made on a server get the program's storage, as in the program.
    core::setProgramTables(&app::allTables());
    try {
        if (core::isServerPlace(to))
            core::prepareServerData(to, app::allTables());
        const bedrijfskopie::Gekopieerd done = bedrijfskopie::KopieerBedrijf(from, to, number);
        say(std::cout, QStringLiteral("Bedrijf %1 is gekopieerd: %2 tabellen, %3 records.")
                           .arg(number)
                           .arg(done.tabellen)
                           .arg(done.records));
        return 0;
    } catch (const bedrijfskopie::KopieGeweigerd &e) {
        say(std::cerr, e.melding());
    } catch (const db::DbError &e) {
        say(std::cerr, QStringLiteral("Bedrijf %1 is niet gekopieerd: %2 Er is niets gekopieerd.").arg(number).arg(e.message()));
    }
    return 1;
}
