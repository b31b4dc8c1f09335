/*
 * The helpers find the kind descriptor for a type code and create, copy or clone through it, doing
 * nothing for an unknown code. TEmbeddedInfos keeps two parallel sequences, the owned objects and
 * their type codes; every call that changes the count changes both, so an index names the same
 * entry in each.
 */
#include "model/embeddedinfos.h"

#include "model/objectkind.h"

std::unique_ptr<TEmbeddedInfo> CreateEmbeddedInfo(int embeddedType)
{
    const TObjectKind *kind = FindObjectKind(embeddedType);
    return kind ? kind->create() : nullptr;
}

void CopyEmbeddedInfo(int embeddedType, TEmbeddedInfo &target, const TEmbeddedInfo &source)
{
    if (const TObjectKind *kind = FindObjectKind(embeddedType))
        kind->copy(target, source);
}

std::unique_ptr<TEmbeddedInfo> CloneEmbeddedInfo(int embeddedType, const TEmbeddedInfo &source)
{
    auto copy = CreateEmbeddedInfo(embeddedType);
    if (copy)
        CopyEmbeddedInfo(embeddedType, *copy, source);
    return copy;
}

int TEmbeddedInfos::Add(std::unique_ptr<TEmbeddedInfo> Item, TEmbeddedType value)
{
    // An object that already has a uid keeps it, so findByUid finds it again after a Take and a
    // new Add.
    if (Item->uid() == 0)
        Item->setUid(TEmbeddedInfo::NewUid());
    infos.push_back(std::move(Item));
    types.append(TEmbeddedTypeContent{value});
    return Count() - 1;
}

TEmbeddedInfo *TEmbeddedInfos::getEmbeddedInfo(int hobj) const
{
    if (hobj < 0 || hobj >= Count())
        return nullptr;
    return infos[size_t(hobj)].get();
}

int TEmbeddedInfos::getEmbeddedType(int index) const
{
    if (index < 0 || index >= Count())
        return -1;
    return types[index].embeddedType;
}

bool TEmbeddedInfos::Exists(int index) const
{
    const TEmbeddedInfo *info = getEmbeddedInfo(index);
    return info && !info->isDelete();
}

void TEmbeddedInfos::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Only the tail can go without shifting later handles: with 3 entries Delete(2) leaves 2,
    // while Delete(0) keeps 3 with entry 0 marked.
    if (index == Count() - 1) {
        infos.pop_back();
        types.removeLast();
    } else {
        infos[size_t(index)]->setIsDelete(true);
    }
}

void TEmbeddedInfos::Replace(int index, std::unique_ptr<TEmbeddedInfo> info)
{
    if (index < 0 || index >= Count() || !info)
        return;
    infos[size_t(index)] = std::move(info);
}

std::unique_ptr<TEmbeddedInfo> TEmbeddedInfos::Take(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto taken = std::move(infos[size_t(index)]);
    // Unlike Delete, this shifts every later index down by one.
    infos.erase(infos.begin() + index);
    types.removeAt(index);
    return taken;
}

int TEmbeddedInfos::findByUid(TObjectUid uid) const
{
    for (int i = 0; i < Count(); ++i)
        if (infos[size_t(i)]->uid() == uid)
            return i;
    return -1;
}

void TEmbeddedInfos::Clear()
{
    infos.clear();
    types.clear();
}

void TEmbeddedInfos::Copy(const TEmbeddedInfos &infoList)
{
    for (int i = 0; i < infoList.Count(); ++i) {
        const int code = infoList.getEmbeddedType(i);
        auto copy = CreateEmbeddedInfo(code);
        // Unknown codes are skipped, so fewer entries than infoList has may be appended.
        if (!copy)
            continue;
        // The copy keeps the delete mark but gets a fresh uid in Add, because the class Copy never
        // carries uid.
        CopyEmbeddedInfo(code, *copy, *infoList.getEmbeddedInfo(i));
        Add(std::move(copy), TEmbeddedType(code));
    }
}
