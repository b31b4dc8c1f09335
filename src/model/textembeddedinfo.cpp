#include "model/textembeddedinfo.h"

#include "app/messages.h"
#include "model/color.h"
#include "model/objectmessages.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <iterator>

namespace {
// Font sizes are points on a 96 dpi screen, as the editor shows them.
constexpr int DotsPerMeter96Dpi = 3780;

// The phone's own family first; where it is not installed, the generic family the reader
// asks its browser for, so a serif text never shows in the editor's default sans face.
struct TFontChoice {
    const char *family;
    const char *generic;
    QFont::StyleHint hint;
};

const TFontChoice *fontChoice(int fontType)
{
    static const TFontChoice choices[] = {
        {"Droid Serif", "serif", QFont::Serif},
        {"Droid Sans", "sans-serif", QFont::SansSerif},
        {"Droid Sans Mono", "monospace", QFont::Monospace},
    };
    return fontType >= 0 && fontType < int(std::size(choices)) ? &choices[fontType] : nullptr;
}
} // namespace

TTextEmbeddedInfo::TTextEmbeddedInfo() : Ftext(Messages.value(ObjectMessages::DefaultText))
{
}

void TTextEmbeddedInfo::Copy(const TTextEmbeddedInfo &info)
{
    TEmbeddedInfo::Copy(info);
    Ftext = info.Ftext;
    FfontType = info.FfontType;
    FfillBackground = info.FfillBackground;
    FfontSize = info.FfontSize;
    FItalic = info.FItalic;
    FbackgroundColor = info.FbackgroundColor;
    FfontColor = info.FfontColor;
    FBold = info.FBold;
    FUnderline = info.FUnderline;
}

QByteArray TTextEmbeddedInfo::drawText(int width, int height) const
{
    QImage surface(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    surface.setDotsPerMeterX(DotsPerMeter96Dpi);
    surface.setDotsPerMeterY(DotsPerMeter96Dpi);
    // Without a fill the background is fully transparent; the letters are drawn opaque on it.
    surface.fill(FfillBackground ? ColorFromValue(FbackgroundColor) : QColor(Qt::transparent));
    {
        QPainter painter(&surface);
        QFont font = painter.font();
        if (const TFontChoice *choice = fontChoice(FfontType)) {
            font.setFamilies({QString::fromLatin1(choice->family), QString::fromLatin1(choice->generic)});
            font.setStyleHint(choice->hint);
        }
        if (FfontSize > 0)
            font.setPointSize(FfontSize);
        font.setBold(FBold);
        font.setItalic(FItalic);
        font.setUnderline(FUnderline);
        painter.setFont(font);
        painter.setPen(ColorFromValue(FfontColor));
        const QRect box(0, 0, surface.width(), surface.height());
        painter.setClipRect(box);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Ftext);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    surface.save(&buffer, "PNG");
    return png;
}
