#pragma once

#include <QString>

// A fresh password for a new keystore, from the system's random source: 16 letters and digits
// without the look-alikes 0/O and 1/l/I, so it can be copied by hand.
[[nodiscard]] QString NewKeystorePassword();
