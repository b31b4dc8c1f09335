// TJarSigner: the real signer and aligner end to end, and how their outputs are judged.
#include "signing/signingmessages.h"
#include "support/runningprocesses.h"
#include "support/signingtestsupport.h"

#include "app/apperror.h"
#include "app/messages.h"
#include "signing/jarsigner.h"
#include "signing/keytool.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {
// Used as both the store and the key password; tests search recorded arguments for it to catch
// leaks.
const QString StorePassword = QStringLiteral("583920");
// Written at the destination beforehand, so a test can tell whether a signing replaced it.
const QByteArray OldDestination("the APK of the last good build");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty, so comparisons with existing contents then fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// The keystore is created once for all tests; init prepares a fresh archive and an absent
// destination before each one.
class TestJarSigner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void signAlignAndVerify();
    void signerOutput_data();
    void signerOutput();
    void alignerOutput_data();
    void alignerOutput();
    void realAlignerRefusesBrokenArchive();
    void withoutAlignerCopies();
    void missingArchive();
    void destinationIsTheArchive();
    void earlyStartSignsLikeNormal_data();
    void earlyStartSignsLikeNormal();
    void earlySignerEndsUnused();
    void earlySignerChecksTheKey_data();
    void earlySignerChecksTheKey();
    void signerWithoutArchiveLine_data();
    void signerWithoutArchiveLine();

private:
    // A signer stand-in answering with signerOutput, and an aligner stand-in that copies.
    TRecordingRunner standIn(const QString &signerOutput, int signerExit, const QString &alignOutput, int alignExit);

    // Both words must be whole arguments of the same process, so the keystore path keeps other
    // tests' signers out of the count.
    int earlySigners() const { return RunningProcessesWith({QStringLiteral("-archivefromstdin"), fStore}); }

    QTemporaryDir fDir;
    // Keystore shared by all tests, with its key under the alias "signing".
    QString fStore;
    // Unsigned sample archive, written again before each test.
    QString fApk;
    // Destination in a folder that init removes, so it is absent unless a test creates it.
    QString fDest;
};

void TestJarSigner::initTestCase()
{
    QVERIFY(fDir.isValid());
    // Home and the documents folder point into the temporary folder.
    UseHomeFolder(fDir.filePath(QStringLiteral("home")));
    UseProgramFolder();
    LocateJava();
    // Texts of the two aligner messages, so that their arguments can be checked.
    Messages = QStringList(MessageCount);
    // Placeholder texts let alignerOutput compare the whole message with the archive path and the
    // aligner's output filled in.
    Messages[SigningMessages::CopySignedAppFailed] = QStringLiteral("copy %s -> %s failed (%d)");
    Messages[SigningMessages::AlignFailed] = QStringLiteral("align %s failed: %s");

    fStore = fDir.filePath(QStringLiteral("signing.key"));
    TKeyTool keyTool;
    keyTool.setKeyPath(fStore);
    keyTool.setKeyPassword(StorePassword);
    keyTool.setCreatorName(QStringLiteral("Signing Test"));
    // CreateKey runs after LocateJava, which sets up the Java command the tools use.
    keyTool.CreateKey();
}

void TestJarSigner::init()
{
    // The trailing slash lets the file name be appended directly.
    const QString build = fDir.filePath(QStringLiteral("build/"));
    // Removing the folder first means a test never sees files a previous test left.
    QDir(build).removeRecursively();
    QVERIFY(QDir().mkpath(build));
    fApk = build + QStringLiteral("Magazine.apk");
    QVERIFY(WriteSampleArchive(fApk));
    fDest = fDir.filePath(QStringLiteral("Applications/Magazine.apk"));
    // The destination folder is removed, so the signer must create it.
    QDir(fDir.filePath(QStringLiteral("Applications"))).removeRecursively();
}

TRecordingRunner TestJarSigner::standIn(const QString &signerOutput, int signerExit, const QString &alignOutput,
                                        int alignExit)
{
    TRecordingRunner recorder;
    recorder.respond = [=](const TRecordedRun &run, QString &output) {
        // The Java runtime is taken for the signer; every other program is treated as the aligner.
        if (run.program == JavaCommand().program) {
            output = signerOutput;
            return signerExit;
        }
        // The aligner's last argument is the output and the one before it the input; QFile::copy
        // does not overwrite, so the old output is removed first.
        QFile::remove(run.arguments.last());
        QFile::copy(run.arguments.value(run.arguments.size() - 2), run.arguments.last());
        output = alignOutput;
        return alignExit;
    };
    return recorder;
}

