#pragma once

#include "publish/outsideentries.h"

#include <QString>
#include <QStringList>

// The entries PackApk makes of buildFolder and outside, in archive order: relative paths with
// "/", folders ending in "/". skippedFile (the archive itself, when inside) is left out.
[[nodiscard]] QStringList ApkEntries(const QString &buildFolder, const QString &skippedFile = {},
                                     const TOutsideEntries &outside = {});

// Packs every file and folder (empty ones too) below buildFolder, and the outside entries from
// their own files, into buildFolder + file name of destPath, named by relative path with "/";
// entries under "assets/" are stored, all others deflated. Creates the destination's folder
// when missing. Returns the archive path, or an empty string when no archive could be made.
[[nodiscard]] QString PackApk(const QString &buildFolder, const QString &destPath,
                              const TOutsideEntries &outside = {});
