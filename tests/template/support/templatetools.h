#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Outside programs and file helpers shared by the template tests.

struct TToolRun {
    bool started = false;
    int exitCode = -1;
    QString output; // standard output and error together
};

// Runs program with args (no shell) and waits up to a minute.
TToolRun RunTool(const QString &program, const QStringList &args, const QString &workingFolder = QString(),
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// What PrepareManifest does before Manifest.jar: copies the template manifest into folder and
// writes versionCode as 4 little-endian bytes at byte offset position.
bool PrepareManifestCopy(const QString &templateRoot, const QString &folder, int position, quint32 versionCode);

// The string pool of a compiled XML file, read by the template build's own parser.
QStringList PoolStrings(const QString &compiledXml);

// Runs reader/axml.py with the given command and arguments.
TToolRun RunAxml(const QStringList &args);

QByteArray ReadAll(const QString &path);
bool WriteAll(const QString &path, const QByteArray &content);