void TestJarSigner::signAlignAndVerify()
{
    TRecordingRunner recorder;
    // No respond hook, so the real signer and aligner run while being recorded.
    TJarSigner signer(recorder.runner());
    signer.setZipalignProgram(QStringLiteral("zipalign"));
    signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, fApk, fDest);

    QVERIFY(!QFileInfo::exists(fApk));
    QVERIFY(QFileInfo(fDest).isFile());
    // The installed APK must be readable by other users.
    QVERIFY(QFileInfo(fDest).permissions().testFlag(QFile::ReadOther));
    QCOMPARE(QDir(QFileInfo(fDest).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Magazine.apk"});
    // The stored entry stays stored after signing and aligning.
    QCOMPARE(EntryCompression(fDest, QStringLiteral("assets/page.bin")), ZIP_CM_STORE);
    // Exactly two tool runs: the signer and then the aligner.
    QCOMPARE(recorder.runs.size(), 2);
    for (const TRecordedRun &run : recorder.runs)
        QVERIFY(ArgumentsFreeOf(run.arguments, StorePassword));
    // The first run is the signer, and it gets the password only through its environment.
    QCOMPARE(recorder.runs.first().options.environment.value(StorePasswordVariable), StorePassword);

    QString output;
    QCOMPARE(RunProgram(QStringLiteral("jarsigner"), {QStringLiteral("-verify"), fDest}, output), 0);
    QVERIFY2(output.contains(QStringLiteral("jar verified.")), qPrintable(output));
    QCOMPARE(RunProgram(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("4"), fDest}, output), 0);
    // apksigner must report the v1 JAR signature as verified.
    const int verified = RunProgram(QStringLiteral("apksigner"),
                                    {QStringLiteral("verify"), QStringLiteral("-v"),
                                     QStringLiteral("--min-sdk-version"), QStringLiteral("21"), fDest},
                                    output);
    QVERIFY2(verified == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Verified using v1 scheme (JAR signing): true")), qPrintable(output));
}

void TestJarSigner::signerOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("signed") << QStringLiteral("  signing: a.png\njar signed.\n") << 0 << true;
    // A failing exit with the tool's error text must be refused, and its text shown to the user.
    QTest::newRow("wrong password") << QStringLiteral("jarsigner error: java.io.IOException: keystore password was "
                                                      "incorrect\n")
                                    << 1 << false;
    // Exit code 0 and "jar signed." are both present, yet the row expects a refusal.
    QTest::newRow("tool name in a warning")
        << QStringLiteral("jar signed.\nWarning: see jarsigner -help\n") << 0 << false;
    // A bare exception with exit code 0 must be refused too.
    QTest::newRow("exception only") << QStringLiteral("java.lang.NullPointerException\n") << 0 << false;
    QTest::newRow("runtime cannot load the jar") << QStringLiteral("Error: Invalid or corrupt jarfile\n") << 1 << false;
}

void TestJarSigner::signerOutput()
{
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(bool, accepted);
    QVERIFY(QDir().mkpath(QFileInfo(fDest).path()));
    QVERIFY(writeAll(fDest, OldDestination));
    TRecordingRunner recorder = standIn(output, exitCode, QStringLiteral("Verification succesful"), 0);
    TJarSigner signer(recorder.runner());
    signer.setZipalignProgram(QStringLiteral("zipalign"));
    try {
        signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, fApk, fDest);
        QVERIFY(accepted);
        QVERIFY(!QFileInfo::exists(fApk));
        // Accepted: the unsigned archive is gone and the destination replaced.
        QVERIFY(readAll(fDest) != OldDestination);
    } catch (const TAppError &e) {
        QVERIFY2(!accepted, qPrintable(e.text()));
        // Refused: the message carries the tool's trimmed output, the archive and the old
        // destination stay, and the aligner never ran.
        QVERIFY(e.text().contains(output.trimmed()));
        QVERIFY(QFileInfo::exists(fApk));
        QCOMPARE(readAll(fDest), OldDestination);
        QCOMPARE(recorder.runs.size(), 1);
    }
}

