// Manifest.jar: the four strings of a compiled manifest rewritten, everything else kept.
#include "support/templatetools.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

const QString Program = QStringLiteral(QUIRELL_PROGRAM_DIR "/");
// Compiled manifest shipped with the template; both tests read its string pool to find where the
// four placeholders sit.
const QString ShippedManifest = Program + QStringLiteral("Resources/Tessaly/AndroidManifest.xml");

// String pool indices of the four placeholder texts; QStringList::indexOf gives -1 for any text
// the pool lacks.
struct TNumbers {
    int package, versionName, app, show;
};

// Looks each placeholder up by its value rather than by a fixed position, so the tests follow the
// pool order of whatever manifest ships.
TNumbers ShippedNumbers()
{
    // The template build's own parser says where the placeholders are.
    const QStringList pool = PoolStrings(ShippedManifest);
    return {int(pool.indexOf(QStringLiteral("com.quirell.magazine"))), int(pool.indexOf(QStringLiteral("1.0"))),
            int(pool.indexOf(QStringLiteral("Tessaly Magazine"))), int(pool.indexOf(QStringLiteral("Tessaly")))};
}

// Runs the jar with Program/Tools as the working directory; the arguments are the source folder,
// the target folder, then four pairs of text and pool index.
TToolRun RunManifestJar(const QStringList &args)
{
    return RunTool(QStringLiteral("java"), QStringList{QStringLiteral("-jar"), QStringLiteral("Manifest.jar")} + args,
                   Program + QStringLiteral("Tools"));
}

} // namespace

