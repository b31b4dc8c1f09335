// quirell-cli install: installs a built app on a connected device, as the Tool menu does.
#include "cli/clicommand.h"

#include "app/messages.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"
#include "device/installjob.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {
// Installs one APK on a chosen device. It returns 0 after printing the installed message, or the
// parse exit code; failures leave as exceptions.
int runInstall(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("APP.apk"), QStringLiteral("The app to install."));
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("Serial of the device (see quirell-cli devices); needed when several are connected."),
        QStringLiteral("SERIAL"));
    parser.addOption(device);
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("install"), args, [&] { return parser.positionalArguments().size() == 1; },
            QStringLiteral("give exactly one APK file.")))
        return *exit;

    TAdbTool adb;
    // ChooseDevice picks among the devices adb lists, using the --device serial when given; an
    // empty value is passed when the option is left out.
    const TDevice target = ChooseDevice(adb.listDevices(), parser.value(device));
    TInstallParams params;
    params.serial = target.serial;
    params.deviceLabel = target.label;
    params.apkPath = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    // The job reports through Qt signals. The lambdas capture err by reference, which stays valid
    // because run() below finishes inside this function.
    TInstallJob job(params);
    QTextStream err(stderr);
    // Example: step 2 of count 5 prints "[2/5] " followed by the text.
    QObject::connect(&job, &TInstallJob::progress, [&](int step, int count, const QString &text) {
        err << '[' << step << '/' << count << "] " << text << Qt::endl;
    });
    QObject::connect(&job, &TInstallJob::outputLine, [&](const QString &line) { err << "  " << line << Qt::endl; });
    QObject::connect(&job, &TInstallJob::warning, [&](const QString &text) { err << "warning: " << text << Qt::endl; });
    // Nothing after this call checks a result, so the success message below is printed whenever
    // run() returns without throwing.
    job.run();
    QTextStream(stdout) << Msg(DeviceMessages::Installed, target.label) << '\n';
    return 0;
}

const TCliCommandRegistration registration({
    QStringLiteral("install"),
    QStringLiteral("APP.apk [--device SERIAL]"),
    QStringLiteral("Installs the app on a connected device, replacing an older install of the same app."),
    runInstall,
});
} // namespace
