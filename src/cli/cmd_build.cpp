// quirell-cli build: builds a project file into a signed APK, as the build wizard's last step does.
#include "app/mediamessages.h"
#include "cli/clicommand.h"
#include "cli/passwordoption.h"

#include "app/folders.h"
#include "app/messages.h"
#include "publish/publishmessages.h"
#include "settings/user.h"
#include "signing/javalocator.h"
#include "signing/signingmessages.h"
#include "signing/signingschemes.h"
#include "publish/publish.h"
#include "publish/publishparams.h"
#include "model/coverconfig.h"
#include "project/magazine.h"
#include "project/projectfile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Tells an absent option (nullopt) apart from one given with an empty value, such as "--alias=",
// which yields an empty string.
std::optional<QString> optionValue(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
}

// Usage mistakes in the ad position return 2 directly. Other missing or bad values go through
// RaiseMsg before any project is loaded.
int runBuild(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT"), QStringLiteral("The project file (.xml)."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The APK to write."), QStringLiteral("APK"));
    const QCommandLineOption keystore(QStringLiteral("keystore"), QStringLiteral("The keystore that signs."),
                                      QStringLiteral("FILE"));
    const QString secretForms = QStringLiteral("env:NAME, file:PATH, stdin or pass:TEXT");
    const QCommandLineOption storepass(
        QStringLiteral("storepass"), QStringLiteral("Keystore password: %1. Asked for when left out.").arg(secretForms),
        QStringLiteral("SECRET"));
    const QCommandLineOption alias(QStringLiteral("alias"),
                                   QStringLiteral("Key alias; the keystore's file name in lower case when left out."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption keypass(
        QStringLiteral("keypass"),
        QStringLiteral("Key password (%1); the keystore password when left out.").arg(secretForms),
        QStringLiteral("SECRET"));
    const QCommandLineOption ads(QStringLiteral("ads"),
                                 QStringLiteral("Builds the reader with ads for this publisher id."),
                                 QStringLiteral("PUBLISHER_ID"));
    const QCommandLineOption adPosition(
        QStringLiteral("ad-position"), QStringLiteral("Ad banner at the top or bottom."), QStringLiteral("top|bottom"));
    const QCommandLineOption schemes(QStringLiteral("schemes"),
                                     QStringLiteral("Signature schemes, v1 (the default) or v1 with v2 and v3 such as "
                                                    "v1,v2,v3; with v2 or v3 the app targets Android 15."),
                                     QStringLiteral("LIST"));
    parser.addOptions({out, keystore, storepass, alias, keypass, ads, adPosition, schemes});
    // A value here means help was printed or the arguments were wrong. complete() requires exactly
    // one positional argument.
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("build"), args, [&] { return parser.positionalArguments().size() == 1; },
            QStringLiteral("give exactly one project file.")))
        return *exit;
    QTextStream err(stderr);
    if (!parser.isSet(out) || parser.value(out).isEmpty())
        RaiseMsg(PublishMessages::ChooseDestination);
    if (!parser.isSet(keystore) || parser.value(keystore).isEmpty())
        RaiseMsg(SigningMessages::ChooseKeystore);
    // A relative keystore path is resolved against the current directory now, before any later
    // step could change it.
    const QString storeFile = QFileInfo(parser.value(keystore)).absoluteFilePath();
    if (!QFileInfo(storeFile).isFile())
        RaiseMsg(SigningMessages::KeystoreMissing);
    // -1 means not given. In that case the stored preference in the user record is left as it is.
    int adPositionValue = -1;
    if (parser.isSet(adPosition)) {
        const QString where = parser.value(adPosition).toLower();
        if (where != QLatin1String("top") && where != QLatin1String("bottom")) {
            err << "quirell-cli build: --ad-position takes top or bottom.\n";
            return 2;
        }
        // Matching is done on the lower-cased value, so "Bottom" is accepted. top maps to 0 and
        // bottom to 1.
        adPositionValue = where == QLatin1String("top") ? 0 : 1;
    }
    // --ads with a blank id is refused. Leaving --ads out builds without ads.
    if (parser.isSet(ads) && parser.value(ads).trimmed().isEmpty())
        RaiseMsg(PublishMessages::EnterAdPublisherId);
    // Without --schemes, a default-constructed TSigningSchemes is passed on.
    const TSigningSchemes signingSchemes =
        parser.isSet(schemes) ? ParseSigningSchemes(parser.value(schemes)) : TSigningSchemes{};

    // Passwords are settled before the project is loaded, so an empty store password ends the run
    // before any slow work.
    const QString storePassword = PasswordFromOption(QStringLiteral("--storepass"), optionValue(parser, storepass),
                                                     QStringLiteral("Keystore password:"));
    if (storePassword.isEmpty())
        RaiseMsg(SigningMessages::EnterStorePassword);
    // The key password is asked for only when the user names the key or its password.
    std::optional<QString> keyPassword;
    // Otherwise keyPassword stays nullopt; the option's help says the keystore password then
    // serves.
    if (parser.isSet(alias) || parser.isSet(keypass))
        keyPassword = PasswordFromOption(QStringLiteral("--keypass"), optionValue(parser, keypass),
                                         QStringLiteral("Key password:"));
    // The braced values are positional, so their order must match the fields of the structure
    // MakePublishParams takes.
    const TPublishParams params = MakePublishParams({
        storeFile,
        storePassword,
        optionValue(parser, alias),
        keyPassword,
        parser.value(out),
        parser.isSet(ads) ? std::optional<QString>(parser.value(ads)) : std::nullopt,
        signingSchemes,
    });

    TMagazine magazine;
    // The project path is passed as given, unlike export, which makes it absolute first.
    const TProjectLoadResult loaded = LoadProjectFromFile(magazine, parser.positionalArguments().first());
    // A magazine that silently lost pages is not what the user asked to build.
    if (!loaded.missingPictures.isEmpty())
        RaiseMsg(MediaMessages::FileMissing, loaded.missingPictures.first());
    // The build reads the project's values and the ad position, a preference, from one record.
    TUser user(DataFolder() + QStringLiteral("UserConfig"));
    // Project settings go in first and the command-line ad position after them, so --ad-position
    // wins over the stored value.
    user.setProjectSettings(magazine.projectSettings());
    if (adPositionValue >= 0)
        user.adPosition = adPositionValue;
    const TCoverConfig cover = MakeCoverConfig(magazine.projectSettings(), magazine.customProperties());

    // Java is located before the build, because signing runs a Java tool.
    LocateJava();
    TPublish publish(magazine.pages(), cover, user);
    // Progress goes to standard error, one flushed line per step. Standard output keeps only the
    // final summary.
    QObject::connect(&publish, &TPublish::progress, [&err](int step, int count, const QString &text) {
        err << '[' << step << '/' << count << "] " << text << Qt::endl;
    });
    // Warnings are printed only after a successful build. A failing step leaves this call by
    // exception.
    const TPublishResult result = publish.PublishBook(params);
    for (const QString &warning : result.warnings)
        err << "warning: " << warning << '\n';
    // For example, elapsedMs 12345 prints as "12.35 s".
    QTextStream(stdout) << "Built " << result.apkPath << " (" << magazine.pageCount() << " pages) in "
                        << QString::number(result.elapsedMs / 1000.0, 'f', 2) << " s\n";
    magazine.ClearPages();
    return 0;
}

// The static object registers the command when the program loads, before main dispatches on the
// name.
const TCliCommandRegistration registration({
    QStringLiteral("build"),
    QStringLiteral("PROJECT.xml --out APP.apk --keystore FILE --storepass SECRET [--alias NAME --keypass SECRET] "
                   "[--ads PUBLISHER_ID] [--ad-position top|bottom] [--schemes v1,v2,v3]"),
    QStringLiteral("Builds the project into a signed, aligned APK."),
    runBuild,
});

} // namespace
