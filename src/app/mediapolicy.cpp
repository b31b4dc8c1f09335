#include "app/mediapolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {
bool isSystemPath(const QString &path)
{
    for (const char *root : {"/proc", "/sys", "/dev"}) {
        const QLatin1String prefix(root);
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/')))
            return true;
    }
    return false;
}
} // namespace

QString MediaRefusal(const QString &path)
{
    const QFileInfo info(path);
    const QString cleaned = QDir::cleanPath(info.absoluteFilePath());
    // A link under /proc (such as /proc/self/fd/0) may lead to a pipe or a terminal that has no
    // canonical path: the name alone decides.
    if (isSystemPath(cleaned) || isSystemPath(info.canonicalFilePath()))
        return QStringLiteral("it is a system file");
    if (!info.exists())
        return {}; // missing is the caller's case: left out or refused by its own message
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    return {};
}

bool IsDecodablePicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty();
}

bool IsInsideFolder(const QString &path, const QString &folder)
{
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(base);
}
