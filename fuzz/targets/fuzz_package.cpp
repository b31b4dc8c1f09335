// The package importer on hostile archives: it refuses or imports, never writes outside the
// import folder, and never crashes. Limits are small so a bomb is refused quickly.
#include "fuzzsupport.h"

#include "app/apperror.h"
#include "app/prompter.h"
#include "project/magazine.h"
#include "project/package.h"

namespace {

class TYesPrompter : public TPrompter {
public:
    Answer ask(const QString &, Buttons) override { return Answer::Yes; }
    std::optional<QString> askText(const QString &, const QString &, bool) override { return std::nullopt; }
    void tell(const QString &, Kind) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzTarget(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteInput(QStringLiteral("gift.amp"), data, size);
    TMagazine magazine;
    TYesPrompter prompter;
    TPackageLimits limits;
    limits.maxTotalBytes = 8 << 20;
    limits.maxEntries = 200;
    try {
        (void)ImportPackage(magazine, path, prompter, limits);
    } catch (const TAppError &) {
    }
    return 0;
}
