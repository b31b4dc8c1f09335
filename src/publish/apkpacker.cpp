/*
 * Packs a build folder into an APK zip with libzip. ApkEntries lists the folder tree plus outside
 * files as sorted archive names. addEntries adds each as a directory or file entry. PackApk
 * creates the archive inside the build folder and returns its path, or an empty string on any
 * failure.
 */
#include "publish/apkpacker.h"

#include "app/folders.h"
#include "publish/ziphandle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

bool isUnderAssets(const QString &relative)
{
    return relative.startsWith(QLatin1String("assets/"));
}

bool addEntries(zip_t *zip, const QDir &root, const QString &archivePath, const TOutsideEntries &outside)
{
    // The archive's own path is passed as the skipped file, so the archive being written inside
    // the root is not added to itself.
    const QStringList entries = ApkEntries(root.path(), archivePath, outside);
    for (const QString &entry : entries) {
        const QByteArray name = entry.toUtf8();
        if (entry.endsWith(QLatin1Char('/'))) {
            if (zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        const auto found = outside.constFind(entry);
        const bool isOutside = found != outside.cend();
        // Outside entries take their data from their own path and keep their recorded modification
        // time; all others are read from the build folder.
        const QByteArray file = QFile::encodeName(isOutside ? found->path : root.filePath(entry));
        zip_source_t *source = zip_source_file(zip, file.constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // After a failed zip_file_add the source still belongs to us; after success the
            // archive owns it.
            zip_source_free(source);
            return false;
        }
        if (isOutside && zip_file_set_mtime(zip, zip_uint64_t(index), found->modified, 0) < 0)
            return false;
        // Entries under assets/ are stored uncompressed, and everything else is deflated.
        const zip_int32_t method = isUnderAssets(entry) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(zip, zip_uint64_t(index), method, 0) < 0)
            return false;
    }
    return true;
}

} // namespace

QStringList ApkEntries(const QString &buildFolder, const QString &skippedFile, const TOutsideEntries &outside)
{
    const QDir root(buildFolder);
    // Compared by absolute path; an empty skippedFile skips nothing.
    const QString skipped = skippedFile.isEmpty() ? QString() : QFileInfo(skippedFile).absoluteFilePath();
    QStringList entries;
    QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.absoluteFilePath() == skipped)
            continue;
        // Directories get a trailing slash, the form addEntries sends to zip_dir_add.
        entries.append(root.relativeFilePath(info.absoluteFilePath())
                       + (info.isDir() ? QStringLiteral("/") : QString()));
    }
    entries += outside.keys();
    // A name present both in the tree and among the outside entries appears once, and addEntries
    // then reads it from outside.
    entries.removeDuplicates();
    // A stable order gives the same archive for the same tree.
    entries.sort();
    return entries;
}

QString PackApk(const QString &buildFolder, const QString &destPath, const TOutsideEntries &outside)
{
    const QString folder = AddTrailingBackslash(buildFolder);
    if (!QFileInfo(folder).isDir())
        return {};
    // The archive is built inside the build folder under the destination's file name, and any old
    // copy is removed first.
    const QString archive = folder + QFileInfo(destPath).fileName();
    QFile::remove(archive);

    int error = 0;
    TZipHandle zip(zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip)
        return {};
    if (!addEntries(zip.get(), QDir(folder), QFileInfo(archive).absoluteFilePath(), outside))
        return {};
    if (zip_close(zip.get()) < 0) {
        // On a failed close the partial archive is deleted.
        QFile::remove(archive);
        return {};
    }
    // A successful zip_close has freed the archive, so the handle gives it up.
    zip.release();

    // Only the destination folder is created. The returned path is the archive in the build
    // folder, not destPath.
    const QString destFolder = QFileInfo(destPath).absolutePath();
    QDir().mkpath(destFolder);
    return QFileInfo(archive).isFile() ? archive : QString();
}
