#pragma once
// The installation's sales settings in VizAved.ini: what the sales-settings
// window shows and "&Opslaan" writes, and what the invoicing, the invoice
// layouts and the production list read. A rule of its own, without a
// window: the sections "BAKLIJST", "Layout" and "ALGEMEEN".

#include <QList>
#include <QString>

#include <utility>

namespace verkoopkonstanten {

// The installation's settings as the window shows them.
struct Instellingen {
    QString grondstofBerekenen = QStringLiteral("N"); // "J" or "N"
    QString letterType;
    QString locatieLogo;
    QString logoBoven;      // cm, as typed
    QString logoLinks;      // cm, as typed
    QString btwNummer;
    QString vuilafvoerkosten = QStringLiteral("2,75"); // %, as typed
    QString kortingBedrag = QStringLiteral("J");       // "J" or "N"
    QString tekstregel = QStringLiteral("N");          // "J" or "N"
};

// Reads the file; missing keys get the defaults above.
Instellingen Lees(const QString &bestand);
// Writes the nine keys in their fixed order; false when the file could not
// be written (what was written before the failure stays).
bool Schrijf(const QString &bestand, const Instellingen &instellingen);

// The nine keys (section, key) in that order.
QList<std::pair<QString, QString>> Sleutels();

} // namespace verkoopkonstanten
