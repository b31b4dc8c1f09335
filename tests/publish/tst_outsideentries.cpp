// Files packed from where they are: a change between the digest and the packing is caught.
#include "app/apperror.h"
#include "publish/outsideentries.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <sys/time.h>

namespace {
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

Q_DECLARE_METATYPE(std::function<bool(const QString &)>)

class TestOutsideEntries : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;

private slots:
    void changeIsCaught_data()
    {
        QTest::addColumn<std::function<bool(const QString &)>>("change");
        QTest::addColumn<bool>("caught");
        QTest::newRow("unchanged") << std::function<bool(const QString &)>([](const QString &) { return true; })
                                   << false;
        QTest::newRow("read again") << std::function<bool(const QString &)>([](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == "page bytes";
        }) << false;
        QTest::newRow("rewritten, same size") << std::function<bool(const QString &)>([](const QString &path) {
            return writeFile(path, "PAGE BYTES");
        }) << true;
        QTest::newRow("grown") << std::function<bool(const QString &)>([](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::Append) && file.write("!") == 1;
        }) << true;
        QTest::newRow("touched") << std::function<bool(const QString &)>([](const QString &path) {
            const timeval times[2] = {{1000000, 0}, {1000000, 0}};
            return ::utimes(QFile::encodeName(path).constData(), times) == 0;
        }) << true;
        QTest::newRow("replaced by another file") << std::function<bool(const QString &)>([](const QString &path) {
            const QString other = path + QStringLiteral(".new");
            return writeFile(other, "page bytes") && ::rename(QFile::encodeName(other).constData(),
                                                              QFile::encodeName(path).constData()) == 0;
        }) << true;
        QTest::newRow("removed") << std::function<bool(const QString &)>([](const QString &path) {
            return QFile::remove(path);
        }) << true;
    }

    void changeIsCaught()
    {
        QFETCH(std::function<bool(const QString &)>, change);
        QFETCH(bool, caught);
        const QString path = fDir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".jpg"));
        QVERIFY(writeFile(path, "page bytes"));
        const TOutsideEntries entries{{QStringLiteral("assets/image1.jpg"), {path, FileStampOf(path), "digest", 0}}};
        QCOMPARE(entries.first().stamp.size, 10);
        QVERIFY(change(path));
        if (!caught) {
            RequireUnchanged(entries);
            return;
        }
        try {
            RequireUnchanged(entries);
            QFAIL("the change went unnoticed");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
    }

    void noStampForWhatIsNoFile()
    {
        QCOMPARE(FileStampOf(fDir.filePath(QStringLiteral("none.jpg"))).size, -1);
        QCOMPARE(FileStampOf(fDir.path()).size, -1);
    }
};

QTEST_GUILESS_MAIN(TestOutsideEntries)
#include "tst_outsideentries.moc"
