/*
 * Drives KeyTool.jar through RunJavaTool to create a key, list a keystore's entries and check
 * store and key passwords. Each operation builds its argument list and hands the passwords over as
 * environment variables, named by StorePasswordVariable and KeyPasswordVariable. It then reads the
 * merged output through run. refused judges that output: any "Exception" in it counts as a
 * refusal, while a nonzero exit without one is thrown as an error. The person-facing cause of a
 * refusal comes from KeyRefusalText.
 */
#include "signing/keytool.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/paths.h"
#include "signing/keyrefusal.h"

#include <QDir>

// The environment variable names that carry the passwords; the ":env" options below name these
// variables, so the tool reads the secrets from its environment.
const QString StorePasswordVariable = QStringLiteral("QUIRELL_STOREPASS");
const QString KeyPasswordVariable = QStringLiteral("QUIRELL_KEYPASS");

namespace {
const QString KeyToolJar = QStringLiteral("KeyTool.jar");
const QString FailureMarker = QStringLiteral("Exception");
// Passed to RunJavaTool as the timeout of each KeyTool.jar run.
constexpr int KeyToolTimeoutMs = 120 * 1000;

// The JDK's forms of password options, naming an environment variable instead of the secret.
QStringList storePasswordOption()
{
    return {QStringLiteral("-storepass:env"), StorePasswordVariable};
}
// flag is the option's name, e.g. "-new" gives "-new:env" followed by the key password variable's
// name.
QStringList keyPasswordOption(const QString &flag)
{
    return {flag + QStringLiteral(":env"), KeyPasswordVariable};
}

QStringList listArguments(const QString &name)
{
    return QStringList{QStringLiteral("-list"), QStringLiteral("-keystore"), name} + storePasswordOption();
}
} // namespace

TKeyTool::TKeyTool(TToolRunner runner)
    : fRunner(std::move(runner)), fKeyRootPath(DataFolder() + QStringLiteral("Keys/"))
{
    // The Keys folder under the data folder is made at construction; a failed mkpath is not
    // reported here.
    QDir().mkpath(fKeyRootPath);
}

QString TKeyTool::run(const QStringList &arguments, const QMap<QString, QString> &secrets, int &exitCode) const
{
    QString output;
    // Uses RunJavaTool's default quick-start compiler. RunJavaTool throws when the jar is missing,
    // so every caller of run can throw too.
    exitCode = RunJavaTool(fRunner, KeyToolJar, arguments, secrets, output, KeyToolTimeoutMs);
    return output;
}

bool TKeyTool::refused(const QString &output, int exitCode) const
{
    // The marker is judged before the exit code, so output holding "Exception" is a refusal
    // whatever the exit code.
    if (output.contains(FailureMarker))
        return true;
    // A runtime too old for the jar, or one that cannot load it, prints no marker at all.
    if (exitCode != 0)
        throw TAppError(output.trimmed().isEmpty()
                            ? QStringLiteral("%1 ended with exit code %2.").arg(KeyToolJar).arg(exitCode)
                            : output.trimmed());
    return false;
}

void TKeyTool::CreateKey()
{
    // The alias is the keystore path's base name as FileBaseName gives it, lower-cased.
    FKeyName = FileBaseName(FKeyPath).toLower();
    const QString dname =
        QStringLiteral("CN = %1 OU = %2 O = %3 L = %4 ST = %5 C = %6 ")
            .arg(FCreatorName, FOrganizationalUnit, FOrganizational, FCityOrLocality, FStateOrProvince, FCountryCode);
    const QStringList arguments = QStringList{QStringLiteral("-genkey"),   QStringLiteral("-v"),
                                              QStringLiteral("-keystore"), FKeyPath,
                                              QStringLiteral("-alias"),    FKeyName,
                                              QStringLiteral("-keyalg"),   QStringLiteral("RSA"),
                                              QStringLiteral("-keysize"),  QStringLiteral("2048"),
                                              QStringLiteral("-validity"), QString::number(qint64(FValidity) * 365)}
                                  + keyPasswordOption(QStringLiteral("-keypass")) + storePasswordOption()
                                  + QStringList{QStringLiteral("-dname"), dname};
    int exitCode = 0;
    const QString output =
        run(arguments, {{StorePasswordVariable, FKeyPassword}, {KeyPasswordVariable, FKeyPassword}}, exitCode);
    if (refused(output, exitCode))
        throw TAppError(output);
}

void TKeyTool::GetKeyList(const QString &name, const QString &password, QStringList *keys) const
{
    if (!keys)
        return;
    int exitCode = 0;
    const QString output = run(listArguments(name), {{StorePasswordVariable, password}}, exitCode);
    // Unlike ListKeys, a nonzero exit without the marker returns with keys unchanged instead of
    // throwing.
    if (output.contains(FailureMarker) || exitCode != 0)
        return;
    // Aliases are appended, so anything already in keys stays.
    for (const TKeyEntry &entry : ParseKeyListing(output))
        keys->append(entry.alias);
}

std::optional<TKeyEntryList> TKeyTool::ListKeys(const QString &name, const QString &password) const
{
    int exitCode = 0;
    const QString output = run(listArguments(name), {{StorePasswordVariable, password}}, exitCode);
    // A refusal gives nullopt; a failure without the marker throws from refused instead.
    if (refused(output, exitCode))
        return std::nullopt;
    return ParseKeyListing(output);
}

bool TKeyTool::ValidateStorePassword(const QString &name, const QString &password) const
{
    // Any refusal gives false, not only a wrong password: a missing file or a file that is not a
    // keystore does too.
    return !StoreRefusal(name, password).has_value();
}

std::optional<QString> TKeyTool::StoreRefusal(const QString &name, const QString &password) const
{
    int exitCode = 0;
    const QString output = run(listArguments(name), {{StorePasswordVariable, password}}, exitCode);
    if (!refused(output, exitCode))
        return std::nullopt;
    // An empty alias makes KeyRefusalText word the cause for the keystore alone.
    return KeyRefusalText(output, name, {});
}

bool TKeyTool::ValidateKeyPassword(const QString &name, const QString &password, const QString &key,
                                   const QString &keypass) const
{
    return !KeyRefusal(name, password, key, keypass).has_value();
}

std::optional<QString> TKeyTool::KeyRefusal(const QString &name, const QString &password, const QString &key,
                                            const QString &keypass) const
{
    // Changing the key password to itself opens the key without altering the keystore.
    const QStringList arguments = QStringList{QStringLiteral("-keypasswd"), QStringLiteral("-alias"), key}
                                  + keyPasswordOption(QStringLiteral("-keypass"))
                                  + keyPasswordOption(QStringLiteral("-new")) + storePasswordOption()
                                  + QStringList{QStringLiteral("-keystore"), name};
    int exitCode = 0;
    const QString output =
        run(arguments, {{StorePasswordVariable, password}, {KeyPasswordVariable, keypass}}, exitCode);
    if (!refused(output, exitCode))
        return std::nullopt;
    return KeyRefusalText(output, name, key);
}
