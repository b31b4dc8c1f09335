/*
 * Tests TAdbTool, TInstallJob and their helpers against a TFakeBridge that answers adb commands
 * from scenario files and records each call's arguments. init() makes a new bridge for every test
 * and cleanup() drops it, so answers and recorded calls never carry over. Listing turns devices
 * and getprop output into "serial\tcaption" lines. An install copies the package into its own
 * folder under workFolder, runs install -r for one serial, and maps the bridge's failure text to a
 * message from the loaded English catalogue. failureText turns a thrown TAppError into its text so
 * failures can be compared as strings.
 */
#include "app/apperror.h"
#include "app/messages.h"
#include "device/adbtool.h"
#include "device/bridgefailure.h"
#include "device/devicemessages.h"
#include "device/installjob.h"
#include "support/fakebridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

namespace {
// Line the bridge prints before the install result; most install answers below start with it.
const QString Streamed = "Performing Streamed Install\n";
// Start of a failed install line, naming the package's path on the device.
const QString FailedToInstall = "adb: failed to install /data/local/tmp/install.apk: ";
const QString UnauthorizedOutput = "adb: device unauthorized.\n"
                                   "This adb server's $ADB_VENDOR_KEYS is not set\n"
                                   "Try 'adb kill-server' if that seems wrong.\n"
                                   "Otherwise check for a confirmation dialog on your device.\n";

// Returns the text of a TAppError thrown by operation, or an empty string when it returns
// normally; any other exception passes through to the test.
QString failureText(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const TAppError &e) {
        return e.text();
    }
    return {};
}

// A process counts as running when /proc/<pid>/stat exists and its state letter is not Z (zombie).
// The letter follows ") " after the command name, and the last ')' is used because the name itself
// may hold parentheses. Example: in "42 (adb) S ...", lastIndexOf(')') is 7, so the text from
// index 9 starts with 'S', which counts as running.
bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}
} // namespace

// The debug bridge behind the stand-in Tools/adb: listing, properties, install and its failures.
class TestAdbTool : public QObject {
    Q_OBJECT
    std::unique_ptr<TFakeBridge> bridge;
    // One folder for the whole test object; each test checks only that its own temp subfolder ends
    // up empty.
    QTemporaryDir work;

