/*
 * Supplies the page pictures for a command from several sources: picked files, a picked folder, a
 * converted PDF, or files dropped on the window. Every question to the user goes through
 * TPageSourceDialogs, so the sources only filter and order what the dialogs return. A folder's
 * pictures are listed by ImagesInFolder in natural name order, which DroppedPages also uses for
 * dropped folders.
 */
#include "import/pagesources.h"

#include "app/folders.h"
#include "app/paths.h"
#include "app/text.h"
#include "settings/user.h"

#include <QDir>
#include <QFileInfo>

const QString ImageFileFilter =
    QStringLiteral("Android Image files(*.png,*.jpg,*.gif,*.bmp) (*.png *.jpg *.gif *.bmp);;PNG files(*.png) (*.png);;"
                   "JPEG files(*.jpg) (*.jpg);;GIF files(*.gif) (*.gif);;Bitmap files(*.bmp) (*.bmp)");

QStringList TImageFromFile::LoadImages()
{
    QStringList images;
    const QString startFolder =
        fSettings.loadImagePath.isEmpty() ? QString() : QFileInfo(fSettings.loadImagePath).path();
    try {
        for (const QString &file : fDialogs.chooseImageFiles(ImageFileFilter, startFolder)) {
            // The remembered path is updated for every chosen file, including ones IsImageFile
            // then rejects.
            fSettings.loadImagePath = file;
            if (IsImageFile(file))
                images.append(file);
        }
    } catch (const std::exception &) {
        // A failing dialog adds what was gathered and nothing more.
    }
    return images;
}

QStringList TImageFromFolder::LoadImages()
{
    const std::optional<QString> folder = fDialogs.chooseFolder(QStringLiteral("Add images from folder"));
    return folder ? ImagesInFolder(*folder) : QStringList();
}

QStringList TImageFromPDF::LoadImages()
{
    // This is cleared first, so that if convertPdf throws, pdfFile() is left empty instead of
    // naming the previous PDF.
    FpdfFile.clear();
    // Without Ghostscript the pages can still be rendered by Poppler, so the options open anyway.
    const bool ghostscriptFound = !FindGhostscript(fPlaces).isEmpty() || !fSettings.gsPath.isEmpty();
    const TPageSourceDialogs::TPdfImport import = fDialogs.convertPdf(ghostscriptFound);
    FpdfFile = import.pdfFile;
    Fstorage = import.storage;
    return import.images;
}

TDroppedPages DroppedPages(const QStringList &paths)
{
    TDroppedPages dropped;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A dropped folder adds all its pictures; a path that is neither a folder nor a file, such
        // as one that no longer exists, is skipped.
        if (info.isDir())
            dropped.pictures += ImagesInFolder(path);
        else if (!info.isFile())
            continue;
        else if (IsWebImage(path))
            dropped.pictures.append(path);
        else if (dropped.pdfFile.isEmpty() && FileExtension(path) == QLatin1String(".pdf"))
            dropped.pdfFile = path;
    }
    return dropped;
}

QStringList ImagesInFolder(const QString &folder)
{
    const QDir dir(folder);
    // Each name is joined to the folder path, so the list holds full paths.
    const QString prefix = AddTrailingBackslash(dir.path());
    QStringList images;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (IsWebImage(name))
            images.append(prefix + name);
    }
    // The listing comes in disk order; scans are numbered, so page2 must come before page10.
    SortNaturally(images);
    return images;
}
