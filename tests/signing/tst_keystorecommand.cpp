// quirell-cli keystore, run as a user runs it.
#include "signing/signingmessages.h"
#include "support/signingtestsupport.h"
#include "support/jdkkeylisting.h"

#include "app/messages.h"
#include "signing/keytool.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// The secret is handed to the child through QUIRELL_CLI_TEST_SECRET, and rows name it as
// env:QUIRELL_CLI_TEST_SECRET.
const QString Secret = QStringLiteral("cli-secret-7");

// Holds the exit code, the merged output and the arguments given, so checks and failure messages
// can use them.
struct TCliRun {
    int exitCode = -1;
    QString output;
    QStringList arguments;
};

// Runs the built quirell-cli with "keystore" placed before the given arguments. It writes input to
// standard input and then closes it, so a read of standard input reaches end of file instead of
// waiting.
TCliRun runCli(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIRELL_CLI_TEST_SECRET"), Secret);
    // Under the plain C locale the Java runtime would mangle the non-ASCII path of a row below.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    // Standard output and error are merged, so a check finds a message whichever stream carries
    // it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A session of its own has no terminal, so a missing password can never wait for typing.
    process.setChildProcessModifier([] { setsid(); });
    process.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"),
                  QStringList{QStringLiteral("keystore")} + arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    // Waits at most 60 seconds for the command to finish.
    process.waitForFinished(60000);
    // Anything but a normal exit is reported as -1, so a crash can never match the 0 or 1 the
    // tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()), arguments};
}
} // namespace

class TestKeystoreCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void creates_data();
    void creates();
    void refuses_data();
    void refuses();
    void lists();
    void listRefuses_data();
    void listRefuses();

private:
    QTemporaryDir fDir;
};

void TestKeystoreCommand::initTestCase()
{
    QVERIFY(fDir.isValid());
    UseHomeFolder(fDir.filePath(QStringLiteral("home")));
    UseProgramFolder();
    LocateJava();
    // The texts must load, because the refusal rows compare output against Msg results.
    QVERIFY(LoadMessages(Messages, MessageCount - 1, QStringLiteral(QUIRELL_PROGRAM_DIR "/Language/English.lng"),
                         QStringLiteral("Strings")));
    // A four-byte file holding "keep", which the "file exists" row must leave untouched.
    QFile existing(fDir.filePath(QStringLiteral("existing.key")));
    QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("keep") == 4);
}

void TestKeystoreCommand::creates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("passwordOption");
    QTest::addColumn<QByteArray>("input");
    // The folders new/Schlüssel do not exist yet, so the command must create them. The password
    // arrives on standard input, followed by a newline.
    QTest::newRow("password on standard input, folder made")
        << QStringLiteral("new/Schlüssel/Piped.key") << QStringLiteral("stdin") << (Secret.toUtf8() + "\n");
}

void TestKeystoreCommand::creates()
{
    QFETCH(QString, file);
    QFETCH(QString, passwordOption);
    QFETCH(QByteArray, input);
    const QString store = fDir.filePath(file);
    const TCliRun run =
        runCli({store, QStringLiteral("--password"), passwordOption, QStringLiteral("--cn"), QStringLiteral("Jane Doe"),
                QStringLiteral("--o"), QStringLiteral("Example"), QStringLiteral("--c"), QStringLiteral("NL")},
               input);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Worked example: "Piped.key" gives the complete base name "Piped", lowercased to "piped". The
    // output must show this alias in quotes.
    const QString alias = QFileInfo(file).completeBaseName().toLower();
    QVERIFY2(run.output.contains(QLatin1Char('"') + alias + QLatin1Char('"')), qPrintable(run.output));
    // The store opens with the password as the wizard's own keystores do: alias and password match.
    QVERIFY(TKeyTool().ValidateKeyPassword(store, Secret, alias, Secret));
}

