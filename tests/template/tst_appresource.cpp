// The reader templates as the program sees them: code file check, copy, deciphering, names.
#include "app/apperror.h"
#include "app/fileops.h"
#include "publish/appresource.h"
#include "publish/codefile.h"
#include "publish/rc4.h"
#include "support/templatetools.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QtEndian>
#include <memory>

namespace {

// A template record pointing at a folder of the test's own program folder.
class TTestResource : public TAppResource {
public:
    // Replaces the class list with a single entry, so ValidateClasses and CopyResources check
    // exactly the given digest and code file name.
    TTestResource(const QString &folder, const QString &md5, const QString &codeFile) : TAppResource(folder)
    {
        fClasses = {TClassesInfo{md5, codeFile}};
    }
};

// The real program folder is compiled in, with a trailing slash so that file names can be appended
// directly.
const QString ShippedProgram = QStringLiteral(QUIRELL_PROGRAM_DIR "/");

} // namespace

class TestAppResource : public QObject {
    Q_OBJECT

private:
    QTemporaryDir fProgram; // a program folder whose Resources/Fixture/ each test may spoil
    QString fFixtureRoot;
    // This is the digest of the shipped Tessaly code file, which is the file the fixture copies.
    // fixtureResource uses it unless told otherwise.
    QString fShippedMd5;

    // A small template: the shipped compiled files and code file, a stand-in pdfjs/.
    void makeFixture()
    {
        const QString shipped = ShippedProgram + QStringLiteral("Resources/Tessaly/");
        fFixtureRoot = fProgram.path() + QStringLiteral("/Resources/Fixture/");
        // init runs before every test, so whatever the previous test spoiled is removed and the
        // fixture is rebuilt from the shipped template.
        QVERIFY(!QFileInfo::exists(fFixtureRoot) || DeleteFolder(fFixtureRoot));
        // Only these three res/ folders are copied. copyResources later adds res/values and a .svn
        // folder to check that the copy leaves them out.
        for (const char *folder : {"res/drawable/", "res/layout/", "res/raw/"})
            QVERIFY(CopyFolder(shipped + QLatin1String(folder), fFixtureRoot + QLatin1String(folder)));
        for (const char *file : {"resources.arsc", "AndroidManifest.xml", "classes.dat"})
            QVERIFY(QFile::copy(shipped + QLatin1String(file), fFixtureRoot + QLatin1String(file)));
        QVERIFY(QDir().mkpath(fFixtureRoot + QStringLiteral("pdfjs")));
        // The content does not matter: the tests only look for pdfjs/pdf.min.js being present in
        // the copy.
        QVERIFY(WriteAll(fFixtureRoot + QStringLiteral("pdfjs/pdf.min.js"), "// renderer"));
    }

    std::unique_ptr<TAppResource> fixtureResource(const QString &md5 = QString())
    {
        // A null md5 selects the shipped digest, while an empty but non-null string is passed on
        // as it stands.
        return std::make_unique<TTestResource>(QStringLiteral("Fixture"), md5.isNull() ? fShippedMd5 : md5,
                                               QStringLiteral("classes.dat"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fProgram.isValid());
        // Every test sees the temporary folder as the program folder, so "Fixture" is looked up
        // under its Resources/. shippedTemplatesValidate changes this only while it builds its
        // resources.
        qputenv("QUIRELL_PROGRAM_DIR", fProgram.path().toUtf8());
        fShippedMd5 = TTessalyResource().classes().first().INFO_MD5;
    }

    void init() { makeFixture(); }

    void rc4_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // Published test vectors.
        QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext")
                             << QByteArray::fromHex("BBF316E8D940AF0AD3");
        QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia") << QByteArray::fromHex("1021BF0420");
        QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                                << QByteArray::fromHex("45A01F645FC35B383552544B9BF5");
    }

