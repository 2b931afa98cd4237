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

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The percentage box is answered from here.
    dlg::Script script;
    QPointer<Venster> venster;
    QString werkTabel;
    std::cout << "ready" << std::endl;
    std::string regel;
    while (std::getline(std::cin, regel)) {
        const QStringList w = QString::fromStdString(regel).trimmed().split(QLatin1Char(' '));
        const QString cmd = w.value(0);
        QString antwoord = QStringLiteral("ok");
        try {
            if (cmd == QLatin1String("map")) {
                auto aliases = std::make_unique<db::MemoryAliasConfig>();
                aliases->setPath(QStringLiteral("ZarnDatabase"), w.value(1));
                HoofdDataModule = new THoofddatamodule(std::move(aliases));
                HoofdDataModule->ZetZarnDatabaseMap(w.value(1));
            } else if (cmd == QLatin1String("open")) {
                venster = new Venster;
                venster->show();
                settle();
                venster->DebiteurnummerEdit->setFocus();
                venster->DebiteurnummerEdit->selectAll();
                QTest::keyClicks(venster->DebiteurnummerEdit, w.value(1));
                settle();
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
                settle();
            } else if (cmd == QLatin1String("sluit")) {
                QTest::mouseClick(venster->AfsluitenBitBtn, Qt::LeftButton);
                settle();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                settle();
                antwoord = db::tableNames(*HoofdDataModule->ZarnDatabase, werkTabel).isEmpty()
                               ? QStringLiteral("weg")
                               : QStringLiteral("blijft");
            } else {
                antwoord = QStringLiteral("error unknown command");
            }
        } catch (const std::exception &e) {
            antwoord = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
        std::cout << antwoord.toStdString() << std::endl;
    }
    delete venster.data();
    delete HoofdDataModule;
    return 0;
}
