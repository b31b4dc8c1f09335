#pragma once

#include "model/embeddedinfo.h"

#include <QList>

#include <memory>
#include <vector>

// One type code kept beside each object of a page.
struct TEmbeddedTypeContent {
    TEmbeddedType embeddedType = et_Link;
};

// A new, empty object of the class the type code names; nullptr for an unknown code.
std::unique_ptr<TEmbeddedInfo> CreateEmbeddedInfo(int embeddedType);
// Makes target equal to source with the Copy of the class the code names (both must be of
// it); uid and objectId stay.
void CopyEmbeddedInfo(int embeddedType, TEmbeddedInfo &target, const TEmbeddedInfo &source);
// A new object of the code's class equal to source; nullptr for an unknown code.
std::unique_ptr<TEmbeddedInfo> CloneEmbeddedInfo(int embeddedType, const TEmbeddedInfo &source);

// The objects of one page with their type codes. An index is the object's canvas handle
// while the page is shown, so deleting from the middle only marks the entry.
class TEmbeddedInfos {
public:
    TEmbeddedInfos() = default;
    TEmbeddedInfos(const TEmbeddedInfos &) = delete;
    TEmbeddedInfos &operator=(const TEmbeddedInfos &) = delete;

    // Takes ownership and gives the object a uid if it has none; returns the new index.
    int Add(std::unique_ptr<TEmbeddedInfo> Item, TEmbeddedType value);
    int Count() const { return int(infos.size()); }
    // nullptr when out of range.
    TEmbeddedInfo *getEmbeddedInfo(int hobj) const;
    // The type code, or -1 when out of range.
    int getEmbeddedType(int index) const;
    // False for an entry marked deleted (and out of range).
    bool Exists(int index) const;
    // The last entry is removed; any other entry is only marked deleted.
    void Delete(int index);
    // Puts info (of the entry's class) in place of the old object; the code stays.
    void Replace(int index, std::unique_ptr<TEmbeddedInfo> info);
    // Removes the entry and hands its object back (undoing an add); nullptr when out of range.
    std::unique_ptr<TEmbeddedInfo> Take(int index);
    // Index of the object with this uid, or -1.
    int findByUid(TObjectUid uid) const;
    void Clear();
    // Appends deep copies of every entry of infoList, delete marks included.
    void Copy(const TEmbeddedInfos &infoList);

    // Typed access: nullptr when out of range or of another class.
    template <typename T>
    T *get(int index) const
    {
        return dynamic_cast<T *>(getEmbeddedInfo(index));
    }

private:
    std::vector<std::unique_ptr<TEmbeddedInfo>> infos;
    QList<TEmbeddedTypeContent> types;
};
