#pragma once

#include "project/packagezip.h"

#include <QList>
#include <QString>

#include <functional>

struct TProjectSettings;

// Free bytes on the disk that holds a folder.
using TFreeSpace = std::function<qint64(const QString &folder)>;
qint64 FreeSpaceOf(const QString &folder);

// Refuses a package whose entries, at the sizes they claim, do not fit on folder's disk.
void RequireFreeSpace(const QString &folder, const QList<TZipEntryInfo> &entries, const TFreeSpace &freeSpace);

// Makes the project unpacked in stagingFolder safe to open: it must load (else TAppError,
// naming the package), and its media are taken from the staging folder only: a stored path
// that leads elsewhere is looked up there by its file name, and icons that are not the
// program's own are dropped (a package carries none). The project file is rewritten to name
// its media by file name, so it finds them wherever the folder ends up.
void ConfineStagedProject(const QString &stagingFolder, const QString &packagePath, const TProjectSettings &base);
