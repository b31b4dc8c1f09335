// Runs against a real desktop keyring: keyring-test.sh starts a private session bus and an
// unlocked keyring daemon around it.
#include "settings/secretstore.h"
#include "settings/user.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestKeyring : public QObject {
    Q_OBJECT

private slots:
    // Writes, reads and removes one secret in the desktop keyring; the space and non-ASCII letters
    // check the text comes back unchanged, and after remove nothing is found.
    void storeRoundTrip()
    {
        TKeyringSecretStore keyring;
        QVERIFY(keyring.write(QStringLiteral("round-trip"), QStringLiteral("päss wörd")));
        QCOMPARE(keyring.read(QStringLiteral("round-trip")), std::optional<QString>(QStringLiteral("päss wörd")));
        keyring.remove(QStringLiteral("round-trip"));
        QCOMPARE(keyring.read(QStringLiteral("round-trip")), std::nullopt);
    }

    void settingsKeepThePasswordInTheKeyring()
    {
        QTemporaryDir dir;
        TKeyringSecretStore keyring;
        TUser user(dir.filePath(QStringLiteral("UserConfig")));
        user.setSecretStore(&keyring);
        user.keyStorePassword = QStringLiteral("keyring-canary-4711");
        user.SaveConfigs();
        QCOMPARE(user.keyStorePasswordPlace(), TUser::TSecretPlace::Keyring);
        QFile file(user.UserConfigFilePath_xml());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("keyring-canary-4711"));

        // The keyring daemon itself holds it: another program finds it there.
        QProcess lookup;
        // secret-tool asks the keyring daemon from outside this process; both of its output
        // channels are searched for the canary.
        lookup.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                     QStringLiteral("server"), QStringLiteral("Quirell")});
        QVERIFY(lookup.waitForFinished(20000));
        QVERIFY2((lookup.readAllStandardOutput() + lookup.readAllStandardError()).contains("keyring-canary-4711"),
                 "not in the keyring");

        // chopped(4) takes .xml off the file path, giving the base path TUser is built from, so a
        // second TUser reads the password back from the keyring.
        TUser again(user.UserConfigFilePath_xml().chopped(4));
        again.setSecretStore(&keyring);
        again.LoadConfigs();
        QCOMPARE(again.keyStorePassword, QStringLiteral("keyring-canary-4711"));
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "keyringcheck.moc"
