/*
 * File steps of the build that can fail on a user's media. RequireMediaFile and RequirePicture
 * raise catalogue messages before anything is copied; CopyAssetFile and ConvertToPng put a file
 * into the build, and RaiseCopyFailed turns an errno value into the message a failed copy shows.
 */
#include "publish/assetfiles.h"

#include "app/fileops.h"
#include "app/mediamessages.h"
#include "app/mediapolicy.h"
#include "app/messages.h"
#include "app/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString &path)
{
    // QFile::encodeName gives the bytes the file system uses for the path.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool saveAsPng(const QImage &image, const QString &target)
{
    if (image.isNull())
        return false;
    TSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && CommitSaveFile(file);
}

} // namespace

void RequireMediaFile(const QString &source)
{
    if (const QString reason = MediaRefusal(source); !reason.isEmpty())
        RaiseMsg(MediaMessages::NotUsable, source, reason);
    if (!QFileInfo(source).isFile())
        RaiseMsg(MediaMessages::FileMissing, source);
}

void RequirePicture(const QString &source)
{
    RequireMediaFile(source);
    if (!IsDecodablePicture(source))
        RaiseMsg(MediaMessages::NotAPicture, source);
}

int LastSystemError()
{
    // Gives EIO when errno is 0, so a failure is never reported as success.
    return errno != 0 ? errno : EIO;
}

void RaiseCopyFailed(int message, const QString &source, const QString &target, int error)
{
    QString reason = error == ENOSPC   ? QStringLiteral("the disk is full")
                     : error == EDQUOT ? QStringLiteral("the disk quota is used up")
                                       : WriteFailureText(target, QString::fromLocal8Bit(std::strerror(error)));
    reason[0] = reason[0].toUpper();
    throw TAppError(Msg(message, source, target, error) + QLatin1Char(' ') + reason + QLatin1Char('.'));
}

int CopyAssetFile(const QString &source, const QString &target)
{
    RequireMediaFile(source);
    std::error_code ignored;
    // A missing target is no error; std::filesystem::remove deletes a link itself rather than the
    // file it points to.
    std::filesystem::remove(nativePath(target), ignored);
    const int error = CopyFileOver(source, target);
    if (error == 0)
        return 0;
    // Second chance through a stream, as for a file the system copy refuses to clone.
    QFile in(source);
    TSaveFile out(target);
    // Cleared so that a Qt failure which sets no errno reads as EIO rather than as an older error.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return LastSystemError();
    while (!in.atEnd()) {
        // Copies in chunks of 1,048,576 bytes.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return LastSystemError();
        if (out.write(chunk) != chunk.size())
            return LastSystemError();
    }
    return CommitSaveFile(out) ? 0 : LastSystemError();
}

bool ConvertToPng(const QString &source, const QString &target)
{
    // Copying the bytes of something that is no picture would put any file into the app.
    RequirePicture(source);
    // Saving over the source would replace the file being read, so an identical path, in any
    // letter case, counts as done.
    if (QFileInfo(source).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return true;
    if (saveAsPng(QImage(source), target))
        return true;
    // The second reader judges the format from the bytes only, for a picture whose suffix names
    // another format.
    QImageReader byContent(source);
    byContent.setDecideFormatFromContent(true);
    if (saveAsPng(byContent.read(), target))
        return true;
    return CopyFileOver(source, target) == 0;
}
