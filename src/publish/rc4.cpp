/*
 * The constructor runs the key scheduling once; apply keeps fI, fJ and the state between calls, so
 * data split over several calls comes out as it would from one call.
 */
#include "publish/rc4.h"

#include "app/apperror.h"

#include <utility>

TRc4::TRc4(QByteArrayView key)
{
    if (key.size() < 1 || key.size() > 256)
        throw TAppError(QStringLiteral("RC4: Invalid key length"));
    for (int i = 0; i < 256; ++i)
        fState[i] = std::uint8_t(i);
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        // The key repeats over the 256 steps, and the uint8_t cast keeps j within 0 to 255.
        j = std::uint8_t(j + fState[i] + std::uint8_t(key[i % key.size()]));
        std::swap(fState[i], fState[j]);
    }
}

void TRc4::apply(QByteArray &data)
{
    char *bytes = data.data();
    for (qsizetype n = 0; n < data.size(); ++n) {
        fI = std::uint8_t(fI + 1);
        fJ = std::uint8_t(fJ + fState[fI]);
        std::swap(fState[fI], fState[fJ]);
        bytes[n] = char(std::uint8_t(bytes[n]) ^ fState[std::uint8_t(fState[fI] + fState[fJ])]);
    }
}
