#pragma once

#include <QString>
#include <QStringList>

// The entries PackApk makes of buildFolder, in archive order: relative paths with "/",
// folders ending in "/". skippedFile (the archive itself, when inside) is left out.
[[nodiscard]] QStringList ApkEntries(const QString &buildFolder, const QString &skippedFile = {});

// Packs every file and folder (empty ones too) below buildFolder into
// buildFolder + file name of destPath, named by relative path with "/"; entries under
// "assets/" are stored, all others deflated. Creates the destination's folder when missing.
// Returns the archive path, or an empty string when no archive could be made.
[[nodiscard]] QString PackApk(const QString &buildFolder, const QString &destPath);
