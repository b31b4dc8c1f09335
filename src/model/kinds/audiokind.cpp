/*
 * Describes the audio page object for reading, writing and media gathering. Its file sits in the
 * element's own value and is resolved or written as a media path only when the resource type is
 * ert_FromFile; any other type keeps the text as stored.
 */
#include "model/objectkind.h"
#include "model/objectmessages.h"

namespace {
class TAudioKind : public TRecordKind<TAudioEmbeddedInfo, et_Audio> {
public:
    void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const override
    {
        TAudioEmbeddedInfo &audio = as(info);
        // Set before the file, since the next line's choice tests it.
        audio.setResourceType(TEmbeddedResourceType(in.number(QLatin1StringView("resourceType"))));
        audio.setResourceFile(audio.resourceType() == ert_FromFile ? in.path(in.value()) : in.value());
    }

    void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile) const override
    {
        const TAudioEmbeddedInfo &audio = as(info);
        out.number(QLatin1StringView("resourceType"), audio.resourceType());
        if (audio.resourceType() == ert_FromFile)
            out.pathValue(audio.resourceFile());
        else
            out.value(audio.resourceFile());
    }

    // A web address is no file of ours.
    QList<TObjectMedia> media(TEmbeddedInfo &info, TMediaUse) const override
    {
        // The same single entry serves both the package and the assets.
        if (as(info).resourceType() != ert_FromFile)
            return {};
        return {{as(info).resourceFile(), false, QStringLiteral("embedded_audio"), ObjectMessages::CopyAudioFailed,
                 [](TEmbeddedInfo &o, const QString &copy) { as(o).setResourceFile(copy); }}};
    }
};
} // namespace

const TObjectKind &AudioKind()
{
    static const TAudioKind kind;
    return kind;
}
