#pragma once

#include <QString>

#include <functional>

// What pairing a phone over Wi-Fi needs: the address and port and the six-digit code the
// phone shows under "Pair device with pairing code", and optionally the port it shows under
// "Wireless debugging" for connecting (found by the bridge's service discovery when left 0).
struct TPairParams {
    QString host;
    int pairPort = 0;
    QString code;
    int connectPort = 0;
};

// Reads "HOST:PORT" and the code, as typed; throws TAppError with what to enter.
TPairParams ReadPairParams(const QString &hostAndPort, const QString &code, int connectPort = 0);

// Runs "adb pair HOST:PORT CODE", then "adb connect" to the phone's connection address.
// Returns that address, which is the device's serial from then on. Throws TAppError in plain words.
// Each line the bridge prints goes to outputLine.
QString PairAndConnect(const TPairParams &params, const std::function<void(const QString &)> &outputLine = {});

// The connection address the bridge's service discovery lists for the paired phone "guid".
QString ConnectAddressFromServices(const QString &servicesOutput, const QString &guid);
