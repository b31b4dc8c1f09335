/*
 * Runs quirell-cli as a separate process for its devices, install and pair commands, with a new
 * TFakeBridge for each test. Each test first scripts the bridge's answers by file name
 * (devices.txt, install.txt, pair.txt, connect.txt) and sets properties per serial. It then calls
 * cli() and checks the exit code, standard output, standard error and the argument lines the
 * bridge recorded. Expected texts come from the English message file loaded in initTestCase, so
 * they must match the program's output word for word.
 */
#include "app/messages.h"
#include "device/devicemessages.h"
#include "support/fakebridge.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// First line of an install's output; the install answers add the outcome line, such as "Success",
// after it.
const QString Streamed = "Performing Streamed Install\n";
} // namespace

// quirell-cli devices, install and pair, run as the real program against the stand-in bridge.
class TestDeviceCli : public QObject {
    Q_OBJECT
    std::unique_ptr<TFakeBridge> bridge;
    // Holds the file made by apk() and is removed with the test object.
    QTemporaryDir work;

    struct TRun {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Starts the program built beside the tests with the given arguments and waits up to 60
    // seconds for it to end.
    TRun cli(const QStringList &args)
    {
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment()); // the bridge's program folder
        process.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"), args);
        process.waitForFinished(60000);
        // A crashed program reports -1 here, which no test expects, so the exit-code check fails.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // Creates or overwrites magazine.apk in the temporary folder with two bytes and returns its
    // path, so the install command names a file that exists.
    QString apk()
    {
        const QString path = work.filePath("magazine.apk");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK");
        return path;
    }

    // Two ready devices, each with its properties, so that install has no single device to pick by
    // itself.
    void twoPhones()
    {
        bridge->answer("devices.txt", DevicesOutput({"R58M1234ABC\tdevice", "emulator-5554\tdevice"}));
        bridge->answerProperties("R58M1234ABC", PropertiesOutput("samsung", "SM-G991B", "14"));
        bridge->answerProperties("emulator-5554", PropertiesOutput("google", "sdk_gphone64_x86_64", "13"));
    }

    // Gives message n as the program prints it. A null argument, which is the default {}, picks
    // the form without an argument, and CRLF line ends become LF to match the output read back.
    static QString text(int n, const QString &argument = {})
    {
        QString t = argument.isNull() ? Msg(n) : Msg(n, argument);
        return t.replace("\r\n", "\n");
    }

private slots:
    // Loads the message file the program also reads. The second check fails early if loading left
    // the messages empty, since empty expected texts could otherwise pass.
    void initTestCase()
    {
        QVERIFY(LoadMessages(Messages, MessageCount - 1, QUIRELL_PROGRAM_DIR "/Language/English.lng", "Strings"));
        QVERIFY(!Messages.at(DeviceMessages::NoDeviceConnected).isEmpty());
    }
    // A new bridge for each test, so answers and recorded calls never carry over to the next test.
    void init() { bridge = std::make_unique<TFakeBridge>(); }
    void cleanup() { bridge.reset(); }

