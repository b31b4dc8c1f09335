/*
 * A write-only QIODevice that collects writes in a 64 KiB buffer and sends them with raw write()
 * to a TPartFile beside the resolved target. commit flushes the rest and places the part file with
 * the chosen mode. CommitSaveFile turns any failure into plain words and discards the part file.
 */
#include "app/savefile.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Qt's text for a device that recorded no reason.
const QString NoReason = QStringLiteral("Unknown error");

// Less than a block left counts as full: a write that needs one fails.
constexpr qint64 FullBelowBytes = 4096;

// Small writes (an XML writer's) are gathered into writes of this size.
constexpr qsizetype BufferBytes = 64 * 1024;

// Links followed as far as QSaveFile would: a saved link keeps pointing at the saved file.
QString resolvedTarget(const QString &target)
{
    QFileInfo info(target);
    // At most 128 hops, so a loop of links ends; if the result is still a link after that, the
    // target as given is used.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? target : info.filePath();
}
} // namespace

QString WriteFailureText(const QString &path, const QString &systemText)
{
    QFileInfo place(path);
    // Climbs to the nearest existing ancestor, because QStorageInfo needs a path that exists; a
    // path whose folders do not exist yet is judged by the disk of its closest existing parent.
    while (!place.exists() && !place.isRoot() && place.absolutePath() != place.absoluteFilePath())
        place = QFileInfo(place.absolutePath());
    const QStorageInfo disk(place.absoluteFilePath());
    if (disk.isValid() && disk.bytesAvailable() < FullBelowBytes)
        return QStringLiteral("the disk is full");
    if (systemText.isEmpty() || systemText == NoReason)
        return QStringLiteral("it could not be written completely");
    return systemText;
}

TSaveFile::TSaveFile(const QString &target) : fTarget(target)
{
}

TSaveFile::~TSaveFile()
{
    cancelWriting();
}

bool TSaveFile::failWith(QFileDevice::FileError error, const QString &text)
{
    fError = error;
    setErrorString(text);
    return false;
}

bool TSaveFile::open(OpenMode mode)
{
    if (isOpen())
        return failWith(QFileDevice::OpenError, QStringLiteral("The file is already open"));
    // Reading, appending and the exclusive-open flags do not fit a file that replaces its target,
    // so only plain write modes pass.
    if ((mode & (ReadOnly | Append | NewOnly | ExistingOnly)) || !(mode & WriteOnly))
        return failWith(QFileDevice::OpenError, QStringLiteral("A save can only be written"));
    const QString destination = resolvedTarget(fTarget);
    if (QFileInfo(destination).isDir())
        return failWith(QFileDevice::OpenError, QStringLiteral("It is a folder"));
    fPart = std::make_unique<TPartFile>(destination);
    if (!fPart->isValid()) {
        const QString text = fPart->errorString();
        fPart.reset();
        return failWith(QFileDevice::OpenError, text);
    }
    fError = QFileDevice::NoError;
    fBuffer.clear();
    // Unbuffered keeps QIODevice from adding its own buffer on top of fBuffer, so each write
    // reaches writeData at once.
    return QIODevice::open(mode | Unbuffered);
}

int TSaveFile::handle() const
{
    return fPart ? fPart->handle() : -1;
}

void TSaveFile::cancelWriting()
{
    fPart.reset();
    fBuffer.clear();
    if (isOpen())
        QIODevice::close();
}

void TSaveFile::close()
{
    cancelWriting();
}

qint64 TSaveFile::readData(char *, qint64)
{
    return -1;
}

qint64 TSaveFile::writeData(const char *data, qint64 size)
{
    // Once a write has failed, every later write fails too, so commit cannot place a file with a
    // gap in it.
    if (fError != QFileDevice::NoError || !fPart)
        return -1;
    fBuffer.append(data, size);
    // Bytes are sent on only once 64 KiB have gathered; a smaller leftover waits for commit.
    if (fBuffer.size() >= BufferBytes && !flushBuffer())
        return -1;
    return size;
}

bool TSaveFile::flushBuffer()
{
    const char *data = fBuffer.constData();
    qsizetype left = fBuffer.size();
    while (left > 0) {
        const ssize_t written = ::write(fPart->handle(), data, size_t(left));
        // A write interrupted by a signal is retried; a short write moves the pointer forward and
        // loops for the rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failWith(QFileDevice::WriteError,
                            written < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QString());
        data += written;
        left -= written;
    }
    fBuffer.clear();
    return true;
}

bool TSaveFile::commit()
{
    if (!isOpen() || !fPart || fError != QFileDevice::NoError || !flushBuffer())
        return false;
    // Owner-only saves get 0600; otherwise the mode follows the present destination or the umask.
    const unsigned mode = fOwnerOnly ? 0600 : DefaultFileMode(fPart->destination());
    if (!fPart->place(mode))
        return failWith(QFileDevice::WriteError, fPart->errorString());
    fPart.reset();
    QIODevice::close();
    return true;
}

bool CommitSaveFile(TSaveFile &file, QString *reason)
{
    if (file.commit())
        return true;
    if (reason)
        *reason = WriteFailureText(file.fileName(), file.errorString());
    file.cancelWriting();
    return false;
}
