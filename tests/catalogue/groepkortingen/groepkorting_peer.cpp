// Another PC with the group-discount window open on the same company, for
// the test that two of them never touch each other's work rows. Reads one
// command per line on standard input and answers one line:
//   map <company folder>   the data module on that company       -> ok
//   open <customer>        the window shown, the customer typed    -> its work table
//   rijen                  the work rows, "klant/groep/korting/J|N" joined by " "
//   korting <percentage>   "&Wijzigen", all selected, the percentage for the
//                          selection, "&Opslaan"                  -> ok
//   sluit                  the window closed                      -> weg | blijft
// The window is driven as the user drives it: clicks, typing, menu items.

#include "catalogue/groepkortingen/groepkortingen.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/dialogs/dialogs.h"
#include "peerlus.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <iostream>
#include <memory>
#include <string>

namespace {

using Venster = TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm;

QString rijen(const QString &tabel)
{
    db::Table t(HoofdDataModule->ZarnDatabase, tabel);
    t.setIndexFieldNames(QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
    t.open();
    QStringList uit;
    for (t.first(); !t.eof(); t.next())
        uit << QStringLiteral("%1/%2/%3/%4")
                   .arg(t.fieldByName(QStringLiteral("Debiteurnummer")).asString(),
                        t.fieldByName(QStringLiteral("ArtikelgroepKode")).asString(),
                        t.fieldByName(QStringLiteral("Korting")).asString(),
                        t.fieldByName(QStringLiteral("KortingJaNee")).asString());
    return uit.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    PeerZonderScherm();
    QApplication app(argc, argv);
    // The percentage box is answered from here.
    dlg::Script script;
    QPointer<Venster> venster;
    QString werkTabel;
    PeerLus([&](const QString &regel) {
        const QStringList w = regel.split(QLatin1Char(' '));
        const QString cmd = w.value(0);
        QString antwoord = QStringLiteral("ok");
        if (cmd == QLatin1String("map")) {
            auto aliases = std::make_unique<db::MemoryAliasConfig>();
            aliases->setPath(QStringLiteral("ZarnDatabase"), w.value(1));
            HoofdDataModule = new THoofddatamodule(std::move(aliases));
            HoofdDataModule->ZetZarnDatabaseMap(w.value(1));
        } else if (cmd == QLatin1String("open")) {
            venster = new Venster;
            venster->show();
            PeerWacht();
            PeerTyp(venster->DebiteurnummerEdit, w.value(1));
            PeerWacht();
            werkTabel = venster->WerkTabel;
            antwoord = werkTabel;
        } else if (cmd == QLatin1String("rijen")) {
            antwoord = rijen(werkTabel);
        } else if (cmd == QLatin1String("korting")) {
            QTest::mouseClick(venster->WijzigenBitbtn, Qt::LeftButton);
            venster->AllesSelecteren1->trigger();
            script.answerInput(w.value(1));
            venster->PrijsafspraakVoorSelectie1->trigger();
            QTest::mouseClick(venster->OpslaanBitBtn, Qt::LeftButton);
            PeerWacht();
        } else if (cmd == QLatin1String("sluit")) {
            QTest::mouseClick(venster->AfsluitenBitBtn, Qt::LeftButton);
            PeerWacht();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            PeerWacht();
            antwoord = db::tableNames(*HoofdDataModule->ZarnDatabase, werkTabel).isEmpty()
                           ? QStringLiteral("weg")
                           : QStringLiteral("blijft");
        } else {
            antwoord = QStringLiteral("error unknown command");
        }
        return antwoord;
    });
    delete venster.data();
    delete HoofdDataModule;
    return 0;
}
