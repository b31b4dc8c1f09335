/*
 * Turns adb's output into a plain message by scanning a table of known markers in order. The
 * matching entry fills its message with nothing, a detail from the output or the device name.
 * Output that no marker matches is told with the bridge's own failure or error line.
 * InstallSucceeded judges install output separately.
 */
#include "device/bridgefailure.h"

#include "app/messages.h"
#include "device/devicemessages.h"

#include <QRegularExpression>

namespace {
// What fills the message's argument: nothing, the text failureDetail finds, or the device name
// passed in.
enum class TArgument { None, Detail, Device };

struct TKnownFailure {
    const char *marker; // found anywhere in the output, ignoring case
    int message;
    TArgument argument;
};

// Checked in order: the device states first, since they say why nothing was tried.
const TKnownFailure KnownFailures[] = {
    {"device unauthorized", DeviceMessages::Unauthorized, TArgument::Device},
    {"device offline", DeviceMessages::Offline, TArgument::Device},
    {"no devices/emulators found", DeviceMessages::UnknownDevice, TArgument::Device},
    {"adb: device '", DeviceMessages::UnknownDevice, TArgument::Device},   // "… 'SERIAL' not found"
    {"error: device '", DeviceMessages::UnknownDevice, TArgument::Device}, // older bridges
    {"error: device not found", DeviceMessages::UnknownDevice, TArgument::Device},
    {"INSTALL_FAILED_UPDATE_INCOMPATIBLE", DeviceMessages::SignatureMismatch, TArgument::None},
    {"INSTALL_PARSE_FAILED_INCONSISTENT_CERTIFICATES", DeviceMessages::SignatureMismatch, TArgument::None},
    {"INSTALL_FAILED_VERSION_DOWNGRADE", DeviceMessages::VersionDowngrade, TArgument::None},
    {"INSTALL_FAILED_INSUFFICIENT_STORAGE", DeviceMessages::InsufficientStorage, TArgument::None},
    {"No space left on device", DeviceMessages::InsufficientStorage, TArgument::None},
    {"INSTALL_PARSE_FAILED_", DeviceMessages::ApkRefused, TArgument::Detail},
    {"INSTALL_FAILED_INVALID_APK", DeviceMessages::ApkRefused, TArgument::Detail},
    {"INSTALL_FAILED_NO_MATCHING_ABIS", DeviceMessages::NoMatchingAbis, TArgument::Detail},
    {"INSTALL_FAILED_OLDER_SDK", DeviceMessages::OlderSdk, TArgument::Detail},
    {"INSTALL_FAILED_DEPRECATED_SDK_VERSION", DeviceMessages::DeprecatedSdk, TArgument::Detail},
    {"INSTALL_FAILED_USER_RESTRICTED", DeviceMessages::UserRestricted, TArgument::Detail},
    {"INSTALL_FAILED_ABORTED", DeviceMessages::UserRestricted, TArgument::Detail},
};

QStringList nonEmptyLines(const QString &output)
{
    QStringList lines;
    // Carriage returns are dropped and each line trimmed, so CRLF output and indented lines
    // compare as plain text.
    for (QString line : output.split(QLatin1Char('\n'))) {
        line = line.remove(QLatin1Char('\r')).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The words between "Failure [" and "]", else the first line that names the marker.
QString failureDetail(const QString &output, const QString &marker)
{
    // For "Failure [INSTALL_FAILED_OLDER_SDK: Requires newer sdk]" the capture is
    // "INSTALL_FAILED_OLDER_SDK: Requires newer sdk". The first bracketed failure in the output
    // wins, wherever the marker was found.
    static const QRegularExpression bracketed(QStringLiteral("Failure \\[([^\\]]*)\\]"));
    const QRegularExpressionMatch match = bracketed.match(output);
    if (match.hasMatch())
        return match.captured(1).trimmed();
    for (const QString &line : nonEmptyLines(output))
        if (line.contains(marker, Qt::CaseInsensitive))
            return line;
    // The marker itself becomes the detail when no single line holds it.
    return marker;
}

// The line saying what went wrong: the bridge's failure or error line, else its last line.
QString bridgeLine(const QString &output)
{
    const QStringList lines = nonEmptyLines(output);
    // The first such line wins; "Failure" is matched anywhere in any case, "adb:" and "error:"
    // only at the start.
    for (const QString &line : lines)
        if (line.contains(QLatin1String("Failure"), Qt::CaseInsensitive) || line.startsWith(QLatin1String("adb:"))
            || line.startsWith(QLatin1String("error:")))
            return line;
    return lines.isEmpty() ? QString() : lines.last();
}
} // namespace

QString ExplainBridgeFailure(const QString &output, const QString &device)
{
    // The first marker found decides. With "INSTALL_PARSE_FAILED_INCONSISTENT_CERTIFICATES" in the
    // output, the earlier entry gives SignatureMismatch before the general "INSTALL_PARSE_FAILED_"
    // entry can give ApkRefused.
    for (const TKnownFailure &known : KnownFailures) {
        const QString marker = QLatin1String(known.marker);
        if (!output.contains(marker, Qt::CaseInsensitive))
            continue;
        switch (known.argument) {
        case TArgument::None:
            return Msg(known.message);
        case TArgument::Detail:
            return Msg(known.message, failureDetail(output, marker));
        case TArgument::Device:
            return Msg(known.message, device);
        }
    }
    const QString line = bridgeLine(output);
    // Blank output gives an empty bridge line, so the message states that adb gave no answer.
    return Msg(DeviceMessages::InstallFailed, line.isEmpty() ? QStringLiteral("no answer from adb") : line);
}

bool InstallSucceeded(const QString &output, int exitCode)
{
    if (exitCode != 0)
        return false;
    const QStringList lines = nonEmptyLines(output);
    // A zero exit code alone is not enough: some line must read exactly "Success" and no "Failure
    // [" may appear anywhere.
    return lines.contains(QStringLiteral("Success")) && !output.contains(QLatin1String("Failure ["));
}
