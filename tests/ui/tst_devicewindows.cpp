/*
 * Tests the Tool menu's device part against a bridge program that answers from per-command
 * scenario files set through TFakeBridge. init builds a fresh window, Tool menu, panel host,
 * TAdbTool and TDeviceMenu for each test. TScriptedOpen answers the file prompt from a queue and
 * records start folders. cleanup stops the tool before tearing down the rest. The tests cover
 * submenu captions, installs with their output, failure and cancel, the SDK commands and path
 * dialog, and Wi-Fi pairing.
 */
#include "app/messages.h"
#include "settings/user.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"
#include "support/fakebridge.h"
#include "ui/device/devicemenu.h"
#include "ui/device/installpanel.h"
#include "ui/device/pairwifi.h"
#include "ui/device/setandroidsdk.h"
#include "ui/windowdialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// The line the install scenarios print before their result. The panel shows it without the
// trailing newline.
const QString Streamed = "Performing Streamed Install\n";

// Only openFile gives answers; the save and name prompts always return empty, which counts as a
// cancel.
class TScriptedOpen : public TWindowDialogs {
public:
    QStringList answers;
    QStringList startFolders;
    QString openFile(QWidget *, const QString &startFolder, const QString &, const QString &) override
    {
        // Records each start folder so a test can check where the prompt opened.
        startFolders << startFolder;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString inputName(QWidget *, const QString &, const QString &) override { return {}; }
};

// Writes an owner-only executable script. The default is just a shell line that does nothing,
// enough to make a folder look like it holds the program.
void makeProgram(const QString &path, const QByteArray &script = "#!/bin/sh\n")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

// The Tool menu's device submenu, the install panel, the SDK path dialog and the SDK commands,
// and the Wi-Fi pairing dialog, against the stand-in bridge.
class TestDeviceWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TFakeBridge> bridge;
    QTemporaryDir work;
    std::unique_ptr<TUser> settings;
    std::unique_ptr<QMainWindow> window;
    QMenu *miRun = nullptr;
    QWidget *panelHost = nullptr;
    std::unique_ptr<TAdbTool> adb;
    TScriptedOpen dialogs;
    TDeviceMenu *menu = nullptr;

    // Lists each submenu item's text with " [off]" added when it is disabled, so text and state
    // are compared together.
    QStringList captions() const
    {
        QStringList list;
        for (QAction *item : menu->miRunAppIn()->actions())
            list << item->text() + (item->isEnabled() ? "" : " [off]");
        return list;
    }

