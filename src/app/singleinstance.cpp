#include "app/singleinstance.h"

#include "app/folders.h"

#include <QDir>
#include <unistd.h>

static QString lockFileName(const QString &name)
{
    // Per user: another person's running copy on the same machine must not stop ours.
    return TempFolder() + QStringLiteral("%1-%2.lock").arg(name).arg(getuid());
}

TSingleInstanceLock::TSingleInstanceLock(const QString &name) : fFileName(lockFileName(name)), fLock(fFileName)
{
    fLock.setStaleLockTime(0); // stale only when its process is gone, however long it ran
}

bool TSingleInstanceLock::tryAcquire()
{
    QDir().mkpath(TempFolder());
    return fLock.tryLock(0);
}
