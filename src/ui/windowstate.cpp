/*
 * Saves and restores the main window's geometry and splitter state as a small JSON file with two
 * Base64 entries, "geometry" and "splitter". Restoring is best effort and silent. Saving writes
 * through TSaveFile and CommitSaveFile and reports whether the file was committed.
 */
#include "ui/windowstate.h"

#include "app/folders.h"
#include "app/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QSplitter>

QString WindowStateFile()
{
    return DataFolder() + QStringLiteral("WindowState.json");
}

void RestoreWindowState(QMainWindow *window, QSplitter *splitter, const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    // At most 64 KB is read. Malformed JSON gives an empty object, so both keys come back empty.
    const QJsonObject state = QJsonDocument::fromJson(in.read(64 * 1024)).object();
    // A missing or non-string key gives an empty byte array, which the checks below skip.
    const auto bytes = [&state](const char *key) {
        return QByteArray::fromBase64(state.value(QLatin1String(key)).toString().toLatin1());
    };
    // Bad or foreign contents restore nothing; the window keeps its designed size.
    if (const QByteArray geometry = bytes("geometry"); !geometry.isEmpty())
        window->restoreGeometry(geometry);
    if (const QByteArray sizes = bytes("splitter"); !sizes.isEmpty())
        splitter->restoreState(sizes);
}

bool SaveWindowState(const QMainWindow *window, const QSplitter *splitter, const QString &file)
{
    QJsonObject state;
    state.insert(QStringLiteral("geometry"), QString::fromLatin1(window->saveGeometry().toBase64()));
    state.insert(QStringLiteral("splitter"), QString::fromLatin1(splitter->saveState().toBase64()));
    // The folder is created first, so the save also works when the data folder does not exist yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    TSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(state).toJson());
    return CommitSaveFile(out);
}
