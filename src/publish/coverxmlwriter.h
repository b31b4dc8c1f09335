#pragma once

#include "model/coverconfig.h"

#include <QString>

class QIODevice;

// cover.xml: the cover screen switches, the reader's interface strings, author, blog, contact
// and the custom properties. Texts lose every "<![CDATA[" and "]]>".
class TCoverXmlWriter {
public:
    explicit TCoverXmlWriter(const TCoverConfig &config) : fConfig(config) {}
    void write(QIODevice &device) const;

private:
    const TCoverConfig &fConfig;
};

// Converts the cover picture to cover.png beside target when the cover is on
// (MediaMessages::FileMissing when it is missing, PublishMessages::CopyCoverFailed when it
// cannot be written), then writes cover.xml at target.
void WriteCoverXml(const TCoverConfig &config, const QString &target);
