#pragma once

// Catalogue numbers of the magazine package texts (the comments name the arguments).
namespace PackageMessages {
constexpr int Exported = 98;           // package path
constexpr int PackageExists = 99;      // package path
constexpr int FolderExists = 116;      // magazine folder
constexpr int Imported = 117;          // magazine folder
constexpr int ProjectCopyExists = 246; // path of the project file beside the package
} // namespace PackageMessages
