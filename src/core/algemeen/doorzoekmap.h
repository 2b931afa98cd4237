#pragma once
// Walking a folder and its subfolders, with a callback per file that can stop
// the walk.

#include <QFileInfo>
#include <QString>

#include <functional>

// Gets the folder (ending in "/") and the file found; returns true to go on,
// false to stop the whole walk. Whatever the caller needs besides is captured
// by the callback itself.
using BestandCallback = std::function<bool(const QString &map, const QFileInfo &zoekRecord)>;

// Calls the callback for every file in `map` and its subfolders whose name
// matches `masker`. An empty folder means the current directory, an empty
// mask "*.*"; a missing final "/" is added. Masks take "*" and "?" and match
// without regard to case; "*.*" matches every name. Folders are never handed
// to the callback; hidden files are. Returns false when a callback stopped
// the walk.
bool VoorElkBestand(const QString &map, const QString &masker, const BestandCallback &callback);

// The recursive worker: first the matching files of `map` (which ends in
// "/"), in name order, then each subfolder in name order. Returns false as
// soon as a callback or a deeper call returns false. Linked folders are not
// entered, so a link to a parent cannot make the walk endless.
bool DoorzoekMap(const QString &map, const QString &masker, const BestandCallback &callback);

// Folder-walk callback: deletes the file `map` + its name (map ends in a
// separator) and goes on walking; a file that cannot be deleted is passed by.
bool VerwijderBestandCallback(const QString &map, const QFileInfo &zoekRecord);
