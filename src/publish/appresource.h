#pragma once

#include <QList>
#include <QString>

namespace TemplateNumbers {
struct TTemplateRecord;
}

// The code file a template carries: its name inside the template folder and the MD5 of its
// content as 32 lowercase hexadecimal digits.
struct TClassesInfo {
    QString INFO_MD5;
    QString INFO_FILE;
};

// Whether CopyResources copies the template's pdfjs/ (the reader's PDF renderer), which only a
// magazine with PDF pages needs. The template must have pdfjs/ either way. (Not lib/: Android
// and app stores read lib/<name>/ as native code for a processor named <name>.)
enum class TRendererFolder { Copy, Skip };

// One reader app template under the program folder's Resources/: where it is, which code file
// it carries, and where the build rewrites its compiled manifest. It checks the code file,
// copies the template into a build folder and names build folders.
class TAppResource {
public:
    // Template folder name under ProgramFolder() + "Resources/"; no code file, numbers 0.
    explicit TAppResource(const QString &folder);
    virtual ~TAppResource() = default;

    // ProgramFolder() + "Resources/" + folder + "/".
    QString getRootPath() const;
    // A fresh build-folder name: the template folder followed by ten digits from 1 to 8.
    QString BookFolder() const;
    // True when the code file exists in the template folder and its MD5 equals the record's.
    [[nodiscard]] bool ValidateClasses() const;
    // Copies the template into destPath (a folder ending in "/"), deciphering the code file
    // into classes.dex. False at the first step that fails; what was copied stays.
    [[nodiscard]] bool CopyResources(const QString &destPath, TRendererFolder renderer = TRendererFolder::Copy) const;

    int PackageIndex() const { return fPackageIndex; }
    int AppIndex() const { return fAppIndex; }
    int ShowIndex() const { return fShowIndex; }
    int VersionNameIndex() const { return fVersionNameIndex; }
    int VersionCodePosition() const { return fVersionCodePosition; }
    int TargetSdkPosition() const { return fTargetSdkPosition; }
    const QList<TClassesInfo> &classes() const { return fClasses; }

protected:
    // Takes the folder, code file and manifest positions the template build measured.
    explicit TAppResource(const TemplateNumbers::TTemplateRecord &record);

    QString fResourceRoot;
    QString fBookFolder;
    QList<TClassesInfo> fClasses;
    int fPackageIndex = 0;
    int fAppIndex = 0;
    int fShowIndex = 0;
    int fVersionNameIndex = 0;
    int fVersionCodePosition = 0;
    int fTargetSdkPosition = -1;
};

// The reader without ads (folder Tessaly).
class TTessalyResource : public TAppResource {
public:
    TTessalyResource();
};

// The reader with an ad banner (folder TessalyAdMob).
class TTessalyAdMobResource : public TAppResource {
public:
    TTessalyAdMobResource();
};