    // Rewrites the same small file on each call, so repeated calls return one path.
    QString apk()
    {
        const QString path = work.filePath("built/magazine.apk");
        QDir().mkpath(work.filePath("built"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK");
        return path;
    }

    // One ready device, with properties that give the caption built from maker, model and Android
    // version.
    void oneEmulator()
    {
        bridge->answer("devices.txt", DevicesOutput({"emulator-5554\tdevice"}));
        bridge->answerProperties("emulator-5554", PropertiesOutput("Acme", "Tab 7", "4.0.3"));
    }

    QAction *deviceItem(int index = 0) const { return menu->miRunAppIn()->actions().at(index); }

    QAction *action(const char *name) const { return window->findChild<QAction *>(name); }

private slots:
    void initTestCase()
    {
        // Checking one device message is non-empty makes sure the Msg comparisons below compare
        // real texts.
        QVERIFY(LoadMessages(Messages, MessageCount - 1, QUIRELL_PROGRAM_DIR "/Language/English.lng", "Strings"));
        QVERIFY(!Messages.at(DeviceMessages::Installed).isEmpty());
    }

    void init()
    {
        bridge = std::make_unique<TFakeBridge>();
        settings = std::make_unique<TUser>(work.filePath("UserConfig"));
        window = std::make_unique<QMainWindow>();
        miRun = window->menuBar()->addMenu("Tool");
        panelHost = new QWidget(window.get());
        adb = std::make_unique<TAdbTool>();
        // The menu is parented to the window, so window.reset in cleanup destroys it too.
        menu = new TDeviceMenu(miRun, panelHost, *adb, *settings, &dialogs, window.get());
        dialogs.answers.clear();
        dialogs.startFolders.clear();
    }
    void cleanup()
    {
        // Shutdown comes first so no bridge process is left running. The window and menu go next,
        // before the tool and settings they refer to.
        adb->Shutdown();
        window.reset();
        adb.reset();
        settings.reset();
        bridge.reset();
    }

    void toolMenuOrder()
    {
        QStringList names;
        for (QAction *a : miRun->actions())
            names << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(names, (QStringList{"actSetAndroidSdk", "-", "actManageSDK", "actManageAVD", "actOpenDebugTool", "-",
                                     "actPairWifi", "actRunAppIn"}));
        // The install panel stays hidden until something runs in it.
        QVERIFY(panelHost->isHidden());
    }

    void deviceSubmenu_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QStringList>("expected");
        // With no device there is one disabled placeholder item. Unauthorized and offline entries
        // show their state in brackets and cannot be chosen.
        QTest::newRow("no device") << DevicesOutput({}) << QStringList{Msg(DeviceMessages::NoDevice) + " [off]"};
        QTest::newRow("one phone") << DevicesOutput({"emulator-5554\tdevice"})
                                   << QStringList{"Acme Tab 7 (Android 4.0.3)"};
        QTest::newRow("unauthorized and offline cannot be chosen")
            << DevicesOutput({"emulator-5554\tdevice", "R58M1234ABC\tunauthorized", "192.168.1.5:41235\toffline"})
            << QStringList{"Acme Tab 7 (Android 4.0.3)", "R58M1234ABC (unauthorized) [off]",
                           "192.168.1.5:41235 (offline) [off]"};
    }
    void deviceSubmenu()
    {
        QFETCH(QString, devices);
        QFETCH(QStringList, expected);
        bridge->answer("devices.txt", devices);
        bridge->answerProperties("emulator-5554", PropertiesOutput("Acme", "Tab 7", "4.0.3"));
        menu->menuOpening();
        QCOMPARE(captions(), expected);
        menu->menuOpening(); // rebuilt, not appended
        QCOMPARE(captions(), expected);
    }

    void bridgeMissingShownInTheMenu()
    {
        // With the bundled bridge removed and PATH narrowed to the work folder, no bridge can be
        // found. PATH is restored before the comparison.
        QFile::remove(bridge->programFolder() + "/Tools/adb");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", work.path().toLocal8Bit());
        menu->menuOpening();
        qputenv("PATH", path);
        QCOMPARE(captions(), QStringList{Msg(DeviceMessages::AdbMissing) + " [off]"});
    }

    void installShowsTheBridgesOutput()
    {
        oneEmulator();
        bridge->answer("install.txt", Streamed + "Success\n");
        settings->apkPath = apk();
        dialogs.answers << apk();
        menu->menuOpening();
        deviceItem()->trigger();
        // The prompt opens in the folder of the stored apkPath, and the chosen file becomes
        // runAppPath.
        QCOMPARE(dialogs.startFolders, QStringList{work.filePath("built")});
        QCOMPARE(settings->runAppPath, apk());
        QVERIFY(!panelHost->isHidden());
        // The install runs asynchronously, so the test waits until the tool is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!adb->isBusy(), 10000);
        // The panel shows the start message, the bridge's own lines without blank lines, and the
        // success message.
        QCOMPARE(menu->installPanel()->text(),
                 QStringList({Msg(DeviceMessages::Installing, apk(), QString("Acme Tab 7 (Android 4.0.3)")),
                              "Performing Streamed Install", "Success",
                              Msg(DeviceMessages::Installed, QString("Acme Tab 7 (Android 4.0.3)"))})
                     .join('\n'));
        // The install targets the device by serial with -s and reinstalls with -r.
        QVERIFY(bridge->calls().last().startsWith("-s emulator-5554 install -r "));
    }

    void cancelledFileChoiceInstallsNothing()
    {
        oneEmulator();
        menu->menuOpening();
        // No queued answer means the prompt returns empty, so the panel stays hidden and no
        // install is run.
        deviceItem()->trigger();
        QVERIFY(panelHost->isHidden());
        QVERIFY(!bridge->calls().join('\n').contains("install"));
    }

    void failureInPlainWordsAndPanelKeepsItsLines()
    {
        oneEmulator();
        // Exit code 1 with a downgrade failure is turned into a plain-words message at the end of
        // the panel.
        bridge->answer("install.txt",
                       Streamed
                           + "adb: failed to install /tmp/install.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: "
                             "Downgrade detected: Update version code 1 is older than current 3]\n",
                       1);
        // Two answers are queued, one for each of the two installs.
        dialogs.answers << apk() << apk();
        menu->menuOpening();
        deviceItem()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!adb->isBusy(), 10000);
        QVERIFY(menu->installPanel()->text().endsWith(Msg(DeviceMessages::VersionDowngrade)));

        // Closing hides the panel without clearing it, so the second install's text still holds
        // the earlier failure.
        window->findChild<QToolButton *>("btnCloseInstall")->click();
        QVERIFY(panelHost->isHidden());
        bridge->answer("install.txt", Streamed + "Success\n");
        menu->menuOpening();
        deviceItem()->trigger();
        QVERIFY(!panelHost->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!adb->isBusy(), 10000);
        const QString text = menu->installPanel()->text();
        QVERIFY(text.contains(Msg(DeviceMessages::VersionDowngrade)));
        QVERIFY(text.endsWith(Msg(DeviceMessages::Installed, QString("Acme Tab 7 (Android 4.0.3)"))));
    }