void TestJarSigner::alignerOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("aligned");
    // Both spellings of the aligner's success line are accepted.
    QTest::newRow("old spelling") << QStringLiteral("Verifying alignment...\nVerification succesful\n") << 0 << true;
    QTest::newRow("Debian spelling") << QStringLiteral("Verifying alignment...\nVerification successful\n") << 0
                                     << true;
    // Output and exit code must both show success: "FAILED" with exit code 0, the success line
    // with exit code 1, and empty output are all refused.
    QTest::newRow("verification failed") << QStringLiteral("Verification FAILED\n") << 0 << false;
    QTest::newRow("marker but failing exit") << QStringLiteral("Verification successful\n") << 1 << false;
    QTest::newRow("no output") << QString() << 0 << false;
}

void TestJarSigner::alignerOutput()
{
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(bool, aligned);
    const QString destFolder = QFileInfo(fDest).path();
    QVERIFY(QDir().mkpath(destFolder));
    QVERIFY(writeAll(fDest, OldDestination));
    TRecordingRunner recorder = standIn(QStringLiteral("jar signed.\n"), 0, output, exitCode);
    TJarSigner signer(recorder.runner());
    // An unusual path shows that the program set here is the one run.
    signer.setZipalignProgram(QStringLiteral("/opt/aligner/zipalign"));
    try {
        signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, fApk, fDest);
        QVERIFY(aligned);
        // "PK" starts every zip file, so the destination now holds an archive.
        QCOMPARE(readAll(fDest).left(2), QByteArray("PK"));
        QVERIFY(!QFileInfo::exists(fApk));
    } catch (const TAppError &e) {
        QVERIFY2(!aligned, qPrintable(e.text()));
        // The message is built from the placeholder text set in initTestCase, with the untrimmed
        // aligner output.
        QCOMPARE(e.text(), QStringLiteral("align %1 failed: %2").arg(fApk, output));
        QCOMPARE(readAll(fDest), OldDestination);
        QVERIFY(QFileInfo::exists(fApk));
    }
    // The aligner is the last run whether alignment succeeded or not.
    const TRecordedRun &align = recorder.runs.last();
    QCOMPARE(align.program, QStringLiteral("/opt/aligner/zipalign"));
    // -f allows overwriting, -v gives the verbose report being judged, and 4 is the alignment; the
    // input archive comes next, and the output after it.
    QCOMPARE(align.arguments.mid(0, 4), (QStringList{"-f", "-v", "4", fApk}));
    // Nothing half-written is left beside the destination.
    QCOMPARE(QDir(destFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"Magazine.apk"});
}

void TestJarSigner::realAlignerRefusesBrokenArchive()
{
    QVERIFY(writeAll(fApk, "not a zip archive"));
    TRecordingRunner recorder;
    recorder.respond = [&](const TRecordedRun &run, QString &output) {
        if (run.program == JavaCommand().program) {
            output = QStringLiteral("jar signed.\n");
            return 0;
        }
        return RunAndCapture(run.program, run.arguments, output, run.options);
    };
    TJarSigner signer(recorder.runner());
    signer.setZipalignProgram(QStringLiteral("zipalign"));
    QVERIFY_THROWS_EXCEPTION(
        TAppError, signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, fApk, fDest));
    // The destination is never created, and no file is left where it would be.
    QVERIFY(!QFileInfo::exists(fDest));
    QCOMPARE(QDir(QFileInfo(fDest).path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestJarSigner::withoutAlignerCopies()
{
    TRecordingRunner recorder = standIn(QStringLiteral("jar signed.\n"), 0, QString(), 0);
    TJarSigner signer(recorder.runner());
    // With no aligner set, the signed archive is copied to the destination as it is.
    signer.setZipalignProgram(QString());
    const QByteArray signedArchive = readAll(fApk);
    signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, fApk, fDest);
    QCOMPARE(readAll(fDest), signedArchive);
    QVERIFY(!QFileInfo::exists(fApk));
    // Only the signer ran.
    QCOMPARE(recorder.runs.size(), 1);
}

void TestJarSigner::missingArchive()
{
    TRecordingRunner recorder = standIn(QString(), 0, QString(), 0);
    TJarSigner signer(recorder.runner());
    const QString missing = fDir.filePath(QStringLiteral("build/none.apk"));
    try {
        signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, missing, fDest);
        QFAIL("a missing archive was signed");
    } catch (const TAppError &e) {
        // The message names the missing file exactly.
        QCOMPARE(e.text(), QStringLiteral("File \"%1\" not exists.").arg(missing));
    }
    // No tool runs when the archive is missing.
    QVERIFY(recorder.runs.isEmpty());
}

