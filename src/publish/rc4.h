#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

// The RC4 stream cipher: key scheduling over a 256-byte state, then the keystream XORed onto
// the data. The template code files are enciphered with it. Enciphering and deciphering are
// the same operation.
class TRc4 {
public:
    // Keys of 1 to 256 bytes; any other length raises TAppError "RC4: Invalid key length".
    explicit TRc4(QByteArrayView key);

    // Runs the keystream on from where the previous call stopped.
    void apply(QByteArray &data);

private:
    std::array<std::uint8_t, 256> fState{};
    std::uint8_t fI = 0;
    std::uint8_t fJ = 0;
};
