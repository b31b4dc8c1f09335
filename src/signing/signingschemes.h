#pragma once

#include <QString>

// The APK signature schemes a build signs with. v1 is always among them: the reader installs
// from Android 5 on, and Android 5 and 6 know no other scheme.
struct TSigningSchemes {
    bool v2 = false;
    bool v3 = false;

    // v2 or v3 chosen: the APK signer signs, and the app targets the newest Android.
    [[nodiscard]] bool beyondV1() const { return v2 || v3; }
    // The Android level the app declares as its target: every Android from 5 to 16 installs the
    // classic one; Android 11 and later refuse an app that targets 30 or more without v2 or v3.
    [[nodiscard]] int targetSdk() const { return beyondV1() ? ModernTargetSdk : ClassicTargetSdk; }
    // "v1", "v1,v2,v3", ...
    [[nodiscard]] QString text() const;

    static constexpr int ClassicTargetSdk = 29;
    static constexpr int ModernTargetSdk = 35;
};

// Reads a comma-separated list such as "v1,v2,v3" (any order, case and spacing). Throws
// TAppError naming what is wrong: an unknown scheme, or a list without v1.
[[nodiscard]] TSigningSchemes ParseSigningSchemes(const QString &text);
