#pragma once

// Catalogue numbers of the keystore and signing texts (the comments name the arguments).
namespace SigningMessages {
constexpr int ChooseKeystore = 36;
constexpr int KeystoreMissing = 37;
constexpr int KeystoreExists = 38;
constexpr int EnterStorePassword = 39;
constexpr int StorePasswordTooShort = 40;
constexpr int PasswordsDiffer = 41;
constexpr int EnterKeyPassword = 42;
constexpr int EnterValidityYears = 46;
constexpr int ValidityTooShort = 47;
constexpr int EnterCertificateName = 48;
constexpr int ChooseKey = 49;
constexpr int WrongPassword = 62;
constexpr int JavaTooOld = 72;
constexpr int JavaDownloadPage = 73;     // an address, not a sentence
constexpr int CopySignedAppFailed = 127; // APK, destination, system error number
constexpr int AlignFailed = 128;         // APK, the aligner's output
} // namespace SigningMessages
