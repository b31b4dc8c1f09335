#pragma once

#include "signing/javalocator.h"
#include "signing/keylisting.h"

#include <QString>
#include <QStringList>

#include <optional>

// Creates keystores and checks keystore and key passwords by running Tools/KeyTool.jar.
// A run is judged by its output: "Exception" in it means the tool refused.
class TKeyTool {
public:
    explicit TKeyTool(TToolRunner runner = RunAndCapture);

    // Settings of the key CreateKey makes; the build wizard fills them while the user types.
    const QString &KeyPath() const { return FKeyPath; }
    void setKeyPath(const QString &value) { FKeyPath = value; }
    const QString &KeyName() const { return FKeyName; }
    const QString &KeyPassword() const { return FKeyPassword; }
    void setKeyPassword(const QString &value) { FKeyPassword = value; }
    int Validity() const { return FValidity; }
    void setValidity(int years) { FValidity = years; }
    const QString &CreatorName() const { return FCreatorName; }
    void setCreatorName(const QString &value) { FCreatorName = value; }
    const QString &OrganizationalUnit() const { return FOrganizationalUnit; }
    void setOrganizationalUnit(const QString &value) { FOrganizationalUnit = value; }
    const QString &Organizational() const { return FOrganizational; }
    void setOrganizational(const QString &value) { FOrganizational = value; }
    const QString &CityOrLocality() const { return FCityOrLocality; }
    void setCityOrLocality(const QString &value) { FCityOrLocality = value; }
    const QString &StateOrProvince() const { return FStateOrProvince; }
    void setStateOrProvince(const QString &value) { FStateOrProvince = value; }
    const QString &CountryCode() const { return FCountryCode; }
    void setCountryCode(const QString &value) { FCountryCode = value; }

    // Makes the keystore KeyPath holding one new key, alias = its file name without extension in
    // lower case, key and keystore both under KeyPassword. Throws TAppError with the tool's output.
    void CreateKey();
    // Adds the aliases of keystore name to keys; adds nothing when keys is null or the store
    // cannot be opened.
    void GetKeyList(const QString &name, const QString &password, QStringList *keys) const;
    // The entries of keystore name with their fingerprints and validity; nullopt when the store
    // cannot be opened with password (the run ValidateStorePassword judges). Throws TAppError
    // when the tool does not run at all.
    [[nodiscard]] std::optional<TKeyEntryList> ListKeys(const QString &name, const QString &password) const;
    [[nodiscard]] bool ValidateStorePassword(const QString &name, const QString &password) const;
    // Nothing when keystore name opens with password; otherwise why not, as KeyRefusalText words
    // it (SigningMessages::WrongPassword for a wrong password). Throws TAppError when the tool
    // does not run at all.
    [[nodiscard]] std::optional<QString> StoreRefusal(const QString &name, const QString &password) const;
    [[nodiscard]] bool ValidateKeyPassword(const QString &name, const QString &password, const QString &key,
                                           const QString &keypass) const;
    // Nothing when key of keystore name opens with these passwords; otherwise the plain cause
    // (a wrong password, no such key, not a keystore...), as KeyRefusalText words it.
    [[nodiscard]] std::optional<QString> KeyRefusal(const QString &name, const QString &password, const QString &key,
                                                    const QString &keypass) const;

private:
    // Output of a KeyTool.jar run, the passwords passed through the environment;
    // exitCode receives the tool's exit code.
    QString run(const QStringList &arguments, const QMap<QString, QString> &secrets, int &exitCode) const;
    // True when the tool refused; throws when it did not run at all (no marker, failing exit code).
    bool refused(const QString &output, int exitCode) const;

    TToolRunner fRunner;
    QString fKeyRootPath;
    QString FKeyPath;
    QString FKeyName;
    QString FKeyPassword;
    int FValidity = 25;
    QString FCreatorName;
    QString FOrganizationalUnit;
    QString FOrganizational;
    QString FCityOrLocality;
    QString FStateOrProvince;
    QString FCountryCode;
};

// Environment variables that carry the passwords to the Java tools.
extern const QString StorePasswordVariable;
extern const QString KeyPasswordVariable;
