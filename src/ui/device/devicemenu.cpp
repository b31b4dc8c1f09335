/*
 * Builds the main window's Tool menu commands and sends them to the bridge, the user settings and
 * the install panel. The constructor makes the actions, adds them to the given menu and connects
 * them. Each time the menu is about to show, the device submenu is rebuilt from
 * fAdb.listDevices(), and the SDK commands are shown or hidden by whether FindSdkTool finds each
 * tool under the saved SDK path. Picking a device asks for a package file, stores its path in the
 * settings and hands the install to the bridge, whose signals the panel turns into output lines.
 * Dialogs run through fRunDialog, which calls exec unless a test replaces it.
 */
#include "ui/device/devicemenu.h"

#include "app/apperror.h"
#include "app/messages.h"
#include "settings/user.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"
#include "device/sdktools.h"
#include "ui/device/installpanel.h"
#include "ui/device/pairwifi.h"
#include "ui/device/setandroidsdk.h"
#include "ui/windowdialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>

// fRunDialog starts as a runner that casts the widget to QDialog and runs it modally, so it must
// only be given dialogs; setDialogRunner swaps it out.
TDeviceMenu::TDeviceMenu(QMenu *miRun, QWidget *panelHost, TAdbTool &adb, TUser &settings, TWindowDialogs *dialogs,
                         QWidget *window)
    : QObject(window),
      fRun(miRun),
      fAdb(adb),
      fSettings(settings),
      fDialogs(dialogs),
      fWindow(window),
      fPanel(new TInstallPanel(adb, panelHost)),
      fRunDialog([](QWidget *dialog) { static_cast<QDialog *>(dialog)->exec(); })
{
    // Actions get window as parent, so the window owns them; the object names let them be found by
    // name.
    const auto action = [window](const char *name, const QString &text) {
        auto *a = new QAction(text, window);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    actSetAndroidSdk = action("actSetAndroidSdk", tr("Set android sdk path"));
    actManageSDK = action("actManageSDK", tr("Manage android SDK"));
    actManageAVD = action("actManageAVD", tr("Manage android virtual device"));
    actOpenDebugTool = action("actOpenDebugTool", tr("Android debug monitor"));
    actPairWifi = action("actPairWifi", tr("Pair over Wi-Fi..."));
    fRunAppIn = new QMenu(tr("Install application package file to"), window);
    fRunAppIn->setObjectName(QStringLiteral("miRunAppIn"));
    fRunAppIn->menuAction()->setObjectName(QStringLiteral("actRunAppIn"));

    fRun->addAction(actSetAndroidSdk);
    fRun->addSeparator();
    fRun->addActions({actManageSDK, actManageAVD, actOpenDebugTool});
    fRun->addSeparator();
    fRun->addAction(actPairWifi);
    fRun->addMenu(fRunAppIn);

    // Listing on aboutToShow means the device list is read again on every opening, never cached.
    connect(fRun, &QMenu::aboutToShow, this, &TDeviceMenu::menuOpening);
    connect(actSetAndroidSdk, &QAction::triggered, this, &TDeviceMenu::actSetAndroidSdkExecute);
    connect(actPairWifi, &QAction::triggered, this, &TDeviceMenu::actPairWifiExecute);
    connect(actManageSDK, &QAction::triggered, this, [this] { runSdkTool(int(TSdkTool::Manager)); });
    connect(actManageAVD, &QAction::triggered, this, [this] { runSdkTool(int(TSdkTool::VirtualDevices)); });
    connect(actOpenDebugTool, &QAction::triggered, this, [this] { runSdkTool(int(TSdkTool::DebugMonitor)); });
    // Run once here so the SDK commands start hidden or shown before the menu first opens.
    UpdateSdkCommands();
}

void TDeviceMenu::ShowOrHideRunMenu()
{
    fRun->menuAction()->setVisible(true);
}

void TDeviceMenu::menuOpening()
{
    listVirtualDevicesMenu();
    UpdateSdkCommands();
}

void TDeviceMenu::listVirtualDevicesMenu()
{
    // The previous entries are cleared first, so each opening shows only the devices found now.
    fRunAppIn->clear();
    QList<TDevice> devices;
    QString failure;
    try {
        devices = fAdb.listDevices();
    } catch (const TAppError &e) {
        // Only the first line of the error text is kept, because it fills a single menu entry.
        failure = e.text().section(QLatin1Char('\n'), 0, 0);
    }
    if (devices.isEmpty()) {
        // No devices and no error gives the NoDevice message; no devices after an error gives that
        // error's first line. Either way the entry is disabled.
        fRunAppIn->addAction(failure.isEmpty() ? Msg(DeviceMessages::NoDevice) : failure)->setEnabled(false);
        return;
    }
    for (const TDevice &device : devices) {
        // Doubling '&' stops Qt from reading it as a mnemonic marker: a caption "A&B" becomes
        // "A&&B" and shows as "A&B".
        QAction *item = fRunAppIn->addAction(QString(device.caption()).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(device.serial);
        // A phone that is offline or has not allowed debugging cannot take an install yet.
        item->setEnabled(device.ready() && !fAdb.isBusy());
        // Serial and label are copied into the lambda, so a click does not depend on the device
        // list, which is gone by then.
        const QString serial = device.serial;
        const QString label = device.label;
        connect(item, &QAction::triggered, this, [this, serial, label] { miRunAppInClick(serial, label); });
    }
}

void TDeviceMenu::UpdateSdkCommands()
{
    // Each command is visible only when its tool is found. This runs at construction, on each
    // opening and after the SDK dialog closes.
    actManageSDK->setVisible(FindSdkTool(TSdkTool::Manager, fSettings.androidSdk).has_value());
    actManageAVD->setVisible(FindSdkTool(TSdkTool::VirtualDevices, fSettings.androidSdk).has_value());
    actOpenDebugTool->setVisible(FindSdkTool(TSdkTool::DebugMonitor, fSettings.androidSdk).has_value());
}

void TDeviceMenu::miRunAppInClick(const QString &serial, const QString &label)
{
    // Checked again here because an entry's enabled state was set when the menu opened, and an
    // install may have started since then.
    if (fAdb.isBusy())
        return;
    // The file dialog starts in the folder of the last run package, then in the folder of apkPath,
    // and otherwise with no folder.
    QString start;
    if (!fSettings.runAppPath.isEmpty())
        start = QFileInfo(fSettings.runAppPath).path();
    else if (!fSettings.apkPath.isEmpty())
        start = QFileInfo(fSettings.apkPath).path();
    const QString apk =
        fDialogs->openFile(fWindow, start, QStringLiteral("Android Application files(*.apk)"), QStringLiteral(".apk"));
    // An empty result means the file dialog was cancelled, so nothing is saved or installed.
    if (apk.isEmpty())
        return;
    // Stored before the install starts, so the next file dialog opens in this folder.
    fSettings.runAppPath = apk;
    fPanel->showPanel();
    fPanel->appendLine(Msg(DeviceMessages::Installing, apk, label));
    TInstallParams params;
    params.serial = serial;
    params.deviceLabel = label;
    params.apkPath = apk;
    fAdb.installToDevices(params);
}

void TDeviceMenu::actSetAndroidSdkExecute()
{
    // The dialog lives on the stack, so fRunDialog has to return only once the dialog is done. The
    // calls after it then see any new SDK path.
    TfrmSetAndroidSDK dialog(fSettings, fWindow);
    fRunDialog(&dialog);
    fAdb.initADB();
    ShowOrHideRunMenu();
    UpdateSdkCommands();
}

void TDeviceMenu::actPairWifiExecute()
{
    // The pairing result is not read here. A paired phone shows up in the device submenu because
    // that list is rebuilt on the next opening.
    TfrmPairWifi dialog(fWindow);
    fRunDialog(&dialog);
}

void TDeviceMenu::runSdkTool(int tool)
{
    // The tool is looked up again because the SDK path may have changed. A tool that is not found
    // does nothing, and runTool's false return, given while another tool is running, is ignored.
    const auto command = FindSdkTool(TSdkTool(tool), fSettings.androidSdk);
    if (command)
        fPanel->runTool(*command);
}
