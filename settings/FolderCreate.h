#pragma once
// What the folder chooser does without a display: creating a typed folder
// path with every missing parent, the marker file a purpose needs, and the
// help context of each purpose.
#include <QString>

namespace folders {

// Who asked for the chooser; the caller sets it before showing it.
enum Purpose {
  kPackageImport = 0,  // import of a journal package
  kEnvironment = 1,    // Browse in the environment dialog
  kExport = 2,         // export to a folder
  kWindowsPredecessor = 4,
  kDosPredecessor = 8,
};

enum class CreateOutcome { Existed, Created, Failed };

// Creates `path` (absolute) and every missing folder above it, from the top
// down. A level that cannot be created ends the walk; the levels above it
// that were created stay.
CreateOutcome CreateFolderPath(const QString& path);

// The file a folder must hold to be accepted for `purpose` ("USERSET.LST",
// "ZEPGRPH.COF"), empty when any folder will do.
QString MarkerFile(int purpose);
// The caption string of the refusal when the marker is missing (180, 181), 0
// for the purposes without a check.
int MarkerCaption(int purpose);
bool HoldsMarker(const QString& folder, int purpose);

// 3023 while the New Folder button is disabled; otherwise by purpose.
int HelpContext(int purpose, bool createEnabled);

// The folder KELDORAN.INI keeps under "Environmnt Settings"/`key` when it is
// set and can be entered, else `fallback`.
QString StoredFolderOr(const char* key, const QString& fallback);

}  // namespace folders
