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
// Every run is stopped when it takes longer than this (30 minutes unless
// set) and reported as failed.
void setArchiverTimeLimit(int milliseconds);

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

// The member names of an archive, as stored (with "/" between folders). A
// name with a line break keeps every later line that holds a ".." part.
ArchiveRun listArchive(const QString &archive, QStringList *members);

// Extracts every member into `folder` (made when missing), overwriting.
ArchiveRun extractArchive(const QString &archive, const QString &folder);

// False for a member name that is absolute, names a drive, or has a part
// of dots only ("..", ".", "...", with "/" or "\" between parts), and for
// an empty name.
bool isSafeMemberName(const QString &name);

} // namespace shell
