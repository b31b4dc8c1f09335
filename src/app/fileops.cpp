/*
 * Wraps Qt and std::filesystem for the folder work of jobs: testing whether a folder can be
 * listed, counting files by extension, deleting a tree and copying one tree over another.
 * DeleteFolder and CopyFolder walk the tree by recursion, and CopyFolder clears each same-named
 * destination folder with DeleteFolder before copying into it. File copies go through
 * CopyFileOver, which reports the errno number instead of a bool.
 */
#include "app/fileops.h"

#include "app/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {
// Hidden and System make the walks see dot files, links and special files too, so a deletion
// leaves nothing behind that would make rmdir fail.
constexpr QDir::Filters AllEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

std::filesystem::path nativePath(const QString &path)
{
    // QFile::encodeName gives the same local file-name bytes Qt itself would use, so both
    // libraries name the same file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
} // namespace

bool FolderIsAbsent(const QString &folder)
{
    const QFileInfo info(folder);
    // A folder without execute permission cannot be entered, so it counts as absent even when its
    // name can be read.
    return !info.isDir() || !info.isReadable() || !info.isExecutable();
}

int CountFiles(const QString &folder, const QString &ext)
{
    QString suffix = ext;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    return int(dir.entryList({QStringLiteral("*.") + suffix}, QDir::Files | QDir::Hidden | QDir::System).size());
}

bool DeleteFolder(const QString &folder)
{
    const QString path = RemoveTrailingBackslash(folder);
    const QFileInfo self(path);
    // A link is removed before anything is listed, so a link to a folder never has its target's
    // contents deleted.
    if (self.isSymLink())
        return QFile::remove(path);
    const QFileInfoList entries = QDir(path).entryInfoList(AllEntries);
    for (const QFileInfo &entry : entries) {
        const bool ok =
            entry.isDir() && !entry.isSymLink() ? DeleteFolder(entry.filePath()) : QFile::remove(entry.filePath());
        if (!ok)
            return false;
    }
    // Only reached once every entry is gone, since rmdir removes empty folders only.
    return QDir().rmdir(path);
}

int CopyFileOver(const QString &source, const QString &target)
{
    // QFile::copy syncs each file to disk, which dominates copying a tree of small files.
    std::error_code error;
    std::filesystem::copy_file(nativePath(source), nativePath(target),
                               std::filesystem::copy_options::overwrite_existing, error);
    // copy_file reports through error instead of throwing, and its value is the errno number the
    // caller receives.
    return error ? (error.value() != 0 ? error.value() : EIO) : 0;
}

bool CopyFolder(const QString &source, const QString &target)
{
    const QString from = AddTrailingBackslash(source);
    const QString to = AddTrailingBackslash(target);
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(AllEntries);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String(".svn"))
            continue;
        const QString destination = to + entry.fileName();
        if (entry.isDir()) {
            if (entry.isSymLink()) // a link back up the tree would never end
                continue;
            // A subfolder that failed fails the whole copy: a template missing files is no template.
            if (QFileInfo(destination).isDir() && !DeleteFolder(destination))
                return false;
            if (!CopyFolder(entry.filePath(), destination))
                return false;
            continue;
        }
        // exists() is false for a dangling link, hence the second test; removing first replaces a
        // link instead of writing through it to its target.
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            QFile::remove(destination);
        if (CopyFileOver(entry.filePath(), destination) != 0)
            return false;
    }
    return true;
}

bool IsReplaceableFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}
