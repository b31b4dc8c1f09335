// Why a key does not open, as the key tool's check and the early signer report it: a wrong
// password is the only cause reported as one.
#include "signing/signingmessages.h"
#include "support/signingtestsupport.h"

#include "app/messages.h"
#include "signing/jarsigner.h"
#include "signing/keyrefusal.h"
#include "signing/keytool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Password = QStringLiteral("secret-store-1");
const QString Wrong = QStringLiteral("not-the-password");
} // namespace

class TestKeyRefusal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plainCause_data();
    void plainCause();

private:
    // Every file of the test lives in one temporary folder, which is removed with the test object.
    QString path(const QString &name) const { return fDir.filePath(name); }
    // True only if the file opened and every byte of the given array was written.
    static bool write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    QTemporaryDir fDir;
};

void TestKeyRefusal::initTestCase()
{
    QVERIFY(fDir.isValid());
    // The home folder is moved into the temporary folder before any tool runs.
    UseHomeFolder(path(QStringLiteral("home")));
    UseProgramFolder();
    // Without a Java runtime no row could open a key, so the whole test stops here.
    QVERIFY(!LocateJava().isEmpty());
    // The English texts are loaded so that Msg yields the same wording the tools report.
    LoadMessages(Messages, MessageCount - 1, QStringLiteral(QUIRELL_PROGRAM_DIR "/Language/English.lng"),
                 QStringLiteral("Strings"));

    TKeyTool keyTool;
    keyTool.setKeyPath(path(QStringLiteral("demo.key")));
    keyTool.setKeyPassword(Password);
    keyTool.setCreatorName(QStringLiteral("Demo Maker"));
    // A real keystore made by TKeyTool, with one password for both store and key. It serves the
    // right-key and wrong-password rows and is the source of the cut file.
    keyTool.CreateKey();
    QFile demo(path(QStringLiteral("demo.key")));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    // Only the first 300 bytes of the real keystore are kept, which gives the cut-keystore row a
    // truncated store.
    QVERIFY(write(path(QStringLiteral("cut.key")), demo.read(300)));
    QVERIFY(write(path(QStringLiteral("text.key")), "not a keystore\n"));
    QVERIFY(write(path(QStringLiteral("empty.key")), QByteArray()));
    // A keystore of the older kind, whose wrong password reads differently.
    QString output;
    // The password reaches the JDK tool only through the SP variable, and the run must exit with
    // 0.
    QCOMPARE(RunProgram(QStringLiteral("keytool"),
                        {QStringLiteral("-genkeypair"), QStringLiteral("-storetype"), QStringLiteral("JKS"),
                         QStringLiteral("-keystore"), path(QStringLiteral("old.jks")), QStringLiteral("-alias"),
                         QStringLiteral("demo"), QStringLiteral("-keyalg"), QStringLiteral("RSA"),
                         QStringLiteral("-dname"), QStringLiteral("CN=Demo"), QStringLiteral("-storepass:env"),
                         QStringLiteral("SP"), QStringLiteral("-keypass:env"), QStringLiteral("SP")},
                        output, {{QStringLiteral("SP"), Password}}),
             0);
}

void TestKeyRefusal::plainCause_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("storePassword");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("keyPassword");
    QTest::addColumn<QString>("cause"); // empty: the key opens; "62": the wrong-password message
    const QString demo = QStringLiteral("demo");
    // Each case is added twice, once for each tool. The tag prefix chooses which tool plainCause
    // calls.
    for (const char *tool : {"key tool", "early signer"}) {
        QTest::addRow("%s: right key", tool) << "demo.key" << Password << demo << Password << "";
        QTest::addRow("%s: wrong keystore password", tool) << "demo.key" << Wrong << demo << Password << "62";
        QTest::addRow("%s: wrong key password", tool) << "demo.key" << Password << demo << Wrong << "62";
        QTest::addRow("%s: wrong password, older keystore", tool) << "old.jks" << Wrong << demo << Password << "62";
        // Causes other than a wrong password are given as full texts, and %1 is later filled with
        // the keystore path.
        QTest::addRow("%s: no such alias", tool)
            << "demo.key" << Password << "other" << Password << "The keystore \"%1\" holds no key named \"other\".";
        QTest::addRow("%s: text file", tool)
            << "text.key" << Password << demo << Password << "The file \"%1\" is not a keystore, or it is damaged.";
        QTest::addRow("%s: empty file", tool)
            << "empty.key" << Password << demo << Password << "The file \"%1\" is not a keystore, or it is damaged.";
        QTest::addRow("%s: cut keystore", tool)
            << "cut.key" << Password << demo << Password << "The file \"%1\" is not a keystore, or it is damaged.";
        QTest::addRow("%s: missing file", tool)
            << "missing.key" << Password << demo << Password << "The keystore \"%1\" does not exist.";
    }
}

void TestKeyRefusal::plainCause()
{
    QFETCH(QString, store);
    QFETCH(QString, storePassword);
    QFETCH(QString, alias);
    QFETCH(QString, keyPassword);
    QFETCH(QString, cause);
    store = path(store);
    // Worked example: "62" becomes Msg(SigningMessages::WrongPassword), and the missing.key row
    // becomes its text with the temporary folder's missing.key path in place of %1. An empty cause
    // stays empty.
    const QString expected = cause == QLatin1String("62")          ? Msg(SigningMessages::WrongPassword)
                             : cause.contains(QLatin1String("%1")) ? cause.arg(store)
                                                                   : cause;

    QString reported;
    // Every tag starts with the tool name, because addRow formats it as "%s: ...".
    if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("key tool"))) {
        // When there is no refusal the result is an empty string, which matches the empty cause of
        // the right-key row.
        reported = TKeyTool().KeyRefusal(store, storePassword, alias, keyPassword).value_or(QString());
    } else {
        TJarSigner signer;
        signer.startEarly(store, storePassword, alias, keyPassword);
        // reported is set only when the key state is Refused. Any other state leaves it empty,
        // which only the right-key rows expect.
        if (signer.waitForStartedKey() == TJarSigner::TKeyState::Refused)
            reported = signer.startedKeyRefusal();
    }
    QCOMPARE(reported, expected);
}

QTEST_GUILESS_MAIN(TestKeyRefusal)
#include "tst_keyrefusal.moc"
