// TKeyTool against the real KeyTool.jar, and the JDK reading what it made.
#include "support/signingtestsupport.h"
#include "support/jdkkeylisting.h"

#include "app/apperror.h"
#include "signing/keytool.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// One password serves as both the store and the key password of the wizard-style store.
const QString WizardPassword = QStringLiteral("583920");
const QString OtherStorePassword = QStringLiteral("store-secret-1");
const QString OtherKeyPassword = QStringLiteral("key-secret-22");
} // namespace

class TestKeyTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createKeyCommandLine();
    void createKeyCertificateName();
    void createKeyRefusedLeavesNoFile();
    void keyList_data();
    void keyList();
    void keyListWithoutListRunsNothing();
    void listedKeysMatchTheJdk_data();
    void listedKeysMatchTheJdk();
    void listingRefusedForAWrongPassword();
    void storePassword_data();
    void storePassword();
    void keyPassword_data();
    void keyPassword();
    void runtimeWithoutMarkerIsAnError_data();
    void runtimeWithoutMarkerIsAnError();
    void missingJarIsAnError();

private:
    QString path(const QString &name) const { return fDir.filePath(name); }

    QTemporaryDir fDir;
    QString fWizardStore;
    QString fOtherStore;
    // The single run recorded while the wizard store was made, which createKeyCommandLine
    // examines.
    TRecordedRun fCreateRun;
};

void TestKeyTool::initTestCase()
{
    QVERIFY(fDir.isValid());
    UseHomeFolder(path(QStringLiteral("home")));
    UseProgramFolder();
    QVERIFY(!LocateJava().isEmpty());

    // A keystore as the wizard makes it: alias from the file name, one password for both.
    // Its folder and names hold the failure marker, which a successful run must not repeat.
    QVERIFY(QDir().mkpath(path(QStringLiteral("Exceptions"))));
    fWizardStore = path(QStringLiteral("Exceptions/My.Store.key"));
    TRecordingRunner recorder;
    // The recorder captures each command. The store file appears afterwards, so the command still
    // runs.
    TKeyTool keyTool(recorder.runner());
    keyTool.setKeyPath(fWizardStore);
    keyTool.setKeyPassword(WizardPassword);
    // 25 years, which the command line must carry as 9125 days (25 × 365).
    keyTool.setValidity(25);
    keyTool.setCreatorName(QStringLiteral("John Smith"));
    keyTool.setOrganizationalUnit(QStringLiteral("Exception Handling"));
    keyTool.setOrganizational(QStringLiteral("Acme, Inc."));
    keyTool.setCountryCode(QStringLiteral("DE"));
    keyTool.CreateKey();
    // The expected alias is the file name without its last suffix, lowercased: "My.Store.key"
    // gives "my.store".
    QCOMPARE(keyTool.KeyName(), QStringLiteral("my.store"));
    QVERIFY(QFileInfo(fWizardStore).size() > 0);
    // Making a key must take exactly one program run.
    QCOMPARE(recorder.runs.size(), 1);
    fCreateRun = recorder.runs.first();

    // A keystore from elsewhere: two keys, one with a key password of its own.
    fOtherStore = path(QStringLiteral("other.key"));
    // KeyTool.jar is run here directly, without TKeyTool, to make a store the wizard did not make.
    const QString keyTool1 = QStringLiteral(QUIRELL_PROGRAM_DIR "/Tools/KeyTool.jar");
    const QMap<QString, QString> secrets{{QStringLiteral("SP"), OtherStorePassword},
                                         {QStringLiteral("KP"), OtherKeyPassword}};
    // For signer the second option gives the key its own password, taken from KP. For zeta it
    // repeats -storepass:env with SP, so that key has no separate password.
    for (const auto &[alias, keyOption] : {std::pair{QStringLiteral("signer"), QStringLiteral("-keypass:env")},
                                           std::pair{QStringLiteral("zeta"), QStringLiteral("-storepass:env")}}) {
        QString output;
        // Both passwords reach the tool only through the SP and KP variables in secrets.
        const int exitCode = RunProgram(
            QStringLiteral("java"),
            {QStringLiteral("-jar"), keyTool1, QStringLiteral("-genkey"), QStringLiteral("-keystore"), fOtherStore,
             QStringLiteral("-alias"), alias, QStringLiteral("-storepass:env"), QStringLiteral("SP"), keyOption,
             keyOption == QLatin1String("-keypass:env") ? QStringLiteral("KP") : QStringLiteral("SP"),
             QStringLiteral("-dname"), QStringLiteral("CN=Other")},
            output, secrets);
        QVERIFY2(exitCode == 0, qPrintable(output));
    }
}

