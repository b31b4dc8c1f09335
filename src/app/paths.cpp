/*
 * Splits paths that use either slash into name, base and lower-cased extension, checks extensions
 * against bar-separated lists, strips refused characters from names, and builds placeholder paths
 * from ProgramFolder().
 */
#include "app/paths.h"

#include "app/folders.h"

const QString ImageExtensions =
    QStringLiteral(".jpg|.jpeg|.jpe|.jif|.gif|.png|.tif|.tiff|.fax|.g3n|.bmp|.ico|.pcx|.dib|.rle");
const QString WebImageExtensions = QStringLiteral(".jpg|.gif|.png|.jpeg");
const QString InvalidFileNameChars = QStringLiteral("\"*/:<>?\\|");
const QString InvalidFolderChars = QStringLiteral("\"*:<>?|");

QString FileNamePart(const QString &path)
{
    // When one kind of slash is absent, lastIndexOf gives -1 for it, so the larger index is the
    // last separator of either kind; with no slash at all, slash + 1 is 0 and the whole path is
    // returned.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString FileBaseName(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString FileExtension(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot gives an empty extension, while ".profile" gives ".profile" because a
    // dot at index 0 still counts.
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

static bool extensionInList(const QString &path, const QString &list)
{
    const QString ext = FileExtension(path);
    // The empty check matters: an empty string is contained in any list, so a name without an
    // extension would otherwise match.
    return !ext.isEmpty() && list.contains(ext);
}

bool IsImageFile(const QString &path)
{
    return extensionInList(path, ImageExtensions);
}

bool IsWebImage(const QString &path)
{
    return extensionInList(path, WebImageExtensions);
}

QString RemoveInvalidFileNameChars(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!InvalidFileNameChars.contains(c))
            result += c;
    return result;
}

QString VideoPlaceholderImage()
{
    return ProgramFolder() + QStringLiteral("Resources/videoPlayer.bmp");
}

QString PlayButtonImage()
{
    return ProgramFolder() + QStringLiteral("Resources/playButton.png");
}
