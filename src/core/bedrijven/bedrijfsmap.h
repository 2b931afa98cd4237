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
// Where a company's tables are: its folder under the program root, or, when
// the alias "ZarnDatabase" (`zarnDatabase`, its value) names a database
// server, its schema there (see bedrijfsschema.h).
QString BedrijfsPlaats(const QString &programmaMap, const QString &zarnDatabase, const QString &nummerTekst);

enum class Aanmaak { Gelukt, MapBestaat, GeenSjabloon, SjabloonBeschadigd, KopieMislukt };

// Whether a new company can get this folder: false when a folder of that
// number exists. First clears what an interrupted making of this folder
// left: a temporary folder, and a folder that was put in place but whose
// company record was never saved. `inLijst` says whether the company list
// holds the number; it is asked only once such a folder is sure to be no
// running program's work (without it such a folder stays).
bool MapVrij(const QString &map, const std::function<bool()> &inLijst = {});

// Makes a new company's folder: copies every plain file of the template
// folder, `stap` once per file, into a temporary folder beside it (the
// tables as one consistent copy of the template's database), checks the
// copied database and renames the folder into place once it is complete.
// Then `bewaar` saves the company's record; when it throws, the folder goes
// again and the exception goes on. Whatever fails, nothing is left but what
// was there before: the record is never saved for a folder that is not
// whole. `fout` gets the engine's complaint about a damaged template.
//   MapBestaat        a folder of that number exists (or came in the meantime)
//   GeenSjabloon      no template folder, or one without a database
//   SjabloonBeschadigd the template's database is no database or damaged
//   KopieMislukt      a file could not be copied (disk full, no rights)
Aanmaak MaakBedrijfsMap(const QString &sjabloonMap, const QString &map, const std::function<void()> &stap = {},
                        const std::function<void()> &bewaar = {}, QString *fout = nullptr);
// The same making with another filling: `vul` fills the temporary folder
// (its path given) and throws db::DbError when it cannot (KopieMislukt, the
// message in `fout`); the rest is as above.
Aanmaak MaakBedrijfsMapMet(const QString &map, const std::function<void(const QString &)> &vul,
                           const std::function<void()> &bewaar = {}, QString *fout = nullptr);
// Deletes the plain files of the folder one by one (stopping at the first
// that cannot go) and the engine's lock folder, then the folder itself;
// false when the folder is still there afterwards.
bool VerwijderBedrijfsMap(const QString &map);

} // namespace bedrijfsmap