void TestKeyTool::createKeyCommandLine()
{
    const QStringList &args = fCreateRun.arguments;
    QCOMPARE(fCreateRun.program, JavaCommand().program);
    // The command must start with the Java command's arguments followed by the bare name
    // KeyTool.jar. That name resolves only because the work folder is Tools/.
    QCOMPARE(args.mid(0, JavaCommand().arguments.size() + 1),
             JavaCommand().arguments + QStringList{QStringLiteral("KeyTool.jar")});
    QCOMPARE(fCreateRun.options.workFolder, QStringLiteral(QUIRELL_PROGRAM_DIR "/Tools/"));
    // Each option's value is read by index. value() returns an empty string when the option is
    // absent, so the compare then fails.
    QCOMPARE(args.value(args.indexOf(QStringLiteral("-alias")) + 1), QStringLiteral("my.store"));
    QCOMPARE(args.value(args.indexOf(QStringLiteral("-validity")) + 1), QStringLiteral("9125"));
    // L and ST are left empty in the name. createKeyCertificateName checks that the JDK's view of
    // the certificate leaves them out.
    QCOMPARE(args.value(args.indexOf(QStringLiteral("-dname")) + 1),
             QStringLiteral("CN = John Smith OU = Exception Handling O = Acme, Inc. L =  ST =  C = DE "));
    // The passwords travel in the environment only.
    QVERIFY(ArgumentsFreeOf(args, WizardPassword));
    QCOMPARE(fCreateRun.options.environment.value(StorePasswordVariable), WizardPassword);
    QCOMPARE(fCreateRun.options.environment.value(KeyPasswordVariable), WizardPassword);
}

void TestKeyTool::createKeyCertificateName()
{
    // The JDK's own tool reads the store and sees a proper name without the empty parts.
    QString output;
    // The JDK's own keytool reads the store, with the password passed only through SP.
    const int exitCode = RunProgram(QStringLiteral("keytool"),
                                    {QStringLiteral("-list"), QStringLiteral("-v"), QStringLiteral("-keystore"),
                                     fWizardStore, QStringLiteral("-storepass:env"), QStringLiteral("SP")},
                                    output, {{QStringLiteral("SP"), WizardPassword}});
    QVERIFY2(exitCode == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Alias name: my.store")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Owner: CN=John Smith, OU=Exception Handling, O=\"Acme, Inc.\", C=DE\n")),
             qPrintable(output));
    // Besides the owner name, the key size and the signature algorithm are checked.
    QVERIFY2(output.contains(QStringLiteral("2048-bit RSA key")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Signature algorithm name: SHA256withRSA")), qPrintable(output));
}

void TestKeyTool::createKeyRefusedLeavesNoFile()
{
    TKeyTool keyTool;
    keyTool.setKeyPath(path(QStringLiteral("short.key")));
    keyTool.setKeyPassword(QStringLiteral("12345"));
    keyTool.setCreatorName(QStringLiteral("x"));
    // A five-character password must throw a TAppError whose text contains "Exception". Reaching
    // QFAIL means the password was accepted.
    try {
        keyTool.CreateKey();
        QFAIL("a five-character password was accepted");
    } catch (const TAppError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("Exception")), qPrintable(e.text()));
    }
    // A refused creation must leave no file behind.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("short.key"))));
}

void TestKeyTool::keyList_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("aliases");
    QTest::newRow("made by the wizard") << QStringLiteral("Exceptions/My.Store.key") << WizardPassword
                                        << QStringList{QStringLiteral("my.store")};
    QTest::newRow("two keys") << QStringLiteral("other.key") << OtherStorePassword
                              << QStringList{QStringLiteral("signer"), QStringLiteral("zeta")};
    QTest::newRow("wrong password") << QStringLiteral("Exceptions/My.Store.key") << OtherStorePassword << QStringList();
}

