/*
 * Describes the link page object, storing its link type as a number and its destination as the
 * element's own value. It keeps the base class's empty media list, so no files follow a link.
 */
#include "model/objectkind.h"

namespace {
class TLinkKind : public TRecordKind<TLinkEmbeddedInfo, et_Link> {
public:
    void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const override
    {
        as(info).setLinkType(TEmbeddedLinkType(in.number(QLatin1StringView("linkType"))));
        as(info).setLinkDest(in.value());
    }

    void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile) const override
    {
        out.number(QLatin1StringView("linkType"), as(info).linkType());
        out.value(as(info).linkDest());
    }
};
} // namespace

const TObjectKind &LinkKind()
{
    static const TLinkKind kind;
    return kind;
}