    // Overwrites the same package file on each call; the default bytes are not a real package, as
    // their text says.
    QString writeApk(const QByteArray &bytes = "PK\x03\x04 not a real app")
    {
        const QString path = work.filePath("My Magazine.apk");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Parameters for one install to emulator-5554, with a freshly written package and the work
    // folder temp inside work.
    TInstallParams installParams()
    {
        TInstallParams params;
        params.serial = "emulator-5554";
        params.deviceLabel = "Acme Tab 7 (Android 4.0.3)";
        params.apkPath = writeApk();
        params.workFolder = work.filePath("temp");
        return params;
    }

private slots:
    void initTestCase()
    {
        // Every message comparison below depends on the English catalogue being loaded into
        // Messages first.
        QVERIFY(LoadMessages(Messages, MessageCount - 1, QUIRELL_PROGRAM_DIR "/Language/English.lng", "Strings"));
        QVERIFY(!Messages.at(DeviceMessages::NoDeviceConnected).isEmpty());
    }
    void init() { bridge = std::make_unique<TFakeBridge>(); }
    void cleanup() { bridge.reset(); }

    // The bridge program must be Tools/adb inside the bridge's program folder.
    void programIsTheProgramFoldersBridge() { QCOMPARE(TAdbTool::Program(), bridge->programFolder() + "/Tools/adb"); }

    // devices holds raw devices output and properties gives getprop output per serial. The rows
    // show the caption rules. A device with a known model gets its manufacturer, model and
    // "(Android release)". A device whose properties are missing or lack a model gets its bare
    // serial. An unauthorized or offline device gets its serial with its state. A repeated caption
    // gets " [serial]" appended.
    void listsDevicesWithReadableNames_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QStringList>("properties"); // serial=output pairs
        QTest::addColumn<QString>("expected");       // "SERIAL\tcaption" lines
        const QString acme = PropertiesOutput("Acme", "Tab 7", "4.0.3");
        QTest::newRow("one emulator, trailing empty line")
            << DevicesOutput({"emulator-5554\tdevice"}) << QStringList{"emulator-5554=" + acme}
            << "emulator-5554\tAcme Tab 7 (Android 4.0.3)\n";
        QTest::newRow("no device") << DevicesOutput({}) << QStringList{} << "";
        QTest::newRow("server starting first")
            << "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
                   + DevicesOutput({"R58M1234ABC\tdevice"})
            << QStringList{"R58M1234ABC=" + PropertiesOutput("samsung", "SM-G991B", "14")}
            << "R58M1234ABC\tsamsung SM-G991B (Android 14)\n";
        QTest::newRow("properties unreadable: the serial")
            << DevicesOutput({"emulator-5554\tdevice"}) << QStringList{} << "emulator-5554\temulator-5554\n";
        QTest::newRow("release only: no model") << DevicesOutput({"0123456789ABCDEF\tdevice"})
                                                << QStringList{"0123456789ABCDEF=[ro.build.version.release]: [9]\n"}
                                                << "0123456789ABCDEF\t0123456789ABCDEF\n";
        QTest::newRow("unauthorized and offline with their state")
            << DevicesOutput({"R58M1234ABC\tunauthorized", "192.168.1.5:41235\toffline", "emulator-5554\tdevice"})
            << QStringList{"emulator-5554=" + acme}
            << "R58M1234ABC\tR58M1234ABC (unauthorized)\n192.168.1.5:41235\t192.168.1.5:41235 (offline)\n"
               "emulator-5554\tAcme Tab 7 (Android 4.0.3)\n";
        QTest::newRow("two phones of one model stay two")
            << DevicesOutput({"emulator-5554\tdevice", "emulator-5556\tdevice"})
            << QStringList{"emulator-5554=" + acme, "emulator-5556=" + acme}
            << "emulator-5554\tAcme Tab 7 (Android 4.0.3)\n"
               "emulator-5556\tAcme Tab 7 (Android 4.0.3) [emulator-5556]\n";
    }
    void listsDevicesWithReadableNames()
    {
        QFETCH(QString, devices);
        QFETCH(QStringList, properties);
        QFETCH(QString, expected);
        // Answers are registered before TAdbTool is made; each pair is keyed by the text before
        // the first '=', and the rest, later '=' signs included, is the output.
        bridge->answer("devices.txt", devices);
        for (const QString &pair : properties)
            bridge->answerProperties(pair.section('=', 0, 0), pair.section('=', 1));
        TAdbTool adb;
        QCOMPARE(DeviceLines(adb.listDevices()), expected);
        // Only ready devices are asked for their properties.
        for (const QString &call : bridge->calls())
            if (call.contains("getprop"))
                QVERIFY2(expected.contains(call.section(' ', 1, 1) + "\t"), qPrintable(call));
        // The state text never appears in any call, so it is never passed to the bridge as an
        // argument.
        QVERIFY(!bridge->calls().join('\n').contains("unauthorized"));
    }

    // With no device the list holds only the NoDevice message.
    void menuEntriesWithoutDevice()
    {
        bridge->answer("devices.txt", DevicesOutput({}));
        TAdbTool adb;
        QCOMPARE(adb.listVirtualDevices(), QStringList{Msg(DeviceMessages::NoDevice)});
    }

