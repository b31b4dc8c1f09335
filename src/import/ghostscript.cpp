/*
 * Locates an installed Ghostscript and the name of its console program. FindGhostscript first
 * walks PATH for a "gs" inside a folder named "bin" and takes the folder above it as the root,
 * provided GsExecutableIn confirms a console program there. Failing that, each scan base is
 * searched by ScanGhostscriptFolder for its highest-numbered version folder. GhostscriptRoot
 * chooses between a hand-set folder and this search, and the search places can be replaced in
 * TGsSearchPlaces.
 */
#include "import/ghostscript.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {
bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// "gs9.05" -> 9.05; anything that is not a number after the first two characters counts as 0.
double versionOf(const QString &lowerName)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(lowerName.mid(2), &ok);
    return ok ? number : 0.0;
}
} // namespace

TGsSearchPlaces TGsSearchPlaces::system()
{
    TGsSearchPlaces places;
    // Empty entries such as a doubled separator are dropped, so they are never taken for the
    // current folder.
    places.pathFolders = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    places.scanBases = {QStringLiteral("/usr/local"), QStringLiteral("/opt"), QStringLiteral("/usr")};
    return places;
}

QString FindGhostscript(const TGsSearchPlaces &places)
{
    // The installed program on PATH plays the part of the registered installation.
    for (const QString &folder : places.pathFolders) {
        const QString binFolder = QDir::cleanPath(folder);
        // For a PATH entry of /usr/local/bin/ the cleaned path ends in "bin", so the root tried is
        // /usr/local.
        if (QFileInfo(binFolder).fileName() != QLatin1String("bin") || !isProgram(binFolder + QStringLiteral("/gs")))
            continue;
        const QString root = QFileInfo(binFolder).path();
        // The check by GsExecutableIn confirms that the root has a console program under bin/.
        if (!GsExecutableIn(root).isEmpty())
            return root;
    }
    for (const QString &base : places.scanBases) {
        const QString found = ScanGhostscriptFolder(base);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString ScanGhostscriptFolder(const QString &base)
{
    const QString folder = QDir::cleanPath(base) + QStringLiteral("/gs");
    const QDir versions(folder);
    // A base that does not exist, or has no "gs" subfolder, gives an empty result rather than a
    // failure.
    if (!QFileInfo(base).isDir() || !versions.exists())
        return QString();
    QString kept;
    double keptVersion = 0.0;
    const QStringList entries =
        versions.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : entries) {
        const QString lower = name.toLower();
        // A name only has to contain "gs" somewhere, but versionOf always reads from its third
        // character, so a name such as "libgs" counts as 0.
        if (!lower.contains(QLatin1String("gs")))
            continue;
        const double version = versionOf(lower);
        // Because the comparison is strict, the first of two equal versions wins. Since the
        // listing is unsorted, which one that is depends on disk order. gs9.50 (9.5) beats gs9.05.
        if (version > keptVersion) {
            keptVersion = version;
            kept = name;
        }
    }
    // The name keeps its own case: on a case-sensitive file system a lower-cased name would not exist.
    return kept.isEmpty() ? QString() : folder + QLatin1Char('/') + kept;
}

QString GsExecutableIn(const QString &root)
{
    if (root.isEmpty())
        return QString();
    const QString bin = QDir::cleanPath(root) + QStringLiteral("/bin/");
    for (const QString name : {QStringLiteral("gswin32c.exe"), QStringLiteral("gswin64c.exe"), QStringLiteral("gs")}) {
        if (QFileInfo(bin + name).isFile())
            return name;
    }
    return QString();
}

QString GhostscriptRoot(int gsPathType, const QString &gsPath, const TGsSearchPlaces &places)
{
    // When the folder is set by hand, an empty gsPath is returned empty and no automatic search
    // happens.
    const QString root = gsPathType != 0 ? gsPath : FindGhostscript(places);
    return root.isEmpty() ? QString() : QDir::cleanPath(root);
}
