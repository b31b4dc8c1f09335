// A template made into an installable APK the way a build does it, checked by the Android tools:
// CopyResources, the version code patched in, Manifest.jar, zip, jarsigner, zipalign.
#include "publish/appresource.h"
#include "support/templatetools.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString Program = QStringLiteral(QUIRELL_PROGRAM_DIR "/");
// Keytool and jarsigner read the keystore password from the environment variable named after
// -storepass:env, so it never appears among the arguments.
const QString StorePassword = QStringLiteral("template-test-pass");

QProcessEnvironment WithStorePassword()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TEMPLATE_TEST_PASS"), StorePassword);
    return environment;
}

} // namespace

class TestTemplateApk : public QObject {
    Q_OBJECT

private:
    // This stays alive for the whole test case and holds the keystore that every buildApk row
    // signs with.
    QTemporaryDir fWork;
    QString fKeystore;

private slots:
    void initTestCase()
    {
        // Exported before anything runs, so code in this process and its child processes that
        // reads the variable sees the same program root as the test.
        qputenv("QUIRELL_PROGRAM_DIR", Program.toUtf8());
        QVERIFY(fWork.isValid());
        fKeystore = fWork.filePath(QStringLiteral("throwaway.p12"));
        // Creates one throwaway 2048-bit RSA key under the alias "test" in a PKCS12 keystore,
        // valid for 3650 days, shared by all rows.
        const TToolRun run = RunTool(
            QStringLiteral("keytool"),
            {QStringLiteral("-genkeypair"), QStringLiteral("-keystore"), fKeystore, QStringLiteral("-storetype"),
             QStringLiteral("PKCS12"), QStringLiteral("-storepass:env"), QStringLiteral("TEMPLATE_TEST_PASS"),
             QStringLiteral("-alias"), QStringLiteral("test"), QStringLiteral("-keyalg"), QStringLiteral("RSA"),
             QStringLiteral("-keysize"), QStringLiteral("2048"), QStringLiteral("-validity"), QStringLiteral("3650"),
             QStringLiteral("-dname"), QStringLiteral("CN=Template Test")},
            QString(), WithStorePassword());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    }

    void buildApk_data()
    {
        QTest::addColumn<bool>("admob");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<quint32>("versionCode");
        // The last row uses 2147483647, the largest signed 32-bit value, for the version code.
        QTest::newRow("without ads, longer texts") << false << "org.example.publishing.springissue"
                                                   << "The Spring Issue of Our Magazine"
                                                   << "12.4.1" << 123456u;
        QTest::newRow("with ads, shorter texts") << true << "a.b"
                                                 << "Zine"
                                                 << "2" << 7u;
        QTest::newRow("without ads, beyond Latin")
            << false << "de.zeitung.heft" << QString::fromUtf8("Größe mağaza") << "1.0.1" << 2147483647u;
    }

