#pragma once

#include "signing/javalocator.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// One call of an outside program, as the code under test asked for it.
struct TRecordedRun {
    QString program;
    QStringList arguments;
    TRunOptions options;
};

// A runner that records every call; by default it really runs the program.
class TRecordingRunner {
public:
    // Replaces the real run: receives the call, fills the output and returns the exit code.
    std::function<int(const TRecordedRun &run, QString &output)> respond;
    QList<TRecordedRun> runs;

    TToolRunner runner();
};

// Points the program folder at the build tree (or folder) and the documents folder at home.
void UseProgramFolder(const QString &folder = QStringLiteral(QUIRELL_PROGRAM_DIR));
void UseHomeFolder(const QString &home);

// Runs a program of the JDK or the Android tools with extra environment variables; returns
// the exit code (-1 when it cannot start) and the merged output.
int RunProgram(const QString &program, const QStringList &arguments, QString &output,
               const QMap<QString, QString> &environment = {});

// Writes a small archive: "assets/page.bin" stored, "res/text.txt" and "AndroidManifest.xml" deflated.
bool WriteSampleArchive(const QString &path);
// Compression method of an entry (ZIP_CM_*), -1 when it is missing.
int EntryCompression(const QString &archive, const QString &entry);

// True when no argument holds the secret.
bool ArgumentsFreeOf(const QStringList &arguments, const QString &secret);
