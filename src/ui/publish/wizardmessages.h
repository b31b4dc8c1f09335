#pragma once

// Catalogue numbers of the build wizard's own texts (the comments name the arguments).
namespace WizardMessages {
constexpr int ReplaceApp = 45;      // APK path
constexpr int Caption = 53;         // application name
constexpr int BuildFailed = 64;     // what went wrong
constexpr int Built = 66;           // APK file name
constexpr int BuiltInFolder = 67;   // folder
constexpr int PublishHelpPage = 68; // a file below the program folder
constexpr int InstallHelpPage = 69; // a file below the program folder
constexpr int BuildHelpPage = 76;   // a file below the program folder
} // namespace WizardMessages
