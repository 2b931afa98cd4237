// A PC of the office with the order window open on a company of the
// database server: the program's data module, its record locks and the
// window itself, driven as the user drives it (clicks and typing). One
// command per line on standard input, one line of answer:
//   gebruiker <naam>                 the user others see as the holder     -> ok
//   bedrijf <nummer> <ZarnDatabase>  the company on that server chosen and
//                                    the window shown                      -> ok
//   nieuw <klant>                    "&Nieuw", the customer typed, the
//                                    header step                           -> the order number | the messages
//   wijzig <order>                   the order typed, "&Wijzigen", the
//                                    header step without new prices        -> wijzigt | the messages
//   regel <rij> <artikel> <aantal>   a line typed into row rij (from 1)    -> ok
//   opslaan                          "&Opslaan"                            -> opgeslagen | the messages
//   artikel <kode> <prijs> <naam>    the article's sales price and
//                                    description changed and stored        -> ok
// Messages are joined by " | ", a carriage return written as "\r".

#include "orders/invoer/onderhoudorders.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/db/lockregistry.h"
#include "peerbedrijf.h"
#include "peerlus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <stdexcept>


namespace {

template<class T = QLineEdit>
T *veld(QWidget *venster, const QString &naam)
{
    T *w = venster->findChild<T *>(naam);
    if (!w)
        throw std::runtime_error("no control " + naam.toStdString());
    return w;
}

void klik(QWidget *venster, const char *naam)
{
    QTest::mouseClick(veld<QAbstractButton>(venster, QString::fromLatin1(naam)), Qt::LeftButton);
    PeerWacht();
}

void tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    PeerWacht();
}

} // namespace

int main(int argc, char **argv)
{
    PeerZonderScherm();
    QApplication app(argc, argv);
    dlg::Script script;
    QPointer<TOnderhoudOrdersForm> venster;
    PeerLus([&](const QString &tekst) {
        const QStringList d = tekst.split(QLatin1Char(' '));
        const QString cmd = d.value(0);
        QString antwoord = QStringLiteral("ok");
        script.clear();
        if (cmd == QLatin1String("gebruiker")) {
            db::setConfiguredUserName(d.value(1));
        } else if (cmd == QLatin1String("bedrijf")) {
            PeerKiesBedrijf(d.value(1), tekst.section(QLatin1Char(' '), 2));
            venster = new TOnderhoudOrdersForm;
            venster->show();
            PeerWacht();
        } else if (cmd == QLatin1String("nieuw")) {
            klik(venster, "NieuwBitBtn");
            PeerTyp(veld(venster, QStringLiteral("OrdersDebiteurNummerEdit")), d.value(1));
            klik(venster, "HoofdNaarRegelsSpeedButton");
            antwoord = venster->Invoer().NummerGereserveerd()
                           ? veld(venster, QStringLiteral("OrdersOrderNummerEdit"))->text()
                           : PeerMeldingen(script);
        } else if (cmd == QLatin1String("wijzig")) {
            PeerTyp(veld(venster, QStringLiteral("OrdersOrderNummerEdit")), d.value(1));
            PeerWacht();
            klik(venster, "WijzigenBitbtn");
            if (venster->WijzigModus) {
                script.answer(dlg::mrNo); // the prices stay as they are
                klik(venster, "HoofdNaarRegelsSpeedButton");
                script.clear();
                antwoord = QStringLiteral("wijzigt");
            } else {
                antwoord = PeerMeldingen(script);
            }
        } else if (cmd == QLatin1String("regel")) {
            PeerTyp(veld(venster, QStringLiteral("ArtikelKodeEdit") + d.value(1)), d.value(2));
            tab();
            PeerTyp(veld(venster, QStringLiteral("AantalRichEdit") + d.value(1)), d.value(3));
            tab();
            if (!script.texts().isEmpty())
                antwoord = PeerMeldingen(script);
        } else if (cmd == QLatin1String("artikel")) {
            db::Table art(HoofdDataModule->ZarnDatabase, QStringLiteral("art.DB"));
            art.setIndexFieldNames(QStringLiteral("Kode"));
            art.open();
            if (!art.findKey({d.value(1).toInt()})) {
                antwoord = QStringLiteral("error no article ") + d.value(1);
            } else {
                art.edit();
                art.fieldByName(QStringLiteral("Verkoopprijs")).setAsFloat(d.value(2).toDouble());
                art.fieldByName(QStringLiteral("Omschrijving")).setAsString(tekst.section(QLatin1Char(' '), 3));
                art.post();
            }
        } else if (cmd == QLatin1String("opslaan")) {
            klik(venster, "OpslaanBitBtn");
            antwoord = venster->InvoegModus || venster->WijzigModus ? PeerMeldingen(script) : QStringLiteral("opgeslagen");
        } else {
            antwoord = QStringLiteral("error unknown command");
        }
        return antwoord;
    });
    if (venster)
        venster->Bewerking().ZetModus(bewerking::Modus::Bladeren);
    delete venster.data();
    delete HoofdDataModule;
    return 0;
}
