// Which Java runtime and which aligner the tools run with.
#include "support/signingtestsupport.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void makeProgram(const QString &path, bool executable)
{
    // The temporary folder starts empty, so the jre/bin or Tools folder is created before the file
    // is written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The owner may always read and write, but the execute bit is added only for runnable rows.
    // The third row therefore has both files present but neither can be run.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}
} // namespace

class TestJavaLocator : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { UseProgramFolder(); }
    void locations_data();
    void locations();
};

void TestJavaLocator::locations_data()
{
    QTest::addColumn<bool>("bundled");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program folder has both") << true << true;
    QTest::newRow("program folder has none") << false << false;
    QTest::newRow("files there but not runnable") << true << false;
}

void TestJavaLocator::locations()
{
    QFETCH(bool, bundled);
    QFETCH(bool, executable);
    QTemporaryDir programFolder;
    const QString java = programFolder.filePath(QStringLiteral("jre/bin/java"));
    const QString zipalign = programFolder.filePath(QStringLiteral("Tools/zipalign"));
    if (bundled) {
        makeProgram(java, executable);
        makeProgram(zipalign, executable);
    }
    // Points the locator at this row's temporary folder before any lookup. The folder is removed
    // when the row ends, which is why cleanupTestCase restores the default.
    UseProgramFolder(programFolder.path());

    // Only the first row expects the bundled programs. The other rows expect the search-path
    // result, which is empty wherever no such program is installed.
    const bool useBundled = bundled && executable;
    QCOMPARE(LocateJava(), useBundled ? java : QStandardPaths::findExecutable(QStringLiteral("java")));
    QCOMPARE(JavaCommand().program, useBundled ? java : QStringLiteral("java"));
    QCOMPARE(JavaCommand().arguments.last(), QStringLiteral("-jar"));
    QCOMPARE(LocateTool(QStringLiteral("zipalign")),
             useBundled ? zipalign : QStandardPaths::findExecutable(QStringLiteral("zipalign")));
    // An unknown tool name must come back as an empty path.
    QVERIFY(LocateTool(QStringLiteral("no-such-tool-here")).isEmpty());
}

QTEST_GUILESS_MAIN(TestJavaLocator)
#include "tst_javalocator.moc"
