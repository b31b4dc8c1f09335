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
// TempFolder() + "varnu/Quirell/": where the builder and the PDF library exchange files.
QString TempWorkFolder();

QString AddTrailingBackslash(const QString &path);
QString RemoveTrailingBackslash(const QString &path);
