#pragma once

#include <QString>

// Type codes of page objects, stored beside each object and written as decimal numbers.
enum TEmbeddedType : quint8 {
    et_Link = 0,
    et_Text = 1,
    et_Image = 2,
    et_Audio = 3,
    et_Video = 4,
    et_Gif = 5,
};
constexpr int EmbeddedTypeCount = 6;

// Names an object for as long as the program runs: kept through deletes, reorders and undo,
// never stored in files. 0 until the object is first put on a page.
using TObjectUid = quint64;

enum TEmbeddedLinkType : int { elk_page = 0, elk_web = 1 };
enum TEmbeddedResourceType : int { ert_FromFile = 0, ert_FromWeb = 1 };

// One object placed on a page. Geometry is in pixels of the page picture whose size is
// parent_width x parent_height; the reader app receives fractions of that size.
// Copy is deliberately not virtual: the kind descriptor (model/objectkind.h) picks the class.
class TEmbeddedInfo {
public:
    TEmbeddedInfo() = default;
    virtual ~TEmbeddedInfo() = default;
    TEmbeddedInfo(const TEmbeddedInfo &) = delete;
    TEmbeddedInfo &operator=(const TEmbeddedInfo &) = delete;

    // Geometry, transparency and the delete mark; never objectId or uid.
    void Copy(const TEmbeddedInfo &info);

    double left() const { return Fleft; }
    double top() const { return Ftop; }
    double width() const { return Fwidth; }
    double height() const { return Fheight; }
    double parent_width() const { return Fparent_width; }
    double parent_height() const { return Fparent_height; }
    bool isDelete() const { return FisDelete; }
    int transparency() const { return Ftransparency; }
    int objectId() const { return FobjectId; }
    TObjectUid uid() const { return Fuid; }

    void setLeft(double value) { Fleft = value; }
    void setTop(double value) { Ftop = value; }
    void setWidth(double value) { Fwidth = value; }
    void setHeight(double value) { Fheight = value; }
    void setParent_width(double value) { Fparent_width = value; }
    void setParent_height(double value) { Fparent_height = value; }
    void setIsDelete(bool value) { FisDelete = value; }
    void setTransparency(int value) { Ftransparency = value; }
    void setObjectId(int value) { FobjectId = value; }
    void setUid(TObjectUid value) { Fuid = value; }
    // A uid no object had before in this run.
    static TObjectUid NewUid();

private:
    double Fleft = 0;
    double Ftop = 0;
    double Fwidth = 0;
    double Fheight = 0;
    double Fparent_width = 0;
    double Fparent_height = 0;
    bool FisDelete = false;
    int Ftransparency = 100; // opacity in percent, 100 = opaque
    int FobjectId = 0;       // canvas handle while the page is shown; never stored
    TObjectUid Fuid = 0;
};

class TLinkEmbeddedInfo : public TEmbeddedInfo {
public:
    void Copy(const TLinkEmbeddedInfo &info);

    TEmbeddedLinkType linkType() const { return FlinkType; }
    // Page number as text for elk_page, web address for elk_web.
    const QString &linkDest() const { return FlinkDest; }
    void setLinkType(TEmbeddedLinkType value) { FlinkType = value; }
    void setLinkDest(const QString &value) { FlinkDest = value; }

private:
    TEmbeddedLinkType FlinkType = elk_web;
    QString FlinkDest;
};

class TImageEmbeddedInfo : public TEmbeddedInfo {
public:
    static constexpr quint8 NoClick = 255;

    void Copy(const TImageEmbeddedInfo &info);

    TEmbeddedResourceType resourceType() const { return FresourceType; }
    const QString &resourceFile() const { return FresourceFile; }
    // 255 no click action, 0 go to page, 1 open a web address.
    quint8 clickType() const { return FclickType; }
    const QString &clickDesc() const { return FclickDesc; }
    void setResourceType(TEmbeddedResourceType value) { FresourceType = value; }
    void setResourceFile(const QString &value) { FresourceFile = value; }
    void setClickType(quint8 value) { FclickType = value; }
    void setClickDesc(const QString &value) { FclickDesc = value; }

private:
    TEmbeddedResourceType FresourceType = ert_FromFile;
    QString FresourceFile;
    quint8 FclickType = NoClick;
    QString FclickDesc;
};

class TAudioEmbeddedInfo : public TEmbeddedInfo {
public:
    void Copy(const TAudioEmbeddedInfo &info);

    TEmbeddedResourceType resourceType() const { return FresourceType; }
    // Local path or web address.
    const QString &resourceFile() const { return FresourceFile; }
    void setResourceType(TEmbeddedResourceType value) { FresourceType = value; }
    void setResourceFile(const QString &value) { FresourceFile = value; }

private:
    TEmbeddedResourceType FresourceType = ert_FromFile;
    QString FresourceFile;
};
