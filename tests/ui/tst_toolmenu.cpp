#include "ui/device/devicemenu.h"
#include "ui/mainwindow.h"
#include "support/uitestsupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// The main window's Tool menu: hidden in the form, shown once the window is, holding the
// device commands in their order with the window's texts; the install panel hidden at start.
class TestToolMenu : public QObject {
    Q_OBJECT
    QTemporaryDir fHome;

private slots:
    void initTestCase() { SetUpUiTestEnvironment(fHome); }

    void shownWithTheWindow()
    {
        TfrmMain window;
        auto *miRun = window.findChild<QMenu *>("miRun");
        QVERIFY(miRun);
        QVERIFY(!miRun->menuAction()->isVisible());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(miRun->menuAction()->isVisible());

        QStringList texts;
        for (QAction *a : miRun->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts.first(), QString("Set android sdk path"));
        QCOMPARE(texts.last(), QString("Install application package file to"));
        QVERIFY(texts.contains("Pair over Wi-Fi..."));
        QCOMPARE(window.deviceMenu().miRunAppIn()->menuAction(), miRun->actions().last());
        QVERIFY(window.findChild<QWidget *>("pnlInstallApk")->isHidden());
        window.close();
    }
};

QTEST_MAIN(TestToolMenu)
#include "tst_toolmenu.moc"
