#pragma once
// Zarn.ini beside a program of a fresh folder, with section "Menu", key
// "AlleOpdrachten" set as given, for as long as the object lives: the
// program's windows read it as they do beside the real program.

#include "core/hoofdvenster/hoofdvenster.h"
#include "testenv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

class AlleOpdrachten {
public:
    explicit AlleOpdrachten(const QByteArray &waarde = "J") : m_oud(hfd::Environment::current())
    {
        const QDir map(testenv::freshDir(QStringLiteral("programma")));
        QFile ini(map.filePath(QStringLiteral("Zarn.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Menu]\r\nAlleOpdrachten=" + waarde + "\r\n");
        hfd::Environment::current().executable = map.filePath(QStringLiteral("QelFact"));
    }
    ~AlleOpdrachten() { hfd::Environment::current() = m_oud; }
    AlleOpdrachten(const AlleOpdrachten &) = delete;
    AlleOpdrachten &operator=(const AlleOpdrachten &) = delete;

private:
    hfd::Environment m_oud;
};