void TestKeystoreCommand::refuses_data()
{
    // With this option the password is read from the variable that runCli sets for the child.
    const QString fromEnvironment = QStringLiteral("env:QUIRELL_CLI_TEST_SECRET");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // "pass:12345" carries a five-character password, which must be refused as too short.
    QTest::newRow("password too short") << QStringLiteral("short.key")
                                        << QStringList{"--password", "pass:12345", "--cn", "x"}
                                        << Msg(SigningMessages::StorePasswordTooShort);
    QTest::newRow("validity below 25 years")
        << QStringLiteral("brief.key") << QStringList{"--password", fromEnvironment, "--validity", "24", "--cn", "x"}
        << Msg(SigningMessages::ValidityTooShort);
    QTest::newRow("no name at all") << QStringLiteral("nameless.key") << QStringList{"--password", fromEnvironment}
                                    << Msg(SigningMessages::EnterCertificateName);
    QTest::newRow("file exists") << QStringLiteral("existing.key")
                                 << QStringList{"--password", fromEnvironment, "--cn", "x"}
                                 << Msg(SigningMessages::KeystoreExists);
    // The secret given without a pass: or env: prefix must be refused, and the output must name
    // the --password option.
    QTest::newRow("password as a bare argument")
        << QStringLiteral("bare.key") << QStringList{"--password", Secret, "--cn", "x"} << QStringLiteral("--password");
    // There is no --password and setsid leaves no terminal, so the command must refuse instead of
    // prompting.
    QTest::newRow("no password and no terminal")
        << QStringLiteral("unasked.key") << QStringList{"--cn", "x"} << QStringLiteral("no terminal");
}

void TestKeystoreCommand::refuses()
{
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString store = fDir.filePath(file);
    // Checked before the run, so the end check knows which outcome applies.
    const bool existed = QFileInfo::exists(store);
    const TCliRun run = runCli(QStringList{store} + arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(!message.isEmpty() && run.output.contains(message), qPrintable(run.output));
    // An existing file must keep its four bytes. A store that did not exist must not be left
    // behind by a refused run.
    if (existed)
        QCOMPARE(QFileInfo(store).size(), qint64(4));
    else
        QVERIFY(!QFileInfo::exists(store));
}

void TestKeystoreCommand::lists()
{
    const QString store = fDir.filePath(QStringLiteral("Listed.key"));
    const QString fromEnvironment = QStringLiteral("env:QUIRELL_CLI_TEST_SECRET");
    const TCliRun made = runCli(
        {store, QStringLiteral("--password"), fromEnvironment, QStringLiteral("--cn"), QStringLiteral("Lister")});
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    // Lists the store just made, using the same password from the environment.
    const TCliRun listed = runCli({store, QStringLiteral("--list"), QStringLiteral("--password"), fromEnvironment});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.output));
    const QMap<QString, TJdkKeyEntry> jdk = JdkKeyListing(store, Secret);
    // The JDK must see exactly one key, with the alias "listed" taken from Listed.key in
    // lowercase.
    QCOMPARE(jdk.keys(), QStringList{QStringLiteral("listed")});
    // The first two lines must be the alias and then the SHA-256 fingerprint, in exactly the text
    // the JDK prints.
    QVERIFY2(listed.output.startsWith(QStringLiteral("listed\n  SHA-256: ") + jdk.first().sha256 + QLatin1Char('\n')),
             qPrintable(listed.output));
    // The JDK date is parsed in the C locale with a literal UTC. It is then rebuilt as UTC with
    // the same clock reading before being printed in ISO form.
    const QDateTime until =
        QLocale::c().toDateTime(jdk.first().validUntil, QStringLiteral("ddd MMM dd HH:mm:ss 'UTC' yyyy"));
    QVERIFY(until.isValid());
    QVERIFY2(listed.output.contains(QStringLiteral("  Valid until: ")
                                    + QDateTime(until.date(), until.time(), Qt::UTC).toString(Qt::ISODate)),
             qPrintable(listed.output));
    // Listing never writes the keystore's secret anywhere but where it was asked for.
    QVERIFY(!listed.output.contains(Secret));
}

void TestKeystoreCommand::listRefuses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // The first row uses Listed.key, made by lists(). Qt Test runs slots in declaration order, so
    // lists() runs before this.
    QTest::newRow("wrong password") << QStringLiteral("Listed.key") << QStringLiteral("pass:wrong-one")
                                    << Msg(SigningMessages::WrongPassword);
    QTest::newRow("no such keystore") << QStringLiteral("none.key") << QStringLiteral("pass:whatever")
                                      << Msg(SigningMessages::KeystoreMissing);
}

void TestKeystoreCommand::listRefuses()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, message);
    const TCliRun run = runCli({fDir.filePath(file), QStringLiteral("--list"), QStringLiteral("--password"), password});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestKeystoreCommand)
#include "tst_keystorecommand.moc"
