#pragma once
// The files a journal record owns beside the journal, named after its ID:
// the profile "VELM%04d.LOG", the album "VELM%04d.ALB" and the capture
// folder "VELM%04d.VID".
#include <QString>

namespace record_files {

QString ProfileName(int id);
QString AlbumName(int id);
QString CaptureFolderName(int id);

// Removes the record's profile, album file and capture folder from
// `folder`; what is missing is no error.
void RemoveAll(const QString& folder, int id);

// Copies one file, replacing `to`. False when it could not be done, with
// the system's reason in `reason` when given.
bool CopyFile(const QString& from, const QString& to, QString* reason = nullptr);
// Copies the files (not the sub-folders) of `from` into the existing
// folder `to`. False at the first file that could not be copied.
bool CopyFolderFiles(const QString& from, const QString& to);
// Removes a folder with everything in it; true when it is gone.
bool RemoveTree(const QString& folder);

// The profile file of a record entered by hand: only this text, no line
// break. It keeps the record's number taken; it is never read as samples.
inline constexpr char kPlaceholderProfile[] = "this is dummy log File.";
// Creates or replaces the placeholder profile at `path`. False when it
// could not be written, with the system's reason in `reason` when given.
bool WritePlaceholderProfile(const QString& path, QString* reason = nullptr);

}  // namespace record_files
