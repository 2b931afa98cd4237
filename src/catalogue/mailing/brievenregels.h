#pragma once
// The letters folder of a company, apart from its windows: what it lists,
// the model letter a new one is copied from (found without regard to case),
// the copy that never overwrites, and deleting a letter that is not
// write-protected.

#include <QString>
#include <QStringList>

namespace brieven {

inline constexpr char kGeenSelectieMelding[] =
    "U heeft geen brief geselecteerd.\rSelecteer een brief door op een bestand in het rechter schermpje te klikken";
inline constexpr char kVerwijderVraag[] = "Weet u zeker dat u deze brief wilt verwijderen?";
inline constexpr char kNietVerwijderdMelding[] =
    "Brief kan niet worden verwijderd\rHet bestand bestaat niet of is tegen wijzigen beveiligd";
inline constexpr char kNietAangemaaktMelding[] = "Aanmaken van nieuw document is niet gelukt.";

// "De brievenmap <map> bestaat niet." for a folder that is empty or names no
// folder; empty when it exists.
QString MapMelding(const QString &map);

// The proposed names: "Brief1.DOC" and "Nieuw.DOC" in the folder.
QString ModelBrief(const QString &map);
QString NieuweBrief(const QString &map);

// The subfolders and the files of a folder, sorted without regard to case.
QStringList Mappen(const QString &map);
QStringList Bestanden(const QString &map);

// The file as named, or else the one in its folder whose name differs only
// in case ("brief1.doc" for "Brief1.DOC"); the name itself when neither is
// there.
QString ZonderHoofdletters(const QString &pad);

// Copies the model (found without regard to case) to `nieuw`; false when
// `nieuw` exists (it is never overwritten, also when it appears during the
// copy) or the model cannot be read or the copy cannot be written.
bool MaakBrief(const QString &model, const QString &nieuw);

// Write-protected: the file's owner may not write it (the read-only mark).
bool Beveiligd(const QString &pad);
// Deletes the letter; false when it does not exist, is write-protected or
// cannot be removed.
bool VerwijderBrief(const QString &pad);

} // namespace brieven
