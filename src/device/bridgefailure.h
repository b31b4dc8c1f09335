#pragma once

#include <QString>

// The debug bridge's output of a failed command, told in plain words for the person.
// device is the readable name of the device the command was for. A failure the table does
// not know is told with the bridge's own line.
QString ExplainBridgeFailure(const QString &output, const QString &device);

// True when the output of "adb install" reports the package as installed.
bool InstallSucceeded(const QString &output, int exitCode);
