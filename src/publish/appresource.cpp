/*
 * Describes one reader template under the program folder's Resources/ and turns it into build
 * folders. A TAppResource is built either from a bare folder name or, through the protected
 * constructor, from a TemplateNumbers record that adds the code file and manifest positions; the
 * two subclasses only pick their record. Callers check the code file with ValidateClasses, then
 * CopyResources fills a build folder that BookFolder can name.
 */
#include "publish/appresource.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "publish/codefile.h"
#include "templatenumbers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString ManifestFile = QStringLiteral("AndroidManifest.xml");
const QString ResourceTable = QStringLiteral("resources.arsc");
const QString AssemblyDescriptor = QStringLiteral("assembly-descriptor.xml");
// Copied whole, in this order; each must exist in the template.
constexpr const char *RendererFolder = "pdfjs/";
const char *const TemplateFolders[] = {"res/drawable/", "res/raw/", "res/layout/", RendererFolder};

bool CopyReplacing(const QString &source, const QString &target)
{
    // QFileInfo::exists follows links, so a dangling link at target only shows through isSymLink;
    // either one is removed first so the copy writes a new file.
    if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink()) && !QFile::remove(target))
        return false;
    return CopyFileOver(source, target) == 0;
}

} // namespace

TAppResource::TAppResource(const QString &folder)
    : fResourceRoot(ProgramFolder() + QStringLiteral("Resources/")), fBookFolder(folder)
{
}

TAppResource::TAppResource(const TemplateNumbers::TTemplateRecord &record)
    : TAppResource(QString::fromLatin1(record.folder))
{
    // The record's strings are Latin-1; ValidateClasses and CopyResources read only the first
    // entry of fClasses.
    fClasses = {TClassesInfo{QString::fromLatin1(record.codeMd5), QString::fromLatin1(record.codeFile)}};
    fPackageIndex = record.packageIndex;
    fAppIndex = record.appIndex;
    fShowIndex = record.showIndex;
    fVersionNameIndex = record.versionNameIndex;
    fVersionCodePosition = record.versionCodePosition;
    fTargetSdkPosition = record.targetSdkPosition;
}

QString TAppResource::getRootPath() const
{
    return AddTrailingBackslash(fResourceRoot + fBookFolder);
}

QString TAppResource::BookFolder() const
{
    QString name = fBookFolder;
    // Each pass appends one digit from 1 to 8, since bounded's upper end is exclusive, so
    // "Tessaly" becomes, for example, "Tessaly3817264521".
    for (int i = 0; i < 10; ++i)
        name += QChar(u'0' + QRandomGenerator::global()->bounded(1, 9));
    return name;
}

bool TAppResource::ValidateClasses() const
{
    if (fClasses.isEmpty() || fClasses.first().INFO_FILE.isEmpty())
        return false;
    QFile code(getRootPath() + fClasses.first().INFO_FILE);
    if (!code.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash md5(QCryptographicHash::Md5);
    // addData reads the open file to its end; a read failure gives false.
    if (!md5.addData(&code))
        return false;
    // toHex gives lowercase digits and the comparison is case-sensitive, so the record's MD5 must
    // be lowercase too.
    return QString::fromLatin1(md5.result().toHex()) == fClasses.first().INFO_MD5;
}

bool TAppResource::CopyResources(const QString &destPath, TRendererFolder renderer) const
{
    const QString root = getRootPath();
    const QString dest = AddTrailingBackslash(destPath);
    if (!QDir().mkpath(dest + QStringLiteral("res/")))
        return false;
    for (const char *folder : TemplateFolders) {
        const QString name = QString::fromLatin1(folder);
        if (!QFileInfo(root + name).isDir())
            return false;
        // Comparing pointers works because TemplateFolders holds the very RendererFolder pointer;
        // the isDir check above still demands pdfjs/ when it is skipped.
        if (renderer == TRendererFolder::Skip && folder == RendererFolder)
            continue;
        if (!CopyFolder(root + name, dest + name))
            return false;
    }
    if (!QFileInfo::exists(root + ResourceTable) || !CopyReplacing(root + ResourceTable, dest + ResourceTable))
        return false;
    if (fClasses.isEmpty() || fClasses.first().INFO_FILE.isEmpty())
        return false;
    const QString code = root + fClasses.first().INFO_FILE;
    // classes.dex is never copied raw: the template's code file is deciphered into it.
    if (!QFileInfo::exists(code) || !DecipherCodeFile(code, dest + QStringLiteral("classes.dex")))
        return false;
    if (!QFileInfo::exists(root + ManifestFile) || !CopyReplacing(root + ManifestFile, dest + ManifestFile))
        return false;
    // The assembly descriptor is optional: a template without it passes, but one that exists must
    // copy.
    if (QFileInfo::exists(root + AssemblyDescriptor)
        && !CopyReplacing(root + AssemblyDescriptor, dest + AssemblyDescriptor))
        return false;
    return true;
}

TTessalyResource::TTessalyResource() : TAppResource(TemplateNumbers::Tessaly)
{
}

TTessalyAdMobResource::TTessalyAdMobResource() : TAppResource(TemplateNumbers::TessalyAdMob)
{
}
