#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TMagazine;
struct TProjectData;

// What a load left out without stopping.
struct TProjectLoadResult {
    int pageCount = 0; // pages now in the magazine
    // Page pictures not found even after the path lookup, as the file names them. Their pages
    // are kept with that path; a build refuses them.
    QStringList missingPictures;
};

// What a project file write reports on its way: bytes written of all, and the moment before
// the new file replaces the old one (a job's last chance to stop).
struct TProjectWriteSteps {
    std::function<void(qint64 done, qint64 total)> progress;
    std::function<void()> beforeCommit;
};
// Writes bytes as the project file at path, through a part file that is flushed to the disk
// and renamed over path only when complete. Throws TAppError (naming path) on failure, and
// passes on what beforeCommit throws; path then stays as it was.
void WriteProjectFile(const QString &path, const QByteArray &bytes, const TProjectWriteSteps &steps = {});

// Writes the magazine (its project settings, custom properties and pages) to path through a
// temporary file, so a failure leaves the previous file whole. On success the magazine's
// project path becomes path and its caption follows the application name.
// Throws TAppError on failure.
void SaveProjectToFile(TMagazine &magazine, const QString &path);

// Reads the whole file first and applies it only when every value converted: the file's
// project settings over the magazine's present ones, its custom properties and pages. A
// missing, malformed or foreign file, or a strict number or boolean that does not convert,
// throws TAppError and leaves the magazine as it was. The settings record is not touched:
// whoever keeps one copies the magazine's values into it.
TProjectLoadResult LoadProjectFromFile(TMagazine &magazine, const QString &path);
// The second half of a load: what the reader made of the file at path, read before (on a
// worker: TProjectLoadJob), goes into the magazine in one go.
TProjectLoadResult ApplyProjectData(TMagazine &magazine, const QString &path, TProjectData data);

// Rewrites only config/ApplicationName of the project file. Returns false (writing
// nothing) when the file lacks that element; throws TAppError when it cannot be read or written.
[[nodiscard]] bool RenameInProjectFile(const QString &projectPath, const QString &applicationName);

// A stored media path as the reader resolves it against the project file's folder: a path
// that names no existing file (or is relative) becomes that folder + its file name, taken
// after the last "\" or "/". Empty stays empty.
QString LookupPath(const QString &storedPath, const QString &projectFolder);

// A stored media path of a project from someone else: kept when it lies inside the project
// folder or the program folder; anything else (another folder, /proc, a link out) becomes the
// project folder + its file name, whether that exists or not. Empty stays empty.
QString ConfinedPath(const QString &storedPath, const QString &projectFolder);