    void busyDisablesDevicesAndCancelEndsTheBridge()
    {
        oneEmulator();
        // An empty install.hang scenario file keeps the install running until it is cancelled.
        QFile(bridge->scenarioFile("install.hang")).open(QIODevice::WriteOnly);
        dialogs.answers << apk();
        menu->menuOpening();
        deviceItem()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(menu->installPanel()->text().contains("Performing Streamed Install"), 10000);
        // While an install is busy, reopening the menu shows the device disabled.
        menu->menuOpening();
        QCOMPARE(captions(), QStringList{"Acme Tab 7 (Android 4.0.3) [off]"});

        auto *cancel = window->findChild<QToolButton *>("btnCancelInstall");
        QVERIFY(!cancel->isHidden());
        // Cancel ends the bridge. The panel ends with the cancelled message, the button hides, and
        // the device can be chosen again.
        cancel->click();
        QTRY_VERIFY_WITH_TIMEOUT(!adb->isBusy(), 10000);
        QVERIFY(menu->installPanel()->text().endsWith(Msg(DeviceMessages::InstallCancelled)));
        QVERIFY(cancel->isHidden());
        menu->menuOpening();
        QCOMPARE(captions(), QStringList{"Acme Tab 7 (Android 4.0.3)"});
    }

    void sdkCommandsFollowTheSdkPath()
    {
        QTemporaryDir sdk;
        // The sdkmanager script echoes its arguments, so the panel's last line shows what was
        // passed.
        makeProgram(sdk.filePath("cmdline-tools/latest/bin/sdkmanager"),
                    "#!/bin/sh\necho \"Installed packages:\"\necho \"  platform-tools | 35.0.2 | Android SDK "
                    "Platform-Tools | platform-tools\"\necho \"args: $*\"\n");
        makeProgram(sdk.filePath("emulator/emulator"));
        bridge->answer("devices.txt", DevicesOutput({}));
        menu->menuOpening();
        // Without an SDK path the three SDK actions are hidden. With one, Manage SDK and Manage
        // AVD appear while the debug tool stays hidden.
        QVERIFY(!action("actManageSDK")->isVisible());
        QVERIFY(!action("actManageAVD")->isVisible());
        QVERIFY(!action("actOpenDebugTool")->isVisible());

        settings->androidSdk = sdk.path() + "/";
        menu->menuOpening();
        QVERIFY(action("actManageSDK")->isVisible());
        QVERIFY(action("actManageAVD")->isVisible());
        QVERIFY(!action("actOpenDebugTool")->isVisible());

        action("actManageSDK")->trigger();
        QVERIFY(!panelHost->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!menu->installPanel()->isRunningTool(), 10000);
        // The command gets --sdk_root with the SDK path, without the trailing slash, followed by
        // --list.
        QVERIFY2(menu->installPanel()->text().endsWith("args: --sdk_root=" + sdk.path() + " --list"),
                 qPrintable(menu->installPanel()->text()));
        QVERIFY(menu->installPanel()->text().contains("platform-tools | 35.0.2"));

        settings->androidSdk.clear();
        menu->menuOpening();
        QVERIFY(!action("actManageSDK")->isVisible());
    }

