#pragma once

#include <QString>

// Why a keystore tool (KeyTool.jar, JarSigner.jar) could not open a key, read from its output.
enum class TKeyRefusal {
    StorePassword, // the keystore password is wrong
    KeyPassword,   // the keystore opened, the key password is wrong
    NoSuchKey,     // the keystore holds no key under that alias
    NotAKeystore,  // the file is no keystore, or a damaged one
    NoKeystore,    // there is no such file
    Other,
};

[[nodiscard]] TKeyRefusal ReadKeyRefusal(const QString &toolOutput);

// The plain cause for the person: the catalogue's wrong-password message only when a password
// is wrong; otherwise what is wrong, naming the keystore and alias (and the tool's words when
// the cause is not known). An empty alias words it for the keystore alone.
[[nodiscard]] QString KeyRefusalText(const QString &toolOutput, const QString &storeFile, const QString &alias);
