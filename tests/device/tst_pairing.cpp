/*
 * Checks ReadPairParams and PairAndConnect through a TFakeBridge. ReadPairParams validates a typed
 * pairing address, a six-digit code and an optional connection port. PairAndConnect runs "pair"
 * and then "connect", and returns the serial of the connected phone. When no connection port is
 * typed, the connect address is read from the mdns listing in mdns.txt. Failures are thrown as
 * TAppError, whose text failureText collects and compares with a message from the English file.
 */
#include "app/apperror.h"
#include "app/messages.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"
#include "device/pairing.h"
#include "support/fakebridge.h"

#include <QTest>

namespace {
// Success line of pair; it must reach PairAndConnect's line callback without its newline.
const QString Paired = "Successfully paired to 192.168.1.5:37123 [guid=adb-R58M1234ABC-Xk2mQz]\n";
const QString Services = "List of discovered mdns services\n"
                         "adb-R58M1234ABC-Xk2mQz\t_adb-tls-connect._tcp.\t192.168.1.5:41235\n"
                         "adb-R58M1234ABC-Xk2mQz\t_adb-tls-pairing._tcp.\t192.168.1.5:37123\n";
// Version output whose second line the unsupported-pairing message quotes.
const QString OldVersion = "Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\n"
                           "Installed as /usr/lib/android-sdk/platform-tools/adb\n";

// Returns the text of a TAppError thrown by the operation, or an empty string when it finishes
// without one. Any other exception passes through.
QString failureText(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const TAppError &e) {
        return e.text();
    }
    return {};
}
} // namespace

// Pairing a phone over Wi-Fi: "adb pair", then "adb connect" to the address the phone serves.
class TestPairing : public QObject {
    Q_OBJECT
    std::unique_ptr<TFakeBridge> bridge;

private slots:
    // Loads the English messages. The check stops the run early if they came out empty, since
    // empty texts would then equal the empty result of an accepted input.
    void initTestCase()
    {
        QVERIFY(LoadMessages(Messages, MessageCount - 1, QUIRELL_PROGRAM_DIR "/Language/English.lng", "Strings"));
        QVERIFY(!Messages.at(DeviceMessages::PairFailed).isEmpty());
    }
    void init() { bridge = std::make_unique<TFakeBridge>(); }
    void cleanup() { bridge.reset(); }

