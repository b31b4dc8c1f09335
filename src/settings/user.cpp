/*
 * Loads and saves the settings record through one table that pairs each settings-file element name
 * with a pointer to a member, so reading and writing walk the same list and a visitor converts
 * each value by the member's type. LoadConfigs prefers the XML file and falls back to the legacy
 * INI file. After a good XML load, the keystore password comes from the secret store when the
 * file's element is empty. SaveConfigs offers the password to the store before building the file,
 * and leaves the file's element empty only when the store accepted it. UserSettings builds one
 * instance wired to the desktop keyring and loads it on first use.
 */
#include "settings/user.h"

#include "settings/secretstore.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/inifile.h"
#include "xml/xmlhelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The XML file's root element name, and also the section that the INI file is read from.
const QString RootName = QStringLiteral("Configs");

// Merges several lambdas into one visitor, so std::visit runs the lambda whose parameter matches
// the pointer-to-member type held in TField.
template <class... Ts>
struct TOverloaded : Ts... {
    using Ts::operator()...;
};
// Deduction guide so that TOverloaded{...} can be written without template arguments.
template <class... Ts>
TOverloaded(Ts...) -> TOverloaded<Ts...>;

// Decimal integer with optional sign and blanks around; anything else is not a number.
bool readInteger(const QString &text, int &value)
{
    bool ok = false;
    // On a failed parse the value is not touched, so the member keeps its default or earlier
    // value; " 96 " gives 96, while "9x" or "" leaves it as it was.
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}
} // namespace

// Built once, on first call. Each name must match the file's element (or INI key) exactly. Members
// that TUser does not declare, such as keyStorePath, are inherited from TProjectSettings and are
// reached through the same TUser pointer-to-member type.
const std::array<TUser::TProperty, TUser::PropertyCount> &TUser::PropertyTable()
{
    static const std::array<TProperty, PropertyCount> table{{
        {u"loadProjectFile", &TUser::loadProjectFile},
        {u"saveProjectFile", &TUser::saveProjectFile},
        {u"loadPackageFile", &TUser::loadPackageFile},
        {u"savePackageFile", &TUser::savePackageFile},
        {u"keyStorePath", &TUser::keyStorePath},
        {u"keyStorePassword", &TUser::keyStorePassword},
        {u"newKeyStorePath", &TUser::newKeyStorePath},
        {u"apkPath", &TUser::apkPath},
        {u"admobPublishId", &TUser::admobPublishId},
        {u"packageName", &TUser::packageName},
        {u"loadImagePath", &TUser::loadImagePath},
        {u"loadImageFolder", &TUser::loadImageFolder},
        {u"loadPDFPath", &TUser::loadPDFPath},
        {u"ApplicationName", &TUser::ApplicationName},
        {u"VersionCode", &TUser::VersionCode},
        {u"VersionName", &TUser::VersionName},
        {u"PackagePrefix", &TUser::PackagePrefix},
        {u"magazineType", &TUser::magazineType},
        {u"qualityType", &TUser::qualityType},
        {u"qualityValue", &TUser::qualityValue},
        {u"clearCache", &TUser::clearCache},
        {u"pdfStorage", &TUser::pdfStorage},
        {u"gsPath", &TUser::gsPath},
        {u"applicationIcon", &TUser::applicationIcon},
        {u"loadingIcon", &TUser::loadingIcon},
        {u"thumbnailIcon", &TUser::thumbnailIcon},
        {u"createThumbnail", &TUser::createThumbnail},
        {u"imageAudioFile", &TUser::imageAudioFile},
        {u"androidSdk", &TUser::androidSdk},
        {u"coverPath", &TUser::coverPath},
        {u"lockOrientation", &TUser::lockOrientation},
        {u"orientationType", &TUser::orientationType},
        {u"needAudio", &TUser::needAudio},
        {u"in_Start", &TUser::in_Start},
        {u"in_Ok", &TUser::in_Ok},
        {u"in_Cancel", &TUser::in_Cancel},
        {u"in_Return", &TUser::in_Return},
        {u"in_Cover", &TUser::in_Cover},
        {u"in_Author", &TUser::in_Author},
        {u"in_Blog", &TUser::in_Blog},
        {u"in_Contact", &TUser::in_Contact},
        {u"in_Website", &TUser::in_Website},
        {u"in_Description", &TUser::in_Description},
        {u"in_Bookmark", &TUser::in_Bookmark},
        {u"in_AddBookmark", &TUser::in_AddBookmark},
        {u"in_FirstPage", &TUser::in_FirstPage},
        {u"in_LastPage", &TUser::in_LastPage},
        {u"in_BitmapOOM", &TUser::in_BitmapOOM},
        {u"in_NextNotReady", &TUser::in_NextNotReady},
        {u"in_Error", &TUser::in_Error},
        {u"in_InputNumber", &TUser::in_InputNumber},
        {u"in_NoSDCard", &TUser::in_NoSDCard},
        {u"in_NoNumber", &TUser::in_NoNumber},
        {u"in_DelBookMark", &TUser::in_DelBookMark},
        {u"in_NeedTitle", &TUser::in_NeedTitle},
        {u"author", &TUser::author},
        {u"website", &TUser::website},
        {u"description", &TUser::description},
        {u"blog_url", &TUser::blog_url},
        {u"contact_email", &TUser::contact_email},
        {u"showAuthor", &TUser::showAuthor},
        {u"showBlog", &TUser::showBlog},
        {u"showContact", &TUser::showContact},
        {u"gsPathType", &TUser::gsPathType},
        {u"addCover", &TUser::addCover},
        {u"textDirection", &TUser::textDirection},
        {u"embeddedImagePath", &TUser::embeddedImagePath},
        {u"embeddedAudioPath", &TUser::embeddedAudioPath},
        {u"embeddedVideoPath", &TUser::embeddedVideoPath},
        {u"runAppPath", &TUser::runAppPath},
        {u"embeddedGifPath", &TUser::embeddedGifPath},
        {u"adPosition", &TUser::adPosition},
        {u"embeddedPreviewImage", &TUser::embeddedPreviewImage},
        {u"in_FlipSound", &TUser::in_FlipSound},
        {u"in_PageMusic", &TUser::in_PageMusic},
        {u"in_LeftWallpaper", &TUser::in_LeftWallpaper},
        {u"in_RightWallpaper", &TUser::in_RightWallpaper},
        {u"in_SetWallpaper", &TUser::in_SetWallpaper},
        {u"in_Bookmarks", &TUser::in_Bookmarks},
        {u"pdfEngine", &TUser::pdfEngine},
    }};
    return table;
}

