// The project file reader: whatever the file holds, loading either applies it or throws a
// catalogue error, and never crashes or reads out of bounds.
#include "fuzzsupport.h"

#include "app/apperror.h"
#include "project/magazine.h"
#include "project/projectfile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzTarget(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteInput(QStringLiteral("project.xml"), data, size);
    TMagazine magazine;
    try {
        (void)LoadProjectFromFile(magazine, path);
    } catch (const TAppError &) {
    }
    return 0;
}
