/*
 * Checks where TUser keeps the keystore password: in the secret store when one is set and accepts
 * it, otherwise in the settings file. TMemorySecretStore keeps secrets in a map and can be made to
 * refuse, so each test sees exactly what was stored. All tests share one UserConfig base path, and
 * init removes its settings file first. The last test checks that the saved file is readable by
 * its owner only.
 */
#include "settings/secretstore.h"
#include "settings/user.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A keyring in memory; refusing = a keyring that is installed but will not store.
class TMemorySecretStore : public TSecretStore {
public:
    QMap<QString, QString> secrets;
    // While refusing, write fails and read finds nothing, but remove still erases from the map.
    bool refusing = false;

    bool write(const QString &key, const QString &secret) override
    {
        if (refusing)
            return false;
        secrets[key] = secret;
        return true;
    }
    std::optional<QString> read(const QString &key) override
    {
        if (refusing || !secrets.contains(key))
            return std::nullopt;
        return secrets.value(key);
    }
    void remove(const QString &key) override { secrets.remove(key); }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSecrets : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    QString base() const { return fDir.filePath(QStringLiteral("UserConfig")); }

private slots:
    void init() { QFile::remove(base() + QStringLiteral(".xml")); }

    void passwordGoesToTheKeyringAndComesBack()
    {
        TMemorySecretStore keyring;
        TUser user(base());
        user.setSecretStore(&keyring);
        user.keyStorePassword = QStringLiteral("s3cret-canary");
        user.SaveConfigs();
        QCOMPARE(user.keyStorePasswordPlace(), TUser::TSecretPlace::Keyring);
        QVERIFY(!fileBytes(user.UserConfigFilePath_xml()).contains("s3cret-canary"));
        // Exactly one secret is stored, so the password went to the keyring once.
        QCOMPARE(keyring.secrets.size(), 1);

        TUser again(base());
        again.setSecretStore(&keyring);
        again.LoadConfigs();
        QCOMPARE(again.keyStorePassword, QStringLiteral("s3cret-canary"));
        QCOMPARE(again.keyStorePasswordPlace(), TUser::TSecretPlace::Keyring);
    }

    void passwordOfAnOlderFileMovesOnTheNextSave()
    {
        TUser old(base());
        old.keyStorePassword = QStringLiteral("from-2024");
        old.SaveConfigs(); // no keyring then: kept in the file
        QVERIFY(fileBytes(old.UserConfigFilePath_xml()).contains("from-2024"));

        TMemorySecretStore keyring;
        TUser user(base());
        user.setSecretStore(&keyring);
        user.LoadConfigs();
        QCOMPARE(user.keyStorePassword, QStringLiteral("from-2024"));
        // A password loaded from the file stays marked as in the file until the next save moves it
        // into the keyring and out of the file.
        QCOMPARE(user.keyStorePasswordPlace(), TUser::TSecretPlace::SettingsFile);
        user.SaveConfigs();
        QVERIFY(!fileBytes(user.UserConfigFilePath_xml()).contains("from-2024"));
        QCOMPARE(keyring.secrets.values(), QStringList{QStringLiteral("from-2024")});
    }

    void aKeyringThatRefusesLeavesThePasswordInTheFile()
    {
        TMemorySecretStore keyring;
        keyring.refusing = true;
        TUser user(base());
        user.setSecretStore(&keyring);
        user.keyStorePassword = QStringLiteral("kept-here");
        user.SaveConfigs();
        // A refused write leaves the password in the file, and later loads read it back from
        // there.
        QCOMPARE(user.keyStorePasswordPlace(), TUser::TSecretPlace::SettingsFile);
        QVERIFY(fileBytes(user.UserConfigFilePath_xml()).contains("kept-here"));

        TUser again(base());
        again.setSecretStore(&keyring);
        again.LoadConfigs();
        QCOMPARE(again.keyStorePassword, QStringLiteral("kept-here"));
    }

    void clearingThePasswordRemovesItFromTheKeyring()
    {
        TMemorySecretStore keyring;
        TUser user(base());
        user.setSecretStore(&keyring);
        user.keyStorePassword = QStringLiteral("gone-soon");
        user.SaveConfigs();
        user.keyStorePassword.clear();
        user.SaveConfigs();
        // Saving an empty password removes the earlier secret and stores no empty one.
        QVERIFY(keyring.secrets.isEmpty());
    }

    void settingsFileIsOwnerOnlyWhateverTheUmaskOrTheOldMode()
    {
        // A file made readable to all by an older version, and a process umask that allows all.
        QFile old(base() + QStringLiteral(".xml"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("<UserConfig/>");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther));
        // umask(0) lets any mode the save asks for through unmasked, so 0600 must come from the
        // save itself; the old mask is restored before checking.
        const mode_t previous = ::umask(0);
        TUser user(base());
        user.keyStorePassword = QStringLiteral("p");
        user.SaveConfigs();
        ::umask(previous);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(user.UserConfigFilePath_xml()).constData(), &info), 0);
        // Only the permission bits are compared: the old 0644 file must now be 0600.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }
};

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