void TestKeyTool::keyList()
{
    QFETCH(QString, store);
    QFETCH(QString, password);
    QFETCH(QStringList, aliases);
    TKeyTool keyTool;
    // "kept" is placed first to prove that GetKeyList appends aliases instead of replacing the
    // list. The wrong-password row must append nothing.
    QStringList keys{QStringLiteral("kept")};
    keyTool.GetKeyList(path(store), password, &keys);
    QCOMPARE(keys, QStringList{QStringLiteral("kept")} + aliases);
}

void TestKeyTool::keyListWithoutListRunsNothing()
{
    TRecordingRunner recorder;
    // Any run would succeed with exit 0, so an empty record proves that a null list skips running
    // altogether.
    recorder.respond = [](const TRecordedRun &, QString &) { return 0; };
    TKeyTool(recorder.runner()).GetKeyList(fWizardStore, WizardPassword, nullptr);
    QVERIFY(recorder.runs.isEmpty());
}

void TestKeyTool::listedKeysMatchTheJdk_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("password");
    QTest::newRow("made by the wizard") << QStringLiteral("Exceptions/My.Store.key") << WizardPassword;
    QTest::newRow("two keys") << QStringLiteral("other.key") << OtherStorePassword;
}

void TestKeyTool::listedKeysMatchTheJdk()
{
    // Publishers register the fingerprint with stores and Android's developer verification,
    // which compare it with what the JDK prints: it must be the same text.
    QFETCH(QString, store);
    QFETCH(QString, password);
    const QMap<QString, TJdkKeyEntry> jdk = JdkKeyListing(path(store), password);
    QVERIFY(!jdk.isEmpty());
    const std::optional<TKeyEntryList> listed = TKeyTool().ListKeys(path(store), password);
    QVERIFY(listed);
    QStringList aliases;
    // Aliases are collected in ListKeys order. jdk.keys() comes sorted from the QMap, so the
    // compare after the loop also requires sorted order and no extra or missing alias.
    for (const TKeyEntry &entry : *listed) {
        aliases.append(entry.alias);
        QVERIFY2(jdk.contains(entry.alias), qPrintable(entry.alias));
        QCOMPARE(entry.fingerprint, jdk[entry.alias].sha256);
        QVERIFY(entry.validUntil.isValid());
        // The expiry is converted to UTC and printed in the C locale in the JDK's format, and must
        // equal the JDK's own text.
        QCOMPARE(QLocale::c().toString(entry.validUntil.toUTC(), QStringLiteral("ddd MMM dd HH:mm:ss 'UTC' yyyy")),
                 jdk[entry.alias].validUntil);
    }
    QCOMPARE(aliases, jdk.keys());
    // Only the wizard store was made with a validity of 25 years.
    if (store.startsWith(QLatin1String("Exceptions/"))) {
        // 25 years of 365 days from the day it was made.
        const qint64 days = QDateTime::currentDateTimeUtc().daysTo(listed->first().validUntil);
        // The range allows one day of slack for the time between the store's creation in
        // initTestCase and this check.
        QVERIFY2(days >= 9124 && days <= 9125, qPrintable(QString::number(days)));
    }
}

void TestKeyTool::listingRefusedForAWrongPassword()
{
    // Both a wrong password and a missing file must give an empty optional.
    QVERIFY(!TKeyTool().ListKeys(fWizardStore, OtherStorePassword));
    QVERIFY(!TKeyTool().ListKeys(path(QStringLiteral("missing.key")), WizardPassword));
}

void TestKeyTool::storePassword_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("right") << QStringLiteral("Exceptions/My.Store.key") << WizardPassword << true;
    // "583921" differs from the wizard password only in its last digit.
    QTest::newRow("wrong") << QStringLiteral("Exceptions/My.Store.key") << QStringLiteral("583921") << false;
    QTest::newRow("no such file") << QStringLiteral("missing.key") << WizardPassword << false;
}

void TestKeyTool::storePassword()
{
    QFETCH(QString, store);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    TRecordingRunner recorder;
    QCOMPARE(TKeyTool(recorder.runner()).ValidateStorePassword(path(store), password), valid);
    // value(0) yields an empty record when no run was recorded, and the check then passes
    // trivially.
    QVERIFY(ArgumentsFreeOf(recorder.runs.value(0).arguments, password));
}

