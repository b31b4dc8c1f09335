/*
 * Builds a temporary program folder whose Tools/adb is a shell script copied from the source tree,
 * and points QUIRELL_PROGRAM_DIR at it while the object lives. The destructor puts back the value
 * saved before the change. Tests write the bridge's replies into scenario/ with answer() before
 * running the code under test, then read scenario/calls.log back through calls(). DevicesOutput
 * and PropertiesOutput build reply texts in the layout the bridge prints.
 */
#include "support/fakebridge.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A file that cannot be written stops the whole test run through qFatal, rather than leaving
    // the scenario half prepared.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

TFakeBridge::TFakeBridge() : fPreviousProgramDir(qgetenv("QUIRELL_PROGRAM_DIR"))
{
    const QString root = fDir.path();
    QDir().mkpath(root + "/Tools");
    QDir().mkpath(root + "/scenario");
    const QString adb = root + "/Tools/adb";
    if (!QFile::copy(QStringLiteral(QUIRELL_SOURCE_DIR "/tests/support/fake-adb.sh"), adb))
        qFatal("cannot place the stand-in bridge");
    // The copy is given owner execute permission so that the program can run it as a command.
    QFile(adb).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The command line loads its catalogue from the program folder.
    QFile::link(QStringLiteral(QUIRELL_PROGRAM_DIR "/Language"), root + "/Language");
    qputenv("QUIRELL_PROGRAM_DIR", root.toLocal8Bit());
}

TFakeBridge::~TFakeBridge()
{
    qputenv("QUIRELL_PROGRAM_DIR", fPreviousProgramDir);
}

QString TFakeBridge::programFolder() const
{
    return fDir.path();
}

QString TFakeBridge::scenarioFile(const QString &name) const
{
    return fDir.filePath("scenario/" + name);
}

void TFakeBridge::answer(const QString &file, const QString &text, int exitCode)
{
    writeFile(scenarioFile(file), text.toUtf8());
    // Each reply gets a companion file named with ".rc" that holds the exit code as decimal text,
    // for example "install.txt.rc" containing "1".
    writeFile(scenarioFile(file + ".rc"), QByteArray::number(exitCode));
}

void TFakeBridge::answerProperties(const QString &serial, const QString &text)
{
    answer("getprop-" + serial + ".txt", text);
}

QStringList TFakeBridge::calls() const
{
    QFile log(scenarioFile("calls.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // A missing log means no call was made, so the result is an empty list; blank lines are
    // skipped.
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

QString DevicesOutput(const QStringList &lines)
{
    QString text = "List of devices attached\n";
    for (const QString &line : lines)
        text += line + "\n";
    // For {"ABC\tdevice"} the text is "List of devices attached\nABC\tdevice\n\n", ending in the
    // blank line that closes the list.
    return text + "\n";
}

QString PropertiesOutput(const QString &brand, const QString &model, const QString &release)
{
    // The release (%3) appears twice, in the fingerprint and in ro.build.version.release. Because
    // arg() with several values substitutes them in one pass, a value that contains "%1" is not
    // expanded again.
    return QStringLiteral("[dalvik.vm.heapsize]: [512m]\n"
                          "[ro.build.fingerprint]: [%1/%2/x:%3/UE1A.230829.036/10812003:user/release-keys]\n"
                          "[ro.build.version.release]: [%3]\n"
                          "[ro.build.version.sdk]: [34]\n"
                          "[ro.product.brand]: [%1]\n"
                          "[ro.product.model]: [%2]\n")
        .arg(brand, model, release);
}
