/*
 * Turns adb's text output into device records. It reads serial-and-state lines from "adb devices"
 * and property maps from getprop. It builds readable labels from those properties and makes them
 * unique within one listing. ChooseDevice picks the install target from the list, and DeviceLines
 * prints it.
 */
#include "device/devicelist.h"

#include "app/messages.h"
#include "app/text.h"
#include "device/devicemessages.h"

#include <QSet>

namespace {
QStringList outputLines(const QString &output)
{
    QStringList lines = output.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.remove(QLatin1Char('\r'));
    return lines;
}
} // namespace

QString TDevice::caption() const
{
    // For a device in state "unauthorized" the caption is "LABEL (unauthorized)".
    return ready() ? label : QStringLiteral("%1 (%2)").arg(label, state);
}

QList<TDeviceLine> ParseDeviceList(const QString &output)
{
    QList<TDeviceLine> devices;
    for (const QString &line : outputLines(output)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips lines without a tab and lines starting with one; "SERIAL\tdevice" gives serial
        // SERIAL and state "device".
        if (tab <= 0)
            continue;
        const QString serial = line.left(tab).trimmed();
        if (!serial.isEmpty())
            devices.append({serial, line.mid(tab + 1).trimmed()});
    }
    return devices;
}

TStringMap ParseProperties(const QString &output)
{
    TStringMap properties;
    for (const QString &line : outputLines(output)) {
        QStringList parts;
        SplitText(line, QStringLiteral(": "), parts, QLatin1Char('\\'), QStringLiteral("\""));
        if (parts.size() != 2)
            continue;
        const auto unbracket = [](QString text) { return text.remove(QLatin1Char('[')).remove(QLatin1Char(']')); };
        // Every bracket is removed, so "[ro.product.model]: [X]" becomes key "ro.product.model"
        // with value "X".
        properties.Put(unbracket(parts.at(0)), unbracket(parts.at(1)));
    }
    return properties;
}

QString DeviceLabel(const TStringMap &properties, const QString &serial)
{
    const QString brand = properties.Get(QStringLiteral("ro.product.brand"));
    const QString model = properties.Get(QStringLiteral("ro.product.model"));
    if (brand.isEmpty() && model.isEmpty())
        return serial;
    // Joining and trimming keeps a lone brand or model free of a stray space.
    const QString name = QStringList{brand, model}.join(QLatin1Char(' ')).trimmed();
    return QStringLiteral("%1 (Android %2)").arg(name, properties.Get(QStringLiteral("ro.build.version.release")));
}

void MakeLabelsUnique(QList<TDevice> &devices)
{
    QSet<QString> taken;
    for (TDevice &device : devices) {
        // The first device keeps its label. With two devices labelled L and serials s1 and s2, the
        // second becomes "L [s2]", and that label is recorded as taken too.
        if (taken.contains(device.label))
            device.label += QStringLiteral(" [%1]").arg(device.serial);
        taken.insert(device.label);
    }
}

TDevice ChooseDevice(const QList<TDevice> &devices, const QString &serial)
{
    if (devices.isEmpty())
        RaiseMsg(DeviceMessages::NoDeviceConnected);
    if (serial.isEmpty()) {
        if (devices.size() > 1)
            RaiseMsg(DeviceMessages::SeveralDevices, DeviceLines(devices).trimmed());
        return devices.first();
    }
    for (const TDevice &device : devices)
        if (device.serial == serial)
            return device;
    RaiseMsg(DeviceMessages::UnknownDevice, serial);
}

QString DeviceLines(const QList<TDevice> &devices)
{
    QString lines;
    for (const TDevice &device : devices)
        lines += device.serial + QLatin1Char('\t') + device.caption() + QLatin1Char('\n');
    return lines;
}
