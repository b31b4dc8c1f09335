#pragma once

#include <QString>

#include <optional>

// Where secrets that must be remembered (the keystore password) are kept when the desktop
// offers a keyring. Calls block until the keyring answers; all fail quietly when none runs.
class TSecretStore {
public:
    virtual ~TSecretStore() = default;
    // True when the secret was stored.
    [[nodiscard]] virtual bool write(const QString &key, const QString &secret) = 0;
    // The secret, or nullopt when there is none or no keyring answers.
    [[nodiscard]] virtual std::optional<QString> read(const QString &key) = 0;
    virtual void remove(const QString &key) = 0;
};

// The desktop keyring (Secret Service or KWallet) under the service name "Quirell".
class TKeyringSecretStore : public TSecretStore {
public:
    bool write(const QString &key, const QString &secret) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;
};
