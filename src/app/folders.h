#pragma once

#include <QString>

// The tool's folders. Every folder value ends with the native separator "/".

// Folder of the running program. QUIRELL_PROGRAM_DIR overrides it, so that tests built
// elsewhere use the program folder of the build tree.
QString ProgramFolder();
// Documents folder + "varnu/Quirell/"; not created here.
QString DataFolder();
// System temporary folder.
QString TempFolder();
// TempFolder() + "varnu/Quirell/": where jobs make their private folders. Made owner-only
// when missing. Used only when it and "varnu" are real folders of this user that nobody else
// can write into; otherwise a warning names the reason and a private folder of this run is used
// instead (the temporary folder itself when not even that can be made: nothing works there then).
QString TempWorkFolder();
// Makes folder (owner-only) when missing and says why it cannot be trusted, or "" when it is
// a real folder of ours that nobody else can write into: anyone who can put or swap entries in
// it could hand us their files or catch ours.
QString UntrustedFolderReason(const QString &folder);

QString AddTrailingBackslash(const QString &path);
QString RemoveTrailingBackslash(const QString &path);
