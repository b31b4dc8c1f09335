/*
 * Drives the main window's Preview command end to end. The test installs the command on a fresh
 * main window and swaps the browser launch for a recorder. It then checks that the command sits
 * right after Build in its menu and stays disabled until pages exist. Triggering it must emit
 * served once, open the loopback address and answer raw HTTP requests. Destroying the window must
 * remove the preview folder from the test's own TMPDIR.
 */
#include "publish/previewserver.h"
#include "support/rawhttp.h"
#include "support/uitestsupport.h"
#include "ui/mainwindow.h"
#include "ui/previewcommand.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

// The main window's Preview command: the open magazine served on the loopback address.
class TestPreviewCommand : public QObject {
    Q_OBJECT

    QTemporaryDir fHome;
    QTemporaryDir fFiles;

    // Builds the HTTP/1.1 request by hand, with a Host header for the same port. The target is
    // sent exactly as given, so a "/../" path reaches the server unnormalised. The whole response
    // is returned, status line included.
    static QByteArray fetch(const QUrl &url, const QByteArray &target)
    {
        return RawHttpRequest(quint16(url.port()), "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:"
                                                       + QByteArray::number(url.port()) + "\r\n\r\n");
    }

private slots:
    void initTestCase()
    {
        SetUpUiTestEnvironment(fHome);
        // Temporary folders are redirected into fHome/tmp, which is where the final check looks
        // for leftover preview folders.
        qputenv("TMPDIR", QFile::encodeName(fHome.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(fHome.filePath(QStringLiteral("tmp")));
    }

    void servesTheOpenMagazineBesideTheBuildCommand()
    {
        auto window = std::make_unique<TfrmMain>();
        TPreviewCommand *preview = TPreviewCommand::install(window.get());
        QList<QUrl> opened;
        // Addresses are recorded instead of opening a browser. Returning true reports a successful
        // launch to the command.
        preview->setOpenBrowser([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAction *build = window->findChild<QAction *>(QStringLiteral("actBuild"));
        QVERIFY(build);
        QVERIFY(!preview->action()->isEnabled());
        bool besideBuild = false;
        // Every menu is scanned. besideBuild holds the verdict for the last menu that contains
        // Build.
        for (QMenu *menu : window->findChildren<QMenu *>()) {
            const QList<QAction *> actions = menu->actions();
            const qsizetype at = actions.indexOf(build);
            if (at >= 0)
                besideBuild = at + 1 < actions.size() && actions[at + 1] == preview->action();
        }
        QVERIFY2(besideBuild, "Preview follows Build in its menu");

        window->AddPages({MakePicture(fFiles.filePath(QStringLiteral("one.png"))),
                          MakePicture(fFiles.filePath(QStringLiteral("two.png")))},
                         PageTypeImage, {});
        QVERIFY(preview->action()->isEnabled());
        // The spy is attached before trigger(), so a served signal emitted synchronously during
        // the call is counted.
        QSignalSpy served(preview, &TPreviewCommand::served);
        preview->action()->trigger();
        QCOMPARE(served.size(), 1);
        const QUrl address = preview->address();
        QCOMPARE(opened, QList<QUrl>{address});
        QCOMPARE(address.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(window->findChild<QMessageBox *>(QStringLiteral("previewAddress")));

        const QByteArray index = fetch(address, "/index.html");
        QVERIFY2(index.startsWith("HTTP/1.1 200"), index.left(100).constData());
        QVERIFY(index.contains("<base href=\"reader/\">"));
        QVERIFY(fetch(address, "/assets/images.xml").contains("imageSource=\"image2.png\""));
        // A path that climbs above the served folder must get 404, not a file from outside it.
        QVERIFY(fetch(address, "/../../../etc/passwd").startsWith("HTTP/1.1 404"));

        // The preview's folder goes with the window.
        window.reset();
        QVERIFY(QDir(fHome.filePath(QStringLiteral("tmp")))
                    .entryList({QStringLiteral("quirell-preview-*")}, QDir::AllEntries)
                    .isEmpty());
    }
};

QTEST_MAIN(TestPreviewCommand)
#include "tst_previewcommand.moc"
