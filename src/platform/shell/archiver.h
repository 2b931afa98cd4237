#pragma once
// Archives made and read with the ARJ archiver (Debian's "arj"), started
// with an argument list and waited for. Every member is stored relative to
// the folder it was taken from, so an archive can be read back into any
// folder; names that would reach outside the folder are recognised by
// isSafeMemberName, and extraction never goes through a shell.
//
//   shell::ArchiveRun r = shell::createArchive(place + "/zarnback.arj", snapshotFolder);
//   if (!r.ok()) FoutMelding(r.output);
//   QStringList members;
//   shell::listArchive(archive, &members);
//   shell::extractArchive(archive, intoFolder);

#include <QString>
#include <QStringList>

namespace shell {

struct ArchiveRun {
    int exitCode = -1;   // the archiver's exit code; -1 when it did not run
    QString output;      // what it wrote (standard output and error)
    bool ok() const { return exitCode == 0; }
    // The last line of the output that says something, with the progress
    // that the archiver draws with backspaces taken out.
    QString message() const;
};

// The archiver program: the one set with setArchiverProgram, else "arj" on
// the PATH; empty when there is none.
QString archiverProgram();
void setArchiverProgram(const QString &program);
// Every run is stopped when it takes longer than this (5 minutes unless
// set) and reported as failed: a window waits for the archiver, and a
// backup of a company's data takes seconds.
void setArchiverTimeLimit(int milliseconds);
int archiverTimeLimit();

// Puts every file of `folder` and its subfolders into a new archive at
// `archive`, paths relative to `folder`. An archive already there is
// replaced by one rename once the new one is complete; what an interrupted
// earlier run left beside it is removed first. The archiver cannot store a
// name that starts with a dot directly in `folder` (it loops for ever on it;
// one level deeper is fine), so such a folder fails at once, naming the file
// (`unarchivableEntry`).
ArchiveRun createArchive(const QString &archive, const QString &folder);

// The first entry directly in `folder` that createArchive cannot store, or
// an empty string.
QString unarchivableEntry(const QString &folder);

// One member of an archive as its listing shows it.
struct ArchiveMember {
    // The name as stored (with "/" between folders). What the listing shows
    // between the name and the member's figures (a name's further lines, a
    // comment), and any line the archiver does not write there itself, is
    // added after a line break: such a member never passes the name check.
    QString name;
    // A symbolic or hard link, or another special file: the archiver makes
    // no plain file of it.
    bool special = false;
};

// The members of an archive.
ArchiveRun listArchive(const QString &archive, QList<ArchiveMember> *members);
// Their names only.
ArchiveRun listArchive(const QString &archive, QStringList *members);

// Extracts every member into `folder` (made when missing), overwriting.
ArchiveRun extractArchive(const QString &archive, const QString &folder);

// The listing shows no more than this many bytes of a name: a longer name
// is cut there, so a part past the cut cannot be checked. The archiver
// itself stores names of up to 511 bytes.
inline constexpr int kListedNameBytes = 511;

// What keeps a member from being extracted safely.
enum class MemberFault {
    None,
    Empty,            // no name at all
    Outside,          // absolute, a drive, or a ".." part ("/" or "\" between parts)
    DotsAndBlanks,    // a part of dots and blanks only (".", "...", ". ", "..\t"): the archiver loops for ever
    ControlCharacter, // a tab, a line break or another control character
    TooLong,          // as long as the listing shows, or longer
};
MemberFault memberFault(const QString &name);

// True when memberFault finds nothing.
bool isSafeMemberName(const QString &name);

} // namespace shell
