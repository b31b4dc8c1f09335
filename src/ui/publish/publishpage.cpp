/*
 * Gives the folder of a file path; a blank or whitespace-only path yields fallback.
 */
#include "ui/publish/publishpage.h"

#include "app/folders.h"

#include <QFileInfo>

QString FolderOf(const QString &path, const QString &fallback)
{
    if (path.trimmed().isEmpty())
        return fallback;
    return AddTrailingBackslash(QFileInfo(path).absolutePath());
}
