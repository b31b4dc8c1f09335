#include "app/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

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
    return TempFolder() + QStringLiteral("varnu/Quirell/");
}
