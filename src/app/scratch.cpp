/*
 * Builds names stamped with the pid and start time, detects stamps of ended processes, and removes
 * their entries from given folders, restoring folders set aside mid-swap. A mutex-guarded list,
 * filled and emptied by TScratchGuard, lets RemoveRegisteredScratch delete all live paths at once.
 */
#include "app/scratch.h"

#include "app/childprocess.h"
#include "app/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

namespace {
const QString AsideMark = QStringLiteral("aside-");

QMutex registeredLock;
QStringList registered;

const QRegularExpression &stampPattern()
{
    // Matches the stamp anywhere in a name; group 1 is the pid and group 2 the start time.
    static const QRegularExpression pattern(QStringLiteral("quirell-(\\d+)-(\\d+)-"));
    return pattern;
}

bool removePath(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder is removed as a link and is never followed into the folder it names.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}
} // namespace

QString ScratchStamp()
{
    static const QString stamp = QStringLiteral("quirell-%1-%2-")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(ProcessStartTime(QCoreApplication::applicationPid()));
    return stamp;
}

QString ScratchTemplate(const QString &folder, const QString &prefix)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + prefix + ScratchStamp() + QStringLiteral("XXXXXX");
}

QString AsideName(const QString &name)
{
    return QLatin1Char('.') + AsideMark + ScratchStamp() + name;
}

bool IsStaleScratch(const QString &name)
{
    const QRegularExpressionMatch match = stampPattern().match(name);
    if (!match.hasMatch())
        return false;
    const QString startTime = ProcessStartTime(match.captured(1).toLongLong());
    // An entry is stale when its pid no longer exists or its start time differs, which means the
    // pid was reused.
    return startTime.isEmpty() || startTime != match.captured(2);
}

int RemoveStaleScratch(const QString &folder, const QString &prefix)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !IsStaleScratch(name))
            continue;
        const QRegularExpressionMatch match = stampPattern().match(name);
        // The name counts as set aside only if it is exactly ".aside-" followed by the stamp: the
        // stamp must start right after that mark, at index 7.
        if (name.startsWith(QLatin1Char('.') + AsideMark) && match.capturedStart() == 1 + AsideMark.size()) {
            // A swap stopped between its two renames: the old folder goes back where it was.
            const QString original = name.mid(match.capturedEnd());
            // The folder is restored only into a free name; if the rename fails, the entry is
            // removed like any other stale one.
            if (!original.isEmpty() && !QFileInfo::exists(dir.filePath(original))
                && QDir().rename(dir.filePath(name), dir.filePath(original)))
                continue;
        }
        if (removePath(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

void RemoveStaleScratchEverywhere()
{
    // Runs with no prefix, so every stale stamped entry in these folders is removed.
    for (const QString &folder : {QDir::tempPath(), TempWorkFolder(), DataFolder() + QStringLiteral("Magazines/")})
        RemoveStaleScratch(folder);
}

TScratchGuard::TScratchGuard(const QString &path) : fPath(path)
{
    QMutexLocker lock(&registeredLock);
    registered.append(fPath);
}

TScratchGuard::~TScratchGuard()
{
    QMutexLocker lock(&registeredLock);
    registered.removeOne(fPath);
}

void RemoveRegisteredScratch()
{
    QMutexLocker lock(&registeredLock);
    for (const QString &path : std::as_const(registered))
        removePath(path);
    registered.clear();
}
