/*
 * Describes the text page object, which has no media files. Each style field maps to one attribute
 * and the text itself to the element's value. The writer gets the font size and colours through
 * their own calls, so each file can render them its own way.
 */
#include "model/objectkind.h"
#include "model/textembeddedinfo.h"

namespace {
class TTextKind : public TRecordKind<TTextEmbeddedInfo, et_Text> {
public:
    void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const override
    {
        TTextEmbeddedInfo &text = as(info);
        // The fallbacks match a new object's initial values, so a missing attribute reads the same
        // as a fresh text box; the background falls back to White.
        text.setFontType(in.numberOr(QLatin1StringView("fontType"), 0));
        text.setFontSize(in.numberOr(QLatin1StringView("fontSize"), 12));
        text.setFontColor(in.numberOr(QLatin1StringView("fontColor"), 0));
        // The flags are read without a fallback value.
        text.setBold(in.flag(QLatin1StringView("bold")));
        text.setItalic(in.flag(QLatin1StringView("italic")));
        text.setUnderline(in.flag(QLatin1StringView("underline")));
        text.setFillBackground(in.flag(QLatin1StringView("fillBackground")));
        text.setBackgroundColor(in.numberOr(QLatin1StringView("backgroundColor"), TTextEmbeddedInfo::White));
        text.setText(in.value());
    }

    void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile) const override
    {
        const TTextEmbeddedInfo &text = as(info);
        out.number(QLatin1StringView("fontType"), text.fontType());
        out.fontSize(QLatin1StringView("fontSize"), text.fontSize());
        out.color(QLatin1StringView("fontColor"), text.fontColor());
        out.flag(QLatin1StringView("bold"), text.Bold());
        out.flag(QLatin1StringView("italic"), text.Italic());
        out.flag(QLatin1StringView("underline"), text.Underline());
        out.flag(QLatin1StringView("fillBackground"), text.fillBackground());
        out.color(QLatin1StringView("backgroundColor"), text.backgroundColor());
        out.value(text.text());
    }
};
} // namespace

const TObjectKind &TextKind()
{
    static const TTextKind kind;
    return kind;
}