    // Each output line is the serial, a tab and a caption. Only the ready device is described by
    // its properties, as "maker model (Android version)". The unauthorized and offline devices
    // repeat their serial followed by their state.
    void devicesListsSerialAndName()
    {
        bridge->answer("devices.txt", DevicesOutput({"R58M1234ABC\tdevice", "emulator-5556\tunauthorized",
                                                     "192.168.1.5:41235\toffline"}));
        bridge->answerProperties("R58M1234ABC", PropertiesOutput("samsung", "SM-G991B", "14"));
        const TRun run = cli({"devices"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString("R58M1234ABC\tsamsung SM-G991B (Android 14)\n"
                                  "emulator-5556\temulator-5556 (unauthorized)\n"
                                  "192.168.1.5:41235\t192.168.1.5:41235 (offline)\n"));
        QCOMPARE(run.err, QString());
    }

    // Having no device is not an error here: the exit code is 0, standard output is empty, and the
    // message goes to standard error.
    void devicesWithoutDevice()
    {
        bridge->answer("devices.txt", DevicesOutput({}));
        const TRun run = cli({"devices"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, text(DeviceMessages::NoDeviceConnected) + "\n");
    }

    // With exactly one ready device the program installs there without being told which. The
    // bridge's output reaches standard error indented by two spaces, and the install call carries
    // -s and -r.
    void installOnTheOnlyDevice()
    {
        bridge->answer("devices.txt", DevicesOutput({"emulator-5554\tdevice"}));
        bridge->answerProperties("emulator-5554", PropertiesOutput("google", "sdk_gphone64_x86_64", "13"));
        bridge->answer("install.txt", Streamed + "Success\n");
        const TRun run = cli({"install", apk()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, text(DeviceMessages::Installed, "google sdk_gphone64_x86_64 (Android 13)") + "\n");
        QVERIFY(run.err.contains("  Success\n"));
        QVERIFY(bridge->calls().last().startsWith("-s emulator-5554 install -r "));
    }

    // The first run ends with 1, lists both captions on standard error and never calls install.
    // Calls keep accumulating across both runs, so last() is the second run's install on the
    // device chosen with --device.
    void installWithSeveralDevices()
    {
        twoPhones();
        const TRun run = cli({"install", apk()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("R58M1234ABC\tsamsung SM-G991B (Android 14)\nemulator-5554\tgoogle "
                                  "sdk_gphone64_x86_64 (Android 13)"),
                 qPrintable(run.err));
        QVERIFY(!bridge->calls().join('\n').contains("install"));

        bridge->answer("install.txt", Streamed + "Success\n");
        const TRun chosen = cli({"install", apk(), "--device", "emulator-5554"});
        QCOMPARE(chosen.exitCode, 0);
        QVERIFY(bridge->calls().last().startsWith("-s emulator-5554 install -r "));
    }

    // Each row gives a device list, an install output answered with exit code 1, and the message
    // that must end standard error.
    void installFailuresInPlainWords_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("install");
        QTest::addColumn<QString>("expected");
        const QString device = DevicesOutput({"emulator-5554\tdevice"});
        QTest::newRow("no device") << DevicesOutput({}) << "" << text(DeviceMessages::NoDeviceConnected);
        QTest::newRow("another signature")
            << device
            << Streamed
                   + "adb: failed to install /tmp/install.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: "
                     "Package com.varnu.magazine signatures do not match previously installed version; ignoring!]\n"
            << text(DeviceMessages::SignatureMismatch);
        QTest::newRow("newer version")
            << device
            << Streamed
                   + "adb: failed to install /tmp/install.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: "
                     "Downgrade detected: Update version code 1 is older than current 3]\n"
            << text(DeviceMessages::VersionDowngrade);
        QTest::newRow("unauthorized")
            << DevicesOutput({"emulator-5554\tunauthorized"})
            << "adb: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set\nTry 'adb kill-server' if "
               "that seems wrong.\nOtherwise check for a confirmation dialog on your device.\n"
            << text(DeviceMessages::Unauthorized, "emulator-5554");
    }
    void installFailuresInPlainWords()
    {
        QFETCH(QString, devices);
        QFETCH(QString, install);
        QFETCH(QString, expected);
        bridge->answer("devices.txt", devices);
        bridge->answer("install.txt", install, 1);
        const TRun run = cli({"install", apk()});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The check uses endsWith because the bridge's own output can come before the message.
        QVERIFY2(run.err.endsWith(expected + "\n"), qPrintable(run.err));
    }

    // Pairing calls "pair" with the address and code, then "connect" to the same host on the
    // --connect-port, and prints that address as the serial. A pair that exits with 1 fails the
    // run with 1. Its message holds the pairing address and the bridge's line without its newline.
    void pairConnectsAndPrintsTheSerial()
    {
        bridge->answer("pair.txt", "Successfully paired to 192.168.1.5:37123 [guid=adb-R58M1234ABC-Xk2mQz]\n");
        bridge->answer("connect.txt", "connected to 192.168.1.5:41235\n");
        const TRun run = cli({"pair", "192.168.1.5:37123", "482913", "--connect-port", "41235"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString("192.168.1.5:41235\n"));
        QCOMPARE(bridge->calls(), (QStringList{"pair 192.168.1.5:37123 482913", "connect 192.168.1.5:41235"}));

        bridge->answer("pair.txt", "Failed: Wrong password or connection was dropped.\n", 1);
        const TRun failed = cli({"pair", "192.168.1.5:37123", "000000"});
        QCOMPARE(failed.exitCode, 1);
        QVERIFY(failed.err.endsWith(Msg(DeviceMessages::PairFailed, QString("192.168.1.5:37123"),
                                        QString("Failed: Wrong password or connection was dropped."))
                                    + "\n"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceCli)
#include "tst_devicecli.moc"
