#pragma once

#include "model/projectsettings.h"

#include <QString>

#include <array>
#include <variant>

class TSecretStore;

// The settings record: the user's preferences, remembered between runs, and (its base) the
// last project settings, which the settings file keeps as well. Each property is a plain
// member named as in the settings file; assigning it is its setter. The file holds one
// element per property, in PropertyTable() order.
class TUser : public TProjectSettings {
public:
    // basePath is the file path without extension ("…/UserConfig").
    explicit TUser(const QString &basePath);

    // The last project settings, kept so the settings file stores them and the next new
    // magazine starts from them. The open magazine owns its own copy (see FollowProjectSettings).
    const TProjectSettings &projectSettings() const { return *this; }
    void setProjectSettings(const TProjectSettings &settings) { static_cast<TProjectSettings &>(*this) = settings; }

    // Reads the XML file, or the legacy INI file when there is no XML file. A file that cannot
    // be read leaves the values as they are (see lastLoadError()); nothing on disk changes.
    void LoadConfigs();
    // Reads integers and texts from section "Configs" of the INI file; truth values are not read.
    void LoadConfigs_old();
    // Writes the XML file: a complete new file or the old one untouched. Throws TAppError.
    // An XML file that could not be read when loading is first kept beside it as ".unreadable".
    // The file is readable by its owner only, as it holds the keystore password.
    void SaveConfigs();

    const QString &UserConfigFilePath_xml() const { return FUserConfigFilePath_xml; }
    const QString &UserConfigFilePath_ini() const { return FUserConfigFilePath_ini; }
    // Why the last LoadConfigs could not read the XML file; empty when it could.
    const QString &lastLoadError() const { return fLastLoadError; }

    // With a secret store (the desktop keyring), the keystore password is kept there and the
    // file's element stays empty; a password found in an older file moves there on the next
    // save. Without one, or when it does not answer, the password stays in the owner-only file.
    void setSecretStore(TSecretStore *store) { fSecretStore = store; }
    enum class TSecretPlace { SettingsFile, Keyring };
    // Where the last load or save found or put the keystore password.
    TSecretPlace keyStorePasswordPlace() const { return fPasswordPlace; }

    using TField = std::variant<QString TUser::*, int TUser::*, bool TUser::*>;
    struct TProperty {
        QStringView name;
        TField field;
    };
    static constexpr int PropertyCount = 80;
    // Every property in declaration order, which is also the order of the settings file.
    static const std::array<TProperty, PropertyCount> &PropertyTable();

    QString loadProjectFile;
    QString saveProjectFile;
    QString loadPackageFile;
    QString savePackageFile;
    QString keyStorePassword;
    QString loadImagePath;
    QString loadImageFolder;
    QString loadPDFPath;
    int qualityType = 1;
    int qualityValue = 96;
    int clearCache = 0;
    int pdfStorage = 0;
    QString gsPath;
    QString imageAudioFile;
    QString androidSdk;
    int gsPathType = 0;
    QString embeddedImagePath;
    QString embeddedAudioPath;
    QString embeddedVideoPath;
    QString runAppPath;
    QString embeddedGifPath;
    int adPosition = 1;
    QString embeddedPreviewImage;
    int pdfEngine = 0; // what turns PDF pages into pictures: 0 Ghostscript, 1 Poppler

private:
    QString FUserConfigFilePath_xml;
    QString FUserConfigFilePath_ini;
    QString fLastLoadError;
    TSecretStore *fSecretStore = nullptr;
    TSecretPlace fPasswordPlace = TSecretPlace::SettingsFile;

    QString secretKey() const;
};

// The one settings record, created and loaded from DataFolder() + "UserConfig" on first use.
TUser &UserSettings();
