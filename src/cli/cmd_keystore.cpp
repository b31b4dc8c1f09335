// quirell-cli keystore: makes a keystore holding one new signing key, as the build wizard does,
// or lists the keys of one with their certificate fingerprints.
#include "cli/clicommand.h"
#include "cli/passwordoption.h"

#include "app/messages.h"
#include "signing/javalocator.h"
#include "signing/keytool.h"
#include "signing/signingmessages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {
// Both the lowest validity accepted and the --validity default, so leaving the option out passes
// the range check.
constexpr int MinimumValidityYears = 25;
// Checked after the empty-password check, so an empty password gets its own message.
constexpr int MinimumPasswordLength = 6;

// Ties one certificate-name option to the TKeyTool setter that receives its text, so declaring the
// options and applying their values share one table.
struct TNameOption {
    const char *name;
    const char *description;
    void (TKeyTool::*set)(const QString &);
};

// Each entry becomes an option of the same spelling; the one-letter names are parsed by
// QCommandLineParser as short options.
const TNameOption NameOptions[] = {
    {"cn", "First and last name (CN).", &TKeyTool::setCreatorName},
    {"ou", "Organizational unit (OU).", &TKeyTool::setOrganizationalUnit},
    {"o", "Organization (O).", &TKeyTool::setOrganizational},
    {"l", "City or locality (L).", &TKeyTool::setCityOrLocality},
    {"st", "State or province (ST).", &TKeyTool::setStateOrProvince},
    {"c", "Two-letter country code (C).", &TKeyTool::setCountryCode},
};

// Returns nullopt when --password is absent, which makes PasswordFromOption ask on the terminal
// instead.
std::optional<QString> passwordValue(const QCommandLineParser &parser, const QCommandLineOption &password)
{
    return parser.isSet(password) ? std::optional<QString>(parser.value(password)) : std::nullopt;
}

// Each alias with the SHA-256 fingerprint of its certificate, the form app stores and Android's
// developer verification ask for, and the day its certificate ends.
int listKeys(const QString &file, const std::optional<QString> &password)
{
    // Checked before any password is read, so a wrong path fails without a prompt.
    if (!QFileInfo(file).isFile())
        RaiseMsg(SigningMessages::KeystoreMissing);
    const QString secret =
        PasswordFromOption(QStringLiteral("--password"), password, QStringLiteral("Keystore password:"));
    LocateJava();
    // An empty optional from ListKeys is taken as a refused password.
    const std::optional<TKeyEntryList> entries = TKeyTool().ListKeys(file, secret);
    if (!entries)
        RaiseMsg(SigningMessages::WrongPassword);
    QTextStream out(stdout);
    for (const TKeyEntry &entry : *entries) {
        out << entry.alias << '\n';
        // An entry without a fingerprint prints "(no certificate)"; the validity line appears only
        // when the date is valid.
        out << "  SHA-256: " << (entry.fingerprint.isEmpty() ? QStringLiteral("(no certificate)") : entry.fingerprint)
            << '\n';
        if (entry.validUntil.isValid())
            out << "  Valid until: " << entry.validUntil.toString(Qt::ISODate) << '\n';
    }
    return 0;
}

// Works in two modes. With --list it only reads an existing keystore. Otherwise it makes all the
// wizard's checks, in the wizard's order, before Java is located or any folder is made.
int runKeystore(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The keystore to create (.key)."));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Key and keystore password: env:NAME, file:PATH, stdin or "
                                                     "pass:TEXT. Asked for on the terminal when left out."),
                                      QStringLiteral("SECRET"));
    const QCommandLineOption validity(QStringLiteral("validity"), QStringLiteral("Validity in years (25)."),
                                      QStringLiteral("YEARS"), QString::number(MinimumValidityYears));
    const QCommandLineOption list(
        QStringLiteral("list"),
        QStringLiteral("List the keys of an existing keystore with their SHA-256 certificate fingerprints."));
    parser.addOption(password);
    parser.addOption(validity);
    parser.addOption(list);
    for (const TNameOption &n : NameOptions)
        parser.addOption(
            QCommandLineOption(QLatin1String(n.name), QLatin1String(n.description), QStringLiteral("TEXT")));
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("keystore"), args, [&] { return parser.positionalArguments().size() == 1; },
            QStringLiteral("give exactly one keystore file.")))
        return *exit;

    const QString file = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    if (parser.isSet(list))
        return listKeys(file, passwordValue(parser, password));

    // The checks of the wizard's new-keystore page, with its texts.
    if (QFileInfo::exists(file))
        RaiseMsg(SigningMessages::KeystoreExists);
    bool numeric = false;
    // Example: " 30 " is trimmed and gives 30 with numeric true, while "abc" leaves numeric false.
    // The empty check below comes before the range check, so an empty value gets
    // EnterValidityYears rather than ValidityTooShort.
    const int years = parser.value(validity).trimmed().toInt(&numeric);
    if (parser.value(validity).trimmed().isEmpty())
        RaiseMsg(SigningMessages::EnterValidityYears);
    if (!numeric || years < MinimumValidityYears)
        RaiseMsg(SigningMessages::ValidityTooShort);
    TKeyTool keyTool;
    bool anyName = false;
    // Every setter is called, with empty text for names left out; at least one name must be
    // non-empty.
    for (const TNameOption &n : NameOptions) {
        const QString value = parser.value(QLatin1String(n.name));
        anyName = anyName || !value.isEmpty();
        (keyTool.*n.set)(value);
    }
    if (!anyName)
        RaiseMsg(SigningMessages::EnterCertificateName);
    // The final true asks for a typed password twice; a value given through the option is read
    // only once.
    const QString secret = PasswordFromOption(QStringLiteral("--password"), passwordValue(parser, password),
                                              QStringLiteral("Keystore password:"), true);
    if (secret.isEmpty())
        RaiseMsg(SigningMessages::EnterStorePassword);
    if (secret.size() < MinimumPasswordLength)
        RaiseMsg(SigningMessages::StorePasswordTooShort);

    LocateJava();
    // Creates the keystore's missing parent folders; the result of mkpath is not checked before
    // CreateKey.
    QDir().mkpath(QFileInfo(file).absolutePath());
    keyTool.setKeyPath(file);
    // The same secret is set as the key password; per the option text it also serves as the
    // keystore password.
    keyTool.setKeyPassword(secret);
    keyTool.setValidity(years);
    keyTool.CreateKey();
    QTextStream(stdout) << "Created " << file << " with key \"" << keyTool.KeyName() << "\".\n";
    return 0;
}

const TCliCommandRegistration registration({
    QStringLiteral("keystore"),
    // One-letter options are short ones: "-o", as the command's own --help writes them.
    QStringLiteral("FILE [--password SECRET] [--cn NAME] [--ou -o -l --st -c TEXT] [--validity YEARS] | "
                   "FILE --list [--password SECRET]"),
    QStringLiteral("Creates a keystore with one signing key, its alias the file name in lower case; "
                   "--list shows each key's SHA-256 certificate fingerprint and validity end."),
    runKeystore,
});
} // namespace
