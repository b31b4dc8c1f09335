#pragma once

#include "app/process.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// How every Java tool is started: the runtime, then the options before the jar's name.
struct TJavaCommand {
    QString program;       // "java" on PATH until LocateJava finds the program folder's runtime
    QStringList arguments; // start-up options ending with "-jar"
};

// Written once at start-up (LocateJava), read by every tool run after that.
const TJavaCommand &JavaCommand();

// Points JavaCommand at the program folder's jre/bin/java when present, else at java on PATH.
// Returns the runtime's path; empty when none is found.
QString LocateJava();

// The program folder's Tools/<name> when present, else <name> found on PATH; empty when neither.
QString LocateTool(const QString &name);

// Runs an outside program and captures its output; tests put a recording stand-in in its place.
using TToolRunner = std::function<int(const QString &program, const QStringList &arguments, QString &output,
                                      const TRunOptions &options)>;

// How the runtime compiles a tool: most tools run a second beside other work and gain from the
// cheapest start; a tool that streams a whole APK (the signer) finishes sooner with the
// optimising compiler, using the processor the build leaves idle while it runs.
enum class TJavaCompiler { QuickStart, Optimising };

// Runs Tools/<jarName> with the given arguments in the Tools folder. Secrets reach the tool as
// environment variables (name -> value), never as arguments, since any user can read those.
// Returns the exit code; the merged output goes to output. Throws TAppError when the jar is
// missing or the runtime cannot start.
int RunJavaTool(const TToolRunner &runner, const QString &jarName, const QStringList &toolArguments,
                const QMap<QString, QString> &secrets, QString &output, int timeoutMs,
                TJavaCompiler compiler = TJavaCompiler::QuickStart);

// Tools folder of the program folder, with its trailing separator.
QString ToolsFolder();
