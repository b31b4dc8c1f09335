#pragma once

#include "model/embeddedinfo.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// The files an object is written to.
enum class TObjectFile {
    Project,      // the project file: every field, media paths as the project stores them
    ReaderAssets, // images.xml of the reader app: what the reader shows
};

// What an object's media files are gathered for.
enum class TMediaUse {
    Package,      // the magazine package: every file the project refers to
    ReaderAssets, // the app's assets/ folder: the files the reader plays or shows
};

// One media file of an object.
struct TObjectMedia {
    QString path;
    bool picture = false; // must read as a picture (package) / is converted as one (assets)
    QString assetPrefix;  // the reader's name before "<page>_<object>.<ext>" ("embedded_image")
    int copyFailure = 0;  // catalogue message when copying it into the assets fails
    // Points the object at its copy in the assets (a name relative to the assets folder).
    std::function<void(TEmbeddedInfo &, const QString &)> relocate;
};

// A media file that only goes into the package.
inline TObjectMedia PackagedMedia(const QString &path)
{
    TObjectMedia media;
    media.path = path;
    return media;
}

// Writes one object's own fields; each file renders the values its own way (the project file
// "True", images.xml its flag; a colour as it is or as the reader's colour).
class TObjectFieldWriter {
public:
    virtual ~TObjectFieldWriter() = default;
    virtual void number(QLatin1StringView name, qint64 value) = 0;
    virtual void flag(QLatin1StringView name, bool value) = 0;
    virtual void color(QLatin1StringView name, int value) = 0;
    virtual void fontSize(QLatin1StringView name, int value) = 0;
    virtual void path(QLatin1StringView name, const QString &path) = 0;
    // The element's own value.
    virtual void value(const QString &text) = 0;
    virtual void pathValue(const QString &path) = 0;
    // A child element listing paths, one item element each.
    virtual void pathList(QLatin1StringView list, QLatin1StringView item, const QStringList &paths) = 0;
};

// Reads one object's own fields from the project file. The strict conversions throw
// TAppError naming the attribute and its line.
class TObjectFieldReader {
public:
    virtual ~TObjectFieldReader() = default;
    virtual int number(QLatin1StringView name) const = 0;
    virtual int numberOr(QLatin1StringView name, int fallback) const = 0;
    virtual bool flag(QLatin1StringView name) const = 0;
    virtual QString text(QLatin1StringView name) const = 0;
    virtual QString value() const = 0;
    // The values of the item elements inside the first child element named list.
    virtual QStringList values(QLatin1StringView list, QLatin1StringView item) const = 0;
    // A stored media path resolved as the project resolves its media.
    virtual QString path(const QString &stored) const = 0;
};

// Everything that differs between the kinds of page object: one descriptor per kind, found
// by its type code. Geometry, transparency and the type code itself are common and written
// by the files.
class TObjectKind {
public:
    virtual ~TObjectKind() = default;

    virtual TEmbeddedType code() const = 0;
    virtual std::unique_ptr<TEmbeddedInfo> create() const = 0;
    // Makes target (of this kind) equal to source in every stored field; uid and objectId stay.
    virtual void copy(TEmbeddedInfo &target, const TEmbeddedInfo &source) const = 0;
    // Reading may extract what the object shows from its media (a GIF's frames).
    virtual void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const = 0;
    // Writing may make a generated picture again when it has gone (a video's merged preview).
    virtual void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile file) const = 0;
    virtual QList<TObjectMedia> media(TEmbeddedInfo &, TMediaUse) const { return {}; }
};

// The descriptor of a type code; nullptr for a code no kind has.
const TObjectKind *FindObjectKind(int code);

// create and copy for a kind whose record class is Record.
template <typename Record, TEmbeddedType Code>
class TRecordKind : public TObjectKind {
public:
    TEmbeddedType code() const override { return Code; }
    std::unique_ptr<TEmbeddedInfo> create() const override { return std::make_unique<Record>(); }
    void copy(TEmbeddedInfo &target, const TEmbeddedInfo &source) const override
    {
        static_cast<Record &>(target).Copy(static_cast<const Record &>(source));
    }

protected:
    static Record &as(TEmbeddedInfo &info) { return static_cast<Record &>(info); }
};
