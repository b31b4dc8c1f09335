#include "app/folders.h"

#include "app/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString UntrustedFolderReason(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("others can write into it");
    return {};
}

namespace {
// The shared work folder under temp, or, when it or its parent cannot be trusted, a private
// folder of this run (stamped, so the next run removes it once this one has ended).
QString checkedWorkFolder(const QString &temp)
{
    const QString parent = temp + QStringLiteral("varnu");
    const QString shared = parent + QStringLiteral("/Quirell");
    QString reason = UntrustedFolderReason(parent);
    if (reason.isEmpty())
        reason = UntrustedFolderReason(shared);
    if (reason.isEmpty())
        return shared + QLatin1Char('/');
    QByteArray privateFolder = QFile::encodeName(ScratchTemplate(temp, QStringLiteral("work-")));
    if (!::mkdtemp(privateFolder.data())) {
        // Nothing can be made in temp then, so the jobs fail there with their own message.
        qWarning("The temporary folder \"%s\" is not safe to use (%s), and no private one can be made.",
                 qPrintable(shared), qPrintable(reason));
        return temp;
    }
    const QString fallback = QFile::decodeName(privateFolder) + QLatin1Char('/');
    qWarning("The temporary folder \"%s\" is not safe to use (%s); using \"%s\" instead.", qPrintable(shared),
             qPrintable(reason), qPrintable(fallback));
    return fallback;
}
} // namespace

QString AddTrailingBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

QString RemoveTrailingBackslash(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path.left(path.size() - 1);
    return path;
}

QString ProgramFolder()
{
    const QString overridden = qEnvironmentVariable("QUIRELL_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return AddTrailingBackslash(overridden);
    return AddTrailingBackslash(QCoreApplication::applicationDirPath());
}

QString DataFolder()
{
    return AddTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
           + QStringLiteral("varnu/Quirell/");
}

QString TempFolder()
{
    return AddTrailingBackslash(QDir::tempPath());
}

QString TempWorkFolder()
{
    // Checked once per temporary folder (tests change it), so a run keeps one work folder.
    static QMutex lock;
    static QHash<QString, QString> checked;
    const QString temp = TempFolder();
    QMutexLocker locker(&lock);
    auto found = checked.constFind(temp);
    if (found == checked.constEnd())
        found = checked.insert(temp, checkedWorkFolder(temp));
    return *found;
}