void TestKeyTool::keyPassword_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("keypass");
    QTest::addColumn<bool>("valid");
    QTest::newRow("wizard store, its password") << QStringLiteral("Exceptions/My.Store.key") << WizardPassword
                                                << QStringLiteral("my.store") << WizardPassword << true;
    QTest::newRow("wizard store, wrong key password")
        << QStringLiteral("Exceptions/My.Store.key") << WizardPassword << QStringLiteral("my.store")
        << QStringLiteral("583921") << false;
    // signer's key has its own password, so the store's password must fail for it.
    QTest::newRow("own key password, tried with the store's")
        << QStringLiteral("other.key") << OtherStorePassword << QStringLiteral("signer") << OtherStorePassword << false;
    QTest::newRow("own key password") << QStringLiteral("other.key") << OtherStorePassword << QStringLiteral("signer")
                                      << OtherKeyPassword << true;
    // An alias that is not in the store must fail just as a wrong password does.
    QTest::newRow("unknown alias") << QStringLiteral("other.key") << OtherStorePassword << QStringLiteral("nobody")
                                   << OtherStorePassword << false;
}

void TestKeyTool::keyPassword()
{
    QFETCH(QString, store);
    QFETCH(QString, password);
    QFETCH(QString, key);
    QFETCH(QString, keypass);
    QFETCH(bool, valid);
    // Snapshot of the store file, or an empty array if it cannot be opened, for the unchanged-file
    // check.
    const QByteArray before = [&] {
        QFile f(path(store));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TRecordingRunner recorder;
    QCOMPARE(TKeyTool(recorder.runner()).ValidateKeyPassword(path(store), password, key, keypass), valid);
    const TRecordedRun &run = recorder.runs.value(0);
    // Neither password may appear among the arguments of the recorded run.
    QVERIFY(ArgumentsFreeOf(run.arguments, password) && ArgumentsFreeOf(run.arguments, keypass));
    // A check never rewrites the keystore.
    QFile after(path(store));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestKeyTool::runtimeWithoutMarkerIsAnError_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("runtime too old") << QStringLiteral(
        "Error: LinkageError occurred while loading main class quirell.keytool.KeyTool\n"
        "\tjava.lang.UnsupportedClassVersionError: quirell/keytool/KeyTool has been compiled "
        "by a more recent version of the Java Runtime\n");
    QTest::newRow("silent failure") << QString();
}

void TestKeyTool::runtimeWithoutMarkerIsAnError()
{
    // Such a run proves nothing about the password, so it must not read as "wrong password"
    // or, worse, as success.
    QFETCH(QString, output);
    TRecordingRunner recorder;
    // Every run exits with 1 and the row's output, so all three calls meet the same failure.
    recorder.respond = [&](const TRecordedRun &, QString &out) {
        out = output;
        return 1;
    };
    TKeyTool keyTool(recorder.runner());
    keyTool.setKeyPath(path(QStringLiteral("never.key")));
    QVERIFY_THROWS_EXCEPTION(TAppError, keyTool.CreateKey());
    // The casts discard the bool results inside the exception macro.
    QVERIFY_THROWS_EXCEPTION(TAppError, (void)keyTool.ValidateStorePassword(fWizardStore, WizardPassword));
    QVERIFY_THROWS_EXCEPTION(TAppError, (void)keyTool.ValidateKeyPassword(fWizardStore, WizardPassword,
                                                                          QStringLiteral("a"), WizardPassword));
    // CreateKey is called again only to read the error text. For the runtime row that text must
    // name the Java error.
    try {
        keyTool.CreateKey();
    } catch (const TAppError &e) {
        if (!output.isEmpty())
            QVERIFY(e.text().contains(QStringLiteral("UnsupportedClassVersionError")));
    }
}

void TestKeyTool::missingJarIsAnError()
{
    QTemporaryDir emptyProgramFolder;
    // The empty program folder holds no Tools/KeyTool.jar.
    UseProgramFolder(emptyProgramFolder.path());
    TRecordingRunner recorder;
    TKeyTool keyTool(recorder.runner());
    QVERIFY_THROWS_EXCEPTION(TAppError, (void)keyTool.ValidateStorePassword(fWizardStore, WizardPassword));
    // The missing jar must be detected before any program runs.
    QVERIFY(recorder.runs.isEmpty());
    // Restores the default program folder so that later slots find the jar again.
    UseProgramFolder();
}

QTEST_GUILESS_MAIN(TestKeyTool)
#include "tst_keytool.moc"
