// Signing the build tree before it is packed: the JDK's own verifier and zipalign accept the
// packed APK, every entry is covered, and a change after signing is caught.
#include "app/apperror.h"
#include "publish/apkpacker.h"
#include "publish/treesigning.h"
#include "signing/jarmanifest.h"
#include "signing/jarsigner.h"
#include "support/buildfixtures.h"
#include "support/zipreader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {
// One password opens both the keystore and the key with alias tree, which is why startEarly gets
// it twice.
const QString Password = QStringLiteral("tree-signing-1");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first for nested paths such as res/raw; the result is true only if
    // every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeding with the size makes equal sizes give equal bytes, so runs repeat exactly.
    QRandomGenerator generator(size);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Where the archive holds name; -1 when it does not.
zip_int64_t entryIndex(const QString &archive, const char *name)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    // zip_discard closes the archive without writing anything back.
    const zip_int64_t index = zip ? zip_name_locate(zip, name, 0) : -1;
    if (zip)
        zip_discard(zip);
    return index;
}

// The JDK's verifier: exit code and output.
int verify(const QString &apk, QString &output)
{
    QProcess jarsigner;
    // Merging the channels puts the verifier's errors into the output that the tests search for
    // entry names.
    jarsigner.setProcessChannelMode(QProcess::MergedChannels);
    jarsigner.start(QStringLiteral("jarsigner"), {QStringLiteral("-verify"), QStringLiteral("-verbose"), apk});
    jarsigner.waitForFinished(120000);
    output = QString::fromLocal8Bit(jarsigner.readAll());
    // A verifier that did not exit normally gives -1 instead of an exit code.
    return jarsigner.exitStatus() == QProcess::NormalExit ? jarsigner.exitCode() : -1;
}
} // namespace

class TestTreeSigning : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    QString fStore;
    QString fTree;
    QString fDest;

    QString path(const QString &name) const { return fDir.filePath(name); }

    // Signs the tree with an early-started signer, packs it and places it at fDest.
    void signPackAndPlace(const std::function<void()> &afterSigning = {}, const TOutsideEntries &outside = {})
    {
        TJarSigner signer;
        signer.setZipalignProgram(QStringLiteral("zipalign"));
        // The signer is started before SignTreeV1, and the check stops the helper if the keystore
        // did not open.
        signer.startEarly(fStore, Password, QStringLiteral("tree"), Password);
        QVERIFY(signer.startedEarly());
        const QString work = path(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        SignTreeV1(signer, fTree, work, outside);
        // afterSigning runs between signing and packing, so a change it makes reaches the archive
        // but not the signature.
        if (afterSigning)
            afterSigning();
        const QString archive = PackApk(fTree, fDest, outside);
        QVERIFY(!archive.isEmpty());
        signer.place(archive, fDest);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        // The keystore is made once and shared by every test, while the tree is rebuilt in init.
        PrepareBuildEnvironment(path(QStringLiteral("tmp")));
        fStore = path(QStringLiteral("tree.key"));
        QVERIFY(MakeBuildKeystore(fStore, Password));
    }

    void init()
    {
        fTree = path(QStringLiteral("tree/"));
        // Each test starts from a fresh tree and no APK, so nothing written by an earlier test
        // reaches a later one.
        QDir(fTree).removeRecursively();
        fDest = path(QStringLiteral("out/Magazine.apk"));
        QFile::remove(fDest);
        QVERIFY(writeFile(fTree + QStringLiteral("AndroidManifest.xml"), "<manifest/>"));
        // 3 << 20 is 3 MiB; the other files add a small entry, a name of 90 non-ASCII characters,
        // a file under META-INF that must be kept and signed, and an empty file.
        QVERIFY(writeFile(fTree + QStringLiteral("assets/image1.jpg"), noise(3 << 20)));
        QVERIFY(writeFile(fTree + QStringLiteral("assets/image2.jpg"), noise(5000)));
        QVERIFY(writeFile(fTree + QStringLiteral("assets/") + QString(90, QChar(0x00e9)) + QStringLiteral(".png"),
                          noise(100)));
        QVERIFY(writeFile(fTree + QStringLiteral("res/raw/index.html"), "<!doctype html>"));
        QVERIFY(writeFile(fTree + QStringLiteral("META-INF/services/reader"), "kept and covered"));
        QVERIFY(writeFile(fTree + QStringLiteral("assets/empty.xml"), QByteArray()));
    }

    void verifiesAndCoversEveryEntry()
    {
        signPackAndPlace();
        QString output;
        QCOMPARE(verify(fDest, output), 0);
        QVERIFY2(output.contains(QLatin1String("jar verified.")), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("unsigned entries")), qPrintable(output));
        QProcess zipalign;
        // zipalign -c 4 only checks that the packed APK is 4-byte aligned; it changes nothing.
        zipalign.start(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("4"), fDest});
        QVERIFY(zipalign.waitForFinished(60000));
        QCOMPARE(zipalign.exitCode(), 0);
    }

    // A file packed from outside the tree is signed with the digest it was listed with and
    // packed with its own bytes, in its place in the archive's order.
    void outsideEntriesAreCovered()
    {
        const QString picture = path(QStringLiteral("pages/page 7.jpg"));
        const QByteArray bytes = noise(200000);
        QVERIFY(writeFile(picture, bytes));
        const TOutsideEntries outside{
            {QStringLiteral("assets/image3.jpg"), {picture, FileStampOf(picture), Sha256Of(bytes), 1700000000}}};
        signPackAndPlace({}, outside);
        QString output;
        QCOMPARE(verify(fDest, output), 0);
        QVERIFY2(output.contains(QLatin1String("jar verified.")), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("unsigned entries")), qPrintable(output));
        QVERIFY(!QFileInfo::exists(fTree + QStringLiteral("assets/image3.jpg")));
        // The outside entry sits right after image2.jpg, the place its name takes in the archive's
        // order.
        QVERIFY(entryIndex(fDest, "assets/image3.jpg") == entryIndex(fDest, "assets/image2.jpg") + 1);
        const TZipEntries packed = ReadZip(fDest);
        QVERIFY(packed.ok);
        QCOMPARE(packed.contents.value(QStringLiteral("assets/image3.jpg")), bytes);
        // The entry is stored uncompressed.
        QCOMPARE(packed.methods.value(QStringLiteral("assets/image3.jpg")), ZIP_CM_STORE);
    }

    void changeAfterSigningIsCaught()
    {
        // image2.jpg gains one byte after signing, so its signed digest no longer matches and the
        // verifier must name it.
        signPackAndPlace([this] { QVERIFY(writeFile(fTree + QStringLiteral("assets/image2.jpg"), noise(5001))); });
        QString output;
        QVERIFY2(verify(fDest, output) != 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("image2.jpg")), qPrintable(output));
    }

    void wrongPasswordLeavesNoSignature()
    {
        TJarSigner signer;
        signer.startEarly(fStore, Password + QStringLiteral("x"), QStringLiteral("tree"),
                          Password + QStringLiteral("x"));
        const QString work = path(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        // Wrong passwords make SignTreeV1 throw TAppError, and the check below shows no manifest
        // or signature file was left in META-INF.
        QVERIFY_THROWS_EXCEPTION(TAppError, SignTreeV1(signer, fTree, work));
        QVERIFY(QDir(fTree + QStringLiteral("META-INF"))
                    .entryList({QStringLiteral("*.SF"), QStringLiteral("MANIFEST.MF")}, QDir::Files)
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTreeSigning)
#include "tst_treesigning.moc"
