#include "signing/javalocator.h"

#include "app/apperror.h"
#include "app/folders.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {
// The tools run for about a second: the first compiler tier, the simplest collector and no
// performance-data file roughly halve the processor time a start costs.
const QString QuickStartOption = QStringLiteral("-XX:TieredStopAtLevel=1");
const QStringList StartOptions{QuickStartOption, QStringLiteral("-XX:+UseSerialGC"), QStringLiteral("-XX:-UsePerfData"),
                               QStringLiteral("-jar")};

TJavaCommand &command()
{
    static TJavaCommand java{QStringLiteral("java"), StartOptions};
    return java;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}
} // namespace

const TJavaCommand &JavaCommand()
{
    return command();
}

QString LocateJava()
{
    const QString bundled = ProgramFolder() + QStringLiteral("jre/bin/java");
    if (isExecutableFile(bundled)) {
        command() = {bundled, StartOptions};
        return bundled;
    }
    command() = {QStringLiteral("java"), StartOptions};
    return QStandardPaths::findExecutable(QStringLiteral("java"));
}

QString ToolsFolder()
{
    return ProgramFolder() + QStringLiteral("Tools/");
}

QString LocateTool(const QString &name)
{
    const QString bundled = ToolsFolder() + name;
    if (isExecutableFile(bundled))
        return bundled;
    return QStandardPaths::findExecutable(name);
}

int RunJavaTool(const TToolRunner &runner, const QString &jarName, const QStringList &toolArguments,
                const QMap<QString, QString> &secrets, QString &output, int timeoutMs, TJavaCompiler compiler)
{
    // Without this check the runtime would only print that it cannot open the jar, a text
    // that carries none of the failure markers the callers look for.
    const QString jar = ToolsFolder() + jarName;
    if (!QFileInfo(jar).isFile())
        throw TAppError(QStringLiteral("File \"%1\" not exists.").arg(jar));

    TRunOptions options;
    options.workFolder = ToolsFolder();
    options.timeoutMs = timeoutMs;
    options.environment = QProcessEnvironment::systemEnvironment();
    // The runtime decodes arguments and variables by the locale's character set; under the
    // plain C locale a non-ASCII keystore path or name would turn into question marks.
    options.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
        options.environment.insert(it.key(), it.value());
    const TJavaCommand &java = JavaCommand();
    QStringList startOptions = java.arguments;
    if (compiler == TJavaCompiler::Optimising)
        startOptions.removeAll(QuickStartOption);
    return runner(java.program, startOptions + QStringList{jarName} + toolArguments, output, options);
}
