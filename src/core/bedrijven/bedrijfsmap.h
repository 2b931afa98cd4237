#pragma once
// The company-folder rule: each company's tables live in a folder named by
// its number inside "Data" under the program root, made from the template
// folder when the company is created and removed with it. Used by the
// company window, company selection and the fetch of tables alike, without
// a window.

#include <QString>

#include <functional>

namespace bedrijfsmap {

// The numbers a company can have, in the company window and in company
// selection alike; 0 means "no company open".
inline constexpr int kLaagsteNummer = 1;
inline constexpr int kHoogsteNummer = 32767;
inline constexpr int kNummerCijfers = 5;
inline bool GeldigNummer(qlonglong nummer) { return nummer >= kLaagsteNummer && nummer <= kHoogsteNummer; }
// The refusal of any other number.
QString OngeldigNummerMelding();

// The folder name of a company number as typed: the number as an integer
// ("0012" gives "12"); empty when the text is no number.
QString MapNaam(const QString &nummerTekst);
// A company's data folder: <program root>/Data/<number>.
QString BedrijfsMap(const QString &programmaMap, const QString &nummerTekst);

enum class Aanmaak { Gelukt, MapBestaat, KopieMislukt };
// Makes the company's folder (which must not exist yet) and copies every
// plain file of the template folder into it, calling `stap` once per file.
// The tables go as one consistent copy of the template's database. Stops at
// the first file that cannot be copied.
Aanmaak MaakBedrijfsMap(const QString &sjabloonMap, const QString &map, const std::function<void()> &stap = {});
// Deletes the plain files of the folder one by one (stopping at the first
// that cannot go) and the engine's lock folder, then the folder itself;
// false when the folder is still there afterwards.
bool VerwijderBedrijfsMap(const QString &map);

} // namespace bedrijfsmap
