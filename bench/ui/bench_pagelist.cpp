// Adds many large page pictures to the main window and reports how long the thumbnails take
// against the floor (scaled decoding of every picture on all cores, no window), and the
// longest time the event loop stood still meanwhile.
//
//   quirell-bench-pagelist [--pages 300] [--size 2480x3508] [--screenshot FILE]
//
// The pictures are made once under the temporary folder and reused by later runs.
#include "app/messages.h"
#include "project/magazine.h"
#include "ui/mainwindow.h"
#include "ui/pagelistmodel.h"
#include "ui/thumbnaildelegate.h"
#include "ui/thumbnailloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include <cstdio>
#include <ctime>

namespace {

QStringList MakePictures(int count, QSize size)
{
    const QString folder =
        QDir::tempPath() + QStringLiteral("/quirell-bench-pagelist-%1x%2/").arg(size.width()).arg(size.height());
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(folder + QStringLiteral("page%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')));
    QtConcurrent::blockingMap(files, [size](const QString &file) {
        if (QFileInfo(file).size() > 0)
            return;
        // Noise-free but detailed enough that the JPEG is the size of a scanned page.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        const int n = QFileInfo(file).baseName().mid(4).toInt();
        image.fill(QColor::fromHsv((n * 37) % 360, 60, 240));
        for (int y = 0; y < size.height(); y += 24)
            painter.fillRect(QRect(80, y, size.width() - 160 - (y * 7 + n * 13) % 600, 12), QColor(30, 30, 30));
        painter.setFont(QFont(QStringLiteral("Sans"), size.height() / 12));
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
        painter.end();
        image.save(file, "JPG", 85);
    });
    return files;
}

double Seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// Processor time of the whole process so far, all threads: tells extra work from cores left idle.
double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Scaled decoding of every file on all cores: what no window can beat.
struct TPhase {
    double seconds = 0;
    double processorSeconds = 0;
};

TPhase Floor(const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    const double processorBefore = ProcessorSeconds();
    const QSize box(TThumbnailDelegate::ThumbnailWidth, TThumbnailDelegate::ThumbnailHeight);
    QtConcurrent::blockingMap(files,
                              [box](const QString &file) { (void)TThumbnailLoader::decodeThumbnail(file, box); });
    return {Seconds(timer), ProcessorSeconds() - processorBefore};
}

// Full decoding then scaling, on a sample, for comparison.
double FullDecodePerPicture(const QStringList &files)
{
    const QStringList sample = files.mid(0, qMin<qsizetype>(files.size(), 16));
    QElapsedTimer timer;
    timer.start();
    QtConcurrent::blockingMap(sample, [](const QString &file) {
        (void)QImage(file).scaled(150, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    });
    return Seconds(timer) / sample.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home; // the window's data folder must not touch the user's
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("pages"), QStringLiteral("Number of pictures."), QStringLiteral("N"), QStringLiteral("300")});
    parser.addOption(
        {QStringLiteral("size"), QStringLiteral("Picture size."), QStringLiteral("WxH"), QStringLiteral("2480x3508")});
    parser.addOption(
        {QStringLiteral("screenshot"), QStringLiteral("Save the window after loading."), QStringLiteral("FILE")});
    parser.process(app);
    const int count = parser.value(QStringLiteral("pages")).toInt();
    const QStringList wh = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    LoadMessages(Messages, MessageCount - 1, QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));

    std::printf("pictures: %d of %dx%d, %d cores\n", count, size.width(), size.height(), QThread::idealThreadCount());
    std::fflush(stdout);
    const QStringList files = MakePictures(count, size);
    const TPhase floorBefore = Floor(files);
    const double full = FullDecodePerPicture(files);

    TfrmMain window;
    window.resize(1180, 780);
    window.show();
    QCoreApplication::processEvents();

    // The event loop's longest stand-still, seen by a 5 ms timer.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    double longestStallAt = 0;
    QElapsedTimer timer;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        if (gap > longestStall) {
            longestStall = gap;
            longestStallAt = Seconds(timer);
        }
    });

    auto *list = window.findChild<QListView *>(QStringLiteral("iemFiles"));
    TThumbnailLoader &loader = window.thumbnailLoader();
    const auto firstScreenReady = [&] {
        const int rows = window.pageModel().rowCount();
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = window.pageModel().index(row);
            if (list->visualRect(index).top() > list->viewport()->height())
                break;
            if (loader.state(window.pageModel().data(index, TPageListModel::FileRole).toString())
                == TThumbnailLoader::State::Pending)
                return false;
        }
        return rows > 0;
    };

    timer.start();
    const double processorBefore = ProcessorSeconds();
    sinceTick.start();
    ticker.start();
    window.AddPages(files, PageTypeImage, {});
    const double added = Seconds(timer);
    double firstScreen = -1;
    // A real event loop, sleeping between events as the program's own does: polling here with
    // processEvents(flags, ms) would spin and take a core from the decoders.
    QEventLoop loop;
    QObject::connect(&loader, &TThumbnailLoader::thumbnailReady, &loop, [&] {
        if (firstScreen < 0 && firstScreenReady())
            firstScreen = Seconds(timer);
    });
    QObject::connect(&loader, &TThumbnailLoader::idle, &loop, &QEventLoop::quit);
    if (!loader.isIdle())
        loop.exec();
    const double all = Seconds(timer);
    const double allProcessor = ProcessorSeconds() - processorBefore;
    ticker.stop();
    if (firstScreen < 0)
        firstScreen = all;
    // The machine may be shared: the floor is taken before and after, and averaged.
    const TPhase floorAfter = Floor(files);
    const double floor = (floorBefore.seconds + floorAfter.seconds) / 2;
    const double floorProcessor = (floorBefore.processorSeconds + floorAfter.processorSeconds) / 2;

    std::printf("pages added (window usable):   %.3f s\n", added);
    std::printf("first screenful of thumbnails: %.3f s\n", firstScreen);
    std::printf("all thumbnails:                %.3f s\n", all);
    std::printf("floor (scaled decode, all cores, no window): %.3f s (%.3f before, %.3f after) -> ratio %.2f\n", floor,
                floorBefore.seconds, floorAfter.seconds, all / floor);
    std::printf("processor time, all threads: thumbnails %.3f s, floor %.3f s (x%.2f); cores busy %.2f vs %.2f\n",
                allProcessor, floorProcessor, allProcessor / floorProcessor, allProcessor / all,
                floorProcessor / floor);
    std::printf("per picture, all cores: scaled decode %.1f ms, full decode then scale %.1f ms (x%.1f)\n",
                floor * 1000 / count, full * 1000, full / (floor / count));
    std::printf("longest event-loop stall:      %lld ms (ending at %.3f s)\n", longestStall, longestStallAt);
    std::printf("pages in the magazine: %d, modified: %s\n", window.magazine().pageCount(),
                window.magazine().isModified() ? "yes" : "no");

    if (parser.isSet(QStringLiteral("screenshot"))) {
        list->setCurrentIndex(window.pageModel().index(1));
        QCoreApplication::processEvents();
        window.grab().save(parser.value(QStringLiteral("screenshot")));
    }
    window.magazine().setModified(false); // nothing to ask at the end of a benchmark
    return 0;
}
