#pragma once

#include "app/user.h"
#include "model/custominfo.h"
#include "model/imageinfo.h"

#include <QStringList>

#include <memory>
#include <vector>

// Everything a project file holds, read without touching the open magazine.
struct TProjectData {
    explicit TProjectData(const TUser &current) : user(current) {}

    TUser user;                       // the settings with the file's values applied
    bool hasCover = false;            // without a cover element the custom list stays as it was
    TCustomInfoList customProperties;
    std::vector<std::unique_ptr<TImageInfo>> pages;
    QStringList missingPictures;      // pages left out: picture not found
};

class QDomElement;

// Reads a project file completely, or throws TAppError (not a file, not XML, not a project,
// a strict number or boolean that does not convert).
class TProjectReader {
public:
    TProjectReader(const QString &path, const TUser &currentSettings);
    TProjectData Read();

    // Conversions of the project file; the throwing ones carry the platform's wording.
    static bool ReadBool(const QString &text);
    static int ReadStrictInt(const QString &text);
    static int ReadIntOr(const QString &text, int defaultValue);

private:
    QString lookup(const QString &storedPath) const;
    void readConfig(const QDomElement &config, TProjectData &data) const;
    void readCover(const QDomElement &cover, TProjectData &data) const;
    void readPage(const QDomElement &image, TProjectData &data) const;
    std::unique_ptr<TEmbeddedInfo> readObject(const QDomElement &element, int &type) const;

    QString fPath;
    QString fFolder;
    const TUser &fCurrent;
};
