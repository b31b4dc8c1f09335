/*
 * Tests the APK signer and the parsing of the signing-scheme list with Qt Test, against the real
 * keytool, apksigner and zipalign. initTestCase runs first and creates one keystore in a temporary
 * folder; every later test signs with that keystore and its password. Each signing test writes a
 * fresh unsigned archive with libzip, signs it through a runner lambda that records arguments and
 * environment before really running the tool, and then checks the result with apksigner verify and
 * zipalign -c. The parse tests need no tools and check the accepted scheme sets, their target SDK
 * and that text() parses back to the same text.
 */
#include "app/apperror.h"
#include "app/scratch.h"
#include "signing/apksigner.h"
#include "signing/javalocator.h"
#include "signing/keytool.h"
#include "signing/signingschemes.h"
#include "support/endedpid.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

// The APK signer signs an archive made of the reader template's manifest in the schemes
// chosen, checked with apksigner verify; the passwords never appear among any tool's arguments.
class TestApkSigner : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    // Filled by initTestCase; every signing test depends on it.
    QString fKeystore;
    // A distinctive text, so finding it inside any recorded argument proves that it leaked onto a
    // command line.
    const QString fPassword = QStringLiteral("apk-signer-secret-9");

    // All files stay in the temporary folder, which is removed with the test object.
    QString path(const QString &name) const { return fDir.filePath(name); }

    // An unsigned archive holding the template's compiled manifest and a code entry.
    bool writeArchive(const QString &file) const
    {
        // The manifest comes from the build tree's resources via the compile-time
        // QUIRELL_PROGRAM_DIR, so the archive carries a manifest the verifier can read.
        QFile manifest(QStringLiteral(QUIRELL_PROGRAM_DIR "/Resources/Tessaly/AndroidManifest.xml"));
        if (!manifest.open(QIODevice::ReadOnly))
            return false;
        static QByteArray manifestBytes;
        manifestBytes = manifest.readAll();
        // The size is given explicitly because the literal holds a NUL: 8 bytes up to and
        // including "\0" plus 16 after it make 24.
        static const QByteArray code("dex\n035\0 not really code", 24);
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive)
            return false;
        const auto add = [archive](const char *name, const QByteArray &bytes) {
            // With freep 0 libzip neither copies nor frees the bytes and reads them only at
            // zip_close, so they must stay unchanged until then.
            zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
            return source && zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) >= 0;
        };
        const bool added = add("AndroidManifest.xml", manifestBytes) && add("classes.dex", code);
        // zip_close runs before added is looked at, so the archive is closed even when an entry
        // failed; the result is true only if both succeeded.
        return zip_close(archive) == 0 && added;
    }

    static QString runTool(const QString &program, const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, arguments);
        tool.waitForFinished(120000);
        // A nonzero exit code appends "FAILED", so callers check a single string, which is also
        // printed when a check fails.
        return QString::fromLocal8Bit(tool.readAll()) + (tool.exitCode() == 0 ? QString() : QStringLiteral("\nFAILED"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        // Code under test finds its resources through this variable, set here to the same build
        // tree the tests were compiled against.
        qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
        LocateJava();
        TKeyTool keyTool;
        fKeystore = path(QStringLiteral("Signer.key"));
        keyTool.setKeyPath(fKeystore);
        keyTool.setKeyPassword(fPassword);
        keyTool.setCreatorName(QStringLiteral("Signer Test"));
        // The keystore holds the key under the alias "signer" that the signing tests pass.
        keyTool.CreateKey();
        QVERIFY(QFileInfo(fKeystore).isFile());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("v3");
        QTest::addColumn<int>("targetSdk");
        QTest::newRow("v1") << "v1" << true << false << false << 29;
        QTest::newRow("all three") << "v1,v2,v3" << true << true << true << 35;
        // Case, order and blanks around items don't matter: " V3 , v1" gives v1 and v3 without v2,
        // with target SDK 35.
        QTest::newRow("any order, case, spaces") << " V3 , v1" << true << false << true << 35;
        QTest::newRow("v1 and v2") << "v1,v2" << true << true << false << 35;
        // v1 is required, so a list without it is refused, just like an unknown scheme or an empty
        // item; targetSdk is not read in refused rows.
        QTest::newRow("without v1") << "v2,v3" << false << false << false << 0;
        QTest::newRow("unknown scheme") << "v1,v4" << false << false << false << 0;
        QTest::newRow("empty") << "" << false << false << false << 0;
        QTest::newRow("empty item") << "v1,,v2" << false << false << false << 0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, v2);
        QFETCH(bool, v3);
        QFETCH(int, targetSdk);
        try {
            const TSigningSchemes schemes = ParseSigningSchemes(text);
            // Reaching this line means the text was accepted, which only valid rows allow.
            QVERIFY2(valid, "accepted");
            QCOMPARE(schemes.v2, v2);
            QCOMPARE(schemes.v3, v3);
            QCOMPARE(schemes.targetSdk(), targetSdk);
            // text() must be parseable again and stable, so what the signer writes back can be
            // read in.
            QCOMPARE(ParseSigningSchemes(schemes.text()).text(), schemes.text());
        } catch (const TAppError &error) {
            // A refusal passes only for invalid rows, and its message is shown otherwise.
            QVERIFY2(!valid, qPrintable(error.text()));
        }
    }

    void signsInSchemes_data()
    {
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("v3");
        QTest::newRow("v1") << false << false;
        QTest::newRow("v1,v2") << true << false;
        QTest::newRow("v1,v3") << false << true;
        QTest::newRow("v1,v2,v3") << true << true;
    }

    // One row per scheme set; v1 is always on, and v2 and v3 are switched as given.
    void signsInSchemes()
    {
        QFETCH(bool, v2);
        QFETCH(bool, v3);
        const QString archive = path(QStringLiteral("unsigned.apk"));
        // Each row writes the archive again, because signing removes it.
        QVERIFY(writeArchive(archive));
        const QString apk = path(QStringLiteral("out/signed.apk"));

        QStringList arguments;
        QStringList environments;
        // The runner records every argument and environment of every tool call, then really runs
        // the tool.
        TApkSigner signer([&](const QString &program, const QStringList &a, QString &output, const TRunOptions &o) {
            arguments += a;
            environments += o.environment.toStringList();
            return RunAndCapture(program, a, output, o);
        });
        TSigningSchemes schemes;
        schemes.v2 = v2;
        schemes.v3 = v3;
        // The key password is the store password, as keytool was given in initTestCase.
        signer.signApkFile(fKeystore, fPassword, QStringLiteral("signer"), fPassword, schemes, archive, apk);

        // The unsigned archive is removed once the signed one is in place.
        QVERIFY(!QFileInfo::exists(archive));
        const QString verify =
            runTool(QStringLiteral("apksigner"), {QStringLiteral("verify"), QStringLiteral("--verbose"), apk});
        QVERIFY2(!verify.contains(QStringLiteral("FAILED")), qPrintable(verify));
        QVERIFY2(verify.contains(QStringLiteral("(JAR signing): true")), qPrintable(verify));
        // The verifier's report for each scheme must match the row, so an extra scheme is caught
        // as well as a missing one.
        QVERIFY2(verify.contains(QStringLiteral("(APK Signature Scheme v2): %1").arg(v2 ? "true" : "false")),
                 qPrintable(verify));
        QVERIFY2(verify.contains(QStringLiteral("(APK Signature Scheme v3): %1").arg(v3 ? "true" : "false")),
                 qPrintable(verify));
        // zipalign -c checks the 4-byte alignment the signer must keep.
        const QString aligned = runTool(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("4"), apk});
        QVERIFY2(!aligned.contains(QStringLiteral("FAILED")), qPrintable(aligned));

        // Without this check an empty list would pass the leak check below trivially.
        QVERIFY(!arguments.isEmpty());
        for (const QString &argument : arguments)
            QVERIFY2(!argument.contains(fPassword), qPrintable(argument));
        // The store password reaches the tool only as a NAME=value entry of its environment.
        QVERIFY(environments.contains(StorePasswordVariable + QLatin1Char('=') + fPassword));
        // Hidden files are listed too, because part files start with a dot.
        QVERIFY(!QDir(path(QStringLiteral("out"))).entryList(QDir::Hidden | QDir::Files).join(' ').contains(".part"));
    }

    // The signer writes beside the destination under a name stamped with this process, and
    // what a killed build's signer left there goes at the next signing.
    void stampedPartFileAndDeadOnesRemoved()
    {
        const QString archive = path(QStringLiteral("unsigned-stamped.apk"));
        QVERIFY(writeArchive(archive));
        QDir().mkpath(path(QStringLiteral("stamped")));
        const QString apk = path(QStringLiteral("stamped/app.apk"));
        // A part file stamped with EndedPid() is placed where the signer writes its own part file.
        const QString dead = path(QStringLiteral("stamped/.app.apk.quirell-%1-77-abcdef.part").arg(EndedPid()));
        QFile left(dead);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        QStringList arguments;
        TApkSigner signer([&](const QString &program, const QStringList &a, QString &output, const TRunOptions &o) {
            arguments += a;
            return RunAndCapture(program, a, output, o);
        });
        TSigningSchemes schemes;
        schemes.v2 = true;
        signer.signApkFile(fKeystore, fPassword, QStringLiteral("signer"), fPassword, schemes, archive, apk);
        // The signing removed the left-over part file.
        QVERIFY(!QFileInfo::exists(dead));
        // The signer's own part file sits beside the destination and carries this process's
        // ScratchStamp().
        QVERIFY2(arguments.join(' ').contains(QStringLiteral("/.app.apk.") + ScratchStamp()),
                 qPrintable(arguments.join(' ')));
        // Afterwards only the signed APK is left in the folder.
        QCOMPARE(QDir(path(QStringLiteral("stamped"))).entryList(QDir::Hidden | QDir::Files),
                 QStringList{QStringLiteral("app.apk")});
    }

    void wrongPasswordKeepsDestination()
    {
        const QString archive = path(QStringLiteral("unsigned-wrong.apk"));
        QVERIFY(writeArchive(archive));
        const QString apk = path(QStringLiteral("kept/app.apk"));
        QDir().mkpath(path(QStringLiteral("kept")));
        {
            QFile old(apk);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the good old APK");
        }
        TSigningSchemes schemes;
        schemes.v2 = schemes.v3 = true;
        bool failed = false;
        try {
            // No runner is given here, so the default runner of TApkSigner is used.
            TApkSigner().signApkFile(fKeystore, QStringLiteral("not the password"), QStringLiteral("signer"),
                                     QStringLiteral("not the password"), schemes, archive, apk);
        } catch (const TAppError &error) {
            // The failure must also come with a message the user can read.
            failed = !error.text().isEmpty();
        }
        QVERIFY(failed);
        QFile kept(apk);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // A failed signing leaves the previous APK untouched, byte for byte.
        QCOMPARE(kept.readAll(), QByteArray("the good old APK"));
        // No part file is left beside it either.
        QCOMPARE(QDir(path(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("app.apk")});
    }
};

// The tests need no GUI, so they run headless.
QTEST_GUILESS_MAIN(TestApkSigner)
#include "tst_apksigner.moc"
