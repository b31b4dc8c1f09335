// The v1 manifest written from entry digests: line wrapping and the names it lists or refuses.
#include "signing/jarmanifest.h"

#include <QtTest>

namespace {
// 32 bytes, the size of a SHA-256 digest, whose base64 form is 44 characters.
const QByteArray Digest = QByteArray(32, '\x5a');

// The manifest's logical lines: continuation lines (starting with a blank) joined back.
QList<QByteArray> logicalLines(const QByteArray &manifest)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : manifest.split('\n')) {
        // Splitting at '\n' leaves the '\r' of each CRLF at the end of the line.
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        // A line starting with a blank continues the previous one; its first blank is dropped, so
        // "Name: ab" followed by " c" gives "Name: abc".
        if (text.startsWith(' ') && !lines.isEmpty())
            lines.last() += text.mid(1);
        else
            lines.append(text);
    }
    // The final CRLF leaves an empty last element, which does no harm to the contains checks.
    return lines;
}
} // namespace

class TestJarManifest : public QObject {
    Q_OBJECT

private slots:
    void wrapsLongNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << QStringLiteral("assets/image1.jpg");
        // "Name: " is 6 bytes and "assets/" 7, so 57 letters make a 70-byte line; with CR and LF
        // it reaches exactly 72.
        QTest::newRow("line just full") << QStringLiteral("assets/") + QString(70 - 6 - 7, QLatin1Char('a'));
        // 58 letters make 71 bytes, one more than fits, so the name has to continue on a second
        // line.
        QTest::newRow("one byte over") << QStringLiteral("assets/") + QString(70 - 6 - 7 + 1, QLatin1Char('a'));
        QTest::newRow("several lines") << QStringLiteral("assets/") + QString(300, QLatin1Char('b'));
        // Each é is 2 bytes in UTF-8, so the 100 of them make 200 bytes, which must be cut only
        // between characters.
        QTest::newRow("multibyte") << QStringLiteral("assets/") + QString(100, QChar(0x00e9)) + QStringLiteral(".png");
        // The emoji is one 4-byte UTF-8 sequence, 160 bytes in all, which tests cuts that must not
        // fall inside a sequence.
        QTest::newRow("four-byte characters")
            << QStringLiteral("res/raw/") + QString::fromUcs4(U"\U0001F600").repeated(40);
    }
    void wrapsLongNames()
    {
        QFETCH(QString, name);
        const QByteArray manifest = JarManifest({{name, Digest}});
        QVERIFY(manifest.startsWith("Manifest-Version: 1.0\r\n"));
        for (const QByteArray &line : manifest.split('\n')) {
            // The line still holds its '\r', so size + 1 counts CR and LF: at most 72 bytes each.
            QVERIFY2(line.size() + 1 <= 72, line.constData());
            // No UTF-8 sequence is cut: every physical line decodes on its own.
            QCOMPARE(QString::fromUtf8(line).toUtf8(), line);
        }
        const QList<QByteArray> lines = logicalLines(manifest);
        // Joined again, the continuation lines must give back the whole name.
        QVERIFY(lines.contains("Name: " + name.toUtf8()));
        QVERIFY(lines.contains("SHA-256-Digest: " + Digest.toBase64()));
    }

    void refusesWhatItCannotList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("digest");
        // A line break in a name could add a line of its own to the manifest.
        QTest::newRow("line feed") << QStringLiteral("assets/a\nName: evil") << Digest;
        QTest::newRow("carriage return") << QStringLiteral("assets/a\r") << Digest;
        QTest::newRow("NUL") << QStringLiteral("assets/a") + QChar(0) << Digest;
        // An empty digest is what DigestEntry gives for a file it could not read.
        QTest::newRow("unreadable file") << QStringLiteral("assets/a") << QByteArray();
    }
    void refusesWhatItCannotList()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, digest);
        // One entry that cannot be listed makes the whole manifest empty, even beside a good
        // entry.
        QVERIFY(JarManifest({{QStringLiteral("ok.txt"), Digest}, {name, digest}}).isEmpty());
    }

    void signatureEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("signature");
        QTest::newRow("manifest") << QStringLiteral("META-INF/MANIFEST.MF") << true;
        // Case is ignored, so lower-case signature files count too.
        QTest::newRow("lower case") << QStringLiteral("meta-inf/signer.sf") << true;
        QTest::newRow("block") << QStringLiteral("META-INF/SIGNER.RSA") << true;
        QTest::newRow("EC block") << QStringLiteral("META-INF/SIGNER.EC") << true;
        QTest::newRow("SIG- file") << QStringLiteral("META-INF/SIG-X.ABC") << true;
        // Only the manifest, signature and signature block files directly in META-INF count; other
        // files there, deeper folders or the same names elsewhere do not.
        QTest::newRow("service file") << QStringLiteral("META-INF/services/x") << false;
        QTest::newRow("below META-INF") << QStringLiteral("META-INF/a/MANIFEST.MF") << false;
        QTest::newRow("page") << QStringLiteral("assets/MANIFEST.MF") << false;
    }
    void signatureEntries()
    {
        QFETCH(QString, name);
        QFETCH(bool, signature);
        QCOMPARE(IsSignatureEntry(name), signature);
    }

    void digestsFileContents()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        // 3 << 20 is 3 MiB; with "end" the file is 3145731 bytes, so the last bytes of a large
        // file must reach the digest.
        const QByteArray bytes = QByteArray(3 << 20, 'q') + "end";
        QCOMPARE(file.write(bytes), bytes.size());
        // The file is closed so its contents are on disk before DigestEntry reads it by name.
        file.close();
        const TJarEntryDigest digest = DigestEntry(QStringLiteral("assets/x"), file.fileName());
        QCOMPARE(digest.name, QStringLiteral("assets/x"));
        QCOMPARE(digest.sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        // A file that cannot be read gives an empty digest, not an error.
        QVERIFY(DigestEntry(QStringLiteral("assets/y"), file.fileName() + QStringLiteral(".missing")).sha256.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJarManifest)
#include "tst_jarmanifest.moc"
