#pragma once

#include <QString>

#include <functional>

class TMagazine;
class TPrompter;

// Bounds on what an import may unpack, whatever the package claims.
struct TPackageLimits {
    qint64 maxTotalBytes = qint64(4) << 30; // all entries together, inflated
    int maxEntries = 20000;
    // Free bytes on a folder's disk; empty = ask the system.
    std::function<qint64(const QString &folder)> freeSpace;
};

// Saves the project beside the package (folder of packagePath + the project file name)
// and packs it with every local media file it references. Two different files with the
// same name are both kept: the later one gets a new name, and the project file inside the
// package names it so. Asks PackageMessages::PackageExists when the package exists; No
// returns false with nothing changed. The old package is replaced only by a complete new one.
// Throws TAppError on failure.
[[nodiscard]] bool ExportPackage(TMagazine &magazine, const QString &packagePath, TPrompter &prompter);

// Unpacks the package into ImportFolderFor(packagePath) and opens its project. Every entry
// is checked before anything is written: names are reduced to their file name, and links,
// "..", absolute, drive and backslash names refuse the package, as do sizes above the
// limits or the free space. The project must load, and takes its media from the import
// folder only (see ConfineStagedProject). Asks PackageMessages::FolderExists when the folder
// exists; No returns false with nothing changed. The old folder is replaced whole and at once, only
// after all that. Throws TAppError on failure; the open magazine and an earlier import
// folder then stay as they were.
[[nodiscard]] bool ImportPackage(TMagazine &magazine, const QString &packagePath, TPrompter &prompter,
                                 const TPackageLimits &limits = {});

// Data folder + "Magazines/" + the package's base name + "/".
QString ImportFolderFor(const QString &packagePath);

// The last "*.xml" file of folder as the file system lists it, or empty.
QString FindProjectFileInFolder(const QString &folder);

// The project file name for a magazine: that of its project file, or the application name
// without the characters file names cannot hold, + ".xml".
QString PackageProjectFileName(const QString &projectPath, const QString &applicationName);
