/*
 * Describes the picture page object: its source file from the imageSource attribute, a click type,
 * and a click description in the element's value. Its one media entry is marked as a picture and
 * keeps the same prefix, message and relocation for both uses.
 */
#include "app/folders.h"
#include "model/objectkind.h"
#include "model/objectmessages.h"

namespace {
class TImageKind : public TRecordKind<TImageEmbeddedInfo, et_Image> {
public:
    void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const override
    {
        TImageEmbeddedInfo &image = as(info);
        // A picture is always file-based, whatever was stored.
        image.setResourceType(ert_FromFile);
        image.setResourceFile(in.path(in.text(QLatin1StringView("imageSource"))));
        // Narrowed to 8 bits, so a stored 257 becomes 1.
        image.setClickType(quint8(in.number(QLatin1StringView("clickType"))));
        image.setClickDesc(in.value());
    }

    void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile) const override
    {
        const TImageEmbeddedInfo &image = as(info);
        out.path(QLatin1StringView("imageSource"), image.resourceFile());
        out.number(QLatin1StringView("clickType"), image.clickType());
        out.value(image.clickDesc());
    }

    QList<TObjectMedia> media(TEmbeddedInfo &info, TMediaUse use) const override
    {
        QString file = as(info).resourceFile();
        // A picture object without a picture shows the placeholder in the app.
        if (file.isEmpty() && use == TMediaUse::ReaderAssets)
            file = ProgramFolder() + QStringLiteral("Resources/image.bmp");
        // For the package an empty path is listed as it is.
        return {{file, true, QStringLiteral("embedded_image"), ObjectMessages::CopyPictureFailed,
                 [](TEmbeddedInfo &o, const QString &copy) { as(o).setResourceFile(copy); }}};
    }
};
} // namespace

const TObjectKind &ImageKind()
{
    static const TImageKind kind;
    return kind;
}
