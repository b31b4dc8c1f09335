#pragma once

#include "model/stringmap.h"

#include <QList>
#include <QString>

// One device the debug bridge reports.
struct TDevice {
    QString serial;
    QString state; // "device" when ready; "unauthorized", "offline", "no permissions …" otherwise
    QString label; // readable name, unique within one listing

    bool ready() const { return state == QLatin1String("device"); }
    // The label, followed by the state when the device cannot take an install.
    QString caption() const;
};

struct TDeviceLine {
    QString serial;
    QString state;
};

// The lines of "adb devices" holding a serial, a tab and a state. The header, the server's
// start-up notes and blank lines carry no tab and are skipped.
QList<TDeviceLine> ParseDeviceList(const QString &output);

// "[key]: [value]" lines of "adb shell getprop"; other lines, and values that themselves
// hold ": ", are ignored.
TStringMap ParseProperties(const QString &output);

// "Brand Model (Android release)"; the serial when the phone gave neither brand nor model.
QString DeviceLabel(const TStringMap &properties, const QString &serial);

// Gives a label that an earlier device already has its serial in brackets, so two phones
// of one model stay two entries.
void MakeLabelsUnique(QList<TDevice> &devices);

// The device an install goes to: the one named by serial, or the only one connected when
// serial is empty. Throws TAppError when there is none, or several and none named.
TDevice ChooseDevice(const QList<TDevice> &devices, const QString &serial);

// "SERIAL<tab>caption", one line per device.
QString DeviceLines(const QList<TDevice> &devices);
