#pragma once

#include "model/custominfo.h"
#include "model/imageinfo.h"
#include "model/projectsettings.h"

#include <functional>

class QIODevice;
class QXmlStreamWriter;

// Writes the project document: settings, cover, custom properties and pages in order.
// Element values are CDATA sections, as the XML access layer writes them; the document is
// streamed out, since a tree for thousands of pages would cost seconds.
class TProjectWriter {
public:
    // Turns a media path into the path the document stores (the package gives renamed files
    // their new names); the identity when not set.
    using TPathMapper = std::function<QString(const QString &path)>;

    TProjectWriter(const TProjectSettings &settings, const TCustomInfoList &customProperties,
                   const TImageInfoList &pages);
    void setPathMapper(TPathMapper mapper) { fPathMapper = std::move(mapper); }

    // Throws TAppError when the device refuses the data.
    void Write(QIODevice &device) const;
    QByteArray toByteArray() const;

    // "True"/"False" as the project file spells booleans.
    static QString BoolText(bool value);
    // "." and exactly two decimals, cut rather than rounded.
    static QString DecimalText(double value);

private:
    class TProjectObjectFields;
    QString mapped(const QString &path) const;
    void writeConfig(QXmlStreamWriter &xml) const;
    void writeCover(QXmlStreamWriter &xml) const;
    void writePages(QXmlStreamWriter &xml) const;
    void writeObject(QXmlStreamWriter &xml, int type, TEmbeddedInfo &info) const;

    const TProjectSettings &fSettings;
    const TCustomInfoList &fCustomProperties;
    const TImageInfoList &fPages;
    TPathMapper fPathMapper;
};
