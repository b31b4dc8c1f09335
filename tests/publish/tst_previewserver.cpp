/*
 * Checks the preview file server in two ways: through the static resolve function, which maps a
 * request target to a canonical file path under the site root or to an empty string when it
 * refuses, and through a started server spoken to in raw HTTP on its loopback port. initTestCase
 * builds one site folder inside a temporary folder, with files beside it and symbolic links
 * pointing in and out, and every later test reads that layout. The get helper sends a request
 * whose Host header names the server's own address and port. status and body then cut the answer
 * apart by fixed offsets.
 */
#include "publish/previewserver.h"
#include "support/rawhttp.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The preview's file server: only the files of its own folder, only on the loopback address.
class TestPreviewServer : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    // The site folder as given, not canonicalized. resolve receives this path while the expected
    // results use its canonical form, so a temp folder reached through a symbolic link still
    // compares equal.
    QString fRoot;

    // Creates any missing parent folders first, so nested paths such as reader/main.js need no
    // separate mkpath. A failing QVERIFY here records the failure but only returns from this
    // helper, and the caller carries on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Sends the bytes exactly as given, so a test can send a malformed request or one without a
    // Host header, which get never produces.
    static QByteArray ask(TPreviewServer &server, const QByteArray &request)
    {
        return RawHttpRequest(server.port(), request);
    }

    QByteArray get(TPreviewServer &server, const QByteArray &target, const QByteArray &extra = {},
                   const QByteArray &method = "GET")
    {
        return ask(server, method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port())
                               + "\r\n" + extra + "\r\n");
    }

    // In a status line such as "HTTP/1.1 206 Partial Content" the code sits at bytes 9 to 11.
    // toInt gives 0 on an empty or cut answer, which fails any status comparison.
    static int status(const QByteArray &answer) { return answer.mid(9, 3).toInt(); }
    // Takes everything after the first blank line. When no blank line exists, indexOf's -1 plus 4
    // makes mid start at byte 3.
    static QByteArray body(const QByteArray &answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        // Every served file lives under site. secret.txt and site-other lie beside it, and
        // site-other shares the root's name as a prefix, so a check that only compared string
        // prefixes would let it through.
        fRoot = fDir.filePath(QStringLiteral("site"));
        write(fRoot + QStringLiteral("/index.html"), "<html>top</html>");
        write(fRoot + QStringLiteral("/reader/main.js"), "export {};");
        // A name with a non-ASCII letter and a space, which resolve_data reaches only through
        // percent-encoded UTF-8.
        write(fRoot + QStringLiteral("/assets/caf\u00e9 1.xml"), "<x/>");
        // Ten known bytes, so ranged answers can be checked by their digits: bytes=2-4 gives 234.
        write(fRoot + QStringLiteral("/assets/audio.wav"), QByteArray("0123456789"));
        write(fDir.filePath(QStringLiteral("secret.txt")), "secret");
        write(fDir.filePath(QStringLiteral("site-other/secret.txt")), "secret");
        // Three links are made: link.txt points to a file outside the root, up points to the
        // folder above the root, and inside.js points to a file inside it. Only inside.js may be
        // followed. The setup fails where symbolic links cannot be made.
        QVERIFY(QFile::link(fDir.filePath(QStringLiteral("secret.txt")), fRoot + QStringLiteral("/assets/link.txt")));
        QVERIFY(QFile::link(fDir.path(), fRoot + QStringLiteral("/assets/up")));
        QVERIFY(QFile::link(fRoot + QStringLiteral("/reader/main.js"), fRoot + QStringLiteral("/assets/inside.js")));
    }

    // Each row pairs a raw request target with the path, relative to the canonical root, that
    // resolve must return. The refused rows cover literal and percent-encoded dot segments,
    // encoded slashes and backslashes, a leading double slash, an absolute-form target, an encoded
    // NUL, links leading out of the root, and a missing file.
    void resolve_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("expected"); // relative to the root, empty for refused
        QTest::newRow("top") << QByteArray("/") << QStringLiteral("index.html");
        QTest::newRow("file") << QByteArray("/reader/main.js") << QStringLiteral("reader/main.js");
        // The query string is dropped before the lookup.
        QTest::newRow("query") << QByteArray("/reader/main.js?v=2") << QStringLiteral("reader/main.js");
        QTest::newRow("encoded name") << QByteArray("/assets/caf%C3%A9%201.xml")
                                      << QStringLiteral("assets/caf\u00e9 1.xml");
        // A folder is refused rather than answered with an index page, unlike the top "/".
        QTest::newRow("folder") << QByteArray("/reader") << QString();
        // A link whose target stays inside is followed, and resolve returns the target's canonical
        // path, not the link's name.
        QTest::newRow("link inside") << QByteArray("/assets/inside.js") << QStringLiteral("reader/main.js");
        QTest::newRow("dot dot") << QByteArray("/../secret.txt") << QString();
        QTest::newRow("dot dot inside") << QByteArray("/reader/../../secret.txt") << QString();
        QTest::newRow("encoded dot dot") << QByteArray("/%2e%2e/secret.txt") << QString();
        QTest::newRow("encoded slash") << QByteArray("/reader/..%2f..%2fsecret.txt") << QString();
        QTest::newRow("backslash") << QByteArray("/..%5csecret.txt") << QString();
        QTest::newRow("sibling with the same prefix") << QByteArray("/../site-other/secret.txt") << QString();
        QTest::newRow("double slash") << QByteArray("//etc/passwd") << QString();
        QTest::newRow("absolute form") << QByteArray("http://127.0.0.1/index.html") << QString();
        QTest::newRow("nul") << QByteArray("/index.html%00.js") << QString();
        QTest::newRow("link to a file outside") << QByteArray("/assets/link.txt") << QString();
        QTest::newRow("link to a folder outside") << QByteArray("/assets/up/secret.txt") << QString();
        QTest::newRow("missing") << QByteArray("/nothing.js") << QString();
    }

    // Compares against the canonical root plus the relative path, so resolve must return canonical
    // paths. A refused row expects an empty string.
    void resolve()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, expected);
        const QString root = QFileInfo(fRoot).canonicalFilePath();
        QCOMPARE(TPreviewServer::resolve(fRoot, target),
                 expected.isEmpty() ? QString() : root + QLatin1Char('/') + expected);
    }

    void listensOnTheLoopbackOnly()
    {
        TPreviewServer server(fRoot);
        QVERIFY(server.start());
        QCOMPARE(server.address(), QHostAddress(QHostAddress::LocalHost));
        QVERIFY(server.port() > 0);
        QCOMPARE(server.url().host(), QStringLiteral("127.0.0.1"));
    }

    // The rows are: a full GET; a HEAD with an empty body; a closed byte range; a suffix range
    // giving the last three bytes; a range starting past the ten-byte file, answered 416; an
    // escaping target answered 404; and a POST answered 405. Error bodies are a short reason
    // followed by a newline.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expectedBody");
        QTest::newRow("index") << QByteArray("GET") << QByteArray("/") << QByteArray() << 200
                               << QByteArray("<html>top</html>");
        QTest::newRow("head") << QByteArray("HEAD") << QByteArray("/index.html") << QByteArray() << 200 << QByteArray();
        QTest::newRow("range") << QByteArray("GET") << QByteArray("/assets/audio.wav")
                               << QByteArray("Range: bytes=2-4\r\n") << 206 << QByteArray("234");
        QTest::newRow("suffix range") << QByteArray("GET") << QByteArray("/assets/audio.wav")
                                      << QByteArray("Range: bytes=-3\r\n") << 206 << QByteArray("789");
        QTest::newRow("range past the end")
            << QByteArray("GET") << QByteArray("/assets/audio.wav") << QByteArray("Range: bytes=20-\r\n") << 416
            << QByteArray("Range Not Satisfiable\n");
        QTest::newRow("escape") << QByteArray("GET") << QByteArray("/%2e%2e/secret.txt") << QByteArray() << 404
                                << QByteArray("Not Found\n");
        QTest::newRow("post") << QByteArray("POST") << QByteArray("/index.html") << QByteArray() << 405
                              << QByteArray("Method Not Allowed\n");
    }

    // Each row starts its own server. No answer may contain the word secret, which only the files
    // outside the root hold, so leaked content in any header or body would show.
    void answers()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, extra);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expectedBody);
        TPreviewServer server(fRoot);
        QVERIFY(server.start());
        const QByteArray answer = get(server, target, extra, method);
        QCOMPARE(status(answer), expectedStatus);
        QCOMPARE(body(answer), expectedBody);
        QVERIFY(!answer.contains("secret"));
    }

    void refusesOtherHostNames_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::newRow("a site's name") << QByteArray("attacker.example");
        QTest::newRow("another port") << QByteArray("127.0.0.1:1");
        QTest::newRow("none") << QByteArray();
    }

    void refusesOtherHostNames()
    {
        QFETCH(QByteArray, host);
        TPreviewServer server(fRoot);
        QVERIFY(server.start());
        const QByteArray header = host.isEmpty() ? QByteArray() : "Host: " + host + "\r\n";
        QCOMPARE(status(ask(server, "GET /index.html HTTP/1.1\r\n" + header + "\r\n")), 403);
    }

    void servesALargeFileWhole()
    {
        // Each byte is i*31 cut to a char, so the pattern cycles every 256 bytes and a shifted or
        // shortened body differs. The 17 extra bytes keep the size off a round boundary. The .pdf
        // name also checks that the content type follows the extension.
        QByteArray big(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char(i * 31);
        write(fRoot + QStringLiteral("/assets/big.pdf"), big);
        TPreviewServer server(fRoot);
        QVERIFY(server.start());
        const QByteArray answer = get(server, "/assets/big.pdf");
        QCOMPARE(status(answer), 200);
        QVERIFY(answer.contains("Content-Type: application/pdf\r\n"));
        QCOMPARE(body(answer), big);
    }
};

// Generates a main that runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_previewserver.moc"
