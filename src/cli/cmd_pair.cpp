// quirell-cli pair: pairs a phone over Wi-Fi with its pairing code and connects it.
#include "cli/clicommand.h"

#include "device/pairing.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {
// Pairs and connects a phone, then prints the serial on stdout. It returns 0, or the parse exit
// code when the two positional arguments are not given.
int runPair(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("HOST:PORT"),
                                 QStringLiteral("Address and port shown under \"Pair device with pairing code\"."));
    parser.addPositionalArgument(QStringLiteral("CODE"), QStringLiteral("The six-digit pairing code."));
    const QCommandLineOption connectPort(
        QStringLiteral("connect-port"),
        QStringLiteral("The port shown under \"Wireless debugging\"; found on the network when left out."),
        QStringLiteral("PORT"));
    parser.addOption(connectPort);
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("pair"), args, [&] { return parser.positionalArguments().size() == 2; },
            QStringLiteral("give the address with its port and the pairing code.")))
        return *exit;
    // 0 stands for a left-out --connect-port, in which case, per the option text, the port is
    // looked for on the network.
    int port = 0;
    if (parser.isSet(connectPort)) {
        bool numeric = false;
        port = parser.value(connectPort).toInt(&numeric);
        if (!numeric)
            port = -1; // refused by ReadPairParams with the address text
    }
    // Argument 0 is HOST:PORT and argument 1 the pairing code; ReadPairParams splits and checks
    // both.
    const TPairParams params =
        ReadPairParams(parser.positionalArguments().at(0), parser.positionalArguments().at(1), port);
    QTextStream err(stderr);
    // Progress lines go to stderr, indented by two spaces, so that stdout holds only the serial
    // printed next.
    const QString serial = PairAndConnect(params, [&](const QString &line) { err << "  " << line << Qt::endl; });
    QTextStream(stdout) << serial << '\n';
    return 0;
}

const TCliCommandRegistration registration({
    QStringLiteral("pair"),
    QStringLiteral("HOST:PORT CODE [--connect-port PORT]"),
    QStringLiteral("Pairs a phone (Android 11 or later) over Wi-Fi with its pairing code and connects it; "
                   "prints the serial it is listed under."),
    runPair,
});
} // namespace
