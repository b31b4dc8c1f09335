#pragma once

// Catalogue numbers of the texts about the app being built (the comments name the arguments).
namespace PublishMessages {
// What the app's settings still lack or get wrong.
constexpr int ChooseDestination = 44;
constexpr int EnterAdPublisherId = 78;
constexpr int EnterVersionName = 82;
constexpr int PackageHasBlank = 90;
constexpr int PackagePrefixNotDotted = 91;
constexpr int EnterPackagePrefix = 92;
constexpr int PackagePrefixHasDigit = 107;
constexpr int ChooseLoadingPicture = 108;
constexpr int ChooseApplicationIcon = 109;
constexpr int ChooseThumbnailIcon = 110;
constexpr int LoadingPictureMissing = 111;
constexpr int ApplicationIconMissing = 112;
constexpr int ThumbnailIconMissing = 113;
constexpr int EnterMagazineName = 114;
constexpr int EnterPackageName = 115;
constexpr int PackageNameStartsWithDigit = 118;
constexpr int DestinationBadCharacter = 138;

// Failures of the build itself.
constexpr int TemplateDamaged = 55;
constexpr int PackingMadeNoFile = 65;
constexpr int TemplateCopyFailed = 71;
constexpr int ManifestFailed = 81;
// Copying a picture into the app failed (source, target, system error number).
constexpr int CopyApplicationIconFailed = 120;
constexpr int CopyLoadingPictureFailed = 121;
constexpr int CopyThumbnailIconFailed = 122;
constexpr int CopyCoverFailed = 132;
} // namespace PublishMessages
