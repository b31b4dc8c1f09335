#pragma once

#include "publish/publish.h"

#include <QString>

#include <optional>

// What the user chose for one build, before the defaults the build wizard applies.
struct TPublishChoice {
    QString storeFile;
    QString storePassword;
    std::optional<QString> alias;       // the keystore's file name in lower case when absent
    std::optional<QString> keyPassword; // the store password when absent
    QString destPath;
    std::optional<QString> publisherId; // present: the reader with ads
    TSigningSchemes schemes{};          // v1 alone unless v2 or v3 is chosen
};

// Checks the choice and fills the build's params the way the wizard does. Throws TAppError with
// the catalogue text of the first missing or wrong entry.
[[nodiscard]] TPublishParams MakePublishParams(const TPublishChoice &choice);
