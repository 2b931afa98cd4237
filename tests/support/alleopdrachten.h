#pragma once
// The installation's Zarn.ini in a fresh folder, with section "Menu", key
// "AlleOpdrachten" set as given, for as long as the object lives: the
// program's windows read it as they do in the real program root.

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "testenv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

class AlleOpdrachten {
public:
    explicit AlleOpdrachten(const QByteArray &waarde = "J") : m_oud(InstallatieMapGezet())
    {
        const QDir map(testenv::freshDir(QStringLiteral("programma")));
        QFile ini(map.filePath(QStringLiteral("Zarn.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Menu]\r\nAlleOpdrachten=" + waarde + "\r\n");
        ZetInstallatieMap(map.path());
    }
    ~AlleOpdrachten() { ZetInstallatieMap(m_oud); }
    AlleOpdrachten(const AlleOpdrachten &) = delete;
    AlleOpdrachten &operator=(const AlleOpdrachten &) = delete;

private:
    QString m_oud;
};
