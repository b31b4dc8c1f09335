/*
 * Replaces a folder by another through rename calls, and returns the old folder in source's place.
 * An atomic renameat2 exchange comes first; when the kernel or file system lacks it (EINVAL,
 * ENOSYS), target is renamed aside, source is moved in, and the aside folder goes back in place of
 * source.
 */
#include "app/folderswap.h"

#include "app/apperror.h"
#include "app/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {
bool renamePath(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

[[noreturn]] void fail(const QString &target, int error)
{
    throw TAppError(QStringLiteral("The folder \"%1\" cannot be replaced: %2")
                        .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(error))));
}
} // namespace

void SwapFolderIn(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(target)) {
        if (!renamePath(source, target))
            fail(target, errno);
        return;
    }
    if (::renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                    RENAME_EXCHANGE)
        == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        fail(target, errno);
    const QFileInfo info(target);
    const QString aside = info.absolutePath() + QLatin1Char('/') + AsideName(info.fileName());
    if (!renamePath(target, aside))
        fail(target, errno);
    if (!renamePath(source, target)) {
        // Saved before the restoring rename, which would overwrite errno.
        const int error = errno;
        renamePath(aside, target);
        fail(target, error);
    }
    // Leaves the old target under source's name, as SwapFolderIn's callers expect.
    renamePath(aside, source);
}
