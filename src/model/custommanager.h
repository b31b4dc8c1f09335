#pragma once

#include "model/custominfo.h"

// Keeps the custom properties between runs in the data folder's "custom.xml".
class TCustomManager {
public:
    // The data folder's custom.xml.
    static QString DefaultFileName();
    // An empty fileName means the default file. A missing file gives an empty content.
    // Throws TAppError when the file exists but is not well-formed XML.
    static TCustomContent LoadFromSingleFile(const QString &fileName = {});
    // Writes nothing for an empty content, so the previous file survives.
    static void SaveToSingleFile(const TCustomContent &customContent, const QString &fileName = {});
};
