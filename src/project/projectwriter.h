#pragma once

#include "model/custominfo.h"
#include "model/imageinfo.h"

#include <functional>

class TUser;
class QDomElement;
class TXmlHelper;

// Builds the project document: settings, cover, custom properties and pages in order.
class TProjectWriter {
public:
    // Turns a media path into the path the document stores (the package gives renamed files
    // their new names); the identity when not set.
    using TPathMapper = std::function<QString(const QString &path)>;

    TProjectWriter(const TUser &user, const TCustomInfoList &customProperties, const TImageInfoList &pages);
    void setPathMapper(TPathMapper mapper) { fPathMapper = std::move(mapper); }

    // Fills a write-mode helper that has no root yet.
    void Write(TXmlHelper &xml) const;

    // "True"/"False" as the project file spells booleans.
    static QString BoolText(bool value);
    // "." and exactly two decimals, cut rather than rounded.
    static QString DecimalText(double value);

private:
    QString mapped(const QString &path) const;
    void writeConfig(TXmlHelper &xml) const;
    void writeCover(TXmlHelper &xml) const;
    void writePages(TXmlHelper &xml) const;
    void writeObject(TXmlHelper &xml, QDomElement &parent, int type, TEmbeddedInfo &info) const;

    const TUser &fUser;
    const TCustomInfoList &fCustomProperties;
    const TImageInfoList &fPages;
    TPathMapper fPathMapper;
};
