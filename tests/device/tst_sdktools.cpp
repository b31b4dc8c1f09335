/*
 * Checks FindSdkTool, which picks the program, arguments and windowed flag that a Tool menu SDK
 * command starts, and IsSdkRoot. Each row creates executable files in a temporary bundle folder
 * whose SDK root is bundle/sdk. It then compares the command found, or the absence of one, with
 * the row's expectation.
 */
#include "device/sdktools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets TSdkTool serve as a QTest data column.
Q_DECLARE_METATYPE(TSdkTool)

namespace {
// Creates any missing folders, then an owner-executable file holding only a shell line, which is
// enough for the lookup to see a program.
void makeProgram(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

// Which program each SDK command of the Tool menu starts, for the layouts SDKs have.
class TestSdkTools : public QObject {
    Q_OBJECT
private slots:
    void findsTheProgram_data()
    {
        QTest::addColumn<TSdkTool>("tool");
        QTest::addColumn<QStringList>("files"); // below the bundle folder; the SDK root is bundle/sdk
        QTest::addColumn<QString>("program");   // below the bundle folder; empty: hidden
        QTest::addColumn<QStringList>("arguments");
        // "%b" is replaced by the temporary bundle path when the arguments are compared, because
        // that path is only known per run.
        const QString root = "%b/sdk";
        // When both layouts exist, cmdline-tools/latest is chosen over tools.
        QTest::newRow("manager, current SDK")
            << TSdkTool::Manager << QStringList{"sdk/cmdline-tools/latest/bin/sdkmanager", "sdk/tools/bin/sdkmanager"}
            << "sdk/cmdline-tools/latest/bin/sdkmanager" << QStringList{"--sdk_root=" + root, "--list"};
        QTest::newRow("manager, unpacked tools archive")
            << TSdkTool::Manager << QStringList{"sdk/cmdline-tools/bin/sdkmanager"}
            << "sdk/cmdline-tools/bin/sdkmanager" << QStringList{"--sdk_root=" + root, "--list"};
        QTest::newRow("manager, old SDK") << TSdkTool::Manager << QStringList{"sdk/tools/bin/sdkmanager"}
                                          << "sdk/tools/bin/sdkmanager" << QStringList{"--sdk_root=" + root, "--list"};
        // A manager in bundle/cmdline-tools, beside the SDK root rather than inside it, is still
        // used, with --sdk_root naming bundle/sdk.
        QTest::newRow("manager one folder higher manages the SDK named")
            << TSdkTool::Manager << QStringList{"cmdline-tools/latest/bin/sdkmanager"}
            << "cmdline-tools/latest/bin/sdkmanager" << QStringList{"--sdk_root=" + root, "--list"};
        QTest::newRow("manager missing") << TSdkTool::Manager << QStringList{"sdk/platform-tools/adb"} << ""
                                         << QStringList{};
        // avdmanager is chosen over the emulator, and the emulator alone is run with -list-avds.
        // Unlike the manager, it is not looked for one folder higher.
        QTest::newRow("virtual devices") << TSdkTool::VirtualDevices
                                         << QStringList{"sdk/cmdline-tools/latest/bin/avdmanager",
                                                        "sdk/emulator/emulator"}
                                         << "sdk/cmdline-tools/latest/bin/avdmanager" << QStringList{"list", "avd"};
        QTest::newRow("virtual devices, emulator only")
            << TSdkTool::VirtualDevices << QStringList{"sdk/emulator/emulator"} << "sdk/emulator/emulator"
            << QStringList{"-list-avds"};
        QTest::newRow("virtual devices not one folder higher")
            << TSdkTool::VirtualDevices << QStringList{"cmdline-tools/latest/bin/avdmanager"} << "" << QStringList{};
        // The debug monitor is found only in the tools folder of older SDKs.
        QTest::newRow("debug monitor of an old SDK")
            << TSdkTool::DebugMonitor << QStringList{"sdk/tools/monitor"} << "sdk/tools/monitor" << QStringList{};
        QTest::newRow("debug monitor absent from current SDKs")
            << TSdkTool::DebugMonitor
            << QStringList{"sdk/cmdline-tools/latest/bin/sdkmanager", "sdk/platform-tools/adb"} << "" << QStringList{};
    }
    void findsTheProgram()
    {
        QFETCH(TSdkTool, tool);
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir bundle;
        for (const QString &file : files)
            makeProgram(bundle.filePath(file));
        const auto command = FindSdkTool(tool, bundle.filePath("sdk"));
        // An empty expected program means that no command may be found.
        if (program.isEmpty()) {
            QVERIFY(!command);
            return;
        }
        QVERIFY(command);
        QCOMPARE(command->program, bundle.filePath(program));
        QCOMPARE(command->arguments, arguments.replaceInStrings("%b", bundle.path()));
        // Only the debug monitor is started windowed.
        QCOMPARE(command->windowed, tool == TSdkTool::DebugMonitor);
    }

    // An empty or blank root yields no command, whatever the tool.
    void noRootNoTools()
    {
        QVERIFY(!FindSdkTool(TSdkTool::Manager, ""));
        QVERIFY(!FindSdkTool(TSdkTool::VirtualDevices, "  "));
    }

    // platform-tools or build-tools marks a root, but the old tools folder alone does not. A
    // trailing slash must not change the answer.
    void sdkRoot_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("isRoot");
        QTest::newRow("platform tools") << QStringList{"platform-tools/adb"} << true;
        QTest::newRow("build tools") << QStringList{"build-tools/34.0.0/zipalign"} << true;
        QTest::newRow("empty folder") << QStringList{} << false;
        QTest::newRow("old marker only") << QStringList{"tools/zipalign.exe"} << false;
    }
    void sdkRoot()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, isRoot);
        QTemporaryDir root;
        for (const QString &file : files)
            makeProgram(root.filePath(file));
        QCOMPARE(IsSdkRoot(root.path()), isRoot);
        QCOMPARE(IsSdkRoot(root.path() + "/"), isRoot);
    }
};

QTEST_GUILESS_MAIN(TestSdkTools)
#include "tst_sdktools.moc"