void TestJarSigner::destinationIsTheArchive()
{
    TRecordingRunner recorder =
        standIn(QStringLiteral("jar signed.\n"), 0, QStringLiteral("Verification successful"), 0);
    TJarSigner signer(recorder.runner());
    signer.setZipalignProgram(QStringLiteral("zipalign"));
    // Destination and archive are the same path, and the result must still be a zip archive.
    signer.signApkFile(fStore, StorePassword, QStringLiteral("signing"), StorePassword, fApk, fApk);
    QCOMPARE(readAll(fApk).left(2), QByteArray("PK"));
}

// Right and wrong passwords, each with and without a rehearsal folder.
void TestJarSigner::earlyStartSignsLikeNormal_data()
{
    QTest::addColumn<QString>("storePassword");
    QTest::addColumn<bool>("rehearses");
    QTest::newRow("right password") << StorePassword << false;
    QTest::newRow("wrong password") << QStringLiteral("not-the-password") << false;
    QTest::newRow("right password, rehearsed") << StorePassword << true;
    QTest::newRow("wrong password, rehearsed") << QStringLiteral("not-the-password") << true;
}

void TestJarSigner::earlyStartSignsLikeNormal()
{
    QFETCH(QString, storePassword);
    QFETCH(bool, rehearses);
    QString normalError;
    // For a wrong password, the error of a normal signing is recorded first as the reference.
    if (storePassword != StorePassword) {
        try {
            TJarSigner().signApkFile(fStore, storePassword, QStringLiteral("signing"), storePassword, fApk, fDest);
        } catch (const TAppError &e) {
            normalError = e.text();
        }
        QVERIFY(normalError.contains(QLatin1String("jarsigner error:")));
    }

    TJarSigner signer;
    signer.setZipalignProgram(QStringLiteral("zipalign"));
    const QString rehearsalFolder = fDir.filePath(QStringLiteral("rehearsal"));
    QVERIFY(QDir().mkpath(rehearsalFolder));
    // Pass a rehearsal folder only in the rehearsed rows; an empty folder means no rehearsal.
    signer.startEarly(fStore, storePassword, QStringLiteral("signing"), storePassword, TJavaCompiler::Optimising,
                      rehearses ? rehearsalFolder : QString());
    // With a rehearsal and the right password, the key is reported loaded before the signing.
    if (rehearses && normalError.isEmpty())
        QCOMPARE(signer.waitForStartedKey(), TJarSigner::TKeyState::Loaded);
    QString earlyError;
    try {
        signer.signStartedApkFile(fApk, fDest);
    } catch (const TAppError &e) {
        earlyError = e.text();
    }
    // An early start must end with the same error as a normal signing, or with none when both
    // succeed.
    QCOMPARE(earlyError, normalError);
    // The early signer has ended, whether it signed or failed.
    QCOMPARE(earlySigners(), 0);
    // The rehearsal's own archive is gone with it.
    QCOMPARE(QDir(rehearsalFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    if (!normalError.isEmpty()) {
        // After a failure the archive stays and no destination appears.
        QVERIFY(QFileInfo::exists(fApk));
        QVERIFY(!QFileInfo::exists(fDest));
        return;
    }
    QVERIFY(!QFileInfo::exists(fApk));
    QString output;
    // The signed result passes jarsigner -verify and the alignment check.
    QCOMPARE(RunProgram(QStringLiteral("jarsigner"), {QStringLiteral("-verify"), fDest}, output), 0);
    QVERIFY2(output.contains(QStringLiteral("jar verified.")), qPrintable(output));
    QCOMPARE(RunProgram(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("4"), fDest}, output), 0);
}

void TestJarSigner::earlySignerEndsUnused()
{
    const QByteArray archive = readAll(fApk);
    {
        TJarSigner signer;
        signer.startEarly(fStore, StorePassword, QStringLiteral("signing"), StorePassword);
        // While it lives, exactly one early signer process is running.
        QCOMPARE(earlySigners(), 1);
    }
    // Destroying the signer ends that process and leaves the archive untouched.
    QCOMPARE(earlySigners(), 0);
    QCOMPARE(readAll(fApk), archive);
}

void TestJarSigner::earlySignerChecksTheKey_data()
{
    QTest::addColumn<bool>("early");
    QTest::addColumn<QString>("storePassword");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("keyPassword");
    QTest::addColumn<TJarSigner::TKeyState>("state");
    const QString wrong = QStringLiteral("not-the-password");
    const QString alias = QStringLiteral("signing");
    QTest::newRow("right key") << true << StorePassword << alias << StorePassword << TJarSigner::TKeyState::Loaded;
    // A wrong store password, a wrong key password or an unknown alias are all refused.
    QTest::newRow("wrong keystore password")
        << true << wrong << alias << StorePassword << TJarSigner::TKeyState::Refused;
    QTest::newRow("wrong key password") << true << StorePassword << alias << wrong << TJarSigner::TKeyState::Refused;
    QTest::newRow("no such key") << true << StorePassword << QStringLiteral("other") << StorePassword
                                 << TJarSigner::TKeyState::Refused;
    // Without startEarly the state is NotStarted.
    QTest::newRow("no early signer") << false << StorePassword << alias << StorePassword
                                     << TJarSigner::TKeyState::NotStarted;
}

void TestJarSigner::earlySignerChecksTheKey()
{
    QFETCH(bool, early);
    QFETCH(QString, storePassword);
    QFETCH(QString, alias);
    QFETCH(QString, keyPassword);
    QFETCH(TJarSigner::TKeyState, state);
    TJarSigner signer;
    signer.setZipalignProgram(QString());
    if (early)
        signer.startEarly(fStore, storePassword, alias, keyPassword);
    QCOMPARE(signer.waitForStartedKey(), state);
    // The second call gives the same state as the first.
    QCOMPARE(signer.waitForStartedKey(), state); // asking again gives the same answer
    // Only a loaded key goes on to sign.
    if (state != TJarSigner::TKeyState::Loaded)
        return;
    // The runtime that checked the key signs the archive.
    QCOMPARE(earlySigners(), 1);
    // Signing uses that process, which then ends.
    signer.signStartedApkFile(fApk, fDest);
    QCOMPARE(earlySigners(), 0);
    QString output;
    QCOMPARE(RunProgram(QStringLiteral("jarsigner"), {QStringLiteral("-verify"), fDest}, output), 0);
    QVERIFY2(output.contains(QStringLiteral("jar verified.")), qPrintable(output));
}

// Input whose first line names no archive: end of input, an empty line, or an empty line ended by
// CRLF with a path after it.
void TestJarSigner::signerWithoutArchiveLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("end of input") << QByteArray();
    QTest::newRow("empty line") << QByteArray("\n");
    QTest::newRow("empty line with carriage return") << QByteArray("\r\npath/after/the/empty/line\n");
}

