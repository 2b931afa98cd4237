// Another workstation drawing sequence numbers, for the test that two never
// draw the same one and that a workstation killed while it holds one loses
// none. Opens the company folder from VOLGNUMMERPEER_MAP, prints "ready" and
// answers one line per command:
//   prijzen N   N wholesaler prices stored as the price window stores them;
//               "ok" and the numbers drawn
//   regels N    N purchase-order lines added as the line dialog adds them
//   hang        one price drawn and written, then "drawn <number>" and a wait
//               for a line before the commit (the test kills it there)

#include "platform/db/db.h"
#include "recipes/inkoop/bestelregels.h"
#include "recipes/inkoop/inkoopregels.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int volgendeGrondstof = 0;

// One new price of wholesaler 1; its sequence number.
int prijs(db::Database &zarn, db::Table &prijzen)
{
    prijzen.append();
    prijzen.fieldByName(QStringLiteral("Grstnr")).setAsInteger(++volgendeGrondstof);
    prijzen.fieldByName(QStringLiteral("Grstgrhnd")).setAsInteger(1);
    inkoop::SlaOpMetVolgnummer(zarn, prijzen, QStringLiteral("inkgsn"), QStringLiteral("Grstvolgnr"));
    return prijzen.fieldByName(QStringLiteral("Grstvolgnr")).asInteger();
}

void antwoord(const QString &regel)
{
    std::printf("%s\n", regel.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString map = qEnvironmentVariable("VOLGNUMMERPEER_MAP");
    if (map.isEmpty())
        return 2;
    volgendeGrondstof = int(QCoreApplication::applicationPid() % 10000) * 1000;
    try {
        db::Session session(std::make_unique<db::MemoryAliasConfig>());
        db::Database zarn(&session, QStringLiteral("ZarnDatabase"));
        zarn.setPath(map);
        zarn.open();
        db::Table prijzen(&zarn, QStringLiteral("inkgsn"));
        prijzen.open();
        antwoord(QStringLiteral("ready"));
        std::string invoer;
        while (std::getline(std::cin, invoer)) {
            const QStringList opdracht = QString::fromStdString(invoer).split(QLatin1Char(' '));
            const int aantal = opdracht.value(1).toInt();
            if (opdracht[0] == QLatin1String("prijzen")) {
                QStringList nummers;
                for (int i = 0; i < aantal; ++i)
                    nummers << QString::number(prijs(zarn, prijzen));
                antwoord(QStringLiteral("ok ") + nummers.join(QLatin1Char(' ')));
            } else if (opdracht[0] == QLatin1String("regels")) {
                inkoop::LopendeBestelling b;
                b.groothandel = 1;
                b.orderNummer = 1;
                for (int i = 0; i < aantal; ++i)
                    inkoop::VoegRegelToe(zarn, b, i, QStringLiteral("regel"), 1);
                antwoord(QStringLiteral("ok"));
            } else if (opdracht[0] == QLatin1String("hang")) {
                prijzen.afterPost = [](db::Dataset &t) {
                    antwoord(QStringLiteral("drawn %1").arg(t.fieldByName(QStringLiteral("Grstvolgnr")).asInteger()));
                    std::string verder;
                    std::getline(std::cin, verder);
                };
                prijs(zarn, prijzen);
                prijzen.afterPost = nullptr;
                antwoord(QStringLiteral("ok"));
            } else {
                antwoord(QStringLiteral("unknown"));
            }
        }
    } catch (const db::DbError &e) {
        antwoord(QStringLiteral("error %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
