#include "app/savefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {
// Qt's text for a device that recorded no reason.
const QString NoReason = QStringLiteral("Unknown error");

// Less than a block left counts as full: a write that needs one fails.
constexpr qint64 FullBelowBytes = 4096;
} // namespace

QString WriteFailureText(const QString &path, const QString &systemText)
{
    QFileInfo place(path);
    while (!place.exists() && !place.isRoot() && place.absolutePath() != place.absoluteFilePath())
        place = QFileInfo(place.absolutePath());
    const QStorageInfo disk(place.absoluteFilePath());
    if (disk.isValid() && disk.bytesAvailable() < FullBelowBytes)
        return QStringLiteral("the disk is full");
    if (systemText.isEmpty() || systemText == NoReason)
        return QStringLiteral("it could not be written completely");
    return systemText;
}

bool CommitSaveFile(QSaveFile &file, QString *reason)
{
    const auto fail = [&] {
        if (reason)
            *reason = WriteFailureText(file.fileName(), file.errorString());
        file.cancelWriting();
        return false;
    };
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        return fail();
    if (!file.commit()) {
        if (reason)
            *reason = WriteFailureText(file.fileName(), file.errorString());
        return false;
    }
    return true;
}
