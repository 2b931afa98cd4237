#pragma once
// The command loop of a helper program that stands for another PC (see
// peer.h): it says "ready", then answers each line of its standard input
// with one line, `doe`'s answer to the line (trimmed), or "error " and the
// text of what it threw. Ends at the end of the input. For a helper with
// windows also: no screen unless one is given, the events of a user's step
// handled, a field typed over.

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <exception>
#include <functional>
#include <iostream>
#include <string>

inline void PeerLus(const std::function<QString(const QString &regel)> &doe)
{
    std::cout << "ready" << std::endl;
    std::string regel;
    while (std::getline(std::cin, regel)) {
        QString antwoord;
        try {
            antwoord = doe(QString::fromStdString(regel).trimmed());
        } catch (const std::exception &e) {
            antwoord = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
        std::cout << antwoord.toStdString() << std::endl;
    }
}

// Before the application object is made.
inline void PeerZonderScherm()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void PeerWacht()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline void PeerTyp(QLineEdit *veld, const QString &tekst)
{
    veld->setFocus();
    veld->selectAll();
    QTest::keyClicks(veld, tekst);
}
