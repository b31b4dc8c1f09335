// quirell-cli devices: the connected devices, as the Tool menu lists them.
#include "cli/clicommand.h"

#include "app/messages.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"

#include <QTextStream>

namespace {
int runDevices(const QStringList &args)
{
    // Any argument at all is a usage mistake and ends with exit code 2.
    if (!args.isEmpty()) {
        QTextStream(stderr) << "quirell-cli devices: takes no arguments.\n";
        return 2;
    }
    TAdbTool adb;
    const QList<TDevice> devices = adb.listDevices();
    // No device is not a failure. The message goes to standard error, standard output stays empty,
    // and the exit code is 0.
    if (devices.isEmpty()) {
        QTextStream(stderr) << Msg(DeviceMessages::NoDeviceConnected) << '\n';
        return 0;
    }
    QTextStream(stdout) << DeviceLines(devices);
    return 0;
}

// The synopsis is empty because the command takes no arguments.
const TCliCommandRegistration registration({
    QStringLiteral("devices"),
    QString(),
    QStringLiteral("Lists the connected Android devices: serial, a tab, and the device's name "
                   "(with its state when it cannot take an install)."),
    runDevices,
});
} // namespace