    void sdkPathDialog_data()
    {
        QTest::addColumn<QString>("typed"); // "%sdk" is an SDK root, "%plain" a folder without one
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stored");
        // Status 0 marks an SDK root and 1 anything else. A non-empty path is stored with a
        // trailing slash added, and a cleared field stores empty.
        QTest::newRow("SDK root without trailing separator") << "%sdk" << 0 << "%sdk/";
        QTest::newRow("folder without SDK is stored too") << "%plain" << 1 << "%plain/";
        QTest::newRow("cleared") << "" << 1 << "";
    }
    void sdkPathDialog()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, stored);
        QTemporaryDir sdk;
        QTemporaryDir plain;
        makeProgram(sdk.filePath("platform-tools/adb"));
        // Replaces the placeholders with the two temporary folders' paths.
        const auto expand = [&](QString text) {
            return text.replace("%sdk", sdk.path()).replace("%plain", plain.path());
        };
        settings->androidSdk = "/somewhere/else/";
        TfrmSetAndroidSDK dialog(*settings, window.get());
        dialog.show();
        auto *edit = dialog.findChild<QLineEdit *>("edtAsPath");
        QCOMPARE(edit->text(), QString("/somewhere/else/"));
        // The preset path holds no SDK, so the dialog opens with status 1.
        QCOMPARE(dialog.statusIndex(), 1);
        edit->setText(expand(typed));
        QCOMPARE(dialog.statusIndex(), status);
        dialog.findChild<QPushButton *>("btnOK")->click();
        QCOMPARE(settings->androidSdk, expand(stored));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void sdkPathDialogCancelKeepsTheSetting()
    {
        settings->androidSdk = "/kept/";
        TfrmSetAndroidSDK dialog(*settings, window.get());
        dialog.show();
        dialog.findChild<QLineEdit *>("edtAsPath")->setText("/other");
        // Cancel leaves the stored path as it was.
        dialog.findChild<QPushButton *>("btnCancel")->click();
        QCOMPARE(settings->androidSdk, QString("/kept/"));
    }

    void pairDialog_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pairOutput");
        QTest::addColumn<int>("pairExit");
        QTest::addColumn<QString>("result");
        // Columns per row: the pairing code, the pair scenario's output and exit code, and the
        // text expected in the result label.
        QTest::newRow("paired and connected")
            << "482913"
            << "Successfully paired to 192.168.1.5:37123 [guid=adb-R58M1234ABC-Xk2mQz]\n"
            << 0 << "192.168.1.5:41235";
        QTest::newRow("wrong code") << "000000"
                                    << "Failed: Wrong password or connection was dropped.\n"
                                    << 1
                                    << Msg(DeviceMessages::PairFailed, QString("192.168.1.5:37123"),
                                           QString("Failed: Wrong password or connection was dropped."));
        // A four-digit code is rejected before the bridge runs, so no calls are made.
        QTest::newRow("code too short, bridge not run") << "4829"
                                                        << "" << 0 << Msg(DeviceMessages::BadPairCode);
    }
    void pairDialog()
    {
        QFETCH(QString, code);
        QFETCH(QString, pairOutput);
        QFETCH(int, pairExit);
        QFETCH(QString, result);
        bridge->answer("pair.txt", pairOutput, pairExit);
        // The connect step always answers with the address and the connect port.
        bridge->answer("connect.txt", "connected to 192.168.1.5:41235\n");
        TfrmPairWifi dialog(window.get());
        dialog.findChild<QLineEdit *>("edtPairAddress")->setText("192.168.1.5");
        dialog.findChild<QLineEdit *>("edtPairPort")->setText("37123");
        dialog.findChild<QLineEdit *>("edtPairCode")->setText(code);
        dialog.findChild<QLineEdit *>("edtConnectPort")->setText("41235");
        dialog.findChild<QPushButton *>("btnPair")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPairing(), 10000);
        QVERIFY2(dialog.findChild<QLabel *>("lblPairResult")->text().contains(result),
                 qPrintable(dialog.findChild<QLabel *>("lblPairResult")->text()));
        // connectedSerial is set only when pairing succeeded, and then equals the connected
        // address with its port.
        QCOMPARE(dialog.connectedSerial(), pairExit == 0 && !pairOutput.isEmpty() ? result : QString());
        if (pairOutput.isEmpty())
            QCOMPARE(bridge->calls(), QStringList{});
    }
};

QTEST_MAIN(TestDeviceWindows)
#include "tst_devicewindows.moc"
