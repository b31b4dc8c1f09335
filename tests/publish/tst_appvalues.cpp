// Values a phone refuses, or that cannot fit an APK, stop a build before it starts.
#include "app/apperror.h"
#include "publish/appvalues.h"
#include "settings/user.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

class TestAppValues : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the values passed to CheckAppValues and a piece of the message it must throw,
    // or an empty string when the values must pass. The limits sit on both sides of each boundary:
    // for example, version code 2100000000 passes and 2100000001 fails.
    void refusesWhatAndroidRefuses_data()
    {
        QTest::addColumn<int>("versionCode");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("versionNameLength");
        QTest::addColumn<int>("packageNameLength");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("ordinary") << 1 << 20 << 3 << 3 << 20 << "";
        QTest::newRow("highest version code") << 2100000000 << 20 << 1 << 3 << 20 << "";
        QTest::newRow("negative version code") << -5 << 20 << 1 << 3 << 20 << "version code -5";
        QTest::newRow("version code 0") << 0 << 20 << 1 << 3 << 20 << "version code 0";
        QTest::newRow("version code past Android's range")
            << 2100000001 << 20 << 1 << 3 << 20 << "version code 2100000001";
        QTest::newRow("longest name") << 1 << 255 << 1 << 3 << 20 << "";
        QTest::newRow("name past what a phone shows") << 1 << 200000 << 1 << 3 << 20 << "200000 characters";
        QTest::newRow("as many pages as an app holds") << 1 << 20 << 29000 << 3 << 20 << "";
        QTest::newRow("more pages than an app holds") << 1 << 20 << 31000 << 3 << 20 << "31000 pages";
        QTest::newRow("longest version and package names") << 1 << 20 << 1 << 255 << 255 << "";
        // Only the start of the long value is expected, so the message quotes the value; the size
        // check below keeps that quote under 400 characters.
        QTest::newRow("version name of 200000 characters") << 1 << 20 << 1 << 200000 << 20 << "version name \"1111";
        QTest::newRow("package name of 200000 characters")
            << 1 << 20 << 1 << 3 << 200000 << "package name \"org.example.pppp";
    }
    void refusesWhatAndroidRefuses()
    {
        QFETCH(int, versionCode);
        QFETCH(int, nameLength);
        QFETCH(int, pages);
        QFETCH(int, versionNameLength);
        QFETCH(int, packageNameLength);
        QFETCH(QString, error);
        TUser user(QString{});
        user.VersionCode = versionCode;
        user.ApplicationName = QString(nameLength, QLatin1Char('n'));
        user.VersionName = QString(versionNameLength, QLatin1Char('1'));
        user.PackagePrefix = QStringLiteral("org.example");
        // The 12 is "org.example" plus a dot, so the full package name has packageNameLength
        // characters; for example, 20 gives eight 'p's.
        user.packageName = QString(packageNameLength - 12, QLatin1Char('p'));
        user.createThumbnail = 0;
        // The records own the page infos and the list holds only raw pointers to them, so the
        // records must outlive the check.
        std::vector<std::unique_ptr<TImageInfo>> records;
        TImageInfoList list;
        for (int i = 0; i < pages; ++i) {
            records.push_back(std::make_unique<TImageInfo>());
            list.append(records.back().get());
        }
        try {
            CheckAppValues(list, user);
            QVERIFY2(error.isEmpty(), "refused nothing");
        } catch (const TAppError &e) {
            // A throw counts as a pass only when the row expected one and the message contains the
            // expected text.
            QVERIFY2(!error.isEmpty() && e.text().contains(error), qPrintable(e.text()));
            QVERIFY2(e.text().size() < 400, "the message echoes the whole value");
        }
    }

    void destinationFolderMustTakeFiles()
    {
        QTemporaryDir dir;
        // A folder chain that does not exist yet is accepted.
        RequireWritableDestination(dir.filePath("new/deeper/app.apk")); // created by the build
        // A path under /proc cannot take new files, so the check must throw.
        QVERIFY_THROWS_EXCEPTION(TAppError, RequireWritableDestination("/proc/1/app.apk"));
    }
};

QTEST_GUILESS_MAIN(TestAppValues)
#include "tst_appvalues.moc"
