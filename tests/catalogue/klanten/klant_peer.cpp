// A PC of the office with the customer window open on a company of the
// database server: the program's data module, its record locks and the
// window itself, driven as the user drives it (clicks and typing). One
// command per line on standard input, one line of answer:
//   gebruiker <naam>                   the user others see as the holder  -> ok
//   bedrijf <nummer> <ZarnDatabase>    the company on that server chosen
//                                      and the window shown               -> ok
//   wijzig <klant>                     the customer typed, "&Wijzigen"    -> wijzigt | the messages
//   naam <tekst>                       the name typed, "&Opslaan"         -> opgeslagen | the messages
// Messages are joined by " | ", a carriage return written as "\r".

#include "catalogue/klanten/klanten.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/lockregistry.h"
#include "peerbedrijf.h"
#include "peerlus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

int main(int argc, char **argv)
{
    PeerZonderScherm();
    QApplication app(argc, argv);
    dlg::Script script;
    QPointer<TOnderhoudDebiteurenForm> venster;
    PeerLus([&](const QString &tekst) {
        const QString cmd = tekst.section(QLatin1Char(' '), 0, 0);
        const QString rest = tekst.section(QLatin1Char(' '), 1);
        QString antwoord = QStringLiteral("ok");
        if (cmd == QLatin1String("gebruiker")) {
            db::setConfiguredUserName(rest);
        } else if (cmd == QLatin1String("bedrijf")) {
            PeerKiesBedrijf(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
            venster = new TOnderhoudDebiteurenForm;
            venster->show();
            PeerWacht();
        } else if (cmd == QLatin1String("wijzig")) {
            script.clear();
            PeerTyp(venster->ZoekEdit, rest);
            QTest::mouseClick(venster->WijzigenBitBtn, Qt::LeftButton);
            PeerWacht();
            antwoord = venster->WijzigModus ? QStringLiteral("wijzigt") : PeerMeldingen(script);
        } else if (cmd == QLatin1String("naam")) {
            script.clear();
            PeerTyp(venster->findChild<QLineEdit *>(QStringLiteral("DebiteurenDebiteurNaamEdit")), rest);
            QTest::mouseClick(venster->OpslaanBitBtn, Qt::LeftButton);
            PeerWacht();
            antwoord = venster->WijzigModus ? PeerMeldingen(script) : QStringLiteral("opgeslagen");
        } else {
            antwoord = QStringLiteral("error unknown command");
        }
        return antwoord;
    });
    delete venster.data();
    delete HoofdDataModule;
    return 0;
}