// Both paths come from one base, e.g. ".../UserConfig" gives ".../UserConfig.xml" and
// ".../UserConfig.ini".
TUser::TUser(const QString &basePath)
    : FUserConfigFilePath_xml(basePath + QStringLiteral(".xml")),
      FUserConfigFilePath_ini(basePath + QStringLiteral(".ini"))
{
}

void TUser::LoadConfigs()
{
    // Cleared first, so that an earlier failure does not outlive a later good load or an INI
    // fallback.
    fLastLoadError.clear();
    // The INI file is read only when no XML file exists; once an XML file is there, it wins even
    // if the INI file is still present.
    if (!QFileInfo::exists(FUserConfigFilePath_xml)) {
        LoadConfigs_old();
        return;
    }
    try {
        const TXmlHelper xml(FUserConfigFilePath_xml, xhm_read_file);
        const QDomElement root = xml.RootNode();
        for (const TProperty &p : PropertyTable()) {
            // Text members take the element's text as it is; integers change only when the text
            // parses; truth values change only on "true" or "false".
            const QString text = TXmlHelper::getValueOfChild(root, p.name.toString());
            std::visit(TOverloaded{
                           [&](QString TUser::*f) { this->*f = text; },
                           [&](int TUser::*f) { readInteger(text, this->*f); },
                           [&](bool TUser::*f) {
                               // Compared without regard to case, so "TRUE" sets true, while "yes"
                               // or "" leaves the member unchanged.
                               if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                                   this->*f = true;
                               else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                                   this->*f = false;
                           },
                       },
                       p.field);
        }
    } catch (const TAppError &e) {
        // Keeping the error lets SaveConfigs set the unreadable file aside. Returning here skips
        // the keyring lookup and leaves fPasswordPlace as it was.
        fLastLoadError = e.text();
        qWarning("Settings not loaded: %s", qPrintable(e.text()));
        return;
    }
    // The keyring is asked only when the file's element is empty. A password still held in an
    // older file is kept and reported as SettingsFile; SaveConfigs can then move it to the
    // keyring.
    fPasswordPlace = TSecretPlace::SettingsFile;
    if (keyStorePassword.isEmpty() && fSecretStore) {
        if (const auto kept = fSecretStore->read(secretKey())) {
            keyStorePassword = *kept;
            fPasswordPlace = TSecretPlace::Keyring;
        }
    }
}

