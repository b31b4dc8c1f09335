#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TAdbTool;
class TInstallPanel;
class TUser;
class TWindowDialogs;

// The main window's "Tool" menu: the SDK path dialog, the SDK's tools, pairing over Wi-Fi and
// the submenu of connected devices to install a package on. The devices are listed each time
// the menu opens; an install runs on the bridge's worker and reports into the install panel.
class TDeviceMenu : public QObject {
    Q_OBJECT
public:
    // miRun is the window's "Tool" menu and panelHost its pnlInstallApk; window owns what is made here.
    TDeviceMenu(QMenu *miRun, QWidget *panelHost, TAdbTool &adb, TUser &settings, TWindowDialogs *dialogs,
                QWidget *window);

    void setDialogs(TWindowDialogs *dialogs) { fDialogs = dialogs; }
    // The dialogs the commands open; tests put scripted ones in.
    using TDialogRunner = std::function<void(QWidget *dialog)>;
    void setDialogRunner(TDialogRunner runner) { fRunDialog = std::move(runner); }

    void ShowOrHideRunMenu();
    // What opening the menu does: the device submenu rebuilt, the SDK commands shown or hidden.
    void menuOpening();
    void listVirtualDevicesMenu();
    void UpdateSdkCommands();
    void miRunAppInClick(const QString &serial, const QString &label);

    QMenu *miRunAppIn() const { return fRunAppIn; }
    TInstallPanel *installPanel() const { return fPanel; }

private:
    void actSetAndroidSdkExecute();
    void actPairWifiExecute();
    void runSdkTool(int tool);

    QMenu *fRun;
    QMenu *fRunAppIn;
    TAdbTool &fAdb;
    TUser &fSettings;
    TWindowDialogs *fDialogs;
    QWidget *fWindow;
    TInstallPanel *fPanel;
    TDialogRunner fRunDialog;
    QAction *actSetAndroidSdk;
    QAction *actManageSDK;
    QAction *actManageAVD;
    QAction *actOpenDebugTool;
    QAction *actPairWifi;
};
