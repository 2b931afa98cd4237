/*
 * Moves the installation's sales settings between an Instellingen struct and an ini file. Lees
 * fills the struct key by key, with a fallback for each missing key, and Schrijf puts the same
 * nine keys back. The struct holds its choices as "J" or "N", while two of them stand in the file
 * as "1" or "0", so the helpers below translate on the way in and out. Sleutels repeats the
 * section and key names for other code; a key added to one of the three functions belongs in the
 * others too.
 */
#include "core/instellingen/verkoopinstellingen.h"

#include "platform/settings/settings.h"

namespace verkoopkonstanten {

namespace {

const QString kBaklijst = QStringLiteral("BAKLIJST");
const QString kLayout = QStringLiteral("Layout");
const QString kAlgemeen = QStringLiteral("ALGEMEEN");

QString jn(bool ja) { return ja ? QStringLiteral("J") : QStringLiteral("N"); }
// Only a capital "J" counts as yes: "j", "N" and empty text all become "0". The caller must
// therefore pass the choice in capitals.
QString eenNul(const QString &keuze) { return keuze == QLatin1String("J") ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

Instellingen Lees(const QString &bestand)
{
    const settings::IniFile ini(bestand);
    // An untouched struct supplies the fallback texts, so those defaults stand in one place, the
    // header.
    const Instellingen standaard;
    Instellingen i;
    i.grondstofBerekenen = ini.readString(kBaklijst, QStringLiteral("DrogeStof"), standaard.grondstofBerekenen);
    i.letterType = ini.readString(kLayout, QStringLiteral("LetterType"), QString());
    i.locatieLogo = ini.readString(kLayout, QStringLiteral("Locatie_Logo"), QString());
    i.logoBoven = ini.readString(kLayout, QStringLiteral("BovenLogo"), QString());
    i.logoLinks = ini.readString(kLayout, QStringLiteral("LinksLogo"), QString());
    i.btwNummer = ini.readString(kAlgemeen, QStringLiteral("BTWNR"), QString());
    i.vuilafvoerkosten = ini.readString(kAlgemeen, QStringLiteral("VUILAFVOERKOSTEN"), standaard.vuilafvoerkosten);
    // The fallbacks true and false repeat the struct's "J" and "N" for these two fields and must
    // change together with them.
    i.kortingBedrag = jn(ini.readBool(kLayout, QStringLiteral("KortingBedrag"), true));
    i.tekstregel = jn(ini.readBool(kLayout, QStringLiteral("Tekstregel"), false));
    return i;
}

bool Schrijf(const QString &bestand, const Instellingen &i)
{
    settings::IniFile ini(bestand);
    // The chain stops at the first write that fails, so updateFile runs only after all nine
    // succeeded. DrogeStof is stored as the letter itself, unlike the last two keys.
    return ini.writeString(kBaklijst, QStringLiteral("DrogeStof"), i.grondstofBerekenen) &&
           ini.writeString(kLayout, QStringLiteral("LetterType"), i.letterType) &&
           ini.writeString(kLayout, QStringLiteral("Locatie_Logo"), i.locatieLogo) &&
           ini.writeString(kLayout, QStringLiteral("BovenLogo"), i.logoBoven) &&
           ini.writeString(kLayout, QStringLiteral("LinksLogo"), i.logoLinks) &&
           ini.writeString(kAlgemeen, QStringLiteral("BTWNR"), i.btwNummer) &&
           ini.writeString(kAlgemeen, QStringLiteral("VUILAFVOERKOSTEN"), i.vuilafvoerkosten) &&
           ini.writeString(kLayout, QStringLiteral("KortingBedrag"), eenNul(i.kortingBedrag)) &&
           ini.writeString(kLayout, QStringLiteral("Tekstregel"), eenNul(i.tekstregel)) && ini.updateFile();
}

QList<std::pair<QString, QString>> Sleutels()
{
    return {{kBaklijst, QStringLiteral("DrogeStof")},        {kLayout, QStringLiteral("LetterType")},
            {kLayout, QStringLiteral("Locatie_Logo")},       {kLayout, QStringLiteral("BovenLogo")},
            {kLayout, QStringLiteral("LinksLogo")},          {kAlgemeen, QStringLiteral("BTWNR")},
            {kAlgemeen, QStringLiteral("VUILAFVOERKOSTEN")}, {kLayout, QStringLiteral("KortingBedrag")},
            {kLayout, QStringLiteral("Tekstregel")}};
}

} // namespace verkoopkonstanten
