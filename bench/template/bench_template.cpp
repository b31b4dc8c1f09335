// Times the template steps of a build (code file check, copy with deciphering, Manifest.jar)
// and reports the sizes of what each template adds to an APK, with and without lib/.
// Usage: bench_template [repetitions]   (run from anywhere; uses the build's program folder)
#include "app/fileops.h"
#include "publish/appresource.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One stream shared by every function in this file. Bench flushes it after each template.
QTextStream out(stdout);

// Counts regular files, hidden ones included, in every subfolder. A folder that does not exist
// adds nothing.
qint64 FolderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Runs step repetitions times and returns the upper median in milliseconds. The first failure ends
// the run at once with -1. main always passes at least 1.
double MedianMs(int repetitions, const std::function<bool()> &step)
{
    QList<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step()) {
            out << "  step failed\n";
            return -1;
        }
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

qint64 ZipBytes(const QString &folder, const QString &archive)
{
    // zip -r adds to an existing archive instead of replacing it, so the old archive is removed
    // first. If zip cannot run, the size of the missing file reads 0.
    QFile::remove(archive);
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), archive, QStringLiteral(".")});
    // Waits at most two minutes.
    zip.waitForFinished(120000);
    return QFileInfo(archive).size();
}

void Bench(TAppResource &resource, const QString &name, int repetitions)
{
    // QUIRELL_PROGRAM_DIR is a string macro joined to "/" at compile time.
    const QString program = QStringLiteral(QUIRELL_PROGRAM_DIR "/");
    QTemporaryDir work;
    const QString build = work.path() + QStringLiteral("/build/");
    out << name << "\n";
    out << "  template folder: " << FolderBytes(resource.getRootPath()) / 1024 << " KiB, of which lib/ "
        << FolderBytes(resource.getRootPath() + QStringLiteral("lib")) / 1024 << " KiB, res/raw/ "
        << FolderBytes(resource.getRootPath() + QStringLiteral("res/raw")) / 1024 << " KiB\n";
    out << "  ValidateClasses: " << MedianMs(repetitions, [&] { return resource.ValidateClasses(); }) << " ms\n";
    // Each repetition copies into the same build folder. The steps below work on what the last
    // copy left.
    out << "  CopyResources:   " << MedianMs(repetitions, [&] { return resource.CopyResources(build); }) << " ms\n";

    // Manifest.jar is given the work folder holding this copy of AndroidManifest.xml, the build
    // folder, and then names and the resource's index values.
    QFile::copy(resource.getRootPath() + QStringLiteral("AndroidManifest.xml"),
                work.path() + QStringLiteral("/AndroidManifest.xml"));
    const QStringList args{QStringLiteral("-jar"),
                           QStringLiteral("Manifest.jar"),
                           work.path() + QLatin1Char('/'),
                           build,
                           QStringLiteral("org.example.bench"),
                           QString::number(resource.PackageIndex()),
                           QStringLiteral("Bench Magazine"),
                           QString::number(resource.AppIndex()),
                           QStringLiteral("Bench Magazine"),
                           QString::number(resource.ShowIndex()),
                           QStringLiteral("1.0"),
                           QString::number(resource.VersionNameIndex())};
    out << "  Manifest.jar:    " << MedianMs(repetitions, [&] {
        QProcess java;
        // Running from Tools lets the relative name Manifest.jar resolve there.
        java.setWorkingDirectory(program + QStringLiteral("Tools"));
        java.start(QStringLiteral("java"), args);
        // A repetition succeeds only if java ends within 60 s with exit code 0.
        return java.waitForFinished(60000) && java.exitCode() == 0;
    }) << " ms\n";
    out << "  zipped with lib/:    " << ZipBytes(build, work.path() + QStringLiteral("/with.apk")) / 1024 << " KiB\n";
    // The second archive is zipped from the same build folder after lib/ is removed. The
    // difference between the two sizes is what lib/ adds.
    if (!DeleteFolder(build + QStringLiteral("lib")))
        out << "  (lib/ could not be removed: the next figure includes it)\n";
    out << "  zipped without lib/: " << ZipBytes(build, work.path() + QStringLiteral("/without.apk")) / 1024
        << " KiB\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Puts the compile-time program folder into the environment as well.
    qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
    // At least one repetition; the default is 5.
    const int repetitions = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    TTessalyResource plain;
    TTessalyAdMobResource admob;
    // Each template is measured in a temporary folder of its own.
    Bench(plain, QStringLiteral("Tessaly"), repetitions);
    Bench(admob, QStringLiteral("TessalyAdMob"), repetitions);
    return 0;
}
