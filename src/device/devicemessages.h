#pragma once

// Catalogue numbers of the device texts (arguments in brackets).
namespace DeviceMessages {
constexpr int NoDevice = 135;   // caption of the empty device menu
constexpr int Installing = 137; // package path, device label
constexpr int AdbMissing = 215;
constexpr int BadPairCode = 217;
constexpr int BadPairAddress = 218;
constexpr int ConnectPortUnknown = 219; // pairing address
constexpr int NoDeviceConnected = 220;
constexpr int SeveralDevices = 221; // one device per line
constexpr int UnknownDevice = 222;  // serial
constexpr int Unauthorized = 223;   // device
constexpr int Offline = 224;        // device
constexpr int SignatureMismatch = 225;
constexpr int VersionDowngrade = 226;
constexpr int InsufficientStorage = 227;
constexpr int ApkRefused = 228; // the bridge's failure code
constexpr int NoMatchingAbis = 229;
constexpr int OlderSdk = 230;      // the bridge's failure line
constexpr int DeprecatedSdk = 231; // the bridge's failure line
constexpr int UserRestricted = 232;
constexpr int CopyFailed = 233;    // package, copy, system text
constexpr int InstallFailed = 234; // the bridge's line
constexpr int InstallCancelled = 235;
constexpr int Installed = 236;       // device
constexpr int PairFailed = 237;      // address, the bridge's line
constexpr int PairUnsupported = 238; // the bridge's version line
constexpr int ConnectFailed = 239;   // address, the bridge's line
} // namespace DeviceMessages