class TestManifestTool : public QObject {
    Q_OBJECT

private slots:
    void rewrite_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        // Longer texts make the pool grow and shorter ones make it shrink, so the offsets that
        // follow the pool must move in both directions.
        QTest::newRow("UTF-16 pool, longer texts") << false << "org.example.publishing.spring.issue.magazine"
                                                   << "The Spring Issue of Our Magazine"
                                                   << "12.4.1-beta";
        QTest::newRow("UTF-16 pool, shorter texts") << false << "a.b"
                                                    << "Z"
                                                    << "2";
        // The emoji lies outside the Basic Multilingual Plane, so it takes a surrogate pair in a
        // UTF-16 pool and four bytes in a UTF-8 one.
        QTest::newRow("UTF-16 pool, beyond Latin")
            << false << "de.zeitung.app" << QString::fromUtf8("Größe 😀 مجلة") << "1";
        QTest::newRow("UTF-8 pool, beyond Latin")
            << true << "de.zeitung.app" << QString::fromUtf8("Größe 😀 مجلة") << "3.0";
        // Both texts are longer than 127 characters (152 and 200, the 200 é being 400 UTF-8
        // bytes), so each length needs its two-byte form in a UTF-8 pool.
        QTest::newRow("UTF-8 pool, lengths past 127")
            << true << QStringLiteral("org.example.") + QString(140, u'x') << QString(200, u'é') << "7";
    }

    void rewrite()
    {
        QFETCH(bool, utf8);
        QFETCH(QString, package);
        QFETCH(QString, name);
        QFETCH(QString, version);
        QTemporaryDir work;
        const QString source = work.path() + QStringLiteral("/prepared/");
        const QString target = work.path() + QStringLiteral("/Tessaly1234512345/");
        QVERIFY(QDir().mkpath(source) && QDir().mkpath(target));
        // For the UTF-8 rows the shipped manifest is converted to a UTF-8 pool first; the UTF-16
        // rows copy it unchanged.
        if (utf8)
            QCOMPARE(RunAxml({QStringLiteral("utf8"), ShippedManifest, source + QStringLiteral("AndroidManifest.xml")})
                         .exitCode,
                     0);
        else
            QVERIFY(QFile::copy(ShippedManifest, source + QStringLiteral("AndroidManifest.xml")));
        const TNumbers n = ShippedNumbers();
        // A missing placeholder would leave an index of -1, and the expected[...] assignments
        // below would then index out of range.
        QVERIFY(n.package >= 0 && n.versionName >= 0 && n.app >= 0 && n.show >= 0);

        // The name is passed twice, once for the app label index and once for the show index.
        const TToolRun run =
            RunManifestJar({source, target, package, QString::number(n.package), name, QString::number(n.app), name,
                            QString::number(n.show), version, QString::number(n.versionName)});
        // The tool can print a Java exception and still exit with 0, so the output is checked as
        // well as the exit code.
        QVERIFY2(!run.output.contains(QStringLiteral("Exception")), qPrintable(run.output));
        QCOMPARE(run.exitCode, 0);

        // Expected strings come from the prepared source, not the shipped file, so the UTF-8 rows
        // compare against the converted pool; only the four indices are replaced.
        QStringList expected = PoolStrings(source + QStringLiteral("AndroidManifest.xml"));
        expected[n.package] = package;
        expected[n.app] = name;
        expected[n.show] = name;
        expected[n.versionName] = version;
        QCOMPARE(PoolStrings(target + QStringLiteral("AndroidManifest.xml")), expected);

        // Everything after the string pool is untouched, the version code included.
        const QByteArray before = ReadAll(source + QStringLiteral("AndroidManifest.xml"));
        const QByteArray after = ReadAll(target + QStringLiteral("AndroidManifest.xml"));
        // The string pool chunk starts right after the 8-byte file header, and its size field is
        // at offset 12; a pool of 0x400 bytes ends at offset 0x408.
        const auto poolEnd = [](const QByteArray &file) {
            return 8 + qFromLittleEndian<quint32>(file.constData() + 12);
        };
        // The size field of the file header, at offset 4, must match the new file length after the
        // pool has grown or shrunk.
        QCOMPARE(qFromLittleEndian<quint32>(after.constData() + 4), quint32(after.size()));
        QCOMPARE(after.size() % 4, 0);
        // The bytes after the pool must be the same in both files, even though the pool sizes
        // differ.
        QCOMPARE(after.mid(poolEnd(after)), before.mid(poolEnd(before)));
    }

    // Every failure prints "Exception" and leaves an existing target as it was.
    void failure_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::newRow("index past the pool") << "index";
        QTest::newRow("index not a number") << "nan";
        QTest::newRow("two texts for one index") << "conflict";
        QTest::newRow("too few arguments") << "arguments";
        QTest::newRow("package name without a dot") << "package";
        QTest::newRow("package part starting with a digit") << "digit";
        QTest::newRow("source manifest missing") << "missing";
        QTest::newRow("target folder missing") << "no target";
        QTest::newRow("not a compiled manifest") << "text";
        QTest::newRow("truncated manifest") << "truncated";
    }

    void failure()
    {
        QFETCH(QString, problem);
        QTemporaryDir work;
        const QString source = work.path() + QStringLiteral("/prepared/");
        // Not const: the "no target" row points it at a folder that does not exist.
        QString target = work.path() + QStringLiteral("/build/");
        QVERIFY(QDir().mkpath(source) && QDir().mkpath(target));
        QByteArray manifest = ReadAll(ShippedManifest);
        // "text" replaces the binary manifest with plain XML, and "truncated" keeps only its first
        // third.
        if (problem == QLatin1String("text"))
            manifest = "<manifest package=\"x\"/>";
        else if (problem == QLatin1String("truncated"))
            manifest.truncate(manifest.size() / 3);
        // The "missing" row writes no source manifest at all.
        if (problem != QLatin1String("missing"))
            QVERIFY(WriteAll(source + QStringLiteral("AndroidManifest.xml"), manifest));
        // Filling the target with a marker shows whether a failing run overwrote or deleted it.
        QVERIFY(WriteAll(target + QStringLiteral("AndroidManifest.xml"), "previous build"));
        if (problem == QLatin1String("no target"))
            target = work.path() + QStringLiteral("/absent/");

        // The indices come from the shipped manifest even when the source is broken or absent, so
        // each row changes only the one thing it names.
        const TNumbers n = ShippedNumbers();
        QStringList args{source,
                         target,
                         QStringLiteral("a.b"),
                         QString::number(n.package),
                         QStringLiteral("App"),
                         QString::number(n.app),
                         QStringLiteral("App"),
                         QString::number(n.show),
                         QStringLiteral("1"),
                         QString::number(n.versionName)};
        // Each row breaks a single argument: index 100000 lies past the pool, "five" is not a
        // number, "arguments" drops the final index to leave nine, and the two package rows give
        // names without a dot or with a part that starts with a digit.
        if (problem == QLatin1String("index"))
            args[3] = QStringLiteral("100000");
        else if (problem == QLatin1String("nan"))
            args[5] = QStringLiteral("five");
        else if (problem == QLatin1String("conflict"))
            args[8] = QStringLiteral("Other");
        else if (problem == QLatin1String("arguments"))
            args = args.mid(0, 9);
        else if (problem == QLatin1String("package"))
            args[2] = QStringLiteral("magazine");
        else if (problem == QLatin1String("digit"))
            args[2] = QStringLiteral("com.1example.app");
        // With the version text set to "Other" and its index set to the app index, that one index
        // is asked to take both "App" and "Other".
        if (problem == QLatin1String("conflict"))
            args[9] = QString::number(n.app);

        const TToolRun run = RunManifestJar(args);
        // The process must actually have started, so the missing "Exception" cannot be explained
        // by java being unavailable.
        QVERIFY(run.started);
        QVERIFY2(run.output.contains(QStringLiteral("Exception")), qPrintable(run.output));
        // This checks the /build/ path directly rather than target, because the "no target" row
        // redirects target elsewhere.
        QCOMPARE(ReadAll(work.path() + QStringLiteral("/build/AndroidManifest.xml")), QByteArray("previous build"));
        // The only file allowed in the build folder is the manifest itself, so no partial or
        // temporary output may remain.
        QCOMPARE(QDir(work.path() + QStringLiteral("/build")).entryList(QDir::Files),
                 QStringList{"AndroidManifest.xml"});
    }
};

QTEST_GUILESS_MAIN(TestManifestTool)
#include "tst_manifesttool.moc"
