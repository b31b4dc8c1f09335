/*
 * Hands out uids that are unique for the run, and copies the shared and per-class fields between
 * page objects of the same class.
 */
#include "model/embeddedinfo.h"

#include <atomic>

TObjectUid TEmbeddedInfo::NewUid()
{
    // Being atomic and function-local keeps uids distinct when objects are added from several
    // threads; the first call returns 1, so 0 stays free to mean no uid yet.
    static std::atomic<TObjectUid> last{0};
    return ++last;
}

void TEmbeddedInfo::Copy(const TEmbeddedInfo &info)
{
    Fleft = info.Fleft;
    Ftop = info.Ftop;
    Fwidth = info.Fwidth;
    Fheight = info.Fheight;
    Fparent_width = info.Fparent_width;
    Fparent_height = info.Fparent_height;
    Ftransparency = info.Ftransparency;
    FisDelete = info.FisDelete;
}

void TLinkEmbeddedInfo::Copy(const TLinkEmbeddedInfo &info)
{
    // Base fields first, then the class's own.
    TEmbeddedInfo::Copy(info);
    FlinkType = info.FlinkType;
    FlinkDest = info.FlinkDest;
}

void TImageEmbeddedInfo::Copy(const TImageEmbeddedInfo &info)
{
    TEmbeddedInfo::Copy(info);
    FresourceType = info.FresourceType;
    FresourceFile = info.FresourceFile;
    FclickType = info.FclickType;
    FclickDesc = info.FclickDesc;
}

void TAudioEmbeddedInfo::Copy(const TAudioEmbeddedInfo &info)
{
    TEmbeddedInfo::Copy(info);
    FresourceType = info.FresourceType;
    FresourceFile = info.FresourceFile;
}
