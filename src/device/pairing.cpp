/*
 * Pairs and connects a phone for wireless debugging. ReadPairParams checks what was typed, and
 * PairAndConnect runs "adb pair" and reads the phone's guid from the answer. The connection
 * address comes from the given port or from "adb mdns services" via ConnectAddressFromServices,
 * and "adb connect" then uses it. Each step is judged by the exit code and the bridge's text.
 */
#include "device/pairing.h"

#include "app/apperror.h"
#include "app/messages.h"
#include "app/process.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"

#include <QRegularExpression>

namespace {
constexpr int PairTimeoutMs = 60 * 1000;
constexpr int ConnectTimeoutMs = 30 * 1000;

QString lastLine(const QString &output)
{
    const QStringList lines = output.trimmed().split(QLatin1Char('\n'));
    // Trimming first keeps a trailing newline from giving an empty last line; blank output gives
    // an empty string.
    return lines.last().trimmed();
}

bool validPort(int port)
{
    // TCP ports run from 1 to 65535.
    return port > 0 && port < 65536;
}

QString address(const QString &host, int port)
{
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

int runBridge(const QStringList &arguments, QString &output, int timeoutMs,
              const std::function<void(const QString &)> &outputLine)
{
    TRunOptions options;
    options.timeoutMs = timeoutMs;
    options.outputLine = outputLine;
    return TAdbTool::Run(arguments, output, options);
}

// "connected to …" and "already connected to …" are the bridge's words for success; it
// returns 0 for some failures as well.
bool connectSucceeded(const QString &output)
{
    const QString line = lastLine(output);
    return line.startsWith(QLatin1String("connected to")) || line.startsWith(QLatin1String("already connected to"));
}
} // namespace

TPairParams ReadPairParams(const QString &hostAndPort, const QString &code, int connectPort)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*([A-Za-z0-9.\\-]+|\\[[0-9A-Fa-f:]+\\]):([0-9]{1,5})\\s*$"));
    const QRegularExpressionMatch match = form.match(hostAndPort);
    TPairParams params;
    // Five digits allow up to 99999, so validPort also rejects 0 and 65536 upward; a connect port
    // of 0 means it is discovered later.
    if (!match.hasMatch() || !validPort(match.captured(2).toInt()) || (connectPort != 0 && !validPort(connectPort)))
        RaiseMsg(DeviceMessages::BadPairAddress);
    params.host = match.captured(1);
    params.pairPort = match.captured(2).toInt();
    params.code = code.trimmed();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(params.code).hasMatch())
        RaiseMsg(DeviceMessages::BadPairCode);
    params.connectPort = connectPort;
    return params;
}

QString ConnectAddressFromServices(const QString &servicesOutput, const QString &guid)
{
    for (const QString &line : servicesOutput.split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        if (fields.size() == 3 && fields.at(0).startsWith(guid)
            && fields.at(1).startsWith(QLatin1String("_adb-tls-connect._tcp")))
            return fields.at(2).trimmed();
    }
    return {};
}

QString PairAndConnect(const TPairParams &params, const std::function<void(const QString &)> &outputLine)
{
    const QString pairAddress = address(params.host, params.pairPort);
    QString output;
    const int pairExit =
        runBridge({QStringLiteral("pair"), pairAddress, params.code}, output, PairTimeoutMs, outputLine);
    // A bridge without the pair command prints "unknown command"; the message shows the second
    // line of "adb version", or nothing when there is none.
    if (output.contains(QLatin1String("unknown command"))) {
        QString version;
        runBridge({QStringLiteral("version")}, version, ConnectTimeoutMs, {});
        RaiseMsg(DeviceMessages::PairUnsupported, version.split(QLatin1Char('\n')).value(1).trimmed());
    }
    static const QRegularExpression paired(QStringLiteral("Successfully paired to \\S+ \\[guid=([^\\]]+)\\]"));
    const QRegularExpressionMatch match = paired.match(output);
    // Needs both a zero exit code and the "Successfully paired to … [guid=…]" line, whose guid
    // finds the phone in service discovery.
    if (pairExit != 0 || !match.hasMatch())
        RaiseMsg(DeviceMessages::PairFailed, pairAddress, lastLine(output));

    QString connectAddress;
    // A given connect port is used with the pairing host; otherwise the discovered address is used
    // as it stands.
    if (params.connectPort != 0) {
        connectAddress = address(params.host, params.connectPort);
    } else {
        QString services;
        runBridge({QStringLiteral("mdns"), QStringLiteral("services")}, services, ConnectTimeoutMs, {});
        connectAddress = ConnectAddressFromServices(services, match.captured(1));
        if (connectAddress.isEmpty())
            RaiseMsg(DeviceMessages::ConnectPortUnknown, pairAddress);
    }
    const int connectExit =
        runBridge({QStringLiteral("connect"), connectAddress}, output, ConnectTimeoutMs, outputLine);
    if (connectExit != 0 || !connectSucceeded(output))
        RaiseMsg(DeviceMessages::ConnectFailed, connectAddress, lastLine(output));
    return connectAddress;
}
