#include "app/jobfolder.h"

#include "app/folders.h"

#include <QDir>
#include <QFile>

namespace {

QString jobTemplate(const QString &prefix)
{
    QDir().mkpath(TempWorkFolder());
    return ScratchTemplate(TempWorkFolder(), prefix);
}

} // namespace

TJobFolder::TJobFolder(const QString &prefix) : fDir(jobTemplate(prefix)), fGuard(fDir.path())
{
    // mkdtemp already makes it owner-only; a umask or an inherited ACL must not widen it.
    if (fDir.isValid())
        QFile::setPermissions(fDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TJobFolder::path() const
{
    return isValid() ? AddTrailingBackslash(fDir.path()) : QString();
}

QString TJobFolder::subfolder(const QString &name) const
{
    if (!isValid())
        return {};
    const QString folder = path() + name + QLatin1Char('/');
    return QDir().mkpath(folder) ? folder : QString();
}
