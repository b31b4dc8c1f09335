#pragma once

#include "model/custominfo.h"
#include "model/imageinfo.h"
#include "model/projectsettings.h"
#include "xml/xmlhelper.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Everything a project file holds, read without touching the open magazine.
struct TProjectData {
    explicit TProjectData(const TProjectSettings &base) : settings(base) {}

    TProjectSettings settings; // the base settings with the file's values applied
    bool hasCover = false;     // without a cover element the custom list stays as it was
    TCustomInfoList customProperties;
    std::vector<std::unique_ptr<TImageInfo>> pages;
    QStringList missingPictures; // page pictures not found, as the file names them; the pages stay
};

class QXmlStreamReader;

// Reads a project file completely, or throws TAppError (not a file, not XML, not a project,
// a strict number or boolean that does not convert). It streams rather than building a
// document tree, which would cost seconds on a magazine of thousands of pages; like the
// XML access layer it refuses entity declarations and deep nesting.
class TProjectReader {
public:
    static constexpr int MaxDepth = TXmlHelper::MaxDepth;
    static constexpr qint64 MaxFileBytes = TXmlHelper::MaxFileBytes;
    static constexpr int MaxValueLength = TXmlHelper::MaxValueLength;

    // Values the file does not hold (a file without a cover element, the interface texts it
    // never carries) stay as base has them.
    TProjectReader(const QString &path, const TProjectSettings &base);
    // For a project from someone else: media only from the project's own folder (see
    // ConfinedPath), icons only from the program's own files.
    void setConfinedToFolder(bool confined) { fConfined = confined; }
    // Polled before each page: once set, the read throws TAppError(cancelledText).
    void setCancelFlag(const std::atomic_bool *cancelled, const QString &cancelledText)
    {
        fCancelled = cancelled;
        fCancelledText = cancelledText;
    }
    // Called after each page with how far the read is: done of total, in units of the file's size.
    void setProgress(std::function<void(qint64 done, qint64 total)> progress) { fProgress = std::move(progress); }
    TProjectData Read();
    // The same from bytes in memory; path still names the file and its folder.
    TProjectData Read(const QByteArray &xml);

    // Conversions of the project file; the throwing ones carry the platform's wording.
    static bool ReadBool(const QString &text);
    static int ReadStrictInt(const QString &text);
    static int ReadIntOr(const QString &text, int defaultValue);

private:
    class TStream;

    TProjectData read(TStream &xml);
    QString lookup(const QString &storedPath) const;
    void readConfig(TStream &xml, TProjectData &data) const;
    void readCover(TStream &xml, TProjectData &data) const;
    void readPage(TStream &xml, TProjectData &data) const;
    std::unique_ptr<TEmbeddedInfo> readObject(TStream &xml, int &type) const;

    QString fPath;
    QString fFolder;
    const TProjectSettings &fBase;
    bool fConfined = false;
    const std::atomic_bool *fCancelled = nullptr;
    QString fCancelledText;
    std::function<void(qint64, qint64)> fProgress;
};
