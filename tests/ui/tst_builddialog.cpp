/*
 * Tests the quick build. Setup runs once: it makes a keystore with the command-line tool and
 * writes two pictures. The first test checks that the main window's build action turns on only
 * once pages exist. The data-driven test then runs the build dialog with the right password, with
 * a wrong one and with a cancel. For each row it checks the progress list, the single reported
 * error and whether a package file appears.
 */
#include "settings/user.h"
#include "project/magazine.h"
#include "ui/builddialog.h"
#include "ui/mainwindow.h"
#include "support/uitestsupport.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

class TestBuildDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buildCommandFollowsThePages();
    void build_data();
    void build();

private:
    // Resolves a name inside the temporary home, so "keys/Tiny.key" becomes HOME/keys/Tiny.key.
    QString path(const QString &name) const { return fHome.path() + QLatin1Char('/') + name; }

    QTemporaryDir fHome;
    QString fKeystore;
    QStringList fPictures;
};

void TestBuildDialog::initTestCase()
{
    QVERIFY(fHome.isValid());
    SetUpUiTestEnvironment(fHome);
    fKeystore = path(QStringLiteral("keys/Tiny.key"));
    QDir().mkpath(path(QStringLiteral("keys")));
    QProcess keytool;
    // Merged channels let a failure's output be read as one text for the QVERIFY2 message below.
    keytool.setProcessChannelMode(QProcess::MergedChannels);
    keytool.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"),
                  {QStringLiteral("keystore"), fKeystore, QStringLiteral("--password"), QStringLiteral("pass:secret123"),
                   QStringLiteral("--cn"), QStringLiteral("T")});
    // Waits at most a minute, so a hanging tool fails setup instead of blocking the run.
    QVERIFY(keytool.waitForFinished(60000));
    QVERIFY2(keytool.exitCode() == 0, keytool.readAll().constData());
    QVERIFY(QFileInfo(fKeystore).isFile());
    fPictures = {MakePicture(path(QStringLiteral("pages/one.png")), QSize(60, 80), Qt::red),
                 MakePicture(path(QStringLiteral("pages/two.png")), QSize(60, 80), Qt::blue)};
}

void TestBuildDialog::buildCommandFollowsThePages()
{
    TfrmMain window;
    QAction *build = window.findChild<QAction *>(QStringLiteral("actBuild"));
    QVERIFY(build);
    window.RefreshWindowState();
    // With no pages the action starts disabled, and adding the two pictures turns it on.
    QVERIFY(!build->isEnabled());
    window.AddPages(fPictures, PageTypeImage, {});
    QVERIFY(build->isEnabled());
    // The tooltip may be empty, but it must not name the command-line tool.
    QVERIFY(build->toolTip().isEmpty() || !build->toolTip().contains(QStringLiteral("quirell-cli")));
}

void TestBuildDialog::build_data()
{
    QTest::addColumn<QString>("storePassword");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("succeeds");
    // Columns per row: the store password typed, whether Cancel is clicked once progress appears,
    // and whether a package file should result.
    QTest::newRow("right password") << "secret123" << false << true;
    QTest::newRow("wrong password") << "wrong-one" << false << false;
    QTest::newRow("cancelled") << "secret123" << true << false;
}

void TestBuildDialog::build()
{
    QFETCH(QString, storePassword);
    QFETCH(bool, cancel);
    QFETCH(bool, succeeds);
    TMagazine magazine;
    magazine.AddPages(fPictures);
    QCOMPARE(magazine.pageCount(), 2);
    TUser user(path(QStringLiteral("UserConfig")));
    user.ApplicationName = QStringLiteral("Tiny Mag");
    user.PackagePrefix = QStringLiteral("org.example");
    user.packageName = QStringLiteral("tinymag");
    user.VersionName = QStringLiteral("1.0");
    user.createThumbnail = 0;
    user.coverPath = QStringLiteral(QUIRELL_PROGRAM_DIR "/default_cover.png"); // what a new magazine starts with

    TfrmQuickBuild dialog(magazine.pages(), magazine.customProperties(), user);
    QStringList reported;
    // Errors collect in this list instead of a message box, so each row can count them and compare
    // them with the result label.
    dialog.setErrorReporter([&reported](QWidget *, const QString &text) { reported.append(text); });
    QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("edtApk"))->text().endsWith(QStringLiteral("Applications/Tiny Mag.apk")));
    // Each row writes its own file named after its data tag, for example out/cancelled.apk, so a
    // package left by one row cannot satisfy another.
    const QString apk = path(QStringLiteral("out/%1.apk").arg(QTest::currentDataTag()));
    dialog.findChild<QLineEdit *>(QStringLiteral("edtKeyStore"))->setText(fKeystore);
    dialog.findChild<QLineEdit *>(QStringLiteral("edtStorePassword"))->setText(storePassword);
    dialog.findChild<QLineEdit *>(QStringLiteral("edtApk"))->setText(apk);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnBuild")), Qt::LeftButton);
    // The click starts the build and returns at once; isBuilding stays true while the build runs.
    QVERIFY(dialog.isBuilding());
    auto *lines = dialog.findChild<QListWidget *>(QStringLiteral("lstProgress"));
    if (cancel) {
        // Waits for the first progress line, so the cancel reaches a build that is actually
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(lines->count() > 0, 60000);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QVERIFY(dialog.isVisible()); // stays until the build has stopped
    }
    // Every row, cancelled or not, waits up to a minute for the build to end before the results
    // are read.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isBuilding(), 60000);

    const QString result = dialog.findChild<QLabel *>(QStringLiteral("lblResult"))->text();
    QStringList shown;
    for (int i = 0; i < lines->count(); ++i)
        shown.append(lines->item(i)->text());
    QVERIFY2(lines->count() > 1, qPrintable(shown.join('\n')));
    // Progress lines are numbered as steps of a total, so the first one starts with "[1/".
    QVERIFY2(lines->item(0)->text().startsWith(QStringLiteral("[1/")), qPrintable(lines->item(0)->text()));
    if (succeeds) {
        QVERIFY2(reported.isEmpty(), qPrintable(shown.join('\n')));
        QCOMPARE(dialog.builtApk(), apk);
        QVERIFY(result.contains(apk));
        QVERIFY(QFileInfo(apk).size() > 0);
    } else {
        // A failed or cancelled build reports exactly one error. That error is the text the result
        // label shows, and no package file is left behind.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(result, reported.first());
        if (cancel)
            QCOMPARE(result, QStringLiteral("The build was cancelled."));
        QVERIFY(dialog.builtApk().isEmpty());
        QVERIFY(!QFileInfo::exists(apk));
    }
}

QTEST_MAIN(TestBuildDialog)
#include "tst_builddialog.moc"
