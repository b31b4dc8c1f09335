#include "app/partfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString PartSuffix = QStringLiteral(".part");

// The random part of a name, as mkstemp makes it.
QString randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tag;
}

// A part file's name, with the temporary file a writer such as libzip makes from it by
// adding ".XXXXXX".
const QRegularExpression &partNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.quirell-\\d+-\\d+-[A-Za-z0-9]{6}\\.part(\\.[A-Za-z0-9]{6})?$"));
    return pattern;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The umask without changing it (umask() can only be read by setting it, which races with
// other threads creating files).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

// Each folder is swept once per run: a folder of many files written one by one (a page cache)
// is not listed again for every file.
void sweepOnce(const QString &folder)
{
    static QMutex lock;
    static QSet<QString> swept;
    {
        QMutexLocker locker(&lock);
        if (swept.contains(folder))
            return;
        swept.insert(folder);
    }
    RemoveStalePartFiles(folder);
}

void syncFolder(const QString &folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}
} // namespace

unsigned DefaultFileMode(const QString &destination)
{
    struct stat info {};
    if (::stat(QFile::encodeName(destination).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return 0666 & ~currentUmask();
}

int RemoveStalePartFiles(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (partNamePattern().match(name).hasMatch() && IsStaleScratch(name) && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

TPartFile::TPartFile(const QString &destination) : fDestination(destination)
{
    const QFileInfo target(destination);
    const QString folder = target.absolutePath();
    sweepOnce(folder);
    const QString base = folder + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') + ScratchStamp();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = base + randomTag() + PartSuffix;
        fHandle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         S_IRUSR | S_IWUSR);
        if (fHandle >= 0) {
            fPath = path;
            fGuard = std::make_unique<TScratchGuard>(fPath);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    fErrorCode = errno;
    fError = systemText(fErrorCode);
}

TPartFile::~TPartFile()
{
    discard();
}

void TPartFile::closeHandle()
{
    if (fHandle >= 0) {
        ::close(fHandle);
        fHandle = -1;
        fClosed = true;
    }
}

void TPartFile::discard()
{
    closeHandle();
    if (!fPath.isEmpty())
        ::unlink(QFile::encodeName(fPath).constData());
    fPath.clear();
    fClosed = false;
    fGuard.reset();
}

bool TPartFile::fail(int error)
{
    fErrorCode = error;
    fError = systemText(error);
    discard();
    return false;
}

bool TPartFile::place(unsigned mode)
{
    if (fPath.isEmpty())
        return false;
    // A program that wrote the file by its name may have made a new one: open what is there now.
    closeHandle();
    const int file = ::open(QFile::encodeName(fPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return fail(errno);
    const bool synced = ::fsync(file) == 0 && ::fchmod(file, mode_t(mode)) == 0;
    const int error = errno;
    ::close(file);
    if (!synced)
        return fail(error);
    if (std::rename(QFile::encodeName(fPath).constData(), QFile::encodeName(fDestination).constData()) != 0)
        return fail(errno);
    fPath.clear();
    fGuard.reset();
    syncFolder(QFileInfo(fDestination).absolutePath());
    return true;
}