QString TUser::secretKey() const
{
    // The key includes the XML path, so settings records stored at different paths keep separate
    // passwords in the keyring.
    return QStringLiteral("keyStorePassword:") + FUserConfigFilePath_xml;
}

void TUser::LoadConfigs_old()
{
    // With no INI file either, every member keeps its default.
    if (!QFileInfo::exists(FUserConfigFilePath_ini))
        return;
    const TIniFile ini(FUserConfigFilePath_ini);
    for (const TProperty &p : PropertyTable()) {
        const QString key = p.name.toString();
        // Keys missing from the section are skipped, so those members keep their defaults.
        if (!ini.hasKey(RootName, key))
            continue;
        const QString text = ini.readString(RootName, key);
        // Truth values in the INI file are ignored; the bool lambda does nothing.
        std::visit(TOverloaded{
                       [&](QString TUser::*f) { this->*f = text; },
                       [&](int TUser::*f) { readInteger(text, this->*f); },
                       [](bool TUser::*) {},
                   },
                   p.field);
    }
}

void TUser::SaveConfigs()
{
    // Creates the settings folder, so that writing works on a first run.
    QDir().mkpath(QFileInfo(FUserConfigFilePath_xml).absolutePath());
    // This runs only when the last load failed and the file still exists. The old copy is removed
    // first because QFile::copy does not overwrite an existing file.
    if (!fLastLoadError.isEmpty() && QFileInfo::exists(FUserConfigFilePath_xml)) {
        const QString kept = FUserConfigFilePath_xml + QStringLiteral(".unreadable");
        QFile::remove(kept);
        QFile::copy(FUserConfigFilePath_xml, kept);
    }
    // An empty password removes any stored one. passwordInKeyring becomes true only when the store
    // reports a successful write; otherwise the password is written into the file.
    bool passwordInKeyring = false;
    if (fSecretStore) {
        if (keyStorePassword.isEmpty())
            fSecretStore->remove(secretKey());
        else
            passwordInKeyring = fSecretStore->write(secretKey(), keyStorePassword);
    }
    TXmlHelper xml(FUserConfigFilePath_xml, xhm_write_file);
    xml.setOwnerOnly(true);
    xml.CreateRoot(RootName);
    for (const TProperty &p : PropertyTable()) {
        // Comparing the variant with the password's member pointer finds that element; it is
        // written empty, so the file does not hold the password.
        if (passwordInKeyring && p.field == TField(&TUser::keyStorePassword)) {
            xml.AddNodeWithValueToRoot(p.name.toString(), QString());
            continue;
        }
        // Integers are written in decimal and truth values as "true" or "false", the forms
        // LoadConfigs reads back.
        const QString value =
            std::visit(TOverloaded{
                           [&](QString TUser::*f) { return this->*f; },
                           [&](int TUser::*f) { return QString::number(this->*f); },
                           [&](bool TUser::*f) { return this->*f ? QStringLiteral("true") : QStringLiteral("false"); },
                       },
                       p.field);
        xml.AddNodeWithValueToRoot(p.name.toString(), value);
    }
    // If saving throws, the lines below do not run, so the password place and the load error keep
    // their earlier values, although the keyring was already written above.
    xml.Save();
    fPasswordPlace = passwordInKeyring ? TSecretPlace::Keyring : TSecretPlace::SettingsFile;
    // With the error cleared, a later save does not replace the ".unreadable" copy kept by this
    // one.
    fLastLoadError.clear();
}

TUser &UserSettings()
{
    // Initialised once by the lambda. The store is set before LoadConfigs so that the first load
    // already consults the keyring. The keyring object is static, so the pointer the record keeps
    // stays valid for the whole run.
    static TUser settings = [] {
        TUser user(DataFolder() + QStringLiteral("UserConfig"));
        static TKeyringSecretStore keyring;
        user.setSecretStore(&keyring);
        user.LoadConfigs();
        return user;
    }();
    return settings;
}