    // A connectPort of 0 means none was typed, and -1 is refused. Blanks around the address and
    // code are trimmed. Ports above 65535, text after the port such as a second argument, and
    // codes that are not six digits are refused.
    void typedValues_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("connectPort");
        QTest::addColumn<int>("message"); // 0: accepted
        QTest::newRow("address and code") << "192.168.1.5:37123"
                                          << "482913" << 0 << 0;
        QTest::newRow("host name, blanks around") << " pixel.local:37123 "
                                                  << " 482913 " << 41235 << 0;
        QTest::newRow("no port") << "192.168.1.5"
                                 << "482913" << 0 << DeviceMessages::BadPairAddress;
        QTest::newRow("port out of range") << "192.168.1.5:70000"
                                           << "482913" << 0 << DeviceMessages::BadPairAddress;
        QTest::newRow("argument smuggled in") << "192.168.1.5:1 --x"
                                              << "482913" << 0 << DeviceMessages::BadPairAddress;
        QTest::newRow("bad connection port") << "192.168.1.5:37123"
                                             << "482913" << -1 << DeviceMessages::BadPairAddress;
        QTest::newRow("five digits") << "192.168.1.5:37123"
                                     << "48291" << 0 << DeviceMessages::BadPairCode;
        QTest::newRow("letters") << "192.168.1.5:37123"
                                 << "48a913" << 0 << DeviceMessages::BadPairCode;
    }
    void typedValues()
    {
        QFETCH(QString, address);
        QFETCH(QString, code);
        QFETCH(int, connectPort);
        QFETCH(int, message);
        // For valid input ReadPairParams returns normally, so the text stays empty and matches row
        // message 0.
        const QString text = failureText([&] { ReadPairParams(address, code, connectPort); });
        QCOMPARE(text, message ? Msg(message) : QString());
    }

    // With a port of 0 the connect port comes from Services, giving 41235. A typed 40001 is joined
    // to the pairing host instead.
    void pairsAndConnects_data()
    {
        QTest::addColumn<int>("connectPort");
        QTest::addColumn<QString>("connectCall");
        QTest::newRow("address found on the network") << 0 << "connect 192.168.1.5:41235";
        QTest::newRow("connection port typed") << 40001 << "connect 192.168.1.5:40001";
    }
    void pairsAndConnects()
    {
        QFETCH(int, connectPort);
        QFETCH(QString, connectCall);
        // The address after "connect " is the expected serial, and the scripted answers name it
        // too.
        const QString address = connectCall.section(' ', 1);
        bridge->answer("pair.txt", Paired);
        bridge->answer("mdns.txt", Services);
        bridge->answer("connect.txt", "connected to " + address + "\n");
        // devices.txt below lists no device, so the single device listed at the end comes from
        // this connect.adds line once connect has run.
        QFile adds(bridge->scenarioFile("connect.adds"));
        QVERIFY(adds.open(QIODevice::WriteOnly));
        adds.write((address + "\tdevice\n").toUtf8());
        adds.close();
        bridge->answer("devices.txt", "List of devices attached\n");
        bridge->answerProperties(address, PropertiesOutput("Google", "Pixel 7", "14"));

        QStringList lines;
        // The callback receives each line of bridge output, and the return value is the connected
        // address.
        const QString serial = PairAndConnect(ReadPairParams("192.168.1.5:37123", "482913", connectPort),
                                              [&](const QString &line) { lines << line; });
        QCOMPARE(serial, address);
        QCOMPARE(bridge->calls().first(), QString("pair 192.168.1.5:37123 482913"));
        QCOMPARE(bridge->calls().last(), connectCall);
        QVERIFY(lines.contains(Paired.trimmed()));
        // The phone is listed from then on.
        const QList<TDevice> devices = TAdbTool().listDevices();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().serial, address);
        QCOMPARE(devices.first().caption(), QString("Google Pixel 7 (Android 14)"));
    }

    // Each row gives pair output and exit code, the mdns listing, connect output and exit code,
    // and the expected message.
    void failuresInPlainWords_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("pairExit");
        QTest::addColumn<QString>("services");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("connectExit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong code") << "Failed: Wrong password or connection was dropped.\n"
                                    << 1 << ""
                                    << "" << 0
                                    << Msg(DeviceMessages::PairFailed, QString("192.168.1.5:37123"),
                                           QString("Failed: Wrong password or connection was dropped."));
        // An unknown pair command leads to the unsupported message, which quotes the version line
        // from version.txt.
        QTest::newRow("bridge too old") << "adb: unknown command pair\n"
                                        << 1 << ""
                                        << "" << 0
                                        << Msg(DeviceMessages::PairUnsupported, QString("Version 29.0.6-debian"));
        // A listing with only its header leaves no connect port, and the message names the pairing
        // address.
        QTest::newRow("phone not found on the network")
            << Paired << 0 << "List of discovered mdns services\n"
            << "" << 0 << Msg(DeviceMessages::ConnectPortUnknown, QString("192.168.1.5:37123"));
        QTest::newRow("connection refused")
            << Paired << 0 << Services << "failed to connect to '192.168.1.5:41235': Connection refused\n"
            << 1
            << Msg(DeviceMessages::ConnectFailed, QString("192.168.1.5:41235"),
                   QString("failed to connect to '192.168.1.5:41235': Connection refused"));
        // Connect is judged by its text as well as its exit code: "failed to authenticate" with
        // exit 0 still fails.
        QTest::newRow("refused but exit 0 (older bridges)")
            << Paired << 0 << Services << "failed to authenticate to 192.168.1.5:41235\n"
            << 0
            << Msg(DeviceMessages::ConnectFailed, QString("192.168.1.5:41235"),
                   QString("failed to authenticate to 192.168.1.5:41235"));
    }
    void failuresInPlainWords()
    {
        QFETCH(QString, pair);
        QFETCH(int, pairExit);
        QFETCH(QString, services);
        QFETCH(QString, connect);
        QFETCH(int, connectExit);
        QFETCH(QString, expected);
        bridge->answer("pair.txt", pair, pairExit);
        bridge->answer("version.txt", OldVersion);
        bridge->answer("mdns.txt", services);
        bridge->answer("connect.txt", connect, connectExit);
        // No connection port is given, so each row whose pair succeeds goes on to the mdns
        // listing.
        const QString text = failureText([] { PairAndConnect(ReadPairParams("192.168.1.5:37123", "482913")); });
        QCOMPARE(text, expected);
    }
};

QTEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"
