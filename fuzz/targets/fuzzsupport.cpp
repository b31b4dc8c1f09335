/*
 * Sets up the private scratch folder that each fuzz target writes into, and writes inputs there.
 * StartFuzzTarget must run first, because Scratch and WriteInput read the pointer it sets.
 */
#include "fuzzsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir *ScratchDir = nullptr;

} // namespace

void StartFuzzTarget(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    // QTemporaryDir replaces the XXXXXX with random characters, so each run gets its own folder.
    ScratchDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quirell-fuzz-XXXXXX"));
    const QString root = ScratchDir->path();
    QDir(root).mkpath(QStringLiteral("home/Documents"));
    QDir(root).mkpath(QStringLiteral("program/Language"));
    qputenv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (root + QStringLiteral("/home/Documents")).toLocal8Bit());
    qputenv("QUIRELL_PROGRAM_DIR", (root + QStringLiteral("/program")).toLocal8Bit());
    // The application object is never deleted; it lives for the whole process.
    new QApplication(*argc, *argv);
    // Deleting the QTemporaryDir at exit removes the scratch folder and everything written into
    // it.
    std::atexit([] { delete ScratchDir; });
}

QString Scratch()
{
    return ScratchDir->path() + QLatin1Char('/');
}

QString WriteInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = Scratch() + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
