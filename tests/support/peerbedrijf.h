#pragma once
// What the programs that stand for another PC with a window on a company of
// the database server share (klant_peer, order_peer): the company chosen as
// the program chooses it, with its record locks, and the messages a step
// showed as one line of answer.

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "platform/db/aliases.h"
#include "platform/db/registrylocks.h"
#include "platform/dialogs/dialogs.h"

#include <QString>
#include <QStringList>

#include <memory>

// The data module on company `nummer` of the server that the alias
// "ZarnDatabase" names (`server`), as after choosing it.
inline void PeerKiesBedrijf(const QString &nummer, const QString &server)
{
    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    aliases->setPath(QStringLiteral("ZarnDatabase"), server);
    aliases->setPath(QStringLiteral("ZarnBedrijven"), core::companyListPlace(server));
    HoofdDataModule = new THoofddatamodule(std::move(aliases));
    HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
    HoofdDataModule->ZetZarnDatabaseMap(core::companyPlace(server, nummer));
    HuidigBedrijfsNummer = nummer.toInt();
}

// The messages shown since the script was last cleared, joined by " | ", a
// carriage return written as "\r"; the script is cleared.
inline QString PeerMeldingen(dlg::Script &script)
{
    QString uit = script.texts().join(QStringLiteral(" | "));
    uit.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    script.clear();
    return uit;
}