    void buildApk()
    {
        QFETCH(bool, admob);
        QFETCH(QString, package);
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(quint32, versionCode);
        // The admob column picks the resource class, which decides the book folder, the files
        // copied and the manifest indices.
        std::unique_ptr<TAppResource> resource;
        if (admob)
            resource = std::make_unique<TTessalyAdMobResource>();
        else
            resource = std::make_unique<TTessalyResource>();

        QTemporaryDir work;
        const QString build = work.path() + QLatin1Char('/') + resource->BookFolder() + QLatin1Char('/');
        // The classes are validated before any files are copied into the build folder.
        QVERIFY(resource->ValidateClasses());
        QVERIFY(resource->CopyResources(build));

        const QString prepared = work.path() + QStringLiteral("/prepared/");
        // The version code is patched into a copy of the manifest in prepared; Manifest.jar then
        // reads that copy and writes its result into build, overwriting the manifest CopyResources
        // put there, so CopyResources must run first.
        QVERIFY(PrepareManifestCopy(resource->getRootPath(), prepared, resource->VersionCodePosition(), versionCode));
        const TToolRun patch =
            RunTool(QStringLiteral("java"),
                    {QStringLiteral("-jar"), QStringLiteral("Manifest.jar"), prepared, build, package,
                     QString::number(resource->PackageIndex()), name, QString::number(resource->AppIndex()), name,
                     QString::number(resource->ShowIndex()), version, QString::number(resource->VersionNameIndex())},
                    Program + QStringLiteral("Tools"));
        QVERIFY2(!patch.output.contains(QStringLiteral("Exception")), qPrintable(patch.output));

        const QString unsignedApk = work.path() + QStringLiteral("/app.apk");
        // Zip runs inside the build folder and adds ".", so entries such as classes.dex sit at the
        // root of the archive.
        const TToolRun zip =
            RunTool(QStringLiteral("zip"),
                    {QStringLiteral("-r"), QStringLiteral("-q"), unsignedApk, QStringLiteral(".")}, build);
        QVERIFY2(zip.exitCode == 0, qPrintable(zip.output));
        // Jarsigner signs app.apk in place; zipalign runs afterwards, and with -f it overwrites
        // aligned.apk with a 4-byte-aligned copy.
        const TToolRun sign =
            RunTool(QStringLiteral("jarsigner"),
                    {QStringLiteral("-keystore"), fKeystore, QStringLiteral("-storepass:env"),
                     QStringLiteral("TEMPLATE_TEST_PASS"), QStringLiteral("-sigalg"), QStringLiteral("SHA256withRSA"),
                     QStringLiteral("-digestalg"), QStringLiteral("SHA-256"), unsignedApk, QStringLiteral("test")},
                    QString(), WithStorePassword());
        QVERIFY2(sign.exitCode == 0, qPrintable(sign.output));
        const QString apk = work.path() + QStringLiteral("/aligned.apk");
        const TToolRun align =
            RunTool(QStringLiteral("zipalign"), {QStringLiteral("-f"), QStringLiteral("4"), unsignedApk, apk});
        QVERIFY2(align.exitCode == 0, qPrintable(align.output));

        // This checks that the aligned archive carries a signature apksigner accepts for API level
        // 21 and above.
        const TToolRun verify =
            RunTool(QStringLiteral("apksigner"),
                    {QStringLiteral("verify"), QStringLiteral("--min-sdk-version"), QStringLiteral("21"), apk});
        QVERIFY2(verify.exitCode == 0, qPrintable(verify.output));

        // Aapt reads the binary manifest inside the APK, so the package, version code, version
        // name and label it reports are the patched values.
        const TToolRun badging =
            RunTool(QStringLiteral("aapt"), {QStringLiteral("dump"), QStringLiteral("badging"), apk});
        QVERIFY2(badging.exitCode == 0, qPrintable(badging.output));
        const QString facts = badging.output;
        QVERIFY2(facts.contains(QStringLiteral("package: name='%1' versionCode='%2' versionName='%3'")
                                    .arg(package, QString::number(versionCode), version)),
                 qPrintable(facts));
        QVERIFY2(facts.contains(QStringLiteral("application-label:'%1'").arg(name)), qPrintable(facts));
        // The two spaces before label match the way aapt prints this line.
        QVERIFY(facts.contains(
            QStringLiteral("launchable-activity: name='net.quirell.reader.ReaderActivity'  label='%1'").arg(name)));
        QVERIFY(facts.contains(QStringLiteral("sdkVersion:'21'")));
        QVERIFY(facts.contains(QStringLiteral("targetSdkVersion:'29'")));
        QVERIFY(facts.contains(QStringLiteral("uses-permission: name='android.permission.INTERNET'")));

        // Unzip -Z1 prints one entry name per line, so each expected path must match a whole line.
        const TToolRun listing = RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), apk});
        for (const QString &entry :
             {QStringLiteral("classes.dex"), QStringLiteral("resources.arsc"), QStringLiteral("res/raw/index.html"),
              QStringLiteral("res/layout/reader.xml"), QStringLiteral("res/drawable/icon.png")})
            QVERIFY2(listing.output.split(QLatin1Char('\n')).contains(entry), qPrintable(entry));

        // Dexdump reads classes.dex from the build folder, the same file that was zipped into the
        // APK.
        const TToolRun dex = RunTool(QStringLiteral("dexdump"), {build + QStringLiteral("classes.dex")});
        QVERIFY2(dex.exitCode == 0, qPrintable(dex.output));
        for (const char *cls : {"Lnet/quirell/reader/ReaderActivity;", "Lnet/quirell/reader/ReaderClient;",
                                "Lnet/quirell/reader/RangeInputStream;"})
            QVERIFY2(dex.output.contains(QLatin1String(cls)), cls);
    }
};

QTEST_GUILESS_MAIN(TestTemplateApk)
#include "tst_templateapk.moc"
