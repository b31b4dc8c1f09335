#include "app/apperror.h"
#include "app/folders.h"
#include "project/projectfile.h"
#include "project/projectreader.h"
#include "support/projectfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <optional>

using namespace fixtures;

namespace {
// Warnings and errors Qt reports while a test runs, e.g. a timer stopped from a thread
// other than its own.
QMutex reportedLock;
QStringList reported;

void collectReports(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    QMutexLocker lock(&reportedLock);
    reported.append(message);
}

class TReportCollector {
public:
    TReportCollector()
    {
        reported.clear();
        fPrevious = qInstallMessageHandler(collectReports);
    }
    ~TReportCollector() { qInstallMessageHandler(fPrevious); }

    static QStringList reports()
    {
        QMutexLocker lock(&reportedLock);
        return reported;
    }

private:
    QtMessageHandler fPrevious = nullptr;
};

// The kinds in file order, and what the GIF and the video show.
QString describe(const TImageInfo &page)
{
    QStringList parts;
    const TEmbeddedInfos &objects = page.embeddedInfos();
    for (int i = 0; i < objects.Count(); ++i) {
        QString part = QString::number(objects.getEmbeddedType(i));
        if (const auto *gif = objects.get<TGifEmbeddedInfo>(i)) {
            int existing = 0;
            for (const QString &frame : gif->frames())
                existing += QFileInfo(frame).isFile() ? 1 : 0;
            part += QStringLiteral(":%1 frames, %2ms").arg(existing).arg(gif->interval());
        }
        // Made again on first use, on whichever thread asks.
        if (auto *video = objects.get<TVideoEmbeddedInfo>(i))
            part += QFileInfo(video->mergedImage()).fileName().endsWith(QLatin1String("}.png"))
                        ? QStringLiteral(":merged")
                        : QStringLiteral(":none");
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

const QString ExpectedFirstPage = QStringLiteral("0 1 2 3 3 4:merged 5:3 frames, 80ms");
} // namespace

// A project with GIFs and a video loads on a worker thread, as a background load does: the
// records start no timers and need no event loop, whichever thread later frees them.
class TestWorkerLoad : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;

    QString savedProject()
    {
        const QString folder = sandbox->path("project/");
        writeMedia(folder);
        TMagazine magazine;
        fillMagazine(magazine, folder);
        SaveProjectToFile(magazine, folder + "p.xml");
        // Frames and merged previews are made again by the load.
        QDir(TempWorkFolder()).removeRecursively();
        return folder + "p.xml";
    }

private slots:
    void init() { sandbox = std::make_unique<TSandbox>(); }
    void cleanup() { sandbox.reset(); }

    // The worker reads; the window's thread takes the pages and frees them.
    void readOnAWorkerFreedOnTheMainThread()
    {
        const QString path = savedProject();
        QVERIFY(!QFileInfo::exists(TempWorkFolder()));
        TReportCollector collector;
        const TProjectSettings base;
        std::optional<TProjectData> data;
        QString failure;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                data.emplace(TProjectReader(path, base).Read());
            } catch (const TAppError &e) {
                failure = e.text();
            }
        }));
        worker->start();
        QVERIFY(worker->wait(60000));
        QCOMPARE(failure, QString());
        QVERIFY(data.has_value());

        TMagazine magazine;
        magazine.replacePages(std::move(data->pages));
        data.reset();
        QCOMPARE(magazine.pageCount(), 2);
        QCOMPARE(describe(*magazine.page(0)), ExpectedFirstPage);
        magazine.ClearPages();
        QCOMPARE(TReportCollector::reports(), QStringList());
    }

    // The whole load, magazine included, on a worker thread that then ends.
    void wholeLoadOnAWorker()
    {
        const QString path = savedProject();
        QVERIFY(!QFileInfo::exists(TempWorkFolder()));
        TReportCollector collector;
        QString description, failure;
        int pages = 0;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                TMagazine magazine;
                pages = LoadProjectFromFile(magazine, path).pageCount;
                description = describe(*magazine.page(0));
            } catch (const TAppError &e) {
                failure = e.text();
            }
        }));
        worker->start();
        QVERIFY(worker->wait(60000));
        QCOMPARE(failure, QString());
        QCOMPARE(pages, 2);
        QCOMPARE(description, ExpectedFirstPage);
        QCOMPARE(TReportCollector::reports(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWorkerLoad)
#include "tst_workerload.moc"