    void rc4()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        QByteArray data = plain;
        TRc4(key).apply(data);
        QCOMPARE(data.toHex(), cipher.toHex().toLower());
        // In pieces, the keystream runs on.
        QByteArray head = plain.left(3), tail = plain.mid(3);
        TRc4 split(key);
        split.apply(head);
        split.apply(tail);
        QCOMPARE(head + tail, cipher);
    }

    void rc4KeyLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        // Key lengths 1 to 256 are accepted; 0 and 257 must throw with exactly the text compared
        // below.
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one byte") << 1 << true;
        QTest::newRow("256 bytes") << 256 << true;
        QTest::newRow("257 bytes") << 257 << false;
    }

    void rc4KeyLength()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        QString error;
        try {
            // Only construction is checked, and error stays empty when nothing is thrown.
            TRc4 cipher(QByteArray(length, 'k'));
        } catch (const TAppError &e) {
            error = e.text();
        }
        QCOMPARE(error, accepted ? QString() : QStringLiteral("RC4: Invalid key length"));
    }

    // The shipped code file deciphers into exactly the classes.dex the template build assembled.
    void decipherShippedCodeFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Tessaly") << QStringLiteral("Tessaly");
        QTest::newRow("TessalyAdMob") << QStringLiteral("TessalyAdMob");
    }

    void decipherShippedCodeFile()
    {
        QFETCH(QString, folder);
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("classes.dex"));
        // The target already holds other bytes, so the exact comparison below shows it is
        // replaced, not appended to.
        QVERIFY(WriteAll(target, "stale content that must go"));
        QVERIFY(DecipherCodeFile(
            ShippedProgram + QStringLiteral("Resources/") + folder + QStringLiteral("/classes.dat"), target));
        const QByteArray dex = ReadAll(target);
        // The deciphered bytes begin with the DEX file magic, version 035.
        QVERIFY(dex.startsWith("dex\n035"));
        QCOMPARE(dex, ReadAll(ShippedProgram + QStringLiteral("reader/classes.dex")));
    }

    void decipherMissingSource()
    {
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("classes.dex"));
        QVERIFY(WriteAll(target, "kept"));
        // A missing source fails and leaves an existing target as it was. A destination whose
        // folder does not exist also fails.
        QVERIFY(!DecipherCodeFile(out.filePath(QStringLiteral("absent.dat")), target));
        QCOMPARE(ReadAll(target), QByteArray("kept"));
        QVERIFY(!DecipherCodeFile(fFixtureRoot + QStringLiteral("classes.dat"),
                                  out.filePath(QStringLiteral("no/such/dir/x"))));
    }

    void shippedTemplatesValidate_data()
    {
        QTest::addColumn<bool>("admob");
        QTest::newRow("Tessaly") << false;
        QTest::newRow("TessalyAdMob") << true;
    }

    void shippedTemplatesValidate()
    {
        QFETCH(bool, admob);
        // The resources are built while the variable names the shipped program and checked after
        // it is set back. The root path still names the shipped folder, so the path is fixed when
        // the object is made.
        qputenv("QUIRELL_PROGRAM_DIR", ShippedProgram.toUtf8());
        std::unique_ptr<TAppResource> resource;
        if (admob)
            resource = std::make_unique<TTessalyAdMobResource>();
        else
            resource = std::make_unique<TTessalyResource>();
        qputenv("QUIRELL_PROGRAM_DIR", fProgram.path().toUtf8());
        QCOMPARE(resource->getRootPath(),
                 ShippedProgram + QStringLiteral("Resources/") + (admob ? "TessalyAdMob/" : "Tessaly/"));
        QVERIFY(resource->ValidateClasses());
        // The positions point at the placeholder texts of the compiled manifest.
        const QStringList pool = PoolStrings(resource->getRootPath() + QStringLiteral("AndroidManifest.xml"));
        // An empty pool means the reader failed, and every value() below would then be an empty
        // string.
        QVERIFY(!pool.isEmpty());
        QCOMPARE(pool.value(resource->PackageIndex()), QStringLiteral("com.quirell.magazine"));
        QCOMPARE(pool.value(resource->AppIndex()), QStringLiteral("Tessaly Magazine"));
        QCOMPARE(pool.value(resource->ShowIndex()), QStringLiteral("Tessaly"));
        QCOMPARE(pool.value(resource->VersionNameIndex()), QStringLiteral("1.0"));
        const QByteArray manifest = ReadAll(resource->getRootPath() + QStringLiteral("AndroidManifest.xml"));
        // The version code sits at VersionCodePosition as a 32-bit little-endian value, and it is
        // 1 in both shipped manifests.
        QCOMPARE(qFromLittleEndian<quint32>(manifest.constData() + resource->VersionCodePosition()), 1u);
    }

    void validateClasses_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("valid");
        QTest::newRow("as shipped") << "" << true;
        QTest::newRow("one byte altered") << "alter" << false;
        QTest::newRow("digest in upper case") << "upper" << false;
        QTest::newRow("code file missing") << "delete" << false;
        QTest::newRow("no code file named") << "unnamed" << false;
    }

    void validateClasses()
    {
        QFETCH(QString, change);
        QFETCH(bool, valid);
        const QString code = fFixtureRoot + QStringLiteral("classes.dat");
        QString md5 = fShippedMd5;
        QString file = QStringLiteral("classes.dat");
        if (change == QLatin1String("alter")) {
            QByteArray content = ReadAll(code);
            // Flips the lowest bit of the middle byte, so the file keeps its size but its digest
            // changes.
            content[content.size() / 2] = char(content[content.size() / 2] ^ 0x01);
            QVERIFY(WriteAll(code, content));
        } else if (change == QLatin1String("upper")) {
            // The digest comparison is case-sensitive, so the same digest in upper case must fail.
            md5 = md5.toUpper();
        } else if (change == QLatin1String("delete")) {
            QVERIFY(QFile::remove(code));
        } else if (change == QLatin1String("unnamed")) {
            file.clear();
        }
        // Confirms that the shipped digest is 32 lower-case hex digits, so toUpper really produces
        // a different string.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(fShippedMd5).hasMatch());
        QCOMPARE(TTestResource(QStringLiteral("Fixture"), md5, file).ValidateClasses(), valid);
    }

    void copyResources_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("copied");
        QTest::newRow("complete") << "" << true;
        QTest::newRow("with assembly descriptor") << "descriptor" << true;
        QTest::newRow("empty res/raw") << "empty raw" << true;
        QTest::newRow("without res/raw") << "no raw" << false;
        QTest::newRow("without pdfjs") << "no pdfjs" << false;
        QTest::newRow("without resources.arsc") << "no arsc" << false;
        QTest::newRow("without the code file") << "no code" << false;
        QTest::newRow("without AndroidManifest.xml") << "no manifest" << false;
    }

    void copyResources()
    {
        QFETCH(QString, change);
        QFETCH(bool, copied);
        const QString root = fFixtureRoot;
        // Each change removes or adds one part of the fixture. An empty res/raw still counts as
        // present, but a missing res/raw, pdfjs/, resources.arsc, code file or manifest makes the
        // copy fail.
        if (change == QLatin1String("descriptor"))
            QVERIFY(WriteAll(root + QStringLiteral("assembly-descriptor.xml"), "<assembly/>"));
        else if (change == QLatin1String("empty raw"))
            QVERIFY(DeleteFolder(root + QStringLiteral("res/raw")) && QDir().mkpath(root + QStringLiteral("res/raw")));
        else if (change == QLatin1String("no raw"))
            QVERIFY(DeleteFolder(root + QStringLiteral("res/raw")));
        else if (change == QLatin1String("no pdfjs"))
            QVERIFY(DeleteFolder(root + QStringLiteral("pdfjs")));
        else if (change == QLatin1String("no arsc"))
            QVERIFY(QFile::remove(root + QStringLiteral("resources.arsc")));
        else if (change == QLatin1String("no code"))
            QVERIFY(QFile::remove(root + QStringLiteral("classes.dat")));
        else if (change == QLatin1String("no manifest"))
            QVERIFY(QFile::remove(root + QStringLiteral("AndroidManifest.xml")));
        // What the build copies: nothing of version control, no other res/ folders, no stray files.
        QVERIFY(QDir().mkpath(root + QStringLiteral("res/drawable/.svn")));
        // These extras must be left out of the copy: a .svn folder inside res/drawable, another
        // res/ folder and a loose file at the root.
        QVERIFY(WriteAll(root + QStringLiteral("res/drawable/.svn/entries"), "x"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("res/values")));
        QVERIFY(WriteAll(root + QStringLiteral("res/values/strings.xml"), "<resources/>"));
        QVERIFY(WriteAll(root + QStringLiteral("notes.txt"), "not part of an app"));

        QTemporaryDir build;
        // The build subfolder does not exist yet, so a successful copy shows that CopyResources
        // creates it.
        const QString dest = build.path() + QStringLiteral("/Fixture1234567812/");
        QCOMPARE(fixtureResource()->CopyResources(dest), copied);
        if (!copied)
            return;
        const QStringList expected{QStringLiteral("res/drawable/icon.png"),
                                   QStringLiteral("res/drawable/load.png"),
                                   QStringLiteral("res/drawable/thumbnail.png"),
                                   QStringLiteral("res/layout/reader.xml"),
                                   QStringLiteral("resources.arsc"),
                                   QStringLiteral("classes.dex"),
                                   QStringLiteral("AndroidManifest.xml"),
                                   QStringLiteral("pdfjs/pdf.min.js")};
        for (const QString &entry : expected)
            QVERIFY2(QFileInfo(dest + entry).isFile(), qPrintable(entry));
        QCOMPARE(QFileInfo(dest + QStringLiteral("res/raw")).isDir(), true);
        // The copied res/raw/index.html is checked only for the unchanged fixture, because one row
        // empties res/raw.
        if (change.isEmpty())
            QVERIFY(QFileInfo(dest + QStringLiteral("res/raw/index.html")).isFile());
        QCOMPARE(QFileInfo::exists(dest + QStringLiteral("assembly-descriptor.xml")),
                 change == QLatin1String("descriptor"));
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("res/drawable/.svn")));
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("res/values")));
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("notes.txt")));
        // The code file arrives deciphered as classes.dex, never under its own name, and must
        // equal the reader's classes.dex.
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("classes.dat")));
        QCOMPARE(ReadAll(dest + QStringLiteral("classes.dex")),
                 ReadAll(ShippedProgram + QStringLiteral("reader/classes.dex")));
        // The manifest is copied byte for byte, unchanged at this stage.
        QCOMPARE(ReadAll(dest + QStringLiteral("AndroidManifest.xml")),
                 ReadAll(root + QStringLiteral("AndroidManifest.xml")));
    }

    // A magazine without PDF pages leaves the PDF renderer out, yet the template must still have it.
    void copyResourcesWithoutRenderer_data()
    {
        QTest::addColumn<bool>("templateHasRenderer");
        QTest::newRow("template with pdfjs") << true;
        QTest::newRow("template without pdfjs") << false;
    }
    void copyResourcesWithoutRenderer()
    {
        QFETCH(bool, templateHasRenderer);
        // With pdfjs/ removed from the template, the copy must fail even though Skip leaves the
        // renderer out of the result.
        if (!templateHasRenderer)
            QVERIFY(DeleteFolder(fFixtureRoot + QStringLiteral("pdfjs")));
        QTemporaryDir build;
        const QString dest = build.path() + QStringLiteral("/Fixture2222222222/");
        QCOMPARE(fixtureResource()->CopyResources(dest, TRendererFolder::Skip), templateHasRenderer);
        // With Skip, no pdfjs folder appears in the destination in either case.
        QVERIFY(!QFileInfo::exists(dest + QStringLiteral("pdfjs")));
        if (templateHasRenderer) {
            QVERIFY(QFileInfo(dest + QStringLiteral("res/layout/reader.xml")).isFile());
            QVERIFY(QFileInfo(dest + QStringLiteral("classes.dex")).isFile());
            QVERIFY(QFileInfo(dest + QStringLiteral("AndroidManifest.xml")).isFile());
        }
    }

    // A second copy into the same build folder replaces what the first one left.
    void copyResourcesTwice()
    {
        QTemporaryDir build;
        const QString dest = build.path() + QStringLiteral("/Fixture1111111111/");
        QVERIFY(fixtureResource()->CopyResources(dest));
        // Two copied files are overwritten, so the second copy must replace them; classes.dex must
        // start with the DEX magic again.
        QVERIFY(WriteAll(dest + QStringLiteral("resources.arsc"), "changed"));
        QVERIFY(WriteAll(dest + QStringLiteral("classes.dex"), "changed"));
        QVERIFY(fixtureResource()->CopyResources(dest));
        QCOMPARE(ReadAll(dest + QStringLiteral("resources.arsc")),
                 ReadAll(fFixtureRoot + QStringLiteral("resources.arsc")));
        QVERIFY(ReadAll(dest + QStringLiteral("classes.dex")).startsWith("dex\n"));
    }

    void bookFolder()
    {
        TTessalyAdMobResource resource;
        const QRegularExpression pattern(QStringLiteral("^TessalyAdMob([0-9]{10})$"));
        QSet<QChar> digits;
        for (int i = 0; i < 300; ++i) {
            // Each name must be the template folder name followed by exactly ten digits and
            // nothing else.
            const QRegularExpressionMatch match = pattern.match(resource.BookFolder());
            QVERIFY(match.hasMatch());
            for (QChar digit : match.captured(1))
                digits.insert(digit);
        }
        // 3000 draws: every digit from 1 to 8 shows, 0 and 9 never.
        QCOMPARE(digits, (QSet<QChar>{u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'}));
        // The plain template's folder names use its own folder name as prefix.
        QVERIFY(TTessalyResource().BookFolder().startsWith(QStringLiteral("Tessaly")));
    }
};

QTEST_GUILESS_MAIN(TestAppResource)
#include "tst_appresource.moc"
