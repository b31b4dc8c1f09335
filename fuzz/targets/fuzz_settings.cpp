// The settings reader, both forms: the first byte chooses the XML file or the legacy INI file.
#include "fuzzsupport.h"

#include "app/apperror.h"
#include "settings/user.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzTarget(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The low bit of the first byte picks the legacy INI reader; the remaining bytes become the
    // file.
    const bool legacy = data[0] & 1;
    const QString base = Scratch() + QStringLiteral("UserConfig");
    // All three names are removed first, so that no file left by an earlier input, in either form,
    // is read with this one.
    QFile::remove(base + QStringLiteral(".xml"));
    QFile::remove(base + QStringLiteral(".ini"));
    QFile::remove(base + QStringLiteral(".xml.unreadable"));
    (void)WriteInput(legacy ? QStringLiteral("UserConfig.ini") : QStringLiteral("UserConfig.xml"), data + 1, size - 1);
    TUser user(base);
    try {
        if (legacy)
            user.LoadConfigs_old();
        else
            user.LoadConfigs();
    } catch (const TAppError &) {
    }
    return 0;
}