    // Only a "[key]: [value]" line whose value is non-empty and free of ": " is read; "\r\n"
    // endings are accepted, and a key not read gives an empty string.
    void propertyParsing_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("bracketed pair") << "[ro.product.model]: [Tab 7]\r\n"
                                        << "ro.product.model"
                                        << "Tab 7";
        QTest::newRow("value holding ': ' ignored") << "[ro.x]: [a: b]\n"
                                                    << "ro.x"
                                                    << "";
        QTest::newRow("empty value ignored") << "[ro.y]: []\n"
                                             << "ro.y"
                                             << "";
        QTest::newRow("line without separator") << "ro.z=1\n"
                                                << "ro.z"
                                                << "";
    }
    void propertyParsing()
    {
        QFETCH(QString, output);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(ParseProperties(output).Get(key), value);
    }

    // message 0 means a device is chosen; otherwise ChooseDevice must throw that message.
    // deviceCount takes the first n of A1 and B2, so "named but absent" asks for C3 among both.
    void chooseDevice_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("deviceCount");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("message");
        QTest::newRow("only one") << "" << 1 << "A1" << 0;
        QTest::newRow("named") << "B2" << 2 << "B2" << 0;
        QTest::newRow("none") << "" << 0 << "" << DeviceMessages::NoDeviceConnected;
        QTest::newRow("several, none named") << "" << 2 << "" << DeviceMessages::SeveralDevices;
        QTest::newRow("named but absent") << "C3" << 2 << "" << DeviceMessages::UnknownDevice;
    }
    void chooseDevice()
    {
        QFETCH(QString, serial);
        QFETCH(int, deviceCount);
        QFETCH(QString, chosen);
        QFETCH(int, message);
        const QList<TDevice> all{{"A1", "device", "Acme One (Android 9)"}, {"B2", "device", "Acme Two (Android 10)"}};
        const QList<TDevice> devices = all.mid(0, deviceCount);
        if (message == 0) {
            QCOMPARE(ChooseDevice(devices, serial).serial, chosen);
            return;
        }
        const QString text = failureText([&] { ChooseDevice(devices, serial); });
        // Messages with %s placeholders are compared only up to the first %s, the part fixed
        // before any argument.
        QVERIFY2(text.startsWith(Messages.at(message).section("%s", 0, 0)), qPrintable(text));
        // The several-devices message must list each candidate as its serial, a tab and its
        // caption.
        if (message == DeviceMessages::SeveralDevices)
            QVERIFY(text.contains("A1\tAcme One (Android 9)") && text.contains("B2\tAcme Two (Android 10)"));
    }

    void installCopiesIntoItsOwnFolderAndRemovesIt()
    {
        bridge->answer("install.txt", Streamed + "Success\n");
        TInstallJob job(installParams());
        QSignalSpy lines(&job, &TInstallJob::outputLine);
        QSignalSpy progress(&job, &TInstallJob::progress);
        const TInstallResult result = job.run();
        // result.output keeps the bridge's text as given, while outputLine carries each line
        // without its newline.
        QCOMPARE(result.output, Streamed + "Success\n");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).at(0).toString(), QString("Success"));
        // progress is emitted exactly StepCount times for one successful run.
        QCOMPARE(progress.size(), TInstallJob::StepCount);

        const QStringList calls = bridge->calls();
        QCOMPARE(calls.size(), 1);
        // Splitting on spaces relies on the copy's path holding none; the copy is named
        // install.apk, not after "My Magazine.apk".
        const QStringList args = calls.first().split(' ');
        QCOMPARE(args.mid(0, 4), (QStringList{"-s", "emulator-5554", "install", "-r"}));
        const QFileInfo copy(args.at(4));
        QCOMPARE(copy.fileName(), QString("install.apk"));
        QCOMPARE(copy.dir().dirName().left(8), QString("install-"));
        QCOMPARE(QFileInfo(copy.path()).path(), work.filePath("temp"));
        // The bridge kept what it was given as installed.apk, so the copy held the package's bytes
        // when install ran.
        QFile installed(bridge->scenarioFile("installed.apk"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), QByteArray("PK\x03\x04 not a real app"));
        QVERIFY2(!copy.dir().exists(), "private folder left behind");
    }

    void twoInstallsUseTwoFolders()
    {
        bridge->answer("install.txt", Streamed + "Success\n");
        TInstallJob(installParams()).run();
        TInstallJob(installParams()).run();
        const QStringList calls = bridge->calls();
        QCOMPARE(calls.size(), 2);
        // Everything from the fifth argument on is the copy's path, which differs between the two
        // runs; both folders are removed afterwards.
        QVERIFY(calls.at(0).section(' ', 4) != calls.at(1).section(' ', 4));
        QCOMPARE(QDir(work.filePath("temp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }

    // Known INSTALL_ codes map to their own messages. For refusals the bracketed code and detail
    // become the argument. An unknown code gives InstallFailed with the whole failure line. Exit
    // code 0 with a Failure line still fails, and so does output with no Success line. Connection
    // failures take the device label as argument.
    void installFailuresInPlainWords_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("argument");
        const QString device = "Acme Tab 7 (Android 4.0.3)";
        QTest::newRow("another signature")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package com.varnu.magazine signatures do not match "
                     "previously installed version; ignoring!]\n"
            << 1 << DeviceMessages::SignatureMismatch << "";
        QTest::newRow("another signature, old bridge exiting 0")
            << "\tpkg: /data/local/tmp/install.apk\nFailure [INSTALL_FAILED_UPDATE_INCOMPATIBLE]\n"
            << 0 << DeviceMessages::SignatureMismatch << "";
        QTest::newRow("newer version installed")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update version code 1 is older "
                     "than current 3]\n"
            << 1 << DeviceMessages::VersionDowngrade << "";
        QTest::newRow("unauthorized") << UnauthorizedOutput << 1 << DeviceMessages::Unauthorized << device;
        QTest::newRow("offline") << "adb: device offline\n" << 1 << DeviceMessages::Offline << device;
        QTest::newRow("unplugged") << "adb: device 'emulator-5554' not found\n"
                                   << 1 << DeviceMessages::UnknownDevice << device;
        QTest::newRow("not enough space")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE: Failed to override installation location]\n"
            << 1 << DeviceMessages::InsufficientStorage << "";
        QTest::newRow("refused: no certificates")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_PARSE_FAILED_NO_CERTIFICATES: Failed collecting certificates for "
                     "/data/app/vmdl1234.tmp/base.apk]\n"
            << 1 << DeviceMessages::ApkRefused
            << "INSTALL_PARSE_FAILED_NO_CERTIFICATES: Failed collecting certificates for "
               "/data/app/vmdl1234.tmp/base.apk";
        QTest::newRow("refused: not an apk")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/app/vmdl1.tmp/base.apk]\n"
            << 1 << DeviceMessages::ApkRefused
            << "INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/app/vmdl1.tmp/base.apk";
        QTest::newRow("refused: no matching processor")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_FAILED_NO_MATCHING_ABIS: Failed to extract native libraries, res=-113]\n"
            << 1 << DeviceMessages::NoMatchingAbis
            << "INSTALL_FAILED_NO_MATCHING_ABIS: Failed to extract native libraries, res=-113";
        QTest::newRow("refused: android too old")
            << Streamed + FailedToInstall
                   + "Failure [INSTALL_FAILED_OLDER_SDK: Failed parse during installPackageLI: "
                     "/data/app/vmdl1.tmp/base.apk (at Binary XML file line #7): Requires newer sdk version #34 "
                     "(current version is #29)]\n"
            << 1 << DeviceMessages::OlderSdk
            << "INSTALL_FAILED_OLDER_SDK: Failed parse during installPackageLI: /data/app/vmdl1.tmp/base.apk (at "
               "Binary XML file line #7): Requires newer sdk version #34 (current version is #29)";
        QTest::newRow("unknown: the bridge's line")
            << Streamed + FailedToInstall + "Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI]\n"
            << 1 << DeviceMessages::InstallFailed
            << FailedToInstall + "Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI]";
        QTest::newRow("no Success line") << Streamed << 0 << DeviceMessages::InstallFailed
                                         << "Performing Streamed Install";
    }
    void installFailuresInPlainWords()
    {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(int, message);
        QFETCH(QString, argument);
        bridge->answer("install.txt", output, exitCode);
        TInstallJob job(installParams());
        const QString text = failureText([&] { job.run(); });
        // An empty argument means the message is formatted with no argument at all.
        QCOMPARE(text, argument.isEmpty() ? Msg(message) : Msg(message, argument));
        // Every failure also removes the job's private folder.
        QCOMPARE(QDir(work.filePath("temp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }

    // An empty serial is refused as UnknownDevice and a missing package as CopyFailed, each before
    // any bridge call.
    void refusedBeforeTheBridge_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("apkExists");
        QTest::addColumn<int>("message");
        QTest::newRow("empty serial would let adb choose") << "" << true << DeviceMessages::UnknownDevice;
        QTest::newRow("package missing") << "emulator-5554" << false << DeviceMessages::CopyFailed;
    }
    void refusedBeforeTheBridge()
    {
        QFETCH(QString, serial);
        QFETCH(bool, apkExists);
        QFETCH(int, message);
        TInstallParams params = installParams();
        params.serial = serial;
        if (!apkExists)
            params.apkPath = work.filePath("gone.apk");
        const QString text = failureText([&] { TInstallJob(params).run(); });
        QVERIFY2(text.startsWith(Messages.at(message).section("%s", 0, 0)), qPrintable(text));
        QCOMPARE(bridge->calls(), QStringList{});
    }

    // install.hang is expected to keep the bridge running and have it write its pid to
    // install.pid; the job runs on a pool thread so this thread can cancel it.
    void cancelEndsTheBridgeItStarted()
    {
        QFile(bridge->scenarioFile("install.hang")).open(QIODevice::WriteOnly);
        TInstallJob job(installParams());
        QFuture<QString> running = QtConcurrent::run([&job] { return failureText([&] { job.run(); }); });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(bridge->scenarioFile("install.pid")), 10000);
        QFile pidFile(bridge->scenarioFile("install.pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        // The bridge is running when cancel is sent; afterwards run must have thrown
        // InstallCancelled, the process must be gone or a zombie, and the private folder must be
        // removed.
        QVERIFY(isRunning(pid));
        job.cancel();
        running.waitForFinished();
        QCOMPARE(running.result(), Msg(DeviceMessages::InstallCancelled));
        QVERIFY(!isRunning(pid));
        QCOMPARE(QDir(work.filePath("temp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }

    // A second installToDevices while one runs returns false. After cancel, installFinished
    // carries the cancel message as its second argument and the tool is no longer busy. A later
    // install then finishes with an empty error text and the bridge's output in its
    // TInstallResult.
    void toolRunsOneInstallAtATime()
    {
        QFile(bridge->scenarioFile("install.hang")).open(QIODevice::WriteOnly);
        TAdbTool adb;
        QSignalSpy finished(&adb, &TAdbTool::installFinished);
        QSignalSpy output(&adb, &TAdbTool::installOutput);
        QVERIFY(adb.installToDevices(installParams()));
        QVERIFY(adb.isBusy());
        QVERIFY(!adb.installToDevices(installParams()));
        // Waiting for the first output line makes sure the hanging install has started before it
        // is cancelled.
        QTRY_COMPARE_WITH_TIMEOUT(output.size(), 1, 10000);
        QCOMPARE(output.first().first().toString(), QString("Performing Streamed Install"));
        adb.cancelInstall();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.first().at(1).toString(), Msg(DeviceMessages::InstallCancelled));
        QVERIFY(!adb.isBusy());

        // Without install.hang the next install answers from install.txt.
        QFile::remove(bridge->scenarioFile("install.hang"));
        bridge->answer("install.txt", Streamed + "Success\n");
        QVERIFY(adb.installToDevices(installParams()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        QCOMPARE(finished.last().at(1).toString(), QString());
        QCOMPARE(finished.last().at(0).value<TInstallResult>().output, Streamed + "Success\n");
    }

    // With Tools/adb removed and PATH set to the work folder, which holds no adb, listDevices must
    // throw AdbMissing.
    void missingBridgeIsToldPlainly()
    {
        QFile::remove(bridge->programFolder() + "/Tools/adb");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", work.path().toLocal8Bit());
        const QString text = failureText([] { TAdbTool().listDevices(); });
        // PATH is restored before QCOMPARE, which returns from the test on failure and would
        // otherwise leave it changed.
        qputenv("PATH", path);
        QCOMPARE(text, Msg(DeviceMessages::AdbMissing));
    }
};

QTEST_GUILESS_MAIN(TestAdbTool)
#include "tst_adbtool.moc"