// Runs JarSigner.jar by hand as the early signer runs it: the archive path comes on stdin and the
// store password from a named variable.
void TestJarSigner::signerWithoutArchiveLine()
{
    QFETCH(QByteArray, input);
    const QByteArray archive = readAll(fApk);
    QProcess signer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TEST_STORE_PASSWORD"), StorePassword);
    signer.setProcessEnvironment(environment);
    signer.setProcessChannelMode(QProcess::MergedChannels);
    signer.start(JavaCommand().program,
                 JavaCommand().arguments
                     + QStringList{ToolsFolder() + QStringLiteral("JarSigner.jar"), QStringLiteral("-archivefromstdin"),
                                   QStringLiteral("-keystore"), fStore, QStringLiteral("-storepass:env"),
                                   QStringLiteral("TEST_STORE_PASSWORD"), QStringLiteral("signing")});
    QVERIFY(signer.waitForStarted());
    signer.write(input);
    // Closing stdin gives the signer the end of its input.
    signer.closeWriteChannel();
    QVERIFY(signer.waitForFinished(60000));
    QCOMPARE(signer.exitStatus(), QProcess::NormalExit);
    // Exit code 2 and the single line "Key loaded." show that the key was loaded before the
    // missing archive line ended the run.
    QCOMPARE(signer.exitCode(), 2);
    QCOMPARE(signer.readAll(), QByteArray("Key loaded.\n"));
    // The archive is left unchanged.
    QCOMPARE(readAll(fApk), archive);
}

QTEST_GUILESS_MAIN(TestJarSigner)
#include "tst_jarsigner.moc"
