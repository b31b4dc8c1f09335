/*
 * Prepares the process for publish tests and makes a signing keystore for them.
 * PrepareBuildEnvironment points the program folder, temporary folder and cache at fixed or test
 * paths before loading English messages and locating Java; MakeBuildKeystore creates a key through
 * TKeyTool and reports success by whether the key file exists afterwards.
 */
#include "buildfixtures.h"

#include "app/messages.h"
#include "signing/javalocator.h"
#include "signing/keytool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void PrepareBuildEnvironment(const QString &tmpFolder)
{
    qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
    qputenv("TMPDIR", QFile::encodeName(tmpFolder));
    // Builds keep thumbnails in the user's cache folder: the test's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tmpFolder + QStringLiteral("/cache")));
    QDir().mkpath(tmpFolder);
    LoadMessages(Messages, MessageCount - 1, QStringLiteral(QUIRELL_PROGRAM_DIR "/Language/English.lng"),
                 QStringLiteral("Strings"));
    LocateJava();
}

bool MakeBuildKeystore(const QString &path, const QString &password)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TKeyTool keyTool;
    keyTool.setKeyPath(path);
    keyTool.setKeyPassword(password);
    keyTool.setCreatorName(QStringLiteral("Demo Maker"));
    keyTool.CreateKey();
    return QFileInfo(path).isFile();
}
