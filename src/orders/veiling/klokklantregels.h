#pragma once
// What a clock customer (Commis) needs before it is saved, in the order the
// window checks it. No window in here: the window asks, shows the message
// and puts the focus on the field.

#include <QString>

namespace klokklantregels {

enum class Fout {
    Geen,
    GeenKode,         // the code is empty
    GeenNaam,         // the name is empty
    GeenKlantnummer,  // the customer number is empty
    FoutieveFustKode, // Fust is neither "J" nor "N"
};

QString Melding(Fout fout);

// Texts count as empty when they hold only spaces. The customer number is
// only checked for being filled: whether it is a whole number the saving
// finds out.
Fout Controleer(const QString &kode, const QString &naam, const QString &klantnummer, const QString &fust);

// The refusal of a code that another clock customer already has.
QString BestaatReedsMelding(const QString &kode);

} // namespace klokklantregels
