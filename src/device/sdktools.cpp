/*
 * Finds the Android SDK's own tools below an SDK root and runs them. Each tool has a list of
 * candidate paths, tried in turn by findBelow; the first executable one becomes a TSdkCommand,
 * with "%root" in its arguments replaced by the SDK root. FindSdkTool adds a second search one
 * folder higher for the manager only. IsSdkRoot recognises a folder as an SDK by its programs, and
 * RunSdkTool either starts a windowed tool detached or runs a command-line tool to its end with
 * its output passed on line by line.
 */
#include "device/sdktools.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/process.h"

#include <QDir>
#include <QFileInfo>

const QString SdkDownloadAddress = QStringLiteral("https://developer.android.com/studio#command-line-tools-only");

namespace {
// One place a tool may live, with the arguments that go with it there.
struct TCandidate {
    const char *path;      // below the root
    QStringList arguments; // "%root" stands for the SDK root
};

// In the order a current SDK, an unpacked command-line tools archive and an old SDK keep them.
QList<TCandidate> candidatesOf(TSdkTool tool)
{
    // A tool with no case here gets an empty list, so findBelow finds nothing and FindSdkTool
    // returns nothing.
    switch (tool) {
    case TSdkTool::Manager: {
        // Named explicitly, so a tools folder that is not below "cmdline-tools/latest" works too.
        const QStringList list{QStringLiteral("--sdk_root=%root"), QStringLiteral("--list")};
        return {{"cmdline-tools/latest/bin/sdkmanager", list},
                {"cmdline-tools/bin/sdkmanager", list},
                {"tools/bin/sdkmanager", list}};
    }
    case TSdkTool::VirtualDevices: {
        const QStringList list{QStringLiteral("list"), QStringLiteral("avd")};
        return {{"cmdline-tools/latest/bin/avdmanager", list},
                {"cmdline-tools/bin/avdmanager", list},
                {"tools/bin/avdmanager", list},
                {"emulator/emulator", {QStringLiteral("-list-avds")}}};
    }
    case TSdkTool::DebugMonitor:
        return {{"tools/monitor", {}}};
    }
    return {};
}

// The tool's program below folder, with "%root" in its arguments standing for root.
std::optional<TSdkCommand> findBelow(TSdkTool tool, const QString &folder, const QString &root)
{
    for (const TCandidate &candidate : candidatesOf(tool)) {
        const QString program = folder + QLatin1String(candidate.path);
        // A directory can report itself as executable, so it is ruled out explicitly.
        if (!QFileInfo(program).isExecutable() || QFileInfo(program).isDir())
            continue;
        // Only the debug monitor opens a window of its own; the other tools run as command-line
        // programs.
        TSdkCommand command{program, {}, tool == TSdkTool::DebugMonitor};
        for (const QString &argument : candidate.arguments)
            command.arguments.append(QString(argument).replace(QLatin1String("%root"), RemoveTrailingBackslash(root)));
        return command;
    }
    return std::nullopt;
}
} // namespace

std::optional<TSdkCommand> FindSdkTool(TSdkTool tool, const QString &sdkRoot)
{
    // A blank root would otherwise make the candidate paths relative to the working folder.
    if (sdkRoot.trimmed().isEmpty())
        return std::nullopt;
    const QString root = AddTrailingBackslash(sdkRoot);
    if (auto command = findBelow(tool, root, root))
        return command;
    if (tool != TSdkTool::Manager)
        return std::nullopt;
    // The manager one folder higher still manages the SDK the person named.
    const QString above = AddTrailingBackslash(QFileInfo(RemoveTrailingBackslash(root)).path());
    return findBelow(tool, above, root);
}

bool IsSdkRoot(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString root = AddTrailingBackslash(folder);
    // Either a debug bridge or a zipalign of any build-tools version is enough, so an SDK holding
    // only one of them still counts.
    if (QFileInfo(root + QStringLiteral("platform-tools/adb")).isFile())
        return true;
    const QDir buildTools(root + QStringLiteral("build-tools"));
    for (const QString &version : buildTools.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo(buildTools.filePath(version + QStringLiteral("/zipalign"))).isFile())
            return true;
    return false;
}

int RunSdkTool(const TSdkCommand &command, const std::atomic_bool *cancel,
               const std::function<void(const QString &)> &outputLine)
{
    if (command.windowed) {
        // A negative result from RunDetached means the program did not start.
        if (RunDetached(command.program, command.arguments) < 0)
            throw TAppError(QStringLiteral("Cannot run \"%1\".").arg(command.program));
        return 0;
    }
    TRunOptions options;
    options.cancel = cancel;
    options.outputLine = outputLine;
    QString output;
    // The captured text is not returned; callers see the output only through outputLine.
    return RunAndCapture(command.program, command.arguments, output, options);
}
