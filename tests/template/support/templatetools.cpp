/*
 * Helpers that the template tests share for outside programs and files. RunTool is the single
 * process runner. RunAxml uses it to start the template's Python reader, and PoolStrings parses
 * that reader's JSON output into the string pool of a compiled XML file. PrepareManifestCopy
 * patches a version code into a copy of a template manifest, built on ReadAll and WriteAll.
 */
#include "templatetools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

TToolRun RunTool(const QString &program, const QStringList &args, const QString &workingFolder,
                 const QProcessEnvironment &environment)
{
    TToolRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, args);
    // A program that cannot start within ten seconds comes back with started false, exitCode -1
    // and no output.
    run.started = process.waitForStarted(10000);
    if (!run.started)
        return run;
    process.waitForFinished(60000);
    run.output = QString::fromUtf8(process.readAll());
    // A crashed process reports -1 rather than whatever code it left behind.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

bool PrepareManifestCopy(const QString &templateRoot, const QString &folder, int position, quint32 versionCode)
{
    QByteArray manifest = ReadAll(templateRoot + QStringLiteral("AndroidManifest.xml"));
    // The four bytes must fit. For a 1000-byte manifest, position 996 is accepted and 997 is
    // refused; an empty or unreadable manifest is refused too.
    if (manifest.isEmpty() || position < 0 || position + 4 > manifest.size())
        return false;
    // Written low byte first: a versionCode of 258 becomes the bytes 02 01 00 00.
    qToLittleEndian(versionCode, manifest.data() + position);
    return QDir().mkpath(folder) && WriteAll(folder + QStringLiteral("AndroidManifest.xml"), manifest);
}

TToolRun RunAxml(const QStringList &args)
{
    // /usr/bin/python3 is preferred when it exists; otherwise the first python3 on PATH is used.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    return RunTool(python, QStringList{QStringLiteral(QUIRELL_SOURCE_DIR "/reader/axml.py")} + args);
}

QStringList PoolStrings(const QString &compiledXml)
{
    const TToolRun run = RunAxml({QStringLiteral("strings"), compiledXml});
    QStringList strings;
    // A failed run gives an empty list. Output that is not a JSON array also gives nothing,
    // because array() is then empty.
    if (run.exitCode != 0)
        return strings;
    for (const QJsonValue &value : QJsonDocument::fromJson(run.output.toUtf8()).array())
        strings << value.toString();
    return strings;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}
