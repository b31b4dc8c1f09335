#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// The SDK's own tools that the "Tool" menu starts, as a current SDK lays them out.
enum class TSdkTool { Manager, VirtualDevices, DebugMonitor };

struct TSdkCommand {
    QString program;
    QStringList arguments;
    // A program with a window of its own is started and left alone; a command-line one
    // runs with its output shown in the install panel.
    bool windowed = false;
};

// The command for tool under the SDK root sdkRoot, or nothing when its program is missing
// (the menu then hides the command). The SDK manager is also looked for one folder higher,
// where a bundle keeps the SDK as a subfolder.
std::optional<TSdkCommand> FindSdkTool(TSdkTool tool, const QString &sdkRoot);

// True when folder holds the programs of an SDK: the debug bridge of its platform tools or
// zipalign of some build-tools version.
bool IsSdkRoot(const QString &folder);

// Where the SDK is offered for download.
extern const QString SdkDownloadAddress;

// Runs a command-line tool to its end from the program folder, each line of its output going
// to outputLine; returns its exit code (-1 when cancel ended it). Throws TAppError when it
// cannot run. A windowed tool is started and left running; 0 when it started.
int RunSdkTool(const TSdkCommand &command, const std::atomic_bool *cancel,
               const std::function<void(const QString &)> &outputLine);
